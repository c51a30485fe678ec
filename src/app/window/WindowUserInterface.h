#pragma once

#include "common/ReportData.h"
#include "common/UserInterface.h"

#include <functional>

class QWidget;

namespace rmnra::ui {

class ProgressPanel;
class InconsistencyPanel;

// Runs a report in the preview (or however the report module shows it).
// Runs a named report; parent: the window, for the preview's modality.
using ReportRunner = std::function<void(const std::string&, const ReportData&, QWidget* parent)>;

// The main window as lower layers see it: boxes through the message sink, the progress
// and inconsistency panels, reports through the report module.
class WindowUserInterface : public UserInterface {
public:
    WindowUserInterface(QWidget* window, ProgressPanel& progress,
                        InconsistencyPanel& inconsistencies);

    void setReportRunner(ReportRunner runner) { reportRunner_ = std::move(runner); }
    void setReportProjectCloser(std::function<void()> closer) {
        projectCloser_ = std::move(closer);
    }

    void showMessage(const std::string& text) override;
    void begin(int maximum) override;
    void step(int position) override;
    void label(const std::string& text) override;
    void end() override;
    void showInconsistencies(const std::vector<std::string>& lines) override;
    // A command's report in the preview, on a fresh project when asked.
    void showReport(const ReportRun& run);
    void runReport(const std::string& reportName, const ReportData& data);
    void closeReportProject();
    void processPendingEvents() override;

private:
    QWidget* window_;
    ProgressPanel& progress_;
    InconsistencyPanel& inconsistencies_;
    ReportRunner reportRunner_;
    std::function<void()> projectCloser_;
};

} // namespace rmnra::ui
