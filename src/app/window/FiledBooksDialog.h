#pragma once

#include "window/FilingServices.h"

#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace rmnra::ui {

// "Livros entregues…": the pharmacy's filings in a table (month, list, date handed in,
// protocol, rows, who, whether superseded), with the filed PDF saved again as it was, the
// filed rows saved as HTML, and the check of every filing against its digests and the chain,
// which marks the filings that no longer match, and the comparison of a filed month with the
// book its orders give now, shown in the window's preview once the dialog closes.
class FiledBooksDialog : public QDialog {
    Q_OBJECT
public:
    FiledBooksDialog(FilingServices& services, UserInterface& ui, std::vector<FiledBook> filed,
                     QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* status() const { return status_; }
    void savePdf();
    void saveHtml();
    void verify();
    void compare();
    // The comparison chosen, for the window to show after the dialog closed.
    std::optional<ReportRun> takeReport() { return std::exchange(report_, std::nullopt); }

private:
    void fill();
    const FiledBook* selected() const;
    QString chooseFile(const QString& title, const QString& proposed, const QString& filter);

    FilingServices& services_;
    UserInterface& ui_;
    std::vector<FiledBook> filed_;
    QTableWidget* table_;
    QLabel* status_;
    QPushButton* pdf_;
    QPushButton* html_;
    QPushButton* compare_;
    std::optional<ReportRun> report_;
};

} // namespace rmnra::ui
