#include "MonthReader.h"

#include "CatalogueSql.h"
#include "SqlText.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace rmnra {
namespace {

using OrderKey = std::pair<std::string, std::int64_t>;

// The order numbers of the month's orders, per workstation: the lowest and the highest.
using NumberRanges = std::map<std::string, std::pair<std::int64_t, std::int64_t>>;

// The condition on the orders whose details are walked: their month and the type the
// walk accepts. The server's comparison ignores trailing spaces, so this is a superset of
// the walk's exact test, which is applied again while walking.
//
// The orders read already fix each workstation's range of order numbers; with it, the
// server reaches the month's orders through the orders' key instead of reading every order
// the suite has kept, every year of them, once per detail query. A range can only leave out
// orders that are not the month's, whose details the walk would drop.
SqlText detailOrders(const Period& period, const NumberRanges& ranges) {
    SqlText sql = " where p.DATAPEDIDO between " + sqlValue(period.first) + " and " +
                  sqlValue(period.last) + " and p.TIPOPEDIDO = " + sqlValue("Pedido") + " and (";
    bool first = true;
    for (const auto& [workstation, numbers] : ranges) {
        sql += std::string(first ? "" : " or ") + "p.ESTACAO = " + sqlValue(workstation) +
               " and p.NPEDIDO between " + sqlValue(numbers.first) + " and " +
               sqlValue(numbers.second);
        first = false;
    }
    return sql + ")";
}

// The joins compare expressions of the order's key (ESTACAO || '', NPEDIDO + 0), which keeps
// the server from looking each detail row's order up by its key: it reads the orders once
// and each order's details through the detail table's key instead. Otherwise it reads the
// whole detail table, every month the suite has kept, and looks up an order per row.
//
// The components and items that can qualify are chosen by a look-up of their code in the
// catalogue per row, or, where the plan shows the month's rows as the hash join's leading
// stream (hashJoinLeadsWithTheMonth), by a join with the few qualifying codes, which the
// server hashes: less than half the work on a month's components.

std::optional<double> optionalReal(const fb::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<double>(v.realOr());
}

std::optional<Date> optionalDate(const fb::Value& v) {
    if (v.isDate())
        return v.date();
    if (v.isTimestamp())
        return v.timestamp().date;
    return std::nullopt;
}

// The formula's columns, as both formula queries select them after the order's key.
const char* const kFormulaColumns = "f.NFORMULA, f.FORMAFARMA, f.QDECAPSULAS, "
                                    "f.NUMERONOTIFICACAO, f.DATAPRESCRICAO, f.QDE_CAPS_PRESCRITA";

FormulaRecord formulaOf(const fb::Row& r) {
    FormulaRecord f;
    f.NFORMULA = r[2].integerOr();
    f.FORMAFARMA = r[3].textOr();
    f.QDECAPSULAS = fb::optionalInteger(r[4]);
    f.NUMERONOTIFICACAO = r[5].textOr();
    f.DATAPRESCRICAO = optionalDate(r[6]);
    f.QDE_CAPS_PRESCRITA = fb::optionalInteger(r[7]);
    return f;
}

// Rows are handed over one at a time as they are fetched: a large month's components, all
// held as rows at once, would take several times the memory of the records made from them.
template <typename Fn>
void forEachRow(fb::Statement& statement, const std::vector<fb::Value>& params, Fn&& fn) {
    fb::ResultSet rows = statement.open(params);
    while (rows.next())
        fn(rows.row());
    rows.close();
}

template <typename Fn> void forEachRow(fb::Transaction& tx, const SqlText& sql, Fn&& fn) {
    fb::Statement statement = tx.prepare(sql.text());
    forEachRow(statement, sql.params(), std::forward<Fn>(fn));
}

// A statement with the parameters it takes.
struct PreparedQuery {
    fb::Statement statement;
    std::vector<fb::Value> params;
};

// The detail query filtered by a join with the qualifying codes where the server's plan keeps
// the rows' order, else by a look-up per row.
PreparedQuery prepare(fb::Transaction& tx, const SqlText& sql) {
    return {tx.prepare(sql.text()), sql.params()};
}

PreparedQuery prepareFiltered(fb::Transaction& tx, const SqlText& select,
                              const std::string& detailAlias, const std::string& code,
                              const SqlText& conditions, const std::string& list) {
    {
        const SqlText sql = select + cataloguesql::qualifyingCodeJoin(code, list) + conditions;
        fb::Statement joined = tx.prepare(sql.text());
        if (hashJoinLeadsWithTheMonth(joined.plan(), {detailAlias}))
            return {std::move(joined), sql.params()};
    }
    return prepare(tx, select + conditions + cataloguesql::qualifyingCodeLookUp(code, list));
}

using OrdersByKey = std::map<OrderKey, OrderRecord*>;

// The formulas that have a qualifying component, each with those components, in one join of
// the orders, their formulas and the formulas' components against the hashed qualifying
// codes: one pass over the orders instead of two, and no row for the formulas that cannot
// give one. Only where the plan keeps the order of the separate queries: each order's
// formulas as stored, each formula's components as stored, a formula's rows one after the
// other. Returns false, having read nothing, otherwise.
bool readQualifyingFormulasInOneJoin(fb::Transaction& tx, const OrdersByKey& byOrder,
                                     const SqlText& conditions, const std::string& list) {
    const SqlText sql = std::string("Select p.ESTACAO, p.NPEDIDO, ") + kFormulaColumns +
                        ", c.COMPONENTE, c.CODIGOCOMP, c.QDEDIG, c.UNIDDIG "
                        "from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO || '' and "
                        "f.NPEDIDO = p.NPEDIDO + 0 join COMPEDID c on c.ESTACAO = f.ESTACAO and "
                        "c.NPEDIDO = f.NPEDIDO and c.NFORMULA = f.NFORMULA" +
                        cataloguesql::qualifyingCodeJoin("c.CODIGOCOMP", list) + conditions;
    fb::Statement joined = tx.prepare(sql.text());
    if (!hashJoinLeadsWithTheMonth(joined.plan(), {"F", "C"}))
        return false;
    const OrderRecord* lastOrder = nullptr;
    std::int64_t lastFormula = 0;
    forEachRow(joined, sql.params(), [&](const fb::Row& r) {
        auto it = byOrder.find({r[0].textOr(), r[1].integerOr()});
        if (it == byOrder.end())
            return;
        OrderRecord& order = *it->second;
        const std::int64_t number = r[2].integerOr();
        if (&order != lastOrder || number != lastFormula) {
            order.formulas.push_back(formulaOf(r));
            lastOrder = &order;
            lastFormula = number;
        }
        order.formulas.back().components.push_back(
            {r[8].textOr(), r[9].textOr(), optionalReal(r[10]), r[11].textOr()});
    });
    return true;
}

} // namespace

