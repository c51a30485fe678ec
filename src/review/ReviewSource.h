#pragma once

#include "RegulatoryReview.h"
#include "book/BookKind.h"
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

// The stored book of a stored kind (BookKind::stored), read back in the configured order. An
// earlier dispensation (R08) counts only on a row of the kind's list.
ReviewInput readReviewInput(fb::Transaction& transaction, const std::string& cnpj,
                            const std::string& bookOrdering, const BookKind& kind);

// The same for book rows of the kind the caller already holds (a preparation's, in the
// configured order): only the registration, the orders and the earlier dispensations of the
// book's numbers (in the registration's month) are read, set-based. The rows of a stored book
// are joined to their orders over the stored book's; those of a book that is not stored over
// the rows' own (readOrderSourcesOf).
ReviewInput readReviewInputOf(fb::Transaction& transaction, const std::string& cnpj,
                              std::vector<BookRow> book, const BookKind& kind);

} // namespace rmnra
