#pragma once

#include "book/BookKind.h"
#include "data/tables/BookRow.h"

#include <optional>
#include <vector>

namespace rmnra {

// The book this run prepared last, which "Revisão Sanitária" reviews, and the rows the review
// reads from memory instead of the database: an unstored book's always (they are the book),
// a stored book's once, for the count right after its preparation (which has just read them
// back). Made by the wiring for the whole run; nothing prepared reads as the stored book.
class PreparedBooks {
public:
    // A preparation begins: a stored book's rows held for the count are let go; an unstored
    // book stays the one reviewed until another book is prepared.
    void preparing();
    void prepared(const BookKind& kind, std::vector<BookRow> rows);

    const BookKind& last() const { return *last_; }
    // The rows the count after the preparation reviews (a stored book's handed over once);
    // nothing: read the stored book.
    std::optional<std::vector<BookRow>> rowsToCount();
    // The rows "Revisão Sanitária" reviews; nothing: read the stored book.
    std::optional<std::vector<BookRow>> rowsToReview() const;

private:
    const BookKind* last_ = &bookKindA();
    std::optional<std::vector<BookRow>> rows_;
};

} // namespace rmnra
