#include "CommandTable.h"

#include "CommandWork.h"
#include "FilingCompareRun.h"
#include "cli/Commands.h"

#include <array>
#include <stdexcept>

namespace rmnra::commands {
namespace {

using cli::Operand;
using cli::Option;
using cli::Repeats;

// clang-format off
const std::array kCommands = {
    CommandSpec{.id = CommandId::Settings,
                .subcommand = {.name = "settings", .usage = "rmnra settings",
                               .run = &cli::runSettings}},
    CommandSpec{.id = CommandId::Encode,
                .subcommand = {.name = "encode", .usage = "rmnra encode [TEXTO]",
                               .listed = "rmnra encode [TEXT]",
                               .run = &cli::runEncode, .operand = Operand::Text}},
    CommandSpec{.id = CommandId::CreateSuite,
                .subcommand = {.name = "create-suite", .usage = "rmnra create-suite PASTA [--demo]",
                               .run = &cli::runCreateSuite, .options = Option::Demo,
                               .operand = Operand::Folder}},
    CommandSpec{.id = CommandId::Login,
                .subcommand = {.name = "login", .usage = "rmnra login --user NOME",
                               .run = &cli::runLogin, .options = Option::User}},
    CommandSpec{.id = CommandId::Registration,
                .caption = "Dados Cadastrais", .objectName = "actConfCad",
                .handlerName = "actConfCadExecute",
                .place = Place::MenuBar, .icon = ":/icons/dados.svg", .inActionList = true,
                .toolbar = ToolbarButtonSpec{"btnConfCad", 0, 137},
                .enabling = Enabling::OnceActivated},
    CommandSpec{.id = CommandId::PrepareBook,
                .caption = "Preparar Livro", .objectName = "actPrepararLivro",
                .handlerName = "actPrepararLivroExecute",
                .place = Place::Livros, .icon = ":/icons/livro.svg", .inActionList = true,
                .toolbar = ToolbarButtonSpec{"btnPrepararLivro", 139, 135},
                .enabling = Enabling::OnceActivated, .panel = PanelPlace::Preparation,
                .preparation = &prepareBookWork,
                .subcommand = {.name = "prepare",
                               .usage = "rmnra prepare --user NOME [--lista A|B2] "
                                        "[--mes MÊS --exercicio AAAA] [--pdf ARQUIVO] "
                                        "[--html ARQUIVO]",
                               .run = &cli::runPrepare,
                               .options = Option::User | Option::List | Option::Month |
                                          Option::ReportFiles,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::PrepareB2Book,
                .caption = "Livro RMNRB2 (lista B2)", .objectName = "LivroRMNRB21",
                .handlerName = "LivroRMNRB21Click",
                .place = Place::Livros, .enabling = Enabling::OnceActivated,
                .panel = PanelPlace::Preparation, .preparation = &prepareB2BookWork},
    CommandSpec{.id = CommandId::OfficialBook,
                .caption = "RMNRA", .objectName = "LivroOficial1",
                .handlerName = "LivroOficial1Click",
                .place = Place::MostrarLivro, .work = &officialBookWork,
                .subcommand = {.name = "book",
                               .usage = "rmnra book --user NOME [--lista A|B2] [--detail] "
                                        "[--pdf ARQUIVO] [--html ARQUIVO]",
                               .run = &cli::runBook,
                               .options = Option::User | Option::List | Option::Detail |
                                          Option::ReportFiles,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::Detail,
                .caption = "Detalhamento", .objectName = "LivroNsdosPedidos1",
                .handlerName = "LivroNsdosPedidos1Click",
                .place = Place::MostrarLivro, .work = &detailWork},
    CommandSpec{.id = CommandId::ShowBook,
                .caption = "Mostrar Livro", .objectName = "MostrarLivro1",
                .handlerName = "MostrarLivro1Click",
                .place = Place::PreparePopup},
    CommandSpec{.id = CommandId::CorrectCapsules,
                .caption = "Acertar Qde. Caps. Prescrita", .objectName = "AcertarInconsistncias1",
                .handlerName = "AcertarInconsistncias1Click",
                .place = Place::InconsistencyPopup, .panel = PanelPlace::Correction,
                .work = &correctCapsulesWork,
                .subcommand = {.name = "correct", .usage = "rmnra correct --user NOME",
                               .run = &cli::runCorrect, .options = Option::User,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::Inconsistencies,
                .caption = "Inconsistências", .objectName = "actInconsistencias",
                .handlerName = "actInconsistenciasExecute",
                .place = Place::Livros, .icon = ":/icons/inconsistencias.svg",
                .inActionList = true,
                .toolbar = ToolbarButtonSpec{"btnInconsistencias", 277, 137,
                                             "Visualizar inconsistências"},
                .enabling = Enabling::OnceActivated},
    CommandSpec{.id = CommandId::ConfigurePrinter,
                .caption = "Configurar Impressora", .objectName = "actConfImpressora",
                .handlerName = "actConfImpressoraExecute",
                .place = Place::Utilitarios, .shortCaption = "Config. Impressora",
                .icon = ":/icons/impressora.svg", .inActionList = true},
    CommandSpec{.id = CommandId::FormatDcb,
                .caption = "Formatar Descrição do DCB", .objectName = "FormatarDescrioDCB1",
                .handlerName = "FormatarDescrioDCB1Click",
                .place = Place::Utilitarios, .panel = PanelPlace::Preparation,
                .work = &formatDcbWork,
                .subcommand = {.name = "format-dcb", .usage = "rmnra format-dcb --user NOME",
                               .run = &cli::runFormatDcb, .options = Option::User,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::RegulatoryReview,
                .caption = "Revisão Sanitária", .objectName = "RevisaoSanitaria1",
                .handlerName = "RevisaoSanitaria1Click",
                .place = Place::Livros, .enabling = Enabling::OnceBookPrepared,
                .work = &regulatoryReviewWork,
                .subcommand = {.name = "review",
                               .usage = "rmnra review --user NOME [--lista A|B2] [--pdf ARQUIVO] "
                                        "[--html ARQUIVO] [--strict]",
                               .run = &cli::runReview,
                               .options = Option::User | Option::List | Option::ReportFiles |
                                          Option::Strict,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::SngpcCheck,
                .caption = "Conferir com o SNGPC…", .objectName = "ConferirSngpc1",
                .handlerName = "ConferirSngpc1Click",
                .place = Place::Livros, .enabling = Enabling::OnceActivated,
                .subcommand = {.name = "sngpc",
                               .usage = "rmnra sngpc --user NOME --xml ARQUIVO [--xml ARQUIVO]... "
                                        "[--lista A|B2] [--pdf ARQUIVO] [--html ARQUIVO] "
                                        "[--strict]",
                               .run = &cli::runSngpc,
                               .options = Option::User | Option::Xml | Option::List |
                                          Option::ReportFiles | Option::Strict,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::FileBook,
                .caption = "Registrar entrega…", .objectName = "RegistrarEntrega1",
                .handlerName = "RegistrarEntrega1Click",
                .place = Place::Livros, .enabling = Enabling::OnceActivated,
                .panel = PanelPlace::Preparation,
                .subcommand = {.name = "file",
                               .usage = "rmnra file --user NOME [--lista A|B2] --protocolo TEXTO "
                                        "[--data DD/MM/AAAA] [--substitui MOTIVO] "
                                        "[--pdf ARQUIVO]",
                               .run = &cli::runFile,
                               .options = Option::User | Option::List | Option::Protocol |
                                          Option::Date | Option::Replaces | Option::ReportFiles}},
    CommandSpec{.id = CommandId::FiledBooks,
                .caption = "Livros entregues…", .objectName = "LivrosEntregues1",
                .handlerName = "LivrosEntregues1Click",
                .place = Place::Livros, .enabling = Enabling::OnceActivated,
                .subcommand = {.name = "filed",
                               .usage = "rmnra filed --user NOME [--lista A|B2] "
                                        "[--mes MÊS --exercicio AAAA [--pdf ARQUIVO] "
                                        "[--html ARQUIVO]] [--verificar]",
                               .run = &cli::runFiled,
                               .options = Option::User | Option::List | Option::Month |
                                          Option::ReportFiles | Option::Verify}},
    CommandSpec{.id = CommandId::CompareWithFiled,
                .caption = "Comparar com os pedidos atuais", .objectName = "CompararEntrega1",
                .handlerName = "CompararEntrega1Click",
                .place = Place::Livros, .enabling = Enabling::OnceActivated,
                .panel = PanelPlace::Preparation, .work = &compareWork,
                .subcommand = {.name = "compare",
                               .usage = "rmnra compare --user NOME --mes MÊS --exercicio AAAA "
                                        "[--lista A|B2] [--pdf ARQUIVO] [--html ARQUIVO] "
                                        "[--strict]",
                               .run = &cli::runCompare,
                               .options = Option::User | Option::Month | Option::List |
                                          Option::ReportFiles | Option::Strict,
                               .repeats = Repeats::LastWins}},
    CommandSpec{.id = CommandId::Exit,
                .caption = "Sair", .objectName = "actSair",
                .handlerName = "actSairExecute",
                .place = Place::MenuBar, .icon = ":/icons/sair.svg", .inActionList = true,
                .toolbar = ToolbarButtonSpec{"btnSair", 415, 137},
                .enabling = Enabling::OnceActivated},
};
// clang-format on

} // namespace

std::span<const CommandSpec> commandTable() {
    return kCommands;
}

const CommandSpec& command(CommandId id) {
    for (const CommandSpec& c : kCommands)
        if (c.id == id)
            return c;
    throw std::logic_error("command missing from the table");
}

const CommandSpec* subcommand(const std::string& name) {
    for (const CommandSpec& c : kCommands)
        if (c.subcommand.name && name == c.subcommand.name)
            return &c;
    return nullptr;
}

} // namespace rmnra::commands
