#include "FilingFixture.h"
#include "data/fb/Transaction.h"
#include "data/tables/FilingTable.h"
#include "filing/CanonicalForm.h"
#include "filing/Sha256.h"
#include "filing/VerifyFilings.h"
#include "support/FirebirdFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace rmnra {
namespace {

using test::filingOf;

class FilingRecordTest : public test::FirebirdTest {
protected:
    std::vector<FilingRecord> listed(const std::string& list = {}) {
        fb::Transaction tx = db.main().startTransaction();
        return listFilings(tx, "11222333000181", list);
    }
    StoredFiling read(int64_t id) {
        fb::Transaction tx = db.main().startTransaction();
        return readFiling(tx, id).value();
    }
    std::vector<FilingMismatch> verify() {
        fb::Transaction tx = db.main().startTransaction();
        return verifyFilings(tx, "11222333000181");
    }
};

TEST(FilingTablesScript, TheShippedFileIsWhatTheProgramRuns) {
    std::ifstream in(std::string(RMNRA_SOURCE_DIR) + "/docs/filing-tables.sql", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), filingTablesScript()) << "docs/filing-tables.sql should read:\n"
                                                << filingTablesScript();
}

TEST(FilingDigests, KnownValueAndCanonicalRows) {
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    BookRow r = test::filedRow("10", "SP-1");
    r.DATA.reset();
    r.MEDICO = "X|Y";
    const std::string canonical = canonicalRows({r});
    EXPECT_EQ(canonical.substr(0, 20), "5:012347:MORFINA22:M");
    EXPECT_NE(canonical.find("0:3:X|Y5:12345"), std::string::npos) << canonical;
    EXPECT_EQ(canonical.back(), '\n');
}

TEST_F(FilingRecordTest, FilesListsAndReprintsByteForByte) {
    EXPECT_FALSE(filingTablesExist(db.main()));
    { // A suite that never filed: nothing filed, no error.
        fb::Transaction tx = db.main().startTransaction(fb::TransactionOptions::readOnly());
        EXPECT_TRUE(listFilings(tx, "11222333000181").empty());
        EXPECT_FALSE(currentFiling(tx, "11222333000181", "A", 10, 2026));
        EXPECT_TRUE(verifyFilings(tx, "11222333000181").empty());
    }
    const FilingRequest request = filingOf(10, "PROT-2026/0001");
    const FilingRecord stored = recordFiling(db.main(), request);
    ensureFilingTables(db.main()); // again: nothing to do

    const auto all = listed();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, stored.id);
    EXPECT_EQ(all[0].protocol, "PROT-2026/0001");
    EXPECT_EQ(all[0].handedIn, (Date{2026, 11, 5}));
    EXPECT_EQ(all[0].user, "FARMACEUTICA");
    EXPECT_EQ(all[0].rowCount, 3);
    EXPECT_EQ(all[0].sequence, 1);
    EXPECT_FALSE(all[0].supersedes);
    EXPECT_EQ(all[0].previousDigest, "");
    EXPECT_EQ(all[0].recordedAt, (Timestamp{Date{2026, 11, 5}, Time{14, 30, 12, 0}}));
    EXPECT_EQ(all[0].digest, stored.digest);
    EXPECT_TRUE(listed("B2").empty());

    const StoredFiling filing = read(stored.id);
    EXPECT_EQ(filing.pdf, request.pdf);
    EXPECT_EQ(filing.rows, request.rows);
    EXPECT_EQ(filing.header, request.header);
    EXPECT_EQ(filing.record.pdfDigest, sha256Hex(request.pdf));
    EXPECT_TRUE(verify().empty());
}

