#pragma once

#include "BookContext.h"
#include "BookFate.h"
#include "BookKind.h"
#include "PrepareBook.h"

#include <functional>
#include <optional>

namespace rmnra {

namespace fb {
class Attachment;
}

// The workstation's work area (its period row), opened only when a stored book is prepared.
using WorkAreaOpener = std::function<fb::Attachment&()>;

// The book of a kind prepared as the kind keeps it: the stored book stored in the suite's
// table (prepareBook, its period in the work area), another in memory only
// (prepareUnstoredBook). Nothing when the preparation refused (its message shown).
std::optional<PreparedBook> prepareBookOfKind(BookContext& ctx, const BookKind& kind,
                                              const WorkAreaOpener& workArea);

// The official book of a kind as it stands: the stored book read back, another prepared
// afresh (its consistency lines shown); nothing when that preparation refused.
std::optional<ReportRun> officialBookOfKind(BookContext& ctx, const BookKind& kind);

// Runs a step that follows a preparation of the kind's book: after a stored book, an error
// says that the book was stored; after an unstored one, only its own text (nothing was
// written).
template <typename Step> decltype(auto) afterPreparationOf(const BookKind& kind, Step&& step) {
    if (kind.stored)
        return withBookFate(BookFate::Stored, step);
    return step();
}

} // namespace rmnra
