#include "BookList.h"

#include "BookKind.h"

namespace rmnra {

std::optional<BookList> bookListNamed(const std::string& name) {
    if (const BookKind* kind = bookKindNamed(name))
        return kind->list;
    return std::nullopt;
}

} // namespace rmnra
