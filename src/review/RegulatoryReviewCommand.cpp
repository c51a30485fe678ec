#include "RegulatoryReviewCommand.h"

#include "RegulatoryRules.h"
#include "ReviewText.h"
#include "RuleSummary.h"
#include "book/BookReports.h"
#include "book/MonthTable.h"
#include "common/Text.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"

namespace rmnra {
namespace {

std::string pendencias(size_t n) {
    return std::to_string(n) + (n == 1 ? " pendência" : " pendências");
}

ReportValue dateValue(const std::optional<Date>& d) {
    return d ? ReportValue(*d) : ReportValue();
}

} // namespace

// The kind's rules (BookKind::reviewRules) pick the rules the review applies.
RegulatoryReviewResult reviewReadBy(BookContext& ctx, const BookKind& kind,
                                    const std::function<ReviewInput(fb::Transaction&)>& read) {
    RegulatoryReviewResult result;
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    result.input = read(tx);
    tx.commit();
    result.findings = reviewBook(result.input.header, result.input.rows, kind.reviewRules);
    result.rules = regulatoryRules(kind.reviewRules);
    return result;
}

RegulatoryReviewResult runRegulatoryReview(BookContext& ctx, const BookKind& kind) {
    return reviewReadBy(ctx, kind, [&](fb::Transaction& tx) {
        return readReviewInput(tx, ctx.cnpj, ctx.bookOrdering, kind);
    });
}

RegulatoryReviewResult runRegulatoryReviewOf(BookContext& ctx, const BookKind& kind,
                                             std::vector<BookRow> book) {
    return reviewReadBy(ctx, kind, [&](fb::Transaction& tx) {
        return readReviewInputOf(tx, ctx.cnpj, std::move(book), kind);
    });
}

ReportRun regulatoryReviewReport(const BookKind& kind, const RegulatoryReviewResult& review) {
    ReportRun run{kind.reviewReport, reviewReportData(review)};
    run.data.fileStem = kind.reviewFileStem;
    return run;
}

std::optional<Date> filingDeadline(const std::string& mes, const std::string& exercicio) {
    try {
        const Period p = periodFromRegistration(mes, exercicio);
        const Date next = Date::fromModifiedJulianDay(p.last.modifiedJulianDay() + 1);
        return Date{next.year, next.month, RegulatoryLimits::kFilingDay};
    } catch (const PeriodError&) {
        return std::nullopt;
    }
}

ReportData reviewReportData(const RegulatoryReviewResult& review) {
    ReportData data;
    const ReportTable& registration = review.input.registration;
    data.month = monthOfRegistration(registration);

    ReportTable header;
    header.rows.emplace_back();
    auto addHeader = [&header](const std::string& name, ReportValue value) {
        header.columns.push_back(name);
        header.rows.front().push_back(std::move(value));
    };
    const std::string mes = registration.firstRowText("MES");
    const std::string exercicio = registration.firstRowText("EXERCICIO");
    addHeader("MES", mes + "/" + exercicio);
    const auto deadline = filingDeadline(mes, exercicio);
    addHeader("PRAZO", deadline
                           ? reviewText("Entregar até ") + formatDateLong(*deadline)
                           : reviewText("Prazo de entrega: o mês do livro não foi reconhecido"));
    const size_t n = review.findings.size();
    addHeader("CONCLUSAO",
              reviewText(n == 0 ? "Nenhuma pendência encontrada"
                                : "Total: " + pendencias(n) + " a corrigir antes da entrega"));

    ReportTable rows;
    rows.columns = {"REGRA",     "REGRA_TEXTO", "REGRA_BASE", "LINHA",    "NUMERONOTIFICACAO",
                    "DESCRICAO", "DATA",        "DATAPEDIDO", "PENDENCIA"};
    for (const Finding& f : review.findings) {
        const RegulatoryRule& rule = ruleOf(review.rules, f.code);
        std::vector<ReportValue> row{f.code, rule.text, rule.basis, f.row};
        if (f.bookIndex >= 0) {
            const ReviewRow& r = review.input.rows[size_t(f.bookIndex)];
            row.insert(row.end(), {r.book.NUMERONOTIFICACAO, r.book.DESCRICAO,
                                   dateValue(r.book.DATA), dateValue(r.orderDate)});
        } else {
            row.insert(row.end(), {ReportValue(), ReportValue(), ReportValue(), ReportValue()});
        }
        row.push_back(f.text);
        rows.rows.push_back(std::move(row));
    }

    data.bind({kRegistrationSource, "DADOSGER"}, registration);
    data.bind({kReviewHeaderSource}, std::move(header));
    data.bind({kRuleSummarySource}, ruleSummaryTable(review.rules, review.findings));
    data.bind({kReviewFindingsSource}, std::move(rows));
    data.detail = kReviewFindingsSource;
    data.shippedLayoutServes = true;
    return data;
}

std::string findingLine(const Finding& f) {
    return f.code + " " + f.row + " " + f.text;
}

std::string findingCountLine(size_t count) {
    return reviewText("Revisão Sanitária: " + pendencias(count));
}

std::string reviewOfferQuestion(size_t count) {
    return reviewText("A Revisão Sanitária encontrou " + pendencias(count) +
                      " no livro preparado.") +
           kMessageLineBreak +
           reviewText("Deseja abrir a Revisão Sanitária para ver as pendências?");
}

} // namespace rmnra
