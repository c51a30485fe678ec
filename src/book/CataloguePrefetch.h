#pragma once

#include "BookKind.h"
#include "data/tables/DbCatalogue.h"
#include "data/tables/MonthData.h"

#include <vector>

namespace rmnra {

// Looks up ahead every catalogue code the scan of these orders can ask for (components and
// items, then the DCB codes of the entries of the kind's list).
void prefetchCatalogue(DbCatalogue& catalogue, const std::vector<OrderRecord>& orders,
                       const BookKind& kind);

} // namespace rmnra
