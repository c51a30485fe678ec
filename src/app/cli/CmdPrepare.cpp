#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "PrepareMonth.h"
#include "book/BookFate.h"
#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "data/Session.h"
#include "registration/DadosGerStore.h"

namespace rmnra::cli {

// "Preparar Livro" without the window: the book of the registration month (first set to
// --mes / --exercicio when given), its consistency report on stdout, then the regulatory
// review's count, and the official book written to --pdf / --html. With --lista B2 the B2
// book, prepared in memory (its consistency lines, its review's count, its report).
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
            if (a.list == BookList::B2) {
                // Never stored: its errors say only that nothing was written.
                auto b2 = prepareB2Book(ctx);
                if (!b2)
                    return false;
                show(b2->officialBook);
                return printReviewCount(ctx, std::move(b2->rows), BookList::B2);
            }
            auto prepared = prepareBook(ctx, session.dm2.verifiedAttachment());
            if (!prepared)
                return false;
            return withBookFate(BookFate::Stored, [&] {
                show(prepared->officialBook);
                return printReviewCount(ctx, std::move(prepared->rows));
            });
        });
}

} // namespace rmnra::cli
