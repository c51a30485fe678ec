#pragma once

#include "SqlText.h"

#include <string>

namespace rmnra::cataloguesql {

// The SQL of the rule by which a component's or item's code qualifies for a book (the
// catalogue entry COMPONEN, aliased k), shared by every query that selects by it. `code` is an
// SQL expression of the outer query; `list` is the book's LISTA prefix ("A", "B2").

// The code's catalogue key: its first 13 characters, a missing code as the empty one.
std::string keyOf(const std::string& code);

// The entries that can qualify, by the server's comparison: CONTROLADA starting with "S" or
// "s", LISTA starting with the list. The walk's exact test turns away anything more.
SqlText controlledOfList(const std::string& list);

// The entry that makes `code` qualify by the book's exact rules: CODIGO equal to the key (the
// server's equality ignores trailing spaces; the equal lengths make it exact), controlled and
// of the list.
SqlText qualifyingEntry(const std::string& code, const std::string& list);

// " and exists (...)": a superset of the codes that qualify, by a look-up in the catalogue's
// key per row.
SqlText qualifyingCodeLookUp(const std::string& code, const std::string& list);

// " join (...) q on ...": the same superset as a join with the few qualifying codes, each
// once, which the server can hash and probe per row instead of descending the key.
SqlText qualifyingCodeJoin(const std::string& code, const std::string& list);

} // namespace rmnra::cataloguesql
