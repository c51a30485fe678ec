// R08 over the months the pharmacy filed: their numbers are read from the filed books, the
// other months' from the orders; a book filed and left alone finds what the orders find.

#include "data/tables/FiledEarlierUses.h"

#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "book/RecordingUi.h"
#include "book/SuiteData.h"
#include "common/Cp1252.h"
#include "common/RegionalSettings.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "filing/RecordFiling.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"
#include "support/FirebirdFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace rmnra {
namespace {

constexpr const char* kCnpj = "11222333000181";

class FiledEarlierUsesTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
    }
    void TearDown() override { unsetenv("ORVANTIS_HOME"); }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    // The book the orders give for a month, as it would be filed.
    std::vector<BookRow> bookOf(int year, int month) {
        BookContext ctx = context();
        EXPECT_TRUE(
            prepareBookOfPeriod(ctx, {year, month, 1}, {year, month, daysInMonth(year, month)}));
        fb::Transaction tx = db.main().startTransaction();
        std::vector<BookRow> rows = readBookRows(tx, kCnpj, "");
        tx.commit();
        return rows;
    }

    void file(int year, int month, std::vector<BookRow> rows, const std::string& list = "A",
              const std::string& cnpj = kCnpj, const std::string& reason = {}) {
        FilingRequest r;
        r.cnpj = cnpj;
        r.list = list;
        r.month = month;
        r.year = year;
        r.handedIn = Date{2024, 3, 5};
        r.protocol = "P-" + std::to_string(year) + "-" + std::to_string(month);
        r.reason = reason;
        r.user = "FARMACEUTICA";
        r.workstation = "01";
        r.version = "1.0.0.0";
        r.recordedAt = Timestamp{Date{2024, 3, 5}, Time{10, 0, 0, 0}};
        r.header = filingHeaderOf(RegistrationFields{});
        r.rows = std::move(rows);
        r.pdf = "%PDF-1.4 stand-in";
        recordFiling(db.main(), r);
    }

    void fileFromOrders(int year, int month) { file(year, month, bookOf(year, month)); }

    // The review of March 2024's book, prepared afresh: every finding, or R08's lines alone.
    std::vector<Finding> review() {
        BookContext ctx = context();
        EXPECT_TRUE(prepareBook(ctx, db.workArea()));
        return runRegulatoryReview(ctx, bookKindA()).findings;
    }
    std::vector<std::string> r08() {
        std::vector<std::string> lines;
        for (const Finding& f : review())
            if (f.code == "R08")
                lines.push_back(cp1252ToUtf8(findingLine(f)));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    test::RecordingUi ui;
};

// March 2024 and its history: N1 on order 02.10 in January, N4 on a ready-made item in
// December, N7 on the window's first day.
class FiledBooksTest : public FiledEarlierUsesTest {
protected:
    void SetUp() override {
        FiledEarlierUsesTest::SetUp();
        test::SuiteData s(db.main());
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("MORF", "S", "A1", "D01");
        s.catalogue("PMORF", "s", "A2", nullptr, "D01");
        s.dcb("D01", "Sulfato de morfina");
        formula(s, "01", 1, {2024, 3, 4}, 1, "N1");
        formula(s, "01", 4, {2024, 3, 5}, 1, "N4");
        formula(s, "01", 7, {2024, 3, 8}, 1, "N7");
        formula(s, "02", 10, {2024, 1, 15}, 3, "N1");
        s.component("02", 10, 3, "MORFINA 2", "MORF", 5.0, "mg"); // one use, two book rows
        s.order("03", 20, {2023, 12, 1}, "Pedido", "DR C", "333");
        s.item("03", 20, "PMORF", "Morfina 10 mg", "CX", 1.0, "N4", Date{2023, 11, 30});
        formula(s, "03", 15, {2023, 3, 1}, 2, "N7");
        s.commit();
    }

    static void formula(test::SuiteData& s, const std::string& station, int n, Date date,
                        int formula, const char* number) {
        s.order(station, n, date, "Pedido", "DR A", "111");
        s.formula(station, n, formula, "CAPSULA", 30, 30, number, date);
        s.component(station, n, formula, "MORFINA", "MORF", 10.0, "mg");
    }

