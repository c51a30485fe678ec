#pragma once

#include "UserInterface.h"

namespace rmnra {

// A user interface that passes everything on but the inconsistency panel: a command whose
// output is its own findings prepares a book first without showing that book's consistency
// lines (they stay in the book's consistency file).
class WithoutInconsistencyPanel : public UserInterface {
public:
    explicit WithoutInconsistencyPanel(UserInterface& ui) : ui_(ui) {}
    void begin(int maximum) override { ui_.begin(maximum); }
    void step(int position) override { ui_.step(position); }
    void label(const std::string& text) override { ui_.label(text); }
    void end() override { ui_.end(); }
    void showMessage(const std::string& text) override { ui_.showMessage(text); }
    void showInconsistencies(const std::vector<std::string>&) override {}
    void processPendingEvents() override { ui_.processPendingEvents(); }

private:
    UserInterface& ui_;
};

} // namespace rmnra
