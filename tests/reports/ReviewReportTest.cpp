// The review's layout: from the suite's project, or from the program when an older project
// lacks it; grouped by rule with counts, and its closing line.

#include "ReportOutputHelpers.h"
#include "ReviewFixture.h"
#include "book/BookKind.h"
#include "book/BookReports.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "data/tables/BookTable.h"
#include "reports/DefaultProject.h"
#include "reports/Paginator.h"
#include "reports/QtText.h"
#include "reports/ReportLoader.h"
#include "reports/ReportModule.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rmnra;

namespace {

RegulatoryReviewResult reviewWith(int lateRows) {
    RegulatoryReviewResult r = test::reviewOfLateRows(lateRows);
    for (int i = 0; i < lateRows; ++i)
        r.findings.push_back(
            {"R01", "01." + r.input.rows[size_t(i)].book.NPEDIDO + ".1", "atrasada", long(i)});
    if (lateRows > 0)
        r.findings.push_back({"R07", "-", "CRF não informado"_cp1252, -1});
    return r;
}

QString allText(const RenderedReport& rendered) {
    QString text;
    for (const auto& page : rendered.pages)
        for (const auto& op : page.ops)
            text += op.text + u'\n';
    return text;
}

QString pageText(const RenderedPage& page) {
    QString text;
    for (const auto& op : page.ops)
        text += op.text + u'\n';
    return text;
}

class ReviewReport : public ::testing::Test {
protected:
    std::string file(const char* name) const { return dir.folder() + name; }
    test::TempDir dir;
};

} // namespace

TEST_F(ReviewReport, AnOlderProjectStillReviewsWithTheShippedLayout) {
    // A suite's project from before the review: its own official book, no review report.
    dir.write("rptRMNRA.xml",
              "<reportProject><report name=\"rptOficial\" pageSize=\"A4\"><summary height=\"1\">"
              "<text left=\"0\" top=\"0\" width=\"10\" height=\"1\">LIVRO DA SUITE</text>"
              "</summary></report></reportProject>");
    ReportModule m(file("rptRMNRA.xml"));
    const ReportData data = reviewReportData(reviewWith(2));

    auto review = m.render("rptRevisaoSanitaria", data);
    ASSERT_TRUE(review);
    EXPECT_TRUE(allText(*review).contains(QStringLiteral("REVISÃO SANITÁRIA DO LIVRO RMNRA")));
    // The book's reports keep coming from the suite's file alone.
    const ReportData bookData = bookReportData(bookKindA(), {}, {});
    auto book = m.render("rptOficial", bookData);
    ASSERT_TRUE(book);
    EXPECT_TRUE(allText(*book).contains(QStringLiteral("LIVRO DA SUITE")));
    EXPECT_FALSE(m.render("rptDetalha", bookData));
    EXPECT_FALSE(m.render("rptOutro", bookData));

    ASSERT_TRUE(m.exportReport("rptRevisaoSanitaria", data, file("r.pdf"), ""));
    EXPECT_TRUE(test::pdfText(QString::fromStdString(file("r.pdf")))
                    .contains(QStringLiteral("Entregar até 15/04/2024")));
}

// A suite's project from before the list "B2" book: its book and review come from the
// program's layouts, under their own title, reading the B2 book's own source.
TEST_F(ReviewReport, AnOlderProjectPrintsTheB2BookWithTheShippedLayouts) {
    dir.write("rptRMNRA.xml",
              "<reportProject><report name=\"rptOficial\" pageSize=\"A4\"><summary height=\"1\">"
              "<text left=\"0\" top=\"0\" width=\"10\" height=\"1\">LIVRO DA SUITE</text>"
              "</summary></report></reportProject>");
    ReportModule m(file("rptRMNRA.xml"));
    BookRow row;
    row.DCB = "08137";
    row.DESCRICAO = "SIBUTRAMINA";
    row.NUMERONOTIFICACAO = "SPB2000001";
    const ReportData data = bookReportData(
        bookKindB2(),
        ReportTable{{"FIRMA", "MES", "EXERCICIO"},
                    {{std::string("FARMACIA"), std::string("OUTUBRO"), std::string("2026")}}},
        bookReportTable({row}));
    auto book = m.render("rptOficialB2", data);
    ASSERT_TRUE(book);
    const QString text = allText(*book);
    EXPECT_TRUE(
        text.contains(QStringLiteral("RELAÇÃO MENSAL DE NOTIFICAÇÕES DE RECEITA \"B2\" (RMNRB2)")));
    EXPECT_TRUE(text.contains(QStringLiteral("SPB2000001")));
    EXPECT_FALSE(text.contains(QStringLiteral("(RMNRA)")));

    auto review = m.render("rptRevisaoSanitariaB2", reviewReportData(reviewWith(1)));
    ASSERT_TRUE(review);
    EXPECT_TRUE(allText(*review).contains(QStringLiteral("REVISÃO SANITÁRIA DO LIVRO RMNRB2")));
}

