#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "commands/SngpcCheckRun.h"

#include <iostream>

namespace rmnra::cli {
namespace {

// Wrong arguments, no ORVANTIS.INI and a refused file all end so: nothing read or written.
constexpr int kRefused = 2;

} // namespace

// "Conferir com o SNGPC" without the window: one line per divergence between the month's
// book and the SNGPC files given (rule, row or notification, text), then the count; the
// report written to --pdf / --html. With --strict a check that found anything ends with
// status 3. A file that cannot be taken is refused with status 2: its form before the login,
// its CNPJ right after it, before anything else is read.
int runSngpc(const commands::Subcommand& self, const CommandOptions& options) {
    if (options.xml.empty()) {
        std::cerr << "Uso: " << self.usage << std::endl;
        return kRefused;
    }
    try {
        commands::checkSngpcFilesForm(options.xml);
    } catch (const SngpcFileRefused& e) {
        printError(e.what());
        return kRefused;
    }
    size_t found = 0;
    bool refused = false;
    const int status = runBookCommand(
        self, options,
        [&](Session&, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            std::vector<SngpcFile> files;
            try {
                files = commands::readSngpcFiles(a.xml, ctx.cnpj);
            } catch (const SngpcFileRefused& e) {
                printError(e.what());
                refused = true;
                return false;
            }
            const auto result = commands::runSngpcCheck(ctx, bookKindOf(a.list), std::move(files));
            if (!result)
                return false;
            for (const SngpcFinding& f : result->findings)
                std::cout << forTerminal(sngpcFindingLine(f)) << "\n";
            std::cout << forTerminal(sngpcSummaryLine(result->findings.size())) << std::endl;
            found = result->findings.size();
            if (!a.pdf.empty() || !a.html.empty())
                show(commands::sngpcReport(*result));
            return true;
        });
    if (refused)
        return kRefused;
    return status == 0 && options.strict && found > 0 ? 3 : status;
}

} // namespace rmnra::cli
