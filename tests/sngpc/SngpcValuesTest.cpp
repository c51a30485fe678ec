// The readings the check rests on: the file's dates and decimals, the book's quantities and
// the doses of its presentations, converted to the SNGPC's units.

#include "sngpc/SngpcValues.h"

#include "sngpc/SngpcDose.h"

#include <cmath>
#include <gtest/gtest.h>

namespace rmnra::sngpc {
namespace {

TEST(SngpcValues, DatesOfTheFile) {
    EXPECT_EQ(dateOf("2026-10-05"), (Date{2026, 10, 5}));
    EXPECT_EQ(dateOf(" 2026-02-28Z "), (Date{2026, 2, 28}));
    EXPECT_EQ(dateOf("2026-10-05-03:00"), (Date{2026, 10, 5}));
    for (const char* bad : {"", "2026-13-40", "2026-02-29", "05/10/2026", "2026-10-5",
                            "2026-10-05T10:00", "0000-01-01", "2026-1a-05"})
        EXPECT_FALSE(dateOf(bad)) << bad;
}

TEST(SngpcValues, DecimalsOfTheFile) {
    EXPECT_EQ(decimalOf("30"), 30.0);
    EXPECT_EQ(decimalOf("30.000"), 30.0);
    EXPECT_EQ(decimalOf("0,5"), 0.5);
    EXPECT_EQ(decimalOf(".5"), 0.5);
    EXPECT_EQ(decimalOf("+2"), 2.0);
    for (const char* bad : {"", "1,2,3", "1.000,5", "abc", "1e3", "-1", "3 cx", "."})
        EXPECT_FALSE(decimalOf(bad)) << bad;
}

TEST(SngpcValues, NumbersAtTheStartOfBookTexts) {
    std::string rest;
    EXPECT_EQ(leadingNumber("30 CAP", &rest), 30.0);
    EXPECT_EQ(rest, "CAP");
    EXPECT_EQ(leadingNumber(",5 cx"), 0.5);
    EXPECT_EQ(leadingNumber("1,5 cx"), 1.5);
    const auto tiny = leadingNumber("1,5E-7 g", &rest);
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(sameNumber(*tiny, 1.5e-7));
    EXPECT_EQ(rest, "g");
    EXPECT_FALSE(leadingNumber("cx"));
    EXPECT_FALSE(leadingNumber(""));
}

TEST(SngpcValues, CodesCompareAsNumbersWhenTheyAreDigits) {
    EXPECT_EQ(comparableCode("06093"), comparableCode("6093"));
    EXPECT_EQ(comparableCode(" crm "), "CRM");
    EXPECT_NE(comparableCode("SP01"), comparableCode("SP1"));
    EXPECT_EQ(comparableCode("000"), "0");
}

TEST(SngpcValues, NumberTexts) {
    EXPECT_EQ(numberText(30), "30");
    EXPECT_EQ(numberText(0.01), "0,01");
    EXPECT_EQ(numberText(2.5), "2,5");
    EXPECT_EQ(numberText(1.5e-7), "1,5e-07");
    EXPECT_EQ(dayText(Date{2026, 1, 2}), "02/01/2026");
}

struct DoseCase {
    const char* presentation;
    DoseKind kind;
    double amount;
};

TEST(SngpcDose, PresentationsInTheSngpcUnits) {
    const DoseCase cases[] = {
        {"CAP e 10 mg", DoseKind::Mass, 0.01},      {"CAP e 0,01 g", DoseKind::Mass, 0.01},
        {"CAP e 250 mcg", DoseKind::Mass, 0.00025}, {"CAP e 250 \xB5g", DoseKind::Mass, 0.00025},
        {"CAP e 1 KG", DoseKind::Mass, 1000},       {"SOL e 5 ml", DoseKind::Volume, 5},
        {"SOL e 5 mL.", DoseKind::Volume, 5},       {"CAP e 1000 UI", DoseKind::Units, 1000},
        {"CAP e 2,5 mg", DoseKind::Mass, 0.0025},   {"CAP e 1,5E-4 g", DoseKind::Mass, 0.00015},
    };
    for (const DoseCase& c : cases) {
        const auto dose = presentationDose(c.presentation);
        ASSERT_TRUE(dose) << c.presentation;
        EXPECT_EQ(dose->kind, c.kind) << c.presentation;
        EXPECT_TRUE(sameNumber(dose->amount, c.amount)) << c.presentation << " " << dose->amount;
    }
    for (const char* bad : {"cx", "CAP e mg", "CAP e 10 colheres", "CAP 10 mg", ""})
        EXPECT_FALSE(presentationDose(bad)) << bad;
    EXPECT_TRUE(sngpcDose(0.01, 1));
    EXPECT_FALSE(sngpcDose(0.01, 4));
}

} // namespace
} // namespace rmnra::sngpc
