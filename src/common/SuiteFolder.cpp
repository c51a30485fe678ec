#include "SuiteFolder.h"

#include "Text.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace rmnra {
namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A configuration line's blanks, a Windows line end's carriage return included.
constexpr std::string_view kConfigBlanks = " \t\r";

std::map<std::string, std::string> readConfigFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line, kConfigBlanks);
        const auto eq = text.find('=');
        if (text.empty() || text[0] == '#' || eq == std::string::npos)
            continue;
        std::string value = trimmed(text.substr(eq + 1), kConfigBlanks);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values[trimmed(text.substr(0, eq), kConfigBlanks)] = value;
    }
    return values;
}

// The environment first, then the system file. The file is a few lines, read again at each
// call (a handful in a run), so a change by the technician needs no restart of anything else.
std::string setting(const char* name) {
    if (std::string v = environment(name); !v.empty())
        return v;
    const auto values = readConfigFile(systemConfigFile());
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

bool writtenTheWindowsWay(const std::string& folder) {
    return folder.find('\\') != std::string::npos ||
           (folder.size() >= 2 && folder[1] == ':' &&
            ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z')));
}

} // namespace

std::string systemConfigFile() {
    const std::string named = environment("RMNRA_CONFIG");
    return named.empty() ? kSystemConfigFile : named;
}

std::string withTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string suiteFolder() {
    const std::string folder = setting("ORVANTIS_HOME");
    return withTrailingSeparator(folder.empty() ? kDefaultSuiteFolder : folder);
}

std::string serverSuiteFolder() {
    std::string folder = setting("ORVANTIS_SERVER_HOME");
    const char separator = writtenTheWindowsWay(folder) ? '\\' : '/';
    if (!folder.empty() && folder.back() != separator)
        folder += separator;
    return folder;
}

} // namespace rmnra
