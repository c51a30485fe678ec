#pragma once

#include "commands/CommandTable.h"

#include <string>
#include <vector>

// Each subcommand lives in a file of its own; the command table (commands/CommandTable)
// gives its name, usage and options, and the parser (OptionParser) reads them before the
// subcommand runs.
namespace rmnra::cli {
int runSettings(const commands::Subcommand& self, const CommandOptions& options);
int runEncode(const commands::Subcommand& self, const CommandOptions& options);
int runCreateSuite(const commands::Subcommand& self, const CommandOptions& options);
int runLogin(const commands::Subcommand& self, const CommandOptions& options);
int runPrepare(const commands::Subcommand& self, const CommandOptions& options);
int runBook(const commands::Subcommand& self, const CommandOptions& options);
int runCorrect(const commands::Subcommand& self, const CommandOptions& options);
int runFormatDcb(const commands::Subcommand& self, const CommandOptions& options);
int runReview(const commands::Subcommand& self, const CommandOptions& options);
int runSngpc(const commands::Subcommand& self, const CommandOptions& options);
int runFile(const commands::Subcommand& self, const CommandOptions& options);
int runFiled(const commands::Subcommand& self, const CommandOptions& options);
int runCompare(const commands::Subcommand& self, const CommandOptions& options);

} // namespace rmnra::cli
