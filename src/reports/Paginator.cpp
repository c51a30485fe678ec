#include "Paginator.h"

#include "TextFitter.h"
#include "ValueFormat.h"
#include "common/Cp1252Literal.h"

#include <unordered_map>

namespace rmnra {
namespace {

// Every data source the report reads: its tokens' and its lists' own.
template <typename Fn> void forEachSource(const Report& r, Fn fn) {
    auto band = [&fn](const Band& b) {
        for (const auto& item : b.items)
            for (const auto& part : item.text.parts())
                if (part.kind == TemplatePart::Kind::Field)
                    fn(part.source);
    };
    auto optional = [&band](const std::optional<Band>& b) {
        if (b)
            band(*b);
    };
    optional(r.title);
    optional(r.pageHeader);
    optional(r.columnHeader);
    for (const auto& g : r.groups) {
        optional(g.header);
        optional(g.footer);
    }
    optional(r.detail);
    for (const auto& list : r.lists) {
        fn(list.source);
        optional(list.header);
        band(list.row);
        optional(list.footer);
    }
    optional(r.summary);
    optional(r.pageFooter);
}

// Stand-ins for the page numbers until the number of pages is known.
constexpr char16_t kPageMark = u'\uE000';
constexpr char16_t kPagesMark = u'\uE001';

class Layout {
public:
    Layout(const Report& report, const ReportData& data, const PaginateOptions& options)
        : r_(report), d_(data), opt_(options), today_(toQStringDate(options.today)) {
        detail_ = d_.detail.empty() ? nullptr : d_.source(d_.detail);
        forEachSource(r_, [this](const std::string& name) { bindSource(name); });
        std::unordered_map<std::string, int> detailColumns;
        if (detail_)
            index(*detail_, detailColumns);
        for (const auto& g : r_.groups) {
            auto it = detailColumns.find(g.field);
            groupColumns_.push_back(it == detailColumns.end() ? -1 : it->second);
        }
        rowCount_ = detail_ ? static_cast<long>(detail_->rows.size()) : 0;
        out_.name = r_.name;
        out_.pageWidth = r_.pageWidth;
        out_.pageHeight = r_.pageHeight;
        out_.landscape = r_.landscape;
        out_.marginLeft = r_.marginLeft;
        out_.marginTop = r_.marginTop;
        out_.marginRight = r_.marginRight;
        out_.marginBottom = r_.marginBottom;
        footerTop_ = r_.pageHeight - r_.marginBottom - (r_.pageFooter ? r_.pageFooter->height : 0);
    }

    RenderedReport run() {
        startPage(0);
        const long n = rowCount_;
        const int levels = static_cast<int>(r_.groups.size());
        std::vector<long>& groupStart = groupStart_;
        groupStart.assign(levels, 0);
        groupOpen_.assign(levels, false);
        for (long i = 0; i < n; ++i) {
            int changed = levels; // outermost level whose value changes at this row
            if (i == 0)
                changed = 0;
            else
                for (int g = 0; g < levels; ++g)
                    if (!sameGroup(g, i - 1, i)) {
                        changed = g;
                        break;
                    }
            if (i > 0)
                closeGroups(changed, i - 1, groupStart);
            openGroups(changed, i, groupStart);
            if (r_.detail) {
                ensureRoom(r_.detail->height, true, i);
                place(*r_.detail, i, i + 1);
            }
            lastRow_ = i;
        }
        if (n > 0)
            closeGroups(0, n - 1, groupStart);
        for (const SubList& list : r_.lists)
            placeList(list);
        if (r_.summary) {
            ensureRoom(r_.summary->height, false, lastRow_);
            place(*r_.summary, lastRow_, n);
        }
        finishPage();
        resolvePageNumbers();
        return std::move(out_);
    }

private:
    // A data source as the tokens name it, its columns indexed once.
    struct BoundSource {
        const ReportTable* table = nullptr;
        std::unordered_map<std::string, int> columns;
    };

