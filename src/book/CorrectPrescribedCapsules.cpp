#include "CorrectPrescribedCapsules.h"

#include "book/BookFate.h"
#include "book/BookLock.h"
#include "book/BookStore.h"
#include "book/RebuildRetry.h"
#include "book/RegistrationPeriod.h"
#include "book/StoredBookCheck.h"
#include "common/Cp1252Literal.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/MonthReader.h"

namespace rmnra {

std::optional<CapsuleCorrectionOutcome> correctPrescribedCapsules(BookContext& ctx) {
    UserInterface& ui = ctx.ui;
    // The stored book is rebuilt on the way.
    const BookKind& kind = bookKindA();
    const std::optional<Period> period = registrationPeriodOrSay(ctx);
    if (!period)
        return std::nullopt;

    int written = 0;
    retryOnConcurrentUpdate([&] {
        fb::Transaction tx = startBookRebuild(ctx);
        MonthReader reader(tx, *period, OrderSelection::AllTypesUnsorted, kind.listPrefix);
        std::vector<OrderRecord> orders = reader.readOrders();

        ui.begin(static_cast<int>(orders.size()));
        ui.label("Verificação Inicial em \"Pedidos\""_cp1252);
        int pedidos = 0;
        for (const OrderRecord& o : orders)
            if (o.TIPOPEDIDO == "Pedido")
                ui.step(++pedidos);
        ui.begin(pedidos);
        ui.label("Verificando Pedidos");
        ui.step(0);

        reader.readDetails(orders, OrderItems::Skipped);
        written = scanAndStoreBook(ctx, tx, orders,
                                   {.kind = kind, .scanItems = false, .processEvents = false});
    });
    return withBookFate(BookFate::Stored, [&] {
        CheckedBook book = checkStoredBook(ctx, written, {.kind = kind, .processEvents = false});
        ui.end();
        return CapsuleCorrectionOutcome{written, std::move(book.check)};
    });
}

} // namespace rmnra