TEST_F(FilingRecordTest, FilingAMonthAgainNeedsAReasonAndKeepsBoth) {
    const FilingRecord first = recordFiling(db.main(), filingOf(10, "P-1"));
    try {
        recordFiling(db.main(), filingOf(10, "P-2"));
        FAIL() << "filed twice without a reason";
    } catch (const FilingRefused& e) {
        EXPECT_STREQ(e.what(), "O livro de OUTUBRO/2026 (lista A) já foi entregue em "
                               "05/11/2026, protocolo P-1. Para registrar a entrega de novo, "
                               "informe o motivo."_cp1252);
    }
    EXPECT_EQ(listed().size(), 1u);

    FilingRequest again = filingOf(10, "P-2");
    again.reason = "Pedido 11 corrigido";
    const FilingRecord second = recordFiling(db.main(), again);
    const auto all = listed();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(second.sequence, 2);
    EXPECT_EQ(second.supersedes, first.id);
    EXPECT_EQ(second.previousDigest, first.digest);
    fb::Transaction tx = db.main().startTransaction();
    EXPECT_EQ(currentFiling(tx, "11222333000181", "A", 10, 2026)->id, second.id);
    EXPECT_FALSE(currentFiling(tx, "11222333000181", "B2", 10, 2026));
    tx.commit();

    FilingRequest noProtocol = filingOf(9, "  ");
    EXPECT_THROW(recordFiling(db.main(), noProtocol), FilingRefused);
    EXPECT_TRUE(verify().empty());
}

TEST_F(FilingRecordTest, TheTablesThemselvesRefuseASecondCurrentFiling) {
    recordFiling(db.main(), filingOf(10, "P-1"));
    fb::Transaction tx = db.main().startTransaction();
    // Inserted as if the check before the write had seen nothing: the unique key refuses it.
    StoredFiling twin = read(listed()[0].id);
    twin.record.previousDigest = twin.record.digest;
    EXPECT_THROW(insertFiling(tx, twin), FilingCollision);
}

TEST_F(FilingRecordTest, VerifyNamesAnEditedRowAndARewrittenOlderFiling) {
    const FilingRecord aug = recordFiling(db.main(), filingOf(8, "P-8"));
    const FilingRecord sep = recordFiling(db.main(), filingOf(9, "P-9"));
    const FilingRecord oct = recordFiling(db.main(), filingOf(10, "P-10"));
    ASSERT_TRUE(verify().empty());

    {
        fb::Transaction tx = db.main().startTransaction();
        tx.execute("UPDATE RMNRA_ENTREGA_LINHA SET QDE_DISPENSADA = '60 CAPSULAS' WHERE "
                   "ENTREGA_ID = ? AND ORDEM = 2",
                   {oct.id});
        tx.commit();
    }
    auto found = verify();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record.id, oct.id);
    EXPECT_TRUE(found[0].rows);
    EXPECT_FALSE(found[0].pdf || found[0].fields || found[0].link);
    EXPECT_EQ(found[0].text(), "Entrega " + std::to_string(oct.id) +
                                   " do livro de OUTUBRO/2026 (lista A, protocolo P-10): as "
                                   "linhas não conferem com o que foi registrado."_cp1252);

    // August rewritten with digests recomputed to match: only the chain shows it.
    {
        fb::Transaction tx = db.main().startTransaction();
        StoredFiling filing = readFiling(tx, aug.id).value();
        filing.rows[0].QDE_DISPENSADA = "10 CAPSULAS";
        FilingRecord r = filing.record;
        r.rowsDigest = rowsDigest(filing.rows);
        r.digest = filingDigest(r, filing.header);
        tx.execute("UPDATE RMNRA_ENTREGA_LINHA SET QDE_DISPENSADA = '10 CAPSULAS' WHERE "
                   "ENTREGA_ID = ? AND ORDEM = 1",
                   {aug.id});
        tx.execute("UPDATE RMNRA_ENTREGA SET LINHAS_SHA256 = ?, SHA256 = ? WHERE ID = ?",
                   {r.rowsDigest, r.digest, aug.id});
        tx.commit();
    }
    found = verify();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].record.id, sep.id);
    EXPECT_TRUE(found[0].link);
    EXPECT_FALSE(found[0].rows || found[0].pdf || found[0].fields);
    EXPECT_EQ(found[1].record.id, oct.id);

    {
        fb::Transaction tx = db.main().startTransaction();
        tx.execute("UPDATE RMNRA_ENTREGA SET PROTOCOLO = 'OUTRO' WHERE ID = ?", {sep.id});
        tx.commit();
    }
    found = verify();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].fields && found[0].link);
}

} // namespace
} // namespace rmnra
