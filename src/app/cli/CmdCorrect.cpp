#include "BookCommandRun.h"
#include "Commands.h"
#include "book/CorrectPrescribedCapsules.h"

namespace rmnra::cli {

// "Acertar Qde. Caps. Prescrita" without the window; the consistency report on stdout.
int runCorrect(const commands::Subcommand& self, const CommandOptions& options) {
    return runBookCommand(
        self, options, [](Session&, BookContext& ctx, const BookCommandArgs&, const ReportShow&) {
            return correctPrescribedCapsules(ctx).has_value();
        });
}

} // namespace rmnra::cli
