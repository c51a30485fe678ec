// The book subcommands run as a user runs them: the program copied beside its own
// ORVANTIS.INI, a demo suite, the password from RMNRA_PASSWORD.
#include "common/Cp1252Literal.h"
#include "common/Dates.h"
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Transaction.h"
#include "support/ProgramCopy.h"
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace rmnra {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

using test::fileText;

class CommandLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        program_ = test::copyProgramBesideSettings(*dir_, RMNRA_TEST_BINARY_DIR);
        suite_ = dir_->folder() + "suite/";
        ASSERT_EQ(run("create-suite " + suite_ + " --demo").status, 0);
        fs::create_directories(suite_ + "RPT");
        fs::copy_file(fs::path(RMNRA_TEST_SOURCE_DIR) / "src/reports/rptRMNRA.xml",
                      suite_ + "RPT/rptRMNRA.xml", fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override {
        setenv("ORVANTIS_HOME", suite_.c_str(), 1);
        setenv("RMNRA_PASSWORD", "1234", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    static Outcome run(const std::string& args) {
        Outcome r;
        FILE* p = popen((program_ + " " + args + " 2>/dev/null").c_str(), "r");
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    static test::TempDir* dir_;
    static std::string program_;
    static std::string suite_;
};

test::TempDir* CommandLineTest::dir_ = nullptr;
std::string CommandLineTest::program_;
std::string CommandLineTest::suite_;

TEST_F(CommandLineTest, PrepareWritesTheBookAndPrintsTheInconsistencies) {
    const std::string pdf = dir_->folder() + "book.pdf";
    const std::string html = dir_->folder() + "book.html";
    Outcome r = run("prepare --user DEMO --pdf " + pdf + " --html " + html);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fileText(html).empty());
    // stdout holds the report's lines, as saved (there in Windows-1252 with CR LF).
    std::string saved = fileText(suite_ + "DM.RMNRA.TXT");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(r.out.rfind("RELATÓRIO DE ERROS DE CONSISTÊNCIA\n", 0), 0u) << r.out;
    size_t savedLines = 0, printedLines = 0;
    for (char c : saved)
        savedLines += c == '\n';
    for (char c : r.out)
        printedLines += c == '\n';
    // Then one more line: the regulatory review's count.
    EXPECT_EQ(printedLines, savedLines + 1);
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
              "Revisão Sanitária: 8 pendências\n");

    Outcome book = run("book --user DEMO --detail --html " + dir_->folder() + "detail.html");
    EXPECT_EQ(book.status, 0);
    EXPECT_TRUE(fs::exists(dir_->folder() + "detail.html"));
}

// Order 02.9001 of August dispensed the notification of the demonstration's order 01.5005
// (October) before, with morphine: R08's case.
void dispenseEarlier(const std::string& suite) {
    auto& client = fb::Client::load(fb::kClientLibraryName);
    auto main = fb::Attachment::attach(
        client, fb::ConnectionParams::forDatabase(suite + "dados/orvantis.bd", "NONE"));
    auto tr = main.startTransaction();
    tr.execute("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values "
               "('02', 9001, '2026-08-14', 'Pedido')");
    tr.execute("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, NUMERONOTIFICACAO) values "
               "('02', 9001, 1, 'SP90000005')");
    tr.execute("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, CODIGOCOMP) "
               "values ('02', 9001, 1, 'Sulfato de morfina', '00101')");
    tr.commit();
}

TEST_F(CommandLineTest, ReviewPrintsOneLinePerFindingAndTheCount) {
    dispenseEarlier(suite_);
    ASSERT_EQ(run("prepare --user DEMO").status, 0);
    const std::string pdf = dir_->folder() + "review.pdf";
    Outcome r = run("review --user DEMO --pdf " + pdf);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");
    // The demonstration month's own cases, one line each: rule, row, what was found.
    EXPECT_EQ(r.out, "R01 01.5001.1 Pedido de 20/10/2026, 40 dias após a prescrição "
                     "de 10/09/2026\n"
                     "R02 01.5002.1 Pedido de 05/10/2026, anterior à prescrição de "
                     "09/10/2026\n"
                     "R03 01.5003.1 Notificação SP90000003 também no pedido 01.5004\n"
                     "R03 01.5004.1 Notificação SP90000003 também no pedido 01.5003\n"
                     "R04 01.5005.1 Dispensado 90 Cáp, prescrito 60 Cáp\n"
                     "R05 01.5001.1 Tratamento de 60 dias (máximo 30)\n"
                     "R06 01.5002.1 Conselho CRF não prescreve a lista \"A\" (CRM, CRO, CRMV)\n"
                     "R06 01.5005.1 UF do conselho do prescritor não informada\n"
                     "R08 01.5005.1 Notificação SP90000005 já dispensada no pedido 02.9001, "
                     "fórmula 1, de 14/08/2026\n"
                     "Revisão Sanitária: 9 pendências\n");
    EXPECT_EQ(run("review --user DEMO --strict").status, 3);
    EXPECT_EQ(run("review --user DEMO --bogus").status, 2);
}

TEST_F(CommandLineTest, RefusalsAndWrongArgumentsEndWithTheirStatus) {
    EXPECT_EQ(run("prepare").status, 2);
    EXPECT_EQ(run("prepare --user DEMO --bogus").status, 2);
    EXPECT_EQ(run("correct --user DEMO --pdf x.pdf").status, 2);
    setenv("RMNRA_PASSWORD", "9999", 1);
    EXPECT_EQ(run("correct --user DEMO").status, 1);
}

TEST_F(CommandLineTest, CorrectionAndFormatterRun) {
    EXPECT_EQ(run("correct --user DEMO").status, 0);
    EXPECT_EQ(run("format-dcb --user DEMO").status, 0);
}

// What the registration row and the period hold: MES, EXERCICIO, PERIODO's first day.
std::vector<std::string> storedMonth(const std::string& suite) {
    auto& client = fb::Client::load(fb::kClientLibraryName);
    auto main = fb::Attachment::attach(
        client, fb::ConnectionParams::forDatabase(suite + "dados/orvantis.bd", "NONE"));
    auto tr = main.startTransaction();
    const fb::Row row = tr.query("select MES, EXERCICIO from DADOSGER").at(0);
    auto work = fb::Attachment::attach(
        client, fb::ConnectionParams::forDatabase(suite + "interfac01/orvantis.bd", "NONE"));
    auto wtr = work.startTransaction();
    const auto periods = wtr.query("select DATAINICIAL from PERIODO");
    const std::string first = periods.empty() ? "" : formatDateLong(periods.at(0).at(0).date());
    return {row.at(0).text(), row.at(1).text(), first};
}

TEST_F(CommandLineTest, PrepareStoresTheMonthGivenAndRefusesOneThePanelLacks) {
    const auto before = storedMonth(suite_);
    EXPECT_EQ(run("prepare --user DEMO --mes").status, 2);
    // Refused before anything is read or stored.
    for (const char* wrong : {"--mes março --exercicio 2024", "--mes MARCO --exercicio 24",
                              "--mes ABRIL --exercicio 2O24", "--mes AGO"}) {
        EXPECT_EQ(run(std::string("prepare --user DEMO ") + wrong).status, 1) << wrong;
        EXPECT_EQ(storedMonth(suite_), before) << wrong;
    }

    const std::string pdf = dir_->folder() + "march.pdf";
    Outcome r = run("prepare --user DEMO --mes MARÇO --exercicio 2024 --pdf " + pdf);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(storedMonth(suite_),
              (std::vector<std::string>{"MARCO", "2024", formatDateLong({2024, 3, 1})}));
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");

    // Back to the demo month, the year left as stored.
    ASSERT_EQ(run("prepare --user DEMO --mes " + before.at(0)).status, 0);
    EXPECT_EQ(storedMonth(suite_).at(1), "2024");
    ASSERT_EQ(run("prepare --user DEMO --exercicio " + before.at(1)).status, 0);
    EXPECT_EQ(storedMonth(suite_).at(0), before.at(0));
}

TEST_F(CommandLineTest, ListB2BookIsPreparedReviewedAndNeverStored) {
    ASSERT_EQ(run("prepare --user DEMO").status, 0);
    const std::string aBefore = dir_->folder() + "a-before.html";
    ASSERT_EQ(run("book --user DEMO --html " + aBefore).status, 0);
    const std::string aReport = fileText(suite_ + "DM.RMNRA.TXT");

    const std::string pdf = dir_->folder() + "b2.pdf";
    Outcome r = run("prepare --user DEMO --lista B2 --pdf " + pdf);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");
    // The B2 consistency lines (the demo's formula without its prescribed count), then the
    // review's count: the notification dispensed after its 30 days, the sibutramine above
    // its daily dose and the femproporex formula.
    EXPECT_EQ(r.out, "RELATÓRIO DE ERROS DE CONSISTÊNCIA\n"
                     "==================================\n"
                     "  \n"
                     "01.5103.1 \"Qde. Caps. Prescrita\" não informada: o livro mostra "
                     "30, que não foi gravado.\n"
                     "Revisão Sanitária: 3 pendências\n");
    EXPECT_EQ(fileText(suite_ + "DM.RMNRB2.TXT"),
              "RELATÓRIO DE ERROS DE CONSISTÊNCIA\r\n==================================\r\n"
              "  \r\n01.5103.1 \"Qde. Caps. Prescrita\" não informada: o livro mostra 30, "
              "que não foi gravado.\r\n"_cp1252);

    // The list "A" book and its consistency report as they were.
    const std::string aAfter = dir_->folder() + "a-after.html";
    ASSERT_EQ(run("book --user DEMO --html " + aAfter).status, 0);
    EXPECT_EQ(fileText(aAfter), fileText(aBefore));
    EXPECT_EQ(fileText(suite_ + "DM.RMNRA.TXT"), aReport);

    Outcome review = run("review --user DEMO --lista B2");
    ASSERT_EQ(review.status, 0);
    // By the B2 rules: the sibutramine formula of 60 days within its daily dose says nothing.
    EXPECT_EQ(review.out, "R01 01.5102.1 Pedido de 16/10/2026, 45 dias após a "
                          "prescrição de 01/09/2026\n"
                          "R09 01.5105.1 Sibutramina 30 mg/dia (DDR 15 mg/dia): 15 mg × 60 Cáp "
                          "em 30 dias\n"
                          "R10 01.5106.1 Femproporex em fórmula manipulada: manipulação vedada "
                          "pela RDC nº 50/2014\n"
                          "Revisão Sanitária: 3 pendências\n");
    EXPECT_EQ(run("review --user DEMO --lista B2 --strict").status, 3);
    const std::string bookPdf = dir_->folder() + "b2-book.pdf";
    EXPECT_EQ(run("book --user DEMO --lista B2 --pdf " + bookPdf).status, 0);
    EXPECT_EQ(fileText(bookPdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(run("review --user DEMO --lista A").out, run("review --user DEMO").out);
}

TEST_F(CommandLineTest, AnUnknownListIsRefusedBeforeAnythingIsRead) {
    // No settings file is even looked for: the refusal comes first.
    fs::remove(suite_ + "DM.RMNRB2.TXT");
    for (const char* args : {"prepare --user DEMO --lista C", "book --user DEMO --lista b2",
                             "review --user DEMO --lista B1", "prepare --user DEMO --lista"}) {
        EXPECT_EQ(run(args).status, 2) << args;
        EXPECT_FALSE(fs::exists(suite_ + "DM.RMNRB2.TXT")) << args;
    }
    EXPECT_EQ(run("correct --user DEMO --lista B2").status, 2);
    const std::string err = dir_->folder() + "err.txt";
    std::system((program_ + " book --user DEMO --lista C 2>" + err + " >/dev/null").c_str());
    EXPECT_EQ(fileText(err).rfind("Lista desconhecida: \"C\".", 0), 0u) << fileText(err);
}

} // namespace
} // namespace rmnra