bool hashJoinLeadsWithTheMonth(const std::string& plan,
                               const std::vector<std::string>& detailAliases) {
    // PLAN HASH (JOIN (P <access>, <detail> INDEX (<indexes>)...), <hashed streams>)
    const std::string head = "PLAN HASH (JOIN (P ";
    if (detailAliases.empty() || plan.compare(0, head.size(), head) != 0 ||
        plan.find("PLAN", head.size()) != std::string::npos)
        return false;
    size_t at = head.size();
    // The orders may come in any order (the details are grouped by order), by any access
    // that reads each once.
    const std::string natural = "NATURAL", bitmap = "INDEX (";
    if (plan.compare(at, natural.size(), natural) == 0)
        at += natural.size();
    else if (plan.compare(at, bitmap.size(), bitmap) == 0 &&
             (at = plan.find(')', at)) != std::string::npos)
        ++at;
    else
        return false;
    // Each order's (and formula's) details through an index's bitmap: in the order they are
    // stored.
    for (const std::string& alias : detailAliases) {
        const std::string detail = ", " + alias + " INDEX (";
        if (plan.compare(at, detail.size(), detail) != 0)
            return false;
        at = plan.find(')', at + detail.size());
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return plan.compare(at, 3, "), ") == 0;
}

MonthReader::MonthReader(fb::Transaction& transaction, Period period, OrderSelection selection,
                         std::string listPrefix, DetailFilter filter)
    : tx_(transaction), period_(period), selection_(selection), filter_(filter),
      listPrefix_(std::move(listPrefix)) {}

std::vector<OrderRecord> MonthReader::readOrders() {
    SqlText sql = "Select ESTACAO, NPEDIDO, TIPOPEDIDO, MEDICO, CRM from PEDIDOS "
                  "where DATAPEDIDO between " +
                  sqlValue(period_.first) + " and " + sqlValue(period_.last);
    if (selection_ == OrderSelection::PedidoTypeSorted)
        sql += " and Upper(TIPOPEDIDO) = " + sqlValue("PEDIDO") + " order by ESTACAO, NPEDIDO";
    std::vector<OrderRecord> orders;
    forEachRow(tx_, sql, [&](const fb::Row& r) {
        OrderRecord o;
        o.ESTACAO = r[0].textOr();
        o.NPEDIDO = r[1].integerOr();
        o.TIPOPEDIDO = r[2].textOr();
        o.MEDICO = r[3].textOr();
        o.CRM = r[4].textOr();
        orders.push_back(std::move(o));
    });
    return orders;
}

namespace {

// The month's components and formulas by a query each (the components filtered where the
// reader filters), the formulas left without components then dropped when filtering.
void readFormulasAndComponents(fb::Transaction& tx, DetailFilter filter, const OrdersByKey& byOrder,
                               const SqlText& conditions, const std::string& list,
                               std::set<const OrderRecord*>& withFormulas) {
    const bool filtered = filter != DetailFilter::Everything;
    // The components first, so that a formula none of whose components can qualify is not
    // kept when filtering: it can give no row and no correction, and the orders that have
    // formulas are known apart (their items are not read).
    const SqlText componentSelect =
        "Select p.ESTACAO, p.NPEDIDO, c.NFORMULA, c.COMPONENTE, c.CODIGOCOMP, "
        "c.QDEDIG, c.UNIDDIG from PEDIDOS p join COMPEDID c on "
        "c.ESTACAO = p.ESTACAO || '' and c.NPEDIDO = p.NPEDIDO + 0";
    PreparedQuery components =
        filter == DetailFilter::QualifyingCodes
            ? prepareFiltered(tx, componentSelect, "C", "c.CODIGOCOMP", conditions, list)
        : filtered ? prepare(tx, componentSelect + conditions +
                                     cataloguesql::qualifyingCodeLookUp("c.CODIGOCOMP", list))
                   : prepare(tx, componentSelect + conditions);
    std::map<std::tuple<std::string, std::int64_t, std::int64_t>, std::vector<ComponentRecord>>
        componentsOf;
    forEachRow(components.statement, components.params, [&](const fb::Row& r) {
        componentsOf[{r[0].textOr(), r[1].integerOr(), r[2].integerOr()}].push_back(
            {r[3].textOr(), r[4].textOr(), optionalReal(r[5]), r[6].textOr()});
    });

    const SqlText formulaSql = std::string("Select p.ESTACAO, p.NPEDIDO, ") + kFormulaColumns +
                               " from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO || '' "
                               "and f.NPEDIDO = p.NPEDIDO + 0" +
                               conditions;
    forEachRow(tx, formulaSql, [&](const fb::Row& r) {
        const OrderKey key{r[0].textOr(), r[1].integerOr()};
        auto it = byOrder.find(key);
        if (it == byOrder.end())
            return;
        withFormulas.insert(it->second);
        const std::int64_t number = r[2].integerOr();
        auto components = componentsOf.find({key.first, key.second, number});
        if (filtered && components == componentsOf.end())
            return;
        FormulaRecord f = formulaOf(r);
        if (components != componentsOf.end()) {
            f.components = std::move(components->second);
            componentsOf.erase(components);
        }
        it->second->formulas.push_back(std::move(f));
    });
    componentsOf.clear();
}

} // namespace

void MonthReader::readDetails(std::vector<OrderRecord>& orders, OrderItems items) {
    const bool filtered = filter_ != DetailFilter::Everything;
    const bool hashed = filter_ == DetailFilter::QualifyingCodes;
    OrdersByKey byOrder;
    NumberRanges ranges;
    for (auto& o : orders)
        if (o.TIPOPEDIDO == "Pedido") {
            byOrder.emplace(OrderKey{o.ESTACAO, o.NPEDIDO}, &o);
            auto [range, added] = ranges.try_emplace(o.ESTACAO, o.NPEDIDO, o.NPEDIDO);
            if (!added) {
                range->second.first = std::min(range->second.first, o.NPEDIDO);
                range->second.second = std::max(range->second.second, o.NPEDIDO);
            }
        }
    // No order the walk accepts: no detail can give a row.
    if (byOrder.empty())
        return;
    const SqlText conditions = detailOrders(period_, ranges);
    // The orders whose formulas were read (the items are read only for the others; the items'
    // query also leaves out, by the server's comparison, the orders that have formulas).
    std::set<const OrderRecord*> withFormulas;
    if (!hashed || !readQualifyingFormulasInOneJoin(tx_, byOrder, conditions, listPrefix_))
        readFormulasAndComponents(tx_, filter_, byOrder, conditions, listPrefix_, withFormulas);

    if (items == OrderItems::Skipped)
        return;
    const SqlText itemSql =
        "Select p.ESTACAO, p.NPEDIDO, i.CODPROD, i.DESCRICAO, i.UNIDADE, i.QDE, "
        "i.NUMERONOTIFICACAO, i.DATAPRESCRICAO from PEDIDOS p join ITENS i on "
        "i.ESTACAO = p.ESTACAO || '' and i.NPEDIDO = p.NPEDIDO + 0" +
        conditions +
        (filtered ? cataloguesql::qualifyingCodeLookUp("i.CODPROD", listPrefix_) : SqlText()) +
        " and not exists (select 1 from PEDIFORM f where f.ESTACAO = p.ESTACAO and "
        "f.NPEDIDO = p.NPEDIDO)";
    forEachRow(tx_, itemSql, [&](const fb::Row& r) {
        auto it = byOrder.find({r[0].textOr(), r[1].integerOr()});
        if (it == byOrder.end() || withFormulas.count(it->second))
            return;
        it->second->items.push_back({r[2].textOr(), r[3].textOr(), r[4].textOr(),
                                     optionalReal(r[5]), r[6].textOr(), optionalDate(r[7])});
    });
}

} // namespace rmnra
