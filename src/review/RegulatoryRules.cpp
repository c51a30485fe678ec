#include "RegulatoryRules.h"

#include "ReviewText.h"
#include "common/RegionalSettings.h"
#include "common/Text.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace rmnra {
namespace {} // namespace

std::string figureText(double mg) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", mg);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    for (char& c : s)
        if (c == '.')
            c = RegionalSettings::current().decimalSeparator;
    return s;
}

namespace {

std::string councils() {
    std::string list;
    for (const char* c : RegulatoryLimits::kPrescribingCouncils)
        list += (list.empty() ? "" : ", ") + std::string(c);
    return list;
}

std::vector<RegulatoryRule> buildRules() {
    using L = RegulatoryLimits;
    const std::string act = "Portaria SVS/MS nº 344/1998";
    const std::string days = std::to_string(L::kValidityDays);
    const std::string treatment = std::to_string(L::kMaxTreatmentDays);
    const std::string ampoules = std::to_string(L::kMaxAmpoules);
    const std::string months = std::to_string(L::kEarlierDispensationMonths);
    auto rule = [](const std::string& code, const std::string& text, const std::string& basis) {
        return RegulatoryRule{code, reviewText(text), reviewText(basis)};
    };
    return {
        rule("R01", "NRA dispensada depois de vencida (validade de " + days + " dias)",
             act +
                 ", Art. 41, na redação da RDC nº 873/2024 (DOU de 03/06/2024, Seção 1, "
                 "p. 83): a Notificação de Receita \"A\" vale em todo o território nacional "
                 "por " +
                 days + " dias contados da data de sua emissão, para fins de dispensação"),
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
        rule("R08",
             "NRA já dispensada nos " + months +
                 " meses civis anteriores ao mês do livro (qualquer estação)",
             act + ": a Notificação de Receita fica retida pela farmácia que a dispensa, e um "
                   "número já dispensado não volta a ser aviado"),
    };
}

// Where the B2 figures come from: the acts themselves were not read, so each basis says who
// reported them.
constexpr const char* kReportedB2Validity = "conforme noticiado pela Revista da Farmácia";
constexpr const char* kReportedTreatment =
    "conforme a Nota Técnica nº 38/2015 da Anvisa e a Faculdade de Farmácia da UFBA";
constexpr const char* kReportedDdr =
    "conforme a Faculdade de Farmácia da UFBA e a Anvisa";
constexpr const char* kReportedCompounding =
    "conforme a Faculdade de Farmácia da UFBA e o CRF-SP (resposta da Anvisa de 19/11/2021)";

std::string ddrList() {
    std::string list;
    for (const ControlledSubstance& s : b2Substances())
        list += (list.empty() ? "" : ", ") + lowerAscii(s.name) + " " + figureText(s.ddrMgPerDay) +
                " mg/dia";
    return list;
}

std::string forbiddenList() {
    std::string list;
    const auto& all = b2Substances();
    std::vector<std::string> names;
    for (const ControlledSubstance& s : all)
        if (s.mayNotBeCompounded)
            names.push_back(lowerAscii(s.name));
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " ou " : ", ") + names[i];
    return list;
}

std::vector<RegulatoryRule> buildB2Rules() {
    using L = RegulatoryLimits;
    const std::string portaria = "Portaria SVS/MS nº 344/1998";
    const std::string b2Act = "RDC nº 58/2007";
    const std::string days = std::to_string(L::kB2ValidityDays);
    const std::string treatment = std::to_string(L::kB2MaxTreatmentDays);
    const std::string months = std::to_string(L::kEarlierDispensationMonths);
    std::string longer;
    for (const ControlledSubstance& s : b2Substances())
        if (s.maxTreatmentDays)
            longer += (longer.empty() ? "" : ", ") + std::to_string(*s.maxTreatmentDays) + " com " +
                      lowerAscii(s.name);
    auto rule = [](const std::string& code, const std::string& text, const std::string& basis) {
        return RegulatoryRule{code, reviewText(text), reviewText(basis)};
    };
    return {
        rule("R01", "NRB2 dispensada depois de vencida (validade de " + days + " dias)",
             b2Act + ", na redação da RDC nº 689/2022 (" + kReportedB2Validity +
                 "): a Notificação de Receita \"B2\" vale em todo o território nacional por " +
                 days + " dias contados da data de sua emissão"),
        rule("R02", "NRB2 dispensada antes da data da prescrição",
             b2Act + " (" + kReportedB2Validity +
                 "): a validade da Notificação de Receita \"B2\" conta-se da sua emissão"),
        rule("R03", "Mesmo número de notificação em dois pedidos do mês",
             portaria + ", aplicada à Notificação de Receita \"B2\": cada NRB2 tem numeração "
                        "concedida pela autoridade sanitária e fica retida na farmácia que a "
                        "dispensa"),
        rule("R04", "Quantidade dispensada maior que a prescrita",
             portaria + ", aplicada à Notificação de Receita \"B2\": a dispensação segue a "
                        "prescrição"),
        rule("R05", "Tratamento acima de " + treatment + " dias (" + longer + ")",
             b2Act + ", alterada pela RDC nº 25/2010 (" + kReportedTreatment +
                 "): uma NRB2 cobre no máximo " + treatment + " dias de tratamento, ou " + longer),
        rule("R06", "Conselho do prescritor ausente ou não habilitado para a NRB2",
             portaria +
                 ", aplicada à Notificação de Receita \"B2\": prescrevem médicos, "
                 "cirurgiões-dentistas e médicos-veterinários (" +
                 councils() + ")"),
        rule("R07", "Cabeçalho do livro incompleto ou CNPJ inválido",
             portaria + " e " + b2Act +
                 " (modelo da RMNRB2): o livro identifica a farmácia (CNPJ, licença de "
                 "funcionamento), o farmacêutico responsável (CRF), a secretaria de saúde e a "
                 "autoridade sanitária"),
        rule("R08",
             "NRB2 já dispensada nos " + months +
                 " meses civis anteriores ao mês do livro (qualquer estação)",
             portaria + ", aplicada à Notificação de Receita \"B2\": a notificação fica retida "
                        "pela farmácia que a dispensa, e um número já dispensado não volta a "
                        "ser aviado"),
        rule("R09", "Dose diária acima da Dose Diária Recomendada (DDR)",
             b2Act +
                 ", alterada pela RDC nº 25/2010, com as DDR consolidadas pela RDC nº "
                 "133/2016 (" +
                 kReportedDdr +
                 "): é vedado prescrever, dispensar e aviar anorexígenos para tratamento da "
                 "obesidade acima da DDR: " +
                 ddrList()),
        rule("R10", "Fórmula manipulada com substância de manipulação vedada",
             std::string("RDC nº 50/2014, mantida pela RDC nº 133/2016 (") + kReportedCompounding +
                 "): é vedada a manipulação de fórmulas com " + forbiddenList() +
                 ", salvo em medicamento registrado, e nenhum está registrado; a Lei nº "
                 "13.454/2017, que as autorizava, foi declarada inconstitucional pelo STF "
                 "(ADI 5779)"),
    };
}

