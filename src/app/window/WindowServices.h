#pragma once

#include "commands/CommandTable.h"
#include "common/ReportData.h"
#include "common/RunValues.h"
#include "common/UserInterface.h"
#include "login/LoginUser.h"
#include "registration/RegistrationStore.h"
#include "window/FilingServices.h"
#include "window/WindowUserInterface.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rmnra::ui {

// What the window needs from the layers below. What a command of the table does is a
// function over the window's user interface; a command without one shows that it is not
// available in this build.
struct WindowServices {
    RunValues* runValues = nullptr;
    UserDirectory* users = nullptr;
    WorkAreaIdentifier* workArea = nullptr;
    RegistrationStore* registration = nullptr;
    ReportRunner reportRunner;
    std::function<void()> closeReportProject;

    std::function<void()> activatePdfRenderer; // first activation

    // A command's work below the window; the report it ends in, for the window to show
    // (nothing: none, or the command refused with its message shown).
    using CommandFunction = std::function<std::optional<ReportRun>(UserInterface&)>;
    std::map<commands::CommandId, CommandFunction> commands;

    // A command that prepares a book: the book prepared, its official book handed to `show`
    // (the window shows it), then the count of the review's findings, which the window
    // announces; nothing when the preparation refused (its message shown).
    using ReportShow = std::function<void(const ReportRun&)>;
    using PreparationFunction =
        std::function<std::optional<size_t>(UserInterface&, const ReportShow& show)>;
    std::map<commands::CommandId, PreparationFunction> preparations;
    // The question the window asks after the count (Windows-1252, lines split by '\r').
    std::function<std::string(size_t)> reviewQuestion;
    // "Inconsistências": the lines of the consistency report of the book prepared last (the
    // stored book's when none was); nothing when none was saved yet.
    std::function<std::optional<std::vector<std::string>>()> inconsistencies;
    std::function<void(QWidget* parent)> configurePrinter; // "Configurar Impressora"

    // "Conferir com o SNGPC…": the month's book checked against the files chosen (paths in
    // UTF-8); the report, or nothing when a file or the book was refused (its message shown).
    using SngpcCheck =
        std::function<std::optional<ReportRun>(UserInterface&, const std::vector<std::string>&)>;
    SngpcCheck sngpcCheck;
    // "Registrar entrega…" and "Livros entregues…".
    FilingServices filing;
    // The files' dialog (several XML files, starting in `folder`); nullptr: the window's own.
    std::function<QStringList(QWidget* parent, const QString& folder)> chooseSngpcFiles;

    // The function of a command, or nullptr when it has none.
    const CommandFunction* commandFunction(commands::CommandId id) const {
        auto it = commands.find(id);
        return it == commands.end() || !it->second ? nullptr : &it->second;
    }
};

} // namespace rmnra::ui
