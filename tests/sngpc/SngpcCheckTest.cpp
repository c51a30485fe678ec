// The check of a small book against hand-written SNGPC files: S01..S04, each firing and
// each staying quiet where book and files agree in other words.

#include "sngpc/SngpcCheck.h"

#include "common/Cp1252Literal.h"
#include "sngpc/SngpcReader.h"
#include "sngpc/SngpcRules.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace rmnra {
namespace {

const std::string kCnpj = "11222333000181";
const Period kOctober{{2026, 10, 1}, {2026, 10, 31}};

SngpcFile file(const std::string& name) {
    return readSngpcFile(std::filesystem::path(RMNRA_SOURCE_DIR) / "tests/sngpc/files" / name,
                         kCnpj);
}

// The compounded row of notification SP0000001: 30 capsules of 10 mg of DCB 06093,
// prescribed on 1 October by CRM-SP 12345, ordered on 5 October.
SngpcBookRow compoundedRow() {
    SngpcBookRow r;
    r.book.DCB = "06093";
    r.book.DESCRICAO = "SULFATO DE MORFINA";
    r.book.MEDICAMENTO = "-";
    r.book.APRESENTACAO = "CAP e 10 mg";
    r.book.NUMERONOTIFICACAO = "SP0000001";
    r.book.DATA = Date{2026, 10, 1};
    r.book.MEDICO = "José Araújo"_cp1252;
    r.book.CRM = "12345";
    r.book.QDE_PRESCRICAO = "30 CAP";
    r.book.QDE_DISPENSADA = "30 CAP";
    r.book.ESTACAO = "01";
    r.book.NPEDIDO = "100";
    r.book.NFORMULA = "1";
    r.book.CNPJ = kCnpj;
    r.orderDate = Date{2026, 10, 5};
    r.council = "CRM";
    r.councilState = "SP";
    return r;
}

// The ready-made row of notification SP0000002: 2 boxes of product 1234567890123.
SngpcBookRow readyMadeRow() {
    SngpcBookRow r = compoundedRow();
    r.book.DCB = "1234567890123";
    r.book.MEDICAMENTO = "PRODUTO PRONTO";
    r.book.APRESENTACAO = "cx";
    r.book.NUMERONOTIFICACAO = "SP0000002";
    r.book.DATA = Date{2026, 10, 2};
    r.book.QDE_PRESCRICAO = "2 cx";
    r.book.QDE_DISPENSADA = "2 cx";
    r.book.NPEDIDO = "101";
    r.book.NFORMULA = "0";
    r.orderDate = Date{2026, 10, 6};
    r.productRegistration = "1234567890123";
    return r;
}

struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<SngpcBookRow> rows;
    std::vector<std::pair<std::string, std::string>> expected; // code, key
    std::vector<std::string> inTexts = {};                     // pieces of the texts
    SngpcList list = kSngpcListA;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

SngpcBookRow with(SngpcBookRow r, void (*change)(SngpcBookRow&)) {
    change(r);
    return r;
}

std::vector<Case> cases() {
    const SngpcBookRow c = compoundedRow(), m = readyMadeRow();
    SngpcBookRow b2 = c;
    b2.book.DCB = "04512";
    b2.book.APRESENTACAO = "CAP e 5 mg";
    b2.book.NUMERONOTIFICACAO = "B20000001";
    return {
        {"ExactMatch", {"exact.xml"}, {c, m}, {}},
        {"OtherUnitsAreEqual", {"other-units.xml"}, {c, m}, {}},
        {"MicrogramsAgainstGrams",
         {"other-units.xml"},
         {with(c, [](SngpcBookRow& r) { r.book.APRESENTACAO = "CAP e 10000 mcg"; }), m},
         {}},
        {"TwoFilesCoverTheMonthAndASaleInBothCountsOnce",
         {"first-half.xml", "second-half.xml"},
         {c, m},
         {}},
        {"OneFileLeavesAGap",
         {"first-half.xml"},
         {c, m},
         {{"S04", "-"}},
         {"16 dias do m\xEAs sem arquivo do SNGPC: 16/10/2026, 17/10/2026", "31/10/2026"}},
        {"RowWithoutSale",
         {"exact.xml"},
         {c, m,
          with(c,
               [](SngpcBookRow& r) {
                   r.book.NUMERONOTIFICACAO = "SP0000077";
                   r.book.NPEDIDO = "102";
               })},
         {{"S01", "01.102.1"}},
         {"Notifica\xE7\xE3o SP0000077 (DCB 06093) sem venda de insumo"}},
        {"RowOfAnotherSubstance",
         {"exact.xml"},
         {with(c, [](SngpcBookRow& r) { r.book.DCB = "00875"; }), m},
         {{"S01", "01.100.1"}, {"S02", "SP0000001"}},
         {"mas sem DCB 00875"}},
        {"ReadyMadeRowOfAnotherProduct",
         {"exact.xml"},
         {c, with(m, [](SngpcBookRow& r) { r.productRegistration = "9999999999999"; })},
         {{"S01", "01.101.0"}, {"S02", "SP0000002"}}},
        {"NumberLongerThanTheFileHolds",
         {"exact.xml"},
         {c, m, with(c, [](SngpcBookRow& r) { r.book.NUMERONOTIFICACAO = "SP000000001"; })},
         {{"S01", "01.100.1"}},
         {"tem 11 caracteres, mais que os 10 do SNGPC"}},
        {"RowWithoutNumber",
         {"exact.xml"},
         {c, m, with(c, [](SngpcBookRow& r) { r.book.NUMERONOTIFICACAO = " "; })},
         {{"S01", "01.100.1"}},
         {"Linha sem n\xFAmero de notifica\xE7\xE3o"}},
        {"SaleWithoutRow",
         {"extra-sale.xml"},
         {c, m},
         {{"S02", "SP0000009"}},
         {"Venda de insumo de 20/10/2026 (arquivo extra-sale.xml", "DCB \"06093\": sem linha"}},
        {"DatesPrescriberTypeQuantityAndDoseDiffer",
         {"exact.xml"},
         {with(c,
               [](SngpcBookRow& r) {
                   r.book.DATA = Date{2026, 9, 30};
                   r.orderDate = Date{2026, 10, 4};
                   r.book.CRM = "012346";
                   r.council = "CRO";
                   r.councilState = "RJ";
                   r.book.QDE_DISPENSADA = "60 CAP";
                   r.book.APRESENTACAO = "CAP e 20 mg";
               }),
          m},
         {{"S03", "01.100.1"},
          {"S03", "01.100.1"},
          {"S03", "01.100.1"},
          {"S03", "01.100.1"},
          {"S03", "01.100.1"},
          {"S03", "01.100.1"},
          {"S03", "01.100.1"}},
         {"Data da prescri\xE7\xE3o: livro 30/09/2026, SNGPC 01/10/2026",
          "Data da venda (data do pedido): livro 04/10/2026, SNGPC 05/10/2026",
          "Registro do prescritor: livro \"012346\", SNGPC \"12345\"",
          "Conselho do prescritor: livro \"CRO\", SNGPC \"CRM\"",
          "UF do conselho: livro \"RJ\", SNGPC \"SP\"",
          "Quantidade dispensada: livro \"60 CAP\", SNGPC 30",
          "Dose por unidade: livro \"CAP e 20 mg\", SNGPC 0,01 g"}},
        {"LeadingZerosOfARegistrationAreTheSameNumber",
         {"exact.xml"},
         {with(c, [](SngpcBookRow& r) { r.book.CRM = "0012345"; }), m},
         {}},
        {"UnknownFactsAreNotCompared",
         {"exact.xml"},
         {with(c,
               [](SngpcBookRow& r) {
                   r.orderDate.reset();
                   r.council.reset();
                   r.councilState.reset();
               }),
          m},
         {}},
        {"UnreadableFieldsOfAMatchedSale",
         {"unreadable.xml"},
         {c, m},
         {{"S03", "01.100.1"}, {"S03", "01.100.1"}},
         {"SNGPC \"2026-13-40\" (ileg\xEDvel)", "SNGPC \"1,2,3\" (ileg\xEDvel)"}},
        {"B2BookAgainstTypeTwoSalesLeavesB1Out",
         {"list-b.xml"},
         {b2},
         {{"S02", "B20000002"}},
         {},
         kSngpcListB2},
        {"TypeFourSalesAreNotOfTheB2Book",
         {"exact.xml", "list-b.xml"},
         {b2},
         {{"S02", "B20000002"}},
         {},
         kSngpcListB2},
        {"ListATypeFourRowAgainstATypeTwoSale",
         {"list-b.xml"},
         {b2},
         {{"S03", "01.100.1"}},
         {"Tipo de receitu\xE1rio: livro 4, SNGPC 2"}},
    };
}

class SngpcCheckCase : public testing::TestWithParam<Case> {};

TEST_P(SngpcCheckCase, GivesItsFindings) {
    const Case& c = GetParam();
    SngpcCheckInput in;
    in.list = c.list;
    in.month = kOctober;
    in.rows = c.rows;
    in.b2Codes = {"04512"};
    for (const std::string& f : c.files)
        in.files.push_back(file(f));
    const std::vector<SngpcFinding> found = checkSngpc(in);
    std::string all;
    std::vector<std::pair<std::string, std::string>> keys;
    for (const SngpcFinding& f : found) {
        all += sngpcFindingLine(f) + "\n";
        keys.emplace_back(f.code, f.key);
    }
    EXPECT_EQ(keys, c.expected) << all;
    for (const std::string& piece : c.inTexts)
        EXPECT_NE(all.find(piece), std::string::npos) << piece << " not in\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Book, SngpcCheckCase, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SngpcCheck, NoFileLeavesTheWholeMonthUncovered) {
    SngpcCheckInput in;
    in.month = kOctober;
    in.rows = {compoundedRow()};
    const auto found = checkSngpc(in);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].code, "S01");
    EXPECT_EQ(found[1].code, "S04");
    EXPECT_EQ(found[1].text.rfind("31 dias", 0), 0u) << found[1].text;
}

