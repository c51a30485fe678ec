#pragma once

#include "window/WindowServices.h"

#include <memory>

namespace rmnra {
class Session;
class ReportModule;
class SessionUserDirectory;
class SessionWorkArea;
class DadosGerStore;
class PreparedBooks;
} // namespace rmnra

namespace rmnra::ui {

// Connects the window to the layers below: the report module, the data modules, the books
// this run prepares and the commands. Owns them for the whole run.
class AppWiring {
public:
    AppWiring();
    ~AppWiring();

    // The report module RM, then DM and DM2 (the session), in this order. Needs the settings.
    void createModules();
    // The services the window is built with; empty when the modules could not be made.
    WindowServices services();

private:
    // "Registrar entrega…" and "Livros entregues…" over this session and this run's books.
    void wireFiling(FilingServices& filing);

    std::unique_ptr<ReportModule> rm_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<SessionUserDirectory> users_;
    std::unique_ptr<SessionWorkArea> workArea_;
    std::unique_ptr<DadosGerStore> registration_;
    std::unique_ptr<PreparedBooks> preparedBooks_;
};

} // namespace rmnra::ui
