#include "FilingCompareRun.h"

#include "book/BookReports.h"
#include "book/MonthInMemory.h"
#include "book/MonthTable.h"
#include "book/RegistrationPeriod.h"
#include "common/Cp1252Literal.h"
#include "common/Dates.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/Registration.h"
#include "filing/FilingTexts.h"
#include "review/RuleSummary.h"

#include <algorithm>
#include <cstdio>

namespace rmnra::commands {
namespace {

std::optional<FilingRecord> currentFilingOf(fb::Transaction& tx, const BookContext& ctx,
                                            const BookKind& kind, const Period& month) {
    return currentFiling(tx, ctx.cnpj, kind.listPrefix, month.first.month, month.first.year);
}

std::vector<BookRow> filedRows(fb::Transaction& tx, const FilingRecord& filing) {
    std::optional<StoredFiling> stored = readFiling(tx, filing.id);
    return stored ? std::move(stored->rows) : std::vector<BookRow>();
}

std::string differencesText(size_t n) {
    return std::to_string(n) + (n == 1 ? " diferença"_cp1252 : " diferenças"_cp1252);
}

std::string recordedText(const FilingRecord& f) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", f.recordedAt.time.hour, f.recordedAt.time.minute);
    std::string text = "registrada por " + f.user + " na estação "_cp1252 + f.workstation + " em " +
                       comparisonDate(f.recordedAt.date) + " " + time;
    if (f.sequence > 1)
        text += "; "_cp1252 + std::to_string(f.sequence) + "ª entrega do mês, motivo: "_cp1252 +
                f.reason;
    return text;
}

// A difference's text without the code's own text, which the report prints above its group.
std::string detailOf(const FilingDifference& d) {
    const std::string prefix = comparisonRule(d.code).text + ": ";
    return d.text.rfind(prefix, 0) == 0 ? d.text.substr(prefix.size()) : d.text;
}

} // namespace

MonthNotFiled::MonthNotFiled(const BookKind& kind, const Period& month)
    : std::runtime_error(std::string("O livro ") + kind.name + " de " +
                         filedMonthName(month.first.month, month.first.year) +
                         " não tem entrega registrada: não há livro entregue com que "
                         "comparar."_cp1252) {}

std::optional<FilingComparisonResult>
compareWithCurrentOrders(BookContext& ctx, const BookKind& kind, const Period& month) {
    FilingComparisonResult result;
    result.kind = &kind;
    result.month = month;
    // One read-only transaction: the filing and today's orders seen at one moment, and
    // nothing written.
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    std::optional<FilingRecord> filing = currentFilingOf(tx, ctx, kind, month);
    if (!filing)
        throw MonthNotFiled(kind, month);
    result.filing = *filing;
    const std::vector<BookRow> filed = filedRows(tx, *filing);
    result.registration = readRegistration(tx, ctx.cnpj);
    std::optional<std::vector<BookRow>> current = bookRowsInMemory(ctx, tx, kind, month);
    if (!current)
        return std::nullopt;
    tx.commit();
    result.currentRows = current->size();
    result.differences = compareWithFiled(filed, *current, ctx.bookOrdering);
    return result;
}

ReportRun comparisonReport(const FilingComparisonResult& result) {
    const BookKind& kind = *result.kind;
    const FilingRecord& filing = result.filing;
    ReportData data;
    data.month = result.month.first;
    data.fileStem = kind.comparisonFileStem;
    // A suite's project written before the comparison lacks its layout: the shipped one serves.
    data.shippedLayoutServes = true;

    const size_t n = result.differences.size();
    ReportTable header;
    header.columns = {"MES",           "LIVRO",    "ENTREGUE_EM",
                      "PROTOCOLO",     "REGISTRO", "LINHAS_ENTREGUES",
                      "LINHAS_ATUAIS", "CONCLUSAO"};
    header.rows.push_back(
        {filedMonthName(result.month.first.month, result.month.first.year), std::string(kind.name),
         comparisonDate(filing.handedIn), filing.protocol, recordedText(filing),
         std::int64_t(filing.rowCount), std::int64_t(result.currentRows),
         n == 0 ? "Nenhuma diferença: os pedidos dão hoje o livro que foi entregue."_cp1252
                : "Total: "_cp1252 + differencesText(n) +
                      " entre o livro entregue e os pedidos atuais"_cp1252});

    std::vector<RegulatoryRule> rules;
    for (const ComparisonRule& r : comparisonRules())
        rules.push_back({r.code, r.text, r.meaning});
    std::vector<Finding> counted;
    ReportTable rows;
    rows.columns = {"REGRA", "REGRA_TEXTO", "CHAVE", "DIFERENCA"};
    // Grouped by code in the codes' order, each group in book order.
    std::vector<const FilingDifference*> grouped;
    for (const FilingDifference& d : result.differences)
        grouped.push_back(&d);
    std::stable_sort(
        grouped.begin(), grouped.end(),
        [](const FilingDifference* a, const FilingDifference* b) { return a->code < b->code; });
    for (const FilingDifference* d : grouped) {
        rows.rows.push_back({d->code, comparisonRule(d->code).text, d->key, detailOf(*d)});
        counted.push_back({d->code, d->key, d->text});
    }

    data.bind({kRegistrationSource, "DADOSGER"}, result.registration);
    data.bind({"COMPARACAO"}, std::move(header));
    data.bind({kRuleSummarySource}, ruleSummaryTable(rules, counted));
    data.bind({"DIFERENCAS"}, std::move(rows));
    data.detail = "DIFERENCAS";
    return {kind.comparisonReport, std::move(data)};
}

std::optional<std::string> filedMonthNoticeOf(BookContext& ctx, const BookKind& kind,
                                              const PreparedBook& prepared) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    const std::optional<FilingRecord> filing = currentFilingOf(tx, ctx, kind, prepared.month);
    if (!filing) {
        tx.commit();
        return std::nullopt;
    }
    const std::vector<BookRow> filed = filedRows(tx, *filing);
    tx.commit();
    const size_t n = compareWithFiled(filed, prepared.rows, ctx.bookOrdering).size();
    return filedMonthNotice(filing->month, filing->year, filing->handedIn, filing->protocol, n);
}

std::optional<ReportRun> compareFiledMonth(Session& session, UserInterface& ui,
                                           const BookKind& kind, int month, int year) {
    BookContext ctx = bookContextOf(session, ui);
    const Period period{Date{year, month, 1}, Date{year, month, daysInMonth(year, month)}};
    try {
        const auto result = compareWithCurrentOrders(ctx, kind, period);
        if (!result)
            return std::nullopt;
        return comparisonReport(*result);
    } catch (const MonthNotFiled& e) {
        ui.showMessage(e.what());
    }
    return std::nullopt;
}

std::optional<ReportRun> compareWork(Session& session, PreparedBooks&, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    try {
        const Period month = registrationPeriod(ctx);
        const auto result = compareWithCurrentOrders(ctx, bookKindA(), month);
        if (!result)
            return std::nullopt;
        return comparisonReport(*result);
    } catch (const PeriodError& e) {
        ui.showMessage(e.what());
    } catch (const MonthNotFiled& e) {
        ui.showMessage(e.what());
    }
    return std::nullopt;
}

} // namespace rmnra::commands
