#include "CommandLine.h"
#include "CommandLineLogin.h"
#include "Commands.h"
#include "TerminalUserInterface.h"
#include "data/Session.h"
#include "settings/SettingsReader.h"

#include <iostream>

namespace rmnra::cli {

// Logs in as the window does and prints the work area's caption.
int runLogin(const commands::Subcommand&, const CommandOptions& options) {
    TerminalUserInterface ui;
    return runLoggedIn(options.user, ui, {}, [](Session&, const CommandLineLogin& login) {
        std::cout << forTerminal(login.caption) << std::endl;
        return 0;
    });
}

} // namespace rmnra::cli
