#pragma once

#include "commands/FilingRun.h"
#include "common/UserInterface.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace rmnra::ui {

// What "Registrar entrega…" and "Livros entregues…" need from below the window. Each shows
// its own refusals and errors through the user interface given and then answers nothing.
struct FilingServices {
    // The registration month, "OUTUBRO/2026"; empty when it names none.
    std::function<std::string(UserInterface&)> month;
    // The current filing of the registration month of a kind; nothing when none.
    std::function<std::optional<FilingRecord>(UserInterface&, const BookKind&)> currentOfMonth;
    // The month prepared afresh and filed.
    std::function<std::optional<commands::FiledMonth>(UserInterface&, const commands::FilingInput&)>
        file;
    std::function<std::vector<FiledBook>(UserInterface&)> list;
    std::function<std::optional<StoredFiling>(UserInterface&, int64_t id)> read;
    std::function<std::optional<commands::FilingVerification>(UserInterface&)> verify;
    // The filed month compared with the book its orders give now, as a report; nothing when
    // it could not be made (shown).
    std::function<std::optional<ReportRun>(UserInterface&, const FilingRecord&)> compare;
    // A report written to files (an empty path is skipped); false when it failed (shown).
    std::function<bool(UserInterface&, const ReportRun&, const std::string& pdf,
                       const std::string& html)>
        exportReport;
    // The save dialog (title, proposed name, filter); nullptr: the window's own.
    std::function<QString(QWidget* parent, const QString& title, const QString& proposed,
                          const QString& filter)>
        chooseSaveFile;
};

} // namespace rmnra::ui
