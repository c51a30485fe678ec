#include "HeldOrders.h"

#include <algorithm>

namespace rmnra {
namespace {

// A whole number NPEDIDO can hold: the column is 10 characters wide.
bool isWholeNumber(const std::string& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 10)
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

std::string heldOrders(size_t count) {
    std::string sql = "(";
    for (size_t i = 0; i < count; ++i)
        sql += std::string(i ? " UNION ALL " : "") +
               "SELECT CAST(? AS VARCHAR(20)) AS ESTACAO, CAST(? AS VARCHAR(20)) AS NPEDIDO, "
               "CAST(? AS BIGINT) AS N FROM RDB$DATABASE";
    return sql + ") b";
}

} // namespace

void forEachHeldOrderBatch(const std::vector<std::pair<std::string, std::string>>& orders,
                           size_t perQuery,
                           const std::function<void(const std::string& table,
                                                    const std::vector<fb::Value>& params)>& read) {
    std::vector<std::pair<std::string, std::string>> keys = orders;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (size_t first = 0; first < keys.size(); first += perQuery) {
        const size_t n = std::min(perQuery, keys.size() - first);
        std::vector<fb::Value> params;
        for (size_t i = first; i < first + n; ++i) {
            const auto& [station, number] = keys[i];
            params.insert(params.end(),
                          {station, number,
                           isWholeNumber(number)
                               ? fb::Value(static_cast<std::int64_t>(std::stoll(number)))
                               : fb::Value()});
        }
        read(heldOrders(n), params);
    }
}

} // namespace rmnra