// Plain lower case: a-z kept, A-Z and the accented letters of Windows-1252 folded to a-z;
// anything else becomes a space, so words can be compared whole.
std::string plainWords(const std::string& cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (unsigned char c : cp1252) {
        char p = ' ';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            p = char(c);
        else if (c >= 'A' && c <= 'Z')
            p = char(c - 'A' + 'a');
        else if (c >= 0xC0) {
            static const char kFolded[] = "aaaaaaaceeeeiiiidnooooo ouuuuyts"  // C0-DF
                                          "aaaaaaaceeeeiiiidnooooo ouuuuyty"; // E0-FF
            p = kFolded[c - 0xC0];
        }
        out += p;
    }
    return out;
}

} // namespace

const std::vector<ControlledSubstance>& b2Substances() {
    // DCB codes from ANVISA's DCB list; DDRs of RDC 58/2007 as amended, consolidated by RDC
    // 133/2016; the compounding ban of RDC 50/2014, Art. 9; sibutramine's 60 days of RDC
    // 25/2010 (all as reported: see the README).
    static const std::vector<ControlledSubstance> substances = {
        {"Sibutramina",
         "sibutramina",
         {"07984", "07985"},
         15,
         false,
         60,
         "DCB 07984, cloridrato 07985; DDR e 60 dias: RDC 58/2007 e 25/2010, RDC 133/2016"},
        {"Anfepramona",
         "anfepramona",
         {"00774", "00775"},
         120,
         true,
         std::nullopt,
         "DCB 00774, cloridrato 00775; DDR: RDC 58/2007, RDC 133/2016; vedada: RDC 50/2014"},
        {"Femproporex",
         "femproporex",
         {"03848", "03849", "03850"},
         50,
         true,
         std::nullopt,
         "DCB 03848, cloridrato 03849, difenilacetato 03850; DDR: RDC 58/2007, RDC 133/2016; "
         "vedada: RDC 50/2014"},
        {"Mazindol",
         "mazindol",
         {"05511"},
         3,
         true,
         std::nullopt,
         "DCB 05511; DDR: RDC 58/2007, RDC 133/2016; vedada: RDC 50/2014"},
        {"Fentermina",
         "fentermina",
         {"04006", "04007"},
         60,
         false,
         std::nullopt,
         "DCB 04006, cloridrato 04007; DDR: RDC 58/2007, RDC 133/2016"},
    };
    return substances;
}

bool containsWord(const std::string& text, const std::string& word) {
    const std::string plain = " " + plainWords(text) + " ";
    return plain.find(" " + word + " ") != std::string::npos;
}

const ControlledSubstance* substanceNamed(const std::string& dcbCode,
                                          const std::vector<std::string>& names) {
    const size_t first = dcbCode.find_first_not_of(' ');
    const std::string code = first == std::string::npos
                                 ? ""
                                 : dcbCode.substr(first, dcbCode.find_last_not_of(' ') - first + 1);
    for (const ControlledSubstance& s : b2Substances())
        if (!code.empty() &&
            std::find(s.dcbCodes.begin(), s.dcbCodes.end(), code) != s.dcbCodes.end())
            return &s;
    for (const ControlledSubstance& s : b2Substances())
        for (const std::string& name : names)
            if (containsWord(name, s.dcbWord))
                return &s;
    return nullptr;
}

const std::vector<RegulatoryRule>& regulatoryRules(ReviewRules set) {
    static const std::vector<RegulatoryRule> a = buildRules();
    static const std::vector<RegulatoryRule> b2 = buildB2Rules();
    return set == ReviewRules::NotificationB2 ? b2 : a;
}

Period earlierDispensationWindow(const Period& month) {
    const int back = month.first.year * 12 + (month.first.month - 1) -
                     RegulatoryLimits::kEarlierDispensationMonths;
    const int year = back / 12, mon = back % 12 + 1;
    const Date first{year, mon, std::min(month.first.day, daysInMonth(year, mon))};
    return {first, Date::fromModifiedJulianDay(month.first.modifiedJulianDay() - 1)};
}

const RegulatoryRule& regulatoryRule(const std::string& code, ReviewRules set) {
    for (const RegulatoryRule& r : regulatoryRules(set))
        if (r.code == code)
            return r;
    throw std::out_of_range("regra desconhecida: " + code);
}

} // namespace rmnra
