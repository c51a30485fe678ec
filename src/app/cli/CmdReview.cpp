#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "common/WithoutInconsistencyPanel.h"
#include "review/BookReview.h"

#include <iostream>

namespace rmnra::cli {
namespace {

// The review of the book --lista names: the stored book, or a book that is not stored
// prepared afresh in memory; nothing when that could not be prepared (its message shown).
std::optional<ReportRun> reviewOfList(BookContext& ctx, const BookKind& kind,
                                      RegulatoryReviewResult& review) {
    WithoutInconsistencyPanel quiet(ctx.ui);
    BookContext withoutPanel{ctx.main, ctx.cnpj, ctx.bookOrdering, quiet};
    std::optional<RegulatoryReviewResult> result = reviewOfKind(withoutPanel, kind);
    if (!result)
        return std::nullopt;
    review = std::move(*result);
    return regulatoryReviewReport(kind, review);
}

} // namespace

// "Revisão Sanitária" without the window: one line per finding on stdout (rule, row, text),
// then the count; the report written to --pdf / --html. With --strict a review that found
// anything ends with status 3, so a script can hold the book back.
int runReview(const commands::Subcommand& self, const CommandOptions& options) {
    size_t found = 0;
    const int status = runBookCommand(
        self, options,
        [&found](Session&, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            RegulatoryReviewResult review;
            const std::optional<ReportRun> report = reviewOfList(ctx, bookKindOf(a.list), review);
            if (!report)
                return false;
            for (const Finding& f : review.findings)
                std::cout << forTerminal(findingLine(f)) << "\n";
            std::cout << forTerminal(findingCountLine(review.findings.size())) << std::endl;
            found = review.findings.size();
            if (!a.pdf.empty() || !a.html.empty())
                show(*report);
            return true;
        });
    return status == 0 && options.strict && found > 0 ? 3 : status;
}

} // namespace rmnra::cli
