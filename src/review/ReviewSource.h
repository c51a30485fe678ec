#pragma once

#include "RegulatoryReview.h"
#include "common/ReportData.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// What the review reads: the pharmacy's registration row (as the report reads it, and as
// the header the rules check) and its book in the configured order, each row joined back to
// the order, formula or item it came from.
struct ReviewInput {
    ReportTable registration;
    ReviewHeader header;
    std::vector<ReviewRow> rows;
};

// The list whose book is reviewed, as the start of COMPONEN.LISTA: an earlier dispensation
// (R08) counts only on a row of the same list.
inline constexpr const char* kListAPrefix = "A";

ReviewInput readReviewInput(fb::Transaction& transaction, const std::string& cnpj,
                            const std::string& bookOrdering,
                            const std::string& listPrefix = kListAPrefix);

// The same for book rows the caller already holds (the preparation's, read back in the
// configured order): only the registration, the orders and the earlier dispensations of the
// book's numbers (in the registration's month) are read, set-based.
ReviewInput readReviewInputOf(fb::Transaction& transaction, const std::string& cnpj,
                              std::vector<BookRow> book,
                              const std::string& listPrefix = kListAPrefix);

// The same for rows of a book that is not stored (the list "B2" book): the orders are
// joined over the rows' own (readOrderSourcesOf), not over the stored book's; for the B2
// rules each formula row also gets its formula's units and components (ReviewRow::formula).
ReviewInput readUnstoredReviewInput(fb::Transaction& transaction, const std::string& cnpj,
                                    std::vector<BookRow> book, const std::string& listPrefix,
                                    ReviewRules rules = ReviewRules::NotificationB2);

} // namespace rmnra
