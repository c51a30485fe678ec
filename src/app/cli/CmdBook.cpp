#include "BookCommandRun.h"
#include "Commands.h"
#include "book/BookReports.h"
#include "book/PrepareB2Book.h"
#include "common/Cp1252.h"

namespace rmnra::cli {

// The official book ("RMNRA") or, with --detail, the detailed listing ("Detalhamento"),
// written to --pdf / --html. With --lista B2 the B2 book, prepared afresh since it is never
// stored (its consistency lines on stdout).
int runBook(const commands::Subcommand& self, const CommandOptions& options) {
    return runBookCommand(
        self, options,
        [](Session&, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            if (a.list == BookList::B2) {
                if (a.detail) {
                    ctx.ui.showMessage(*utf8ToCp1252(
                        "O detalhamento existe só para o livro da lista A; nada foi lido."));
                    return false;
                }
                auto prepared = prepareB2Book(ctx);
                if (!prepared)
                    return false;
                show(prepared->officialBook);
                return true;
            }
            show(a.detail ? detailedListingReport(ctx) : officialBookReport(ctx));
            return true;
        });
}

} // namespace rmnra::cli
