#include "reports/Paginator.h"

#include "BookFixture.h"
#include "common/Cp1252Literal.h"

#include <gtest/gtest.h>

using namespace rmnra;

namespace {

ReportItem text(const char* source, double top = 0, double height = 0.5) {
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.box = {0, top, 8, height};
    item.text = TextTemplate::compile(QString::fromUtf8(source));
    return item;
}

Band band(double height, std::vector<ReportItem> items = {}) {
    return Band{height, std::move(items)};
}

// A 10 cm high page with 1 cm margins: 8 cm of room, 1 for the header and 1 for the footer.
Report smallReport() {
    Report r;
    r.name = "teste";
    r.pageWidth = 10;
    r.pageHeight = 10;
    r.pageHeader = band(1, {text("CAB [PAGE]/[PAGES]")});
    r.pageFooter = band(1, {text("ROD [PAGE]/[PAGES]")});
    r.detail = band(1, {text("[RMNRB2.NUMERONOTIFICACAO]", 0, 1)});
    return r;
}

// Texts of a page whose text starts with `prefix`, with their tops.
std::vector<std::pair<QString, double>> texts(const RenderedPage& page, const QString& prefix) {
    std::vector<std::pair<QString, double>> out;
    for (const auto& op : page.ops)
        if (op.kind == ReportItem::Kind::Text && op.text.startsWith(prefix))
            out.emplace_back(op.text, op.box.top);
    return out;
}

std::vector<QString> allTexts(const RenderedReport& r) {
    std::vector<QString> out;
    for (const auto& p : r.pages)
        for (const auto& op : p.ops)
            if (op.kind == ReportItem::Kind::Text)
                out.push_back(op.text);
    return out;
}

} // namespace

TEST(Paginator, BreaksPagesKeepingTheFooterRoomFree) {
    Report r = smallReport();
    ReportData data = test::bookData(13);
    RenderedReport out = paginate(r, data);

    // 6 rows fit between the header (ends at 2 cm) and the footer (starts at 8 cm).
    ASSERT_EQ(out.pages.size(), 3u);
    std::vector<size_t> perPage;
    for (size_t p = 0; p < out.pages.size(); ++p) {
        auto rows = texts(out.pages[p], "N");
        perPage.push_back(rows.size());
        for (const auto& [t, top] : rows)
            EXPECT_LE(top + 1.0, 8.0 + 1e-9) << "row in the footer's room: " << t.toStdString();
        auto header = texts(out.pages[p], "CAB");
        auto footer = texts(out.pages[p], "ROD");
        QString number = QStringLiteral("%1/3").arg(p + 1);
        ASSERT_EQ(header.size(), 1u);
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_EQ(header[0], std::make_pair(QStringLiteral("CAB ") + number, 1.0));
        EXPECT_EQ(footer[0], std::make_pair(QStringLiteral("ROD ") + number, 8.0));
    }
    EXPECT_EQ(perPage, (std::vector<size_t>{6, 6, 1}));
    // Every row once, in order.
    std::vector<QString> rows;
    for (const auto& p : out.pages)
        for (const auto& [t, top] : texts(p, "N"))
            rows.push_back(t);
    ASSERT_EQ(rows.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(rows[i], QStringLiteral("N%1").arg(100000 + i));
}

TEST(Paginator, DetailRowsAreNeverSplit) {
    Report r = smallReport();
    r.detail->height = 1.4; // 6 cm of room: four rows (5.6 cm), never a fifth cut in two
    RenderedReport out = paginate(r, test::bookData(9));
    ASSERT_EQ(out.pages.size(), 3u);
    EXPECT_EQ(texts(out.pages[0], "N").size(), 4u);
    EXPECT_EQ(texts(out.pages[1], "N").size(), 4u);
    EXPECT_EQ(texts(out.pages[2], "N").size(), 1u);
}

TEST(Paginator, ColumnHeaderOnEveryPageWithRowsButNotBeforeALoneSummary) {
    Report r = smallReport();
    r.columnHeader = band(1, {text("COLUNAS")});
    r.summary = band(2, {text("TOTAL [COUNT]")});
    // 5 rows per page after the column header; 10 rows fill two pages, the summary
    // needs a third one.
    RenderedReport out = paginate(r, test::bookData(10));
    ASSERT_EQ(out.pages.size(), 3u);
    for (int p = 0; p < 2; ++p) {
        auto header = texts(out.pages[p], "COLUNAS");
        ASSERT_EQ(header.size(), 1u);
        EXPECT_DOUBLE_EQ(header[0].second, 2.0);
        EXPECT_EQ(texts(out.pages[p], "N").size(), 5u);
    }
    EXPECT_TRUE(texts(out.pages[2], "COLUNAS").empty());
    auto total = texts(out.pages[2], "TOTAL");
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0], std::make_pair(QStringLiteral("TOTAL 10"), 2.0));
}

