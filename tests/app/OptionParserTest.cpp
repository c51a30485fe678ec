// The one parser of the subcommands' arguments: every option is accepted where its entry
// declares it and refused elsewhere with the entry's usage line and exit status 2, and the
// refusals come in the order the subcommands have always checked them.
#include "cli/OptionParser.h"

#include "commands/CommandTable.h"

#include <gtest/gtest.h>

using namespace rmnra;
using namespace rmnra::cli;

namespace {

// A subcommand of the test's own, declaring every option but the month's and --demo.
int runNothing(const commands::Subcommand&, const CommandOptions&) {
    return 0;
}
const commands::Subcommand kEveryOption{
    .name = "every-option",
    .usage = "rmnra every-option --user NOME --xml ARQUIVO...",
    .run = &runNothing,
    .options = Option::User | Option::List | Option::ReportFiles | Option::Detail | Option::Strict |
               Option::Xml | Option::Protocol | Option::Date | Option::Replaces | Option::Verify};

const commands::Subcommand& named(const std::string& name) {
    if (name == kEveryOption.name)
        return kEveryOption;
    const commands::CommandSpec* c = commands::subcommand(name);
    if (!c)
        throw std::logic_error("no subcommand " + name);
    return c->subcommand;
}

ParsedArguments parse(const std::string& name, const std::vector<std::string>& args) {
    return parseArguments(named(name), args);
}

std::string usageOf(const std::string& name) {
    return std::string("Uso: ") + named(name).usage;
}

// Each option as written, a value when it takes one, and where the value lands.
struct OptionCase {
    Option option;
    std::vector<std::string> args;
    std::string (*read)(const CommandOptions&);
};

const OptionCase kOptionCases[] = {
    {Option::List,
     {"--lista", "B2"},
     [](const CommandOptions& o) { return std::string(o.list == BookList::B2 ? "B2" : "A"); }},
    {Option::Month, {"--mes", "MAIO"}, [](const CommandOptions& o) { return *o.month.mes; }},
    {Option::Month,
     {"--exercicio", "2026"},
     [](const CommandOptions& o) { return *o.month.exercicio; }},
    {Option::ReportFiles, {"--pdf", "livro.pdf"}, [](const CommandOptions& o) { return o.pdf; }},
    {Option::ReportFiles, {"--html", "livro.html"}, [](const CommandOptions& o) { return o.html; }},
    {Option::Detail,
     {"--detail"},
     [](const CommandOptions& o) { return std::string(o.detail ? "--detail" : ""); }},
    {Option::Strict,
     {"--strict"},
     [](const CommandOptions& o) { return std::string(o.strict ? "--strict" : ""); }},
    {Option::Xml,
     {"--xml", "a.xml"},
     [](const CommandOptions& o) { return o.xml.empty() ? "" : o.xml.back(); }},
    {Option::Protocol,
     {"--protocolo", "2026-0001"},
     [](const CommandOptions& o) { return o.protocol.value_or(""); }},
    {Option::Date,
     {"--data", "05/06/2026"},
     [](const CommandOptions& o) { return o.date.value_or(""); }},
    {Option::Replaces,
     {"--substitui", "erro de digitação"},
     [](const CommandOptions& o) { return o.replaces.value_or(""); }},
    {Option::Verify,
     {"--verificar"},
     [](const CommandOptions& o) { return std::string(o.verify ? "--verificar" : ""); }},
    {Option::Demo,
     {"--demo"},
     [](const CommandOptions& o) { return std::string(o.demo ? "--demo" : ""); }},
};

// What a subcommand needs besides the option under test.
std::vector<std::string> required(const commands::Subcommand& s) {
    std::vector<std::string> args;
    if (s.operand == Operand::Folder)
        args.push_back("pasta");
    if (s.options.has(Option::User))
        args.insert(args.end(), {"--user", "DEMO"});
    return args;
}

std::vector<const commands::Subcommand*> everySubcommand() {
    std::vector<const commands::Subcommand*> all{&kEveryOption};
    for (const commands::CommandSpec& c : commands::commandTable())
        if (c.subcommand.name)
            all.push_back(&c.subcommand);
    return all;
}

} // namespace

