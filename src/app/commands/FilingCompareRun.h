#pragma once

#include "book/BookContext.h"
#include "book/BookKind.h"
#include "book/PrepareBook.h"
#include "common/ReportData.h"
#include "data/tables/FilingTable.h"
#include "filing/FilingComparison.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The comparison of a filed book with the book the orders give now ("Comparar com os pedidos
// atuais", `rmnra compare`), and the notice after preparing a filed month. Both prepare the
// month in memory and write nothing to the suite.
namespace rmnra {
class Session;
class PreparedBooks;
} // namespace rmnra

namespace rmnra::commands {

// The month has no filing of the kind's book: nothing to compare with (message in
// Portuguese, Windows-1252). Nothing was prepared.
class MonthNotFiled : public std::runtime_error {
public:
    MonthNotFiled(const BookKind& kind, const Period& month);
};

// What the comparison read and found.
struct FilingComparisonResult {
    const BookKind* kind = nullptr;
    Period month;
    ReportTable registration; // DADOSGER
    FilingRecord filing;      // the month's current filing
    size_t currentRows = 0;   // rows the orders give now
    std::vector<FilingDifference> differences;
};

// The month's current filing of the kind's book compared with the book its orders give now,
// made in memory (no book rows, no capsule corrections, no period written). Throws
// MonthNotFiled when the month was never filed; nothing when the orders could not be read
// (the message shown).
std::optional<FilingComparisonResult>
compareWithCurrentOrders(BookContext& ctx, const BookKind& kind, const Period& month);

// The report: the differences grouped by code and the codes' closing table.
ReportRun comparisonReport(const FilingComparisonResult& result);

// What a preparation says of a filed month: the date, the protocol and the differences of
// the rows just prepared from the month's current filing; nothing for a month never filed
// (one read-only transaction, which only looks for the filing then).
std::optional<std::string> filedMonthNoticeOf(BookContext& ctx, const BookKind& kind,
                                              const PreparedBook& prepared);

// The comparison of one filed month of a kind as a report; a month no longer filed, or whose
// orders could not be read, says so and gives no report.
std::optional<ReportRun> compareFiledMonth(Session& session, UserInterface& ui,
                                           const BookKind& kind, int month, int year);

// The window's comparison: the list "A" book of the registration month (the month chosen in
// "Dados Cadastrais"); a month never filed, or no month, says so and gives no report.
std::optional<ReportRun> compareWork(Session& session, PreparedBooks& books, UserInterface& ui);

} // namespace rmnra::commands
