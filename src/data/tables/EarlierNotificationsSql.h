#pragma once

#include "EarlierNotifications.h"
#include "MonthData.h"
#include "SqlText.h"
#include "data/fb/Value.h"

#include <string>

namespace rmnra {

// The month's distinct notification numbers, every one of its orders' formulas and items: a
// superset of the book's. A derived table m (NUMERO), for the look-ups of earlier uses.
SqlText monthNumbers(const Period& month);

// What readSuiteIndexes selects, from "select" on: four counts, of the suite's indexes on
// PEDIDOS.DATAPEDIDO, PEDIFORM.NUMERONOTIFICACAO and ITENS.NUMERONOTIFICACAO, and of the
// filing record's tables R08 reads (2 when both are there).
std::string suiteIndexesColumns();
// The indexes those counts name (the first order's date read through its index where there).
SuiteIndexes suiteIndexesOf(fb::Transaction& transaction, const fb::Row& counts);

} // namespace rmnra
