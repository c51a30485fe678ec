// The review over a book prepared from a small month: every book row joined back to its
// order, formula or item in the suite's tables.

#include "book/PrepareBook.h"
#include "book/RecordingUi.h"
#include "book/SuiteData.h"
#include "common/Cp1252.h"
#include "common/RegionalSettings.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"
#include "support/FirebirdFixture.h"

#include <cstdlib>
#include <map>

namespace rmnra {
namespace {

constexpr const char* kCnpj = "11222333000181";

class RegulatoryReviewSourceTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        const fb::Value null;
        test::SuiteData s(db.main());
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("MORF", "S", "A1", "D01");
        s.catalogue("PMORF", "S", "A1", null, "D01");
        s.dcb("D01", "Sulfato de morfina");

        // 01.1: dispensed 34 days after the prescription, 60 days of treatment; two
        // components of one formula.
        s.order("01", 1, {2024, 3, 20}, "Pedido", "DR A", "111");
        s.formula("01", 1, 1, "CAPSULA", 60, 60, "N1", Date{2024, 2, 15});
        s.component("01", 1, 1, "MORFINA", "MORF", 10.0, "mg");
        s.component("01", 1, 1, "MORFINA 2", "MORF", 5.0, "mg");
        // 01.2: the number of 01.1 again, on formula 123 (the book keeps "12"), dispensed
        // before it was prescribed; the order names no council.
        s.order("01", 2, {2024, 3, 5}, "Pedido", "DR B", "222");
        s.formula("01", 2, 123, "CAPSULA", 30, 30, "N1", Date{2024, 3, 10});
        s.component("01", 2, 123, "MORFINA", "MORF", 10.0, "mg");
        // 01.3: a ready-made item of 45 days of treatment, prescribed by a dentist.
        s.order("01", 3, {2024, 3, 2}, "Pedido", "DR C", "333");
        s.item("01", 3, "PMORF", "Morfina 10 mg", "CX", 1.0, "N3", Date{2024, 3, 1});
        // 01.4: 90 capsules made of 60 prescribed; the treatment days are unknown.
        s.order("01", 4, {2024, 3, 8}, "Pedido", "DR D", "444");
        s.formula("01", 4, 1, "CAPSULA", 90, 60, "N4", Date{2024, 3, 8});
        s.component("01", 4, 1, "MORFINA", "MORF", 10.0, "mg");
        s.commit();

        test::execute(db.main(),
                      "update PEDIDOS set CONSELHOPROFISSIONAL = 'CRM', UFCONSELHO = 'SP'");
        test::execute(db.main(),
                      "update PEDIDOS set CONSELHOPROFISSIONAL = null where NPEDIDO = 2");
        test::execute(db.main(), "update PEDIDOS set CONSELHOPROFISSIONAL = 'CRO', "
                                 "UFCONSELHO = 'MG' where NPEDIDO = 3");
        test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = 60 where NPEDIDO = 1");
        test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = 10 where NPEDIDO = 2");
        test::execute(db.main(), "update ITENS set QUANTIDADEDIAS = 45");
        test::execute(db.main(),
                      "update DADOSGER set NLICENCA_FUNC = 'LF 1', FARMACEUTICO = 'Helena', "
                      "CRF_Q = '123', SECRETARIA_SAUDE = 'SMS', AUTORIDADE_SANITARIA = 'VISA'");
    }
    void TearDown() override { unsetenv("ORVANTIS_HOME"); }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    test::RecordingUi ui;
};

TEST_F(RegulatoryReviewSourceTest, ThePreparedBookIsJoinedBackToItsOrdersFormulasAndItems) {
    BookContext ctx = context();
    const auto prepared = prepareBook(ctx, db.workArea());
    ASSERT_TRUE(prepared);
    ui.show(prepared->officialBook);

    std::vector<std::string> lines;
    for (const Finding& f : runRegulatoryReview(ctx, bookKindA()).findings)
        lines.push_back(cp1252ToUtf8(findingLine(f)));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "R01 01.1.1 Pedido de 20/03/2024, 34 dias após a prescrição de 15/02/2024",
                         "R02 01.2.12 Pedido de 05/03/2024, anterior à prescrição de 10/03/2024",
                         "R03 01.1.1 Notificação N1 também no pedido 01.2",
                         "R03 01.2.12 Notificação N1 também no pedido 01.1",
                         "R04 01.4.1 Dispensado 90 CAP, prescrito 60 CAP",
                         "R05 01.1.1 Tratamento de 60 dias (máximo 30)",
                         "R05 01.3.0 Tratamento de 45 dias (máximo 30)",
                         "R06 01.2.12 Conselho profissional do prescritor não informado",
                     }));
}

