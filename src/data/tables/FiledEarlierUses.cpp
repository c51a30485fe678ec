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

FiledEarlierUses readFiledEarlierUses(fb::Transaction& tx, const EarlierUsesRequest& request,
                                      const std::vector<FiledMonth>& months) {
    FiledEarlierUses filed;
    if (months.empty())
        return filed;
    const SqlText sql = filedRowsAndMonths(request, months);
    std::set<FiledMonth> filedMonths;
    // The rows of one formula (one per component) are one use, as the orders give it.
    const auto key = [](const EarlierUse& u) {
        return std::tie(u.filedIn, u.station, u.order, u.formula, u.item, u.notification);
    };
    const auto before = [&](const EarlierUse& a, const EarlierUse& b) { return key(a) < key(b); };
    std::set<EarlierUse, decltype(before)> uses(before);
    for (const fb::Row& r : tx.query(sql.text(), sql.params())) {
        const FiledMonth month{int(r[5].integerOr()), int(r[6].integerOr())};
        if (r[0].isNull()) {
            filedMonths.insert(month);
            continue;
        }
        EarlierUse u;
        u.notification = r[0].textOr();
        u.station = r[1].textOr();
        // The book writes the order's number; a row changed by hand names order 0.
        u.order = integerOf(trimmed(r[2].textOr())).value_or(0);
        const std::string formula = trimmed(r[3].textOr());
        if (formula == "0" || !integerOf(formula))
            u.item = r[4].textOr(); // a ready-made item: the book's row names it
        else
            u.formula = integerOf(formula);
        u.filedIn = month;
        uses.insert(std::move(u));
    }
    filed.months.assign(filedMonths.begin(), filedMonths.end());
    filed.uses.assign(uses.begin(), uses.end());
    return filed;
}

std::string filedEarlierUsesPlan(fb::Transaction& tx, const EarlierUsesRequest& request,
                                 const std::vector<FiledMonth>& months) {
    return tx.prepare(filedRowsAndMonths(request, months).text()).plan();
}

std::vector<EarlierUse> readEarlierUsesOfFilings(fb::Transaction& tx,
                                                 const EarlierUsesRequest& request) {
    const SuiteIndexes indexes = readSuiteIndexes(tx);
    const std::vector<FiledMonth> whole = wholeMonthsOf(request.earlier);
    if (!indexes.filingRecord || whole.empty())
        return readEarlierUses(tx, request.month, std::vector<Period>{request.earlier},
                               request.listPrefix, indexes);
    FiledEarlierUses filed = readFiledEarlierUses(tx, request, whole);
    std::vector<EarlierUse> uses =
        readEarlierUses(tx, request.month, periodsWithout(request.earlier, filed.months),
                        request.listPrefix, indexes);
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
