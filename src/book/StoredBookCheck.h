#pragma once

#include "BookContext.h"
#include "CheckBookRows.h"

#include <vector>

namespace rmnra {

// The stored book read back in the configured order, and what the consistency pass found.
struct CheckedBook {
    std::vector<BookRow> rows;
    CheckOutcome check;
};

// The consistency pass over the stored book (of the kind the options name), read back in the
// configured order.
CheckedBook checkStoredBook(BookContext& ctx, int rowsWritten, const ConsistencyCheck& options);

} // namespace rmnra
