#pragma once

#include "commands/CommandTable.h"
#include "window/CommandRunner.h"
#include "window/WindowServices.h"

#include <QMainWindow>
#include <map>
#include <memory>

class QAction;
class QMenu;

namespace rmnra::ui {

class Toolbar;
class LoginPanel;
class RegistrationPanel;
class ProgressPanel;
class InconsistencyPanel;

// The program's one window: toolbar, menu, work area and the panels that stand in for
// dialogs (login, registration, progress, inconsistencies).
class FormRelatAdministrativo : public QMainWindow {
    Q_OBJECT
public:
    explicit FormRelatAdministrativo(WindowServices services, QWidget* parent = nullptr);
    ~FormRelatAdministrativo() override;

    // Size, centring and the background colour of the settings (the design colour when they
    // could not be read).
    void formCreate(bool settingsRead);
    // The one-time set-up of the first activation; later calls do nothing.
    void formActivate();

    UserInterface& userInterface();

    // Runs a command of the menu, the toolbar or the popups: the window's own handler where
    // it has one, else the command's work (perform) under the command's handler name.
    void execute(commands::CommandId id);

    // The window's own handlers, which do more than run the command's work.
    void actConfCadExecute();
    void actInconsistenciasExecute();
    void actSairExecute();
    void actConfImpressoraExecute();
    // Commands some callers name directly; each is execute() of its command.
    void actPrepararLivroExecute();
    void LivroOficial1Click();
    void AcertarInconsistncias1Click();
    // "Conferir com o SNGPC…": the files' dialog, then the check's report.
    void ConferirSngpc1Click();
    // "Registrar entrega…": the filing's dialog, the month filed, then the receipt's save
    // dialog.
    void RegistrarEntrega1Click();
    // "Livros entregues…": the table of filings with its actions.
    void LivrosEntregues1Click();

    void habilitaBotoesRelatorios();

    // A termination signal: ends the program now, or when the running command has ended.
    void requestEnd();

    // Runs LoginUser with the panel's fields.
    void loginUser();

    Toolbar* pnlTopo() const { return pnlTopo_; }
    QWidget* painelRelatorios() const { return painelRelatorios_; }
    LoginPanel* painelLogin() const { return painelLogin_; }
    RegistrationPanel* painelConfigLivro() const { return painelConfigLivro_; }
    ProgressPanel* painelTermometro() const { return painelTermometro_; }
    InconsistencyPanel* pnl1() const { return pnl1_; }
    QMenu* pm1() const { return pm1_; }
    // The action of a command with a place in the window, shared by its menu item, its
    // toolbar button and its popup item.
    QAction* action(commands::CommandId id) const;
    bool loginWaiting() const { return loginWaiting_; }
    CommandRunner& commands() { return commands_; }

    // The compiled-in version, "a.b.c.d".
    static QString readFileVersion();
    static QString designCaption();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCommands();
    void escapePressed();
    void cancelLogin();
    // Sair, Cancela, a failed identification: the window closes even inside a command.
    void endProgram();
    // Runs a command of the table through its function below the window: the progress
    // panel first put where the command shows it, its report shown, the buttons enabled.
    // Returns the report it ended in (nothing when it had none or refused).
    std::optional<ReportRun> perform(const commands::CommandSpec& spec);
    // The progress panel where the command's work shows it.
    void placeProgressPanel(const commands::CommandSpec& spec);
    // perform() inside the command runner, under the command's handler name.
    void runCommand(commands::CommandId id);
    // The handler name the table gives a command: the name its errors are reported under.
    static const char* handlerOf(commands::CommandId id);
    void connectServices();
    void notAvailable();
    void offerReview(size_t count);
    void prepareAndOfferReview(commands::CommandId id);

    WindowServices services_;
    CommandRunner commands_;
    QWidget* client_;
    Toolbar* pnlTopo_;
    QWidget* painelRelatorios_;
    RegistrationPanel* painelConfigLivro_;
    LoginPanel* painelLogin_;
    ProgressPanel* painelTermometro_;
    InconsistencyPanel* pnl1_;
    QMenu* pm1_;
    std::map<commands::CommandId, QAction*> actions_;
    std::unique_ptr<WindowUserInterface> ui_;
    std::unique_ptr<LoginUser> login_;
    bool activated_ = false;
    bool loginWaiting_ = false;
    bool shown_ = false;
    bool ending_ = false;
    bool endWhenIdle_ = false;
    bool bookPrepared_ = false; // enables "Revisão Sanitária"
};

} // namespace rmnra::ui
