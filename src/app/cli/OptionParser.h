#pragma once

#include "CommandOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace rmnra::commands {
struct Subcommand;
}

namespace rmnra::cli {

// What reading a subcommand's arguments came to: the options, or the refusal to print.
struct ParsedArguments {
    std::optional<CommandOptions> options; // nothing: refused
    int status = 0;                        // the exit status of the refusal
    std::string message;                   // the refusal for stderr (UTF-8), without its line end
};

// Reads the arguments after the subcommand's name by what its entry declares, in the order
// the subcommands have always checked them:
// 1. --mes/--exercicio and --strict, wherever they stand; a month option without its value
//    or given twice is wrong arguments;
// 2. the month and the year: a refused one has its own message, exit status 1;
// 3. a --lista that names no book: its own message, exit status 2;
// 4. the other options and the operand, in order; an option takes the next argument as its
//    value whatever it looks like.
// Wrong arguments are "Uso: " and the usage line, exit status 2.
ParsedArguments parseArguments(const commands::Subcommand& subcommand,
                               const std::vector<std::string>& args);

// Step 1 alone: the options of `declared` read wherever they stand, into options; the other
// arguments left in rest in their order. false when a month option lacks its value or is
// given twice.
bool takeOptionsReadAnywhere(Options declared, const std::vector<std::string>& args,
                             CommandOptions& options, std::vector<std::string>& rest);

} // namespace rmnra::cli
