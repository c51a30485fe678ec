#pragma once

#include "common/Cp1252.h"

#include <string>

namespace rmnra {

// The review's texts are written in UTF-8 in the source for legibility and kept in
// Windows-1252, as every text below the window.
inline std::string reviewText(const std::string& utf8) {
    return utf8ToCp1252(utf8).value_or(utf8);
}

} // namespace rmnra
