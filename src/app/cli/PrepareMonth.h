#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rmnra {
class RegistrationStore;
class UserInterface;
} // namespace rmnra

namespace rmnra::cli {

// The month and year named on the command line of `rmnra prepare` (--mes, --exercicio),
// as typed (UTF-8); an option not given stays empty.
struct MonthOptions {
    std::optional<std::string> mes;
    std::optional<std::string> exercicio;
    bool given() const { return mes || exercicio; }
};

// Takes --mes NOME and --exercicio AAAA out of args, as the option parser reads them, and
// leaves the other arguments in rest. nullopt when an option lacks its value or is given
// twice.
std::optional<MonthOptions> takeMonthOptions(const std::vector<std::string>& args,
                                             std::vector<std::string>& rest);

// The month name as the registration panel's list writes it ("MARCO" for March), for a
// Windows-1252 name the preparation accepts; nullopt for any other text.
std::optional<std::string> panelMonthName(const std::string& cp1252);

// The values to store in MES and EXERCICIO (Windows-1252), or the refusal's message.
struct MonthChoice {
    std::optional<std::string> mes;
    std::optional<std::string> exercicio;
    std::string refusal; // empty when both given values are accepted
};
MonthChoice checkMonthOptions(const MonthOptions& options);

// Writes the chosen month and year into the pharmacy's registration row, as the
// registration panel does. A pharmacy without a registration row is refused with a message
// (false); nothing is written then.
bool storeMonthChoice(RegistrationStore& store, const std::string& cnpj, const MonthChoice& choice,
                      UserInterface& ui);

} // namespace rmnra::cli
