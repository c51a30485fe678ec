#pragma once

#include "EarlierNotifications.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// Where the month's numbers are taken from to look them up in the filed books.
enum class MonthNumbersFrom {
    // The book stored for the pharmacy (RMNRB2): the rows the review matches, a few thousand
    // read at the cost of the book, not of the orders' history.
    StoredBook,
    // The month's orders, as the scan reads them: for a book that is not stored.
    Orders,
};

// What R08 looks for: the month's numbers, for the pharmacy and the list, over the orders of
// `earlier` (earlierDispensationWindow).
struct EarlierUsesRequest {
    std::string cnpj;
    std::string listPrefix; // "A", "B2": also the list of the filings read
    Period month;
    Period earlier;
    MonthNumbersFrom numbersFrom = MonthNumbersFrom::StoredBook;
};

// R08's earlier uses where the pharmacy may have filed its books. Each month wholly within
// `earlier` whose book of the list has a current filing (the highest SEQUENCIA of the
// pharmacy's month and list) is read from that filing's rows, through the filing record's own
// index on their numbers; only the months no filing covers are read from the orders, as
// readEarlierUses reads them, in one query (none when every month is filed). Where the filing
// tables do not exist this is exactly readEarlierUses, with the same requests. Sorted by
// month, then as each source sorts.
std::vector<EarlierUse> readEarlierUsesOfFilings(fb::Transaction& transaction,
                                                 const EarlierUsesRequest& request);

// The filed side: the months of the window with a current filing of the list, and the rows
// of those filings that carry one of the month's numbers, one use per order and formula (or
// item) and number, sorted by month, workstation, order, formula and item.
struct FiledEarlierUses {
    std::vector<FiledMonth> months;
    std::vector<EarlierUse> uses;
};

// The server's plan of the filed look-up over `months` (for the bench and the tests; the
// tables must exist): the rows come through the
// line table's index on the number.
std::string filedEarlierUsesPlan(fb::Transaction& transaction, const EarlierUsesRequest& request,
                                 const std::vector<FiledMonth>& months);

// The months wholly within `period`, in order.
std::vector<FiledMonth> wholeMonthsOf(const Period& period);
// `period` without `months` (sorted, each within it): the periods left, apart, in order.
std::vector<Period> periodsWithout(const Period& period, const std::vector<FiledMonth>& months);

} // namespace rmnra
