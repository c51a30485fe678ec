#include "data/tables/SngpcSources.h"

#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "support/FirebirdFixture.h"

#include <gtest/gtest.h>

namespace rmnra {
namespace {

class SngpcSourcesTest : public test::FirebirdTest {
protected:
    void order(fb::Transaction& tx, const char* station, int number, fb::Value date, fb::Value crm,
               fb::Value council, fb::Value state) {
        tx.execute("INSERT INTO PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, CRM, "
                   "CONSELHOPROFISSIONAL, UFCONSELHO) VALUES (?, ?, ?, ?, ?, ?)",
                   {station, number, date, crm, council, state});
    }
    void component(fb::Transaction& tx, const char* code, const char* controlled, const char* list,
                   fb::Value dcb, fb::Value regms) {
        tx.execute("INSERT INTO COMPONEN (CODIGO, CONTROLADA, LISTA, DCB, REGMSMEDICAM) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {code, controlled, list, dcb, regms});
    }
};

// The orders are found by the book's text: an NPEDIDO that is no integer, or that PEDIDOS
// lacks, finds nothing; NULL columns stay unknown; more orders than one query carries are
// all read.
TEST_F(SngpcSourcesTest, OrdersOfTheBookRowsAreReadInBatches) {
    {
        fb::Transaction tx = db.main().startTransaction();
        order(tx, "01", 10, Date{2026, 10, 5}, "12345", "CRM", "SP");
        order(tx, "02", 10, nullptr, nullptr, nullptr, nullptr);
        for (int n = 1000; n < 1000 + int(kSngpcOrdersPerQuery) + 5; ++n)
            order(tx, "03", n, Date{2026, 10, 1}, "1", "CRO", "RJ");
        tx.commit();
    }
    std::vector<std::pair<std::string, std::string>> keys = {
        {"01", "10"}, {"01", "10"}, {"02", "10"}, {"01", "X10"}, {"09", "10"}};
    for (int n = 1000; n < 1000 + int(kSngpcOrdersPerQuery) + 5; ++n)
        keys.emplace_back("03", std::to_string(n));
    fb::Transaction tx = db.main().startTransaction(fb::TransactionOptions::readOnly());
    const SngpcOrders orders = readSngpcOrders(tx, keys);
    const SngpcOrders empty = readSngpcOrders(tx, {});
    tx.commit();

    EXPECT_EQ(orders.size(), 2 + kSngpcOrdersPerQuery + 5);
    EXPECT_EQ(orders.at({"01", "10"}), (SngpcOrder{Date{2026, 10, 5}, "12345", "CRM", "SP"}));
    EXPECT_EQ(orders.at({"02", "10"}), SngpcOrder{});
    EXPECT_EQ(orders.count({"01", "X10"}), 0u);
    EXPECT_EQ(orders.count({"09", "10"}), 0u);
    EXPECT_EQ(orders.at({"03", "1104"}).council, "CRO");
    EXPECT_TRUE(empty.empty());
}

// List B2's codes: controlled entries ("S" or "s") whose LISTA begins with the prefix, both
// their DCB and their REGMSMEDICAM; empty and NULL codes left out.
TEST_F(SngpcSourcesTest, ListCodesAreThoseOfControlledEntriesOfTheList) {
    {
        fb::Transaction tx = db.main().startTransaction();
        component(tx, "C1", "S", "B2", "01234", "1055303");
        component(tx, "C2", "sim", "B2", "05678", nullptr);
        component(tx, "C3", "N", "B2", "09999", "1000");
        component(tx, "C4", "S", "B1", "01111", nullptr);
        component(tx, "C5", "S", "A", "02222", nullptr);
        component(tx, "C6", "S", "B2", "", "");
        tx.commit();
    }
    fb::Transaction tx = db.main().startTransaction(fb::TransactionOptions::readOnly());
    EXPECT_EQ(readListCodes(tx, "B2"), (std::set<std::string>{"01234", "05678", "1055303"}));
    EXPECT_EQ(readListCodes(tx, "A"), (std::set<std::string>{"02222"}));
    tx.commit();
}

} // namespace
} // namespace rmnra
