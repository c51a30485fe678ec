#include "SngpcSources.h"

#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <algorithm>

namespace rmnra {
namespace {

std::optional<std::string> optionalText(const fb::Value& v) {
    return v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
}

bool isWholeNumber(const std::string& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 10)
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The orders of rows held in memory: one row per order from RDB$DATABASE, each a context of
// the query, so a batch stays far below the 255 a statement may hold.
std::string heldOrders(size_t count) {
    std::string sql = "(";
    for (size_t i = 0; i < count; ++i)
        sql += std::string(i ? " UNION ALL " : "") +
               "SELECT CAST(? AS VARCHAR(20)) AS ESTACAO, CAST(? AS VARCHAR(20)) AS NPEDIDO, "
               "CAST(? AS BIGINT) AS N FROM RDB$DATABASE";
    return sql + ") b";
}

std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

SngpcOrders readSngpcOrders(fb::Transaction& tx,
                            const std::vector<std::pair<std::string, std::string>>& orders) {
    std::vector<std::pair<std::string, std::string>> keys = orders;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    SngpcOrders found;
    for (size_t first = 0; first < keys.size(); first += kSngpcOrdersPerQuery) {
        const size_t n = std::min(kSngpcOrdersPerQuery, keys.size() - first);
        std::vector<fb::Value> params;
        for (size_t i = first; i < first + n; ++i) {
            const auto& [station, number] = keys[i];
            params.insert(params.end(),
                          {station, number,
                           isWholeNumber(number)
                               ? fb::Value(static_cast<std::int64_t>(std::stoll(number)))
                               : fb::Value()});
        }
        for (const fb::Row& r : tx.query(
                 "SELECT b.ESTACAO, b.NPEDIDO, p.DATAPEDIDO, p.CRM, p.CONSELHOPROFISSIONAL, "
                 "p.UFCONSELHO FROM " +
                     heldOrders(n) + " JOIN PEDIDOS p ON p.ESTACAO = b.ESTACAO AND p.NPEDIDO = b.N",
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
    }
    return found;
}

std::set<std::string> readListCodes(fb::Transaction& tx, const std::string& listPrefix) {
    std::set<std::string> codes;
    for (const fb::Row& r : tx.query("SELECT DCB, REGMSMEDICAM FROM COMPONEN WHERE "
                                     "(CONTROLADA STARTING WITH 'S' OR CONTROLADA STARTING "
                                     "WITH 's') AND LISTA STARTING WITH ?",
                                     {listPrefix}))
        for (int i : {0, 1})
            if (std::string code = trimmedRight(r[i].textOr()); !code.empty())
                codes.insert(std::move(code));
    return codes;
}

} // namespace rmnra
