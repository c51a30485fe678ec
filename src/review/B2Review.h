#pragma once

#include "RegulatoryReviewCommand.h"

namespace rmnra {

// The review of the list "B2" book by the rules of the Notificação de Receita "B2" (its own
// treatment limits, the daily dose and the substances that may not be compounded) over the
// B2 book's rows (prepared in memory, never stored), under a title that names the RMNRB2. A project
// written before it lacks it; the report module then takes the shipped layout.
inline constexpr const char* kB2ReviewReport = "rptRevisaoSanitariaB2";

// The review of the B2 book's rows (the preparation's, never stored): the registration and
// the rows' orders read in one read-only transaction.
RegulatoryReviewResult runB2RegulatoryReview(BookContext& ctx, std::vector<BookRow> book);

// "Revisão Sanitária" of the B2 book: the review as the report "rptRevisaoSanitariaB2".
ReportRun b2RegulatoryReviewReport(const RegulatoryReviewResult& review);

} // namespace rmnra
