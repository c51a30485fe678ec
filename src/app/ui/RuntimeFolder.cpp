#include "RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rmnra::ui {
namespace {

std::string userName() {
    const uid_t uid = geteuid();
    if (const passwd* pw = getpwuid(uid); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    return std::to_string(uid);
}

// A folder of this user alone: created here, or already there as a real folder (not a
// link) owned by the user, its mode brought to 0700 as Qt requires.
bool privateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

std::string& folderMadeForTheRun() {
    static std::string folder;
    return folder;
}

} // namespace

void provideRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
        return;
    std::string temp = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && *t)
        temp = t;
    while (temp.size() > 1 && temp.back() == '/')
        temp.pop_back();

    std::string folder = temp + "/runtime-" + userName();
    if (!privateFolder(folder)) {
        std::string made = temp + "/rmnra-runtime-XXXXXX";
        if (!mkdtemp(made.data()))
            return; // Qt then says what it did instead
        folder = folderMadeForTheRun() = made;
        std::atexit([] { rmdir(folderMadeForTheRun().c_str()); });
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace rmnra::ui
