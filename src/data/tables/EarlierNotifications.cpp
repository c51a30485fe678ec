#include "EarlierNotifications.h"

#include "CatalogueSql.h"
#include "EarlierNotificationsSql.h"
#include "SqlText.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace rmnra {
namespace {

// The orders (p) of periods of the type the book walks: exactly "Pedido" (the server's
// equality ignores trailing spaces, the length does not).
SqlText pedidoOrdersOf(const std::vector<Period>& periods) {
    SqlText dates;
    for (const Period& period : periods)
        dates += SqlText(dates.text().empty() ? "" : " or ") + "p.DATAPEDIDO between " +
                 sqlValue(period.first) + " and " + sqlValue(period.last);
    if (periods.size() > 1)
        dates = "(" + dates + ")";
    const std::string type = "Pedido";
    return dates + " and p.TIPOPEDIDO = " + sqlValue(type) +
           " and char_length(p.TIPOPEDIDO) = " + sqlValue(std::int64_t(type.size()));
}

// The orders of a period joined to a detail table through expressions of the order's key, so
// the server reads the period's orders once and their details by the detail table's key. The
// number's test is an expression too: through a suite's index on the number, it would read
// that index's every non-empty number again for each order.
SqlText detailsOf(const char* table, const char* alias, const std::vector<Period>& periods) {
    const std::string a = alias;
    return std::string(" from PEDIDOS p join ") + table + " " + a + " on " + a +
           ".ESTACAO = p.ESTACAO || '' and " + a + ".NPEDIDO = p.NPEDIDO + 0 where " +
           pedidoOrdersOf(periods) + " and " + a + ".NUMERONOTIFICACAO || '' > ''";
}

// Whether an earlier formula (its order's ESTACAO and NPEDIDO, its NFORMULA) gave a book
// row of its month: it has a named, qualifying component. `also` is added within the test.
SqlText formulaGaveABookRow(const std::string& station, const std::string& order,
                            const std::string& formula, const std::string& list,
                            const std::string& also) {
    return "exists (select 1 from COMPEDID c join COMPONEN k on " +
           cataloguesql::qualifyingEntry("c.CODIGOCOMP", list) + " where c.ESTACAO = " + station +
           " and c.NPEDIDO = " + order + " and c.NFORMULA = " + formula +
           " and char_length(c.COMPONENTE) > 0" + also + ")";
}

// Whether an earlier item (its DESCRICAO and CODPROD) gave a book row of its month, its order
// having no formulas: it is named and qualifies.
SqlText itemGaveABookRow(const std::string& name, const std::string& code, const std::string& list,
                         const std::string& also) {
    return "char_length(" + name + ") > 0 and exists (select 1 from COMPONEN k where " +
           cataloguesql::qualifyingEntry(code, list) + also + ")";
}

// Either, for a row e of formulas and items (NFORMULA null for an item).
SqlText gaveABookRow(const std::string& station, const std::string& order, const std::string& e,
                     const std::string& list, const std::string& also) {
    return "((" + e + ".NFORMULA is not null and " +
           formulaGaveABookRow(station, order, e + ".NFORMULA", list, also) + ") or (" + e +
           ".NFORMULA is null and " +
           itemGaveABookRow(e + ".DESCRICAO", e + ".CODPROD", list, also) + "))";
}

} // namespace

SqlText monthNumbers(const Period& month) {
    return "(select distinct NUMERO from (select f.NUMERONOTIFICACAO as NUMERO" +
           detailsOf("PEDIFORM", "f", {month}) + " union all select i.NUMERONOTIFICACAO" +
           detailsOf("ITENS", "i", {month}) + ")) m";
}

