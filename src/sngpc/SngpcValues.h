#pragma once

#include "common/Dates.h"
#include "common/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace rmnra::sngpc {

// What a value read from a file is trimmed of at both ends: spaces, tabs and line ends.
inline constexpr std::string_view kBlanks = " \t\r\n";

// An xs:date ("2026-10-05", a time zone after it is passed over); nullopt when it is no
// calendar date.
std::optional<Date> dateOf(const std::string& text);

// An xs:decimal ("12", "0.01"); a lone "," is read as the decimal point too, as some
// programs write it. nullopt for anything else ("1,2,3", "1.000,5", "", "abc").
std::optional<double> decimalOf(const std::string& text);

// The number at the start of a book quantity or dose ("30 CAP", "1,5 cx", "1,5E-7 g"), read
// with "," or "." as the decimal point; the rest of the text after it, trimmed, goes to
// *rest when asked. nullopt when the text starts with no number.
std::optional<double> leadingNumber(const std::string& text, std::string* rest = nullptr);

// Two quantities compared as numbers: equal up to the rounding of their decimal texts.
bool sameNumber(double a, double b);

// A number for a finding's text: at most 6 decimals, no trailing zeros, decimal comma.
std::string numberText(double value);

// UTF-8 (libxml2's text, a file name) in Windows-1252; a character the code page lacks, or
// a byte that is no UTF-8, becomes "?".
std::string cp1252Lossy(const std::string& utf8);

// "05/10/2026".
std::string dayText(const Date& d);

// A code or registration compared as a number when it is all digits ("012345" is
// "12345"), else as its trimmed upper-case text.
std::string comparableCode(const std::string& text);

} // namespace rmnra::sngpc
