#pragma once

#include "BookContext.h"
#include "BookKind.h"
#include "data/tables/BookRow.h"
#include "data/tables/MonthData.h" // Period

#include <optional>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// The kind's book of a month as its preparation would make it, in memory within the
// caller's transaction: the rows as the stored book reads back, a missing prescribed capsule
// count shown as the correction would write it and never written. No consistency pass, no
// report, nothing written anywhere. Nothing when the orders could not be read (the message
// shown).
std::optional<std::vector<BookRow>> bookRowsInMemory(BookContext& ctx, fb::Transaction& tx,
                                                     const BookKind& kind, const Period& month);

// The same in a read-only transaction of its own.
std::optional<std::vector<BookRow>> bookRowsInMemory(BookContext& ctx, const BookKind& kind,
                                                     const Period& month);

} // namespace rmnra
