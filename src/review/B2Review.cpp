#include "B2Review.h"

#include "book/BookKind.h"
#include "data/fb/Transaction.h"

namespace rmnra {

RegulatoryReviewResult runB2RegulatoryReview(BookContext& ctx, std::vector<BookRow> book) {
    const BookKind& kind = bookKindB2();
    return reviewReadBy(
        ctx,
        [&](fb::Transaction& tx) {
            return readUnstoredReviewInput(tx, ctx.cnpj, std::move(book), kind.listPrefix,
                                           kind.reviewRules);
        },
        kind.reviewRules);
}

ReportRun b2RegulatoryReviewReport(const RegulatoryReviewResult& review) {
    ReportRun run = regulatoryReviewReport(review);
    run.name = kB2ReviewReport;
    return run;
}

} // namespace rmnra
