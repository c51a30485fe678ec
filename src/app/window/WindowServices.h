#pragma once

#include "common/ReportData.h"
#include "common/RunValues.h"
#include "common/UserInterface.h"
#include "login/LoginUser.h"
#include "registration/RegistrationStore.h"
#include "window/WindowUserInterface.h"

#include <functional>
#include <optional>

namespace rmnra::ui {

// What the window needs from the layers below. Each command is a function over the window's
// user interface; an empty one shows that the command is not available in this build.
struct WindowServices {
    RunValues* runValues = nullptr;
    UserDirectory* users = nullptr;
    WorkAreaIdentifier* workArea = nullptr;
    RegistrationStore* registration = nullptr;
    ReportRunner reportRunner;
    std::function<void()> closeReportProject;

    std::function<void()> assignColumnLists;   // first activation
    std::function<void()> activatePdfRenderer; // first activation
    std::function<void()> closeBookTable;      // closing the window; errors are ignored

    // A command that ends in a report: the report the window shows (nothing: the command
    // refused, its message shown).
    using ReportCommand = std::function<std::optional<ReportRun>(UserInterface&)>;

    ReportCommand prepareBook;                           // "Preparar Livro"; a report: prepared
    ReportCommand showOfficialBook;                      // "RMNRA"
    ReportCommand showDetail;                            // "Detalhamento"
    ReportCommand showReview;                            // "Revisão Sanitária"
    std::function<void(UserInterface&)> correctCapsules; // "Acertar Qde. Caps. Prescrita"
    std::function<void(UserInterface&)> formatDcb;       // "Formatar Descrição do DCB"
    // The review's findings on the prepared book: the count the window announces after
    // "Preparar Livro" and the question it asks (Windows-1252, lines split by '\r').
    std::function<size_t(UserInterface&)> reviewFindingCount;
    std::function<std::string(size_t)> reviewQuestion;
    std::function<void(QWidget* parent)> configurePrinter; // "Configurar Impressora"
};

} // namespace rmnra::ui
