// The B2 book reviewed by the rules of the Notificação de Receita "B2" over a small month of
// one-formula orders (a table of cases), and the same suite's "A" book by the "A" rules.

#include "book/BookContext.h"
#include "book/BookKind.h"
#include "book/PrepareB2Book.h"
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

// One order 01.<order> with one formula of one component (QDEDIG in UNIDDIG per capsule),
// and what the review says of it (UTF-8, without the rule's row).
struct Case {
    int order;
    const char* what;
    const char* code; // COMPONEN.CODIGO
    double perUnit;
    const char* unit;
    int capsules;
    std::optional<int> days; // QUANTIDADEDIAS
    std::vector<std::string> b2;
};

// One case a line reads as a table.
// clang-format off
const std::vector<Case> kCases = {
    {1, "sibutramine, 60 days", "SIBU", 15, "mg", 60, 60, {}},
    {2, "sibutramine, 61 days", "SIBU", 10, "mg", 61, 61,
     {"R05 Tratamento de 61 dias (máximo 60, sibutramina)"}},
    {3, "another B2 substance, 31 days", "FENT", 30, "mg", 31, 31,
     {"R05 Tratamento de 31 dias (máximo 30)"}},
    {4, "15 mg x 30 CAP in 30 days", "SIBU", 15, "mg", 30, 30, {}},
    {5, "15 mg x 60 CAP in 30 days", "SIBU", 15, "mg", 60, 30,
     {"R09 Sibutramina 30 mg/dia (DDR 15 mg/dia): 15 mg × 60 CAP em 30 dias"}},
    {6, "0,015 g per unit", "SIBU", 0.015, "g", 60, 30,
     {"R09 Sibutramina 30 mg/dia (DDR 15 mg/dia): 15 mg × 60 CAP em 30 dias"}},
    {7, "15000 mcg per unit, within", "SIBU", 15000, "mcg", 30, 30, {}},
    {8, "no QUANTIDADEDIAS", "SIBU", 15, "mg", 30, std::nullopt,
     {"R09 Dose diária de Sibutramina não verificada: dias de tratamento não informados"}},
    {9, "a unit that is no mass", "SIBU", 15, "UI", 30, 30,
     {"R09 Dose diária de Sibutramina não verificada: unidade \"UI\" não é g, mg nem mcg"}},
    {10, "femproporex at a low dose", "FEMP", 5, "mg", 30, 30,
     {"R10 Femproporex em fórmula manipulada: manipulação vedada pela RDC nº 50/2014"}},
    {11, "found by its DCB name, another code", "SIBX", 20, "mg", 30, 30,
     {"R09 Sibutramina 20 mg/dia (DDR 15 mg/dia): 20 mg × 30 CAP em 30 dias"}},
    {12, "femproporex above its daily dose", "FEMP", 50, "mg", 60, 30,
     {"R09 Femproporex 100 mg/dia (DDR 50 mg/dia): 50 mg × 60 CAP em 30 dias",
      "R10 Femproporex em fórmula manipulada: manipulação vedada pela RDC nº 50/2014"}},
    {13, "no units made", "SIBU", 15, "mg", 0, 30,
     {"R09 Dose diária de Sibutramina não verificada: quantidade de unidades da fórmula 0, "
      "não positiva"}},
    {14, "0 days", "SIBU", 15, "mg", 30, 0,
     {"R09 Dose diária de Sibutramina não verificada: dias de tratamento 0, não positivo"}},
};
// clang-format on

class B2RulesTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        test::SuiteData s(db.main());
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("SIBU", "S", "B2", "07985");
        s.catalogue("FENT", "S", "B2", "04007");
        s.catalogue("FEMP", "S", "B2", "03848");
        s.catalogue("SIBX", "S", "B2", "X77"); // a code of the suite's own
        s.catalogue("MORF", "S", "A1", "06114");
        s.catalogue("PSIB", "S", "B2", nullptr, "1234567");
        s.dcb("07985", "CLORIDRATO DE SIBUTRAMINA");
        s.dcb("X77", "Sibutramina (cloridrato monoidratado)");
        for (const Case& c : kCases) {
            s.order("01", c.order, {2024, 3, 10}, "Pedido", "DR A", "111");
            s.formula("01", c.order, 1, "CAPSULA", c.capsules, c.capsules,
                      "N" + std::to_string(c.order), Date{2024, 3, 8});
            s.component("01", c.order, 1, "COMPONENTE", c.code, c.perUnit, c.unit);
        }
        // A list "A" formula of 45 days.
        s.order("01", 50, {2024, 3, 10}, "Pedido", "DR A", "111");
        s.formula("01", 50, 1, "CAPSULA", 45, 45, "N50", Date{2024, 3, 8});
        s.component("01", 50, 1, "MORFINA", "MORF", 10.0, "mg");
        // A ready-made sibutramine item for 45 days: its dose is its registration's.
        s.order("02", 1, {2024, 3, 10}, "Pedido", "DR C", "333");
        s.item("02", 1, "PSIB", "SIBUTRAMINA 15MG C/60", "CX", 1.0, "N60", Date{2024, 3, 8});
        s.commit();
        test::execute(db.main(),
                      "update PEDIDOS set CONSELHOPROFISSIONAL = 'CRM', UFCONSELHO = 'SP'");
        test::execute(db.main(), "update ITENS set QUANTIDADEDIAS = 45");
        test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = 45 where NPEDIDO = 50");
        for (const Case& c : kCases)
            if (c.days)
                test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = ? where NPEDIDO = ?",
                              {*c.days, c.order});
    }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    // "R05 text" of each row's findings, by row ("01.5.1"); the header's (R07) left out.
    static std::map<std::string, std::vector<std::string>>
    byRow(const RegulatoryReviewResult& review) {
        std::map<std::string, std::vector<std::string>> found;
        for (const Finding& f : review.findings)
            if (f.code != "R07")
                found[f.row].push_back(f.code + " " + cp1252ToUtf8(f.text));
        return found;
    }

    test::RecordingUi ui;
};