TEST(OptionParser, EachOptionIsAcceptedWhereDeclaredAndRefusedElsewhereWithTheUsage) {
    for (const commands::Subcommand* s : everySubcommand()) {
        const std::string name = s->name;
        if (s->operand == Operand::Text)
            continue; // every argument is its text (below)
        const ParsedArguments bare = parseArguments(*s, required(*s));
        ASSERT_TRUE(bare.options) << name << ": " << bare.message;
        for (const OptionCase& c : kOptionCases) {
            std::vector<std::string> args = required(*s);
            args.insert(args.begin(), c.args.begin(), c.args.end());
            const ParsedArguments r = parseArguments(*s, args);
            if (s->options.has(c.option)) {
                ASSERT_TRUE(r.options) << name << " " << c.args[0] << ": " << r.message;
                EXPECT_EQ(c.read(*r.options), c.args.back()) << name << " " << c.args[0];
                if (c.args.size() == 2) { // its value missing
                    const ParsedArguments missing = parseArguments(*s, {c.args[0]});
                    EXPECT_EQ(missing.status, 2) << name << " " << c.args[0];
                    EXPECT_EQ(missing.message, usageOf(name)) << name << " " << c.args[0];
                }
            } else {
                EXPECT_FALSE(r.options) << name << " " << c.args[0];
                EXPECT_EQ(r.status, 2) << name << " " << c.args[0];
                EXPECT_EQ(r.message, usageOf(name)) << name << " " << c.args[0];
            }
        }
    }
}

TEST(OptionParser, WrongArgumentsAreTheUsageWithStatusTwo) {
    const struct {
        const char* subcommand;
        std::vector<std::string> args;
    } cases[] = {
        {"settings", {"x"}},
        {"settings", {""}},
        {"encode", {"a", "b"}},
        {"create-suite", {}},
        {"create-suite", {"--demo"}},
        {"create-suite", {""}},
        {"create-suite", {"-x"}},
        {"create-suite", {"a", "b"}},
        {"create-suite", {"--bogus", "a"}},
        {"login", {}},
        {"login", {"--user"}},
        {"login", {"--user", "DEMO", "x"}},
        {"login", {"--user", "DEMO", "--user", "DEMO"}},
        {"login", {"--user=DEMO", "--user", "DEMO"}},
        {"prepare", {}},
        {"prepare", {"--lista", "B2"}},
        {"prepare", {"--user", "DEMO", "--bogus"}},
        {"prepare", {"--user", "DEMO", "-x"}},
        {"prepare", {"--user", "DEMO", "--USER", "X"}},
        {"prepare", {"--user", "DEMO", "--mes"}},
        {"prepare", {"--user", "DEMO", "--mes", "MAIO", "--mes", "MAIO"}},
        {"prepare", {"--user", "DEMO", "--exercicio", "2026", "--exercicio", "2026"}},
        {"prepare", {"--user", "DEMO", "livro"}},
        // An option takes the next argument whatever it looks like.
        {"prepare", {"--pdf", "--user", "DEMO"}},
        {"review", {"--user", "DEMO", "--strict", "--strict"}},
        // --strict is read wherever it stands: --pdf then takes "--user" as its file.
        {"review", {"--pdf", "--strict", "--user", "DEMO"}},
        {"correct", {"--user"}},
        {"format-dcb", {"--user=DEMO", "--lista", "A"}},
        {"every-option", {"--user", "DEMO", "--protocolo", "1", "--protocolo", "2"}},
    };
    for (const auto& c : cases) {
        const ParsedArguments r = parse(c.subcommand, c.args);
        EXPECT_FALSE(r.options) << c.subcommand << " " << testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 2) << c.subcommand << " " << testing::PrintToString(c.args);
        EXPECT_EQ(r.message, usageOf(c.subcommand)) << c.subcommand;
    }
}

