#pragma once

#include "Progress.h"

#include <string>
#include <vector>

namespace rmnra {

// Everything below the window talks to the user through this interface: the main window
// implements it, the command line implements it with lines on stderr and a text progress
// bar, and tests implement it with a recording fake. No modal box is ever opened from
// below the window layer. All texts are Windows-1252; message lines are separated by '\r'.
// The progress panel (caption "Progresso", a gauge and a centred label) is the Progress part.
class UserInterface : public Progress {
public:
    // A plain information message with an OK button.
    virtual void showMessage(const std::string& text) = 0;

    // The inconsistency panel, loaded with the report's lines and shown with the focus on it.
    virtual void showInconsistencies(const std::vector<std::string>& lines) = 0;

    // Lets the window repaint during long commands.
    virtual void processPendingEvents() = 0;
};

} // namespace rmnra