    void deleteOrder(const std::string& station, int n) {
        for (const char* table : {"COMPEDID", "PEDIFORM", "ITENS", "PEDIDOS"})
            test::execute(db.main(), std::string("delete from ") + table + " where ESTACAO = '" +
                                         station + "' and NPEDIDO = " + std::to_string(n));
    }

    const std::string n1Scanned =
        "R08 01.1.1 Notificação N1 já dispensada no pedido 02.10, fórmula 3, de 15/01/2024";
    const std::string n4Scanned = "R08 01.4.1 Notificação N4 já dispensada no pedido 03.20, item "
                                  "Morfina 10 mg, de 01/12/2023";
    const std::string n7Scanned =
        "R08 01.7.1 Notificação N7 já dispensada no pedido 03.15, fórmula 2, de 01/03/2023";
};

// January filed, then its order deleted: the filed book still holds the number; December
// and March 2023, not filed, are read from the orders.
TEST_F(FiledBooksTest, AFiledBookHoldsTheNumberAfterItsOrderIsGone) {
    EXPECT_EQ(r08(), (std::vector<std::string>{n1Scanned, n4Scanned, n7Scanned}));
    fileFromOrders(2024, 1);
    deleteOrder("02", 10);
    EXPECT_EQ(r08(), (std::vector<std::string>{
                         "R08 01.1.1 Notificação N1 já dispensada no pedido 02.10, fórmula 3, "
                         "livro entregue de JANEIRO/2024",
                         n4Scanned, n7Scanned}));
}

// Only the current filing of the pharmacy's own list counts, and a filed month is never
// read from the orders again.
TEST_F(FiledBooksTest, OnlyTheCurrentFilingOfTheListAndPharmacyCounts) {
    const std::vector<BookRow> december = bookOf(2023, 12);
    ASSERT_EQ(december.size(), 1u);
    file(2023, 12, december, "B2");
    file(2023, 12, december, "A", "99888777000166");
    deleteOrder("03", 20);
    EXPECT_EQ(r08(), (std::vector<std::string>{n1Scanned, n7Scanned}));

    file(2023, 12, december);
    EXPECT_EQ(r08(), (std::vector<std::string>{
                         n1Scanned,
                         "R08 01.4.1 Notificação N4 já dispensada no pedido 03.20, item Morfina "
                         "10 mg, livro entregue de DEZEMBRO/2023",
                         n7Scanned}));

    // Filed again without the row: the later filing is the month's book.
    file(2023, 12, {}, "A", kCnpj, "Pedido cancelado");
    EXPECT_EQ(r08(), (std::vector<std::string>{n1Scanned, n7Scanned}));
}

// A month filed with nothing carrying the numbers is still not read from the orders: an
// order added to it after filing is no earlier dispensation of the filed record.
TEST_F(FiledBooksTest, AFiledMonthIsNotReadFromTheOrders) {
    fileFromOrders(2023, 6);
    test::SuiteData s(db.main());
    formula(s, "02", 30, {2023, 6, 10}, 1, "N1");
    formula(s, "02", 31, {2023, 7, 10}, 1, "N1");
    s.commit();
    EXPECT_EQ(r08(), (std::vector<std::string>{
                         n1Scanned,
                         "R08 01.1.1 Notificação N1 já dispensada no pedido 02.31, fórmula 1, de "
                         "10/07/2023",
                         n4Scanned, n7Scanned}));
}

