// Every subcommand run as a script runs it, outside a desktop session: a clean environment
// without XDG_RUNTIME_DIR or DISPLAY. Standard output and standard error hold the program's
// own lines and nothing else.
#include "common/Cp1252.h"
#include "support/ProgramCopy.h"
#include "support/TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rmnra {
namespace {

// The last line of prepare: the regulatory review's count over the demonstration month.
const std::string kReviewCount = "Revisão Sanitária: 8 pendências\n";

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

using test::fileText;

class CommandLineOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        program_ = test::copyProgramBesideSettings(*dir_, RMNRA_TEST_BINARY_DIR);
        suite_ = dir_->folder() + "suite/";
        const Outcome created = run({"create-suite", suite_, "--demo"});
        ASSERT_EQ(created.status, 0) << created.err;
    }
    static void TearDownTestSuite() { delete dir_; }

    // Runs the program with only what a script under cron would have, plus the suite and the
    // password (and the sanitizers' settings in a sanitizer build).
    static Outcome run(const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dir_->folder(),
                                        "ORVANTIS_HOME=" + suite_, "RMNRA_PASSWORD=1234"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        const std::string out = dir_->folder() + "stdout", err = dir_->folder() + "stderr";
        Outcome r;
        if (const pid_t pid = test::spawnProgram(program_, args, std::move(env), out, err);
            pid > 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        r.out = fileText(out);
        r.err = fileText(err);
        return r;
    }

    static void installReportProject() {
        fs::create_directories(suite_ + "RPT");
        fs::copy_file(fs::path(RMNRA_TEST_SOURCE_DIR) / "src/reports/rptRMNRA.xml",
                      suite_ + "RPT/rptRMNRA.xml", fs::copy_options::overwrite_existing);
    }

    // DM.RMNRA.TXT as the terminal shows it.
    static std::string reportLines() {
        std::string lines = cp1252ToUtf8(fileText(suite_ + "DM.RMNRA.TXT"));
        for (size_t at; (at = lines.find("\r\n")) != std::string::npos;)
            lines.erase(at, 1);
        return lines;
    }

    static test::TempDir* dir_;
    static std::string program_;
    static std::string suite_;
};

test::TempDir* CommandLineOutputTest::dir_ = nullptr;
std::string CommandLineOutputTest::program_;
std::string CommandLineOutputTest::suite_;

TEST_F(CommandLineOutputTest, OnlyTheProgramsOwnLinesReachTheTerminal) {
    installReportProject();
    const std::string pdf = dir_->folder() + "livro.pdf";
    struct Case {
        std::vector<std::string> args;
        std::string out; // "<report>" at its start: the lines of DM.RMNRA.TXT
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"settings"},
         "ProgramFolder=" + dir_->folder() +
             "bin/\nCentralServerIp=\nScreenBackgroundColor=0\nBookOrdering=\n",
         ""},
        {{"encode", "ABC"}, "BKBCAK\n", ""},
        {{"login", "--user", "DEMO"},
         "  RMNRA  -  Usuário: \"DEMO\"   Estação: 01  Loja: "
         "11.222.333/0001-81\n",
         ""},
        // The report needs Qt's fonts and painters: the one that starts Qt.
        {{"prepare", "--user", "DEMO", "--pdf", pdf},
         "<report>" + kReviewCount,
         "rptOficial gravado em " + pdf + "\n"},
        {{"correct", "--user", "DEMO"}, "<report>", ""},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        std::string out = c.out;
        if (out.rfind("<report>", 0) == 0) {
            EXPECT_NE(reportLines(), "") << c.args[0];
            out.replace(0, std::string("<report>").size(), reportLines());
        }
        EXPECT_EQ(r.out, out) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
    EXPECT_EQ(fileText(pdf).substr(0, 5), "%PDF-");
}

