// R08's query, driven by the month's numbers or by the earlier period, against the query that
// read twelve months of orders with every formula and item of them, kept here as the reference.

#include "book/SuiteData.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/tables/EarlierNotifications.h"
#include "data/tables/FiledEarlierUses.h"
#include "review/RegulatoryRules.h"
#include "support/FirebirdFixture.h"

#include <algorithm>
#include <random>
#include <tuple>

namespace rmnra {
namespace {

std::string referenceDetailsOf(const char* table, const char* alias) {
    const std::string a = alias;
    return std::string(" from PEDIDOS p join ") + table + " " + a + " on " + a +
           ".ESTACAO = p.ESTACAO || '' and " + a +
           ".NPEDIDO = p.NPEDIDO + 0 where p.DATAPEDIDO between ? and ? and p.TIPOPEDIDO = ? "
           "and char_length(p.TIPOPEDIDO) = ? and " +
           a + ".NUMERONOTIFICACAO > ''";
}

std::string referenceQualifyingEntry(const std::string& code) {
    const std::string key = "substring(coalesce(" + code + ", '') from 1 for 13)";
    return "k.CODIGO = " + key + " and char_length(k.CODIGO) = char_length(" + key +
           ") and (k.CONTROLADA starting with 'S' or k.CONTROLADA starting with 's') "
           "and k.LISTA starting with ?";
}

// The query as it stood before it was driven by the month's numbers.
std::vector<EarlierUse> referenceEarlierUses(fb::Transaction& tx, const Period& month,
                                             const Period& earlier, const std::string& list) {
    const std::string sql =
        "select e.NUMERO, e.ESTACAO, e.NPEDIDO, e.NFORMULA, e.DESCRICAO, e.DATAPEDIDO "
        "from (select distinct NUMERO from ("
        "select f.NUMERONOTIFICACAO as NUMERO" +
        referenceDetailsOf("PEDIFORM", "f") + " union all select i.NUMERONOTIFICACAO" +
        referenceDetailsOf("ITENS", "i") +
        ")) m join ("
        "select f.NUMERONOTIFICACAO as NUMERO, p.ESTACAO, p.NPEDIDO, f.NFORMULA, "
        "cast(null as varchar(70)) as DESCRICAO, cast(null as varchar(20)) as CODPROD, "
        "p.DATAPEDIDO" +
        referenceDetailsOf("PEDIFORM", "f") +
        " union all select i.NUMERONOTIFICACAO, p.ESTACAO, p.NPEDIDO, null, i.DESCRICAO, "
        "i.CODPROD, p.DATAPEDIDO" +
        referenceDetailsOf("ITENS", "i") +
        " and not exists (select 1 from PEDIFORM g where g.ESTACAO = p.ESTACAO and "
        "g.NPEDIDO = p.NPEDIDO)) e on e.NUMERO = m.NUMERO "
        "where (e.NFORMULA is not null and exists (select 1 from COMPEDID c join COMPONEN k "
        "on " +
        referenceQualifyingEntry("c.CODIGOCOMP") +
        " where c.ESTACAO = e.ESTACAO and c.NPEDIDO = e.NPEDIDO and c.NFORMULA = e.NFORMULA "
        "and char_length(c.COMPONENTE) > 0 and m.NUMERO = e.NUMERO)) "
        "or (e.NFORMULA is null and char_length(e.DESCRICAO) > 0 and exists (select 1 from "
        "COMPONEN k where " +
        referenceQualifyingEntry("e.CODPROD") +
        " and m.NUMERO = e.NUMERO)) "
        "order by e.DATAPEDIDO, e.ESTACAO, e.NPEDIDO, e.NFORMULA, e.DESCRICAO";
    const std::string type = "Pedido";
    std::vector<fb::Value> params;
    for (const Period* p : {&month, &month, &earlier, &earlier})
        params.insert(params.end(), {p->first, p->last, type, std::int64_t(type.size())});
    params.insert(params.end(), {list, list});
    std::vector<EarlierUse> uses;
    for (const fb::Row& r : tx.query(sql, params)) {
        EarlierUse u;
        u.notification = r[0].textOr();
        u.station = r[1].textOr();
        u.order = r[2].integerOr();
        if (!r[3].isNull())
            u.formula = r[3].integerOr();
        u.item = r[4].textOr();
        if (r[5].isDate())
            u.date = r[5].date();
        uses.push_back(std::move(u));
    }
    return uses;
}

// Sorted on every field: rows that tie on the query's order may come in either order.
std::vector<EarlierUse> sorted(std::vector<EarlierUse> uses) {
    const auto key = [](const EarlierUse& u) {
        return std::tie(u.date, u.station, u.order, u.formula, u.item, u.notification);
    };
    std::sort(uses.begin(), uses.end(),
              [&](const EarlierUse& a, const EarlierUse& b) { return key(a) < key(b); });
    return uses;
}

const Period kMonth{{2024, 3, 1}, {2024, 3, 31}};

class EarlierUsesEquivalenceTest : public test::FirebirdTest {
protected:
    // A suite with a catalogue of tricky entries and `months` months of orders before March
    // 2024 (and one after), numbers drawn from a small pool with spaces added, so that many
    // are shared between the month and its history.
    void fill(std::uint32_t seed, int ordersPerMonth, int months) {
        test::SuiteData s(db.main());
        const fb::Value null;
        s.catalogue("Q1", "S", "A", "D1");
        s.catalogue("Q2", "s", "A1", "D2");
        s.catalogue("TRL ", "Sim", "A2", "D1");
        s.catalogue("ABCDEFGHIJKLM", "S", "A", "D1");
        s.catalogue("B2X", "S", "B2", "D3");
        s.catalogue("B2Y", "s", "b2", "D3");
        s.catalogue("", "S", "A", "D1");
        s.catalogue("N1", "N", "A", "D1");
        s.catalogue("N2", null, "A", "D1");
        s.catalogue("N3", "S", null, "D1");
        s.catalogue("N4", "S", " A", "D1");
        const std::vector<fb::Value> codes = {
            "Q1", "Q1 ", "Q2", "TRL", "TRL ", "ABCDEFGHIJKLMZ", "B2X", "B2Y", "", null,
            "N1", "N2",  "N3", "N4",  "q1",   "NOWHERE"};
        const std::vector<fb::Value> types = {"Pedido", "Pedido",  "Pedido",   "Pedido",
                                              "PEDIDO", "Pedido ", "Orcamento"};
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
            if (k % 11 == 0)
                n = " " + n;
            return n;
        };
        int n = 0;
        for (int m = 0; m <= months + 1; ++m) {
            // m = 0: the month after; 1: the book's month; then the months before it.
            const int monthsBack = m - 1;
            int year = 2024, monthOfYear = 3 - monthsBack;
            while (monthOfYear < 1) {
                monthOfYear += 12;
                --year;
            }
            for (int o = 0; o < ordersPerMonth; ++o) {
                const std::string station = random() % 3 ? "01" : "02";
                ++n;
                s.order(station, n, Date{year, monthOfYear, 1 + int(random() % 28)}, pick(types),
                        "DR", "1");
                const int formulas = int(random() % 3);
                for (int f = 1; f <= formulas; ++f) {
                    s.formula(station, n, f, "CAPSULA", 30, 30, number(), null);
                    for (int c = int(random() % 3); c >= 0; --c)
                        s.component(station, n, f,
                                    c == 0 && random() % 5 == 0 ? "" : "C" + std::to_string(c),
                                    pick(codes), 1.0, "mg");
                }
                std::vector<std::string> itemCodes;
                for (int i = int(random() % 3); i > 0; --i) {
                    // Part of the item's key: never empty, never repeated as the server
                    // compares (trailing spaces ignored).
                    const std::string code = pick(codes).textOr();
                    const std::string key = code.substr(0, code.find_last_not_of(' ') + 1);
                    if (key.empty() ||
                        std::find(itemCodes.begin(), itemCodes.end(), key) != itemCodes.end())
                        continue;
                    itemCodes.push_back(key);
                    s.item(station, n, code, random() % 6 ? fb::Value("ITEM") : "", "CX", 1.0,
                           number(), null);
                }
            }
        }
        s.commit();
    }

