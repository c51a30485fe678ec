#pragma once
// The program run as a user runs it, from the command tests: its outcome, the user's
// environment, and the demonstration suite those tests start from.
#include "support/ProgramCopy.h"
#include "support/TempDir.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace rmnra::test {

// What a run of the program gave: its exit status (-1 when it did not end normally) and
// what it wrote to standard output and standard error.
struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with exactly `env` (see spawnProgram) and waits for it; its output passes
// through files in `dir`.
inline ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                                 std::vector<std::string> env, const TempDir& dir) {
    const std::string out = dir.folder() + "stdout", err = dir.folder() + "stderr";
    ProgramOutcome r;
    if (const pid_t pid = spawnProgram(program, args, std::move(env), out, err); pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.out = fileText(out);
    r.err = fileText(err);
    return r;
}

// The environment of a user of `suite` whose password comes from RMNRA_PASSWORD, with `dir`
// as home.
inline std::vector<std::string> userEnvironment(const TempDir& dir, const std::string& suite,
                                                const std::string& password = "1234") {
    return {"PATH=/usr/bin:/bin", "HOME=" + dir.folder(), "ORVANTIS_HOME=" + suite,
            "RMNRA_PASSWORD=" + password, "QT_QPA_PLATFORM=offscreen"};
}

// A copy of the program in `dir` and a demonstration suite at `suite` (`create-suite --demo`)
// with the shipped report project in its RPT folder; returns the program's path. Throws when
// the suite could not be created.
inline std::string demoSuiteBesideProgram(const TempDir& dir, const std::string& suite,
                                          const std::string& binaryDir,
                                          const std::string& sourceDir) {
    namespace fs = std::filesystem;
    const std::string program = copyProgramBesideSettings(dir, binaryDir);
    const ProgramOutcome created =
        runProgram(program, {"create-suite", suite, "--demo"}, userEnvironment(dir, suite), dir);
    if (created.status != 0)
        throw std::runtime_error("create-suite --demo: " + created.err);
    fs::create_directories(fs::path(suite) / "RPT");
    fs::copy_file(fs::path(sourceDir) / "src/reports/rptRMNRA.xml",
                  fs::path(suite) / "RPT/rptRMNRA.xml", fs::copy_options::overwrite_existing);
    return program;
}

// The text's lines, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace rmnra::test
