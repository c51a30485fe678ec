#include "BookCommandRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "commands/FilingRun.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "data/Session.h"
#include "data/tables/FilingTable.h"
#include "filing/RecordFiling.h"
#include "review/PreparedBooks.h"
#include "review/RegulatoryReviewCommand.h"

#include <iostream>

namespace rmnra::cli {
namespace {

// Wrong arguments and a filing refused end so: nothing stored.
constexpr int kRefused = 2;

// A typed text in Windows-1252; a character it lacks is refused, as nothing could file it.
std::string filedText(const std::string& utf8, const char* what) {
    if (auto text = utf8ToCp1252(utf8))
        return *text;
    throw FilingRefused(std::string("O ") + what +
                        " tem caracteres que o sistema não guarda; nada foi gravado."_cp1252);
}

} // namespace

// "Registrar entrega…" without the window: the registration month prepared afresh and filed
// (the list "A" book stored with the filing in one transaction), its consistency lines, the
// review's count, the filing and its digest; the receipt written to --pdf. A filing refused
// (no protocol, a bad date, the month filed before without --substitui, the filing tables not
// creatable) ends with status 2 and nothing stored.
int runFile(const commands::Subcommand& self, const CommandOptions& options) {
    if (!options.protocol || options.protocol->find_first_not_of(" \t") == std::string::npos) {
        printError("Informe o número do protocolo da entrega (--protocolo)."_cp1252);
        return kRefused;
    }
    bool refused = false;
    const int status = runBookPdfCommand(
        self, options,
        [&](Session& session, BookContext& ctx, const BookCommandArgs& a, const ReportShow& show,
            const PdfMaker& pdf) {
            try {
                commands::FilingInput input;
                input.kind = &bookKindOf(a.list);
                input.protocol = filedText(*a.protocol, "protocolo");
                input.date = filedText(a.date.value_or(std::string()), "texto da data");
                input.reason = filedText(a.replaces.value_or(std::string()), "motivo");
                PreparedBooks books;
                const auto filed = commands::fileMonth(session, books, ctx.ui, input, pdf);
                if (!filed)
                    return false;
                std::cout << forTerminal(findingCountLine(filed->findingCount)) << "\n";
                for (const std::string& line : commands::filingLines(*filed))
                    std::cout << forTerminal(line) << "\n";
                std::cout.flush();
                if (!a.pdf.empty() || !a.html.empty())
                    show(commands::filingReceipt(*filed));
                return true;
            } catch (const FilingRefused& e) {
                printError(e.what());
            } catch (const FilingTablesNotCreatable& e) {
                printError(e.what());
            }
            refused = true;
            return false;
        });
    return refused ? kRefused : status;
}

} // namespace rmnra::cli
