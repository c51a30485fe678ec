#pragma once

#include <optional>
#include <string>

namespace rmnra {

// The two monthly books the pharmacy files: the RMNRA of list "A" (stored in RMNRB2, the
// table the suite reads) and the RMNRB2 of list "B2" (prepared in memory, never stored:
// the suite's table has no column that could tell the two apart). What differs between
// them is told by their BookKind.
enum class BookList { A, B2 };

// The list of a --lista value, compared exactly; nullopt for any other.
std::optional<BookList> bookListNamed(const std::string& name);

} // namespace rmnra
