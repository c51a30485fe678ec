// "Livros" › "Registrar entrega…" and "Livros" › "Livros entregues…": the filing's dialog asks
// for the reason only for a month filed before, the month is filed with what was typed and
// the receipt saved where the save dialog says; the list of filings saves the filed PDF as
// kept and marks the filings the check finds changed.

#include "AppTestSupport.h"
#include "common/Cp1252Literal.h"
#include "support/TempDir.h"
#include "window/FiledBooksDialog.h"
#include "window/FilingDialog.h"
#include "window/FormRelatAdministrativo.h"
#include "window/LoginPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace rmnra::test {
namespace {

FilingRecord filingRecord(int64_t id, const std::string& list, const std::string& protocol) {
    FilingRecord r;
    r.id = id;
    r.cnpj = "11222333000181";
    r.list = list;
    r.month = 10;
    r.year = 2026;
    r.handedIn = Date{2026, 11, 5};
    r.protocol = protocol;
    r.user = "DEMO";
    r.rowCount = 187;
    return r;
}

// Runs `fill` on the modal dialog of the type once it is open.
template <typename Dialog> void whenOpen(const std::function<void(Dialog&)>& fill) {
    QTimer::singleShot(0, [fill] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            fill(*d);
    });
}

class FilingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::WindowServices s;
        s.filing.month = [](UserInterface&) { return std::string("OUTUBRO/2026"); };
        s.filing.currentOfMonth = [](UserInterface&,
                                     const BookKind& kind) -> std::optional<FilingRecord> {
            if (&kind == &bookKindA())
                return filingRecord(1, "A", "SVS-1");
            return std::nullopt;
        };
        s.filing.file =
            [this](UserInterface&,
                   const commands::FilingInput& in) -> std::optional<commands::FiledMonth> {
            filed.push_back(in);
            commands::FiledMonth m;
            m.kind = in.kind;
            m.record = filingRecord(2, in.kind->listPrefix, in.protocol);
            m.record.digest = std::string(64, 'a');
            m.pages = 13;
            return m;
        };
        s.filing.chooseSaveFile = [this](QWidget*, const QString&, const QString& proposed,
                                         const QString&) {
            proposals << proposed;
            return savePath;
        };
        s.filing.exportReport = [this](UserInterface&, const ReportRun& run, const std::string& pdf,
                                       const std::string&) {
            exported.emplace_back(run.name, pdf);
            return true;
        };
        window = std::make_unique<ui::FormRelatAdministrativo>(s);
        window->show();
        window->painelLogin()->hide();
        window->habilitaBotoesRelatorios();
    }

    RecordingSink sink;
    std::vector<commands::FilingInput> filed;
    QStringList proposals;
    QString savePath = QStringLiteral("/recibos/comprovante.pdf");
    std::vector<std::pair<std::string, std::string>> exported;
    std::unique_ptr<ui::FormRelatAdministrativo> window;
};

