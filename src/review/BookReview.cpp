#include "BookReview.h"

#include "book/BookOfKind.h"
#include "book/PrepareB2Book.h"

namespace rmnra {

std::optional<size_t>
prepareThenCountReview(BookContext& ctx, const BookKind& kind, const WorkAreaOpener& workArea,
                       PreparedBooks& books, const std::function<void(const ReportRun&)>& show,
                       const std::function<void(const PreparedBook&)>& afterShown) {
    books.preparing();
    std::optional<PreparedBook> prepared = prepareBookOfKind(ctx, kind, workArea);
    if (!prepared)
        return std::nullopt;
    // The rows stay for afterShown only when there is one.
    books.prepared(kind, afterShown ? prepared->rows : std::move(prepared->rows));
    show(prepared->officialBook);
    if (afterShown)
        afterPreparationOf(kind, [&] { afterShown(*prepared); });
    return afterPreparationOf(kind, [&] {
        if (std::optional<std::vector<BookRow>> rows = books.rowsToCount())
            return runRegulatoryReviewOf(ctx, kind, std::move(*rows)).findings.size();
        return runRegulatoryReview(ctx, kind).findings.size();
    });
}

RegulatoryReviewResult reviewOfPrepared(BookContext& ctx, const PreparedBooks& books) {
    const BookKind& kind = books.last();
    if (std::optional<std::vector<BookRow>> rows = books.rowsToReview())
        return runRegulatoryReviewOf(ctx, kind, std::move(*rows));
    return runRegulatoryReview(ctx, kind);
}

std::optional<RegulatoryReviewResult> reviewOfKind(BookContext& ctx, const BookKind& kind) {
    if (kind.stored)
        return runRegulatoryReview(ctx, kind);
    std::optional<PreparedBook> prepared = prepareUnstoredBook(ctx, kind);
    if (!prepared)
        return std::nullopt;
    return runRegulatoryReviewOf(ctx, kind, std::move(prepared->rows));
}

} // namespace rmnra
