#include "AppWiring.h"

#include "commands/CommandTable.h"
#include "commands/CommandWork.h"
#include "commands/SngpcCheckRun.h"
#include "data/Session.h"
#include "login/SessionUserDirectory.h"
#include "login/SessionWorkArea.h"
#include "registration/DadosGerStore.h"
#include "reports/ReportModule.h"
#include "review/PreparedBooks.h"
#include "review/RegulatoryReviewCommand.h"
#include "settings/AppSettings.h"

namespace rmnra::ui {

AppWiring::AppWiring() = default;
AppWiring::~AppWiring() = default;

void AppWiring::createModules() {
    rm_ = std::make_unique<ReportModule>();
    session_ = std::make_unique<Session>(appSettings());
    users_ = std::make_unique<SessionUserDirectory>(session_->dm);
    workArea_ = std::make_unique<SessionWorkArea>(*session_);
    registration_ = std::make_unique<DadosGerStore>(session_->dm);
    preparedBooks_ = std::make_unique<PreparedBooks>();
}

WindowServices AppWiring::services() {
    WindowServices s;
    if (!session_ || !rm_ || !preparedBooks_)
        return s;
    Session& session = *session_;
    PreparedBooks& books = *preparedBooks_;
    ReportModule& rm = *rm_;
    s.runValues = &session.runValues;
    s.users = users_.get();
    s.workArea = workArea_.get();
    s.registration = registration_.get();
    s.reportRunner = [&rm](const std::string& name, const ReportData& data, QWidget* parent) {
        rm.execute(name, data, parent);
    };
    s.closeReportProject = [&rm] { rm.close(); };
    s.activatePdfRenderer = [&rm] { rm.activatePdfRenderer(); };
    s.configurePrinter = [&rm](QWidget* parent) { rm.configurePrinter(parent); };

    // What each command of the table does, over this session and this run's books.
    for (const commands::CommandSpec& spec : commands::commandTable()) {
        if (spec.work)
            s.commands[spec.id] = [&session, &books, work = spec.work](UserInterface& ui) {
                return work(session, books, ui);
            };
        if (spec.preparation)
            s.preparations[spec.id] = [&session, &books, work = spec.preparation](
                                          UserInterface& ui,
                                          const WindowServices::ReportShow& show) {
                return work(session, books, ui, show);
            };
    }
    s.inconsistencies = [&books] { return commands::lastInconsistencies(books); };
    s.reviewQuestion = &reviewOfferQuestion;
    s.sngpcCheck = [&session](UserInterface& ui, const std::vector<std::string>& files) {
        return commands::sngpcCheckWork(session, ui, files);
    };
    return s;
}

} // namespace rmnra::ui
