#include "MonthReader.h"

#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace rmnra {
namespace {

// The condition on the orders whose details are walked: their month and the type the
// walk accepts. The server's comparison ignores trailing spaces, so this is a superset of
// the walk's exact test, which is applied again while walking.
const char* kDetailOrders = " where p.DATAPEDIDO between ? and ? and p.TIPOPEDIDO = ?";

// The joins compare expressions of the order's key (ESTACAO || '', NPEDIDO + 0), which keeps
// the server from looking each detail row's order up by its key: it reads the orders once
// and each order's details through the detail table's key instead. Otherwise it reads the
// whole detail table, every month the suite has kept, and looks up an order per row.

// The catalogue entries that can qualify: found by the server's comparison of the code's
// first 13 characters (a missing code as the empty one; trailing spaces ignored), CONTROLADA
// starting with "S" or "s", LISTA with the book's list ("A", "B2", a parameter); anything the
// server's comparison lets through in addition, the walk's exact test turns away.
const char* kQualifyingCatalogue =
    "(k.CONTROLADA starting with 'S' or k.CONTROLADA starting with 's') "
    "and k.LISTA starting with ?";

std::string catalogueCodeOf(const std::string& code) {
    return "substring(coalesce(" + code + ", '') from 1 for " +
           std::to_string(kCatalogueCodeWidth) + ")";
}

// The condition on a detail row's code (an expression of the outer query) that keeps the
// components and items that can qualify: a look-up in the catalogue's key per row.
std::string qualifyingCode(const std::string& code) {
    return " and exists (select 1 from COMPONEN k where k.CODIGO = " + catalogueCodeOf(code) +
           " and " + kQualifyingCatalogue + ")";
}

// The same condition as a join with the few qualifying codes, each once: the server then
// hashes them and probes the hash per row instead of descending the catalogue's key, less
// than half the work on a month's components. Used only where the plan shows the month's
// rows as the hash join's leading stream (hashJoinLeadsWithTheMonth).
std::string qualifyingCodeJoin(const std::string& code) {
    return std::string(" join (select distinct k.CODIGO from COMPONEN k where ") +
           kQualifyingCatalogue + ") q on q.CODIGO = " + catalogueCodeOf(code);
}

std::optional<std::int64_t> optionalInteger(const fb::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<std::int64_t>(v.integerOr());
}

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

using OrderKey = std::pair<std::string, std::int64_t>;

// The formula's columns, as both formula queries select them after the order's key.
const char* const kFormulaColumns = "f.NFORMULA, f.FORMAFARMA, f.QDECAPSULAS, "
                                    "f.NUMERONOTIFICACAO, f.DATAPRESCRICAO, f.QDE_CAPS_PRESCRITA";

FormulaRecord formulaOf(const fb::Row& r) {
    FormulaRecord f;
    f.NFORMULA = r[2].integerOr();
    f.FORMAFARMA = r[3].textOr();
    f.QDECAPSULAS = optionalInteger(r[4]);
    f.NUMERONOTIFICACAO = r[5].textOr();
    f.DATAPRESCRICAO = optionalDate(r[6]);
    f.QDE_CAPS_PRESCRITA = optionalInteger(r[7]);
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

template <typename Fn>
void forEachRow(fb::Transaction& tx, const std::string& sql, const std::vector<fb::Value>& params,
                Fn&& fn) {
    fb::Statement statement = tx.prepare(sql);
    forEachRow(statement, params, std::forward<Fn>(fn));
}

// The list's parameter goes where the qualifying condition stands in the text: first for the
// join (in the FROM clause), last for the look-up (after the conditions).
std::vector<fb::Value> listFirst(const std::string& list, const std::vector<fb::Value>& params) {
    std::vector<fb::Value> all{fb::Value(list)};
    all.insert(all.end(), params.begin(), params.end());
    return all;
}

std::vector<fb::Value> listLast(const std::string& list, std::vector<fb::Value> params) {
    params.emplace_back(list);
    return params;
}

// A statement with the parameters it takes.
struct PreparedQuery {
    fb::Statement statement;
    std::vector<fb::Value> params;
};

// The detail query filtered by a join with the qualifying codes where the server's plan keeps
// the rows' order, else by a look-up per row.
PreparedQuery prepareFiltered(fb::Transaction& tx, const std::string& select,
                              const std::string& detailAlias, const std::string& code,
                              const std::string& conditions, const std::vector<fb::Value>& params,
                              const std::string& list) {
    {
        fb::Statement joined = tx.prepare(select + qualifyingCodeJoin(code) + conditions);
        if (hashJoinLeadsWithTheMonth(joined.plan(), {detailAlias}))
            return {std::move(joined), listFirst(list, params)};
    }
    return {tx.prepare(select + conditions + qualifyingCode(code)), listLast(list, params)};
}

using OrdersByKey = std::map<OrderKey, OrderRecord*>;

// The formulas that have a qualifying component, each with those components, in one join of
// the orders, their formulas and the formulas' components against the hashed qualifying
// codes: one pass over the orders instead of two, and no row for the formulas that cannot
// give one. Only where the plan keeps the order of the separate queries: each order's
// formulas as stored, each formula's components as stored, a formula's rows one after the
// other. Returns false, having read nothing, otherwise.
bool readQualifyingFormulasInOneJoin(fb::Transaction& tx, const OrdersByKey& byOrder,
                                     const std::vector<fb::Value>& params,
                                     const std::string& list) {
    fb::Statement joined =
        tx.prepare(std::string("Select p.ESTACAO, p.NPEDIDO, ") + kFormulaColumns +
                   ", c.COMPONENTE, c.CODIGOCOMP, c.QDEDIG, c.UNIDDIG "
                   "from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO || '' and "
                   "f.NPEDIDO = p.NPEDIDO + 0 join COMPEDID c on c.ESTACAO = f.ESTACAO and "
                   "c.NPEDIDO = f.NPEDIDO and c.NFORMULA = f.NFORMULA" +
                   qualifyingCodeJoin("c.CODIGOCOMP") + kDetailOrders);
    if (!hashJoinLeadsWithTheMonth(joined.plan(), {"F", "C"}))
        return false;
    const OrderRecord* lastOrder = nullptr;
    std::int64_t lastFormula = 0;
    forEachRow(joined, listFirst(list, params), [&](const fb::Row& r) {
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
    std::string sql = "Select ESTACAO, NPEDIDO, TIPOPEDIDO, MEDICO, CRM from PEDIDOS "
                      "where DATAPEDIDO between ? and ?";
    std::vector<fb::Value> params = {period_.first, period_.last};
    if (selection_ == OrderSelection::PedidoTypeSorted) {
        sql += " and Upper(TIPOPEDIDO) = ? order by ESTACAO, NPEDIDO";
        params.emplace_back("PEDIDO");
    }
    std::vector<OrderRecord> orders;
    forEachRow(tx_, sql, params, [&](const fb::Row& r) {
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
                               const std::vector<fb::Value>& params, const std::string& list,
                               std::set<const OrderRecord*>& withFormulas) {
    const bool filtered = filter != DetailFilter::Everything;
    // The components first, so that a formula none of whose components can qualify is not
    // kept when filtering: it can give no row and no correction, and the orders that have
    // formulas are known apart (their items are not read).
    const std::string componentSelect =
        "Select p.ESTACAO, p.NPEDIDO, c.NFORMULA, c.COMPONENTE, c.CODIGOCOMP, "
        "c.QDEDIG, c.UNIDDIG from PEDIDOS p join COMPEDID c on "
        "c.ESTACAO = p.ESTACAO || '' and c.NPEDIDO = p.NPEDIDO + 0";
    PreparedQuery components =
        filter == DetailFilter::QualifyingCodes
            ? prepareFiltered(tx, componentSelect, "C", "c.CODIGOCOMP", kDetailOrders, params, list)
        : filtered ? PreparedQuery{tx.prepare(componentSelect + kDetailOrders +
                                              qualifyingCode("c.CODIGOCOMP")),
                                   listLast(list, params)}
                   : PreparedQuery{tx.prepare(componentSelect + kDetailOrders), params};
    std::map<std::tuple<std::string, std::int64_t, std::int64_t>, std::vector<ComponentRecord>>
        componentsOf;
    forEachRow(components.statement, components.params, [&](const fb::Row& r) {
        componentsOf[{r[0].textOr(), r[1].integerOr(), r[2].integerOr()}].push_back(
            {r[3].textOr(), r[4].textOr(), optionalReal(r[5]), r[6].textOr()});
    });

    const std::string formulaSql =
        std::string("Select p.ESTACAO, p.NPEDIDO, ") + kFormulaColumns +
        " from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO || '' and "
        "f.NPEDIDO = p.NPEDIDO + 0" +
        kDetailOrders;
    forEachRow(tx, formulaSql, params, [&](const fb::Row& r) {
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
    const std::vector<fb::Value> params = {period_.first, period_.last, "Pedido"};
    OrdersByKey byOrder;
    for (auto& o : orders)
        if (o.TIPOPEDIDO == "Pedido")
            byOrder.emplace(OrderKey{o.ESTACAO, o.NPEDIDO}, &o);
    // The orders whose formulas were read (the items are read only for the others; the items'
    // query also leaves out, by the server's comparison, the orders that have formulas).
    std::set<const OrderRecord*> withFormulas;
    if (!hashed || !readQualifyingFormulasInOneJoin(tx_, byOrder, params, listPrefix_))
        readFormulasAndComponents(tx_, filter_, byOrder, params, listPrefix_, withFormulas);

    if (items == OrderItems::Skipped)
        return;
    const std::string itemSql =
        std::string("Select p.ESTACAO, p.NPEDIDO, i.CODPROD, i.DESCRICAO, i.UNIDADE, i.QDE, "
                    "i.NUMERONOTIFICACAO, i.DATAPRESCRICAO from PEDIDOS p join ITENS i on "
                    "i.ESTACAO = p.ESTACAO || '' and i.NPEDIDO = p.NPEDIDO + 0") +
        kDetailOrders + (filtered ? qualifyingCode("i.CODPROD") : std::string()) +
        " and not exists (select 1 from PEDIFORM f where f.ESTACAO = p.ESTACAO and "
        "f.NPEDIDO = p.NPEDIDO)";
    forEachRow(
        tx_, itemSql, filtered ? listLast(listPrefix_, params) : params, [&](const fb::Row& r) {
            auto it = byOrder.find({r[0].textOr(), r[1].integerOr()});
            if (it == byOrder.end() || withFormulas.count(it->second))
                return;
            it->second->items.push_back({r[2].textOr(), r[3].textOr(), r[4].textOr(),
                                         optionalReal(r[5]), r[6].textOr(), optionalDate(r[7])});
        });
}

} // namespace rmnra
