#pragma once

#include "common/UserInterface.h"

namespace rmnra::test {

// A user interface that shows nothing; fakes derive from it and override only what they
// record.
class QuietUserInterface : public UserInterface {
public:
    void showMessage(const std::string&) override {}
    void begin(int) override {}
    void step(int) override {}
    void label(const std::string&) override {}
    void end() override {}
    void showInconsistencies(const std::vector<std::string>&) override {}
    void processPendingEvents() override {}
};

} // namespace rmnra::test
