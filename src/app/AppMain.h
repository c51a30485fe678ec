#pragma once

#include <exception>

namespace rmnra::ui {

// ORVANTIS.INI read for the window. found is false when the file is missing: its message has
// been shown and the program ends without a window. error holds another read error, which
// the window reports once it exists (and keeps its design colour).
struct StartupSettings {
    bool found = false;
    std::exception_ptr error;
};
StartupSettings readStartupSettings();

// The desktop program: the settings, once; the report module and the data modules; the
// window built with their services; then the message loop. Returns the exit code.
int runWindow(int argc, char** argv);

} // namespace rmnra::ui
