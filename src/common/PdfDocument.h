#pragma once

#include <string>

namespace rmnra {

// A report written as a PDF in memory: the file's bytes and how many pages it has.
struct PdfDocument {
    std::string bytes;
    int pages = 0;
};

} // namespace rmnra
