#pragma once

#include "PreparedBooks.h"
#include "RegulatoryReviewCommand.h"
#include "book/BookOfKind.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace rmnra {

// "Preparar Livro" of a kind, as the window and the command line both run it: the book
// prepared as the kind keeps it and kept in `books` for the review that may follow, its
// official book handed to `show`, then the review's findings on the rows just prepared
// counted (after a stored book, as a step after the store: an error says the book was
// stored). `afterShown`, when given, sees the prepared book right after its official book was
// shown, before the count, as a step after the store too. Nothing when the preparation
// refused (its message shown).
std::optional<size_t>
prepareThenCountReview(BookContext& ctx, const BookKind& kind, const WorkAreaOpener& workArea,
                       PreparedBooks& books, const std::function<void(const ReportRun&)>& show,
                       const std::function<void(const PreparedBook&)>& afterShown = {});

// "Revisão Sanitária" of the book prepared last in this run (the stored book when none was),
// by its kind's rules.
RegulatoryReviewResult reviewOfPrepared(BookContext& ctx, const PreparedBooks& books);

// The review of the kind's book as it stands: the stored book read back, another prepared
// afresh first (through ctx's user interface); nothing when that preparation refused.
std::optional<RegulatoryReviewResult> reviewOfKind(BookContext& ctx, const BookKind& kind);

} // namespace rmnra
