#include "FilingRun.h"

#include "book/BookFate.h"
#include "book/BookLock.h"
#include "book/BookOfKind.h"
#include "book/BookReports.h"
#include "book/BookStore.h"
#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "book/RebuildRetry.h"
#include "book/RegistrationPeriod.h"
#include "book/StoredBookCheck.h"
#include "common/Cp1252Literal.h"
#include "data/Session.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/MonthReader.h"
#include "data/tables/PeriodTable.h"
#include "data/tables/Registration.h"
#include "filing/FilingTexts.h"
#include "filing/RecordFiling.h"
#include "review/PreparedBooks.h"
#include "review/RegulatoryReviewCommand.h"

namespace rmnra::commands {
namespace {

// The receipt's report in the project; the shipped layout serves a project written before it.
constexpr const char* kReceiptReport = "rptComprovanteEntrega";

// The month's orders could not be read (the message shown); the filing's transaction is
// rolled back.
struct OrdersUnread {};

// The header as the official book printed it: the registration fields of its data.
FilingHeader headerOf(const ReportTable& registration) {
    FilingHeader header;
    for (const RegistrationField& f : kRegistrationFields)
        header.emplace_back(f.name, registration.firstRowText(f.name));
    return header;
}

std::string headerValue(const FilingHeader& header, const std::string& name) {
    for (const auto& [field, value] : header)
        if (field == name)
            return value;
    return {};
}

FilingRequest requestOf(Session& session, BookContext& ctx, const FilingInput& input,
                        const Period& period) {
    FilingRequest r;
    r.cnpj = ctx.cnpj;
    r.list = input.kind->listPrefix;
    r.month = period.first.month;
    r.year = period.first.year;
    r.handedIn = handedInDate(input.date, period.first, Date::today());
    r.protocol = input.protocol;
    r.reason = input.reason;
    r.user = session.runValues.currentUserName();
    r.workstation = session.runValues.currentStation();
    r.version = RMNRA_VERSION;
    r.recordedAt = Timestamp{Date::today(), Time::now()};
    return r;
}

PdfDocument officialPdf(const PdfRenderer& renderPdf, const ReportRun& official,
                        FilingRequest& request) {
    PdfDocument pdf = renderPdf(official);
    request.header = headerOf(official.data.at(kRegistrationSource));
    request.pdf = pdf.bytes;
    return pdf;
}

// A stored kind: the month read, walked and stored, and the filing recorded, in one
// transaction; the consistency pass and the work area's period after the commit.
std::optional<FiledMonth> fileStoredBook(Session& session, BookContext& ctx,
                                         const FilingRequest& request, const Period& period,
                                         const PdfRenderer& renderPdf, std::vector<BookRow>& rows) {
    const BookKind& kind = bookKindOf(*bookListNamed(request.list));
    FiledMonth filed;
    bool ordersRead = true;
    std::optional<std::string> refusal;
    retryOnConcurrentUpdate([&] {
        try {
            filed.record =
                recordFilingOf(ctx.main, request, [&](fb::Transaction& tx, FilingRequest& r) {
                    runAsPartOfPreparation([&] { lockRegistrationRow(tx, ctx.cnpj); });
                    MonthReader reader(tx, period, OrderSelection::PedidoTypeSorted,
                                       kind.listPrefix);
                    std::optional<std::vector<OrderRecord>> orders =
                        readMonthForBook(reader, ctx.ui);
                    if (!orders)
                        throw OrdersUnread{};
                    scanAndStoreUncommitted(
                        ctx, tx, *orders, {.kind = kind, .scanItems = true, .processEvents = true});
                    // The rows as the stored book reads back, within the transaction.
                    r.rows = readBookRows(tx, ctx.cnpj, ctx.bookOrdering);
                    const ReportRun official =
                        officialBookOn(kind, readRegistration(tx, ctx.cnpj), r.rows, ctx.cnpj);
                    filed.pages = officialPdf(renderPdf, official, r).pages;
                    filed.header = r.header;
                    rows = r.rows;
                });
        } catch (const OrdersUnread&) {
            ordersRead = false;
        } catch (const FilingRefused& e) {
            refusal = e.what();
        }
    });
    if (refusal)
        throw FilingRefused(*refusal);
    if (!ordersRead)
        return std::nullopt;
    withBookFate(BookFate::Stored, [&] {
        storePeriod(session.dm2.verifiedAttachment(), period.first, period.last);
        checkStoredBook(ctx, static_cast<int>(rows.size()), {.kind = kind, .processEvents = true});
        ctx.ui.end();
    });
    return filed;
}

// An unstored kind: prepared in memory as "Livro RMNRB2 (lista B2)" does, then filed.
std::optional<FiledMonth> fileUnstoredBook(BookContext& ctx, FilingRequest request,
                                           const PdfRenderer& renderPdf,
                                           std::vector<BookRow>& rows) {
    const BookKind& kind = bookKindOf(*bookListNamed(request.list));
    std::optional<PreparedBook> prepared = prepareUnstoredBook(ctx, kind);
    if (!prepared)
        return std::nullopt;
    FiledMonth filed;
    filed.pages = officialPdf(renderPdf, prepared->officialBook, request).pages;
    filed.header = request.header;
    request.rows = prepared->rows;
    filed.record = recordFiling(ctx.main, request);
    rows = std::move(prepared->rows);
    return filed;
}

std::string plural(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::optional<FiledMonth> fileMonth(Session& session, PreparedBooks& books, UserInterface& ui,
                                    const FilingInput& input, const PdfRenderer& renderPdf) {
    BookContext ctx = bookContextOf(session, ui);
    const BookKind& kind = *input.kind;
    const std::optional<Period> period = registrationPeriodOrSay(ctx);
    if (!period)
        return std::nullopt;
    const FilingRequest request = requestOf(session, ctx, input, *period);
    ensureFilingTables(ctx.main);
    refuseBeforePreparing(ctx.main, request);

    books.preparing();
    std::vector<BookRow> rows;
    std::optional<FiledMonth> filed =
        kind.stored ? fileStoredBook(session, ctx, request, *period, renderPdf, rows)
                    : fileUnstoredBook(ctx, request, renderPdf, rows);
    if (!filed)
        return std::nullopt;
    filed->kind = &kind;
    books.prepared(kind, rows);
    filed->findingCount = afterPreparationOf(kind, [&] {
        if (std::optional<std::vector<BookRow>> held = books.rowsToCount())
            return runRegulatoryReviewOf(ctx, kind, std::move(*held)).findings.size();
        return runRegulatoryReviewOf(ctx, kind, rows).findings.size();
    });
    return filed;
}

std::optional<FilingRecord> currentFilingOfMonth(Session& session, UserInterface& ui,
                                                 const BookKind& kind) {
    BookContext ctx = bookContextOf(session, ui);
    const Period period = registrationPeriod(ctx);
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    auto current =
        currentFiling(tx, ctx.cnpj, kind.listPrefix, period.first.month, period.first.year);
    tx.commit();
    return current;
}

std::string filingMonthName(Session& session, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    try {
        const Period period = registrationPeriod(ctx);
        return filedMonthName(period.first.month, period.first.year);
    } catch (const PeriodError&) {
        return {};
    }
}

ReportRun filingReceipt(const FiledMonth& filed) {
    const FilingRecord& r = filed.record;
    const BookKind& kind = *filed.kind;
    ReportData data;
    data.month = Date{r.year, r.month, 1};
    data.fileStem = kind.filingReceiptFileStem;
    data.shippedLayoutServes = true;

    ReportTable registration;
    std::vector<ReportValue> values;
    for (const auto& [field, value] : filed.header) {
        registration.columns.push_back(field);
        values.push_back(value);
    }
    registration.rows.push_back(std::move(values));

    ReportTable receipt;
    receipt.columns = {"FIRMA",  "CNPJ",   "MES",    "LIVRO",      "LISTA",    "PROTOCOLO", "DATA",
                       "LINHAS", "FOLHAS", "SHA256", "SHA256_PDF", "REGISTRO", "ENTREGA"};
    const std::string recorded = comparisonDate(r.recordedAt.date) + " " +
                                 formatTime(r.recordedAt.time) + " por " + r.user +
                                 " (estação "_cp1252 + r.workstation + ")";
    receipt.rows.push_back({headerValue(filed.header, "FIRMA"), r.cnpj,
                            filedMonthName(r.month, r.year), std::string(kind.name), r.list,
                            r.protocol, comparisonDate(r.handedIn),
                            static_cast<std::int64_t>(r.rowCount),
                            static_cast<std::int64_t>(filed.pages), r.digest, r.pdfDigest, recorded,
                            r.sequence == 1 ? std::string("primeira entrega do mês"_cp1252)
                                            : std::to_string(r.sequence) +
                                                  "ª entrega do mês, substitui a anterior. "
                                                  "Motivo: "_cp1252 +
                                                  r.reason});
    data.bind({kRegistrationSource, "DADOSGER"}, std::move(registration));
    data.bind({"COMPROVANTE"}, std::move(receipt));
    data.detail = "COMPROVANTE";
    return {kReceiptReport, std::move(data)};
}

std::vector<std::string> filingLines(const FiledMonth& filed) {
    const FilingRecord& r = filed.record;
    return {std::string("Entrega registrada: livro ") + filed.kind->name + " de " +
                filedMonthName(r.month, r.year) + ", entregue em " + comparisonDate(r.handedIn) +
                ", protocolo " + r.protocol + ", " + plural(r.rowCount, "linha", "linhas") + ", " +
                plural(filed.pages, "folha", "folhas") + ".",
            "SHA-256 da entrega: " + r.digest};
}

std::vector<FiledBook> listFiledBooks(Session& session, UserInterface& ui, const BookKind* kind) {
    BookContext ctx = bookContextOf(session, ui);
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    auto filed = filedBooks(tx, ctx.cnpj, kind ? kind->listPrefix : std::string());
    tx.commit();
    return filed;
}

std::optional<StoredFiling> currentFiledBook(Session& session, UserInterface& ui,
                                             const BookKind& kind, int month, int year) {
    BookContext ctx = bookContextOf(session, ui);
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    std::optional<StoredFiling> filing;
    if (const auto current = currentFiling(tx, ctx.cnpj, kind.listPrefix, month, year))
        filing = readFiling(tx, current->id);
    tx.commit();
    return filing;
}

std::optional<StoredFiling> filedBookById(Session& session, UserInterface& ui, int64_t id) {
    BookContext ctx = bookContextOf(session, ui);
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    std::optional<StoredFiling> filing = readFiling(tx, id);
    tx.commit();
    return filing;
}

ReportRun filedBookReport(const BookKind& kind, const StoredFiling& filing) {
    ReportTable registration;
    std::vector<ReportValue> values;
    for (const auto& [field, value] : filing.header) {
        registration.columns.push_back(field);
        values.push_back(value);
    }
    registration.rows.push_back(std::move(values));
    ReportRun run = officialBookOn(kind, std::move(registration), filing.rows, filing.record.cnpj);
    // The filed rows print with the project as it is on disk, as the book always does.
    return run;
}

FilingVerification verifyFiledBooks(Session& session, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    FilingVerification v;
    v.filings = listFilings(tx, ctx.cnpj).size();
    v.mismatches = verifyFilings(tx, ctx.cnpj);
    tx.commit();
    return v;
}

std::string verificationSummary(const FilingVerification& v) {
    const std::string checked = plural(v.filings, "entrega conferida", "entregas conferidas");
    if (v.mismatches.empty())
        return "Verificação das entregas: "_cp1252 + checked + ", nenhuma divergência."_cp1252;
    return "Verificação das entregas: "_cp1252 + checked + ", " +
           plural(v.mismatches.size(), "não confere"_cp1252, "não conferem"_cp1252) +
           " com o que foi registrado.";
}

std::string notFiledText(const BookKind& kind, int month, int year) {
    return std::string("O livro ") + kind.name + " de " + filedMonthName(month, year) +
           " não tem entrega registrada."_cp1252;
}

} // namespace rmnra::commands