    void bindSource(const std::string& name) {
        if (sources_.count(name))
            return;
        const ReportTable* table = d_.source(name);
        if (!table)
            throw ReportSourceMissing(r_.name, name);
        BoundSource& bound = sources_[name];
        bound.table = table;
        index(*table, bound.columns);
    }

    static QString toQStringDate(const Date& d) { return formatReportValue(ReportValue{d}); }

    static void index(const ReportTable& t, std::unordered_map<std::string, int>& map) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            map.emplace(t.columns[i], static_cast<int>(i));
    }

    const ReportValue& rowValue(long row, int column) const {
        static const ReportValue none;
        if (row < 0 || row >= rowCount_ || column < 0)
            return none;
        const auto& values = detail_->rows[size_t(row)];
        return size_t(column) < values.size() ? values[size_t(column)] : none;
    }

    bool sameGroup(int level, long a, long b) const {
        return rowValue(a, groupColumns_[level]) == rowValue(b, groupColumns_[level]);
    }

    // Rows of the group at `level` that begins at `first`.
    long groupSize(int level, long first) const {
        long j = first + 1;
        while (j < rowCount_) {
            bool same = true;
            for (int g = 0; g <= level && same; ++g)
                same = sameGroup(g, first, j);
            if (!same)
                break;
            ++j;
        }
        return j - first;
    }

    void openGroups(int from, long row, std::vector<long>& groupStart) {
        const int levels = static_cast<int>(r_.groups.size());
        for (int g = from; g < levels; ++g)
            groupOpen_[g] = false;
        // A group header stays with the inner headers and the first row that follow it.
        double together = r_.detail ? r_.detail->height : 0;
        for (int g = from; g < levels; ++g)
            if (r_.groups[g].header)
                together += r_.groups[g].header->height;
        bool first = true;
        for (int g = from; g < levels; ++g) {
            groupStart[g] = row;
            if (r_.groups[g].header) {
                if (first)
                    ensureRoom(together, true, row);
                first = false;
                place(*r_.groups[g].header, row, groupSize(g, row));
            }
            groupOpen_[g] = true;
        }
    }

    void closeGroups(int downTo, long lastRow, const std::vector<long>& groupStart) {
        for (int g = static_cast<int>(r_.groups.size()) - 1; g >= downTo; --g) {
            if (!r_.groups[g].footer)
                continue;
            ensureRoom(r_.groups[g].footer->height, true, lastRow);
            place(*r_.groups[g].footer, lastRow, lastRow - groupStart[g] + 1);
            groupOpen_[g] = false;
        }
        for (int g = downTo; g < static_cast<int>(r_.groups.size()); ++g)
            groupOpen_[g] = false;
    }

    void placeList(const SubList& list) {
        const ReportTable& table = *sources_.at(list.source).table;
        const long rows = static_cast<long>(table.rows.size());
        if (rows == 0)
            return;
        const double header = list.header ? list.header->height : 0;
        const double footer = list.footer ? list.footer->height : 0;
        const double whole = header + double(rows) * list.row.height + footer;
        const double freshPage =
            footerTop_ - r_.marginTop - (r_.pageHeader ? r_.pageHeader->height : 0);
        if (list.keepTogether && whole <= freshPage + 1e-9)
            ensureRoom(whole, false, lastRow_);
        // The header is kept with the first row, the footer with the last.
        ensureRoom(header + list.row.height + (rows == 1 ? footer : 0), false, lastRow_);
        if (list.header)
            placeListBand(*list.header, table, 0, rows);
        openList_ = &list;
        for (long i = 0; i < rows; ++i) {
            ensureRoom(list.row.height + (i == rows - 1 ? footer : 0), false, lastRow_);
            placeListBand(list.row, table, i, i + 1);
        }
        openList_ = nullptr;
        if (list.footer)
            placeListBand(*list.footer, table, rows - 1, rows);
    }

