// `rmnra compare` and the notice of `rmnra prepare` run as a user runs them, on a demo suite
// whose month was recorded as handed in (filing-demo-record), then changed order by order.
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Transaction.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace rmnra {
namespace {

namespace fs = std::filesystem;
using test::fileText;

using Outcome = test::ProgramOutcome;
using test::linesOf;

const std::string kNotice = "O livro de OUTUBRO/2026 foi entregue em 05/11/2026, protocolo "
                            "P-2026-0001; ";

class CompareCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        suite_ = dir_.folder() + "suite/";
        program_ = test::demoSuiteBesideProgram(dir_, suite_, RMNRA_TEST_BINARY_DIR,
                                                RMNRA_TEST_SOURCE_DIR);
    }

    Outcome run(const std::string& program, const std::vector<std::string>& args) {
        return test::runProgram(program, args, test::userEnvironment(dir_, suite_), dir_);
    }
    Outcome rmnra(const std::vector<std::string>& args) { return run(program_, args); }
    Outcome compare(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"compare", "--user",      "DEMO", "--mes",
                                         "OUTUBRO", "--exercicio", "2026"};
        args.insert(args.end(), more.begin(), more.end());
        return rmnra(args);
    }
    // The demo month's stored book (or its B2 book) recorded as handed in on 05/11/2026.
    void file(const std::vector<std::string>& list = {}) {
        std::vector<std::string> args = {"P-2026-0001", "05/11/2026"};
        args.insert(args.end(), list.begin(), list.end());
        const Outcome r = run(std::string(RMNRA_TEST_BINARY_DIR) + "/bin/filing-demo-record", args);
        ASSERT_EQ(r.status, 0) << r.err;
    }

    fb::Attachment attach(const std::string& database) {
        return fb::Attachment::attach(
            fb::Client::load(fb::kClientLibraryName),
            fb::ConnectionParams::forDatabase(suite_ + database + "/orvantis.bd", "NONE"));
    }
    void execute(const std::string& sql, const std::string& database = "dados") {
        fb::Attachment main = attach(database);
        fb::Transaction tx = main.startTransaction();
        tx.execute(sql);
        tx.commit();
    }
    // Everything a preparation could write: the book, the formulas' prescribed capsule
    // counts, the registration month, the filings, the period, the consistency file.
    std::vector<std::vector<fb::Row>> written() {
        std::vector<std::vector<fb::Row>> tables;
        fb::Attachment main = attach("dados");
        fb::Transaction tx = main.startTransaction();
        for (const char* sql :
             {"select * from RMNRB2 order by ESTACAO, NPEDIDO, NFORMULA, DCB",
              "select ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA from PEDIFORM order by 1, "
              "2, 3",
              "select * from DADOSGER", "select ID, SHA256 from RMNRA_ENTREGA order by ID",
              "select count(*) from RMNRA_ENTREGA_LINHA"})
            tables.push_back(tx.query(sql));
        tx.commit();
        fb::Attachment work = attach("interfac01");
        fb::Transaction wtx = work.startTransaction();
        tables.push_back(wtx.query("select * from PERIODO"));
        wtx.commit();
        tables.push_back({{fb::Value(fileText(suite_ + "DM.RMNRA.TXT"))}});
        return tables;
    }

    test::TempDir dir_;
    std::string program_;
    std::string suite_;
};

