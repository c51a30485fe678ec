// The rule by which a component or item qualifies for a book, written once in C++ (the walk)
// and once in SQL (the reader's superset and R08's exact test): the two must agree.

#include "SuiteData.h"
#include "book/BookKind.h"
#include "book/BookRowRules.h"
#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/tables/CatalogueSql.h"
#include "data/tables/DbCatalogue.h"
#include "support/FirebirdFixture.h"

namespace rmnra {
namespace {

using QualificationAgreementTest = test::FirebirdTest;

TEST_F(QualificationAgreementTest, TheWalksRuleAndTheQueriesRuleAgreeOnTrickyEntries) {
    const fb::Value null;
    const struct {
        const char* code;
        fb::Value controlada, lista;
    } catalogue[] = {
        {"S_A", "S", "A"},
        {"S_A1", "S", "A1"},
        {"S_A2", "s", "A2"},
        {"S_B1", "S", "B1"},
        {"S_B2", "S", "B2"},
        {"S_B2LOW", "s", "b2"},
        {"S_ALOW", "S", "a"},
        {"S_SPACEA", "S", " A"},
        {"S_NULL", "S", null},
        {"S_EMPTY", "S", ""},
        {"SIM", "Sim", "A"},
        {"SPACE_S", " S", "A"},
        {"N_A", "N", "A"},
        {"NULL_A", null, "A"},
        {"EMPTY_A", "", "A"},
        {"TRL ", "S", "A"},
        {"TRL2  ", "S", "B2"},
        {"ABCDEFGHIJKLM", "S", "A1"},
        {"ABCDEFGHIJKLMNOP", "S", "A"},
        {"", "S", "A"},
        {"lower", "s", "B2"},
    };
    // Codes as formulas and items name them: the catalogue's, padded, cut, in another case,
    // missing.
    const std::vector<fb::Value> codes = {
        "S_A",
        "S_A ",
        " S_A",
        "s_a",
        "S_A1",
        "S_A2",
        "S_B1",
        "S_B2",
        "S_B2LOW",
        "S_ALOW",
        "S_SPACEA",
        "S_NULL",
        "S_EMPTY",
        "SIM",
        "SPACE_S",
        "N_A",
        "NULL_A",
        "EMPTY_A",
        "TRL",
        "TRL ",
        "TRL   ",
        "TRL2",
        "TRL2  ",
        "ABCDEFGHIJKLM",
        "ABCDEFGHIJKLM ",
        "ABCDEFGHIJKLMZZ",
        "ABCDEFGHIJKLMNOP",
        "",
        null,
        "lower",
        "LOWER",
        "NOWHERE",
    };
    {
        test::SuiteData s(db.main());
        for (const auto& e : catalogue)
            s.catalogue(e.code, e.controlada, e.lista, "D1");
        s.order("01", 1, {2024, 3, 1}, "Pedido", "DR", "1");
        for (size_t i = 0; i < codes.size(); ++i) {
            s.formula("01", 1, int(i + 1), "CAPSULA", 30, 30, "N", null);
            s.component("01", 1, int(i + 1), "C", codes[i], 1.0, "mg");
        }
        s.commit();
    }

    fb::Transaction tx = db.main().startTransaction();
    DbCatalogue lookups(tx);
    const auto count = [&](const SqlText& sql, size_t formula) {
        SqlText whole = sql + " and c.NFORMULA = " + sqlValue(std::int64_t(formula + 1));
        return tx.query(whole.text(), whole.params()).front()[0].integerOr();
    };
    int qualifying = 0;
    // "B1" is no book of the program's: a kind made here shows nothing qualifies for it.
    BookKind b1 = bookKindB2();
    b1.listPrefix = "B1";
    for (const BookKind* kind : {&bookKindA(), &bookKindB2(), static_cast<const BookKind*>(&b1)}) {
        const char* list = kind->listPrefix;
        for (size_t i = 0; i < codes.size(); ++i) {
            const std::string code = cutTo(codes[i].textOr(), bookrules::kCodeWidth);
            SCOPED_TRACE(std::string(list) + " '" + codes[i].textOr() + "'");
            const bool walk = bookrules::qualifies(code, lookups.component(code), *kind);
            qualifying += walk;
            // Exactly, as R08 tells the rows that gave a book row.
            EXPECT_EQ(count("select count(*) from COMPEDID c join COMPONEN k on " +
                                cataloguesql::qualifyingEntry("c.CODIGOCOMP", list) +
                                " where 1 = 1",
                            i) == 1,
                      walk);
            // A superset, as the month's reader leaves the rest out before the walk: by a
            // look-up per row and by the join with the qualifying codes.
            const std::int64_t lookedUp =
                count("select count(*) from COMPEDID c where 1 = 1" +
                          cataloguesql::qualifyingCodeLookUp("c.CODIGOCOMP", list),
                      i);
            const std::int64_t joined =
                count("select count(*) from COMPEDID c" +
                          cataloguesql::qualifyingCodeJoin("c.CODIGOCOMP", list) + " where 1 = 1",
                      i);
            EXPECT_EQ(lookedUp, joined);
            if (walk) {
                EXPECT_EQ(lookedUp, 1);
            }
        }
    }
    EXPECT_GE(qualifying, 10) << "the table must hold qualifying cases";
    tx.commit();
}

} // namespace
} // namespace rmnra