namespace {

const char* const kNoFormulas =
    "not exists (select 1 from PEDIFORM g where g.ESTACAO = p.ESTACAO and g.NPEDIDO = p.NPEDIDO)";

const char* const kFormulaNoItem =
    "cast(null as varchar(70)) as DESCRICAO, cast(null as varchar(20)) as CODPROD";

// Driven by the month's numbers: the formulas and items of every period carrying one of them
// (a hash join of the month's few numbers against PEDIFORM and ITENS, or their index on the
// number where the suite has one), and only for those few rows their order's date and type
// and their qualifying component. The orders are looked up by their key (the details' side
// of the join is an expression), never read whole.
SqlText byTheMonthsNumbers(const Period& month, const std::vector<Period>& earlier,
                           const std::string& list) {
    return "select x.NUMERO, p.ESTACAO, p.NPEDIDO, x.NFORMULA, x.DESCRICAO, p.DATAPEDIDO from " +
           monthNumbers(month) +
           " join (select f.NUMERONOTIFICACAO as NUMERO, f.ESTACAO, f.NPEDIDO, f.NFORMULA, " +
           kFormulaNoItem +
           " from PEDIFORM f union all select i.NUMERONOTIFICACAO, i.ESTACAO, i.NPEDIDO, null, "
           "i.DESCRICAO, i.CODPROD from ITENS i) x on x.NUMERO = m.NUMERO "
           "join PEDIDOS p on p.ESTACAO = x.ESTACAO || '' and p.NPEDIDO = x.NPEDIDO + 0 where " +
           pedidoOrdersOf(earlier) + " and " +
           gaveABookRow("p.ESTACAO", "p.NPEDIDO", "x", list, "") +
           " and (x.NFORMULA is not null or " + kNoFormulas +
           ") "
           "order by p.DATAPEDIDO, p.ESTACAO, p.NPEDIDO, x.NFORMULA, x.DESCRICAO";
}

// The same, where the suite indexes the number in PEDIFORM and ITENS: each table joined to
// the month's numbers on its own, so the server looks each number up in the table's index
// (through the union above it would hash the tables whole).
SqlText byTheMonthsNumbersIndexed(const Period& month, const std::vector<Period>& earlier,
                                  const std::string& list) {
    const auto orderOf = [&](const char* alias) {
        const std::string a = alias;
        return " join PEDIDOS p on p.ESTACAO = " + a + ".ESTACAO || '' and p.NPEDIDO = " + a +
               ".NPEDIDO + 0 where " + pedidoOrdersOf(earlier);
    };
    return "select f.NUMERONOTIFICACAO, p.ESTACAO, p.NPEDIDO, f.NFORMULA, "
           "cast(null as varchar(70)), p.DATAPEDIDO from " +
           monthNumbers(month) + " join PEDIFORM f on f.NUMERONOTIFICACAO = m.NUMERO" +
           orderOf("f") + " and " +
           formulaGaveABookRow("p.ESTACAO", "p.NPEDIDO", "f.NFORMULA", list, "") +
           " union all select i.NUMERONOTIFICACAO, p.ESTACAO, p.NPEDIDO, null, i.DESCRICAO, "
           "p.DATAPEDIDO from " +
           monthNumbers(month) + " join ITENS i on i.NUMERONOTIFICACAO = m.NUMERO" + orderOf("i") +
           " and " + itemGaveABookRow("i.DESCRICAO", "i.CODPROD", list, "") + " and " +
           kNoFormulas + " order by 6, 2, 3, 4, 5";
}

// Driven by the earlier period: its orders, each one's formulas and items by key, joined to
// the month's numbers; the qualifying tests name the month's side too (m.NUMERO = e.NUMERO),
// so the server runs them after the join, on the few rows that share a number. Where the
// server cannot hash the numbers, or where the suite has its own index on the orders' date.
SqlText byTheEarlierPeriod(const Period& month, const std::vector<Period>& earlier,
                           const std::string& list) {
    return "select e.NUMERO, e.ESTACAO, e.NPEDIDO, e.NFORMULA, e.DESCRICAO, e.DATAPEDIDO from " +
           monthNumbers(month) +
           " join (select f.NUMERONOTIFICACAO as NUMERO, p.ESTACAO, p.NPEDIDO, f.NFORMULA, " +
           kFormulaNoItem + ", p.DATAPEDIDO" + detailsOf("PEDIFORM", "f", earlier) +
           " union all select i.NUMERONOTIFICACAO, p.ESTACAO, p.NPEDIDO, null, i.DESCRICAO, "
           "i.CODPROD, p.DATAPEDIDO" +
           detailsOf("ITENS", "i", earlier) + " and " + kNoFormulas +
           ") e on e.NUMERO = m.NUMERO where " +
           gaveABookRow("e.ESTACAO", "e.NPEDIDO", "e", list, " and m.NUMERO = e.NUMERO") +
           " order by e.DATAPEDIDO, e.ESTACAO, e.NPEDIDO, e.NFORMULA, e.DESCRICAO";
}

} // namespace

bool readsTheNumbersAlone(const std::string& plan) {
    // The details (F, I) come by a natural scan into a hash join, or by an index on the number
    // (as the suite may have); never by the orders' key (PEDIDOS read whole or by date) nor in
    // a merge that sorts them all.
    return plan.find("HASH (X F NATURAL, X I NATURAL, ") != std::string::npos &&
           plan.find("MERGE") == std::string::npos;
}

EarlierUsesDriver chooseEarlierUsesDriver(const SuiteIndexes& indexes,
                                          const std::string& byNumbersPlan, const Period& earlier) {
    if (indexes.notificationNumbers)
        return EarlierUsesDriver::MonthsNumbersIndexed;
    if (!readsTheNumbersAlone(byNumbersPlan))
        return EarlierUsesDriver::EarlierPeriod;
    // The hash join reads every detail the suite keeps; the period's orders by the index on
    // their date cost the same whatever the years before. Measured, the index pays once the
    // suite keeps more than a year of orders before the period (itself a year).
    const Date aYearBefore{earlier.first.year - 1, earlier.first.month, earlier.first.day};
    if (indexes.firstOrder && *indexes.firstOrder < aYearBefore)
        return EarlierUsesDriver::EarlierPeriod;
    return EarlierUsesDriver::MonthsNumbers;
}

