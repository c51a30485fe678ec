#pragma once

#include "book/BookContext.h"
#include "book/BookKind.h"
#include "common/PdfDocument.h"
#include "common/ReportData.h"
#include "data/tables/FilingTable.h"
#include "filing/FiledBooks.h"
#include "filing/VerifyFilings.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Filing a month's book with the health authority ("Registrar entrega…", `rmnra file`) and
// the books filed ("Livros entregues…", `rmnra filed`), shared by the window and the command
// line. The report module stays above: a PDF is made through the renderer handed in.
namespace rmnra {
class Session;
class PreparedBooks;
} // namespace rmnra

namespace rmnra::commands {

// A report written as a PDF in memory, as the report module writes its files.
using PdfRenderer = std::function<PdfDocument(const ReportRun&)>;

// What the pharmacist gives to record a filing (texts in Windows-1252).
struct FilingInput {
    const BookKind* kind = nullptr;
    std::string protocol;
    std::string date; // DD/MM/AAAA; empty: today
    std::string reason;
};

// A filing recorded, and what its receipt shows.
struct FiledMonth {
    const BookKind* kind = nullptr;
    FilingRecord record;
    FilingHeader header;
    int pages = 0;
    size_t findingCount = 0; // the review's findings on the book filed
};

// Prepares the registration month afresh as "Preparar Livro" does and files it: for a stored
// kind the book's rows are stored and the filing recorded in one transaction, an unstored
// kind's book is prepared in memory; the official book's PDF is filed as printed. Then the
// review's findings counted, as after a preparation. Refusals come before anything is
// written: FilingRefused (no protocol, a bad date, the month filed before without a reason,
// another workstation filing it at the same moment) and FilingTablesNotCreatable. Nothing
// when the preparation refused (its message shown).
std::optional<FiledMonth> fileMonth(Session& session, PreparedBooks& books, UserInterface& ui,
                                    const FilingInput& input, const PdfRenderer& renderPdf);

// Whether the registration month of the kind was filed before (the window asks for a reason
// then); false where the filing tables do not exist.
std::optional<FilingRecord> currentFilingOfMonth(Session& session, UserInterface& ui,
                                                 const BookKind& kind);

// "OUTUBRO/2026": the registration month, the one a filing files; empty when MES and
// EXERCICIO name no month (the filing then says so).
std::string filingMonthName(Session& session, UserInterface& ui);

// The one-page "Comprovante de registro de entrega".
ReportRun filingReceipt(const FiledMonth& filed);

// The receipt's line on the terminal: "Entrega registrada: ..." and the digest.
std::vector<std::string> filingLines(const FiledMonth& filed);

// The pharmacy's filings, oldest first (`kind` nullptr: both lists).
std::vector<FiledBook> listFiledBooks(Session& session, UserInterface& ui, const BookKind* kind);

// The current filing of a month, whole; nothing when the month was not filed.
std::optional<StoredFiling> currentFiledBook(Session& session, UserInterface& ui,
                                             const BookKind& kind, int month, int year);
// A filing whole, by its id.
std::optional<StoredFiling> filedBookById(Session& session, UserInterface& ui, int64_t id);

// The official book on the filed header and rows, as the kind prints it: the book as filed,
// not as the orders give it today.
ReportRun filedBookReport(const BookKind& kind, const StoredFiling& filing);

// Every filing of the pharmacy checked against its digests and the chain.
struct FilingVerification {
    std::vector<FilingMismatch> mismatches;
    size_t filings = 0;
};
FilingVerification verifyFiledBooks(Session& session, UserInterface& ui);
// "Verificação das entregas: ...".
std::string verificationSummary(const FilingVerification& verification);

// "Livro de OUTUBRO/2026 (lista A) não foi entregue." for a reprint of a month not filed.
std::string notFiledText(const BookKind& kind, int month, int year);

} // namespace rmnra::commands