// No filing of the month (no filing table at all, then a table holding another month's):
// refused with status 2 and a message; a preparation prints what it always printed.
TEST_F(CompareCommandTest, AMonthNeverFiledIsRefusedAndItsPreparationSaysNothingMore) {
    const Outcome missing = rmnra({"compare", "--user", "DEMO", "--mes", "OUTUBRO"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("Uso: rmnra compare --user NOME --mes MÊS --exercicio AAAA", 0), 0u)
        << missing.err;

    const Outcome noTables = compare();
    EXPECT_EQ(noTables.status, 2);
    EXPECT_EQ(noTables.out, "");
    EXPECT_NE(noTables.err.find("O livro RMNRA de OUTUBRO/2026 não tem entrega registrada"),
              std::string::npos)
        << noTables.err;

    const Outcome septemberBefore = rmnra({"prepare", "--user", "DEMO", "--mes", "SETEMBRO"});
    const Outcome octoberBefore = rmnra({"prepare", "--user", "DEMO", "--mes", "OUTUBRO"});
    ASSERT_EQ(octoberBefore.status, 0) << octoberBefore.err;
    file();
    const Outcome septemberAfter = rmnra({"prepare", "--user", "DEMO", "--mes", "SETEMBRO"});
    EXPECT_EQ(septemberAfter.status, 0);
    EXPECT_EQ(septemberAfter.out, septemberBefore.out);
    EXPECT_EQ(septemberAfter.err, septemberBefore.err);
    const Outcome september = rmnra(
        {"compare", "--user", "DEMO", "--mes", "SETEMBRO", "--exercicio", "2026", "--strict"});
    EXPECT_EQ(september.status, 2);
    EXPECT_NE(september.err.find("SETEMBRO/2026"), std::string::npos) << september.err;
    // The B2 book of the month was not filed either.
    EXPECT_EQ(compare({"--lista", "B2"}).status, 2);

    // The filed month: what it printed, then the notice, once.
    const Outcome october = rmnra({"prepare", "--user", "DEMO", "--mes", "OUTUBRO"});
    EXPECT_EQ(october.status, 0);
    EXPECT_EQ(october.out, octoberBefore.out + kNotice + "0 diferenças desde a entrega.\n");
}

// E01, E02 and E03, each from one change to the orders after filing: one line each, the
// count, status 3 with --strict; undone, the month compares equal again.
TEST_F(CompareCommandTest, EachChangeToTheOrdersAfterFilingIsOneDifference) {
    ASSERT_EQ(rmnra({"prepare", "--user", "DEMO"}).status, 0);
    file();
    const Outcome same = compare({"--strict"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "Comparação com o livro entregue: 0 diferenças\n");

    const struct {
        const char* name;
        std::vector<std::string> change;
        std::vector<std::string> undo;
        std::string line; // the difference's line, up to where it ends or names a value
    } cases[] = {
        {"new order",
         {"insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('02', 9002, "
          "'2026-10-15', 'Pedido')",
          "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, NUMERONOTIFICACAO) values ('02', "
          "9002, 1, 'SP90009002')",
          "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, CODIGOCOMP) values "
          "('02', 9002, 1, 'Sulfato de morfina', '00101')"},
         {"delete from COMPEDID where NPEDIDO = 9002", "delete from PEDIFORM where NPEDIDO = 9002",
          "delete from PEDIDOS where NPEDIDO = 9002"},
         "E01 02.9002.1 Linha que os pedidos dão agora e que não foi entregue: notificação "
         "SP90009002, DCB 06114"},
        {"cancelled order",
         {"update PEDIDOS set TIPOPEDIDO = 'Orcamento' where ESTACAO = '01' and NPEDIDO = 5002"},
         {"update PEDIDOS set TIPOPEDIDO = 'Pedido' where ESTACAO = '01' and NPEDIDO = 5002"},
         "E02 01.5002.1 Linha entregue que os pedidos não dão mais: notificação SP90000002, DCB "
         "06114, 09/10/2026"},
        {"changed quantity",
         {"update PEDIFORM set QDECAPSULAS = 45 where ESTACAO = '01' and NPEDIDO = 5001"},
         {"update PEDIFORM set QDECAPSULAS = 60 where ESTACAO = '01' and NPEDIDO = 5001"},
         "E03 01.5001.1 Linha entregue com campos alterados: quantidade dispensada: entregue "
         "\"60 Cáp\", agora \"45 Cáp\""},
    };
    for (const auto& c : cases) {
        for (const std::string& sql : c.change)
            execute(sql);
        const Outcome r = compare({"--strict"});
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.err;
        const std::vector<std::string> lines = linesOf(r.out);
        ASSERT_EQ(lines.size(), 2u) << c.name << ": " << r.out;
        EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line) << c.name;
        EXPECT_EQ(lines[1], "Comparação com o livro entregue: 1 diferença");
        // Without --strict the same lines, and status 0.
        const Outcome lenient = compare();
        EXPECT_EQ(lenient.status, 0) << c.name;
        EXPECT_EQ(lenient.out, r.out) << c.name;
        for (const std::string& sql : c.undo)
            execute(sql);
        EXPECT_EQ(compare({"--strict"}).status, 0) << c.name;
    }

    // All three at once: in book order, and the report with each under its code.
    for (const auto& c : cases)
        for (const std::string& sql : c.change)
            execute(sql);
    const std::string pdf = dir_.folder() + "comparacao.pdf";
    const std::string html = dir_.folder() + "comparacao.html";
    const Outcome all = compare({"--pdf", pdf, "--html", html});
    EXPECT_EQ(all.status, 0) << all.err;
    std::vector<std::string> codes;
    for (const std::string& line : linesOf(all.out))
        codes.push_back(line.rfind("E0", 0) == 0 ? line.substr(0, 13) : line);
    EXPECT_EQ(codes, (std::vector<std::string>{"E01 02.9002.1", "E03 01.5001.1", "E02 01.5002.1",
                                               "Comparação com o livro entregue: 3 diferenças"}));
    EXPECT_EQ(all.err, "rptComparacaoEntrega gravado em " + pdf +
                           "\nrptComparacaoEntrega gravado em " + html + "\n");
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");
    const std::string page = fileText(html);
    for (const char* text : {"COMPARAÇÃO DO LIVRO RMNRA ENTREGUE", "Protocolo P-2026-0001",
                             "E01 - Linha que os pedidos", "E03 - Linha entregue com campos",
                             "RESUMO DA COMPARAÇÃO", "Total: 3 diferenças"})
        EXPECT_NE(page.find(text), std::string::npos) << text;

    // The preparation of the filed month says how many differences it now has.
    const Outcome prepared = rmnra({"prepare", "--user", "DEMO"});
    EXPECT_EQ(prepared.status, 0) << prepared.err;
    EXPECT_EQ(linesOf(prepared.out).back(), kNotice + "3 diferenças desde a entrega.");
}

// The comparison prepares the month in memory: no book rows, no prescribed capsule count, no
// period, no registration month, no filing and no consistency file written, even where a
// preparation would correct a formula.
TEST_F(CompareCommandTest, TheComparisonWritesNothing) {
    ASSERT_EQ(rmnra({"prepare", "--user", "DEMO"}).status, 0);
    file();
    execute("update PEDIFORM set QDE_CAPS_PRESCRITA = NULL where ESTACAO = '01' and NPEDIDO = "
            "5001");
    execute("update PEDIFORM set QDECAPSULAS = 45 where ESTACAO = '01' and NPEDIDO = 5001");
    execute("update DADOSGER set MES = 'SETEMBRO'");
    execute("update PERIODO set DATAINICIAL = '2026-09-01', DATAFINAL = '2026-09-30'",
            "interfac01");
    const auto before = written();
    const Outcome r = compare({"--strict", "--pdf", dir_.folder() + "c.pdf"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(written(), before);

    // A preparation of the same month does write them: the case was there to write.
    ASSERT_EQ(rmnra({"prepare", "--user", "DEMO", "--mes", "OUTUBRO"}).status, 0);
    const auto after = written();
    for (size_t table : {0, 1, 2, 5})
        EXPECT_NE(after[table], before[table]) << table;
}

// The B2 book, never stored, compares and says its notice the same way, from its own filing.
TEST_F(CompareCommandTest, TheListB2BookComparesWithItsOwnFiling) {
    const Outcome before = rmnra({"prepare", "--user", "DEMO", "--lista", "B2"});
    ASSERT_EQ(before.status, 0) << before.err;
    file({"B2"});
    const Outcome same = compare({"--lista", "B2", "--strict"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "Comparação com o livro entregue: 0 diferenças\n");
    EXPECT_EQ(compare().status, 2); // the "A" book of the month was not filed

    execute("update PEDIDOS set TIPOPEDIDO = 'Orcamento' where ESTACAO = '01' and NPEDIDO = "
            "5103");
    const Outcome changed =
        compare({"--lista", "B2", "--strict", "--pdf", dir_.folder() + "b2.pdf"});
    EXPECT_EQ(changed.status, 3) << changed.err;
    EXPECT_EQ(changed.out.substr(0, 14), "E02 01.5103.1 ") << changed.out;
    EXPECT_EQ(changed.err, "rptComparacaoEntrega gravado em " + dir_.folder() + "b2.pdf\n");
    const Outcome prepared = rmnra({"prepare", "--user", "DEMO", "--lista", "B2"});
    EXPECT_EQ(prepared.status, 0);
    const size_t n = linesOf(changed.out).size() - 1;
    EXPECT_EQ(linesOf(prepared.out).back(), kNotice + std::to_string(n) +
                                                (n == 1 ? " diferença" : " diferenças") +
                                                " desde a entrega.");
}

} // namespace
} // namespace rmnra
