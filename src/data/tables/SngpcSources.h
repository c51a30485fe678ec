#pragma once

#include "common/Dates.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// What the check against the SNGPC files needs of a book row's order (PEDIDOS) beyond the
// row: the order's date and the prescriber's registration, council and state as the order
// holds them. A NULL column stays std::nullopt.
struct SngpcOrder {
    std::optional<Date> date;                // DATAPEDIDO
    std::optional<std::string> registration; // CRM
    std::optional<std::string> council;      // CONSELHOPROFISSIONAL
    std::optional<std::string> councilState; // UFCONSELHO

    bool operator==(const SngpcOrder&) const = default;
};

// The orders named by book rows' ESTACAO and NPEDIDO, as written there; an order is found
// when NPEDIDO is an integer and PEDIDOS holds it. Set-based: one query per
// kSngpcOrdersPerQuery orders, whatever the number of rows.
using SngpcOrders = std::map<std::pair<std::string, std::string>, SngpcOrder>;
SngpcOrders readSngpcOrders(fb::Transaction& transaction,
                            const std::vector<std::pair<std::string, std::string>>& orders);
inline constexpr size_t kSngpcOrdersPerQuery = 100;

// The DCB codes and the REGMSMEDICAM of the controlled catalogue entries (COMPONEN) whose
// LISTA begins with listPrefix ("B2"), as the book's rules qualify them; empty codes left
// out. One query.
std::set<std::string> readListCodes(fb::Transaction& transaction, const std::string& listPrefix);

} // namespace rmnra
