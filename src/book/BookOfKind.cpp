#include "BookOfKind.h"

#include "BookReports.h"
#include "PrepareB2Book.h"

namespace rmnra {

std::optional<PreparedBook> prepareBookOfKind(BookContext& ctx, const BookKind& kind,
                                              const WorkAreaOpener& workArea) {
    if (kind.stored)
        return prepareBook(ctx, workArea());
    return prepareUnstoredBook(ctx, kind);
}

std::optional<ReportRun> officialBookOfKind(BookContext& ctx, const BookKind& kind) {
    if (kind.stored)
        return officialBookReport(ctx, kind);
    std::optional<PreparedBook> prepared = prepareUnstoredBook(ctx, kind);
    if (!prepared)
        return std::nullopt;
    return std::move(prepared->officialBook);
}

} // namespace rmnra
