#include "FiledEarlierUses.h"

#include "EarlierNotificationsSql.h"
#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace rmnra {
namespace {

int monthIndex(int year, int month) {
    return year * 12 + (month - 1);
}

Date firstDayOf(const FiledMonth& m) {
    return Date{m.year, m.month, 1};
}

Date lastDayOf(const FiledMonth& m) {
    return Date{m.year, m.month, daysInMonth(m.year, m.month)};
}

Date dayAfter(const Date& d, int days) {
    return Date::fromModifiedJulianDay(d.modifiedJulianDay() + days);
}

// The current filings (e) of the pharmacy's list over the months: none of the same month
// with a higher sequence (found through the month's unique key).
SqlText currentFilingsOf(const EarlierUsesRequest& request, const std::vector<FiledMonth>& months) {
    return "e.CNPJ = " + sqlValue(request.cnpj) + " and e.LISTA = " + sqlValue(request.listPrefix) +
           " and e.EXERCICIO * 12 + e.MES - 1 between " +
           sqlValue(std::int64_t(monthIndex(months.front().year, months.front().month))) + " and " +
           sqlValue(std::int64_t(monthIndex(months.back().year, months.back().month))) +
           " and not exists (select 1 from RMNRA_ENTREGA s where s.CNPJ = e.CNPJ and s.LISTA = "
           "e.LISTA and s.MES = e.MES and s.EXERCICIO = e.EXERCICIO and s.SEQUENCIA > "
           "e.SEQUENCIA)";
}

SqlText monthNumbersOf(const EarlierUsesRequest& request) {
    if (request.numbersFrom == MonthNumbersFrom::Orders)
        return monthNumbers(request.month);
    return "(select distinct NUMERONOTIFICACAO as NUMERO from RMNRB2 where CNPJ = " +
           sqlValue(request.cnpj) + " and NUMERONOTIFICACAO > '') m";
}

// The filed rows carrying one of the month's numbers, each number looked up in the line
// table's index (the filing is then found by its key: the line table is never reached from
// the filing, which would read every row filed), and the filed months themselves, as rows
// without a number: one request for both.
SqlText filedRowsAndMonths(const EarlierUsesRequest& request,
                           const std::vector<FiledMonth>& months) {
    return "select l.NUMERONOTIFICACAO, l.ESTACAO, l.NPEDIDO, l.NFORMULA, l.MEDICAMENTO, e.MES, "
           "e.EXERCICIO from " +
           monthNumbersOf(request) +
           " join RMNRA_ENTREGA_LINHA l on l.NUMERONOTIFICACAO = m.NUMERO "
           "join RMNRA_ENTREGA e on e.ID = l.ENTREGA_ID + 0 where " +
           currentFilingsOf(request, months) +
           " union all select null, null, null, null, null, e.MES, e.EXERCICIO from "
           "RMNRA_ENTREGA e where " +
           currentFilingsOf(request, months);
}

// The filed look-up's rows: a use per order and formula (or item) and number, and each filed
// month (the rows without a number).
FiledEarlierUses filedUsesOf(std::vector<fb::Row>::const_iterator row,
                             std::vector<fb::Row>::const_iterator end) {
    std::set<FiledMonth> filedMonths;
    // The rows of one formula (one per component) are one use, as the orders give it.
    const auto key = [](const EarlierUse& u) {
        return std::tie(u.filedIn, u.station, u.order, u.formula, u.item, u.notification);
    };
    const auto before = [&](const EarlierUse& a, const EarlierUse& b) { return key(a) < key(b); };
    std::set<EarlierUse, decltype(before)> uses(before);
    for (; row != end; ++row) {
        const fb::Row& r = *row;
        const size_t c = r.size() - 7; // the block's rows carry the counts first
        const FiledMonth month{int(r[c + 5].integerOr()), int(r[c + 6].integerOr())};
        if (r[c].isNull()) {
            filedMonths.insert(month);
            continue;
        }
        EarlierUse u;
        u.notification = r[c].textOr();
        u.station = r[c + 1].textOr();
        // The book writes the order's number; a row changed by hand names order 0.
        u.order = integerOf(trimmed(r[c + 2].textOr())).value_or(0);
        const std::string formula = trimmed(r[c + 3].textOr());
        if (formula == "0" || !integerOf(formula))
            u.item = r[c + 4].textOr(); // a ready-made item: the book's row names it
        else
            u.formula = integerOf(formula);
        u.filedIn = month;
        uses.insert(std::move(u));
    }
    FiledEarlierUses filed;
    filed.months.assign(filedMonths.begin(), filedMonths.end());
    filed.uses.assign(uses.begin(), uses.end());
    return filed;
}

} // namespace

std::vector<FiledMonth> wholeMonthsOf(const Period& period) {
    std::vector<FiledMonth> months;
    for (int i = monthIndex(period.first.year, period.first.month);
         i <= monthIndex(period.last.year, period.last.month); ++i) {
        const FiledMonth m{i % 12 + 1, i / 12};
        if (firstDayOf(m) >= period.first && lastDayOf(m) <= period.last)
            months.push_back(m);
    }
    return months;
}