TEST_F(FilingWindowTest, FilesWithTheReasonOnlyWhereTheMonthWasFiledBefore) {
    QAction* item = window->action(commands::CommandId::FileBook);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Registrar entrega…"));
    ASSERT_TRUE(item->isEnabled());

    bool checked = false;
    whenOpen<ui::FilingDialog>([&](ui::FilingDialog& d) {
        QPushButton* ok = d.buttons()->button(QDialogButtonBox::Ok);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lbMes"))->text(),
                  QStringLiteral("OUTUBRO/2026"));
        // List A was filed before: the reason is asked for and required.
        EXPECT_TRUE(d.reason()->isEnabled());
        d.protocol()->setText(QStringLiteral("SVS-2"));
        EXPECT_FALSE(ok->isEnabled());
        d.reason()->setText(QStringLiteral("Notificação corrigida"));
        EXPECT_TRUE(ok->isEnabled());
        // List B2 was not: no reason, and none sent.
        d.list()->setCurrentIndex(1);
        EXPECT_FALSE(d.reason()->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
        d.list()->setCurrentIndex(0);
        EXPECT_FALSE(ok->isEnabled()) << "the reason was cleared with the list";
        d.reason()->setText(QStringLiteral("Notificação corrigida"));
        checked = true;
        ok->click();
    });
    item->trigger();
    ASSERT_TRUE(checked);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].kind, &bookKindA());
    EXPECT_EQ(filed[0].protocol, "SVS-2");
    EXPECT_EQ(filed[0].reason, "Notificação corrigida"_cp1252);
    EXPECT_EQ(filed[0].date.size(), 10u);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].contains(QStringLiteral("protocolo SVS-2")))
        << sink.messages[0].toStdString();
    EXPECT_EQ(proposals, QStringList{QStringLiteral("RMNRA-comprovante-2026-10.pdf")});
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].first, "rptComprovanteEntrega");
    EXPECT_EQ(exported[0].second, "/recibos/comprovante.pdf");

    // Cancelled: nothing filed.
    whenOpen<ui::FilingDialog>([](ui::FilingDialog& d) { d.reject(); });
    item->trigger();
    EXPECT_EQ(filed.size(), 1u);
}

TEST_F(FilingWindowTest, FiledBooksSavesThePdfAsKeptAndMarksWhatNoLongerMatches) {
    TempDir dir;
    ui::FilingServices services;
    StoredFiling kept;
    kept.record = filingRecord(2, "A", "SVS-2");
    kept.pdf = std::string("%PDF-1.4\n\0\x01\xff", 12) + "kept";
    services.read = [&](UserInterface&, int64_t id) -> std::optional<StoredFiling> {
        EXPECT_EQ(id, 2);
        return kept;
    };
    const QString pdfPath = QString::fromStdString(dir.folder() + "entregue.pdf");
    services.chooseSaveFile = [&](QWidget*, const QString&, const QString& proposed,
                                  const QString&) {
        EXPECT_EQ(proposed, QStringLiteral("RMNRA-entregue-2026-10.pdf"));
        return pdfPath;
    };
    services.verify = [&](UserInterface&) -> std::optional<commands::FilingVerification> {
        commands::FilingVerification v;
        v.filings = 3;
        FilingMismatch m;
        m.record = filingRecord(1, "A", "SVS-1");
        m.rows = true;
        v.mismatches.push_back(m);
        return v;
    };
    std::vector<FiledBook> filedBooks = {{filingRecord(1, "A", "SVS-1"), true},
                                         {filingRecord(2, "A", "SVS-2"), false},
                                         {filingRecord(3, "B2", "SVS-3"), false}};
    ui::FiledBooksDialog dialog(services, window->userInterface(), filedBooks);
    dialog.show();
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("substituída"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("SVS-2"));

    table->selectRow(1);
    dialog.savePdf();
    QFile saved(pdfPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), kept.pdf);

    dialog.verify();
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("substituída, NÃO CONFERE"));
    EXPECT_EQ(table->item(1, 6)->text(), QStringLiteral("atual, confere"));
    EXPECT_TRUE(dialog.status()->text().contains(QStringLiteral("1 não confere")))
        << dialog.status()->text().toStdString();
    if (const char* pictures = std::getenv("RMNRA_TEST_PICTURES"))
        dialog.grab().save(QString::fromLocal8Bit(pictures) + QStringLiteral("/entregues.png"));

    // The comparison is of the filing selected, and closes the dialog for the preview.
    services.compare = [&](UserInterface&, const FilingRecord& r) -> std::optional<ReportRun> {
        EXPECT_EQ(r.list, "B2");
        ReportRun run;
        run.name = "rptComparacaoEntrega";
        return run;
    };
    table->selectRow(2);
    dialog.compare();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::optional<ReportRun> report = dialog.takeReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->name, "rptComparacaoEntrega");
    EXPECT_FALSE(dialog.takeReport());
}

} // namespace
} // namespace rmnra::test
