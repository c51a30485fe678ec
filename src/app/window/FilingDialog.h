#pragma once

#include "commands/FilingRun.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace rmnra::ui {

// "Registrar entrega…": the list, the authority's protocol (required), the date handed in
// (today unless changed) and, only when the month was filed before, the reason (then
// required).
class FilingDialog : public QDialog {
    Q_OBJECT
public:
    using CurrentFiling = std::function<std::optional<FilingRecord>(const BookKind&)>;
    // month: the registration month as shown ("OUTUBRO/2026"), Windows-1252.
    FilingDialog(const std::string& month, CurrentFiling currentFiling, QWidget* parent = nullptr);

    commands::FilingInput input() const;

    QLineEdit* protocol() const { return protocol_; }
    QLineEdit* reason() const { return reason_; }
    QDateEdit* date() const { return date_; }
    QComboBox* list() const { return list_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    const BookKind& kind() const;
    void listChanged();
    void updateOk();

    CurrentFiling currentFiling_;
    QComboBox* list_;
    QLineEdit* protocol_;
    QDateEdit* date_;
    QLabel* filedBefore_;
    QLineEdit* reason_;
    QDialogButtonBox* buttons_;
};

} // namespace rmnra::ui
