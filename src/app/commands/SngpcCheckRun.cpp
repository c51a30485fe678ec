#include "SngpcCheckRun.h"

#include "book/BookReports.h"
#include "book/MonthInMemory.h"
#include "book/MonthTable.h"
#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "common/Cp1252Literal.h"
#include "common/WithoutInconsistencyPanel.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/Registration.h"
#include "data/tables/SngpcSources.h"
#include "review/RuleSummary.h"
#include "sngpc/SngpcRules.h"

#include <map>

namespace rmnra::commands {
namespace {

ReportValue dateValue(const SngpcDate& d) {
    if (d.value)
        return *d.value;
    return d.text;
}

std::string divergences(size_t n) {
    return std::to_string(n) + (n == 1 ? " divergência"_cp1252 : " divergências"_cp1252);
}

} // namespace

void checkSngpcFilesForm(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        try {
            // No pharmacy yet: a file whose form holds up to its header is refused only for
            // its CNPJ, which is checked once the pharmacy is known.
            readSngpcFile(path, std::string());
        } catch (const SngpcFileRefused& e) {
            if (e.reason() != SngpcFileRefused::Reason::OtherPharmacy)
                throw;
        }
    }
}

std::vector<SngpcFile> readSngpcFiles(const std::vector<std::string>& paths,
                                      const std::string& pharmacyCnpj) {
    std::vector<SngpcFile> files;
    for (const std::string& path : paths)
        files.push_back(readSngpcFile(path, pharmacyCnpj));
    return files;
}

std::optional<SngpcCheckResult> runSngpcCheck(BookContext& ctx, const BookKind& kind,
                                              std::vector<SngpcFile> files) {
    SngpcCheckResult result;
    result.kind = &kind;
    SngpcCheckInput& in = result.input;
    in.list = {kind.sngpcNotificationType, kind.sngpcListCodesOnly};
    in.files = std::move(files);

    std::vector<BookRow> book;
    if (!kind.stored) {
        WithoutInconsistencyPanel quiet(ctx.ui);
        BookContext unstored{ctx.main, ctx.cnpj, ctx.bookOrdering, quiet};
        auto prepared = prepareUnstoredBook(unstored, kind);
        if (!prepared)
            return std::nullopt;
        book = std::move(prepared->rows);
    }

    // One read-only transaction: the check writes nothing.
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    result.registration = readRegistration(tx, ctx.cnpj);
    try {
        in.month = periodFromRegistration(result.registration.firstRowText("MES"),
                                          result.registration.firstRowText("EXERCICIO"));
    } catch (const PeriodError& e) {
        ctx.ui.showMessage(e.what());
        return std::nullopt;
    }
    if (kind.stored) {
        book = readBookRows(tx, ctx.cnpj, ctx.bookOrdering);
        if (book.empty()) {
            // No book stored yet: the one the month's orders give, made within the check's
            // read-only transaction.
            auto prepared = bookRowsInMemory(ctx, tx, bookKindA(), in.month);
            if (!prepared)
                return std::nullopt;
            book = std::move(*prepared);
        }
    }
    std::vector<std::pair<std::string, std::string>> orders;
    orders.reserve(book.size());
    for (const BookRow& b : book)
        orders.emplace_back(b.ESTACAO, b.NPEDIDO);
    const SngpcOrders sources = readSngpcOrders(tx, orders);
    if (kind.sngpcListCodesOnly)
        in.b2Codes = readListCodes(tx, kind.listPrefix);
    tx.commit();

    in.rows.reserve(book.size());
    for (BookRow& b : book) {
        SngpcBookRow row;
        if (auto it = sources.find({b.ESTACAO, b.NPEDIDO}); it != sources.end()) {
            row.orderDate = it->second.date;
            row.registration = it->second.registration;
            row.council = it->second.council;
            row.councilState = it->second.councilState;
        }
        // A ready-made row's DCB column holds its product's REGMSMEDICAM already, as the
        // book's rules write it: the check takes it from there.
        row.book = std::move(b);
        in.rows.push_back(std::move(row));
    }
    result.findings = checkSngpc(in);
    return result;
}

ReportRun sngpcReport(const SngpcCheckResult& result) {
    ReportData data;
    const ReportTable& registration = result.registration;
    data.month = monthOfRegistration(registration);
    const BookKind& kind = *result.kind;
    data.fileStem = kind.sngpcFileStem;
    // A suite's project written before the check lacks its layout: the shipped one serves.
    data.shippedLayoutServes = true;

    ReportTable header;
    header.columns = {"MES", "LIVRO", "CONCLUSAO"};
    const size_t n = result.findings.size();
    header.rows.push_back(
        {registration.firstRowText("MES") + "/" + registration.firstRowText("EXERCICIO"),
         std::string(kind.name),
         n == 0 ? "Nenhuma divergência entre o livro e os arquivos"_cp1252
                : "Total: "_cp1252 + divergences(n) + " entre o livro e os arquivos"_cp1252});

    ReportTable files;
    files.columns = {"ARQUIVO", "INICIO", "FIM", "VENDAS"};
    for (const SngpcFile& f : result.input.files)
        files.rows.push_back({f.name, dateValue(f.periodStart), dateValue(f.periodEnd),
                              static_cast<std::int64_t>(f.sales.size())});

    std::vector<RegulatoryRule> rules;
    for (const SngpcRule& r : sngpcRules())
        rules.push_back({r.code, r.text, r.basis});
    std::vector<Finding> counted;
    ReportTable rows;
    rows.columns = {"REGRA", "REGRA_TEXTO", "REGRA_BASE", "CHAVE", "DIVERGENCIA"};
    for (const SngpcFinding& f : result.findings) {
        const RegulatoryRule& rule = ruleOf(rules, f.code);
        rows.rows.push_back({f.code, rule.text, rule.basis, f.key, f.text});
        counted.push_back({f.code, f.key, f.text});
    }

    data.bind({kRegistrationSource, "DADOSGER"}, registration);
    data.bind({"CONFERENCIA"}, std::move(header));
    data.bind({"ARQUIVOS"}, std::move(files));
    data.bind({kRuleSummarySource}, ruleSummaryTable(rules, counted));
    data.bind({"DIVERGENCIAS"}, std::move(rows));
    data.detail = "DIVERGENCIAS";
    return {kind.sngpcReport, std::move(data)};
}

std::optional<ReportRun> sngpcCheckWork(Session& session, UserInterface& ui,
                                        const std::vector<std::string>& paths) {
    std::vector<SngpcFile> files;
    try {
        checkSngpcFilesForm(paths);
        BookContext ctx = bookContextOf(session, ui);
        files = readSngpcFiles(paths, ctx.cnpj);
        const auto result = runSngpcCheck(ctx, bookKindA(), std::move(files));
        if (!result)
            return std::nullopt;
        return sngpcReport(*result);
    } catch (const SngpcFileRefused& e) {
        ui.showMessage(e.what());
        return std::nullopt;
    }
}

} // namespace rmnra::commands
