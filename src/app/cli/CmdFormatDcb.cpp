#include "BookCommandRun.h"
#include "Commands.h"
#include "tools/FormatDcbDescriptions.h"

namespace rmnra::cli {

// "Formatar Descrição do DCB" without the window.
int runFormatDcb(const commands::Subcommand& self, const CommandOptions& options) {
    return runBookCommand(
        self, options, [](Session&, BookContext& ctx, const BookCommandArgs&, const ReportShow&) {
            formatDcbDescriptions(ctx.main, ctx.ui);
            return true;
        });
}

} // namespace rmnra::cli