TEST(Paginator, GroupsBreakOnTheFieldWithCounts) {
    Report r = smallReport();
    r.pageHeight = 30; // one page
    ReportGroup g;
    g.field = "DCB";
    g.header = band(1, {text("G [RMNRB2.DCB] [COUNT]")});
    g.footer = band(1, {text("F [RMNRB2.DCB] [COUNT]")});
    r.groups.push_back(g);
    r.detail = band(1, {text("D [COUNT] [RMNRB2.DCB]")});
    r.summary = band(1, {text("S [COUNT]")});
    ReportData data = test::bookData(5, 2); // rows 0-2 in 04000, rows 3-4 in 04001
    RenderedReport out = paginate(r, data);
    ASSERT_EQ(out.pages.size(), 1u);
    std::vector<QString> seen;
    for (const auto& t : allTexts(out))
        if (!t.startsWith("CAB") && !t.startsWith("ROD"))
            seen.push_back(t);
    EXPECT_EQ(seen,
              (std::vector<QString>{"G 04000 3", "D 1 04000", "D 2 04000", "D 3 04000", "F 04000 3",
                                    "G 04001 2", "D 4 04001", "D 5 04001", "F 04001 2", "S 5"}));
}

TEST(Paginator, GroupHeaderMovesWithItsFirstRow) {
    Report r = smallReport(); // 6 cm of room per page
    ReportGroup g;
    g.field = "DCB";
    g.header = band(1, {text("G [RMNRB2.DCB]")});
    r.groups.push_back(g);
    // Group 04000: header + 4 rows = 5 cm; group 04001's header would fit in the last
    // centimetre alone, but its first row would not: both go to page 2.
    ReportData data = test::bookData(6, 1);
    for (int i = 4; i < 6; ++i)
        data.at("RMNRB2").rows[i][0] = std::string("04001");
    RenderedReport out = paginate(r, data);
    ASSERT_EQ(out.pages.size(), 2u);
    EXPECT_TRUE(texts(out.pages[0], "G 04001").empty());
    auto moved = texts(out.pages[1], "G 04001");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_DOUBLE_EQ(moved[0].second, 2.0);
}

TEST(Paginator, EmptyDataGivesOnePageWithItsFixedBands) {
    Report r = smallReport();
    r.title = band(1, {text("TITULO [DADOSGER.FIRMA] [DATE]")});
    r.summary = band(1, {text("S [COUNT] [RMNRB2.DCB].")});
    ReportData data = test::bookData(0);
    PaginateOptions options;
    options.today = Date{2026, 4, 2};
    RenderedReport out = paginate(r, data, options);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(allTexts(out), (std::vector<QString>{"TITULO Farmácia Bom Remédio Ltda 02/04/2026",
                                                   "CAB 1/1", "S 0 .", "ROD 1/1"}));
}

TEST(Paginator, ReportsEachPageAsItIsGenerated) {
    std::vector<int> pages;
    PaginateOptions options;
    options.onPage = [&](int p) { pages.push_back(p); };
    paginate(smallReport(), test::bookData(13), options);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
}

