#pragma once

#include "common/ReportData.h"
#include "common/UserInterface.h"

#include <functional>
#include <string>
#include <vector>

namespace rmnra::test {

// A UserInterface that records what lower layers ask of it.
class RecordingUi : public UserInterface {
public:
    std::vector<std::string> messages;
    std::vector<std::string> labels;
    std::vector<int> maxima;
    std::vector<int> positions;
    std::vector<std::vector<std::string>> inconsistencyPanels;
    std::vector<ReportRun> reports;
    std::vector<std::string> reportEvents; // report names and "close", in order
    bool progressVisible = false;
    int pendingEventCalls = 0;
    int repaints = 0;
    // Called inside show, to look at the database while the "preview" is open.
    std::function<void(const std::string&)> duringReport;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    void begin(int m) override {
        maxima.push_back(m);
        progressVisible = true;
    }
    void step(int p) override {
        positions.push_back(p);
        ++repaints;
    }
    void label(const std::string& text) override {
        labels.push_back(text);
        ++repaints;
    }
    void end() override { progressVisible = false; }
    void showInconsistencies(const std::vector<std::string>& lines) override {
        inconsistencyPanels.push_back(lines);
    }
    // Runs a command's report as the window does: a fresh project first when it asks.
    void show(const ReportRun& run) {
        if (run.freshProject)
            reportEvents.push_back("close");
        if (duringReport)
            duringReport(run.name);
        reports.push_back(run);
        reportEvents.push_back(run.name);
    }
    void processPendingEvents() override { ++pendingEventCalls; }
};

} // namespace rmnra::test
