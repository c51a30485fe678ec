#pragma once
// The built program as a pharmacy runs it: a copy in a folder of its own, beside an
// ORVANTIS.INI whose empty server address opens the suite's databases through the embedded
// engine.
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rmnra::test {

// Copies <binaryDir>/bin/rmnra into <dir>/bin/ with its settings file; returns its path.
inline std::string copyProgramBesideSettings(const TempDir& dir, const std::string& binaryDir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "bin");
    const fs::path program = dir.path() / "bin" / "rmnra";
    fs::copy_file(fs::path(binaryDir) / "bin" / "rmnra", program);
    dir.write("bin/ORVANTIS.INI", "IP DO SERVIDOR CENTRAL.........................: \r\n");
    return program.string();
}

// A file's bytes as they are (empty when it cannot be read).
inline std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace rmnra::test
