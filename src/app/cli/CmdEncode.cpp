#include "CommandLine.h"
#include "Commands.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "security/CredentialEncoding.h"

#include <iostream>

namespace rmnra::cli {

// Helps an administrator create users: prints the stored form of a name or password. Without
// an argument the text is the first line of standard input, so that a password never shows
// in the list of running processes.
int runEncode(const commands::Subcommand&, const CommandOptions& options) {
    std::string input;
    if (!options.operand) {
        std::getline(std::cin, input);
        if (!input.empty() && input.back() == '\r')
            input.pop_back();
    }
    auto text = utf8ToCp1252(options.operand.value_or(input));
    if (!text) {
        printError("O texto contém um caractere que não existe em Windows-1252."_cp1252);
        return 1;
    }
    std::cout << EncodeCredential(*text) << "\n";
    return 0;
}

} // namespace rmnra::cli
