#pragma once

#include "data/fb/Value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rmnra {

// The orders of rows held in memory (ESTACAO, NPEDIDO), joined in the suite as a derived
// table "b" (ESTACAO, NPEDIDO, and N, the number as an integer where it is one): the
// distinct orders, sorted, in batches of at most `perQuery`. `read` gets each batch's table
// text and its parameters. Each order is a context of the query, so a batch stays far below
// the 255 a statement may hold.
void forEachHeldOrderBatch(const std::vector<std::pair<std::string, std::string>>& orders,
                           size_t perQuery,
                           const std::function<void(const std::string& table,
                                                    const std::vector<fb::Value>& params)>& read);

} // namespace rmnra