std::string suiteIndexesColumns() {
    // The active indexes whose first column is the one a query can use.
    const auto has = [](const char* table, const char* column) {
        return std::string("(select count(*) from RDB$INDICES x join RDB$INDEX_SEGMENTS s on "
                           "s.RDB$INDEX_NAME = x.RDB$INDEX_NAME where x.RDB$RELATION_NAME = '") +
               table + "' and s.RDB$FIELD_NAME = '" + column +
               "' and s.RDB$FIELD_POSITION = 0 and coalesce(x.RDB$INDEX_INACTIVE, 0) = 0)";
    };
    return has("PEDIDOS", "DATAPEDIDO") + ", " + has("PEDIFORM", "NUMERONOTIFICACAO") + ", " +
           has("ITENS", "NUMERONOTIFICACAO") +
           ", (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in "
           "('RMNRA_ENTREGA', 'RMNRA_ENTREGA_LINHA')) from RDB$DATABASE";
}

SuiteIndexes suiteIndexesOf(fb::Transaction& tx, const fb::Row& r) {
    SuiteIndexes found;
    found.notificationNumbers = r[1].integerOr() > 0 && r[2].integerOr() > 0;
    found.filingRecord = r[3].integerOr() == 2;
    if (r[0].integerOr() > 0) {
        // The first key of the index: one look-up, where without it this would read every order.
        const fb::Value first = tx.query("select min(DATAPEDIDO) from PEDIDOS").front()[0];
        if (first.isDate())
            found.firstOrder = first.date();
        else if (first.isTimestamp())
            found.firstOrder = first.timestamp().date;
    }
    return found;
}

SuiteIndexes readSuiteIndexes(fb::Transaction& tx) {
    // In one request.
    return suiteIndexesOf(tx, tx.query("select " + suiteIndexesColumns()).front());
}

namespace {

std::vector<EarlierUse> readEarlierUsesOver(fb::Transaction& tx, const Period& month,
                                            const std::vector<Period>& earlier,
                                            const std::string& listPrefix,
                                            std::optional<EarlierUsesDriver> driver,
                                            const SuiteIndexes* known) {
    std::optional<fb::Statement> statement;
    SqlText sql;
    if (!driver) {
        const SuiteIndexes indexes = known ? *known : readSuiteIndexes(tx);
        if (!indexes.notificationNumbers) {
            sql = byTheMonthsNumbers(month, earlier, listPrefix);
            statement.emplace(tx.prepare(sql.text()));
        }
        // Apart periods are judged by their span: what the index on the date would read.
        driver = chooseEarlierUsesDriver(indexes, statement ? statement->plan() : std::string(),
                                         Period{earlier.front().first, earlier.back().last});
    }
    if (!statement || *driver != EarlierUsesDriver::MonthsNumbers) {
        sql = *driver == EarlierUsesDriver::MonthsNumbers
                  ? byTheMonthsNumbers(month, earlier, listPrefix)
              : *driver == EarlierUsesDriver::MonthsNumbersIndexed
                  ? byTheMonthsNumbersIndexed(month, earlier, listPrefix)
                  : byTheEarlierPeriod(month, earlier, listPrefix);
        statement.emplace(tx.prepare(sql.text()));
    }
    std::vector<EarlierUse> uses;
    fb::ResultSet rows = statement->open(sql.params());
    while (rows.next()) {
        const fb::Row& r = rows.row();
        EarlierUse u;
        u.notification = r[0].textOr();
        u.station = r[1].textOr();
        u.order = r[2].integerOr();
        if (!r[3].isNull())
            u.formula = r[3].integerOr();
        u.item = r[4].textOr();
        if (r[5].isDate())
            u.date = r[5].date();
        uses.push_back(std::move(u));
    }
    rows.close();
    return uses;
}

} // namespace

std::vector<EarlierUse> readEarlierUses(fb::Transaction& tx, const Period& month,
                                        const Period& earlier, const std::string& listPrefix,
                                        std::optional<EarlierUsesDriver> driver) {
    return readEarlierUsesOver(tx, month, {earlier}, listPrefix, driver, nullptr);
}

std::vector<EarlierUse> readEarlierUses(fb::Transaction& tx, const Period& month,
                                        const std::vector<Period>& earlier,
                                        const std::string& listPrefix,
                                        const SuiteIndexes& indexes) {
    if (earlier.empty())
        return {};
    return readEarlierUsesOver(tx, month, earlier, listPrefix, std::nullopt, &indexes);
}

} // namespace rmnra
