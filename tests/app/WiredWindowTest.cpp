// The window as the program builds it: AppWiring over a demonstration suite, logged in as
// DEMO. Every menu item, toolbar button and popup item must reach its real command, seen by
// what that command does to the database, the panels or the reports.
#include "AppTestSupport.h"
#include "AppWiring.h"
#include "commands/FilingCompareRun.h"
#include "common/Cp1252Literal.h"
#include "data/DemoData.h"
#include "data/SuiteCreator.h"
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "errors/ErrorReporter.h"
#include "filing/RecordFiling.h"
#include "reports/DefaultProject.h"
#include "reports/ReportFileName.h"
#include "reports/ReportPreview.h"
#include "settings/AppSettings.h"
#include "support/TempDir.h"
#include "window/FormRelatAdministrativo.h"
#include "window/InconsistencyPanel.h"
#include "window/LoginPanel.h"
#include "window/ProgressPanel.h"
#include "window/RegistrationPanel.h"
#include "window/Toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace rmnra::test {
namespace {

const QString kNotAvailable =
    QStringLiteral("Este comando ainda não está disponível nesta versão do programa.");
const char* kReport = "INCONSISTÊNCIAS DE TESTE\r\nlinha 2\r\n"_cp1252;

// Records the geometry of a widget each time it is shown.
class ShowRecorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown.push_back(static_cast<QWidget*>(watched)->geometry());
        return false;
    }
    std::vector<QRect> shown;
};

class WiredWindowTest : public ::testing::Test {
protected:
    WiredWindowTest() : suite(dir.folder() + "suite/") {
        createSuite(suite, true, fb::kClientLibraryName);
        installDefaultReportProject(suite + "RPT");
        setenv("ORVANTIS_HOME", suite.c_str(), 1);
        ui::setLogFolder(suite + "LOG/");
        appSettings() = AppSettings{};
    }
    ~WiredWindowTest() override {
        ui::setLogFolder("");
        unsetenv("ORVANTIS_HOME");
    }

    void SetUp() override {
        // As runWindow does once the settings are read.
        wiring = std::make_unique<ui::AppWiring>();
        wiring->createModules();
        window = std::make_unique<ui::FormRelatAdministrativo>(wiring->services());
        window->resize(800, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->formActivate();

        // The report preview and the printer set-up are modal: note them and close them.
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* preview = qobject_cast<ReportPreview*>(modal)) {
                reports.push_back(preview->report().name);
                preview->reject();
            } else if (auto* printer = qobject_cast<QPrintDialog*>(modal)) {
                dialogs << printer->windowTitle();
                printer->reject();
            }
        });
        modalWatch.start(10);

        ui::LoginPanel& login = *window->painelLogin();
        login.nameField()->clear();
        QTest::keyClicks(login.nameField(), "demo");
        QTest::keyClick(login.nameField(), Qt::Key_Return);
        QTest::keyClicks(login.passwordField(), "1234");
        QTest::keyClick(login.passwordField(), Qt::Key_Return);
        ASSERT_FALSE(login.isVisible()) << sink.messages.join("|").toStdString();
        ASSERT_TRUE(window->windowTitle().endsWith("11.222.333/0001-81"))
            << window->windowTitle().toStdString();
    }
    void TearDown() override {
        modalWatch.stop();
        // The window goes before the modules it uses, as at the end of runWindow.
        window.reset();
        wiring.reset();
        EXPECT_TRUE(sink.errors.empty()) << sink.errors.front().message.toStdString() << "\n"
                                         << sink.errors.front().details.toStdString();
        EXPECT_FALSE(sink.messages.contains(kNotAvailable));
    }

    int64_t count(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        auto db = fb::Attachment::attach(
            fb::Client::load(fb::kClientLibraryName),
            fb::ConnectionParams::forDatabase(suite + "dados/orvantis.bd", "NONE"));
        auto tr = db.startTransaction();
        return tr.query(sql, params).at(0).at(0).integer();
    }
    std::string text(const std::string& sql, const std::vector<fb::Value>& params = {}) {
        auto db = fb::Attachment::attach(
            fb::Client::load(fb::kClientLibraryName),
            fb::ConnectionParams::forDatabase(suite + "dados/orvantis.bd", "NONE"));
        auto tr = db.startTransaction();
        return tr.query(sql, params).at(0).at(0).textOr();
    }
    int64_t bookRows() {
        return count("select count(*) from RMNRB2 where CNPJ = ?", {std::string(kDemoCnpj)});
    }
    // Formulas of the demonstration month still lacking a prescribed capsule count.
    int64_t formulasWithoutPrescribedCount() {
        return count("select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO "
                     "and p.NPEDIDO = f.NPEDIDO where p.DATAPEDIDO between ? and ? and "
                     "(f.QDE_CAPS_PRESCRITA is null or f.QDE_CAPS_PRESCRITA <= 0)",
                     {Date{2026, 10, 1}, Date{2026, 10, 31}});
    }
    void writeReportFile() { dir.write("suite/DM.RMNRA.TXT", kReport); }

    QAction* menuItem(const QString& caption, QWidget* owner = nullptr) {
        for (QAction* a : (owner ? owner : window->menuBar())->actions()) {
            if (a->text() == caption)
                return a;
            if (a->menu())
                if (QAction* inner = menuItem(caption, a->menu()))
                    return inner;
        }
        return nullptr;
    }
    void choose(const QString& caption) {
        QAction* item = menuItem(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        item->trigger();
    }

    ui::RegistrationPanel& registration() { return *window->painelConfigLivro(); }
    ui::InconsistencyPanel& inconsistencies() { return *window->pnl1(); }
    ui::Toolbar& toolbar() { return *window->pnlTopo(); }

    TempDir dir;
    std::string suite;
    RecordingSink sink;
    std::unique_ptr<ui::AppWiring> wiring;
    std::unique_ptr<ui::FormRelatAdministrativo> window;
    QTimer modalWatch;
    std::vector<std::string> reports;
    QStringList dialogs;
};