    void expectSameUses() {
        fb::Transaction tx = db.main().startTransaction();
        const Period window = earlierDispensationWindow(kMonth);
        for (const char* list : {"A", "B2"}) {
            SCOPED_TRACE(list);
            const auto reference = sorted(referenceEarlierUses(tx, kMonth, window, list));
            ASSERT_FALSE(reference.empty());
            EXPECT_EQ(sorted(readEarlierUses(tx, kMonth, window, list)), reference);
            for (auto driver :
                 {EarlierUsesDriver::MonthsNumbers, EarlierUsesDriver::EarlierPeriod}) {
                SCOPED_TRACE(driver == EarlierUsesDriver::MonthsNumbers ? "numbers" : "period");
                EXPECT_EQ(sorted(readEarlierUses(tx, kMonth, window, list, driver)), reference);
            }
            // Apart periods, as the months no filed book covers, in one query: what the
            // reference finds in each.
            const std::vector<Period> apart =
                periodsWithout(window, {{6, 2023}, {7, 2023}, {1, 2024}});
            ASSERT_EQ(apart.size(), 3u);
            std::vector<EarlierUse> inApart;
            for (const Period& p : apart)
                for (EarlierUse& u : referenceEarlierUses(tx, kMonth, p, list))
                    inApart.push_back(std::move(u));
            ASSERT_LT(inApart.size(), reference.size());
            EXPECT_EQ(sorted(readEarlierUses(tx, kMonth, apart, list, readSuiteIndexes(tx))),
                      sorted(inApart));
        }
        tx.commit();
    }
};

TEST_F(EarlierUsesEquivalenceTest, FindsWhatTheReferenceFindsOnRandomMonthsWithHistory) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        if (seed > 1)
            for (const char* table : {"COMPEDID", "PEDIFORM", "ITENS", "PEDIDOS", "COMPONEN"})
                test::execute(db.main(), std::string("delete from ") + table);
        fill(seed, 25, 14);
        expectSameUses();
    }
}

