#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rmnra {

// Upper- and lower-casing of the letters a-z / A-Z only: accented letters keep their case,
// as the suite does everywhere.
std::string upperAscii(std::string s);
std::string lowerAscii(std::string s);

// The text without the characters of `blanks` (spaces alone unless told) at either end.
std::string trimmed(const std::string& s, std::string_view blanks = " ");

// The text without its trailing spaces: as the server compares text.
inline std::string_view withoutTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A value longer than its column is cut to the column's width in bytes.
std::string cutTo(const std::string& s, size_t width);

// Leading part of a text, at most n bytes (the whole text when shorter).
inline std::string leftOf(const std::string& s, size_t n) {
    return s.substr(0, n);
}

// Formats "dd.ddd.ddd/dddd-dd" from a CNPJ of digits; missing characters stay absent,
// the punctuation is always present.
std::string formatCnpj(const std::string& digits);

// Lines of a multi-line message are separated by a carriage return alone.
inline constexpr char kMessageLineBreak = '\r';

// A message's lines for a screen: each '\r' (or "\r\n") becomes '\n'.
std::string messageLinesWithNewlines(const std::string& message);

// The whole text as a decimal integer (an optional '-' and digits, nothing else).
std::optional<long long> integerOf(const std::string& text);

} // namespace rmnra
