// A book prepared from the orders, filed together with the stored book, then compared with
// the book the orders give after each change.

#include "FilingFixture.h"
#include "book/BookContext.h"
#include "book/PrepareBook.h"
#include "book/RecordingUi.h"
#include "book/SuiteData.h"
#include "common/RegionalSettings.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "filing/FilingComparison.h"
#include "support/FirebirdFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace rmnra {
namespace {

constexpr const char* kCnpj = "11222333000181";

class FilingFromOrdersTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        test::SuiteData s(db.main());
        s.registration(kCnpj, "OUTUBRO", "2026");
        s.catalogue("DIAZ", "S", "A", "D01");
        s.dcb("D01", "Diazepam");
        for (int order : {1, 2}) {
            s.order("01", order, {2026, 10, 5 + order}, "Pedido", "DR A", "CRM1");
            s.formula("01", order, 1, "CAPSULA", 30, 30, "N" + std::to_string(order),
                      Date{2026, 10, 1});
            s.component("01", order, 1, "DIAZEPAM", "DIAZ", 5.0, "mg");
        }
        s.commit();
    }

    // The book the orders give now.
    std::vector<BookRow> prepared() {
        BookContext ctx{db.main(), kCnpj, "", ui};
        EXPECT_TRUE(prepareBookOfPeriod(ctx, {2026, 10, 1}, {2026, 10, 31}));
        fb::Transaction tx = db.main().startTransaction();
        return readBookRows(tx, kCnpj, "");
    }

    std::vector<std::string> codes(const std::vector<BookRow>& filed) {
        std::vector<std::string> out;
        for (const FilingDifference& d : compareWithFiled(filed, prepared()))
            out.push_back(d.code + " " + d.key);
        return out;
    }

    test::RecordingUi ui;
};

TEST_F(FilingFromOrdersTest, EachChangeToTheOrdersAfterFilingShowsAsItsDifference) {
    const std::vector<BookRow> book = prepared();
    ASSERT_EQ(book.size(), 2u);
    FilingRequest request = test::filingOf(10, "P-1");
    request.rows = book;
    // The "A" book and its filing in one transaction.
    recordFiling(db.main(), request,
                 [&](fb::Transaction& tx) { replaceBookRows(tx, kCnpj, book); });
    std::vector<BookRow> filed;
    {
        fb::Transaction tx = db.main().startTransaction();
        filed = readFiling(tx, listFilings(tx, kCnpj)[0].id)->rows;
    }
    ASSERT_EQ(filed, book);
    EXPECT_TRUE(codes(filed).empty());

    test::SuiteData s(db.main());
    s.order("01", 3, {2026, 10, 20}, "Pedido", "DR A", "CRM1");
    s.formula("01", 3, 1, "CAPSULA", 30, 30, "N3", Date{2026, 10, 1});
    s.component("01", 3, 1, "DIAZEPAM", "DIAZ", 5.0, "mg");
    s.commit();
    EXPECT_EQ(codes(filed), (std::vector<std::string>{"E01 01.3.1"}));

    test::execute(db.main(), "update PEDIDOS set TIPOPEDIDO = 'Orcamento' where NPEDIDO = 2");
    EXPECT_EQ(codes(filed), (std::vector<std::string>{"E02 01.2.1", "E01 01.3.1"}));

    test::execute(db.main(), "update PEDIFORM set QDECAPSULAS = 60 where NPEDIDO = 1");
    const auto differences = compareWithFiled(filed, prepared());
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0].code + " " + differences[0].key, "E03 01.1.1");
    EXPECT_NE(differences[0].text.find("quantidade dispensada: entregue"), std::string::npos)
        << differences[0].text;
}

} // namespace
} // namespace rmnra
