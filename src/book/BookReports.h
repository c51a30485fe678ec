#pragma once

#include "BookContext.h"
#include "BookKind.h"
#include "common/ReportData.h"
#include "data/tables/BookRow.h"

#include <optional>
#include <string>
#include <vector>

namespace rmnra {

// The data connection the book's reports read the pharmacy's registration row from (also
// as DADOSGER); the book rows come under the kind's names (BookKind::bookSource).
inline constexpr const char* kRegistrationSource = "rptdsDadosGer";

// The first day of the month MES and EXERCICIO of the registration row name, read as the
// preparation reads them (the first 10 and 4 characters); nullopt when they name none.
std::optional<Date> monthOfRegistration(const ReportTable& registration);

// The registration row and the book rows bound as the kind's reports read them, with the
// registration's month, the kind's file stem and whether its layouts may be the shipped ones.
ReportData bookReportData(const BookKind& kind, ReportTable registration, ReportTable book);

// The stored book (of a stored kind) and the registration row, bound by bookReportData, read
// in a transaction of their own that is over before any preview opens.
ReportData readBookReportData(BookContext& ctx, const BookKind& kind);

// The kind's official book on book rows in the configured order: its report (for the list
// "A" book "rptOficial") on the rows, or, when there are none, its report without movement
// ("rptOficialSemMovimentacao") on one placeholder row (DCB 0xA0, CNPJ the pharmacy's,
// nothing else). The placeholder lives only in the data handed to the report, never in the
// database, so a failing report cannot leave it behind as a book row. Only the registration
// is read, in a transaction of its own (a preparation has just read the rows for its
// consistency pass, so a large book is not read from the database twice). Run on a fresh
// report project.
ReportRun officialBookReportOf(BookContext& ctx, const BookKind& kind,
                               const std::vector<BookRow>& book);

// The same on a registration and rows given (a filed book's header and rows), nothing read.
ReportRun officialBookOn(const BookKind& kind, ReportTable registration,
                         const std::vector<BookRow>& book, const std::string& cnpj);

// The same on the stored book (of a stored kind), read by readBookReportData.
ReportRun officialBookReport(BookContext& ctx, const BookKind& kind);

// "Detalhamento", the kind's detailed listing ("rptDetalha") on the stored book's rows
// (possibly none). Only for a kind that has one (BookKind::detailReport).
ReportRun detailedListingReport(BookContext& ctx, const BookKind& kind);

// The placeholder row of the book without movement.
std::vector<ReportValue> noMovementPlaceholder(const ReportTable& book, const std::string& cnpj);

} // namespace rmnra
