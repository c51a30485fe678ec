#pragma once

#include "SngpcTestWriter.h"
#include "data/tables/BookRow.h"
#include "data/tables/MonthData.h"
#include "data/tables/SngpcSources.h"

#include <optional>
#include <string>
#include <vector>

namespace rmnra::sngpctest {

// "2026-10-05"; empty for no date.
std::string isoDate(const std::optional<Date>& d);
// A number as an xs:decimal.
std::string decimal(double v);

// The sales the suite would have transmitted for a book: one per formula (its substances
// together) and per ready-made item, in book order, with the order's values. Rows no file can
// carry (no notification number, or one longer than the SNGPC takes) are left out.
std::vector<WrittenSale> salesOf(const std::vector<BookRow>& book, const SngpcOrders& orders,
                                 const Period& month);

} // namespace rmnra::sngpctest
