#include "MonthInMemory.h"

#include "BookScan.h"
#include "CataloguePrefetch.h"
#include "PrepareBook.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookOrder.h"
#include "data/tables/DbCatalogue.h"
#include "data/tables/MonthReader.h"

namespace rmnra {

std::optional<std::vector<BookRow>> bookRowsInMemory(BookContext& ctx, fb::Transaction& tx,
                                                     const BookKind& kind, const Period& month) {
    MonthReader reader(tx, month, OrderSelection::PedidoTypeSorted, kind.listPrefix);
    std::optional<std::vector<OrderRecord>> orders = readMonthForBook(reader, ctx.ui);
    if (!orders)
        return std::nullopt;
    DbCatalogue catalogue(tx);
    prefetchCatalogue(catalogue, *orders, kind);
    ScanResult scan =
        BookScan(catalogue, ctx.ui,
                 ScanOptions{.kind = kind, .scanItems = true, .processEvents = true}, ctx.cnpj)
            .run(*orders);
    ctx.ui.end();
    sortAsStoredBook(scan.rows, ctx.bookOrdering);
    return std::move(scan.rows);
}

std::optional<std::vector<BookRow>> bookRowsInMemory(BookContext& ctx, const BookKind& kind,
                                                     const Period& month) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    auto rows = bookRowsInMemory(ctx, tx, kind, month);
    tx.commit();
    return rows;
}

} // namespace rmnra
