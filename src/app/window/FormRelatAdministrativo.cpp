#include "FormRelatAdministrativo.h"

#include "FiledBooksDialog.h"
#include "FilingDialog.h"
#include "InconsistencyPanel.h"
#include "LoginPanel.h"
#include "MainMenu.h"
#include "ProgressPanel.h"
#include "RegistrationPanel.h"
#include "Toolbar.h"
#include "common/Text.h"
#include "errors/ErrorReporter.h"
#include "reports/QtText.h"
#include "reports/ReportFileName.h"
#include "review/RegulatoryReviewCommand.h"
#include "settings/SettingsReader.h"
#include "ui/Colours.h"
#include "ui/MessageSink.h"
#include "ui/Resources.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <pwd.h>
#include <unistd.h>

namespace rmnra::ui {
namespace {

// The account running the program; the suite's 50-character buffer keeps at most 49.
std::string accountName() {
    const passwd* pw = getpwuid(geteuid());
    const std::string name = pw && pw->pw_name ? pw->pw_name : "";
    return name.size() <= 49 ? name : std::string();
}

void setBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

} // namespace

FormRelatAdministrativo::FormRelatAdministrativo(WindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), commands_(this) {
    initResources();
    setObjectName(QStringLiteral("FormRelatAdministrativo"));
    setWindowTitle(designCaption());
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);

    client_ = new QWidget(this);
    setCentralWidget(client_);

    // Stacking order, bottom to top: work area, registration, login, toolbar.
    painelRelatorios_ = new QWidget(client_);
    painelRelatorios_->setObjectName(QStringLiteral("PainelRelatorios"));
    setBackground(painelRelatorios_, kWorkAreaColour);
    painelRelatorios_->hide();
    pnl1_ = new InconsistencyPanel(painelRelatorios_);
    painelTermometro_ = new ProgressPanel(painelRelatorios_);

    painelConfigLivro_ = new RegistrationPanel(client_);
    painelLogin_ = new LoginPanel(client_);
    pnlTopo_ = new Toolbar(client_);

    ui_ = std::make_unique<WindowUserInterface>(this, *painelTermometro_, *pnl1_);
    connectServices();

    buildCommands();

    connect(painelLogin_, &LoginPanel::ok, this,
            [this] { commands_.run("LoginUser", [this] { loginUser(); }); });
    connect(painelLogin_, &LoginPanel::cancel, this, &FormRelatAdministrativo::cancelLogin);
    connect(painelConfigLivro_, &RegistrationPanel::exitRequested, this,
            [this] { commands_.run("BitBtn36Click", [this] { painelConfigLivro_->leave(); }); });
    commands_.afterEach = [this] {
        if (endWhenIdle_)
            endProgram();
    };
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FormRelatAdministrativo::escapePressed);
}

FormRelatAdministrativo::~FormRelatAdministrativo() = default;

QString FormRelatAdministrativo::designCaption() {
    return QStringLiteral("RMNRA - Relação Mensal  de Notificações de Receita \"A\"");
}

QString FormRelatAdministrativo::readFileVersion() {
    return QStringLiteral(RMNRA_VERSION);
}

UserInterface& FormRelatAdministrativo::userInterface() {
    return *ui_;
}

void FormRelatAdministrativo::connectServices() {
    painelConfigLivro_->setStore(services_.registration);
    ui_->setReportRunner(services_.reportRunner);
    ui_->setReportProjectCloser(services_.closeReportProject);
    login_.reset();
    if (services_.users)
        login_ = std::make_unique<LoginUser>(*services_.users, *ui_, logFolder());
}

void FormRelatAdministrativo::formCreate(bool settingsRead) {
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (settingsRead)
        setBackground(client_, colourFromSuiteValue(appSettings().ScreenBackgroundColor));
}

// The menu, the toolbar, the popups and the action list, from the command table.
void FormRelatAdministrativo::buildCommands() {
    WindowActions built = buildActions(*this);
    actions_ = std::move(built.byCommand);
    pm1_ = built.pm1;
    for (QAction* item : built.inconsistencyPopup)
        pnl1_->addPopupItem(item);
    for (const commands::CommandSpec& spec : commands::commandTable()) {
        if (spec.toolbar)
            pnlTopo_->addButton(actions_.at(spec.id), *spec.toolbar, spec.icon);
        // Until the first activation, or until a book is prepared.
        if (spec.enabling != commands::Enabling::Always && actions_.count(spec.id))
            actions_.at(spec.id)->setEnabled(false);
    }
    QToolButton* prepare = pnlTopo_->btnPrepararLivro();
    prepare->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(prepare, &QWidget::customContextMenuRequested, this,
            [this, prepare](const QPoint& at) { pm1_->popup(prepare->mapToGlobal(at)); });
}

