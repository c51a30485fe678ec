#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "PrepareMonth.h"
#include "book/BookFate.h"
#include "book/BookOfKind.h"
#include "commands/FilingCompareRun.h"
#include "data/Session.h"
#include "registration/DadosGerStore.h"
#include "review/BookReview.h"

#include <iostream>

namespace rmnra::cli {

// "Preparar Livro" without the window: the book of the registration month (first set to
// --mes / --exercicio when given), its consistency report on stdout, then the regulatory
// review's count, and the official book written to --pdf / --html. With --lista B2 the B2
// book, prepared in memory (its consistency lines, its review's count, its report). A month
// whose book was handed in ends with a line naming the filing and the differences since.
// A month or year the parser refused never gets here: nothing was read or stored.
int runPrepare(const commands::Subcommand& self, const CommandOptions& options) {
    return runBookCommand(
        self, options,
        [&](Session& session, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            if (a.month.given()) {
                DadosGerStore store(session.dm);
                if (!withBookFate(BookFate::LeftAsItWas, [&] {
                        return storeMonthChoice(store, ctx.cnpj, a.monthChoice, ctx.ui);
                    }))
                    return false;
            }
            const BookKind& kind = bookKindOf(a.list);
            PreparedBooks books;
            std::optional<std::string> notice;
            const std::optional<size_t> count = prepareThenCountReview(
                ctx, kind, [&]() -> fb::Attachment& { return session.dm2.verifiedAttachment(); },
                books, [&](const ReportRun& run) { afterPreparationOf(kind, [&] { show(run); }); },
                [&](const PreparedBook& prepared) {
                    notice = commands::filedMonthNoticeOf(ctx, kind, prepared);
                });
            if (!count)
                return false;
            std::cout << forTerminal(findingCountLine(*count)) << std::endl;
            // A month handed in already: once, after all the preparation said.
            if (notice)
                std::cout << forTerminal(*notice) << std::endl;
            return true;
        });
}

} // namespace rmnra::cli
