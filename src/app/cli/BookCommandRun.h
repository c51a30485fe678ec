#pragma once

#include "CommandOptions.h"
#include "book/BookContext.h"
#include "book/BookList.h"
#include "commands/CommandTable.h"
#include "common/PdfDocument.h"
#include "common/ReportData.h"

#include <functional>
#include <string>
#include <vector>

namespace rmnra {
class Session;
}

namespace rmnra::cli {

using BookCommandArgs = CommandOptions;

// Writes a command's report to the files named by --pdf and --html.
using ReportShow = std::function<void(const ReportRun&)>;

// What a book subcommand does once logged in; false when it refused (its message shown).
using BookCommandWork =
    std::function<bool(Session&, BookContext&, const BookCommandArgs&, const ReportShow&)>;

// The frame the book subcommands share, once their arguments are read: ORVANTIS.INI, the
// login of --user as the window does it, the terminal user interface, and reports written to
// the files named by --pdf and --html. Exit status 0 when the work was done, 1 when it was refused
// or failed (the message on stderr), 2 for wrong arguments or a missing settings file, and
// kBookStoredButFailed when the book was stored but a step after it failed (the message says
// so).
inline constexpr int kBookStoredButFailed = 4;

int runBookCommand(const commands::Subcommand& spec, const CommandOptions& options,
                   const BookCommandWork& work);

// The same for a command that also needs reports as PDF documents in memory (a filing keeps
// the official book's PDF): `pdf` lays a report out as the files written to --pdf hold it.
using PdfMaker = std::function<PdfDocument(const ReportRun&)>;
using BookPdfCommandWork = std::function<bool(Session&, BookContext&, const BookCommandArgs&,
                                              const ReportShow&, const PdfMaker& pdf)>;
int runBookPdfCommand(const commands::Subcommand& spec, const CommandOptions& options,
                      const BookPdfCommandWork& work);

} // namespace rmnra::cli
