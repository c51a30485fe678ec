#include "PrepareB2Book.h"

#include "BookList.h"
#include "BookRebuild.h"
#include "BookReports.h"
#include "BookScan.h"
#include "CheckBookRows.h"
#include "InconsistencyReport.h"
#include "common/Cp1252.h"
#include "common/Text.h"
#include "common/UnhandledError.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/DbCatalogue.h"
#include "data/tables/MonthReader.h"
#include "data/tables/Registration.h"

namespace rmnra {
std::string uncorrectedFormulaLine(const CapsuleCorrection& c) {
    // The station is Windows-1252 already; only the literals are converted.
    static const std::string label =
        *utf8ToCp1252(" \"Qde. Caps. Prescrita\" não informada: o livro mostra ");
    static const std::string end = *utf8ToCp1252(", que não foi gravado.");
    return c.ESTACAO + "." + std::to_string(c.NPEDIDO) + "." + std::to_string(c.NFORMULA) + label +
           std::to_string(c.QDE_CAPS_PRESCRITA) + end;
}

B2BookError::B2BookError(const std::string& cause)
    : std::runtime_error(*utf8ToCp1252("O livro RMNRB2 não foi preparado; nada foi gravado.") +
                         "\r" + cause) {}

ReportRun b2OfficialBookReportOf(BookContext& ctx, const std::vector<BookRow>& book) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    ReportTable registration = readRegistration(tx, ctx.cnpj);
    tx.commit();
    ReportData data =
        bookReportData(std::move(registration), bookReportTable(book), {kB2BookSource, "LIVROB2"});
    ReportTable& rows = data.at(kB2BookSource);
    if (!rows.rows.empty())
        return {kB2OfficialReport, std::move(data), true};
    rows.rows.push_back(noMovementPlaceholder(rows, ctx.cnpj));
    return {kB2NoMovementReport, std::move(data), true};
}

std::optional<PreparedBook> prepareB2Book(BookContext& ctx) {
    UserInterface& ui = ctx.ui;
    try {
        std::optional<Period> period;
        try {
            period = registrationPeriod(ctx);
        } catch (const PeriodError& e) {
            ui.showMessage(e.what());
            return std::nullopt;
        }
        // One read-only transaction: the book is never stored, so nothing here writes.
        fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
        MonthReader reader(tx, *period, OrderSelection::PedidoTypeSorted,
                           DetailFilter::QualifyingCodes, listPrefix(BookList::B2));
        std::optional<std::vector<OrderRecord>> orders = readMonthForBook(reader, ui);
        if (!orders)
            return std::nullopt;

        DbCatalogue catalogue(tx);
        const std::string list = listPrefix(BookList::B2);
        prefetchCatalogue(catalogue, *orders, list);
        // The corrections the scan finds are not written: the rows already show the counts.
        ScanResult scan =
            BookScan(catalogue, ui, ScanOptions{true, true, list}, ctx.cnpj).run(*orders);
        tx.commit();

        sortAsStoredBook(scan.rows, ctx.bookOrdering);
        std::vector<std::string> uncorrected;
        for (const CapsuleCorrection& c : scan.corrections)
            uncorrected.push_back(uncorrectedFormulaLine(c));
        CheckOutcome check = checkBookRows(scan.rows, static_cast<int>(scan.rows.size()), ui, true,
                                           b2InconsistencyReportPath(), uncorrected);
        ui.end();
        ReportRun official = b2OfficialBookReportOf(ctx, scan.rows);
        return PreparedBook{std::move(scan.rows), std::move(check), std::move(official)};
    } catch (const B2BookError&) {
        throw;
    } catch (const std::exception& e) {
        throw B2BookError(e.what());
    }
}

} // namespace rmnra
