#include "PrepareMonth.h"

#include "OptionParser.h"
#include "book/MonthTable.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"
#include "common/UserInterface.h"
#include "registration/RegistrationStore.h"

namespace rmnra::cli {
namespace {

const char* const kPanelMonths[] = {"JANEIRO",  "FEVEREIRO", "MARCO",    "ABRIL",
                                    "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                    "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

std::string monthList() {
    std::string list;
    for (const char* m : kPanelMonths)
        list += (list.empty() ? "" : ", ") + std::string(m);
    return list;
}

// The text as typed, for a message; a character Windows-1252 lacks shows as '?'.
std::string typed(const std::string& utf8) {
    if (auto text = utf8ToCp1252(utf8))
        return *text;
    std::string shown;
    for (unsigned char c : utf8)
        if (c < 0x80)
            shown += static_cast<char>(c);
        else if (c >= 0xC0)
            shown += '?';
    return shown;
}

bool fourDigits(const std::string& year) {
    if (year.size() != 4)
        return false;
    for (char c : year)
        if (c < '0' || c > '9')
            return false;
    // "0000" is four digits but no year a date can carry.
    return periodOfMonth("JANEIRO", year).has_value();
}

} // namespace

std::optional<MonthOptions> takeMonthOptions(const std::vector<std::string>& args,
                                             std::vector<std::string>& rest) {
    CommandOptions options;
    rest.clear();
    if (!takeOptionsReadAnywhere(Option::Month, args, options, rest))
        return std::nullopt;
    return options.month;
}

std::optional<std::string> panelMonthName(const std::string& cp1252) {
    // Any year serves: only the name is looked up.
    if (!periodOfMonth(cp1252, "2000"))
        return std::nullopt;
    return cp1252 == "MARÇO"_cp1252 ? std::string("MARCO") : cp1252;
}

MonthChoice checkMonthOptions(const MonthOptions& options) {
    MonthChoice choice;
    if (options.mes) {
        const auto cp1252 = utf8ToCp1252(*options.mes);
        choice.mes = cp1252 ? panelMonthName(*cp1252) : std::nullopt;
        if (!choice.mes) {
            choice.refusal = "O mês \""_cp1252 + typed(*options.mes) +
                             "\" não está na lista do campo \"Mês\" dos Dados "
                             "Cadastrais."_cp1252 +
                             kMessageLineBreak + "Use um destes: " + monthList() + ".";
            return choice;
        }
    }
    if (options.exercicio) {
        if (!fourDigits(*options.exercicio)) {
            choice.refusal =
                "O exercício \""_cp1252 + typed(*options.exercicio) +
                "\" não é um ano de quatro dígitos (campo \"Exercício\" dos Dados Cadastrais)."_cp1252;
            return choice;
        }
        choice.exercicio = *options.exercicio;
    }
    return choice;
}

bool storeMonthChoice(RegistrationStore& store, const std::string& cnpj, const MonthChoice& choice,
                      UserInterface& ui) {
    RegistrationFields values;
    if (!store.open(cnpj, values)) {
        store.close();
        ui.showMessage("A farmácia não tem Dados Cadastrais: preencha-os em \"Dados Cadastrais\" "
                       "antes de escolher o mês do livro."_cp1252);
        return false;
    }
    if (choice.mes)
        values.MES = *choice.mes;
    if (choice.exercicio)
        values.EXERCICIO = *choice.exercicio;
    try {
        store.store(values);
    } catch (...) {
        store.close();
        throw;
    }
    store.close();
    return true;
}

} // namespace rmnra::cli
