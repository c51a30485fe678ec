#include "BookCommandRun.h"
#include "Commands.h"
#include "book/BookOfKind.h"
#include "book/BookReports.h"
#include "common/Cp1252.h"

namespace rmnra::cli {

// The official book ("RMNRA") or, with --detail, the detailed listing ("Detalhamento"),
// written to --pdf / --html. With --lista B2 the B2 book, prepared afresh since it is never
// stored (its consistency lines on stdout).
int runBook(const commands::Subcommand& self, const CommandOptions& options) {
    return runBookCommand(
        self, options,
        [](Session&, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            const BookKind& kind = bookKindOf(a.list);
            if (a.detail) {
                if (!kind.detailReport) {
                    ctx.ui.showMessage(*utf8ToCp1252(
                        "O detalhamento existe só para o livro da lista A; nada foi lido."));
                    return false;
                }
                show(detailedListingReport(ctx, kind));
                return true;
            }
            const std::optional<ReportRun> official = officialBookOfKind(ctx, kind);
            if (!official)
                return false;
            show(*official);
            return true;
        });
}

} // namespace rmnra::cli