TEST(SngpcCheck, AFileWithoutAReadablePeriodCoversNothing) {
    SngpcFile f;
    f.name = "sem-periodo.xml";
    f.periodStart = {"2026-10-01", Date{2026, 10, 1}};
    f.periodEnd = {"31/10/2026", std::nullopt};
    SngpcCheckInput in;
    in.month = kOctober;
    in.files = {f};
    const auto found = checkSngpc(in);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].text.find("sem-periodo.xml: per\xEDodo ileg\xEDvel"), std::string::npos)
        << found[0].text;
    EXPECT_EQ(found[1].text.rfind("31 dias", 0), 0u);
}

TEST(SngpcCheck, ASaleWithoutSubstanceIsASaleWithoutRow) {
    SngpcFile f = file("exact.xml");
    f.sales[1].substances.clear();
    SngpcCheckInput in;
    in.month = kOctober;
    in.rows = {readyMadeRow()};
    in.files = {f};
    auto found = checkSngpc(in);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, "S02");
    EXPECT_NE(found[0].text.find("nenhuma subst\xE2ncia informada"), std::string::npos)
        << found[0].text;
    in.list = kSngpcListB2; // a type-2 sale of no known list is not the B2 book's
    in.files[0].sales[1].prescriptionType = {"2", 2.0};
    in.rows.clear();
    EXPECT_EQ(checkSngpc(in).size(), 0u);
}

TEST(SngpcCheck, SummaryLineAndRules) {
    EXPECT_EQ(sngpcSummaryLine(0), "Confer\xEAncia SNGPC: 0 diverg\xEAncias");
    EXPECT_EQ(sngpcSummaryLine(1), "Confer\xEAncia SNGPC: 1 diverg\xEAncia");
    EXPECT_EQ(sngpcSummaryLine(12), "Confer\xEAncia SNGPC: 12 diverg\xEAncias");
    EXPECT_EQ(sngpcFindingLine({"S02", "SP1", "texto"}), "S02 SP1 texto");
    std::vector<std::string> codes;
    for (const SngpcRule& r : sngpcRules()) {
        codes.push_back(r.code);
        EXPECT_FALSE(r.text.empty());
        EXPECT_NE(r.basis.find("SNGPC"), std::string::npos);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"S01", "S02", "S03", "S04"}));
    EXPECT_THROW(sngpcRule("S05"), std::out_of_range);
}

} // namespace
} // namespace rmnra
