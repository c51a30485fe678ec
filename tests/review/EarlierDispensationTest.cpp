// R08 over a small suite: the book's notification numbers looked for on the orders of the
// twelve calendar months before the book's month.

#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "book/RecordingUi.h"
#include "book/SuiteData.h"
#include "common/Cp1252.h"
#include "common/RegionalSettings.h"
#include "data/fb/Transaction.h"
#include "data/tables/EarlierNotifications.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"
#include "support/FirebirdFixture.h"

#include <algorithm>
#include <cstdlib>

namespace rmnra {
namespace {

constexpr const char* kCnpj = "11222333000181";

class EarlierDispensationTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        test::SuiteData s(db.main());
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("MORF", "S", "A1", "D01");
        s.catalogue("PMORF", "s", "A2", nullptr, "D01");
        s.catalogue("CLON", "S", "B1", "D02");
        s.catalogue("SIBU", "S", "B2", "D03");
        s.catalogue("LACT", "N", nullptr, nullptr);
        s.dcb("D01", "Sulfato de morfina");

        // The month (March 2024).
        month(s, "01", 1, {2024, 3, 4}, "N1"); // used two months earlier on another workstation
        s.component("01", 1, 1, "MORFINA 2", "MORF", 5.0, "mg"); // two rows, one finding
        month(s, "01", 2, {2024, 3, 5}, "N2");  // used again only in this month (R03)
        month(s, "01", 3, {2024, 3, 25}, "N2"); //
        month(s, "01", 5, {2024, 3, 6}, "N5");  // used 13 months earlier
        month(s, "01", 6, {2024, 3, 7}, "N6");  // used earlier on a B1 component only
        month(s, "01", 7, {2024, 3, 8}, "N7");  // used on the window's first day
        month(s, "01", 8, {2024, 3, 9}, "N8");  // used earlier as a quote, not an order
        s.order("01", 4, {2024, 3, 10}, "Pedido", "DR D", "444");
        s.item("01", 4, "PMORF", "Morfina 10 mg", "CX", 1.0, "N4", Date{2024, 3, 9});
        // A B2 formula of the month: in neither the "A" book nor its R08.
        s.order("01", 9, {2024, 3, 11}, "Pedido", "DR E", "555");
        s.formula("01", 9, 1, "CAPSULA", 30, 30, "N9", Date{2024, 3, 11});
        s.component("01", 9, 1, "SIBUTRAMINA", "SIBU", 10.0, "mg");

        // Before the month.
        earlier(s, "02", 10, {2024, 1, 15}, 3, "N1", "MORF"); // 2 months before: fires
        earlier(s, "01", 11, {2024, 4, 2}, 1, "N1", "MORF");  // after the month: not R08's
        earlier(s, "03", 12, {2023, 2, 28}, 1, "N5", "MORF"); // 13 months before: too old
        earlier(s, "02", 13, {2024, 2, 10}, 1, "N6", "CLON"); // B1 only
        earlier(s, "02", 14, {2024, 2, 11}, 1, "N6", "LACT"); // not controlled
        earlier(s, "03", 15, {2023, 3, 1}, 2, "N7", "MORF");  // the window's first day: fires
        // N8 on orders of another type only: the book walks type "Pedido" exactly.
        int other = 16;
        for (const char* type : {"Orcamento", "PEDIDO", "Pedido "}) {
            s.order("02", other, {2024, 2, 12}, type, "DR Q", "999");
            s.formula("02", other, 1, "CAPSULA", 30, 30, "N8", Date{2024, 2, 12});
            s.component("02", other++, 1, "MORFINA", "MORF", 10.0, "mg");
        }
        // A ready-made item of an order without formulas, on a third workstation: fires.
        s.order("03", 20, {2023, 12, 1}, "Pedido", "DR C", "333");
        s.item("03", 20, "PMORF", "Morfina 10 mg", "CX", 1.0, "N4", Date{2023, 11, 30});
        // The B2 number on a B2 formula before the month.
        earlier(s, "02", 21, {2024, 2, 1}, 1, "N9", "SIBU");
        s.commit();
    }
    void TearDown() override { unsetenv("ORVANTIS_HOME"); }