    // A band of a list: the list's fields read its row `row`.
    void placeListBand(const Band& band, const ReportTable& table, long row, long count) {
        listTable_ = &table;
        listRow_ = row;
        place(band, lastRow_, count);
        listTable_ = nullptr;
    }

    void startPage(long row) {
        out_.pages.emplace_back();
        y_ = r_.marginTop;
        columnHeaderPlaced_ = false;
        if (out_.pages.size() == 1 && r_.title)
            place(*r_.title, row, rowCount_);
        if (r_.pageHeader)
            place(*r_.pageHeader, row, rowCount_);
        bodyTop_ = y_;
        if (opt_.onPage)
            opt_.onPage(static_cast<int>(out_.pages.size()));
    }

    void finishPage() {
        if (r_.pageFooter) {
            y_ = footerTop_;
            place(*r_.pageFooter, lastRow_, rowCount_);
        }
    }

    // Makes room for a band of height h (plus the column header when it belongs there and
    // is not yet on the page), starting a new page when the current one is full; on a new
    // page the open groups' repeating headers come back. A band taller than an empty page
    // is placed anyway rather than looping forever.
    void ensureRoom(double h, bool wantsColumnHeader, long row) {
        bool addHeader = wantsColumnHeader && r_.columnHeader && !columnHeaderPlaced_;
        double need = h + (addHeader ? r_.columnHeader->height : 0);
        if (y_ + need > footerTop_ + 1e-9 && y_ > bodyTop_ + 1e-9) {
            finishPage();
            startPage(row);
            addHeader = wantsColumnHeader && r_.columnHeader;
            if (addHeader) {
                place(*r_.columnHeader, row, rowCount_);
                columnHeaderPlaced_ = true;
                addHeader = false;
            }
            for (size_t g = 0; g < r_.groups.size(); ++g)
                if (groupOpen_[g] && r_.groups[g].repeatHeader && r_.groups[g].header)
                    place(*r_.groups[g].header, row, groupSize(int(g), groupStart_[g]));
            if (openList_ && openList_->repeatHeader && openList_->header) {
                const ReportTable& table = *sources_.at(openList_->source).table;
                placeListBand(*openList_->header, table, 0, long(table.rows.size()));
            }
        }
        if (addHeader) {
            place(*r_.columnHeader, row, rowCount_);
            columnHeaderPlaced_ = true;
        }
    }

    void place(const Band& band, long row, long count) {
        auto& page = out_.pages.back();
        const int shape = shapeOf(band);
        page.bands.push_back({shape, y_, page.ops.size()});
        for (size_t i = 0; i < band.items.size(); ++i) {
            DrawOp op = out_.shapes[size_t(shape)].items[i];
            op.box.top += y_;
            if (op.kind == ReportItem::Kind::Text)
                op.text = resolve(band.items[i].text, row, count);
            page.ops.push_back(std::move(op));
        }
        y_ += band.height;
    }

    // The band's index among the report's shapes, added the first time it is placed.
    int shapeOf(const Band& band) {
        auto it = shapeIndex_.find(&band);
        if (it != shapeIndex_.end())
            return it->second;
        BandShape shape;
        shape.role = roleOf(band);
        shape.height = band.height;
        for (const auto& item : band.items) {
            DrawOp op;
            op.kind = item.kind;
            op.box = item.box;
            op.box.left += r_.marginLeft;
            op.font = item.font;
            op.hAlign = item.hAlign;
            op.vAlign = item.vAlign;
            op.frame = item.frame;
            op.wrap = item.wrap;
            op.penWidth = item.penWidth;
            shape.items.push_back(std::move(op));
        }
        const int index = static_cast<int>(out_.shapes.size());
        out_.shapes.push_back(std::move(shape));
        shapeIndex_.emplace(&band, index);
        return index;
    }