TEST_F(RegulatoryReviewSourceTest, TheReportReadsTheFindingsWithTheFilingDeadline) {
    BookContext ctx = context();
    const auto prepared = prepareBook(ctx, db.workArea());
    ASSERT_TRUE(prepared);
    ui.show(prepared->officialBook);
    ui.reports.clear();
    ui.show(regulatoryReviewReport(bookKindA(), runRegulatoryReview(ctx, bookKindA())));
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].name, "rptRevisaoSanitaria");
    const ReportData& data = ui.reports[0].data;
    auto value = [&](const char* source, const char* column) {
        const ReportTable& table = data.at(source);
        const int i = table.columnIndex(column);
        EXPECT_GE(i, 0) << source << "." << column;
        return i < 0 ? ReportValue() : table.rows.at(0).at(size_t(i));
    };
    EXPECT_EQ(std::get<std::string>(value("REVISAO", "PRAZO")),
              utf8ToCp1252("Entregar até 15/04/2024").value());
    EXPECT_EQ(std::get<std::string>(value("REVISAO", "MES")), "MARCO/2024");
    // The summary: a row per rule the review applied, in its order, with its count.
    const ReportTable& summary = data.at("RESUMO");
    ASSERT_EQ(summary.rows.size(), regulatoryRules(ReviewRules::NotificationA).size());
    std::map<std::string, std::int64_t> counts;
    for (size_t r = 0; r < summary.rows.size(); ++r) {
        const auto& row = summary.rows[r];
        const std::string code =
            std::get<std::string>(row.at(size_t(summary.columnIndex("REGRA"))));
        EXPECT_EQ(code, regulatoryRules(ReviewRules::NotificationA)[r].code);
        EXPECT_EQ(std::get<std::string>(row.at(size_t(summary.columnIndex("BASE")))),
                  regulatoryRules(ReviewRules::NotificationA)[r].basis);
        counts[code] = std::get<std::int64_t>(row.at(size_t(summary.columnIndex("QTDE"))));
    }
    EXPECT_EQ(counts["R03"], 2);
    EXPECT_EQ(counts["R07"], 0);
    EXPECT_FALSE(data.source("REGRAS"));
    EXPECT_EQ(std::get<std::string>(value("DADOSGER", "FIRMA")), "FARMACIA TESTE");
    EXPECT_EQ(data.month, (Date{2024, 3, 1}));
    const ReportTable& findings = data.at(data.detail);
    EXPECT_EQ(&findings, &data.at("ACHADOS"));
    ASSERT_EQ(findings.rows.size(), 8u);
    const auto& first = findings.rows[0];
    EXPECT_EQ(std::get<std::string>(first[size_t(findings.columnIndex("LINHA"))]), "01.1.1");
    EXPECT_EQ(std::get<Date>(first[size_t(findings.columnIndex("DATAPEDIDO"))]),
              (Date{2024, 3, 20}));
    EXPECT_EQ(std::get<std::string>(first[size_t(findings.columnIndex("DESCRICAO"))]),
              "Sulfato de morfina");
}

TEST_F(RegulatoryReviewSourceTest, AnEmptyBookAndAnUnknownMonthStillReview) {
    test::execute(db.main(), "update DADOSGER set MES = 'marco', NLICENCA_FUNC = null");
    BookContext ctx = context();
    const RegulatoryReviewResult review = runRegulatoryReview(ctx, bookKindA());
    ASSERT_EQ(review.findings.size(), 1u);
    EXPECT_EQ(cp1252ToUtf8(findingLine(review.findings[0])),
              "R07 - Nº da licença de funcionamento não informado");
    const ReportData data = reviewReportData(review);
    const ReportTable& header = data.at("REVISAO");
    const int i = header.columnIndex("PRAZO");
    ASSERT_GE(i, 0);
    EXPECT_FALSE(data.month);
    EXPECT_EQ(cp1252ToUtf8(std::get<std::string>(header.rows[0][size_t(i)])),
              "Prazo de entrega: o mês do livro não foi reconhecido");
    EXPECT_EQ(filingDeadline("DEZEMBRO", "2024"), (Date{2025, 1, 15}));
    EXPECT_EQ(filingDeadline("FEVEREIRO", "2024"), (Date{2024, 3, 15}));
}

} // namespace
} // namespace rmnra