TEST_F(WiredWindowTest, EveryMenuItemReachesItsCommand) {
    choose("Dados Cadastrais");
    ASSERT_TRUE(registration().isVisible());
    EXPECT_EQ(registration().field("FIRMA")->text(), "Farmácia de Manipulação Boa Fórmula Ltda");
    QTest::keyClick(registration().field("FIRMA"), Qt::Key_Escape);
    EXPECT_FALSE(registration().isVisible());

    ASSERT_EQ(bookRows(), 0);
    EXPECT_FALSE(menuItem("Revisão Sanitária")->isEnabled());
    choose("Preparar Livro");
    EXPECT_GT(bookRows(), 0);
    // The demo month has findings: the window offers the review after the book, and the
    // recording sink answers yes.
    EXPECT_EQ(reports, (std::vector<std::string>{"rptOficial", "rptRevisaoSanitaria"}));
    ASSERT_EQ(sink.questions.size(), 1);

    reports.clear();
    ASSERT_TRUE(menuItem("Revisão Sanitária")->isEnabled());
    choose("Revisão Sanitária");
    EXPECT_EQ(reports, std::vector<std::string>{"rptRevisaoSanitaria"});

    reports.clear();
    choose("RMNRA");
    EXPECT_EQ(reports, std::vector<std::string>{"rptOficial"});
    reports.clear();
    choose("Detalhamento");
    EXPECT_EQ(reports, std::vector<std::string>{"rptDetalha"});

    inconsistencies().hide();
    writeReportFile();
    choose("Inconsistências");
    EXPECT_TRUE(inconsistencies().isVisible());
    EXPECT_EQ(inconsistencies().textBox()->toPlainText(), "INCONSISTÊNCIAS DE TESTE\nlinha 2");

    choose("Configurar Impressora");
    EXPECT_EQ(dialogs, QStringList{"Configurar Impressora"});

    sink.messages.clear();
    ShowRecorder progress;
    window->painelTermometro()->installEventFilter(&progress);
    choose("Formatar Descrição do DCB");
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.front(), QRect(275, 54, 205, 180));
    EXPECT_EQ(text("select DESCRICAO from DCB where DCB = ?", {"06114"}), "Sulfato de morfina");
    EXPECT_EQ(sink.messages, QStringList{"Procedimento concluído com sucesso!!!"});

    choose("Sair");
    EXPECT_FALSE(window->isVisible());
}

