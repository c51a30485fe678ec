#include "CommandLine.h"

#include "OptionParser.h"
#include "commands/CommandTable.h"
#include "common/Cp1252.h"
#include "common/Text.h"
#include "settings/SettingsReader.h"

#include <cstdio>
#include <iostream>

namespace rmnra::cli {

std::string forTerminal(const std::string& cp1252) {
    return cp1252ToUtf8(messageLinesWithNewlines(cp1252));
}

void printError(const std::string& cp1252) {
    std::cerr << forTerminal(cp1252) << std::endl;
}

int readSettingsForCommand() {
    try {
        readProgramSettings();
    } catch (const SettingsFileMissing& e) {
        printError(e.what());
        return 2;
    } catch (const std::exception& e) {
        printError(e.what());
        return 1;
    }
    return 0;
}

void printUsage() {
    std::cerr << "Uso: rmnra [subcomando]\n"
                 "Sem subcomando abre a janela do programa; rmnra --version mostra a versão.\n"
                 "Subcomandos:\n";
    for (const auto& c : commands::commandTable())
        if (c.subcommand.name)
            std::cerr << "  " << (c.subcommand.listed ? c.subcommand.listed : c.subcommand.usage)
                      << "\n";
}

int runCommandLine(int argc, char** argv) {
    std::string name = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (const commands::CommandSpec* c = commands::subcommand(name)) {
        const ParsedArguments parsed = parseArguments(c->subcommand, args);
        if (!parsed.options) {
            std::cerr << parsed.message << std::endl;
            return parsed.status;
        }
        return c->subcommand.run(c->subcommand, *parsed.options);
    }
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage();
        return 0;
    }
    std::cerr << "rmnra: subcomando desconhecido: " << name << "\n";
    printUsage();
    return 2;
}

} // namespace rmnra::cli
