#include "SngpcValues.h"

#include "common/Cp1252Literal.h"
#include "common/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rmnra::sngpc {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal point ("," or "."), at least one digit; strtod reads it
// once the point is a ".". Returns how many characters it took, 0 when none.
size_t decimalPrefix(const std::string& text, size_t from, std::string& plain) {
    size_t i = from, digits = 0;
    bool point = false;
    plain.clear();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digits;
            plain += c;
        } else if ((c == ',' || c == '.') && !point) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    return digits == 0 ? 0 : i - from;
}

} // namespace

std::optional<Date> dateOf(const std::string& raw) {
    const std::string text = trimmed(raw, kBlanks);
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i]))
            return std::nullopt;
    const std::string zone = text.substr(10);
    const bool zoneOk =
        zone.empty() || zone == "Z" ||
        (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && isDigit(zone[1]) &&
         isDigit(zone[2]) && zone[3] == ':' && isDigit(zone[4]) && isDigit(zone[5]));
    if (!zoneOk)
        return std::nullopt;
    const Date d{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
                 std::atoi(text.substr(8, 2).c_str())};
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> decimalOf(const std::string& raw) {
    const std::string text = trimmed(raw, kBlanks);
    size_t from = !text.empty() && text[0] == '+' ? 1 : 0;
    std::string plain;
    const size_t taken = decimalPrefix(text, from, plain);
    if (taken == 0 || from + taken != text.size())
        return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}

std::optional<double> leadingNumber(const std::string& raw, std::string* rest) {
    const std::string text = trimmed(raw, kBlanks);
    std::string plain;
    size_t taken = decimalPrefix(text, 0, plain);
    if (taken == 0)
        return std::nullopt;
    // "1,5E-7": the general number form of very small doses.
    if (taken < text.size() && (text[taken] == 'E' || text[taken] == 'e')) {
        size_t i = taken + 1;
        std::string exponent = "e";
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            exponent += text[i++];
        const size_t digitsFrom = i;
        while (i < text.size() && isDigit(text[i]))
            exponent += text[i++];
        if (i > digitsFrom) {
            plain += exponent;
            taken = i;
        }
    }
    if (rest)
        *rest = trimmed(text.substr(taken), kBlanks);
    const double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool sameNumber(double a, double b) {
    const double scale = std::max({std::fabs(a), std::fabs(b), 1e-12});
    return std::fabs(a - b) <= 1e-9 * scale;
}

std::string numberText(double value) {
    char buf[64];
    const double magnitude = std::fabs(value);
    const bool tiny = magnitude != 0 && magnitude < 1e-6;
    std::snprintf(buf, sizeof buf, tiny ? "%.6g" : "%.6f", value);
    std::string s(buf);
    while (!tiny && !s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

std::string cp1252Lossy(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const cp1252::Utf8Char c = cp1252::readUtf8(utf8.data(), utf8.size(), at);
        if (c.length == 0) {
            out += '?';
            ++at;
            continue;
        }
        const int byte = cp1252::byteOf(c.codePoint);
        out += byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte));
        at += c.length;
    }
    return out;
}

std::string dayText(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

std::string comparableCode(const std::string& raw) {
    const std::string text = trimmed(raw, kBlanks);
    if (text.empty())
        return text;
    for (char c : text)
        if (!isDigit(c))
            return upperAscii(text);
    const size_t nonZero = text.find_first_not_of('0');
    return nonZero == std::string::npos ? "0" : text.substr(nonZero);
}

} // namespace rmnra::sngpc