// The B2 book is not stored: its numbers are the month's orders', looked up in the B2 filings.
TEST_F(FiledBooksTest, TheB2BookReadsTheFiledB2Books) {
    test::SuiteData s(db.main());
    s.catalogue("SIBU", "S", "B2", "D03");
    s.order("01", 9, {2024, 3, 11}, "Pedido", "DR E", "555");
    s.formula("01", 9, 1, "CAPSULA", 30, 30, "N9", Date{2024, 3, 11});
    s.component("01", 9, 1, "SIBUTRAMINA", "SIBU", 10.0, "mg");
    s.order("02", 21, {2024, 2, 1}, "Pedido", "DR B", "222");
    s.formula("02", 21, 1, "CAPSULA", 30, 30, "N9", Date{2024, 2, 1});
    s.component("02", 21, 1, "SIBUTRAMINA", "SIBU", 10.0, "mg");
    s.commit();
    BookRow filedRow;
    filedRow.NUMERONOTIFICACAO = "N9";
    filedRow.ESTACAO = "02";
    filedRow.NPEDIDO = "21";
    filedRow.NFORMULA = "1";
    filedRow.CNPJ = kCnpj;
    file(2024, 2, {filedRow}, "B2");
    deleteOrder("02", 21);

    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    std::vector<std::string> lines;
    for (const Finding& f : runRegulatoryReviewOf(ctx, bookKindB2(), prepared->rows).findings)
        if (f.code == "R08")
            lines.push_back(cp1252ToUtf8(findingLine(f)));
    EXPECT_EQ(lines, std::vector<std::string>{"R08 01.9.1 Notificação N9 já dispensada no pedido "
                                              "02.21, fórmula 1, livro entregue de "
                                              "FEVEREIRO/2024"});
}

