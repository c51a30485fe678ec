#include "SngpcSources.h"

#include "HeldOrders.h"
#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <algorithm>

namespace rmnra {
namespace {

std::optional<std::string> optionalText(const fb::Value& v) {
    return v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
}

} // namespace

SngpcOrders readSngpcOrders(fb::Transaction& tx,
                            const std::vector<std::pair<std::string, std::string>>& orders) {
    SngpcOrders found;
    forEachHeldOrderBatch(
        orders, kSngpcOrdersPerQuery,
        [&](const std::string& table, const std::vector<fb::Value>& params) {
            for (const fb::Row& r : tx.query(
                     "SELECT b.ESTACAO, b.NPEDIDO, p.DATAPEDIDO, p.CRM, p.CONSELHOPROFISSIONAL, "
                     "p.UFCONSELHO FROM " +
                         table + " JOIN PEDIDOS p ON p.ESTACAO = b.ESTACAO AND p.NPEDIDO = b.N",
                     params)) {
                // The first row of a key the suite holds twice, as a look-up reads it.
                auto [it, fresh] = found.try_emplace({r[0].textOr(), r[1].textOr()});
                if (!fresh)
                    continue;
                SngpcOrder& o = it->second;
                if (r[2].isDate())
                    o.date = r[2].date();
                o.registration = optionalText(r[3]);
                o.council = optionalText(r[4]);
                o.councilState = optionalText(r[5]);
            }
        });
    return found;
}

std::set<std::string> readListCodes(fb::Transaction& tx, const std::string& listPrefix) {
    std::set<std::string> codes;
    for (const fb::Row& r : tx.query("SELECT DCB, REGMSMEDICAM FROM COMPONEN WHERE "
                                     "(CONTROLADA STARTING WITH 'S' OR CONTROLADA STARTING "
                                     "WITH 's') AND LISTA STARTING WITH ?",
                                     {listPrefix}))
        for (int i : {0, 1})
            if (std::string code(withoutTrailingSpaces(r[i].textOr())); !code.empty())
                codes.insert(std::move(code));
    return codes;
}

} // namespace rmnra
