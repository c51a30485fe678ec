// `rmnra file` and `rmnra filed` run as a user runs them, on a demonstration suite of their
// own: filing the month, listing, reprinting as filed, filing again, the check of the digests
// and the book stored with its filing or not at all.
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/tables/FilingTable.h"
#include "filing/Sha256.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace rmnra {
namespace {

namespace fs = std::filesystem;
using test::fileText;

using Outcome = test::ProgramOutcome;
using test::linesOf;

class FilingCommandTest : public ::testing::Test {
protected:
    // A fresh demonstration suite for each test: each files its own months.
    void SetUp() override {
        dir_ = std::make_unique<test::TempDir>();
        suite_ = dir_->folder() + "suite/";
        program_ = test::demoSuiteBesideProgram(*dir_, suite_, RMNRA_TEST_BINARY_DIR,
                                                RMNRA_TEST_SOURCE_DIR);
    }

    Outcome run(const std::vector<std::string>& args) {
        return test::runProgram(program_, args, test::userEnvironment(*dir_, suite_), *dir_);
    }

    Outcome file(std::vector<std::string> more) {
        std::vector<std::string> args = {"file", "--user", "DEMO"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
    Outcome filed(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"filed", "--user", "DEMO"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }

    fb::Attachment mainDatabase() {
        auto& client = fb::Client::load(fb::kClientLibraryName);
        return fb::Attachment::attach(
            client, fb::ConnectionParams::forDatabase(suite_ + "dados/orvantis.bd", "NONE"));
    }

    std::vector<FilingRecord> filings() {
        auto main = mainDatabase();
        auto tx = main.startTransaction();
        auto all = listFilings(tx, "11222333000181");
        tx.commit();
        return all;
    }

    int bookRows() {
        auto main = mainDatabase();
        auto tx = main.startTransaction();
        auto rows = tx.prepare("select count(*) from RMNRB2").fetchAll();
        const int n = int(rows.at(0).at(0).integer());
        tx.commit();
        return n;
    }

    std::string path(const std::string& name) const { return dir_->folder() + name; }

    std::unique_ptr<test::TempDir> dir_;
    std::string program_;
    std::string suite_;
};

// Filing the demonstration month: the review's count, the filing and its digest on stdout,
// the receipt to --pdf naming the protocol, the date and the digest; the list shows it; the
// reprint is the filed PDF byte for byte, and its HTML the filed rows.
TEST_F(FilingCommandTest, FilesListsAndReprintsAsFiled) {
    const Outcome r = file(
        {"--protocolo", "SVS-2026/1234", "--data", "05/11/2026", "--pdf", path("comprovante.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 3u) << r.out;
    const size_t n = lines.size();
    EXPECT_EQ(lines[n - 3].rfind("Revisão Sanitária: ", 0), 0u) << r.out;
    EXPECT_EQ(lines[n - 2].rfind("Entrega registrada: livro RMNRA de OUTUBRO/2026, entregue em "
                                 "05/11/2026, protocolo SVS-2026/1234, ",
                                 0),
              0u)
        << r.out;
    std::smatch digest;
    ASSERT_TRUE(
        std::regex_match(lines[n - 1], digest, std::regex("SHA-256 da entrega: ([0-9a-f]{64})")))
        << lines[n - 1];

    const auto stored = filings();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].digest, digest[1].str());
    EXPECT_EQ(stored[0].protocol, "SVS-2026/1234");
    EXPECT_EQ(stored[0].user, "DEMO");
    EXPECT_EQ(stored[0].rowCount, bookRows());

    const std::string receipt = fileText(path("comprovante.pdf"));
    ASSERT_EQ(receipt.substr(0, 5), "%PDF-");
    ASSERT_EQ(
        std::system(("pdftotext -layout " + path("comprovante.pdf") + " " + path("comprovante.txt"))
                        .c_str()),
        0);
    const std::string text = fileText(path("comprovante.txt"));
    for (const std::string& shown :
         {std::string("COMPROVANTE DE REGISTRO DE ENTREGA"), std::string("SVS-2026/1234"),
          std::string("05/11/2026"), std::string("OUTUBRO/2026"), stored[0].digest,
          stored[0].pdfDigest})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";

    const Outcome list = filed();
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "OUTUBRO/2026 lista A: entregue em 05/11/2026, protocolo SVS-2026/1234, " +
                            std::to_string(stored[0].rowCount) +
                            " linhas, registrada por DEMO (atual)\n");
    EXPECT_EQ(filed({"--lista", "B2"}).out, "Nenhuma entrega de livro registrada.\n");

    // The orders change after the filing: the reprint is still the book as filed.
    {
        auto main = mainDatabase();
        auto tx = main.startTransaction();
        tx.execute("update PEDIFORM set NUMERONOTIFICACAO = 'SP99999999'");
        tx.commit();
    }
    const Outcome reprint = filed({"--mes", "OUTUBRO", "--exercicio", "2026", "--pdf",
                                   path("reprint.pdf"), "--html", path("reprint.html")});
    ASSERT_EQ(reprint.status, 0) << reprint.err;
    const std::string pdf = fileText(path("reprint.pdf"));
    EXPECT_EQ(sha256Hex(pdf), stored[0].pdfDigest);
    {
        auto main = mainDatabase();
        auto tx = main.startTransaction();
        EXPECT_EQ(readFiling(tx, stored[0].id)->pdf, pdf);
        tx.commit();
    }
    const std::string html = fileText(path("reprint.html"));
    EXPECT_NE(html.find("SP9000000"), std::string::npos);
    EXPECT_EQ(html.find("SP99999999"), std::string::npos);

    const Outcome none =
        filed({"--mes", "SETEMBRO", "--exercicio", "2026", "--pdf", path("none.pdf")});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "O livro RMNRA de SETEMBRO/2026 não tem entrega registrada.\n");
    EXPECT_FALSE(fs::exists(path("none.pdf")));
}

// What is refused before anything is prepared ends with status 2 and stores nothing.
TEST_F(FilingCommandTest, RefusalsStoreNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--protocolo", "  "}, "Informe o número do protocolo da entrega (--protocolo).\n"},
        {{"--protocolo", "P1", "--data", "31/02/2026"},
         "Data de entrega inválida: \"31/02/2026\". Informe a data como DD/MM/AAAA.\n"},
        {{"--protocolo", "P1", "--data", "05/11/26"},
         "Data de entrega inválida: \"05/11/26\". Informe a data como DD/MM/AAAA.\n"},
        {{"--protocolo", "P1", "--data", "30/09/2026"},
         "A data de entrega 30/09/2026 é anterior ao mês do livro (OUTUBRO/2026).\n"},
        {{"--protocolo", "P1", "--data", "01/01/2999"},
         "A data de entrega 01/01/2999 é posterior a hoje.\n"},
        {{"--protocolo", std::string(61, 'X')}, "O protocolo tem mais de 60 caracteres.\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = file(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(run({"file", "--user", "DEMO"}).status, 2);
    EXPECT_TRUE(filings().empty());
    EXPECT_EQ(bookRows(), 0) << "no book stored by a refused filing";
}

// The month filed again: refused without a reason (nothing stored), accepted with one; both
// filings stay, the first listed as superseded; the reprint is the new one.
TEST_F(FilingCommandTest, FilingAgainNeedsAReasonAndKeepsBoth) {
    ASSERT_EQ(file({"--protocolo", "P-1", "--data", "05/11/2026"}).status, 0);
    const Outcome again = file({"--protocolo", "P-2", "--data", "06/11/2026"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "O livro de OUTUBRO/2026 (lista A) já foi entregue em 05/11/2026, "
                         "protocolo P-1. Para registrar a entrega de novo, informe o motivo.\n");
    EXPECT_EQ(filings().size(), 1u);

    const Outcome replaced = file(
        {"--protocolo", "P-2", "--data", "06/11/2026", "--substitui", "Notificação corrigida"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    const auto stored = filings();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].supersedes, stored[0].id);
    EXPECT_EQ(stored[1].reason, "Notifica\xE7\xE3o corrigida");
    const std::vector<std::string> list = linesOf(filed().out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].find("protocolo P-1, "), std::string::npos);
    EXPECT_NE(list[0].find(" (substituída)"), std::string::npos) << list[0];
    EXPECT_NE(list[1].find("protocolo P-2, "), std::string::npos);
    EXPECT_NE(list[1].find("nova entrega: Notificação corrigida (atual)"), std::string::npos)
        << list[1];

    // List B2 is filed on its own.
    const Outcome b2 = file({"--lista", "B2", "--protocolo", "P-B2", "--data", "05/11/2026"});
    ASSERT_EQ(b2.status, 0) << b2.err;
    EXPECT_NE(b2.out.find("Entrega registrada: livro RMNRB2 de OUTUBRO/2026"), std::string::npos)
        << b2.out;
    EXPECT_EQ(linesOf(filed({"--lista", "B2"}).out).size(), 1u);
    EXPECT_EQ(linesOf(filed().out).size(), 3u);

    const Outcome reprint =
        filed({"--mes", "OUTUBRO", "--exercicio", "2026", "--pdf", path("atual.pdf")});
    ASSERT_EQ(reprint.status, 0) << reprint.err;
    EXPECT_EQ(sha256Hex(fileText(path("atual.pdf"))), stored[1].pdfDigest);
}

// A filed row changed by hand is found by --verificar, which exits 3 then.
TEST_F(FilingCommandTest, VerifyFindsARowEditedByHand) {
    ASSERT_EQ(file({"--protocolo", "P-1", "--data", "05/11/2026"}).status, 0);
    const Outcome clean = filed({"--verificar"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "Verificação das entregas: 1 entrega conferida, nenhuma divergência.\n");
    {
        auto main = mainDatabase();
        auto tx = main.startTransaction();
        EXPECT_EQ(tx.execute("update RMNRA_ENTREGA_LINHA set QDE_DISPENSADA = '99 CAPSULAS' "
                             "where ORDEM = (select min(ORDEM) from RMNRA_ENTREGA_LINHA)"),
                  1u);
        tx.commit();
    }
    const Outcome found = filed({"--verificar"});
    EXPECT_EQ(found.status, 3);
    const std::vector<std::string> lines = linesOf(found.out);
    ASSERT_EQ(lines.size(), 2u) << found.out;
    EXPECT_NE(lines[0].find("OUTUBRO/2026"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Verificação das entregas: 1 entrega conferida, 1 não confere com o que "
                        "foi registrado.");
}

// The list "A" book's rows are stored with the filing or not at all: a filing that fails
// after the rows were written in its transaction leaves the stored book as it was.
TEST_F(FilingCommandTest, BookStoredOnlyWithItsFiling) {
    // The tables made by a filing of list B2, which stores no book.
    ASSERT_EQ(file({"--lista", "B2", "--protocolo", "P-B2", "--data", "05/11/2026"}).status, 0);
    ASSERT_EQ(bookRows(), 0);
    {
        auto main = mainDatabase();
        main.executeImmediate("create exception RMNRA_TESTE 'entrega recusada pelo teste'");
        main.executeImmediate("create trigger RMNRA_TESTE_BI for RMNRA_ENTREGA before insert "
                              "as begin exception RMNRA_TESTE; end");
    }
    const Outcome failed = file({"--protocolo", "P-A", "--data", "05/11/2026"});
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.err.find("entrega recusada pelo teste"), std::string::npos) << failed.err;
    EXPECT_EQ(bookRows(), 0) << "the book's rows went with the failed filing";
    EXPECT_EQ(filings().size(), 1u);

    mainDatabase().executeImmediate("drop trigger RMNRA_TESTE_BI");
    const Outcome filedNow = file({"--protocolo", "P-A", "--data", "05/11/2026"});
    ASSERT_EQ(filedNow.status, 0) << filedNow.err;
    const auto stored = filings();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_GT(bookRows(), 0);
    EXPECT_EQ(stored[1].rowCount, bookRows());
}

} // namespace
} // namespace rmnra