    static void month(test::SuiteData& s, const std::string& station, int n, Date date,
                      const char* number) {
        s.order(station, n, date, "Pedido", "DR A", "111");
        s.formula(station, n, 1, "CAPSULA", 30, 30, number, date);
        s.component(station, n, 1, "MORFINA", "MORF", 10.0, "mg");
    }
    static void earlier(test::SuiteData& s, const std::string& station, int n, Date date,
                        int formula, const char* number, const char* code) {
        s.order(station, n, date, "Pedido", "DR B", "222");
        s.formula(station, n, formula, "CAPSULA", 30, 30, number, date);
        s.component(station, n, formula, "SUBSTANCIA", code, 10.0, "mg");
    }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    test::RecordingUi ui;
};

TEST_F(EarlierDispensationTest, TheBookNamesTheEarlierOrdersOfItsNumbers) {
    BookContext ctx = context();
    ASSERT_TRUE(prepareBook(ctx, db.workArea()));

    std::vector<std::string> r08, r03;
    for (const Finding& f : runRegulatoryReview(ctx, bookKindA()).findings) {
        const std::string line = cp1252ToUtf8(findingLine(f));
        if (f.code == "R08")
            r08.push_back(line);
        if (f.code == "R03")
            r03.push_back(line);
    }
    std::sort(r08.begin(), r08.end()); // the book's order is the configured one's
    EXPECT_EQ(r08, (std::vector<std::string>{
                       "R08 01.1.1 Notificação N1 já dispensada no pedido 02.10, fórmula 3, de "
                       "15/01/2024",
                       "R08 01.4.0 Notificação N4 já dispensada no pedido 03.20, item Morfina 10 "
                       "mg, de 01/12/2023",
                       "R08 01.7.1 Notificação N7 já dispensada no pedido 03.15, fórmula 2, de "
                       "01/03/2023",
                   }));
    EXPECT_EQ(r03.size(), 2u); // N2 within the month stays R03's alone
}

// The B2 book's review looks for its numbers among the earlier B2 rows: N9, dispensed on a B2
// formula in February, gives R08 on the B2 row, and the "A" numbers give none there.
TEST_F(EarlierDispensationTest, TheB2BookNamesTheEarlierB2OrdersOfItsNumbers) {
    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->rows.size(), 1u);

    std::vector<std::string> r08;
    for (const Finding& f : runRegulatoryReviewOf(ctx, bookKindB2(), prepared->rows).findings)
        if (f.code == "R08")
            r08.push_back(cp1252ToUtf8(findingLine(f)));
    EXPECT_EQ(r08, std::vector<std::string>{"R08 01.9.1 Notificação N9 já dispensada no pedido "
                                            "02.21, fórmula 1, de 01/02/2024"});
}

TEST_F(EarlierDispensationTest, TheListIsAParameterOfTheQuery) {
    const Period march{{2024, 3, 1}, {2024, 3, 31}};
    const Period window = earlierDispensationWindow(march);
    EXPECT_EQ(window.first, (Date{2023, 3, 1}));
    EXPECT_EQ(window.last, (Date{2024, 2, 29}));

    fb::Transaction tx = db.main().startTransaction();
    auto numbers = [&](const char* list) {
        std::vector<std::string> found;
        for (const EarlierUse& u : readEarlierUses(tx, march, window, list))
            found.push_back(u.notification + "@" + u.station + "." + std::to_string(u.order));
        return found;
    };
    EXPECT_EQ(numbers("A"), (std::vector<std::string>{"N7@03.15", "N4@03.20", "N1@02.10"}));
    EXPECT_EQ(numbers("B2"), (std::vector<std::string>{"N9@02.21"}));
    EXPECT_TRUE(numbers("B1").size() == 1u && numbers("B1")[0] == "N6@02.13");
    tx.commit();
}

TEST_F(EarlierDispensationTest, TheWindowIsTheTwelveCalendarMonthsBefore) {
    const auto window = [](Date first, Date last) {
        const Period p = earlierDispensationWindow({first, last});
        return std::pair(p.first, p.last);
    };
    EXPECT_EQ(window({2024, 1, 1}, {2024, 1, 31}), std::pair(Date{2023, 1, 1}, Date{2023, 12, 31}));
    EXPECT_EQ(window({2026, 10, 1}, {2026, 10, 31}),
              std::pair(Date{2025, 10, 1}, Date{2026, 9, 30}));
    EXPECT_EQ(window({2024, 12, 1}, {2024, 12, 31}),
              std::pair(Date{2023, 12, 1}, Date{2024, 11, 30}));
}

} // namespace
} // namespace rmnra
