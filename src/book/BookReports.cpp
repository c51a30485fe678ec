#include "BookReports.h"

#include "MonthTable.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/Registration.h"

namespace rmnra {

std::optional<Date> monthOfRegistration(const ReportTable& registration) {
    const auto period = periodOfMonth(leftOf(registration.firstRowText("MES"), 10),
                                      leftOf(registration.firstRowText("EXERCICIO"), 4));
    return period ? std::optional<Date>(period->first) : std::nullopt;
}

ReportData bookReportData(const BookKind& kind, ReportTable registration, ReportTable book) {
    ReportData data;
    data.month = monthOfRegistration(registration);
    data.bind({kRegistrationSource, "DADOSGER"}, std::move(registration));
    data.detail = kind.bookSource;
    data.bind({kind.bookSource, kind.bookTable}, std::move(book));
    data.fileStem = kind.name;
    data.shippedLayoutServes = kind.bookReportsShippedLater;
    return data;
}

std::vector<ReportValue> noMovementPlaceholder(const ReportTable& book, const std::string& cnpj) {
    std::vector<ReportValue> row(book.columns.size(), std::monostate{});
    if (int i = book.columnIndex("DCB"); i >= 0)
        row[i] = std::string("\u00A0"_cp1252);
    if (int i = book.columnIndex("CNPJ"); i >= 0)
        row[i] = cnpj;
    return row;
}

ReportData readBookReportData(BookContext& ctx, const BookKind& kind) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    ReportTable registration = readRegistration(tx, ctx.cnpj);
    ReportTable book = bookReportTable(readBookRows(tx, ctx.cnpj, ctx.bookOrdering));
    tx.commit();
    return bookReportData(kind, std::move(registration), std::move(book));
}

namespace {

ReportRun officialBook(const std::string& cnpj, const BookKind& kind, ReportData data) {
    ReportTable& book = data.at(kind.bookSource);
    if (!book.rows.empty())
        return {kind.officialReport, std::move(data), true};
    book.rows.push_back(noMovementPlaceholder(book, cnpj));
    return {kind.noMovementReport, std::move(data), true};
}

} // namespace

ReportRun officialBookOn(const BookKind& kind, ReportTable registration,
                         const std::vector<BookRow>& book, const std::string& cnpj) {
    return officialBook(cnpj, kind,
                        bookReportData(kind, std::move(registration), bookReportTable(book)));
}

ReportRun officialBookReport(BookContext& ctx, const BookKind& kind) {
    return officialBook(ctx.cnpj, kind, readBookReportData(ctx, kind));
}

ReportRun officialBookReportOf(BookContext& ctx, const BookKind& kind,
                               const std::vector<BookRow>& book) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    ReportTable registration = readRegistration(tx, ctx.cnpj);
    tx.commit();
    return officialBookOn(kind, std::move(registration), book, ctx.cnpj);
}

ReportRun detailedListingReport(BookContext& ctx, const BookKind& kind) {
    ReportData data = readBookReportData(ctx, kind);
    data.fileStem = kind.detailFileStem;
    return {kind.detailReport, std::move(data)};
}

} // namespace rmnra
