#pragma once

#include "MonthData.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// A month of a filed book (RMNRA_ENTREGA's MES and EXERCICIO).
struct FiledMonth {
    int month = 0;
    int year = 0;

    bool operator==(const FiledMonth&) const = default;
    // In time: by year, then month.
    std::strong_ordering operator<=>(const FiledMonth& other) const {
        return year != other.year ? year <=> other.year : month <=> other.month;
    }
};

// An earlier dispensation of a notification number the month also carries: the order
// (ESTACAO, NPEDIDO, DATAPEDIDO) and its formula (NFORMULA) or, for an order without
// formulas, its ready-made item (ITENS.DESCRICAO), as stored. One found in a filed book
// names the book's month (filedIn) and has no date; its order, formula (the book's first
// two digits) and item (the book's first 40 characters) are the book's row's.
struct EarlierUse {
    std::string notification;
    std::string station;
    std::int64_t order = 0;
    std::optional<std::int64_t> formula;
    std::string item;
    std::optional<Date> date;
    std::optional<FiledMonth> filedIn;

    bool operator==(const EarlierUse&) const = default;
};

// How the earlier uses are found.
enum class EarlierUsesDriver {
    // From the month's distinct numbers to the formulas and items that carry them, then only
    // those rows' orders: one read of the details' numbers, hashed against the month's.
    MonthsNumbers,
    // The same through the suite's index on NUMERONOTIFICACAO: the cost of the month's numbers.
    MonthsNumbersIndexed,
    // From the earlier period's orders to their formulas and items by key, then joined to the
    // month's numbers: the cost of twelve months of orders, which the suite's index on
    // DATAPEDIDO keeps from growing with the years kept.
    EarlierPeriod,
};

// The suite's own indexes (the program never creates one in the suite's tables) that make
// one driver or the other cheap.
struct SuiteIndexes {
    // The date of the suite's first order, read through its index on PEDIDOS.DATAPEDIDO; none
    // without that index (or without orders).
    std::optional<Date> firstOrder;
    bool notificationNumbers = false; // an index on PEDIFORM's and ITENS' NUMERONOTIFICACAO
    // Not the suite's: the program's own filing record (its tables) is there, read in the same
    // request, so a suite that never filed pays nothing more for it.
    bool filingRecord = false;
};

// Reads them from the system tables (active indexes whose first column is that one), and the
// first order's date where the index on the date gives it cheaply.
SuiteIndexes readSuiteIndexes(fb::Transaction& transaction);

// Whether the plan of the query driven by the month's numbers reads the details once, in a hash
// join led by them against the month's hashed numbers: not in a merge that sorts them all (a
// server without hash joins), nor hashing them whole.
bool readsTheNumbersAlone(const std::string& plan);

// The month's numbers through the suite's index on them; else the earlier period where the
// server cannot hash the numbers (byNumbersPlan, as readsTheNumbersAlone tells), or where the
// suite indexes the orders' date and keeps more orders before `earlier` than it spans; else the
// month's numbers, hashed.
EarlierUsesDriver chooseEarlierUsesDriver(const SuiteIndexes& indexes,
                                          const std::string& byNumbersPlan, const Period& earlier);

// The notification numbers of `month` that orders of `earlier` also carry, in one query.
// Both sides count only orders of type "Pedido", as the book does; the earlier side counts
// only a row that gave a book row of its month: a formula with a component, or an item of an
// order without formulas, whose catalogue entry is controlled (CONTROLADA starting with "S"
// or "s") and whose LISTA starts with `listPrefix` ("A", "B2"), by the book's exact rules
// (the code's first 13 characters equal to CODIGO, a non-empty name). The month's side is
// every number of its orders, a superset of the book's, so the caller matches the book's
// rows against what comes back. Sorted by date, workstation, order, formula, item. The
// driver is chosen as chooseEarlierUsesDriver says unless given.
std::vector<EarlierUse> readEarlierUses(fb::Transaction& transaction, const Period& month,
                                        const Period& earlier, const std::string& listPrefix,
                                        std::optional<EarlierUsesDriver> driver = std::nullopt);

// The same over several periods (sorted, apart: the months of the window no filed book
// covers), in one query; the driver is chosen from `indexes` as read already.
std::vector<EarlierUse> readEarlierUses(fb::Transaction& transaction, const Period& month,
                                        const std::vector<Period>& earlier,
                                        const std::string& listPrefix, const SuiteIndexes& indexes);

} // namespace rmnra
