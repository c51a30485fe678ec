#include "PrepareB2Book.h"

#include "BookReports.h"
#include "BookScan.h"
#include "CataloguePrefetch.h"
#include "CheckBookRows.h"
#include "RegistrationPeriod.h"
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

UnstoredBookError::UnstoredBookError(const BookKind& kind, const std::string& cause)
    : std::runtime_error("O livro " + std::string(kind.name) +
                         *utf8ToCp1252(" não foi preparado; nada foi gravado.") + "\r" + cause) {}

std::optional<PreparedBook> prepareUnstoredBook(BookContext& ctx, const BookKind& kind) {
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
        MonthReader reader(tx, *period, OrderSelection::PedidoTypeSorted, kind.listPrefix);
        std::optional<std::vector<OrderRecord>> orders = readMonthForBook(reader, ui);
        if (!orders)
            return std::nullopt;

        DbCatalogue catalogue(tx);
        prefetchCatalogue(catalogue, *orders, kind);
        // The corrections the scan finds are not written: the rows already show the counts.
        const ScanOptions scanning{.kind = kind, .scanItems = true, .processEvents = true};
        ScanResult scan = BookScan(catalogue, ui, scanning, ctx.cnpj).run(*orders);
        tx.commit();

        sortAsStoredBook(scan.rows, ctx.bookOrdering);
        std::vector<std::string> uncorrected;
        for (const CapsuleCorrection& c : scan.corrections)
            uncorrected.push_back(uncorrectedFormulaLine(c));
        CheckOutcome check = checkBookRows(
            scan.rows, static_cast<int>(scan.rows.size()), ui,
            {.kind = kind, .processEvents = true, .moreProblems = std::move(uncorrected)});
        ui.end();
        ReportRun official = officialBookReportOf(ctx, kind, scan.rows);
        return PreparedBook{std::move(scan.rows), std::move(check), std::move(official), *period};
    } catch (const UnstoredBookError&) {
        throw;
    } catch (const std::exception& e) {
        throw UnstoredBookError(kind, e.what());
    }
}

} // namespace rmnra
