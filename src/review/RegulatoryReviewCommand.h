#pragma once

#include "RegulatoryReview.h"
#include "RegulatoryRules.h"
#include "ReviewSource.h"
#include "RuleSummary.h"
#include "book/BookContext.h"
#include "book/BookKind.h"
#include "common/ReportData.h"

#include <functional>
#include <string>
#include <vector>

namespace rmnra {

// The review's input, its findings and the rules it applied (in their order), which the
// report's summary lists.
struct RegulatoryReviewResult {
    ReviewInput input;
    // The rules the review applied, in its order: the report's summary lists exactly these.
    std::vector<RegulatoryRule> rules;
    std::vector<Finding> findings;
};

// Reads the pharmacy's stored book (of a stored kind) and registration in a transaction of
// its own and reviews them by the kind's rules.
RegulatoryReviewResult runRegulatoryReview(BookContext& ctx, const BookKind& kind);

// The same review of book rows of the kind the caller holds: a preparation's, in the
// configured order (so the count after "Preparar Livro" does not read the stored book again;
// a book that is not stored lives only in them).
RegulatoryReviewResult runRegulatoryReviewOf(BookContext& ctx, const BookKind& kind,
                                             std::vector<BookRow> book);

// The review by the kind's rules over the input `read` gets in one read-only transaction of
// its own; the commands above differ only in how they read it.
RegulatoryReviewResult reviewReadBy(BookContext& ctx, const BookKind& kind,
                                    const std::function<ReviewInput(fb::Transaction&)>& read);

// "Revisão Sanitária": the review as the kind's review report ("rptRevisaoSanitaria" for
// the list "A" book, under a title that names the book), proposed as the kind's review file.
ReportRun regulatoryReviewReport(const BookKind& kind, const RegulatoryReviewResult& review);

// The data sources of the review's report besides the registration row (bound as the
// book's reports bind it): the header (one row: MES "OUTUBRO/2026", PRAZO "Entregar até
// 15/11/2026", CONCLUSAO), the summary of the rules applied (kRuleSummarySource, one row per
// rule) and the findings, the detail source (REGRA, REGRA_TEXTO, REGRA_BASE, LINHA,
// NUMERONOTIFICACAO, DESCRICAO, DATA, DATAPEDIDO, PENDENCIA). A layout that still reads the
// rules as one row of columns per rule ([REGRAS.R01_TEXTO]) finds no such source: the
// report module then prints the shipped layout, which lists every rule applied.
inline constexpr const char* kReviewHeaderSource = "REVISAO";
inline constexpr const char* kReviewFindingsSource = "ACHADOS";

// What the report reads, with the registration's month. Every book's review report came
// after the suites' project files: a file without one gets the shipped layout.
ReportData reviewReportData(const RegulatoryReviewResult& review);

// The filing deadline of a book's month: the given day of the following month; nullopt
// when MES and EXERCICIO name no month.
std::optional<Date> filingDeadline(const std::string& mes, const std::string& exercicio);

// Texts (Windows-1252): "R01 01.2345.1 Pedido de ...", "Revisão Sanitária: 3
// pendências", and the question the window asks after "Preparar Livro".
std::string findingLine(const Finding& finding);
std::string findingCountLine(size_t count);
std::string reviewOfferQuestion(size_t count);

} // namespace rmnra
