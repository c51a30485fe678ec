#pragma once

#include "commands/CommandTable.h"

#include <string>
#include <vector>

// Each subcommand lives in a file of its own; the command table (commands/CommandTable)
// gives its name, usage and options.
namespace rmnra::cli {
int runSettings(const commands::Subcommand& self, const std::vector<std::string>& args);
int runEncode(const commands::Subcommand& self, const std::vector<std::string>& args);
int runCreateSuite(const commands::Subcommand& self, const std::vector<std::string>& args);
int runLogin(const commands::Subcommand& self, const std::vector<std::string>& args);
int runPrepare(const commands::Subcommand& self, const std::vector<std::string>& args);
int runBook(const commands::Subcommand& self, const std::vector<std::string>& args);
int runCorrect(const commands::Subcommand& self, const std::vector<std::string>& args);
int runFormatDcb(const commands::Subcommand& self, const std::vector<std::string>& args);
int runReview(const commands::Subcommand& self, const std::vector<std::string>& args);

} // namespace rmnra::cli
