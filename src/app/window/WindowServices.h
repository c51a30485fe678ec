#pragma once

#include "common/RunValues.h"
#include "common/UserInterface.h"
#include "login/LoginUser.h"
#include "registration/RegistrationStore.h"
#include "window/WindowUserInterface.h"

#include <functional>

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

    std::function<bool(UserInterface&)> prepareBook;      // "Preparar Livro"; true: prepared
    std::function<void(UserInterface&)> showOfficialBook; // "RMNRA"
    std::function<void(UserInterface&)> showDetail;       // "Detalhamento"
    std::function<void(UserInterface&)> correctCapsules;  // "Acertar Qde. Caps. Prescrita"
    std::function<void(UserInterface&)> formatDcb;        // "Formatar Descrição do DCB"
    std::function<void(UserInterface&)> showReview;       // "Revisão Sanitária"
    // The review's findings on the prepared book: the count the window announces after
    // "Preparar Livro" and the question it asks (Windows-1252, lines split by '\r').
    std::function<size_t(UserInterface&)> reviewFindingCount;
    std::function<std::string(size_t)> reviewQuestion;
    std::function<void(QWidget* parent)> configurePrinter; // "Configurar Impressora"
};

} // namespace rmnra::ui