    BandRole roleOf(const Band& band) const {
        auto is = [&](const std::optional<Band>& b) { return b && &*b == &band; };
        if (is(r_.title))
            return BandRole::Title;
        if (is(r_.pageHeader))
            return BandRole::PageHeader;
        if (is(r_.columnHeader))
            return BandRole::ColumnHeader;
        if (is(r_.summary))
            return BandRole::Summary;
        for (const auto& list : r_.lists) {
            if (is(list.header))
                return BandRole::ListHeader;
            if (&list.row == &band)
                return BandRole::ListRow;
            if (is(list.footer))
                return BandRole::ListFooter;
        }
        if (is(r_.pageFooter))
            return BandRole::PageFooter;
        for (const auto& g : r_.groups) {
            if (is(g.header))
                return BandRole::GroupHeader;
            if (is(g.footer))
                return BandRole::GroupFooter;
        }
        return BandRole::Detail;
    }

    QString resolve(const TextTemplate& t, long row, long count) const {
        QString s;
        using K = TemplatePart::Kind;
        for (const auto& p : t.parts()) {
            switch (p.kind) {
            case K::Literal:
                s += p.literal;
                break;
            case K::Field:
                s += fieldValue(p, row);
                break;
            case K::Page:
                s += QChar(kPageMark);
                break;
            case K::Pages:
                s += QChar(kPagesMark);
                break;
            case K::Date:
                s += today_;
                break;
            case K::Count:
                s += QString::number(count);
                break;
            }
        }
        return s;
    }

    // In a list's band the list's field of its row; the detail source's field of the row;
    // another source's field of its first row.
    QString fieldValue(const TemplatePart& p, long row) const {
        const BoundSource& source = sources_.at(p.source);
        auto it = source.columns.find(p.field);
        if (it == source.columns.end())
            return {};
        const bool ofList = listTable_ && source.table == listTable_;
        if (!ofList && source.table == detail_)
            return formatReportValue(rowValue(row, it->second), p.format);
        const long at = ofList ? listRow_ : 0;
        if (at >= static_cast<long>(source.table->rows.size()))
            return {};
        const auto& values = source.table->rows[size_t(at)];
        if (size_t(it->second) >= values.size())
            return {};
        return formatReportValue(values[size_t(it->second)], p.format);
    }

    void resolvePageNumbers() {
        const QString total = QString::number(out_.pages.size());
        for (size_t n = 0; n < out_.pages.size(); ++n) {
            const QString page = QString::number(n + 1);
            for (auto& op : out_.pages[n].ops) {
                if (op.kind != ReportItem::Kind::Text)
                    continue;
                op.text.replace(QChar(kPageMark), page).replace(QChar(kPagesMark), total);
                fitText(op);
            }
        }
    }

    const Report& r_;
    const ReportData& d_;
    const PaginateOptions& opt_;
    QString today_;
    const ReportTable* detail_ = nullptr;
    std::unordered_map<std::string, BoundSource> sources_;
    std::vector<int> groupColumns_;
    std::unordered_map<const Band*, int> shapeIndex_;
    std::vector<long> groupStart_; // first row of each group level now open
    std::vector<bool> groupOpen_;
    const SubList* openList_ = nullptr;      // the list whose rows are being placed
    const ReportTable* listTable_ = nullptr; // while a list's band is placed: its rows
    long listRow_ = 0;                       // and the row its fields read
    long rowCount_ = 0;
    long lastRow_ = -1;
    RenderedReport out_;
    double y_ = 0, bodyTop_ = 0, footerTop_ = 0;
    bool columnHeaderPlaced_ = false;
};

} // namespace

ReportSourceMissing::ReportSourceMissing(const std::string& report, const std::string& source)
    : std::runtime_error("O relatório "_cp1252 + report + " lê a fonte de dados "_cp1252 + source +
                         ", que o programa não fornece a ele."_cp1252) {}

bool bindsEverySource(const Report& report, const ReportData& data) {
    bool every = true;
    forEachSource(report, [&](const std::string& name) { every = every && data.source(name); });
    return every;
}

RenderedReport paginate(const Report& report, const ReportData& data,
                        const PaginateOptions& options) {
    return Layout(report, data, options).run();
}

} // namespace rmnra
