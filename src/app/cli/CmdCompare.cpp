#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "book/MonthTable.h"
#include "commands/FilingCompareRun.h"

#include <iostream>

namespace rmnra::cli {
namespace {

// Wrong arguments, no ORVANTIS.INI and a month never filed all end so: nothing written.
constexpr int kRefused = 2;

} // namespace

// "Comparar com os pedidos atuais" without the window: the month's current filing of the
// list's book against the book its orders give now, prepared in memory; one line per
// difference in book order (code, key, text), then the count; the report written to --pdf /
// --html. With --strict differences end with status 3. Nothing is written to the suite.
int runCompare(const commands::Subcommand& self, const CommandOptions& options) {
    if (!options.month.mes || !options.month.exercicio) {
        std::cerr << "Uso: " << self.usage << std::endl;
        return kRefused;
    }
    // The parser accepted both: they name a month.
    const Period month = *periodOfMonth(*options.monthChoice.mes, *options.monthChoice.exercicio);
    size_t found = 0;
    bool notFiled = false;
    const int status = runBookCommand(
        self, options,
        [&](Session&, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show) {
            std::optional<commands::FilingComparisonResult> result;
            try {
                result = commands::compareWithCurrentOrders(ctx, bookKindOf(a.list), month);
            } catch (const commands::MonthNotFiled& e) {
                printError(e.what());
                notFiled = true;
                return false;
            }
            if (!result)
                return false;
            for (const std::string& line : comparisonLines(result->differences))
                std::cout << forTerminal(line) << "\n";
            std::cout.flush();
            found = result->differences.size();
            if (!a.pdf.empty() || !a.html.empty())
                show(commands::comparisonReport(*result));
            return true;
        });
    if (notFiled)
        return kRefused;
    return status == 0 && options.strict && found > 0 ? 3 : status;
}

} // namespace rmnra::cli