// The usage text lists the subcommands of the command table; wrong arguments print the
// subcommand's own line of it, with exit status 2.
TEST_F(CommandLineOutputTest, UsageTextsComeFromTheCommandTable) {
    const std::string prepare = "rmnra prepare --user NOME [--lista A|B2] [--mes MÊS "
                                "--exercicio AAAA] [--pdf ARQUIVO] [--html ARQUIVO]";
    const std::string book =
        "rmnra book --user NOME [--lista A|B2] [--detail] [--pdf ARQUIVO] [--html ARQUIVO]";
    const std::string review =
        "rmnra review --user NOME [--lista A|B2] [--pdf ARQUIVO] [--html ARQUIVO] [--strict]";
    const std::string sngpc = "rmnra sngpc --user NOME --xml ARQUIVO [--xml ARQUIVO]... "
                              "[--lista A|B2] [--pdf ARQUIVO] [--html ARQUIVO] [--strict]";
    const std::string file = "rmnra file --user NOME [--lista A|B2] --protocolo TEXTO "
                             "[--data DD/MM/AAAA] [--substitui MOTIVO] [--pdf ARQUIVO]";
    const std::string filed = "rmnra filed --user NOME [--lista A|B2] [--mes MÊS --exercicio "
                              "AAAA [--pdf ARQUIVO] [--html ARQUIVO]] [--verificar]";
    const std::string compare = "rmnra compare --user NOME --mes MÊS --exercicio AAAA "
                                "[--lista A|B2] [--pdf ARQUIVO] [--html ARQUIVO] [--strict]";
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "");
    EXPECT_EQ(help.err, "Uso: rmnra [subcomando]\n"
                        "Sem subcomando abre a janela do programa; rmnra --version mostra a "
                        "versão.\nSubcomandos:\n"
                        "  rmnra settings\n  rmnra encode [TEXT]\n"
                        "  rmnra create-suite PASTA [--demo]\n  rmnra login --user NOME\n  " +
                            prepare + "\n  " + book +
                            "\n  rmnra correct --user NOME\n  rmnra format-dcb --user NOME\n  " +
                            review + "\n  " + sngpc + "\n  " + file + "\n  " + filed + "\n  " + compare + "\n");
    const struct {
        std::vector<std::string> args;
        std::string usage;
    } cases[] = {
        {{"settings", "x"}, "rmnra settings"},
        {{"encode", "a", "b"}, "rmnra encode [TEXTO]"},
        {{"create-suite"}, "rmnra create-suite PASTA [--demo]"},
        {{"login"}, "rmnra login --user NOME"},
        {{"prepare", "--user", "DEMO", "--mes"}, prepare},
        {{"prepare", "--user", "DEMO", "--detail"}, prepare},
        {{"book", "--user", "DEMO", "--strict"}, book},
        {{"correct", "--user", "DEMO", "--pdf", "x.pdf"}, "rmnra correct --user NOME"},
        {{"format-dcb"}, "rmnra format-dcb --user NOME"},
        {{"review", "--strict"}, review},
        {{"sngpc", "--user", "DEMO", "--xml", "a.xml", "--detail"}, sngpc},
        {{"file", "--user", "DEMO", "--protocolo", "P", "--verificar"}, file},
        {{"filed", "--user", "DEMO", "--verificar", "--pdf", "x.pdf"}, filed},
        {{"filed", "--user", "DEMO", "--mes", "OUTUBRO", "--exercicio", "2026"}, filed},
        {{"compare", "--user", "DEMO", "--mes", "OUTUBRO", "--xml", "a.xml"}, compare},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.err, "Uso: " + c.usage + "\n") << c.args[0];
    }
}

} // namespace
} // namespace rmnra

namespace rmnra {
namespace {

TEST_F(CommandLineOutputTest, ARuntimeFolderThatCannotServeAsItIsIsNoMessageEither) {
    installReportProject();
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    const std::string pdf = dir_->folder() + "livro.pdf";
    // The temporary folder of the run, where the runtime folder would be.
    for (const std::string what : {"a file in its place", "open to others"}) {
        test::TempDir temp;
        const fs::path runtime = temp.path() / (std::string("runtime-") + pw->pw_name);
        if (what == "a file in its place")
            temp.write(runtime.filename().string(), "x");
        else
            fs::create_directory(runtime), fs::permissions(runtime, fs::perms(0755));

        const Outcome r =
            run({"prepare", "--user", "DEMO", "--pdf", pdf}, {"TMPDIR=" + temp.folder()});
        EXPECT_EQ(r.status, 0) << what << ": " << r.err;
        EXPECT_EQ(r.out, reportLines() + kReviewCount) << what;
        EXPECT_EQ(r.err, "rptOficial gravado em " + pdf + "\n") << what;
        if (what == "a file in its place") {
            EXPECT_TRUE(fs::is_regular_file(runtime));
            // The folder made for the run instead is gone with it.
            EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), {}), 1) << what;
        } else {
            EXPECT_EQ(fs::status(runtime).permissions() & fs::perms::all, fs::perms(0700));
        }
    }
}

} // namespace
} // namespace rmnra