TEST_F(ReviewReport, TheSuitesOwnReviewLayoutWins) {
    dir.write("rptRMNRA.xml",
              "<reportProject><report name=\"rptRevisaoSanitaria\" pageSize=\"A4\">"
              "<summary height=\"1\"><text left=\"0\" top=\"0\" width=\"10\" height=\"1\">"
              "REVISAO DA SUITE</text></summary></report></reportProject>");
    ReportModule m(file("rptRMNRA.xml"));
    auto review = m.render("rptRevisaoSanitaria", reviewReportData(reviewWith(1)));
    ASSERT_TRUE(review);
    EXPECT_TRUE(allText(*review).contains(QStringLiteral("REVISAO DA SUITE")));
}

// A copy of the review's layout that an earlier version installed read the findings as
// RMNRB2 rows and the header as DADOSGER columns: the review binds neither, so the layout
// shipped now prints it rather than a report that fails.
TEST_F(ReviewReport, AnEarlierInstalledReviewLayoutGivesWayToTheShippedOne) {
    dir.write("rptRMNRA.xml",
              "<reportProject><report name=\"rptRevisaoSanitaria\" pageSize=\"A4\">"
              "<detail height=\"1\"><text left=\"0\" top=\"0\" width=\"10\" height=\"1\">"
              "ANTIGA [RMNRB2.REGRA] [DADOSGER.REVISAO_MES]</text></detail></report>"
              "</reportProject>");
    ReportModule m(file("rptRMNRA.xml"));
    auto review = m.render("rptRevisaoSanitaria", reviewReportData(reviewWith(1)));
    ASSERT_TRUE(review);
    EXPECT_FALSE(allText(*review).contains(QStringLiteral("ANTIGA")));
    EXPECT_TRUE(allText(*review).contains(QStringLiteral("Entregar até 15/04/2024")));
}