// "Livro RMNRB2 (lista B2)": the B2 book shown, never stored; the review then reviews the
// book prepared last, whichever it was, and so does "Inconsistências".
TEST_F(WiredWindowTest, ListB2BookItemPreparesShowsAndReviewsIt) {
    const int64_t uncounted = formulasWithoutPrescribedCount();
    ShowRecorder progress;
    window->painelTermometro()->installEventFilter(&progress);
    EXPECT_FALSE(menuItem("Revisão Sanitária")->isEnabled());
    choose("Livro RMNRB2 (lista B2)");
    EXPECT_EQ(bookRows(), 0);
    EXPECT_EQ(formulasWithoutPrescribedCount(), uncounted);
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.front(), QRect(275, 54, 205, 180));
    // The demo's expired B2 notification: the review is offered and opened.
    EXPECT_EQ(reports, (std::vector<std::string>{"rptOficialB2", "rptRevisaoSanitariaB2"}));
    EXPECT_TRUE(inconsistencies().textBox()->toPlainText().contains("01.5103.1"));

    reports.clear();
    ASSERT_TRUE(menuItem("Revisão Sanitária")->isEnabled());
    choose("Revisão Sanitária");
    EXPECT_EQ(reports, std::vector<std::string>{"rptRevisaoSanitariaB2"});

    inconsistencies().hide();
    writeReportFile(); // the "A" book's
    choose("Inconsistências");
    EXPECT_TRUE(inconsistencies().textBox()->toPlainText().contains("01.5103.1"));

    reports.clear();
    choose("Preparar Livro");
    EXPECT_GT(bookRows(), 0);
    reports.clear();
    choose("Revisão Sanitária");
    EXPECT_EQ(reports, std::vector<std::string>{"rptRevisaoSanitaria"});
    inconsistencies().hide();
    writeReportFile();
    choose("Inconsistências");
    EXPECT_EQ(inconsistencies().textBox()->toPlainText(), "INCONSISTÊNCIAS DE TESTE\nlinha 2");
}

// "Comparar com os pedidos atuais": a month never filed says so; once filed, the comparison's
// report goes to the preview, and "Preparar Livro" says once that the month was handed in.
TEST_F(WiredWindowTest, CompareItemShowsTheComparisonOfAFiledMonth) {
    const QString notFiled = QStringLiteral(
        "O livro RMNRA de OUTUBRO/2026 não tem entrega registrada: não há livro entregue com "
        "que comparar.");
    choose("Comparar com os pedidos atuais");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(sink.messages, QStringList{notFiled});

    sink.answer = false;
    sink.messages.clear();
    choose("Preparar Livro");
    EXPECT_EQ(reports, std::vector<std::string>{"rptOficial"});
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join("|").toStdString();

    FilingRequest request;
    request.cnpj = kDemoCnpj;
    request.list = "A";
    request.month = 10;
    request.year = 2026;
    request.handedIn = Date{2026, 11, 5};
    request.protocol = "P-77";
    request.user = "DEMO";
    request.workstation = "01";
    request.version = "teste";
    request.recordedAt = Timestamp{Date{2026, 11, 5}, Time{9, 30, 0, 0}};
    request.pdf = "%PDF-1.4";
    {
        auto db = fb::Attachment::attach(
            fb::Client::load(fb::kClientLibraryName),
            fb::ConnectionParams::forDatabase(suite + "dados/orvantis.bd", "NONE"));
        {
            auto tr = db.startTransaction(fb::TransactionOptions::readOnly());
            request.rows = readBookRows(tr, kDemoCnpj, "");
        }
        recordFiling(db, request);
    }

    reports.clear();
    choose("Comparar com os pedidos atuais");
    EXPECT_EQ(reports, std::vector<std::string>{"rptComparacaoEntrega"});
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join("|").toStdString();

    reports.clear();
    choose("Preparar Livro");
    EXPECT_EQ(reports, std::vector<std::string>{"rptOficial"});
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral(
                                 "O livro de OUTUBRO/2026 foi entregue em 05/11/2026, protocolo "
                                 "P-77; 0 diferenças desde a entrega.")});
}

