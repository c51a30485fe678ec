#pragma once

#include "BookOrder.h"
#include "BookRow.h"
#include "common/ReportData.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// The pharmacy's book rows in the configured order (bookOrder).
std::vector<BookRow> readBookRows(fb::Transaction& transaction, const std::string& cnpj,
                                  const std::string& bookOrdering);

// Replaces the pharmacy's book: deletes its rows, inserts the new ones in order, many rows
// per statement (EXECUTE BLOCK, within the limits of Firebird 2.5), so a server far away
// costs a round trip per batch, not per row. A row the table refuses fails its batch and the
// caller's transaction. Nothing is committed here; the caller commits the whole book at once.
void replaceBookRows(fb::Transaction& transaction, const std::string& cnpj,
                     const std::vector<BookRow>& rows);

// The statement that inserts `rows` book rows, in order, from 14 parameters per row (each
// of its column's type); and how many rows one such statement carries.
std::string bookInsertBlockSql(size_t rows);
size_t bookRowsPerInsertBlock();

// The book rows as a report reads them (RMNRB2 columns, NULL for a missing date).
ReportTable bookReportTable(const std::vector<BookRow>& rows);

} // namespace rmnra