TEST_F(B2RulesTest, EachFormulaIsHeldToItsSubstancesLimits) {
    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    const RegulatoryReviewResult review = runRegulatoryReviewOf(ctx, bookKindB2(), prepared->rows);
    auto found = byRow(review);
    for (const Case& c : kCases) {
        const std::string row = "01." + std::to_string(c.order) + ".1";
        EXPECT_EQ(found[row], c.b2) << c.what;
        found.erase(row);
    }
    // The ready-made item: 45 days are within sibutramine's 60, and no dose is weighed.
    EXPECT_TRUE(found.empty()) << found.begin()->first;

    // The result carries the B2 rules it applied, none of which speaks of list "A".
    EXPECT_EQ(review.rules, regulatoryRules(ReviewRules::NotificationB2));
    ASSERT_EQ(review.rules.size(), 10u);
    EXPECT_EQ(review.rules.back().code, "R10");
    for (const RegulatoryRule& r : review.rules)
        for (const std::string& text : {r.text, r.basis}) {
            EXPECT_EQ(text.find("NRA"), std::string::npos) << r.code;
            EXPECT_EQ(text.find("\"A\""), std::string::npos) << r.code;
        }
}

TEST_F(B2RulesTest, TheABookIsReviewedByTheARulesAsBefore) {
    BookContext ctx = context();
    ASSERT_TRUE(prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31}));
    const RegulatoryReviewResult review = runRegulatoryReview(ctx, bookKindA());
    using Found = std::map<std::string, std::vector<std::string>>;
    EXPECT_EQ(byRow(review), (Found{{"01.50.1", {"R05 Tratamento de 45 dias (máximo 30)"}}}));
    EXPECT_EQ(review.rules, regulatoryRules(ReviewRules::NotificationA));
    EXPECT_EQ(review.rules.size(), 8u);
}

// A formula row whose order the suite no longer holds cannot be weighed: R09 says so.
TEST_F(B2RulesTest, AFormulaThatIsGoneIsNotWeighedSilently) {
    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    test::execute(db.main(), "delete from PEDIFORM where NPEDIDO = 4");
    const auto found = byRow(runRegulatoryReviewOf(ctx, bookKindB2(), prepared->rows));
    EXPECT_EQ(found.at("01.4.1"), std::vector<std::string>{"R09 Dose diária de Sibutramina não "
                                                           "verificada: fórmula não encontrada"});
}

TEST(B2Substances, AreKnownByCodeOrByTheirNameAsAWholeWord) {
    EXPECT_EQ(substanceNamed("07984", {})->name, std::string("Sibutramina"));
    EXPECT_EQ(substanceNamed(" 03850 ", {})->name, std::string("Femproporex"));
    EXPECT_EQ(substanceNamed("99999", {"cloridrato de ANFEPRAMONA"})->name,
              std::string("Anfepramona"));
    EXPECT_EQ(substanceNamed("", {"", *utf8ToCp1252("MAZÍNDOL 1 mg")})->name,
              std::string("Mazindol"));
    EXPECT_EQ(substanceNamed("", {"SIBUTRAMINAS", "femproporexina", "fentermina-x"})->name,
              std::string("Fentermina"));
    EXPECT_EQ(substanceNamed("02300", {"CLONAZEPAM"}), nullptr);
    // The table holds each figure once, with its source.
    for (const ControlledSubstance& s : b2Substances()) {
        EXPECT_GT(s.ddrMgPerDay, 0) << s.name;
        EXPECT_FALSE(s.dcbCodes.empty()) << s.name;
        EXPECT_NE(std::string(s.sources), "") << s.name;
    }
}

} // namespace
} // namespace rmnra
