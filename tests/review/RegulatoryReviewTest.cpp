// The rules of the regulatory review over small books: each rule fires, stays quiet, and
// says nothing where the value it needs is missing.

#include "review/RegulatoryReview.h"

#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "review/RegulatoryRules.h"

#include <gtest/gtest.h>

namespace rmnra {
namespace {

ReviewHeader completeHeader() {
    ReviewHeader h;
    h.found = true;
    h.cgc = "11222333000181";
    h.licence = "LF 3509/2026";
    h.pharmacist = "Helena Souza";
    h.crf = "CRF-SP 45.873";
    h.secretariat = "Secretaria Municipal de Saúde"_cp1252;
    h.authority = "VISA";
    return h;
}

// A compliant formula row: prescribed on 1 October, dispensed on 10 October, 60 capsules of
// 60, 30 days of treatment, a physician of SP.
ReviewRow row(const std::string& npedido = "2345", const std::string& nformula = "1",
              const std::string& notification = "SP00000001") {
    ReviewRow r;
    r.book.DCB = "06093";
    r.book.DESCRICAO = "SULFATO DE MORFINA";
    r.book.NUMERONOTIFICACAO = notification;
    r.book.DATA = Date{2026, 10, 1};
    r.book.QDE_PRESCRICAO = "60 Cáp"_cp1252;
    r.book.QDE_DISPENSADA = "60 Cáp"_cp1252;
    r.book.ESTACAO = "01";
    r.book.NPEDIDO = npedido;
    r.book.NFORMULA = nformula;
    r.orderFound = true;
    r.orderDate = Date{2026, 10, 10};
    r.council = "CRM";
    r.councilState = "SP";
    r.treatmentDays = 30;
    return r;
}

std::vector<std::string> lines(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings)
        out.push_back(f.code + " " + f.row + " " + cp1252ToUtf8(f.text));
    return out;
}

std::vector<std::string> review(const std::vector<ReviewRow>& rows,
                                const ReviewHeader& header = completeHeader()) {
    return lines(reviewBook(header, rows, ReviewRules::NotificationA));
}

using Lines = std::vector<std::string>;

TEST(RegulatoryReview, ACompliantBookHasNoFinding) {
    EXPECT_EQ(review({row("1"), row("2", "1", "SP2"), row("2", "2", "SP3")}), Lines{});
}

TEST(RegulatoryReview, ValidityCountsDaysAsDates) {
    struct Case {
        Date ordered;
        Lines expected;
    };
    const Case cases[] = {
        {{2026, 10, 31}, {}}, // the 30th day after the prescription
        {{2026, 11, 1},
         {"R01 01.2345.1 Pedido de 01/11/2026, 31 dias após a prescrição de 01/10/2026"}},
        {{2026, 10, 1}, {}}, // the same day
        {{2026, 9, 30},
         {"R02 01.2345.1 Pedido de 30/09/2026, anterior à prescrição de "
          "01/10/2026"}},
        // Across a year's end: 31 days again, not a difference of day numbers in a month.
    };
    for (const Case& c : cases) {
        ReviewRow r = row();
        r.orderDate = c.ordered;
        EXPECT_EQ(review({r}), c.expected) << c.ordered.day << "/" << c.ordered.month;
    }
    ReviewRow december = row();
    december.book.DATA = Date{2026, 12, 15};
    december.orderDate = Date{2027, 1, 15};
    EXPECT_EQ(review({december}),
              Lines{"R01 01.2345.1 Pedido de 15/01/2027, 31 dias após a prescrição de 15/12/2026"});
}

TEST(RegulatoryReview, MissingDatesSayNothing) {
    ReviewRow noPrescription = row();
    noPrescription.book.DATA.reset();
    noPrescription.orderDate = Date{2027, 3, 1};
    ReviewRow noOrderDate = row("2", "1", "SP2");
    noOrderDate.orderDate.reset();
    noOrderDate.book.DATA = Date{2020, 1, 1};
    EXPECT_EQ(review({noPrescription, noOrderDate}), Lines{});
}

TEST(RegulatoryReview, RepeatedNumbersAcrossOrdersOnly) {
    // Two formulas and two components of one order share the number: no finding.
    ReviewRow a1 = row("10", "1", "SP123"), a1b = row("10", "1", "SP123"),
              a2 = row("10", "2", "SP123");
    EXPECT_EQ(review({a1, a1b, a2}), Lines{});
    // The same number on another order (one with a surrounding space): both orders named.
    ReviewRow b = row("11", "1", " SP123"), other = row("12", "1", "SP999");
    EXPECT_EQ(review({a1, a2, other, b}),
              (Lines{"R03 01.10.1 Notificação SP123 também no pedido 01.11",
                     "R03 01.11.1 Notificação SP123 também no pedido 01.10"}));
    // The same order number on another workstation is another order.
    ReviewRow otherStation = row("10", "1", "SP123");
    otherStation.book.ESTACAO = "02";
    EXPECT_EQ(review({a1, otherStation}).size(), 2u);
    // Rows without a number are not compared.
    EXPECT_EQ(review({row("20", "1", ""), row("21", "1", "")}), Lines{});
}

TEST(RegulatoryReview, QuantitiesCompareAsNumbers) {
    struct Case {
        const char* prescribed;
        const char* dispensed;
        size_t findings;
    };
    const Case cases[] = {
        {"60 Cáp"_cp1252, "90 Cáp"_cp1252, 1},
        {"90 Cáp"_cp1252, "60 Cáp"_cp1252, 0}, // not as text: "9" > "6"
        {"100 Cáp"_cp1252, "90 Cáp"_cp1252, 0},
        {"9 Cáp"_cp1252, "10 Cáp"_cp1252, 1}, // "10" < "9" as text
        {"1,5 cx", "2 cx", 1},
        {"2 cx", "1,5 cx", 0},
        {",5 cx", "1 cx", 1},
        {" cx", "1 cx", 0}, // no prescribed number: missing, nothing said
        {"60 Cáp"_cp1252, "", 0},
    };
    for (const Case& c : cases) {
        ReviewRow r = row();
        r.book.QDE_PRESCRICAO = c.prescribed;
        r.book.QDE_DISPENSADA = c.dispensed;
        EXPECT_EQ(review({r}).size(), c.findings) << c.prescribed << " / " << c.dispensed;
    }
    ReviewRow r = row();
    r.book.QDE_DISPENSADA = "90 Cáp"_cp1252;
    EXPECT_EQ(review({r}), Lines{"R04 01.2345.1 Dispensado 90 Cáp, prescrito 60 Cáp"});
    EXPECT_EQ(quantityValue("1,5 cx"), 1.5);
    EXPECT_EQ(quantityValue(" 12 CAP"), 12.0);
    EXPECT_EQ(quantityValue("CAP"), std::nullopt);
}

TEST(RegulatoryReview, TreatmentDaysAndAmpoules) {
    ReviewRow thirty = row("1"), longer = row("2", "1", "SP2"), unknown = row("3", "1", "SP3");
    longer.treatmentDays = 31;
    unknown.treatmentDays.reset();
    EXPECT_EQ(review({thirty, longer, unknown}),
              Lines{"R05 01.2.1 Tratamento de 31 dias (máximo 30)"});

    ReviewRow five = row("4", "1", "SP4"), seven = row("5", "1", "SP5");
    five.book.QDE_PRESCRICAO = five.book.QDE_DISPENSADA = "5 Amp";
    seven.book.QDE_PRESCRICAO = seven.book.QDE_DISPENSADA = "7 AMP";
    EXPECT_EQ(review({five, seven}), Lines{"R05 01.5.1 7 ampolas dispensadas (máximo 5)"});
}

TEST(RegulatoryReview, PrescriberCouncilOncePerOrder) {
    struct Case {
        std::optional<std::string> council;
        std::optional<std::string> state;
        Lines expected;
    };
    const Case cases[] = {
        {"CRM", "SP", {}},
        {"cro", "MG", {}},
        {"CRMV ", "RS", {}},
        {std::nullopt, "SP", {"R06 01.7.1 Conselho profissional do prescritor não informado"}},
        {"  ", "SP", {"R06 01.7.1 Conselho profissional do prescritor não informado"}},
        {"CRM", std::nullopt, {"R06 01.7.1 UF do conselho do prescritor não informada"}},
        {"CRF", "SP", {"R06 01.7.1 Conselho CRF não prescreve a lista \"A\" (CRM, CRO, CRMV)"}},
    };
    for (const Case& c : cases) {
        ReviewRow f1 = row("7", "1", "SP7"), f2 = row("7", "2", "SP7");
        f1.council = f2.council = c.council;
        f1.councilState = f2.councilState = c.state;
        EXPECT_EQ(review({f1, f2}), c.expected) << c.council.value_or("NULL");
    }
    // An order the suite no longer has: nothing is known of its prescriber.
    ReviewRow gone = row("8");
    gone.orderFound = false;
    gone.council.reset();
    gone.councilState.reset();
    gone.orderDate.reset();
    EXPECT_EQ(review({gone}), Lines{});
}

TEST(RegulatoryReview, HeaderThatCannotBeFiled) {
    EXPECT_TRUE(validCnpj("11222333000181"));
    EXPECT_FALSE(validCnpj("11222333000182"));
    EXPECT_FALSE(validCnpj("11222333000191"));
    EXPECT_FALSE(validCnpj("112223330001"));   // twelve digits: the check digits are missing
    EXPECT_FALSE(validCnpj("00000000000000")); // passes the sums, is no CNPJ

    ReviewHeader h = completeHeader();
    h.cgc = "11222333000182";
    h.licence = "";
    h.crf = "   ";
    EXPECT_EQ(review({}, h),
              (Lines{"R07 - CNPJ 11.222.333/0001-82 com dígitos verificadores inválidos",
                     "R07 - Nº da licença de funcionamento não informado",
                     "R07 - CRF do farmacêutico responsável não informado"}));
    ReviewHeader missing;
    EXPECT_EQ(review({}, missing), Lines{"R07 - Dados cadastrais da farmácia não encontrados"});
}

TEST(RegulatoryReview, FindingsGroupByRuleInBookOrderAndOncePerFormula) {
    ReviewRow late = row("1", "1", "SP1"), lateComponent = row("1", "1", "SP1"),
              short1 = row("2", "1", "SP2");
    late.orderDate = lateComponent.orderDate = Date{2026, 12, 1};
    short1.book.QDE_DISPENSADA = "61 Cáp"_cp1252;
    late.treatmentDays = 45;
    EXPECT_EQ(review({late, lateComponent, short1}),
              (Lines{"R01 01.1.1 Pedido de 01/12/2026, 61 dias após a prescrição de 01/10/2026",
                     "R04 01.2.1 Dispensado 61 Cáp, prescrito 60 Cáp",
                     "R05 01.1.1 Tratamento de 45 dias (máximo 30)"}));
}

TEST(RegulatoryRules, EveryRuleHasTextAndBasis) {
    std::string previous;
    for (const RegulatoryRule& r : regulatoryRules(ReviewRules::NotificationA)) {
        EXPECT_GT(r.code, previous);
        EXPECT_FALSE(r.text.empty()) << r.code;
        EXPECT_NE(r.basis.find("344/1998"), std::string::npos) << r.code;
        previous = r.code;
    }
    EXPECT_EQ(regulatoryRule("R05", ReviewRules::NotificationA).text,
              utf8ToCp1252("Tratamento acima de 30 dias (ou mais de 5 ampolas)").value());
}

} // namespace
} // namespace rmnra
