#include "FilingFixture.h"
#include "data/Schema.h"
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Transaction.h"
#include "data/tables/FilingTable.h"
#include "support/FirebirdServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace rmnra {
namespace {

using test::filingOf;

// The suite's main database on a server of its own, reached by SYSDBA and by other users.
class FilingServerTest : public ::testing::Test {
protected:
    FilingServerTest() : server("rmnra-fl-3K") {
        setenv("ISC_USER", "SYSDBA", 1);
        setenv("ISC_PASSWORD", server.password().c_str(), 1);
        std::filesystem::create_directories(server.dataFolder());
        database = server.host() + ":" + server.dataFolder() + "orvantis.bd";
        createMainDatabase(client, database, false).detach();
    }

    ~FilingServerTest() override {
        unsetenv("ISC_USER");
        unsetenv("ISC_PASSWORD");
    }

    fb::Attachment attachAs(const std::string& user, const std::string& password) {
        fb::ConnectionParams p;
        p.database = database;
        p.user = user;
        p.password = password;
        return fb::Attachment::attach(client, p);
    }
    fb::Attachment sysdba() { return attachAs("SYSDBA", server.password()); }

    test::FirebirdServer server;
    fb::Client& client = fb::Client::load(fb::kClientLibraryName);
    std::string database;
};

TEST_F(FilingServerTest, TwoWorkstationsFilingOneMonthEndWithOneFilingAndOneMessage) {
    fb::Attachment first = sysdba();
    fb::Attachment second = sysdba();
    ensureFilingTables(first);

    fb::Transaction winner = first.startTransaction();
    recordFilingIn(winner, filingOf(10, "P-ESTACAO-01")); // written, not yet committed
    std::optional<std::string> message;
    std::thread other([&] {
        try {
            FilingRequest request = filingOf(10, "P-ESTACAO-02");
            request.workstation = "02";
            recordFiling(second, request); // waits on the first one's uncommitted key
        } catch (const FilingRefused& e) {
            message = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    winner.commit();
    other.join();

    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Outra estação registrou a entrega do livro de OUTUBRO/2026 (lista A) "
                        "ao mesmo tempo (protocolo P-ESTACAO-01, por FARMACEUTICA); esta "
                        "entrega não foi registrada."_cp1252);
    fb::Transaction tx = first.startTransaction();
    const auto all = listFilings(tx, "11222333000181");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].protocol, "P-ESTACAO-01");
}

TEST_F(FilingServerTest, TwoWorkstationsCreatingTheTablesAtOnceBothEndWithThem) {
    fb::Attachment first = sysdba();
    fb::Attachment second = sysdba();
    fb::Transaction creating = first.startTransaction();
    for (const std::string& statement : filingTableStatements())
        creating.execute(statement); // not yet committed
    std::optional<std::string> failure;
    std::thread other([&] {
        try {
            ensureFilingTables(second);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    creating.commit();
    other.join();
    EXPECT_FALSE(failure) << *failure;
    EXPECT_TRUE(filingTablesExist(second));
    recordFiling(second, filingOf(10, "P-1"));
}

TEST_F(FilingServerTest, AUserWhoMayNotCreateTablesIsToldWhichFileToRun) {
    {
        fb::Attachment admin = sysdba();
        admin.executeImmediate("CREATE USER BALCAO PASSWORD 'balcao1'");
    }
    fb::Attachment clerk = attachAs("BALCAO", "balcao1");
    try {
        ensureFilingTables(clerk);
        FAIL() << "a user who does not own the database created the tables";
    } catch (const FilingTablesNotCreatable& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("filing-tables.sql"), std::string::npos) << text;
        EXPECT_NE(text.find("não tem permissão"_cp1252), std::string::npos) << text;
    }
    EXPECT_FALSE(filingTablesExist(clerk));

    // Once the technician has run the file, that user files and reads like any other.
    {
        fb::Attachment admin = sysdba();
        ensureFilingTables(admin);
    }
    const FilingRecord stored = recordFiling(clerk, filingOf(10, "P-1"));
    fb::Transaction tx = clerk.startTransaction();
    EXPECT_EQ(readFiling(tx, stored.id)->pdf, filingOf(10, "P-1").pdf);
    EXPECT_THROW(tx.execute("DELETE FROM RMNRA_ENTREGA_LINHA"), fb::Error);
}

} // namespace
} // namespace rmnra
