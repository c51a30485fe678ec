#pragma once

#include "BookContext.h"
#include "BookKind.h"
#include "BookScan.h"
#include "PrepareBook.h"
#include "data/tables/BookOrder.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rmnra {

// A preparation of a book that is not stored failed; nothing was written (its message says so
// first).
class UnstoredBookError : public std::runtime_error {
public:
    UnstoredBookError(const BookKind& kind, const std::string& cause);
};

// The book of a kind that is not stored ("Livro RMNRB2 (lista B2)": the book of list "B2")
// for the registration month, made by the rules of the list "A" book with LISTA beginning
// with the kind's list, in memory only: nothing is written to either database (no book rows,
// no prescribed capsule corrections, no period); a formula lacking its prescribed capsule
// count shows the count the correction would write. Then the consistency pass (to the kind's
// consistency file) and the kind's official book. Nothing when the month or the orders could
// not be read (the message shown).
std::optional<PreparedBook> prepareUnstoredBook(BookContext& ctx, const BookKind& kind);

// The consistency report's line for a B2 formula whose prescribed capsule count is missing,
// 0 or negative: the count the book shows, never written to the formula.
std::string uncorrectedFormulaLine(const CapsuleCorrection& c);

} // namespace rmnra
