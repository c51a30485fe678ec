#include "PreparedBooks.h"

#include <utility>

namespace rmnra {

void PreparedBooks::preparing() {
    if (last_->stored)
        rows_.reset();
}

void PreparedBooks::prepared(const BookKind& kind, std::vector<BookRow> rows) {
    last_ = &kind;
    rows_ = std::move(rows);
}

std::optional<std::vector<BookRow>> PreparedBooks::rowsToCount() {
    if (last_->stored)
        return std::exchange(rows_, std::nullopt);
    return rows_;
}

std::optional<std::vector<BookRow>> PreparedBooks::rowsToReview() const {
    if (last_->stored)
        return std::nullopt;
    return rows_;
}

} // namespace rmnra