QAction* FormRelatAdministrativo::action(commands::CommandId id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void FormRelatAdministrativo::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize area = client_->size();
    pnlTopo_->setGeometry(0, 0, area.width(), Toolbar::kHeight);
    painelRelatorios_->setGeometry(0, Toolbar::kHeight, area.width(),
                                   std::max(0, area.height() - Toolbar::kHeight));
}

void FormRelatAdministrativo::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow: once, when the program shows the window (not when the system restores it).
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        setWindowTitle(windowTitle() + QStringLiteral(" - Versão ") + readFileVersion());
    }
}

void FormRelatAdministrativo::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        formActivate();
}

void FormRelatAdministrativo::formActivate() {
    if (activated_)
        return;
    activated_ = true;
    commands_.run("FormActivate", [this] {
        if (services_.activatePdfRenderer)
            services_.activatePdfRenderer();
        painelRelatorios_->show();
        habilitaBotoesRelatorios();
        const std::string account = accountName();
        if (services_.runValues)
            services_.runValues->setCurrentUserName(account);
        painelLogin_->nameField()->setText(toQString(account));
        painelLogin_->present();
        loginWaiting_ = true;
    });
}

void FormRelatAdministrativo::closeEvent(QCloseEvent* event) {
    // Closing the window while a command processes pending events would pull the data from
    // under it: the window's own close box waits until the command has ended.
    if (commands_.busy() && !ending_) {
        event->ignore();
        return;
    }
    event->accept();
}

void FormRelatAdministrativo::habilitaBotoesRelatorios() {
    for (const commands::CommandSpec& spec : commands::commandTable()) {
        QAction* item = action(spec.id);
        if (!item)
            continue;
        if (spec.enabling == commands::Enabling::OnceActivated)
            item->setEnabled(true);
        // The review reads the prepared book: it waits for a "Preparar Livro" of this run.
        else if (spec.enabling == commands::Enabling::OnceBookPrepared)
            item->setEnabled(bookPrepared_);
    }
}

void FormRelatAdministrativo::escapePressed() {
    // The shown panel's cancel button takes Esc: the registration panel above the work
    // area, or Cancela while the login waits.
    if (painelConfigLivro_->isVisible())
        commands_.run("BitBtn36Click", [this] { painelConfigLivro_->escape(); });
    else if (loginWaiting_ && painelLogin_->isVisible())
        painelLogin_->cancelButton()->click();
}

void FormRelatAdministrativo::cancelLogin() {
    commands_.run("BotCancSenhaClick", [this] {
        painelLogin_->hide();
        loginWaiting_ = false;
        endProgram();
    });
}

void FormRelatAdministrativo::requestEnd() {
    if (commands_.busy())
        endWhenIdle_ = true;
    else
        endProgram();
}

void FormRelatAdministrativo::endProgram() {
    ending_ = true;
    close();
}

void FormRelatAdministrativo::loginUser() {
    if (!login_ || !services_.workArea || !services_.runValues) {
        notAvailable();
        return;
    }
    QLineEdit* name = painelLogin_->nameField();
    QLineEdit* password = painelLogin_->passwordField();
    const std::string nameText = fromQString(name->text());
    switch (login_->checkCredentials(nameText, fromQString(password->text()))) {
    case LoginOutcome::WrongPassword:
        // The refused text is selected so that the next try simply types over it.
        password->setFocus(Qt::OtherFocusReason);
        password->selectAll();
        return;
    case LoginOutcome::EmptyName:
    case LoginOutcome::UnknownUser:
    case LoginOutcome::NotGranted:
        name->setFocus(Qt::OtherFocusReason);
        name->selectAll();
        return;
    case LoginOutcome::Granted:
        break;
    }
    painelLogin_->hide();
    name->clear();
    password->clear();
    loginWaiting_ = false;
    painelRelatorios_->show();
    // The identification puts CurrentUserName back into the name field.
    services_.runValues->setCurrentUserName(LoginUser::loginName(nameText));
    name->setText(toQString(services_.runValues->currentUserName()));
    const auto caption =
        login_->identifyWorkArea(nameText, *services_.runValues, *services_.workArea);
    if (!caption) {
        endProgram();
        return;
    }
    setWindowTitle(toQString(*caption));
}

