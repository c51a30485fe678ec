#include "CommandLine.h"
#include "Commands.h"
#include "common/Cp1252Literal.h"
#include "common/SuiteFolder.h"
#include "data/DemoData.h"
#include "data/SuiteCreator.h"
#include "data/fb/Client.h"
#include "data/fb/Error.h"
#include "reports/DefaultProject.h"

#include <iostream>

namespace rmnra::cli {

// For administrators and newcomers: a new suite folder with empty databases, or with a
// demonstration pharmacy.
int runCreateSuite(const commands::Subcommand&, const CommandOptions& options) {
    const std::string& folder = *options.operand;
    const bool demo = options.demo;
    try {
        createSuite(folder, demo, fb::clientLibraryPath(suiteFolder()));
        // The suite needs the book reports before its first "Preparar Livro".
        installDefaultReportProject(withTrailingSeparator(folder) + "RPT");
    } catch (const SuiteCreationRefused& e) {
        printError(e.what());
        return 1;
    } catch (const fb::Error& e) {
        printError(std::string("Erro do banco de dados: ") + e.what());
        return 1;
    } catch (const std::runtime_error& e) {
        printError(e.what());
        return 1;
    }
    const std::string root = withTrailingSeparator(folder);
    std::cout << forTerminal("Suíte criada em "_cp1252 + root +
                             ": dados/orvantis.bd, "
                             "interfac/orvantis.bd, interfac01/orvantis.bd, RPT/rptRMNRA.xml, LOG.")
              << "\n";
    if (demo)
        std::cout << forTerminal(std::string("Farmácia de demonstração com os pedidos de "_cp1252) +
                                 kDemoMonth + "/" + kDemoYear +
                                 "; usuário DEMO, senha 1234 (ORVANTIS_HOME="_cp1252 + root + ").")
                  << "\n";
    return 0;
}

} // namespace rmnra::cli
