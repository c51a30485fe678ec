#include "ReviewSources.h"

#include "HeldOrders.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/tables/MonthData.h" // kCatalogueCodeWidth

#include <algorithm>

namespace rmnra {
namespace {

std::optional<std::string> optionalText(const fb::Value& v) {
    return v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
}

// The book's distinct orders, NPEDIDO also as a number where it is one: an optional minus
// and digits only, as the program reads a number; anything else joins no order. The book's
// column is 10 characters wide, so the number always fits a BIGINT.
const char* const kBookOrders =
    "(SELECT DISTINCT ESTACAO, NPEDIDO, CASE WHEN NPEDIDO SIMILAR TO '[-]?[0-9]+' "
    "THEN CAST(NPEDIDO AS BIGINT) END AS N FROM RMNRB2 WHERE CNPJ = ?) b";

void readSources(fb::Transaction& tx, const std::string& books,
                 const std::vector<fb::Value>& params, OrderSources& sources,
                 SourceDetail detail = SourceDetail::Orders);

} // namespace

OrderSources readOrderSources(fb::Transaction& tx, const std::string& cnpj) {
    OrderSources sources;
    readSources(tx, kBookOrders, {cnpj}, sources);
    return sources;
}

OrderSources readOrderSourcesOf(fb::Transaction& tx,
                                const std::vector<std::pair<std::string, std::string>>& orders,
                                SourceDetail detail) {
    OrderSources sources;
    // The same columns as kBookOrders gives for the stored book's orders.
    forEachHeldOrderBatch(orders, kOrdersPerSourceQuery,
                          [&](const std::string& table, const std::vector<fb::Value>& params) {
                              readSources(tx, table, params, sources, detail);
                          });
    return sources;
}

namespace {

void readSources(fb::Transaction& tx, const std::string& books,
                 const std::vector<fb::Value>& params, OrderSources& sources, SourceDetail detail) {
    const bool doses = detail == SourceDetail::Doses;
    auto keyOf = [](const fb::Row& r) { return std::pair(r[0].textOr(), r[1].textOr()); };
    for (const fb::Row& r :
         tx.query("SELECT b.ESTACAO, b.NPEDIDO, p.DATAPEDIDO, p.CONSELHOPROFISSIONAL, "
                  "p.UFCONSELHO FROM " +
                      books + " JOIN PEDIDOS p ON p.ESTACAO = b.ESTACAO AND p.NPEDIDO = b.N",
                  params)) {
        auto [it, fresh] = sources.try_emplace(keyOf(r));
        if (!fresh)
            continue; // the first row of a key the suite holds twice, as a look-up reads it
        OrderSource& o = it->second;
        o.found = true;
        if (r[2].isDate())
            o.date = r[2].date();
        o.council = optionalText(r[3]);
        o.councilState = optionalText(r[4]);
    }
    // The formulas; for the doses, in the same query, each with every component (none: one
    // row of NULLs) and the DCB code and name its catalogue entry gives (looked up by the
    // code's first characters, as the book looks it up), so the doses cost no round trip.
    const std::string formulas =
        doses ? "SELECT b.ESTACAO, b.NPEDIDO, f.NFORMULA, f.QUANTIDADEDIAS, f.QDECAPSULAS, "
                "f.FORMAFARMA, c.COMPONENTE, c.QDEDIG, c.UNIDDIG, c.DCB, m.DCB, d.DESCRICAO "
                "FROM " +
                    books +
                    " JOIN PEDIFORM f ON f.ESTACAO = b.ESTACAO AND f.NPEDIDO = b.N "
                    "LEFT JOIN COMPEDID c ON c.ESTACAO = f.ESTACAO AND c.NPEDIDO = f.NPEDIDO "
                    "AND c.NFORMULA = f.NFORMULA "
                    "LEFT JOIN COMPONEN m ON m.CODIGO = SUBSTRING(c.CODIGOCOMP FROM 1 FOR " +
                    std::to_string(kCatalogueCodeWidth) +
                    ") LEFT JOIN DCB d ON d.DCB = m.DCB "
                    "ORDER BY b.ESTACAO, b.NPEDIDO, f.NFORMULA, c.ORDEM, c.COMPONENTE"
              : "SELECT b.ESTACAO, b.NPEDIDO, f.NFORMULA, f.QUANTIDADEDIAS FROM " + books +
                    " JOIN PEDIFORM f ON f.ESTACAO = b.ESTACAO AND f.NPEDIDO = b.N";
    for (const fb::Row& r : tx.query(formulas, params)) {
        auto it = sources.find(keyOf(r));
        if (it == sources.end())
            continue;
        it->second.formulaDays[r[2].integerOr()] = fb::optionalInteger(r[3]);
        if (!doses)
            continue;
        ReviewFormula& f = it->second.formulas[r[2].integerOr()];
        f.units = fb::optionalInteger(r[4]);
        f.form = r[5].textOr();
        if (r[6].isNull())
            continue;
        ReviewComponent c;
        c.name = r[6].textOr();
        if (!r[7].isNull())
            c.perUnit = r[7].realOr();
        c.unit = r[8].textOr();
        c.lineDcb = r[9].textOr();
        c.catalogueDcb = r[10].textOr();
        c.dcbName = r[11].textOr();
        f.components.push_back(std::move(c));
    }
    // Items only of orders without formulas: an order with formulas gave rows for those alone.
    for (const fb::Row& r :
         tx.query("SELECT b.ESTACAO, b.NPEDIDO, i.DESCRICAO, i.NUMERONOTIFICACAO, "
                  "i.QUANTIDADEDIAS FROM " +
                      books +
                      " JOIN ITENS i ON i.ESTACAO = b.ESTACAO AND i.NPEDIDO = b.N "
                      "WHERE NOT EXISTS (SELECT 1 FROM PEDIFORM f WHERE f.ESTACAO = i.ESTACAO "
                      "AND f.NPEDIDO = i.NPEDIDO)",
                  params))
        if (auto it = sources.find(keyOf(r)); it != sources.end() && it->second.formulaDays.empty())
            it->second.items.push_back({r[2].textOr(), r[3].textOr(), fb::optionalInteger(r[4])});
}

} // namespace

} // namespace rmnra
