#include "RegulatoryRules.h"

#include "ReviewText.h"

#include <stdexcept>

namespace rmnra {
namespace {

std::string councils() {
    std::string list;
    for (const char* c : RegulatoryLimits::kPrescribingCouncils)
        list += (list.empty() ? "" : ", ") + std::string(c);
    return list;
}

std::array<RegulatoryRule, 7> buildRules() {
    using L = RegulatoryLimits;
    const std::string act = "Portaria SVS/MS nº 344/1998";
    const std::string days = std::to_string(L::kValidityDays);
    const std::string treatment = std::to_string(L::kMaxTreatmentDays);
    const std::string ampoules = std::to_string(L::kMaxAmpoules);
    auto rule = [](const std::string& code, const std::string& text, const std::string& basis) {
        return RegulatoryRule{code, reviewText(text), reviewText(basis)};
    };
    return {
        rule("R01", "NRA dispensada depois de vencida (validade de " + days + " dias)",
             act + ": a Notificação de Receita \"A\" vale por " + days +
                 " dias a contar da sua data; RDC nº 873/2024: validade em todo o território "
                 "nacional"),
        rule("R02", "NRA dispensada antes da data da prescrição",
             act + ": a Notificação de Receita \"A\" vale a partir da sua data"),
        rule("R03", "Mesmo número de notificação em dois pedidos do mês",
             act + ": cada NRA tem numeração concedida uma única vez pela autoridade sanitária "
                   "e fica retida na farmácia que a dispensa"),
        rule("R04", "Quantidade dispensada maior que a prescrita",
             act + ": a dispensação segue a prescrição"),
        rule("R05",
             "Tratamento acima de " + treatment + " dias (ou mais de " + ampoules + " ampolas)",
             act + ": uma NRA cobre no máximo " + treatment + " dias de tratamento (no máximo " +
                 ampoules + " ampolas)"),
        rule("R06", "Conselho do prescritor ausente ou não habilitado para a lista \"A\"",
             act + ": prescrevem em NRA médicos, cirurgiões-dentistas e médicos-veterinários (" +
                 councils() + ")"),
        rule("R07", "Cabeçalho do livro incompleto ou CNPJ inválido",
             act + " (modelo da RMNRA): o livro identifica a farmácia (CNPJ, licença de "
                   "funcionamento), o farmacêutico responsável (CRF), a secretaria de saúde e "
                   "a autoridade sanitária"),
    };
}

} // namespace

const std::array<RegulatoryRule, 7>& regulatoryRules() {
    static const std::array<RegulatoryRule, 7> rules = buildRules();
    return rules;
}

const RegulatoryRule& regulatoryRule(const std::string& code) {
    for (const RegulatoryRule& r : regulatoryRules())
        if (r.code == code)
            return r;
    throw std::out_of_range("regra desconhecida: " + code);
}

} // namespace rmnra