std::vector<Period> periodsWithout(const Period& period, const std::vector<FiledMonth>& months) {
    std::vector<Period> left;
    Date from = period.first;
    for (const FiledMonth& m : months) {
        if (from < firstDayOf(m))
            left.push_back({from, dayAfter(firstDayOf(m), -1)});
        from = dayAfter(lastDayOf(m), 1);
    }
    if (from <= period.last)
        left.push_back({from, period.last});
    return left;
}

namespace {

// A block parameter that takes the value as it is bound.
std::string blockTypeOf(const fb::Value& v) {
    if (v.isInteger())
        return "bigint";
    if (v.isDate())
        return "date";
    return "varchar(" + std::to_string(std::max<size_t>(1, v.textOr().size())) + ")";
}

// The suite's indexes and, where the filing record is there, the filed look-up, in one
// request: a block whose first row is readSuiteIndexes' counts and whose other rows are the
// filed statement's, run by EXECUTE STATEMENT only where the tables exist (a statement that
// names them could not even be prepared where they do not). Its "?" become the block's named
// parameters, passed on by name.
struct IndexesAndFiled {
    SuiteIndexes indexes;
    FiledEarlierUses filed;
};

IndexesAndFiled readIndexesAndFiled(fb::Transaction& tx, const EarlierUsesRequest& request,
                                    const std::vector<FiledMonth>& months) {
    const SqlText filed = filedRowsAndMonths(request, months);
    std::string text, inputs, passed;
    std::vector<fb::Value> params{fb::Value()};
    for (const char c : filed.text()) {
        if (c != '?') {
            text += c;
            continue;
        }
        const fb::Value& v = filed.params()[params.size() - 1];
        const std::string name = "p" + std::to_string(params.size());
        text += ":" + name;
        inputs += ", " + name + " " + blockTypeOf(v) + " = ?";
        passed += (passed.empty() ? "" : ", ") + name + " := :" + name;
        params.push_back(v);
    }
    params[0] = text;
    const auto bookColumn = [](const char* column) {
        return std::string(" TYPE OF COLUMN RMNRB2.") + column;
    };
    const std::string block =
        "execute block (q varchar(" + std::to_string(text.size()) + ") = ?" + inputs +
        ") returns (c1 bigint, c2 bigint, c3 bigint, c4 bigint, n" +
        bookColumn("NUMERONOTIFICACAO") + ", s" + bookColumn("ESTACAO") + ", o" +
        bookColumn("NPEDIDO") + ", f" + bookColumn("NFORMULA") + ", md" +
        bookColumn("MEDICAMENTO") + ", mes integer, ano integer) as begin select " +
        suiteIndexesColumns() +
        " into :c1, :c2, :c3, :c4; suspend; if (c4 = 2) then for execute statement (:q) (" +
        passed + ") into :n, :s, :o, :f, :md, :mes, :ano do suspend; end";
    const std::vector<fb::Row> rows = tx.query(block, params);
    IndexesAndFiled found;
    found.indexes = suiteIndexesOf(tx, fb::Row(rows.at(0).begin(), rows.at(0).begin() + 4));
    found.filed = filedUsesOf(rows.begin() + 1, rows.end());
    return found;
}

} // namespace

std::string filedEarlierUsesPlan(fb::Transaction& tx, const EarlierUsesRequest& request,
                                 const std::vector<FiledMonth>& months) {
    return tx.prepare(filedRowsAndMonths(request, months).text()).plan();
}

std::vector<EarlierUse> readEarlierUsesOfFilings(fb::Transaction& tx,
                                                 const EarlierUsesRequest& request) {
    const std::vector<FiledMonth> whole = wholeMonthsOf(request.earlier);
    if (whole.empty())
        return readEarlierUses(tx, request.month, std::vector<Period>{request.earlier},
                               request.listPrefix, readSuiteIndexes(tx));
    IndexesAndFiled found = readIndexesAndFiled(tx, request, whole);
    FiledEarlierUses& filed = found.filed;
    std::vector<EarlierUse> uses =
        readEarlierUses(tx, request.month, periodsWithout(request.earlier, filed.months),
                        request.listPrefix, found.indexes);
    // The scanned months' uses come by date, the filed months' by month: by month, then each
    // as it came (no month has both).
    uses.insert(uses.end(), std::make_move_iterator(filed.uses.begin()),
                std::make_move_iterator(filed.uses.end()));
    const auto monthOf = [](const EarlierUse& u) {
        return u.filedIn ? monthIndex(u.filedIn->year, u.filedIn->month)
               : u.date  ? monthIndex(u.date->year, u.date->month)
                         : 0;
    };
    std::stable_sort(uses.begin(), uses.end(), [&](const EarlierUse& a, const EarlierUse& b) {
        return monthOf(a) < monthOf(b);
    });
    return uses;
}

} // namespace rmnra
