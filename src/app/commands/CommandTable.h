#pragma once

#include "cli/CommandOptions.h"
#include "common/ReportData.h"
#include "common/UserInterface.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rmnra {
class Session;
class PreparedBooks;
} // namespace rmnra

namespace rmnra::commands {

enum class CommandId {
    Settings,
    Encode,
    CreateSuite,
    Login,
    Registration,     // "Dados Cadastrais"
    PrepareBook,      // "Preparar Livro"
    PrepareB2Book,    // "Livro RMNRB2 (lista B2)"
    OfficialBook,     // "RMNRA"
    ShowBook,         // "Mostrar Livro" of the popup pm1: performs "RMNRA"
    Detail,           // "Detalhamento"
    CorrectCapsules,  // "Acertar Qde. Caps. Prescrita"
    Inconsistencies,  // "Inconsistências"
    ConfigurePrinter, // "Configurar Impressora"
    FormatDcb,        // "Formatar Descrição do DCB"
    RegulatoryReview, // "Revisão Sanitária"
    SngpcCheck,       // "Conferir com o SNGPC…"
    FileBook,         // "Registrar entrega…"
    FiledBooks,       // "Livros entregues…"
    CompareWithFiled, // "Comparar com os pedidos atuais"
    Exit,             // "Sair"
};

// Where a command's item sits in the window.
enum class Place {
    None,               // the command line only
    MenuBar,            // an item of mm1 itself
    Livros,             // mm1 › "Livros"
    MostrarLivro,       // mm1 › "Livros" › "Mostrar Livro"
    Utilitarios,        // mm1 › "Utilitários"
    PreparePopup,       // pm1, the right button's popup on "Preparar Livro"
    InconsistencyPopup, // pm2, the popup of the inconsistency panel's text
};

// When a command's item can be chosen.
enum class Enabling {
    Always,
    OnceActivated,    // from the window's first activation on (habilitaBotoesRelatorios)
    OnceBookPrepared, // after a "Preparar Livro" of this run prepared a book
};

// Where a command shows the progress panel; the window moves it there before the command.
enum class PanelPlace { Unchanged, Preparation, Correction };

struct ToolbarButtonSpec {
    const char* name; // the button's object name
    int left;
    int width;
    const char* hint = nullptr; // UTF-8; nullptr: none
};

struct Subcommand;
using SubcommandRun = int (*)(const Subcommand& self, const cli::CommandOptions& options);

// A command's subcommand of `rmnra`. Its options are declared here and read by the one parser
// (cli/OptionParser), which refuses wrong arguments with "Uso: " and the usage line (exit
// 2); run gets what was read and returns the exit status (0 success, non-zero with the
// message already on stderr).
struct Subcommand {
    const char* name = nullptr;  // nullptr: the command has none
    const char* usage = nullptr; // UTF-8, the line of the usage text and of "Uso: ..."
    // The usage text's line where it has always read otherwise than "Uso: ..." (nullptr: usage).
    const char* listed = nullptr;
    SubcommandRun run = nullptr;
    cli::Options options = {};
    cli::Operand operand = cli::Operand::None;
    cli::Repeats repeats = cli::Repeats::Refused;
};

// What a command does below the window, over the session, the books this run prepared and
// the user interface it is given; the report it ends in, for the caller to run (nothing:
// none, or it refused with its message shown).
using CommandWork = std::optional<ReportRun> (*)(Session& session, PreparedBooks& books,
                                                 UserInterface& ui);
// What a command that prepares a book does below the window: the book prepared, its official
// book handed to `show`, then the review's findings counted; nothing when it refused.
using PreparationWork =
    std::optional<size_t> (*)(Session& session, PreparedBooks& books, UserInterface& ui,
                              const std::function<void(const ReportRun&)>& show);

// One command: how the window shows it, what it does and how the command line reaches it.
// The window makes one QAction per command with a place and shares it between the menu, the
// toolbar and the action list.
struct CommandSpec {
    CommandId id;
    const char* caption = nullptr;    // UTF-8 menu caption; nullptr: no item
    const char* objectName = nullptr; // the action's object name
    // The window's handler, which the window finds by the command's id; names the command
    // in error reports.
    const char* handlerName = nullptr;
    Place place = Place::None;
    const char* shortCaption = nullptr; // the action list's and the toolbar's, when shorter
    const char* icon = nullptr;         // 24x24 picture of the resources
    bool inActionList = false;          // one of the five actions of acl1
    std::optional<ToolbarButtonSpec> toolbar = std::nullopt;
    Enabling enabling = Enabling::Always;
    PanelPlace panel = PanelPlace::Unchanged;
    CommandWork work = nullptr;            // nullptr: the window's handler does it all
    PreparationWork preparation = nullptr; // a book's preparation, instead of work
    Subcommand subcommand = {};
};

// Every command. The order is that of the items within each menu and of the subcommands in
// the usage text.
std::span<const CommandSpec> commandTable();
const CommandSpec& command(CommandId id);
// The command of a subcommand's name, or nullptr.
const CommandSpec* subcommand(const std::string& name);

} // namespace rmnra::commands
