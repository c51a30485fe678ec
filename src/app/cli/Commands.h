#pragma once

#include "book/BookList.h"
#include "commands/CommandTable.h"
#include "data/tables/BookRow.h"

#include <string>
#include <vector>

namespace rmnra {
struct BookContext;
}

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

// The count line of the regulatory review of the prepared book's rows (of the list's book) on
// stdout ("rmnra prepare" ends with it); true.
bool printReviewCount(BookContext& ctx, std::vector<BookRow> preparedBook,
                      BookList list = BookList::A);
} // namespace rmnra::cli
