#include "BookOrder.h"

#include "common/Text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace rmnra {
namespace {

const BookField* field(const char* name) {
    for (const BookField& f : kBookFields)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    throw std::logic_error(std::string("RMNRB2 has no column ") + name);
}

// -1, 0 or 1 as a sorts before, with or after b on the key, ascending.
int compare(const BookRow& a, const BookRow& b, const BookField& f) {
    if (f.text) {
        const int c = withoutTrailingSpaces(a.*f.text).compare(withoutTrailingSpaces(b.*f.text));
        return (c > 0) - (c < 0);
    }
    return a.DATA < b.DATA   ? -1
           : b.DATA < a.DATA ? 1
                             : 0; // no date first, as the server sorts NULL
}

} // namespace

std::vector<BookOrderKey> bookOrder(const std::string& bookOrdering) {
    if (upperAscii(bookOrdering) == "DATA")
        return {{field("DATA")}};
    return {{field("DCB")}, {field("DATA")}, {field("NUMERONOTIFICACAO")}};
}

std::string bookOrderClause(const std::string& bookOrdering) {
    std::string clause = " ORDER BY ";
    const char* separator = "";
    for (const BookOrderKey& key : bookOrder(bookOrdering)) {
        clause += separator + std::string(key.field->name) + (key.descending ? " DESC" : "");
        separator = ",";
    }
    return clause;
}

void sortAsStoredBook(std::vector<BookRow>& rows, const std::string& bookOrdering) {
    const std::vector<BookOrderKey> order = bookOrder(bookOrdering);
    std::stable_sort(rows.begin(), rows.end(), [&order](const BookRow& a, const BookRow& b) {
        for (const BookOrderKey& key : order)
            if (const int c = compare(a, b, *key.field))
                return key.descending ? c > 0 : c < 0;
        return false;
    });
}

} // namespace rmnra
