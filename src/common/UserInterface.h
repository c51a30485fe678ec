#pragma once

#include <string>
#include <vector>

namespace rmnra {

// Everything below the window talks to the user through this interface: the main window
// implements it, the command line implements it with lines on stderr and a text progress
// bar, and tests implement it with a recording fake. No modal box is ever opened from
// below the window layer. All texts are Windows-1252; message lines are separated by '\r'.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A plain information message with an OK button.
    virtual void showMessage(const std::string& text) = 0;

    // The progress panel (caption "Progresso", a gauge and a centred label); where it stands
    // is the caller's business.
    virtual void progressShow() = 0;
    virtual void progressHide() = 0;
    virtual void progressSetMaximum(int maximum) = 0;
    virtual void progressSetPosition(int position) = 0;
    virtual void progressSetLabel(const std::string& text) = 0;
    // Repaints the panel now, for commands that do not process pending events.
    virtual void progressRepaint() = 0;

    // The inconsistency panel, loaded with the report's lines and shown with the focus on it.
    virtual void showInconsistencies(const std::vector<std::string>& lines) = 0;

    // Lets the window repaint during long commands.
    virtual void processPendingEvents() = 0;
};

} // namespace rmnra
