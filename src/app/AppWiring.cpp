#include "AppWiring.h"

#include "commands/CommandTable.h"
#include "commands/CommandWork.h"
#include "commands/FilingCompareRun.h"
#include "commands/FilingRun.h"
#include "commands/SngpcCheckRun.h"
#include "common/Cp1252Literal.h"
#include "data/Session.h"
#include "data/fb/Error.h"
#include "filing/RecordFiling.h"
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
    wireFiling(s.filing);
    return s;
}

void AppWiring::wireFiling(FilingServices& f) {
    Session& session = *session_;
    PreparedBooks& books = *preparedBooks_;
    ReportModule& rm = *rm_;
    // The dialogs' actions run inside Qt's event handling: an error is shown, never thrown
    // through it.
    const auto shown = [](UserInterface& ui, const auto& work) -> decltype(work()) {
        try {
            return work();
        } catch (const fb::Error& e) {
            // These actions only read the database: say so before the engine's own words.
            ui.showMessage(
                std::string("Não foi possível ler as entregas registradas; nada foi alterado no "
                            "banco de dados."_cp1252) +
                "\r" + e.what());
            return {};
        } catch (const std::exception& e) {
            ui.showMessage(e.what());
            return {};
        }
    };
    f.month = [&session, shown](UserInterface& ui) {
        return shown(ui, [&] { return commands::filingMonthName(session, ui); });
    };
    f.currentOfMonth = [&session](UserInterface& ui,
                                  const BookKind& kind) -> std::optional<FilingRecord> {
        // A month that names no period is said by the filing itself.
        try {
            return commands::currentFilingOfMonth(session, ui, kind);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    f.file = [&session, &books,
              &rm](UserInterface& ui,
                   const commands::FilingInput& input) -> std::optional<commands::FiledMonth> {
        const commands::PdfRenderer pdf = [&rm](const ReportRun& run) {
            if (run.freshProject)
                rm.close();
            auto made = rm.pdfDocument(run.name, run.data);
            if (!made)
                throw std::runtime_error("O projeto de relatórios "_cp1252 + rm.projectPath() +
                                         " não tem o relatório "_cp1252 + run.name + ".");
            return std::move(*made);
        };
        try {
            return commands::fileMonth(session, books, ui, input, pdf);
        } catch (const FilingRefused& e) {
            ui.showMessage(e.what());
        } catch (const FilingTablesNotCreatable& e) {
            ui.showMessage(e.what());
        }
        return std::nullopt;
    };
    f.list = [&session, shown](UserInterface& ui) {
        return shown(ui, [&] { return commands::listFiledBooks(session, ui, nullptr); });
    };
    f.read = [&session, shown](UserInterface& ui, int64_t id) {
        return shown(ui, [&] { return commands::filedBookById(session, ui, id); });
    };
    f.verify = [&session, shown](UserInterface& ui) {
        return shown(ui, [&]() -> std::optional<commands::FilingVerification> {
            return commands::verifyFiledBooks(session, ui);
        });
    };
    f.compare = [&session, shown](UserInterface& ui,
                                  const FilingRecord& record) -> std::optional<ReportRun> {
        const BookKind* kind = bookKindNamed(record.list);
        if (!kind)
            return std::nullopt;
        return shown(ui, [&] {
            return commands::compareFiledMonth(session, ui, *kind, record.month, record.year);
        });
    };
    f.exportReport = [&rm, shown](UserInterface& ui, const ReportRun& run, const std::string& pdf,
                                  const std::string& html) {
        return shown(ui, [&] {
            if (run.freshProject)
                rm.close();
            if (!rm.exportReport(run.name, run.data, pdf, html))
                throw std::runtime_error("O projeto de relatórios "_cp1252 + rm.projectPath() +
                                         " não tem o relatório "_cp1252 + run.name + ".");
            return true;
        });
    };
}

} // namespace rmnra::ui
