#pragma once

#include <string>
#include <vector>

namespace rmnra::cli {

// Runs the subcommand of the command table named by argv[1] with its arguments read by the
// one parser (OptionParser); wrong arguments never reach the subcommand.
int runCommandLine(int argc, char** argv);
void printUsage();

// Lines for the terminal: Windows-1252 converted to UTF-8; a '\r' between message lines
// becomes a newline, since a bare carriage return would overwrite the line before it.
std::string forTerminal(const std::string& cp1252);
void printError(const std::string& cp1252);

// Reads ORVANTIS.INI from the program's folder into appSettings(), as the window does.
// Returns 0, or the exit status with the message already printed: 2 when the file is
// missing, 1 for any other read or conversion error.
int readSettingsForCommand();

} // namespace rmnra::cli
