// The preview's "Salvar" dialog as the pharmacist sees it: Qt's own texts in Portuguese,
// a name that says what the file holds, and the folder last saved to.
#include "book/BookKind.h"
#include "reports/BookFixture.h"
#include "reports/DefaultProject.h"
#include "reports/ReportModule.h"
#include "reports/ReportPreview.h"
#include "support/TempDir.h"
#include "ui/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace rmnra;

namespace {

// Runs fn on the first modal widget of type T once it is open.
template <typename T> void whenOpen(std::function<void(T*)> fn) {
    QTimer::singleShot(10, [fn] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            fn(w);
        else
            whenOpen<T>(fn);
    });
}

struct SaveDialogSeen {
    QString folder;
    QString name;
    QStringList buttons;
};

// Opens the preview of reportName on data proposed under fileStem, presses "Salvar...", notes
// what the dialog shows, then saves to saveAs (or cancels when empty) and closes the preview.
SaveDialogSeen openSaveDialog(ReportModule& module, const std::string& reportName,
                              const char* fileStem, const QString& saveAs) {
    SaveDialogSeen seen;
    whenOpen<ReportPreview>([&](ReportPreview* preview) {
        whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            seen.folder = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                seen.name = edit->text();
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                seen.buttons << b->text().remove('&');
            if (saveAs.isEmpty()) {
                dialog->reject();
            } else {
                // Typed, as the user does: selectFile() leaves a focused name field alone.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(saveAs);
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own, protected there
            }
        });
        for (QAction* a : preview->actions())
            if (a->text().startsWith(QStringLiteral("Salvar")))
                a->trigger();
        preview->reject();
    });
    ReportData data = test::bookData(3);
    data.fileStem = fileStem;
    EXPECT_TRUE(module.execute(reportName, data));
    return seen;
}

} // namespace

TEST(SaveDialog, SpeaksPortugueseProposesTheBooksMonthAndRemembersTheFolder) {
    ASSERT_TRUE(ui::installQtTranslations(*QCoreApplication::instance()))
        << "qtbase_pt_BR.qm is missing (Debian package qt6-translations-l10n)";
    test::TempDir dir;
    ASSERT_TRUE(installDefaultReportProject(dir.folder() + "RPT"));
    ReportModule module(dir.folder() + "RPT/rptRMNRA.xml");
    module.activatePdfRenderer(); // as the window does when it first shows

    // The fixture's registration names March 2026.
    const QString saved = QString::fromStdString(dir.folder()) + QStringLiteral("saida");
    QDir().mkpath(saved);
    SaveDialogSeen first = openSaveDialog(module, "rptOficial", bookKindA().name,
                                          saved + QStringLiteral("/livro.pdf"));
    EXPECT_EQ(first.name, QStringLiteral("RMNRA-2026-03.pdf"));
    EXPECT_TRUE(first.buttons.contains(QStringLiteral("Salvar")))
        << first.buttons.join('|').toStdString();
    EXPECT_TRUE(first.buttons.contains(QStringLiteral("Cancelar")))
        << first.buttons.join('|').toStdString();
    // Never the program's working folder: the user's documents, or home without them.
    EXPECT_NE(first.folder, QDir::currentPath());
    EXPECT_TRUE(QFileInfo(first.folder).isDir()) << first.folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/livro.pdf")))
        << QDir(saved).entryList().join(QLatin1Char(' ')).toStdString();

    SaveDialogSeen second = openSaveDialog(module, "rptDetalha", bookKindA().detailFileStem, {});
    EXPECT_EQ(second.name, QStringLiteral("RMNRA-detalhamento-2026-03.pdf"));
    EXPECT_EQ(second.folder, QDir(saved).absolutePath());
}
