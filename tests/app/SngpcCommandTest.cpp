// `rmnra sngpc` run as a script runs it, on the demonstration suite's month with SNGPC files
// written from its own book (sngpc-demo-file) and by hand.
#include "sngpc/SngpcTestWriter.h"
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

class SngpcCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        suite_ = dir_->folder() + "suite/";
        program_ = test::demoSuiteBesideProgram(*dir_, suite_, RMNRA_TEST_BINARY_DIR,
                                                RMNRA_TEST_SOURCE_DIR);
        ASSERT_EQ(rmnra({"prepare", "--user", "DEMO"}).status, 0);
        const std::string writer = std::string(RMNRA_TEST_BINARY_DIR) + "/bin/sngpc-demo-file";
        ASSERT_EQ(run(writer, {exact(), "--exato"}).status, 0);
        ASSERT_EQ(run(writer, {planted()}).status, 0);
    }
    static void TearDownTestSuite() { delete dir_; }

    static std::string exact() { return dir_->folder() + "exato.xml"; }
    static std::string planted() { return dir_->folder() + "plantado.xml"; }

    static Outcome run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& password = "1234", const std::string& suite = {}) {
        return test::runProgram(
            program, args, test::userEnvironment(*dir_, suite.empty() ? suite_ : suite, password),
            *dir_);
    }
    static Outcome rmnra(const std::vector<std::string>& args,
                         const std::string& password = "1234") {
        return run(program_, args, password);
    }

    static test::TempDir* dir_;
    static std::string program_;
    static std::string suite_;
};

test::TempDir* SngpcCommandTest::dir_ = nullptr;
std::string SngpcCommandTest::program_;
std::string SngpcCommandTest::suite_;

// The files the suite would have sent leave only the rows no file can carry; the three
// differences planted in the other file give their three lines; --strict turns findings
// into status 3; the report goes to --pdf.
TEST_F(SngpcCommandTest, LinesAndStatusFollowTheDivergences) {
    const Outcome same = rmnra({"sngpc", "--user", "DEMO", "--xml", exact()});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
    const std::vector<std::string> carried = linesOf(same.out);
    ASSERT_GE(carried.size(), 2u);
    for (size_t i = 0; i + 1 < carried.size(); ++i)
        EXPECT_NE(carried[i].find("S01 "), std::string::npos) << carried[i];
    for (size_t i = 0; i + 1 < carried.size(); ++i)
        EXPECT_NE(carried[i].find("nenhum arquivo do SNGPC pode trazê-la"), std::string::npos)
            << carried[i];
    EXPECT_EQ(carried.back(),
              "Conferência SNGPC: " + std::to_string(carried.size() - 1) + " divergências");

    const Outcome strict = rmnra({"sngpc", "--user", "DEMO", "--xml", exact(), "--strict"});
    EXPECT_EQ(strict.status, 3);
    EXPECT_EQ(strict.out, same.out);

    const std::string pdf = dir_->folder() + "conferencia.pdf";
    const Outcome found = rmnra({"sngpc", "--user", "DEMO", "--xml", planted(), "--pdf", pdf});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "rptConferenciaSngpc gravado em " + pdf + "\n");
    std::vector<std::string> extra;
    for (const std::string& line : linesOf(found.out))
        if (line.find("nenhum arquivo do SNGPC pode") == std::string::npos)
            extra.push_back(line.substr(0, 4));
    EXPECT_EQ(extra, (std::vector<std::string>{"S01 ", "S02 ", "S03 ", "Conf"})) << found.out;
    EXPECT_EQ(linesOf(found.out).size(), carried.size() + 3);
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");

    // The same file twice counts each sale once; list B2 takes none of the type-4 sales.
    const Outcome twice =
        rmnra({"sngpc", "--user", "DEMO", "--xml", planted(), "--xml", planted()});
    EXPECT_EQ(twice.out, found.out);
    const Outcome b2 = rmnra({"sngpc", "--user", "DEMO", "--xml", exact(), "--lista", "B2"});
    EXPECT_EQ(b2.status, 0) << b2.err;
    EXPECT_EQ(b2.out.find("S02 "), std::string::npos) << b2.out;
}

// A pharmacy that has not stored the month's book yet is checked against the book its
// orders give, prepared in memory: the same lines, and still no book stored.
TEST_F(SngpcCommandTest, WithoutAStoredBookTheMonthIsPreparedInMemory) {
    const std::string fresh = dir_->folder() + "fresca/";
    ASSERT_EQ(rmnra({"create-suite", fresh, "--demo"}).status, 0);
    const Outcome stored = rmnra({"sngpc", "--user", "DEMO", "--xml", planted()});
    const Outcome inMemory =
        run(program_, {"sngpc", "--user", "DEMO", "--xml", planted()}, "1234", fresh);
    EXPECT_EQ(inMemory.status, 0) << inMemory.err;
    EXPECT_EQ(inMemory.out, stored.out);
    const Outcome book = run(program_, {"book", "--user", "DEMO"}, "1234", fresh);
    EXPECT_NE(book.err.find("rptOficialSemMovimentacao"), std::string::npos) << book.err;
}

// Each file that cannot be taken is refused with its message and status 2, and nothing is
// written. A file refused for its form is refused before the login, so even a wrong password
// meets the file's message; the CNPJ is checked right after the login.
TEST_F(SngpcCommandTest, RefusedFilesEndWithStatusTwoAndWriteNothing) {
    sngpctest::WrittenFile other{"99888777000166", "2026-10-01", "2026-10-31", {}};
    const std::string large = dir_->folder() + "grande.xml";
    { std::ofstream(large) << "<"; }
    fs::resize_file(large, 65u * 1024u * 1024u);
    const struct {
        const char* name;
        std::string bytes; // empty: the file is not written
        bool beforeLogin;
    } cases[] = {
        {"texto.xml", "isto não é XML", true},
        {"raiz.xml", "<?xml version=\"1.0\"?><outra xmlns=\"urn:sngpc-schema\"/>", true},
        {"ns.xml", "<?xml version=\"1.0\"?><mensagemSNGPC xmlns=\"urn:outro\"/>", true},
        {"dtd.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE mensagemSNGPC [<!ENTITY x SYSTEM "
         "\"file:///etc/passwd\">]><mensagemSNGPC xmlns=\"urn:sngpc-schema\">&x;"
         "</mensagemSNGPC>",
         true},
        {"ausente.xml", "", true},
        {"grande.xml", "", true},
        {"outra-farmacia.xml", sngpctest::sngpcXml(other), false},
    };
    const std::string pdf = dir_->folder() + "recusado.pdf";
    for (const auto& c : cases) {
        const std::string path = dir_->folder() + c.name;
        if (!c.bytes.empty())
            std::ofstream(path, std::ios::binary) << c.bytes;
        const Outcome r =
            rmnra({"sngpc", "--user", "DEMO", "--xml", exact(), "--xml", path, "--pdf", pdf},
                  c.beforeLogin ? "senha errada" : "1234");
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.name), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(pdf)) << c.name;
    }
    const Outcome none = rmnra({"sngpc", "--user", "DEMO"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err.rfind("Uso: rmnra sngpc --user NOME --xml ARQUIVO", 0), 0u) << none.err;
}

} // namespace
} // namespace rmnra
