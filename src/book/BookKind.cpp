#include "BookKind.h"

namespace rmnra {
namespace {
const BookKind kA{BookList::A, "A", "RMNRA", "DM.RMNRA.TXT", true, ReviewRules::NotificationA};
const BookKind kB2{BookList::B2, "B2", "RMNRB2", "DM.RMNRB2.TXT", false,
                   ReviewRules::NotificationB2};
} // namespace

const BookKind& bookKindA() {
    return kA;
}

const BookKind& bookKindB2() {
    return kB2;
}

const BookKind& bookKindOf(BookList list) {
    return list == BookList::B2 ? kB2 : kA;
}

const BookKind* bookKindNamed(const std::string& listValue) {
    for (const BookKind* kind : {&kA, &kB2})
        if (listValue == kind->listPrefix)
            return kind;
    return nullptr;
}

} // namespace rmnra