TEST(Paginator, ShrinksTextThatWouldNotFitItsBox) {
    Report r = smallReport();
    r.detail = band(1, {text("[RMNRB2.DESCRICAO]", 0, 0.5)});
    r.detail->items[0].box.width = 2;
    r.detail->items[0].font.size = 10;
    ReportData data = test::bookData(2);
    data.at("RMNRB2").rows[0][1] = std::string("Curto");
    data.at("RMNRB2").rows[1][1] = std::string("Um nome de substância bem comprido"_cp1252);
    RenderedReport out = paginate(r, data);
    auto& ops = out.pages[0].ops;
    std::vector<double> sizes;
    for (const auto& op : ops)
        if (op.text == "Curto" || op.text.startsWith("Um nome"))
            sizes.push_back(op.font.size);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_DOUBLE_EQ(sizes[0], 10.0);
    EXPECT_LT(sizes[1], 10.0);
}

TEST(Paginator, RepeatingGroupHeaderComesBackOnTheNextPage) {
    Report r = smallReport(); // 6 cm of room per page
    ReportGroup g;
    g.field = "DCB";
    g.repeatHeader = true;
    g.header = band(1, {text("G [RMNRB2.DCB] [COUNT]")});
    g.footer = band(1, {text("F [COUNT]")});
    r.groups.push_back(g);
    // One group of 9 rows: header + 5 rows on page 1, header again + 4 rows + footer on 2.
    RenderedReport out = paginate(r, test::bookData(9, 1));
    ASSERT_EQ(out.pages.size(), 2u);
    for (const auto& page : out.pages) {
        auto header = texts(page, "G ");
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header[0], std::make_pair(QStringLiteral("G 04000 9"), 2.0));
    }
    EXPECT_EQ(texts(out.pages[0], "N").size(), 5u);
    EXPECT_EQ(texts(out.pages[1], "N").size(), 4u);
    EXPECT_EQ(texts(out.pages[1], "F ").size(), 1u);
}

TEST(Paginator, RecordsEachPlacedBandWithItsOps) {
    Report r = smallReport();
    ReportGroup g;
    g.field = "DCB";
    g.repeatHeader = true;
    g.header = band(1, {text("G [RMNRB2.DCB]")});
    r.groups.push_back(g);
    RenderedReport out = paginate(r, test::bookData(9, 1));
    ASSERT_EQ(out.pages.size(), 2u);
    // Header, group header, detail, footer: one shape each, placed again and again.
    ASSERT_EQ(out.shapes.size(), 4u);
    const std::vector<BandRole> firstPage{
        BandRole::PageHeader, BandRole::GroupHeader, BandRole::Detail, BandRole::Detail,
        BandRole::Detail,     BandRole::Detail,      BandRole::Detail, BandRole::PageFooter};
    std::vector<BandRole> roles;
    for (const auto& b : out.pages[0].bands)
        roles.push_back(out.shapes[size_t(b.shape)].role);
    EXPECT_EQ(roles, firstPage);
    for (const auto& page : out.pages) {
        size_t next = 0;
        for (const auto& b : page.bands) {
            EXPECT_EQ(b.firstOp, next); // the bands' ops follow one another, none left out
            EXPECT_DOUBLE_EQ(page.ops[b.firstOp].box.top, b.top);
            next += out.shapes[size_t(b.shape)].items.size();
        }
        EXPECT_EQ(next, page.ops.size());
    }
    EXPECT_DOUBLE_EQ(out.pages[1].bands.back().top, 8.0); // the footer at the page's foot
}

TEST(Paginator, MissingRegistrationRowLeavesItsFieldsBlank) {
    Report r = smallReport();
    r.pageHeader = band(1, {text("<[DADOSGER.FIRMA]|[DADOSGER.CGC|cnpj]|[DADOSGER.NADA]>")});
    ReportData data = test::bookData(1);
    data.at("DADOSGER").rows.clear();
    RenderedReport out = paginate(r, data);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(texts(out.pages[0], "<").front().first, QStringLiteral("<||>"));
    EXPECT_EQ(texts(out.pages[0], "N").size(), 1u);
}