// The file the preview's "Salvar" proposes for the comparison names the book and the month.
TEST(ComparisonReportTest, ProposedFileNameNamesTheBookAndTheMonth) {
    commands::FilingComparisonResult result;
    result.month = Period{Date{2026, 10, 1}, Date{2026, 10, 31}};
    result.filing.handedIn = Date{2026, 11, 5};
    for (const auto& [kind, name] : {std::pair{&bookKindA(), "RMNRA-comparacao-2026-10"},
                                     std::pair{&bookKindB2(), "RMNRB2-comparacao-2026-10"}}) {
        result.kind = kind;
        const ReportRun run = commands::comparisonReport(result);
        EXPECT_EQ(proposedReportFileName(run.name, run.data), name);
    }
}

TEST_F(WiredWindowTest, EveryToolbarButtonReachesItsCommand) {
    QTest::mouseClick(toolbar().btnConfCad(), Qt::LeftButton);
    ASSERT_TRUE(registration().isVisible());
    EXPECT_EQ(registration().monthList()->currentText(), kDemoMonth);
    QTest::mouseClick(registration().exitButton(), Qt::LeftButton);
    EXPECT_FALSE(registration().isVisible());

    sink.answer = false; // the review offered after the book is declined
    ShowRecorder progress;
    window->painelTermometro()->installEventFilter(&progress);
    QTest::mouseClick(toolbar().btnPrepararLivro(), Qt::LeftButton);
    EXPECT_GT(bookRows(), 0);
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.front(), QRect(275, 54, 205, 180));
    EXPECT_EQ(reports, std::vector<std::string>{"rptOficial"});
    EXPECT_EQ(sink.questions.size(), 1);

    inconsistencies().hide();
    writeReportFile();
    QTest::mouseClick(toolbar().btnInconsistencias(), Qt::LeftButton);
    EXPECT_TRUE(inconsistencies().isVisible());
    EXPECT_TRUE(inconsistencies().textBox()->toPlainText().startsWith("INCONSISTÊNCIAS DE TESTE"));

    QTest::mouseClick(toolbar().btnSair(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WiredWindowTest, PopupItemsReachTheirCommands) {
    ShowRecorder progress;
    window->painelTermometro()->installEventFilter(&progress);
    writeReportFile();
    QTest::mouseClick(toolbar().btnInconsistencias(), Qt::LeftButton);
    ASSERT_TRUE(inconsistencies().isVisible());

    // The correction is the session's first command to show the progress panel: the panel
    // has its full size all the same, only moved.
    const int64_t missing = formulasWithoutPrescribedCount();
    ASSERT_GT(missing, 0);
    QAction* correction = nullptr;
    for (QAction* a : inconsistencies().popupMenu()->actions())
        if (a->text() == "Acertar Qde. Caps. Prescrita")
            correction = a;
    ASSERT_NE(correction, nullptr);
    correction->trigger();
    EXPECT_LT(formulasWithoutPrescribedCount(), missing);
    EXPECT_GT(bookRows(), 0);
    EXPECT_TRUE(reports.empty());
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.front(), QRect(215, 120, 205, 180));

    // "Mostrar Livro" of the right button's popup on "Preparar Livro".
    QToolButton* prepare = toolbar().btnPrepararLivro();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 prepare->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(prepare, &rightClick);
    QMenu* pm1 = window->pm1();
    ASSERT_TRUE(pm1->isVisible());
    ASSERT_EQ(pm1->actions().size(), 1);
    EXPECT_EQ(pm1->actions()[0]->text(), QStringLiteral("Mostrar Livro"));
    QTest::mouseClick(pm1, Qt::LeftButton, {}, pm1->actionGeometry(pm1->actions()[0]).center());
    EXPECT_EQ(reports, std::vector<std::string>{"rptOficial"});
}

} // namespace
} // namespace rmnra::test