// A suite's own indexes change the plan, never what is found.
TEST_F(EarlierUsesEquivalenceTest, FindsTheSameWithTheSuitesOwnIndexes) {
    fill(7, 25, 14);
    {
        fb::Transaction tx = db.main().startTransaction();
        const SuiteIndexes none = readSuiteIndexes(tx);
        EXPECT_FALSE(none.firstOrder);
        EXPECT_FALSE(none.notificationNumbers);
        tx.commit();
    }
    db.main().executeImmediate("create index SUITE_DATAPEDIDO on PEDIDOS (DATAPEDIDO)");
    expectSameUses();
    db.main().executeImmediate("create index SUITE_NOTIF_F on PEDIFORM (NUMERONOTIFICACAO)");
    db.main().executeImmediate("create index SUITE_NOTIF_I on ITENS (NUMERONOTIFICACAO)");
    {
        fb::Transaction tx = db.main().startTransaction();
        const SuiteIndexes both = readSuiteIndexes(tx);
        ASSERT_TRUE(both.firstOrder);
        EXPECT_EQ(std::pair(both.firstOrder->year, both.firstOrder->month), std::pair(2023, 1));
        EXPECT_TRUE(both.notificationNumbers);
        tx.commit();
    }
    expectSameUses();
}

TEST(EarlierUsesDriverTest, FollowsTheSuitesIndexesThenThePlan) {
    const std::string hashed =
        "PLAN (G INDEX (RDB$PRIMARY2))\nPLAN SORT (JOIN (HASH (X F NATURAL, X I NATURAL, SORT "
        "(JOIN (M P NATURAL, M F INDEX (RDB$PRIMARY2)))), P INDEX (RDB$PRIMARY1)))";
    // A server without hash joins; the month's numbers leading, the details hashed whole.
    const std::string merged = "PLAN (G INDEX (RDB$PRIMARY2))\nPLAN SORT (JOIN (MERGE (SORT (X F "
                               "NATURAL, X I NATURAL), SORT (JOIN (M P NATURAL, M F INDEX "
                               "(RDB$PRIMARY2)))), P INDEX (RDB$PRIMARY1)))";
    const std::string detailsHashed =
        "PLAN SORT (JOIN (HASH (SORT (JOIN (M P NATURAL, M F INDEX (RDB$PRIMARY2))), X F "
        "NATURAL, X I NATURAL), P INDEX (RDB$PRIMARY1)))";
    const Period window = earlierDispensationWindow(kMonth); // March 2023 to February 2024
    const struct {
        SuiteIndexes indexes;
        const std::string& plan;
        EarlierUsesDriver driver;
    } cases[] = {
        {{}, hashed, EarlierUsesDriver::MonthsNumbers},
        {{}, merged, EarlierUsesDriver::EarlierPeriod},
        {{}, detailsHashed, EarlierUsesDriver::EarlierPeriod},
        {{}, "", EarlierUsesDriver::EarlierPeriod},
        // Orders since within the window or a year before it: the hash join still pays.
        {{.firstOrder = Date{2023, 6, 1}}, hashed, EarlierUsesDriver::MonthsNumbers},
        {{.firstOrder = Date{2022, 3, 1}}, hashed, EarlierUsesDriver::MonthsNumbers},
        // More years than the window: the period by the index on the date.
        {{.firstOrder = Date{2022, 2, 28}}, hashed, EarlierUsesDriver::EarlierPeriod},
        {{.firstOrder = Date{2020, 1, 1}}, merged, EarlierUsesDriver::EarlierPeriod},
        {{.firstOrder = Date{2020, 1, 1}, .notificationNumbers = true},
         merged,
         EarlierUsesDriver::MonthsNumbersIndexed},
        {{.firstOrder = std::nullopt, .notificationNumbers = true},
         "",
         EarlierUsesDriver::MonthsNumbersIndexed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseEarlierUsesDriver(c.indexes, c.plan, window), c.driver) << c.plan;
}

} // namespace
} // namespace rmnra