void FormRelatAdministrativo::notAvailable() {
    messageSink().information(
        this, QStringLiteral("Este comando ainda não está disponível nesta versão do programa."));
}

void FormRelatAdministrativo::placeProgressPanel(const commands::CommandSpec& spec) {
    if (spec.panel == commands::PanelPlace::Preparation)
        painelTermometro_->placeForPreparation();
    else if (spec.panel == commands::PanelPlace::Correction)
        painelTermometro_->placeForCorrection();
}

std::optional<ReportRun> FormRelatAdministrativo::perform(const commands::CommandSpec& spec) {
    const WindowServices::CommandFunction* work = services_.commandFunction(spec.id);
    if (!work) {
        notAvailable();
        return std::nullopt;
    }
    placeProgressPanel(spec);
    std::optional<ReportRun> report = (*work)(*ui_);
    if (report)
        ui_->showReport(*report);
    habilitaBotoesRelatorios();
    return report;
}

const char* FormRelatAdministrativo::handlerOf(commands::CommandId id) {
    return commands::command(id).handlerName;
}

void FormRelatAdministrativo::runCommand(commands::CommandId id) {
    const commands::CommandSpec& spec = commands::command(id);
    commands_.run(spec.handlerName, [this, &spec] { perform(spec); });
}

void FormRelatAdministrativo::execute(commands::CommandId id) {
    using commands::CommandId;
    switch (id) {
    case CommandId::Registration:
        return actConfCadExecute();
    case CommandId::PrepareBook:
    case CommandId::PrepareB2Book:
        return prepareAndOfferReview(id);
    case CommandId::Inconsistencies:
        return actInconsistenciasExecute();
    case CommandId::ConfigurePrinter:
        return actConfImpressoraExecute();
    case CommandId::Exit:
        return actSairExecute();
    case CommandId::SngpcCheck:
        return ConferirSngpc1Click();
    case CommandId::FileBook:
        return RegistrarEntrega1Click();
    case CommandId::FiledBooks:
        return LivrosEntregues1Click();
    case CommandId::ShowBook:
        // "Mostrar Livro" of the popup pm1 performs the menu item "RMNRA", under its name.
        return runCommand(CommandId::OfficialBook);
    default:
        return runCommand(id);
    }
}

void FormRelatAdministrativo::actConfCadExecute() {
    commands_.run(handlerOf(commands::CommandId::Registration), [this] {
        if (!services_.registration || !services_.runValues) {
            notAvailable();
            return;
        }
        painelConfigLivro_->open(services_.runValues->currentCnpj());
    });
}

void FormRelatAdministrativo::actPrepararLivroExecute() {
    execute(commands::CommandId::PrepareBook);
}

// A book's preparation (list "A" or "B2"), its preview, then the review's offer.
void FormRelatAdministrativo::prepareAndOfferReview(commands::CommandId id) {
    const commands::CommandSpec& spec = commands::command(id);
    commands_.run(spec.handlerName, [this, &spec] {
        const auto preparation = services_.preparations.find(spec.id);
        if (preparation == services_.preparations.end() || !preparation->second) {
            notAvailable();
            return;
        }
        placeProgressPanel(spec);
        const std::optional<size_t> count =
            preparation->second(*ui_, [this](const ReportRun& report) {
                ui_->showReport(report);
                bookPrepared_ = true;
                habilitaBotoesRelatorios();
            });
        habilitaBotoesRelatorios();
        if (count)
            offerReview(*count);
    });
}

// After the book's preview: one message with the review's count and the offer to open it;
// nothing when the review found nothing.
void FormRelatAdministrativo::offerReview(size_t count) {
    if (count == 0 || !services_.reviewQuestion)
        return;
    const auto* review = services_.commandFunction(commands::CommandId::RegulatoryReview);
    if (!messageSink().question(this, messageLines(services_.reviewQuestion(count))) || !review)
        return;
    if (const auto report = (*review)(*ui_))
        ui_->showReport(*report);
}

