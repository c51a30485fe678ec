#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "book/MonthTable.h"
#include "commands/FilingRun.h"
#include "common/Cp1252Literal.h"

#include <fstream>
#include <iostream>

namespace rmnra::cli {
namespace {

constexpr int kRefused = 2;
constexpr int kMismatches = 3;

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

// "Livros entregues…" without the window. Without a month: one line per filing (of --lista
// when given, else of both lists). With --mes and --exercicio: the current filing of that
// month reprinted, its PDF written to --pdf byte for byte and its rows to --html with the
// official book's layout. --verificar: every filing checked against its digests and the chain,
// one line per filing that no longer matches and a summary; status 3 when any.
int runFiled(const commands::Subcommand& self, const CommandOptions& options) {
    const bool reprint = !options.pdf.empty() || !options.html.empty();
    if (options.month.given() != reprint || (options.month.given() && !options.monthChoice.mes) ||
        (options.month.given() && !options.monthChoice.exercicio) ||
        (options.verify && (reprint || options.listGiven))) {
        std::cerr << "Uso: " << self.usage << std::endl;
        return kRefused;
    }
    // Only the rows go through the report module: the filed PDF is written as it was kept.
    CommandOptions forReports = options;
    forReports.pdf.clear();
    bool mismatches = false;
    const int status = runBookCommand(
        self, forReports,
        [&](Session& session, BookContext& ctx, const BookCommandArgs&, const ReportShow& show) {
            if (options.verify) {
                const auto verification = commands::verifyFiledBooks(session, ctx.ui);
                for (const FilingMismatch& m : verification.mismatches)
                    std::cout << forTerminal(m.text()) << "\n";
                std::cout << forTerminal(commands::verificationSummary(verification)) << std::endl;
                mismatches = !verification.mismatches.empty();
                return true;
            }
            if (!reprint) {
                const auto filed = commands::listFiledBooks(
                    session, ctx.ui, options.listGiven ? &bookKindOf(options.list) : nullptr);
                if (filed.empty())
                    std::cout << forTerminal(noFiledBookLine()) << "\n";
                for (const FiledBook& f : filed)
                    std::cout << forTerminal(filedBookLine(f)) << "\n";
                std::cout.flush();
                return true;
            }
            const BookKind& kind = bookKindOf(options.list);
            const auto period =
                periodOfMonth(*options.monthChoice.mes, *options.monthChoice.exercicio);
            if (!period) {
                printError("Mês ou exercício inválido."_cp1252);
                return false;
            }
            const int month = period->first.month, year = period->first.year;
            const auto filing = commands::currentFiledBook(session, ctx.ui, kind, month, year);
            if (!filing) {
                printError(commands::notFiledText(kind, month, year));
                return false;
            }
            if (!options.pdf.empty()) {
                if (!writeBytes(options.pdf, filing->pdf)) {
                    printError("Não foi possível gravar o arquivo "_cp1252 + options.pdf + ".");
                    return false;
                }
                std::cerr << forTerminal("Livro entregue gravado em " + options.pdf) << std::endl;
            }
            if (!options.html.empty())
                show(commands::filedBookReport(kind, *filing));
            return true;
        });
    return status == 0 && mismatches ? kMismatches : status;
}

} // namespace rmnra::cli
