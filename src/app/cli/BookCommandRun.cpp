#include "BookCommandRun.h"

#include "CommandLine.h"
#include "CommandLineLogin.h"
#include "TerminalUserInterface.h"
#include "book/BookFate.h"
#include "common/Cp1252Literal.h"
#include "data/Session.h"
#include "reports/ReportModule.h"
#include "settings/SettingsReader.h"
#include "ui/RuntimeFolder.h"

#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace rmnra::cli {
namespace {

// Reports are laid out with Qt's fonts and painters; without a display the offscreen
// platform serves, and without a desktop session the runtime folder is provided here.
std::unique_ptr<QGuiApplication> reportApplication() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::provideRuntimeFolder();
    static int argc = 1;
    static char name[] = "rmnra";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int runBookCommand(const commands::Subcommand& spec, const CommandOptions& options,
                   const BookCommandWork& work) {
    return runBookPdfCommand(spec, options,
                             [&](Session& session, BookContext& ctx, const BookCommandArgs& a,
                                 const ReportShow& show,
                                 const PdfMaker&) { return work(session, ctx, a, show); });
}

int runBookPdfCommand(const commands::Subcommand& spec, const CommandOptions& options,
                      const BookPdfCommandWork& work) {
    TerminalUserInterface ui;
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<ReportModule> reports;
    ui.setReportProjectCloser([&] {
        if (reports)
            reports->close();
    });
    ui.setReportExporter([&](const std::string& name, const ReportData& data) {
        if (options.pdf.empty() && options.html.empty()) {
            std::cerr << "Relatório " << name
                      << " não gravado: informe --pdf ARQUIVO e/ou --html ARQUIVO." << std::endl;
            return;
        }
        if (!reports->exportReport(name, data, options.pdf, options.html))
            throw std::runtime_error("O projeto de relatórios "_cp1252 + reports->projectPath() +
                                     " não tem o relatório "_cp1252 + name + ".");
        for (const std::string* file : {&options.pdf, &options.html})
            if (!file->empty())
                std::cerr << forTerminal(name + " gravado em " + *file) << std::endl;
    });

    const auto startReports = [&] {
        if (spec.options.has(Option::ReportFiles)) {
            app = reportApplication();
            reports = std::make_unique<ReportModule>();
        }
    };
    return runLoggedIn(
        options.user, ui, startReports, [&](Session& session, const CommandLineLogin&) {
            BookContext ctx = bookContextOf(session, ui);
            try {
                const PdfMaker pdf = [&](const ReportRun& run) {
                    if (run.freshProject)
                        reports->close();
                    auto made = reports->pdfDocument(run.name, run.data);
                    if (!made)
                        throw std::runtime_error("O projeto de relatórios "_cp1252 +
                                                 reports->projectPath() +
                                                 " não tem o relatório "_cp1252 + run.name + ".");
                    return std::move(*made);
                };
                return work(
                           session, ctx, options,
                           [&ui](const ReportRun& run) { ui.showReport(run); }, pdf)
                           ? 0
                           : 1;
            } catch (const BookCommandError& e) {
                // A script must not prepare again a book that was stored.
                if (e.fate() != BookFate::Stored)
                    throw;
                printError(e.what());
                return kBookStoredButFailed;
            }
        });
}

} // namespace rmnra::cli
