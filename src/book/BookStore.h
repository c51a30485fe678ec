#pragma once

#include "BookContext.h"
#include "BookScan.h"

#include <stdexcept>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// Walks the orders and stores the result in the given transaction: the pharmacy's old
// rows deleted, the new rows inserted and the prescribed capsule quantities corrected,
// then one commit. When anything fails the transaction is rolled back, so the old book
// and the formulas stay exactly as they were. Returns the number of rows written. What
// differs between book preparation and the prescribed-capsule correction comes in as
// ScanOptions (and in the orders the caller read).
int scanAndStoreBook(BookContext& ctx, fb::Transaction& tx, const std::vector<OrderRecord>& orders,
                     const ScanOptions& options);

// The same without the commit, for a caller that commits more with the book (a filing):
// the rows written and the corrections made in `tx`, its commit or rollback left to it.
int scanAndStoreUncommitted(BookContext& ctx, fb::Transaction& tx,
                            const std::vector<OrderRecord>& orders, const ScanOptions& options);

// A correction found its formula no longer due one (its prescribed quantity committed by
// another program, or the formula gone) since the month was read.
class FormulaChangedMeanwhile : public std::runtime_error {
public:
    explicit FormulaChangedMeanwhile(const CapsuleCorrection& correction);
};

// Stores the corrections of PEDIFORM.QDE_CAPS_PRESCRITA where the quantity is still missing,
// 0 or negative. Throws FormulaChangedMeanwhile for a formula where it no longer is.
void applyCapsuleCorrections(fb::Transaction& tx,
                             const std::vector<CapsuleCorrection>& corrections);

} // namespace rmnra