TEST_F(ReviewReport, FindingsGroupByRuleWithCountsAcrossPages) {
    ReportProject p = parseReportProject(defaultReportProject(), QStringLiteral("rptRMNRA.xml"));
    const Report* report = p.find("rptRevisaoSanitaria");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->landscape);

    const RenderedReport rendered = paginate(*report, reviewReportData(reviewWith(40)));
    ASSERT_GE(rendered.pages.size(), 2u);
    const QString text = allText(rendered);
    EXPECT_TRUE(text.contains(QStringLiteral("Pendências da regra R01: 40")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pendências da regra R07: 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total: 41 pendências a corrigir antes da entrega")));
    EXPECT_TRUE(text.contains(QStringLiteral("Base legal: Portaria SVS/MS nº 344/1998")));
    EXPECT_TRUE(text.contains(QStringLiteral("01.1039.1")));
    // The rule's heading comes back on the page its rows continue on.
    EXPECT_TRUE(pageText(rendered.pages[1]).contains(QStringLiteral("R01 - NRA dispensada")));
    EXPECT_FALSE(text.contains(QStringLiteral("Nenhuma pendência")));
}

TEST_F(ReviewReport, ABookWithoutFindingsSaysSo) {
    ReportProject p = parseReportProject(defaultReportProject(), QStringLiteral("rptRMNRA.xml"));
    const RenderedReport rendered =
        paginate(*p.find("rptRevisaoSanitaria"), reviewReportData(reviewWith(0)));
    ASSERT_EQ(rendered.pages.size(), 1u);
    const QString text = allText(rendered);
    EXPECT_TRUE(text.contains(QStringLiteral("Nenhuma pendência encontrada")));
    // Every rule is listed with its basis and a count of zero.
    for (const char* code : {"R01", "R02", "R03", "R04", "R05", "R06", "R07"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(text.contains(QStringLiteral("CRM, CRO, CRMV")));
}

namespace {

// The rows of the printed summary: the texts of each list row's band, in print order.
std::vector<QStringList> printedSummaryRows(const RenderedReport& rendered) {
    std::vector<QStringList> rows;
    for (const auto& page : rendered.pages)
        for (const PlacedBand& band : page.bands) {
            const BandShape& shape = rendered.shapes[size_t(band.shape)];
            if (shape.role != BandRole::ListRow)
                continue;
            QStringList texts;
            for (size_t i = 0; i < shape.items.size(); ++i)
                texts << page.ops[band.firstOp + i].text;
            rows.push_back(texts);
        }
    return rows;
}

// Findings of every rule the review applied, a different number each (R01 one, R02 two...);
// by the list "A" book's rules unless others are given.
RegulatoryReviewResult reviewFindingEveryRule(std::vector<RegulatoryRule> rules = {}) {
    RegulatoryReviewResult r = test::reviewOfLateRows(1);
    if (!rules.empty())
        r.rules = std::move(rules);
    for (size_t k = 0; k < r.rules.size(); ++k)
        for (size_t n = 0; n <= k; ++n)
            r.findings.push_back({r.rules[k].code, "01.1000.1", "achado", 0});
    return r;
}

} // namespace

// Each findings report prints, in its closing table, exactly the rules its check applied, in
// their order, each with its text, basis and count: the B2 review's table too, R08 included,
// and a rule added to a review's set with no change of layout.
TEST_F(ReviewReport, EveryRuleAppliedIsPrintedInTheSummaryWithItsCount) {
    ReportProject p = parseReportProject(defaultReportProject(), QStringLiteral("rptRMNRA.xml"));
    std::vector<RegulatoryRule> extended(regulatoryRules(ReviewRules::NotificationA).begin(),
                                         regulatoryRules(ReviewRules::NotificationA).end());
    extended.push_back({"R99", "Regra acrescentada ao conjunto", "Base legal da regra nova"});
    for (const auto& review : {reviewFindingEveryRule(), reviewFindingEveryRule(extended)}) {
        bool hasR08 = false;
        for (const RegulatoryRule& rule : review.rules)
            hasR08 = hasR08 || rule.code == "R08";
        EXPECT_TRUE(hasR08);
        for (const ReportRun& run : {regulatoryReviewReport(bookKindA(), review),
                                     regulatoryReviewReport(bookKindB2(), review)}) {
            SCOPED_TRACE(run.name + " of " + std::to_string(review.rules.size()) + " rules");
            const Report* report = p.find(run.name);
            ASSERT_NE(report, nullptr);
            const RenderedReport rendered = paginate(*report, run.data);
            const std::vector<QStringList> printed = printedSummaryRows(rendered);
            ASSERT_EQ(printed.size(), review.rules.size());
            for (size_t k = 0; k < review.rules.size(); ++k) {
                const RegulatoryRule& rule = review.rules[k];
                EXPECT_EQ(printed[k], (QStringList{toQString(rule.code), toQString(rule.text),
                                                   toQString(rule.basis), QString::number(k + 1)}))
                    << rule.code;
            }
            EXPECT_TRUE(allText(rendered).contains(
                QStringLiteral("RESUMO DA REVISÃO: REGRAS VERIFICADAS")));
        }
    }
}

// A suite's copy of the review layouts from before, whose closing table placed a row per rule
// by hand, would leave out every rule added since: the review prints the shipped layouts,
// while the book keeps coming from the suite's file.
TEST_F(ReviewReport, ALayoutWithHandPlacedRuleRowsGivesWayToTheShippedOne) {
    auto oldReview = [](const char* name) {
        return std::string("<report name=\"") + name +
               "\" pageSize=\"A4\" orientation=\"landscape\"><detail height=\"1\">"
               "<text left=\"0\" top=\"0\" width=\"10\" height=\"1\">[ACHADOS.LINHA]</text>"
               "</detail><summary height=\"1\"><text left=\"0\" top=\"0\" width=\"20\" "
               "height=\"1\">ANTIGA R01 [REGRAS.R01_TEXTO] [REGRAS.R01_QTDE]</text></summary>"
               "</report>";
    };
    dir.write("rptRMNRA.xml",
              "<reportProject><report name=\"rptOficial\" pageSize=\"A4\"><summary height=\"1\">"
              "<text left=\"0\" top=\"0\" width=\"10\" height=\"1\">LIVRO DA SUITE</text>"
              "</summary></report>" +
                  oldReview("rptRevisaoSanitaria") + oldReview("rptRevisaoSanitariaB2") +
                  "</reportProject>");
    ReportModule m(file("rptRMNRA.xml"));
    const RegulatoryReviewResult review = reviewFindingEveryRule();
    for (const ReportRun& run : {regulatoryReviewReport(bookKindA(), review),
                                 regulatoryReviewReport(bookKindB2(), review)}) {
        SCOPED_TRACE(run.name);
        auto rendered = m.render(run.name, run.data);
        ASSERT_TRUE(rendered);
        EXPECT_FALSE(allText(*rendered).contains(QStringLiteral("ANTIGA")));
        EXPECT_EQ(printedSummaryRows(*rendered).size(), review.rules.size());
    }
    auto book = m.render("rptOficial", regulatoryReviewReport(bookKindA(), review).data);
    ASSERT_TRUE(book);
    EXPECT_TRUE(allText(*book).contains(QStringLiteral("LIVRO DA SUITE")));
}
