#pragma once

#include "BookRow.h"

#include <string>
#include <vector>

namespace rmnra {

// One key of the book's order: a column of RMNRB2 and its direction.
struct BookOrderKey {
    const BookField* field;
    bool descending = false;
};

// The order of the book for the BookOrdering setting: "DATA" (any case) by date alone; anything
// else, the empty value included, by DCB, date and notification number. Both the server's
// ORDER BY and the sort in memory follow it.
std::vector<BookOrderKey> bookOrder(const std::string& bookOrdering);

// The ORDER BY of the book table in that order.
std::string bookOrderClause(const std::string& bookOrdering);

// Sorts rows as the stored book is read back in that order: text compared as the server
// compares it (trailing spaces ignored), a row without a date before the others when
// ascending; rows that tie keep their order.
void sortAsStoredBook(std::vector<BookRow>& rows, const std::string& bookOrdering);

} // namespace rmnra
