#pragma once

#include "BookList.h"

#include <string>

namespace rmnra {

// Which rules the review of a book applies: the Notificação de Receita "A"'s, or the "B2"'s.
enum class ReviewRules { NotificationA, NotificationB2 };

// Everything that differs between the two books, in one place: a call site asks its kind,
// never compares the list. Kinds are the two constants below; pass them by reference.
struct BookKind {
    BookList list;
    const char* listPrefix;      // how COMPONEN.LISTA begins, and the value of --lista
    const char* name;            // "RMNRA", "RMNRB2": titles and file names
    const char* consistencyFile; // beside DM.RMNRA.TXT in the suite folder
    bool stored;                 // kept in the suite's RMNRB2 table
    ReviewRules reviewRules;
};

const BookKind& bookKindA();
const BookKind& bookKindB2();
const BookKind& bookKindOf(BookList list);
// The kind of a --lista value, compared exactly; nullptr for any other.
const BookKind* bookKindNamed(const std::string& listValue);

} // namespace rmnra