TEST(OptionParser, ReadsWhatEachSubcommandHasAlwaysAccepted) {
    // The last --user counts where a book subcommand takes repeats, in either form.
    auto r = parse("book", {"--user", "ANA", "--detail", "--user=DEMO", "--detail", "--lista", "B2",
                            "--pdf", "a.pdf", "--pdf", "b.pdf"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->user, "DEMO");
    EXPECT_TRUE(r.options->detail);
    EXPECT_EQ(r.options->list, BookList::B2);
    EXPECT_EQ(r.options->pdf, "b.pdf");

    r = parse("login", {"--user="});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->user, "");
    r = parse("login", {"--user", "--user=x"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->user, "--user=x");

    // The text to encode is any one argument, even one that looks like an option.
    for (const std::string text : {"--user", "-", "", "ABC"}) {
        r = parse("encode", {text});
        ASSERT_TRUE(r.options) << text;
        EXPECT_EQ(r.options->operand, text);
    }
    r = parse("encode", {});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->operand);

    r = parse("create-suite", {"--demo", "/tmp/suite", "--demo"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->operand, "/tmp/suite");
    EXPECT_TRUE(r.options->demo);

    r = parse("prepare", {"--mes", "MARÇO", "--user", "DEMO", "--exercicio", "2026"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->month.given());
    EXPECT_EQ(r.options->monthChoice.mes, "MARCO");
    EXPECT_EQ(r.options->monthChoice.exercicio, "2026");
    r = parse("prepare", {"--user", "DEMO"});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->month.given());

    r = parse("review", {"--strict", "--user", "DEMO"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->strict);
}

TEST(OptionParser, RepeatedXmlFilesAreCollectedInOrder) {
    auto r = parse("every-option", {"--xml", "b.xml", "--user", "DEMO", "--xml", "a.xml",
                                    "--verificar", "--xml", "--xml"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->xml, (std::vector<std::string>{"b.xml", "a.xml", "--xml"}));
    EXPECT_TRUE(r.options->verify);
    r = parse("every-option", {"--user", "DEMO", "--xml", "a.xml", "--xml"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.status, 2);
    r = parse("every-option", {"--user", "DEMO"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->xml.empty());
}

// The month's options first (their form, then their values, exit status 1), then an unknown
// list (exit status 2), then anything else wrong (the usage).
TEST(OptionParser, RefusalsComeInTheirOrderWithTheirOwnTexts) {
    const std::string unknownList = "Lista desconhecida: \"C\". O programa prepara os livros das "
                                    "listas A e B2 (--lista A ou --lista B2); nada foi lido nem "
                                    "gravado.";
    const std::string badMonth = "O mês \"FOO\" não está na lista do campo \"Mês\" dos Dados "
                                 "Cadastrais.\nUse um destes: JANEIRO, FEVEREIRO, MARCO, ABRIL, "
                                 "MAIO, JUNHO, JULHO, AGOSTO, SETEMBRO, OUTUBRO, NOVEMBRO, "
                                 "DEZEMBRO.";
    const std::string badYear = "O exercício \"20\" não é um ano de quatro dígitos (campo "
                                "\"Exercício\" dos Dados Cadastrais).";
    const struct {
        const char* subcommand;
        std::vector<std::string> args;
        int status;
        std::string message; // empty: the usage
    } cases[] = {
        {"prepare", {"--mes", "FOO", "--exercicio", "2026", "--user", "X"}, 1, badMonth},
        {"prepare", {"--mes", "FOO"}, 1, badMonth},
        {"prepare", {"--mes", "FOO", "--bogus", "--lista", "C"}, 1, badMonth},
        {"prepare", {"--exercicio", "20", "--mes", "FOO", "--user", "X"}, 1, badMonth},
        {"prepare", {"--exercicio", "20", "--user", "X"}, 1, badYear},
        {"prepare", {"--mes", "FOO", "--mes", "FOO"}, 2, ""},
        {"prepare", {"--lista", "C", "--mes"}, 2, ""},
        // The month's options are read wherever they stand, even as another's value.
        {"prepare", {"--pdf", "--mes", "FOO", "--user", "X"}, 1, badMonth},
        {"prepare", {"--lista", "C", "--user", "X"}, 2, unknownList},
        {"prepare", {"--bogus", "--lista", "C"}, 2, unknownList},
        {"book", {"--lista", "C"}, 2, unknownList},
        {"review", {"--strict", "--strict", "--lista", "C", "--user", "X"}, 2, unknownList},
        {"review",
         {"--user", "X", "--lista", "b2"},
         2,
         "Lista desconhecida: \"b2\". O programa prepara os livros das listas A e B2 (--lista A "
         "ou --lista B2); nada foi lido nem gravado."},
        // Where --lista is not declared it is only wrong arguments.
        {"correct", {"--lista", "C", "--user", "X"}, 2, ""},
        {"book", {"--mes", "FOO", "--user", "X"}, 2, ""},
    };
    for (const auto& c : cases) {
        const ParsedArguments r = parse(c.subcommand, c.args);
        const std::string shown = c.subcommand + (" " + testing::PrintToString(c.args));
        EXPECT_FALSE(r.options) << shown;
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(r.message, c.message.empty() ? usageOf(c.subcommand) : c.message) << shown;
    }
}
