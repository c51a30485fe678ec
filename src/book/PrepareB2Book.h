#pragma once

#include "BookContext.h"
#include "BookScan.h"
#include "PrepareBook.h"
#include "data/tables/BookOrder.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rmnra {

// The list "B2" book's reports, beside the list "A" book's in the report project. A project
// written before them lacks them; the report module then takes the shipped layouts.
inline constexpr const char* kB2OfficialReport = "rptOficialB2";
inline constexpr const char* kB2NoMovementReport = "rptOficialB2SemMovimentacao";
// The B2 book's rows as its reports read them (also as LIVROB2); the registration row is
// bound as the list "A" book binds it.
inline constexpr const char* kB2BookSource = "rptdsLivroB2";

// A preparation of the B2 book failed; nothing was written (its message says so first).
class B2BookError : public std::runtime_error {
public:
    explicit B2BookError(const std::string& cause);
};

// "Livro RMNRB2 (lista B2)": the book of list "B2" for the registration month, made by the
// rules of the list "A" book with LISTA beginning with "B2", in memory only: nothing is
// written to either database (no book rows, no prescribed capsule corrections, no period);
// a formula lacking its prescribed capsule count shows the count the correction would
// write. Then the consistency pass (to b2InconsistencyReportPath()) and the official B2
// book's report. Nothing when the month or the orders could not be read (the message shown).
std::optional<PreparedBook> prepareB2Book(BookContext& ctx);

// The B2 book's report on rows in the configured order: "rptOficialB2", or, without rows,
// "rptOficialB2SemMovimentacao" on the placeholder row. Reads the registration row.
ReportRun b2OfficialBookReportOf(BookContext& ctx, const std::vector<BookRow>& book);

// The consistency report's line for a B2 formula whose prescribed capsule count is missing,
// 0 or negative: the count the book shows, never written to the formula.
std::string uncorrectedFormulaLine(const CapsuleCorrection& c);

} // namespace rmnra