// The month's numbers lead; each is looked up in the filing record's index on the line's number,
// never by reading every filed row.
TEST_F(FiledBooksTest, TheFiledRowsComeThroughTheIndexOnTheirNumber) {
    fileFromOrders(2024, 1);
    fb::Transaction tx = db.main().startTransaction();
    EarlierUsesRequest request;
    request.cnpj = kCnpj;
    request.listPrefix = "A";
    request.month = Period{{2024, 3, 1}, {2024, 3, 31}};
    request.earlier = earlierDispensationWindow(request.month);
    const std::string plan = filedEarlierUsesPlan(tx, request, wholeMonthsOf(request.earlier));
    EXPECT_NE(plan.find("L INDEX (RMNRA_ENTREGA_LINHA_NUMERO)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("L NATURAL"), std::string::npos) << plan;
    tx.commit();
}

TEST(FiledEarlierUsesPeriods, TheWindowLessItsFiledMonths) {
    const Period window{{2023, 3, 1}, {2024, 2, 29}};
    const std::vector<FiledMonth> whole = wholeMonthsOf(window);
    ASSERT_EQ(whole.size(), 12u);
    EXPECT_EQ(whole.front(), (FiledMonth{3, 2023}));
    EXPECT_EQ(whole.back(), (FiledMonth{2, 2024}));
    // A window that does not start on a first day leaves its first month out.
    EXPECT_EQ(wholeMonthsOf({{2023, 3, 2}, {2023, 5, 31}}),
              (std::vector<FiledMonth>{{4, 2023}, {5, 2023}}));

    using Periods = std::vector<std::pair<Date, Date>>;
    const auto without = [&](const std::vector<FiledMonth>& months) {
        Periods left;
        for (const Period& p : periodsWithout(window, months))
            left.emplace_back(p.first, p.last);
        return left;
    };
    EXPECT_EQ(without({}), (Periods{{{2023, 3, 1}, {2024, 2, 29}}}));
    EXPECT_EQ(without(whole), Periods{});
    EXPECT_EQ(without({{3, 2023}, {4, 2023}}), (Periods{{{2023, 5, 1}, {2024, 2, 29}}}));
    EXPECT_EQ(without({{5, 2023}, {1, 2024}}), (Periods{{{2023, 3, 1}, {2023, 4, 30}},
                                                        {{2023, 6, 1}, {2023, 12, 31}},
                                                        {{2024, 2, 1}, {2024, 2, 29}}}));
    EXPECT_EQ(without({{2, 2024}}), (Periods{{{2023, 3, 1}, {2024, 1, 31}}}));
}

// Random months with history, as R08's equivalence test draws them, the book of each
// earlier month filed as the orders give it: the same findings, codes and rows, as the orders
// alone, with some months filed and with all; only R08's texts say where a number came from.
// No number starts with a space here: the orders match an earlier " N1" to a book's "N1" only
// where some order of the month, in the book or not, carries " N1" itself; the filed books
// are looked up by the stored book's own numbers.
class FiledEquivalenceTest : public FiledEarlierUsesTest {
protected:
    void fill(std::uint32_t seed, int ordersPerMonth, int months) {
        test::SuiteData s(db.main());
        const fb::Value null;
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("Q1", "S", "A", "D1");
        s.catalogue("Q2", "s", "A1", "D2");
        s.catalogue("TRL ", "Sim", "A2", "D1");
        s.catalogue("ABCDEFGHIJKLM", "S", "A", "D1");
        s.catalogue("B2X", "S", "B2", "D3");
        s.catalogue("N1", "N", "A", "D1");
        s.catalogue("N4", "S", " A", "D1");
        const std::vector<fb::Value> codes = {"Q1",  "Q1 ", "Q2", "TRL", "TRL ", "ABCDEFGHIJKLMZ",
                                              "B2X", "",    null, "N1",  "N4",   "q1"};
        const std::vector<fb::Value> types = {"Pedido", "Pedido", "Pedido", "PEDIDO", "Orcamento"};
        std::mt19937 random(seed);
        auto pick = [&](const auto& v) -> const auto& {
            return v[random() % v.size()];
        };
        auto number = [&]() -> fb::Value {
            const int k = int(random() % 40);
            if (k == 0)
                return null;
            if (k == 1)
                return "";
            std::string n = "NT" + std::to_string(k % 25);
            if (k % 7 == 0)
                n += " ";
            return n;
        };
        int n = 0;
        for (int m = 0; m <= months + 1; ++m) {
            const int monthsBack = m - 1; // -1: the month after; 0: the book's month
            int year = 2024, monthOfYear = 3 - monthsBack;
            while (monthOfYear < 1) {
                monthOfYear += 12;
                --year;
            }
            for (int o = 0; o < ordersPerMonth; ++o) {
                const std::string station = random() % 3 ? "01" : "02";
                ++n;
                const Date date{year, monthOfYear, 1 + int(random() % 28)};
                s.order(station, n, date, pick(types), "DR", "1");
                const int formulas = int(random() % 3);
                for (int f = 1; f <= formulas; ++f) {
                    s.formula(station, n, f, "CAPSULA", 30, 30, number(), date);
                    for (int c = int(random() % 3); c >= 0; --c)
                        s.component(station, n, f, "C" + std::to_string(c), pick(codes), 1.0, "mg");
                }
                if (formulas == 0 && random() % 2)
                    s.item(station, n, pick(codes).textOr(), "ITEM", "CX", 1.0, number(), date);
            }
        }
        s.commit();
    }

    // Code and row of every finding, with the text where it does not name a source.
    static std::vector<std::string> keysOf(const std::vector<Finding>& findings) {
        std::vector<std::string> keys;
        for (const Finding& f : findings)
            keys.push_back(f.code + " " + f.row + (f.code == "R08" ? "" : " " + f.text));
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    static size_t filedOnes(const std::vector<Finding>& findings) {
        return size_t(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
            return f.text.find("livro entregue de") != std::string::npos;
        }));
    }
};

TEST_F(FiledEquivalenceTest, FiledMonthsFindWhatTheOrdersFind) {
    fill(11, 30, 14);
    const std::vector<Finding> scanned = review();
    const size_t r08 = size_t(std::count_if(scanned.begin(), scanned.end(),
                                            [](const Finding& f) { return f.code == "R08"; }));
    ASSERT_GT(r08, 5u);
    EXPECT_EQ(filedOnes(scanned), 0u);

    const std::vector<FiledMonth> window =
        wholeMonthsOf(earlierDispensationWindow({{2024, 3, 1}, {2024, 3, 31}}));
    // Every other month: the orders are read over apart periods.
    for (size_t i = 0; i < window.size(); i += 2)
        fileFromOrders(window[i].year, window[i].month);
    const std::vector<Finding> partly = review();
    EXPECT_EQ(keysOf(partly), keysOf(scanned));
    EXPECT_GT(filedOnes(partly), 0u);
    EXPECT_LT(filedOnes(partly), r08);

    for (size_t i = 1; i < window.size(); i += 2)
        fileFromOrders(window[i].year, window[i].month);
    const std::vector<Finding> filed = review();
    EXPECT_EQ(keysOf(filed), keysOf(scanned));
    EXPECT_EQ(filedOnes(filed), r08);
}

} // namespace
} // namespace rmnra
