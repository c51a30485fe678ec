#pragma once

#include "MonthData.h"
#include "SqlText.h"

namespace rmnra {

// The month's distinct notification numbers, every one of its orders' formulas and items: a
// superset of the book's. A derived table m (NUMERO), for the look-ups of earlier uses.
SqlText monthNumbers(const Period& month);

} // namespace rmnra
