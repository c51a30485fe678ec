#include "OptionParser.h"

#include "CommandLine.h"
#include "commands/CommandTable.h"

#include <set>

namespace rmnra::cli {
namespace {

enum class Arity {
    Flag,   // no value; given twice it counts once
    Value,  // the next argument
    Values, // the next argument, collected each time it is given
};

// Read before the others wherever they stand, even where another option wants its value:
// so the subcommands have always read them.
enum class Reading { InOrder, Anywhere };

using Store = void (*)(CommandOptions& options, const std::string& value);

struct OptionForm {
    Option option;
    const char* name;
    Arity arity;
    Reading reading;
    Store store;
};

// clang-format off
const OptionForm kForms[] = {
    {Option::User, "--user", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.user = v; }},
    {Option::List, "--lista", Arity::Value, Reading::InOrder,
     // An unknown list was refused before the options are read in order.
     [](CommandOptions& o, const std::string& v) {
         o.list = bookListNamed(v).value_or(BookList::A);
         o.listGiven = true;
     }},
    {Option::Month, "--mes", Arity::Value, Reading::Anywhere,
     [](CommandOptions& o, const std::string& v) { o.month.mes = v; }},
    {Option::Month, "--exercicio", Arity::Value, Reading::Anywhere,
     [](CommandOptions& o, const std::string& v) { o.month.exercicio = v; }},
    {Option::ReportFiles, "--pdf", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.pdf = v; }},
    {Option::ReportFiles, "--html", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.html = v; }},
    {Option::Detail, "--detail", Arity::Flag, Reading::InOrder,
     [](CommandOptions& o, const std::string&) { o.detail = true; }},
    {Option::Strict, "--strict", Arity::Flag, Reading::Anywhere,
     [](CommandOptions& o, const std::string&) { o.strict = true; }},
    {Option::Xml, "--xml", Arity::Values, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.xml.push_back(v); }},
    {Option::Protocol, "--protocolo", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.protocol = v; }},
    {Option::Date, "--data", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.date = v; }},
    {Option::Replaces, "--substitui", Arity::Value, Reading::InOrder,
     [](CommandOptions& o, const std::string& v) { o.replaces = v; }},
    {Option::Verify, "--verificar", Arity::Flag, Reading::InOrder,
     [](CommandOptions& o, const std::string&) { o.verify = true; }},
    {Option::Demo, "--demo", Arity::Flag, Reading::InOrder,
     [](CommandOptions& o, const std::string&) { o.demo = true; }},
};
// clang-format on

const std::string kUserPrefix = "--user=";

class Parser {
public:
    explicit Parser(const commands::Subcommand& subcommand) : subcommand_(subcommand) {}

    ParsedArguments parse(const std::vector<std::string>& args) {
        std::vector<std::string> rest;
        if (!readAnywhere(args, rest))
            return usage();
        if (declared(Option::Month)) {
            options_.monthChoice = checkMonthOptions(options_.month);
            if (!options_.monthChoice.refusal.empty())
                return refused(1, forTerminal(options_.monthChoice.refusal));
        }
        if (const auto list = unknownList(rest))
            return refused(2, "Lista desconhecida: \"" + *list +
                                  "\". O programa prepara os livros das listas A e B2 (--lista "
                                  "A ou --lista B2); nada foi lido nem gravado.");
        if (!readInOrder(rest))
            return usage();
        if (declared(Option::User) && !options_.user)
            return usage();
        if (subcommand_.operand == Operand::Folder && !options_.operand)
            return usage();
        ParsedArguments read;
        read.options = std::move(options_);
        return read;
    }

    // A flag read anywhere is taken the first time; a second one is left to the in-order
    // reading, which knows it not.
    bool readAnywhere(const std::vector<std::string>& args, std::vector<std::string>& rest) {
        for (size_t i = 0; i < args.size(); ++i) {
            const OptionForm* f = form(args[i], Reading::Anywhere);
            if (!f || (f->arity == Arity::Flag && given_.count(f))) {
                rest.push_back(args[i]);
            } else if (f->arity == Arity::Flag) {
                given_.insert(f);
                f->store(options_, {});
            } else if (!takeValue(*f, args, i, Repeats::Refused)) {
                return false;
            }
        }
        return true;
    }

    const CommandOptions& options() const { return options_; }

private:
    bool declared(Option option) const { return subcommand_.options.has(option); }

    const OptionForm* form(const std::string& arg, Reading reading) const {
        if (subcommand_.operand == Operand::Text)
            return nullptr;
        for (const OptionForm& f : kForms)
            if (f.reading == reading && arg == f.name && declared(f.option))
                return &f;
        return nullptr;
    }

    // The value at args[i + 1] for the option at args[i]; false when it is missing or the
    // option may not be given again.
    bool takeValue(const OptionForm& f, const std::vector<std::string>& args, size_t& i,
                   Repeats repeats) {
        if (i + 1 >= args.size())
            return false;
        if (!given_.insert(&f).second && f.arity == Arity::Value && repeats == Repeats::Refused)
            return false;
        f.store(options_, args[++i]);
        return true;
    }

    // The value of a --lista that names no book, as typed.
    std::optional<std::string> unknownList(const std::vector<std::string>& args) const {
        if (!declared(Option::List))
            return std::nullopt;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--lista" && !bookListNamed(args[i + 1]))
                return args[i + 1];
        return std::nullopt;
    }

    bool readInOrder(const std::vector<std::string>& args) {
        if (subcommand_.operand == Operand::Text) {
            if (args.size() > 1)
                return false;
            if (!args.empty())
                options_.operand = args[0];
            return true;
        }
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (const OptionForm* f = form(a, Reading::InOrder)) {
                if (f->arity == Arity::Flag)
                    f->store(options_, {});
                else if (!takeValue(*f, args, i, subcommand_.repeats))
                    return false;
            } else if (declared(Option::User) && a.rfind(kUserPrefix, 0) == 0) {
                const OptionForm* user = form("--user", Reading::InOrder);
                if (!given_.insert(user).second && subcommand_.repeats == Repeats::Refused)
                    return false;
                user->store(options_, a.substr(kUserPrefix.size()));
            } else if (!takeOperand(a)) {
                return false;
            }
        }
        return true;
    }

    bool takeOperand(const std::string& arg) {
        if (subcommand_.operand != Operand::Folder || options_.operand || arg.empty() ||
            arg[0] == '-')
            return false;
        options_.operand = arg;
        return true;
    }

    ParsedArguments usage() const { return refused(2, std::string("Uso: ") + subcommand_.usage); }

    static ParsedArguments refused(int status, std::string message) {
        ParsedArguments r;
        r.status = status;
        r.message = std::move(message);
        return r;
    }

    const commands::Subcommand& subcommand_;
    CommandOptions options_;
    std::set<const OptionForm*> given_;
};

} // namespace

ParsedArguments parseArguments(const commands::Subcommand& subcommand,
                               const std::vector<std::string>& args) {
    return Parser(subcommand).parse(args);
}

bool takeOptionsReadAnywhere(Options declared, const std::vector<std::string>& args,
                             CommandOptions& options, std::vector<std::string>& rest) {
    commands::Subcommand subcommand;
    subcommand.options = declared;
    Parser parser(subcommand);
    const bool read = parser.readAnywhere(args, rest);
    options = parser.options();
    return read;
}

} // namespace rmnra::cli
