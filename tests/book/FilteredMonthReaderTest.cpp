#include "MonthFixture.h"
#include "book/BookScan.h"
#include "book/CataloguePrefetch.h"
#include "data/tables/DbCatalogue.h"
#include "data/tables/MonthReader.h"

#include <algorithm>
#include <functional>
#include <random>

namespace rmnra {
namespace {

// What a walk of the month gives: the rows in the walk's order, the corrections, and what the
// progress panel shows.
struct WalkOutcome {
    ScanResult scan;
    std::vector<std::string> labels;
    std::vector<int> positions;
    size_t components = 0;
    size_t items = 0;
};

WalkOutcome walk(fb::Attachment& db, OrderSelection selection, DetailFilter filter) {
    const bool items = selection == OrderSelection::PedidoTypeSorted;
    auto tx = db.startTransaction();
    MonthReader reader(tx, Period{{2024, 3, 1}, {2024, 3, 31}}, selection, "A", filter);
    std::vector<OrderRecord> orders = reader.readOrders();
    reader.readDetails(orders, items ? OrderItems::Read : OrderItems::Skipped);
    DbCatalogue catalogue(tx);
    prefetchCatalogue(catalogue, orders, bookKindA());
    test::RecordingUi ui;
    WalkOutcome out;
    out.scan =
        BookScan(catalogue, ui,
                 ScanOptions{.kind = bookKindA(), .scanItems = items, .processEvents = items},
                 test::kCnpj)
            .run(orders);
    tx.commit();
    out.labels = ui.labels;
    out.positions = ui.positions;
    for (const auto& o : orders) {
        out.items += o.items.size();
        for (const auto& f : o.formulas)
            out.components += f.components.size();
    }
    return out;
}

// The filtered reader must give the book, the corrections and the progress of the reader that
// hands out every component and item, for the preparation (orders of type "Pedido", sorted,
// items read) and the correction (every type, server's order, no items).
void expectSameWalks(fb::Attachment& db) {
    for (auto selection : {OrderSelection::PedidoTypeSorted, OrderSelection::AllTypesUnsorted}) {
        SCOPED_TRACE(selection == OrderSelection::PedidoTypeSorted ? "preparation" : "correction");
        const WalkOutcome all = walk(db, selection, DetailFilter::Everything);
        ASSERT_FALSE(all.scan.rows.empty());
        ASSERT_FALSE(all.scan.corrections.empty());
        // Joined with the hashed codes (as the server plans it here) and looked up per row.
        for (auto filter : {DetailFilter::QualifyingCodes, DetailFilter::QualifyingCodesLookedUp}) {
            SCOPED_TRACE(filter == DetailFilter::QualifyingCodes ? "joined" : "looked up");
            const WalkOutcome filtered = walk(db, selection, filter);
            EXPECT_EQ(filtered.scan.rows, all.scan.rows);
            EXPECT_EQ(filtered.scan.corrections, all.scan.corrections);
            EXPECT_EQ(filtered.labels, all.labels);
            EXPECT_EQ(filtered.positions, all.positions);
            EXPECT_LT(filtered.components, all.components) << "nothing was filtered";
        }
    }
}

using FilteredMonthReaderTest = test::MonthFixture;

// The reader joins the qualifying codes only where the server's plan keeps the rows in the
// order of the look-up per row; any other plan falls back to the look-up.
TEST(HashJoinPlanTest, KeepsTheJoinOnlyWhenTheMonthLeads) {
    const struct {
        const char* plan;
        bool kept;
    } cases[] = {
        {"PLAN HASH (JOIN (P NATURAL, C INDEX (RDB$PRIMARY3)), SORT (Q K NATURAL))", true},
        {"PLAN HASH (JOIN (P NATURAL, C INDEX (PK_COMPEDID)), Q K ORDER PK_COMPONEN)", true},
        {"PLAN HASH (JOIN (P INDEX (IDX_DATAPEDIDO), C INDEX (PK_COMPEDID)), SORT (Q K NATURAL))",
         true},
        {"PLAN HASH (JOIN (P NATURAL, C ORDER PK_COMPEDID), SORT (Q K NATURAL))", false},
        {"PLAN HASH (JOIN (P NATURAL, C INDEX (PK_COMPEDID), F INDEX (PK_PEDIFORM)), SORT (Q "
         "K NATURAL))",
         false},
        {"PLAN HASH (JOIN (P NATURAL, I INDEX (RDB$PRIMARY4)), SORT (Q K NATURAL))", false},
        {"PLAN HASH (SORT (Q K NATURAL), JOIN (P NATURAL, C INDEX (RDB$PRIMARY3)))", false},
        {"PLAN MERGE (SORT (JOIN (P NATURAL, C INDEX (RDB$PRIMARY3))), SORT (Q K NATURAL))", false},
        {"PLAN JOIN (P NATURAL, C INDEX (RDB$PRIMARY3), SORT (Q K NATURAL))", false},
        {"PLAN HASH (JOIN (C NATURAL, P INDEX (RDB$PRIMARY1)), SORT (Q K NATURAL))", false},
        {"PLAN HASH (JOIN (P NATURAL, C INDEX (RDB$PRIMARY3)), SORT (Q K NATURAL))\n"
         "PLAN (F INDEX (RDB$PRIMARY2))",
         false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hashJoinLeadsWithTheMonth(c.plan, {"C"}), c.kept) << c.plan;
    // The formulas and their components in one join.
    EXPECT_TRUE(hashJoinLeadsWithTheMonth("PLAN HASH (JOIN (P NATURAL, F INDEX (RDB$PRIMARY2), C "
                                          "INDEX (RDB$PRIMARY3)), SORT (Q K NATURAL))",
                                          {"F", "C"}));
    EXPECT_FALSE(hashJoinLeadsWithTheMonth("PLAN HASH (JOIN (P NATURAL, C INDEX (RDB$PRIMARY3), F "
                                           "INDEX (RDB$PRIMARY2)), SORT (Q K NATURAL))",
                                           {"F", "C"}));
}

TEST_F(FilteredMonthReaderTest, GivesTheBookAndCorrectionsOfTheFullReaderOnTheFixture) {
    expectSameWalks(db.main());
}

// A month made at random (fixed seed) from codes that today's rules treat on purpose: trailing
// spaces on either side of the comparison, codes over 13 characters, a missing and an empty
// code, empty names, DCB codes over 10 characters, small and capital letters in CONTROLADA
// and LISTA, orders whose formulas have nothing that qualifies next to items that do. The
// details are stored in shuffled order, so the walk's order is not the key's.
TEST_F(FilteredMonthReaderTest, GivesTheBookAndCorrectionsOfTheFullReaderOnARandomMonth) {
    {
        auto tx = db.main().startTransaction();
        tx.execute("delete from COMPEDID");
        tx.execute("delete from PEDIFORM");
        tx.execute("delete from ITENS");
        tx.execute("delete from PEDIDOS");
        tx.execute("delete from COMPONEN");
        tx.commit();
    }
    test::SuiteData s(db.main());
    const fb::Value null;
    struct Entry {
        const char* code;
        fb::Value controlada, lista, dcb, regms;
    };
    const std::vector<Entry> catalogue = {
        {"Q1", "S", "A", "D1", "R1"},
        {"Q2", "s", "A1", "D2", "R2"},
        {"Q3", "Sim", "A2", "D404", null}, // a DCB the DCB table lacks
        {"Q4", "S", "A", "", ""},
        {"TRL ", "S", "A", "D1", "R1"},             // stored with a trailing space
        {"ABCDEFGHIJKLM", "S", "A", "D2", "R2"},    // exactly 13
        {"ABCDEFGHIJKLMNOP", "S", "A", "D1", "R1"}, // over 13: never found by its own code
        {"LONGDCB", "S", "A3", "D1234567890AB", "R123456789012"},
        {"", "S", "A", "D1", "R1"}, // the empty code
        {"N1", "N", "A", "D1", "R1"},
        {"N2", null, "A", "D1", "R1"},
        {"N3", " S", "A", "D1", "R1"},
        {"N4", "S", "a", "D1", "R1"},
        {"N5", "S", null, "D1", "R1"},
        {"N6", "S", " A", "D1", "R1"},
        {"N7", "S", "B1", "D1", "R1"},
        {"N8", "", "", null, null},
        {"TRN ", "N", "B", "D1", "R1"},
    };
    for (const auto& e : catalogue)
        s.catalogue(e.code, e.controlada, e.lista, e.dcb, e.regms);
    s.dcb("D1", "Diazepam");
    s.dcb("D2", "Fenobarbital");
    s.dcb("R1", "Clonazepam");

    // Codes as orders name them: the catalogue's, with spaces added or taken, cut, missing.
    const std::vector<fb::Value> codes = {"Q1",
                                          "Q1 ",
                                          "Q2",
                                          "Q3",
                                          "Q4",
                                          "q1",
                                          "TRL",
                                          "TRL ",
                                          "TRL  ",
                                          "ABCDEFGHIJKLM",
                                          "ABCDEFGHIJKLM   ",
                                          "ABCDEFGHIJKLMXYZ",
                                          "ABCDEFGHIJKLMNOP",
                                          "LONGDCB",
                                          "",
                                          null,
                                          "N1",
                                          "N2",
                                          "N3",
                                          "N4",
                                          "N5",
                                          "N6",
                                          "N7",
                                          "N8",
                                          "TRN",
                                          "TRN ",
                                          "NOWHERE",
                                          " Q1"};
    const std::vector<fb::Value> types = {"Pedido", "Pedido", "Pedido",    "Pedido", "Pedido",
                                          "PEDIDO", "pedido", "Orcamento", "Pedido "};
    const std::vector<fb::Value> counts = {null, 0, -3, 1, 30, 60};
    const std::vector<fb::Value> prescribed = {null, null, 0, -1, 20, 60};
    const std::vector<fb::Value> forms = {"CAPSULA", "PO", "", "CREME"};

    std::mt19937 random(20240301);
    auto pick = [&](const auto& v) -> const auto& {
        return v[random() % v.size()];
    };
    std::vector<std::function<void()>> details;
    for (int n = 1; n <= 240; ++n) {
        const std::string estacao = n % 3 ? "01" : "02";
        const Date day{2024, n % 17 == 0 ? 4 : 3, 1 + n % 28};
        s.order(estacao, n, day, pick(types), "DR " + std::to_string(n % 7),
                "CRM" + std::to_string(n % 5));
        const int formulas = int(random() % 4);
        for (int f = 1; f <= formulas; ++f) {
            s.formula(estacao, n, f, pick(forms), pick(counts), pick(prescribed),
                      "N" + std::to_string(n),
                      random() % 5 ? fb::Value(Date{2024, 3, 1 + f}) : null);
            const int components = 1 + int(random() % 6);
            for (int c = 0; c < components; ++c) {
                // One nameless component at most per formula: the name is part of the key.
                const std::string name =
                    c == 0 && random() % 6 == 0 ? std::string() : "COMPONENTE " + std::to_string(c);
                const fb::Value code = pick(codes);
                const double qde = 0.5 * double(1 + random() % 20);
                details.push_back([&s, estacao, n, f, name, code, qde] {
                    s.component(estacao, n, f, name, code, qde, "mg");
                });
            }
        }
        // An item's code is part of its key: never missing, and not repeated as the server
        // compares (trailing spaces ignored).
        std::vector<std::string> itemCodes;
        for (int i = int(random() % 3); i > 0; --i) {
            const std::string code = pick(codes).textOr();
            const auto same = [&](const std::string& c) {
                return c.substr(0, c.find_last_not_of(' ') + 1) ==
                       code.substr(0, code.find_last_not_of(' ') + 1);
            };
            if (!code.empty() && std::none_of(itemCodes.begin(), itemCodes.end(), same))
                itemCodes.push_back(code);
        }
        for (const std::string& code : itemCodes) {
            const fb::Value name = random() % 8 ? fb::Value("ITEM " + code) : "";
            details.push_back([&s, estacao, n, code, name] {
                s.item(estacao, n, code, name, "CX", 1.5, "NI", Date{2024, 3, 9});
            });
        }
    }
    std::shuffle(details.begin(), details.end(), random);
    for (const auto& d : details)
        d();
    s.commit();

    expectSameWalks(db.main());
}

} // namespace
} // namespace rmnra
