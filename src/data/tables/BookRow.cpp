#include "BookRow.h"

#include "common/Text.h"

namespace rmnra {

const std::string& bookColumnList() {
    static const std::string list = [] {
        std::string joined;
        for (const BookField& f : kBookFields)
            joined += (joined.empty() ? "" : ", ") + std::string(f.name);
        return joined;
    }();
    return list;
}

BookRow cutToColumns(BookRow r) {
    for (const BookField& f : kBookFields)
        if (f.text)
            r.*f.text = cutTo(r.*f.text, f.width);
    return r;
}

} // namespace rmnra
