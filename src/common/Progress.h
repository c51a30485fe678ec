#pragma once

#include <string>

namespace rmnra {

// What a long command tells its caller about how far it is: the window's progress panel, the
// command line's bar on a terminal, a recording fake in tests. Where the panel stands is the
// caller's business. Texts are Windows-1252.
class Progress {
public:
    virtual ~Progress() = default;

    // Runs the gauge up to maximum from here on, showing the panel when it is hidden.
    virtual void begin(int maximum) = 0;
    // The gauge's position, shown at once (also for commands that process no events).
    virtual void step(int position) = 0;
    // The line under the gauge, shown at once.
    virtual void label(const std::string& text) = 0;
    // Hides the panel.
    virtual void end() = 0;
};

} // namespace rmnra
