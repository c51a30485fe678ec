#pragma once

#include "PrepareMonth.h"
#include "book/BookList.h"

#include <optional>
#include <string>
#include <vector>

// What a subcommand of `rmnra` may accept, as its entry of the command table declares it,
// and what the one parser (OptionParser) read from its arguments.
namespace rmnra::cli {

// The options an entry may declare. The parser knows how each is written (cli/OptionParser).
enum class Option : unsigned {
    User = 1u << 0,        // --user NOME or --user=NOME; required where declared
    List = 1u << 1,        // --lista A|B2
    Month = 1u << 2,       // --mes MÊS --exercicio AAAA
    ReportFiles = 1u << 3, // --pdf ARQUIVO --html ARQUIVO
    Detail = 1u << 4,      // --detail
    Strict = 1u << 5,      // --strict
    Xml = 1u << 6,         // --xml ARQUIVO, repeated: every file in order
    Protocol = 1u << 7,    // --protocolo TEXTO
    Date = 1u << 8,        // --data DD/MM/AAAA
    Replaces = 1u << 9,    // --substitui MOTIVO
    Verify = 1u << 10,     // --verificar
    Demo = 1u << 11,       // --demo
};

// A set of options.
class Options {
public:
    constexpr Options() = default;
    constexpr Options(Option o) : bits_(static_cast<unsigned>(o)) {}
    constexpr Options operator|(Options other) const {
        Options both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    constexpr bool has(Option o) const { return bits_ & static_cast<unsigned>(o); }

private:
    unsigned bits_ = 0;
};

constexpr Options operator|(Option a, Option b) {
    return Options(a) | Options(b);
}

// The arguments that are no option.
enum class Operand {
    None,   // none is accepted
    Text,   // at most one, taken as it stands, whatever it looks like; no option is read
    Folder, // exactly one, not empty and not beginning with '-'
};

// An option with a value given twice (--xml apart, which collects).
enum class Repeats {
    Refused,  // wrong arguments
    LastWins, // the last one counts
};

// What the parser read, handed to the subcommand. Texts are UTF-8 as typed.
struct CommandOptions {
    std::optional<std::string> user;
    BookList list = BookList::A; // --lista
    bool listGiven = false;      // whether --lista was given (a listing then shows one list)
    MonthOptions month;          // --mes, --exercicio
    MonthChoice monthChoice;     // what they store, once accepted
    std::string pdf;             // empty: not given
    std::string html;
    bool detail = false;
    bool strict = false;
    std::vector<std::string> xml;
    std::optional<std::string> protocol;
    std::optional<std::string> date;
    std::optional<std::string> replaces;
    bool verify = false;
    bool demo = false;
    std::optional<std::string> operand; // encode's text, create-suite's folder
};

} // namespace rmnra::cli