// The engine knows no table: tokens name the sources the data binds, under any of their
// names and without regard to case; the detail source gives the rows, every other source
// its first row.
TEST(Paginator, ReadsTheSourcesTheDataBindsByName) {
    Report r = smallReport();
    r.pageHeader = band(1, {text("<[rptdsDadosGer.FIRMA]|[Cabecalho.TITULO]|[ITENS.NOME]>")});
    r.detail = band(1, {text("N [itens.NOME] [RMNRB2.DCB]", 0, 1)});
    ReportData data = test::bookData(3);
    ReportTable items{{"NOME"}, {{std::string("um")}, {std::string("dois")}}};
    data.bind({"ITENS"}, std::move(items));
    data.bind({"CABECALHO"}, ReportTable{{"TITULO"}, {{std::string("T")}}});
    data.detail = "Itens";
    RenderedReport out = paginate(r, data);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(texts(out.pages[0], "<").front().first,
              QStringLiteral("<Farmácia Bom Remédio Ltda|T|um>"));
    const auto rows = texts(out.pages[0], "N ");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, QStringLiteral("N um 04000"));
    EXPECT_EQ(rows[1].first, QStringLiteral("N dois 04000"));
}

TEST(Paginator, RefusesASourceTheDataDoesNotBind) {
    Report r = smallReport();
    r.summary = band(1, {text("[RMNRB3.DCB]")});
    const ReportData data = test::bookData(2);
    EXPECT_FALSE(bindsEverySource(r, data));
    EXPECT_TRUE(bindsEverySource(smallReport(), data));
    try {
        paginate(r, data);
        FAIL() << "no error";
    } catch (const ReportSourceMissing& e) {
        EXPECT_STREQ(e.what(), "O relatório teste lê a fonte de dados RMNRB3, que o "
                               "programa não fornece a ele."_cp1252);
    }
}

namespace {

// A list of `rows` rows of the source LISTA (X: "x0", "x1"...), with a header and a footer
// of 1 cm and 1 cm rows.
SubList listOf(bool keepTogether, bool repeatHeader) {
    SubList list;
    list.source = "LISTA";
    list.keepTogether = keepTogether;
    list.repeatHeader = repeatHeader;
    list.header = band(1, {text("H [COUNT] [LISTA.X]")});
    list.row = band(1, {text("L [COUNT] [LISTA.X] [RMNRB2.NUMERONOTIFICACAO]", 0, 1)});
    list.footer = band(1, {text("F [COUNT] [LISTA.X]")});
    return list;
}

ReportData withList(ReportData data, int rows) {
    ReportTable list{{"X"}, {}};
    for (int i = 0; i < rows; ++i)
        list.rows.push_back({std::string("x") + std::to_string(i)});
    data.bind({"LISTA"}, std::move(list));
    return data;
}

// The texts of each page but the page header and footer.
std::vector<std::vector<QString>> bodyPerPage(const RenderedReport& out) {
    std::vector<std::vector<QString>> pages;
    for (const auto& page : out.pages) {
        pages.emplace_back();
        for (const auto& op : page.ops)
            if (!op.text.startsWith("CAB") && !op.text.startsWith("ROD"))
                pages.back().push_back(op.text);
    }
    return pages;
}

} // namespace

