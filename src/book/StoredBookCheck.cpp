#include "StoredBookCheck.h"

#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"

namespace rmnra {

CheckedBook checkStoredBook(BookContext& ctx, int rowsWritten, const ConsistencyCheck& options) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    CheckedBook book;
    book.rows = readBookRows(tx, ctx.cnpj, ctx.bookOrdering);
    tx.commit();
    book.check = checkBookRows(book.rows, rowsWritten, ctx.ui, options);
    return book;
}

} // namespace rmnra
