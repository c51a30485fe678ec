#pragma once

#include "BookKind.h"
#include "common/UserInterface.h"
#include "data/tables/BookRow.h"

#include <string>
#include <vector>

namespace rmnra {

// The report of the last consistency pass (the hidden buffer of the window).
struct CheckOutcome {
    std::vector<std::string> lines;
    int errorCount = 0;
};

// How a consistency pass runs.
struct ConsistencyCheck {
    const BookKind& kind; // whose consistency file the report is saved to
    bool processEvents;   // let the window repaint after each row
    // Lines found besides the rows' checks, written after theirs.
    std::vector<std::string> moreProblems = {};
};

// The consistency pass over the book table, in the order readBookRows gives. The gauge
// runs up to expectedRows. When a problem was found the report is saved to the kind's
// consistency file (consistencyReportPath) and the inconsistency panel shown on it;
// otherwise an earlier file stays as it was. A file that cannot be written throws.
CheckOutcome checkBookRows(const std::vector<BookRow>& bookTable, int expectedRows,
                           UserInterface& ui, const ConsistencyCheck& options);

} // namespace rmnra