// A list prints its own source's rows after the detail rows and before the summary: its
// fields read its row (the header its first, the footer its last), the detail source's the
// last row, any other token of its source the first row; [COUNT] counts the list's rows.
TEST(Paginator, AListPrintsItsSourcesRowsBetweenTheRowsAndTheSummary) {
    Report r = smallReport();
    r.pageHeight = 30; // one page
    r.pageHeader = band(1, {text("CAB [LISTA.X]")});
    r.lists.push_back(listOf(false, false));
    r.summary = band(1, {text("S [COUNT]")});
    const RenderedReport out = paginate(r, withList(test::bookData(2), 3));
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(texts(out.pages[0], "CAB").front().first, QStringLiteral("CAB x0"));
    EXPECT_EQ(bodyPerPage(out)[0],
              (std::vector<QString>{"N100000", "N100001", "H 3 x0", "L 1 x0 N100001",
                                    "L 2 x1 N100001", "L 3 x2 N100001", "F 3 x2", "S 2"}));
    std::vector<BandRole> roles;
    for (const auto& b : out.pages[0].bands)
        roles.push_back(out.shapes[size_t(b.shape)].role);
    EXPECT_EQ(roles,
              (std::vector<BandRole>{BandRole::PageHeader, BandRole::Detail, BandRole::Detail,
                                     BandRole::ListHeader, BandRole::ListRow, BandRole::ListRow,
                                     BandRole::ListRow, BandRole::ListFooter, BandRole::Summary,
                                     BandRole::PageFooter}));

    // A list without rows prints nothing, not even its header.
    EXPECT_EQ(bodyPerPage(paginate(r, withList(test::bookData(2), 0)))[0],
              (std::vector<QString>{"N100000", "N100001", "S 2"}));
}

// Rows of a list are never split: it breaks between them, its header kept with the first row
// and its footer with the last; a list kept together that fits a page moves whole.
TEST(Paginator, AListBreaksBetweenRowsOrMovesWhole) {
    struct Case {
        const char* what;
        bool keepTogether;
        bool repeatHeader;
        int listRows;
        std::vector<std::vector<QString>> pages;
    } cases[] = {
        // 6 cm of room; 3 detail rows leave 3 cm: the header and two rows.
        {"breaks",
         false,
         false,
         5,
         {{"N100000", "N100001", "N100002", "H 5 x0", "L 1 x0 N100002", "L 2 x1 N100002"},
          {"L 3 x2 N100002", "L 4 x3 N100002", "L 5 x4 N100002", "F 5 x4"}}},
        {"repeats its header",
         false,
         true,
         5,
         {{"N100000", "N100001", "N100002", "H 5 x0", "L 1 x0 N100002", "L 2 x1 N100002"},
          {"H 5 x0", "L 3 x2 N100002", "L 4 x3 N100002", "L 5 x4 N100002", "F 5 x4"}}},
        // 5 cm in all: it does not fit the 3 cm left, but a page of its own.
        {"moves whole",
         true,
         true,
         3,
         {{"N100000", "N100001", "N100002"},
          {"H 3 x0", "L 1 x0 N100002", "L 2 x1 N100002", "L 3 x2 N100002", "F 3 x2"}}},
        // Taller than a page: kept together as far as it can be, it breaks between rows.
        {"too tall to keep together",
         true,
         true,
         5,
         {{"N100000", "N100001", "N100002", "H 5 x0", "L 1 x0 N100002", "L 2 x1 N100002"},
          {"H 5 x0", "L 3 x2 N100002", "L 4 x3 N100002", "L 5 x4 N100002", "F 5 x4"}}},
        // The footer does not stay behind alone: the last row goes with it.
        {"footer with the last row",
         false,
         false,
         3,
         {{"N100000", "N100001", "N100002", "H 3 x0", "L 1 x0 N100002", "L 2 x1 N100002"},
          {"L 3 x2 N100002", "F 3 x2"}}},
    };
    for (const auto& c : cases) {
        Report r = smallReport();
        r.lists.push_back(listOf(c.keepTogether, c.repeatHeader));
        EXPECT_EQ(bodyPerPage(paginate(r, withList(test::bookData(3), c.listRows))), c.pages)
            << c.what;
    }
}

TEST(Paginator, RefusesAListWhoseSourceTheDataDoesNotBind) {
    Report r = smallReport();
    r.lists.push_back(listOf(false, false));
    r.lists.back().header.reset();
    r.lists.back().footer.reset();
    r.lists.back().row = band(1, {text("sem campos")});
    EXPECT_FALSE(bindsEverySource(r, test::bookData(1)));
    EXPECT_TRUE(bindsEverySource(r, withList(test::bookData(1), 1)));
    EXPECT_THROW(paginate(r, test::bookData(1)), ReportSourceMissing);
}
