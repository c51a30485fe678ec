#include "PrepareBook.h"

#include "BookFate.h"
#include "BookLock.h"
#include "BookReports.h"
#include "BookStore.h"
#include "RebuildRetry.h"
#include "RegistrationPeriod.h"
#include "StoredBookCheck.h"
#include "common/Cp1252Literal.h"
#include "common/UnhandledError.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/tables/MonthReader.h"

namespace rmnra {

std::optional<std::vector<OrderRecord>> readMonthForBook(MonthReader& reader, UserInterface& ui) {
    std::vector<OrderRecord> orders;
    try {
        orders = reader.readOrders();
    } catch (const fb::Error& e) {
        // A lost server is no month that could not be read: it is said as such.
        if (e.connectionLost())
            throw;
        ui.showMessage(unhandledErrorMessage("Prepara_Rmnra", e, 2231));
        return std::nullopt;
    } catch (const std::exception& e) {
        ui.showMessage(unhandledErrorMessage("Prepara_Rmnra", e, 2231));
        return std::nullopt;
    }

    ui.begin(static_cast<int>(orders.size()));
    ui.label("Verificação Inicial em Pedidos"_cp1252);
    reader.readDetails(orders, OrderItems::Read);
    ui.label("Verificando Pedidos");
    ui.step(0);
    ui.processPendingEvents();
    return orders;
}

std::optional<PreparedBook> prepareBookOfPeriod(BookContext& ctx, const Date& firstDay,
                                                const Date& lastDay) {
    const BookKind& kind = bookKindA();
    UserInterface& ui = ctx.ui;
    bool ordersRead = true;
    int written = 0;
    retryOnConcurrentUpdate([&] {
        fb::Transaction tx = startBookRebuild(ctx);
        MonthReader reader(tx, Period{firstDay, lastDay}, OrderSelection::PedidoTypeSorted,
                           kind.listPrefix);
        std::optional<std::vector<OrderRecord>> orders = readMonthForBook(reader, ui);
        if (!orders) {
            ordersRead = false;
            return;
        }
        written = scanAndStoreBook(ctx, tx, *orders,
                                   {.kind = kind, .scanItems = true, .processEvents = true});
    });
    if (!ordersRead)
        return std::nullopt;
    return withBookFate(BookFate::Stored, [&] {
        CheckedBook book = checkStoredBook(ctx, written, {.kind = kind, .processEvents = true});
        ui.end();
        ReportRun official = officialBookReportOf(ctx, kind, book.rows);
        return PreparedBook{std::move(book.rows), std::move(book.check), std::move(official),
                            Period{firstDay, lastDay}};
    });
}

std::optional<PreparedBook> prepareBook(BookContext& ctx, fb::Attachment& workArea) {
    const std::optional<Period> period = registrationPeriodOrSay(ctx);
    if (!period)
        return std::nullopt;
    // Two programs of one workstation share its period row.
    retryOnConcurrentUpdate([&] {
        runAsPartOfPreparation([&] { storePeriod(workArea, period->first, period->last); });
    });
    return prepareBookOfPeriod(ctx, period->first, period->last);
}

} // namespace rmnra