void FormRelatAdministrativo::actInconsistenciasExecute() {
    commands_.run(handlerOf(commands::CommandId::Inconsistencies), [this] {
        // No report saved yet on this workstation: nothing to show, and no message.
        if (!services_.inconsistencies)
            return;
        if (auto lines = services_.inconsistencies())
            pnl1_->showReport(*lines);
    });
}

void FormRelatAdministrativo::actSairExecute() {
    commands_.run(handlerOf(commands::CommandId::Exit), [this] { endProgram(); });
}

void FormRelatAdministrativo::actConfImpressoraExecute() {
    commands_.run(handlerOf(commands::CommandId::ConfigurePrinter), [this] {
        if (services_.configurePrinter)
            services_.configurePrinter(this);
        else
            notAvailable();
    });
}

void FormRelatAdministrativo::LivroOficial1Click() {
    execute(commands::CommandId::OfficialBook);
}

void FormRelatAdministrativo::AcertarInconsistncias1Click() {
    execute(commands::CommandId::CorrectCapsules);
}

namespace {

// The folder the SNGPC files were last chosen from, for the rest of the run, as the save
// dialog remembers its own: the files of one month usually sit together.
QString& rememberedSngpcFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

void FormRelatAdministrativo::ConferirSngpc1Click() {
    commands_.run(handlerOf(commands::CommandId::SngpcCheck), [this] {
        if (!services_.sngpcCheck) {
            notAvailable();
            return;
        }
        QString& folder = rememberedSngpcFolder();
        const QStringList files =
            services_.chooseSngpcFiles
                ? services_.chooseSngpcFiles(this, folder)
                : QFileDialog::getOpenFileNames(this, QStringLiteral("Arquivos do SNGPC"), folder,
                                                QStringLiteral("Arquivos XML (*.xml *.XML)"));
        if (files.isEmpty())
            return;
        folder = QFileInfo(files.front()).absolutePath();
        std::vector<std::string> paths;
        for (const QString& f : files)
            paths.push_back(f.toStdString());
        if (const auto report = services_.sngpcCheck(*ui_, paths))
            ui_->showReport(*report);
    });
}

void FormRelatAdministrativo::RegistrarEntrega1Click() {
    const commands::CommandSpec& spec = commands::command(commands::CommandId::FileBook);
    commands_.run(spec.handlerName, [this, &spec] {
        FilingServices& filing = services_.filing;
        if (!filing.file || !filing.currentOfMonth) {
            notAvailable();
            return;
        }
        FilingDialog dialog(
            filing.month ? filing.month(*ui_) : std::string(),
            [this, &filing](const BookKind& kind) { return filing.currentOfMonth(*ui_, kind); },
            this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        placeProgressPanel(spec);
        const std::optional<commands::FiledMonth> filed = filing.file(*ui_, dialog.input());
        habilitaBotoesRelatorios();
        if (!filed)
            return;
        std::string text = findingCountLine(filed->findingCount);
        for (const std::string& line : commands::filingLines(*filed))
            text += "\r" + line;
        ui_->showMessage(text + "\rSalve agora o comprovante de registro de entrega.");
        const ReportRun receipt = commands::filingReceipt(*filed);
        const QString proposed =
            toQString(proposedReportFileName(receipt.data.fileStem, receipt.data.month)) +
            QStringLiteral(".pdf");
        const QString title = QStringLiteral("Salvar o comprovante de registro de entrega");
        const QString filter = QStringLiteral("PDF (*.pdf)");
        const QString path = filing.chooseSaveFile
                                 ? filing.chooseSaveFile(this, title, proposed, filter)
                                 : QFileDialog::getSaveFileName(
                                       this, title, QDir::home().filePath(proposed), filter);
        if (!path.isEmpty() && filing.exportReport)
            filing.exportReport(*ui_, receipt, QFile::encodeName(path).toStdString(), {});
    });
}

void FormRelatAdministrativo::LivrosEntregues1Click() {
    commands_.run(handlerOf(commands::CommandId::FiledBooks), [this] {
        FilingServices& filing = services_.filing;
        if (!filing.list) {
            notAvailable();
            return;
        }
        FiledBooksDialog dialog(filing, *ui_, filing.list(*ui_), this);
        dialog.exec();
        if (const std::optional<ReportRun> report = dialog.takeReport()) {
            ui_->showReport(*report);
            habilitaBotoesRelatorios();
        }
    });
}

} // namespace rmnra::ui
