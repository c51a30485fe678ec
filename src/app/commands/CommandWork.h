#pragma once

#include "common/ReportData.h"
#include "common/UserInterface.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace rmnra {
class Session;
class PreparedBooks;
} // namespace rmnra

// What the window's commands do below the window, each over the session, the books this run
// prepared (made by the wiring) and the window's user interface; the commands that end in a
// report return it for the window to show.
namespace rmnra::commands {

// "Preparar Livro" and "Livro RMNRB2 (lista B2)": the book of list "A" stored, or the book of
// list "B2" prepared in memory, its official book handed to `show`, then the count of the
// review's findings on it; nothing when the preparation refused (its message shown). The
// review then reviews that book until the next preparation. A month whose book was handed in
// says so once, after the preview (filedMonthNoticeOf).
std::optional<size_t> prepareBookWork(Session& session, PreparedBooks& books, UserInterface& ui,
                                      const std::function<void(const ReportRun&)>& show);
std::optional<size_t> prepareB2BookWork(Session& session, PreparedBooks& books, UserInterface& ui,
                                        const std::function<void(const ReportRun&)>& show);
std::optional<ReportRun> officialBookWork(Session& session, PreparedBooks& books,
                                          UserInterface& ui);
std::optional<ReportRun> detailWork(Session& session, PreparedBooks& books, UserInterface& ui);
std::optional<ReportRun> correctCapsulesWork(Session& session, PreparedBooks& books,
                                             UserInterface& ui);
std::optional<ReportRun> formatDcbWork(Session& session, PreparedBooks& books, UserInterface& ui);
// "Revisão Sanitária": the review of the book prepared last in this run (the stored list "A"
// book, or the list "B2" book held in memory), its title naming the book.
std::optional<ReportRun> regulatoryReviewWork(Session& session, PreparedBooks& books,
                                              UserInterface& ui);

// The lines of the consistency report of the book prepared last (the stored book's when none
// was), as the file in the suite folder holds them; nothing when none was saved yet.
std::optional<std::vector<std::string>> lastInconsistencies(const PreparedBooks& books);

} // namespace rmnra::commands
