#pragma once

#include "MonthData.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// Which orders of the month a walk selects.
enum class OrderSelection {
    // Book preparation: Upper(TIPOPEDIDO) = 'PEDIDO', sorted by ESTACAO, NPEDIDO.
    PedidoTypeSorted,
    // Prescribed-capsule correction: every type, in the server's order.
    AllTypesUnsorted,
};

// Which components and items the reader hands out.
enum class DetailFilter {
    // Only those whose catalogue entry, found by the server's comparison of the code's first
    // 13 characters, is controlled and of the book's list ("A", "B2"): a superset of the ones that
    // qualify,
    // since the walk applies the exact rules again. The rest could never give a book row
    // or a correction, and they are nine in ten of a month's components; a formula without
    // any of these components is left out too.
    QualifyingCodes,
    // The same components and items, each code looked up in the catalogue's key, whatever
    // plan the server would choose for a join: what QualifyingCodes falls back to.
    QualifyingCodesLookedUp,
    // Every one, as stored.
    Everything,
};

// Whether the reader also reads the items (ITENS) of the orders without formulas: the book
// needs them, the prescribed-capsule correction does not.
enum class OrderItems {
    Read,
    Skipped,
};

// Reads the month set-based instead of order by order: one query for the orders, one for
// all their formulas, one for all those formulas' components and one for the items of
// the orders without formulas. Formulas, components and items are read without a sort and
// grouped under their order (and formula) keeping the order the server returns them in,
// which is the order the per-order queries return: both read a table's rows in storage
// order. Only orders of type exactly "Pedido" are walked, so only theirs are read.
class MonthReader {
public:
    // listPrefix: the book's list, as COMPONEN.LISTA begins ("A", "B2").
    MonthReader(fb::Transaction& transaction, Period period, OrderSelection selection,
                std::string listPrefix, DetailFilter filter = DetailFilter::QualifyingCodes);

    // The month's orders, without formulas or items. Throws fb::Error.
    std::vector<OrderRecord> readOrders();
    // Fills in the formulas with their components and, when items is OrderItems::Read, the
    // items of the orders without formulas. Filtered, only the components and items that can
    // qualify are read, and only the formulas left with components are kept: an order whose
    // formulas have none then has neither formulas nor items, and gives no row, as the
    // walk of all its components would.
    void readDetails(std::vector<OrderRecord>& orders, OrderItems items);

private:
    fb::Transaction& tx_;
    Period period_;
    OrderSelection selection_;
    DetailFilter filter_;
    std::string listPrefix_; // the book's list, as LISTA begins
};

// Whether a detail query's plan is a hash join whose leading stream is the month's orders (by
// a natural scan or an index) joined with their details (aliases detailAliases, each the
// next one's master) through an index's bitmap, and nothing else. A hash join reads its leading
// stream in order and hands each row on with its match in the hashed streams, so each order's
// details then come in the order they are stored, as with a look-up per row. Any other plan
// (another leader, a navigational index, a merge that sorts, a server without hash joins) could
// order a formula's components otherwise.
bool hashJoinLeadsWithTheMonth(const std::string& plan,
                               const std::vector<std::string>& detailAliases);

} // namespace rmnra
