#include "DemoData.h"

#include "common/Cp1252Literal.h"
#include "common/Dates.h"
#include "common/Text.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "security/CredentialEncoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rmnra {
namespace {

using fb::Numeric;
using fb::Value;

// Only the raw output of the engine is used: it is the same on every standard library,
// unlike the distributions.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    int below(int n) { return int(engine_() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const std::vector<T>& v) {
        return v[size_t(below(int(v.size())))];
    }

private:
    std::mt19937 engine_;
};

struct Substance {
    const char* code;       // COMPONEN.CODIGO
    const char* name;       // COMPONEN.COMPONENTE
    const char* controlled; // CONTROLADA
    const char* list;       // LISTA
    const char* dcb;        // DCB code, may be absent from the DCB table
    const char* unit;       // UNIDDIG
    std::vector<double> doses;
};

// Compounding components. Lists as the Brazilian controlled-substance lists name them.
const std::vector<Substance> kListA = {
    {"00101", "Sulfato de morfina", "S", "A1", "06114", "mg", {10, 15, 30}},
    {"00102", "Cloridrato de metadona", "S", "A1", "05719", "mg", {5, 10}},
    {"00103", "Fosfato de codeína"_cp1252, "S", "A2", "02367", "mg", {7.5, 15, 30}},
    {"00104", "Cloridrato de tramadol", "S", "A2", "08757", "mg", {25, 50, 100}},
    {"00105", "Cloridrato de metilfenidato", "S", "A3", "05886", "mg", {5, 10, 20}},
    {"00106", "Dimesilato de lisdexanfetamina", "s", "A3", "09999", "mg", {30, 50}},
};

const std::vector<Substance> kOtherControlled = {
    {"00201", "Diazepam", "S", "B1", "03061", "mg", {2, 5, 10}},
    {"00202", "Clonazepam", "S", "B1", "02300", "mg", {0.25, 0.5, 2}},
    {"00203", "Cloridrato de fluoxetina", "S", "C1", "04170", "mg", {10, 20, 40}},
    {"00204", "Cloridrato de sertralina", "S", "C1", "07918", "mg", {25, 50}},
};

const std::vector<Substance> kFree = {
    {"00301", "Melatonina", "N", "", "", "mg", {1, 3, 5}},
    {"00302", "Cafeína anidra"_cp1252, "N", "", "01663", "mg", {50, 100}},
    {"00303", "Vitamina D3", "", "", "", "UI", {1000, 2000, 5000}},
    {"00304", "Magnésio quelato"_cp1252, "N", "", "", "mg", {100, 200}},
    {"00305", "Extrato seco de Valeriana", "N", "", "", "mg", {50, 100}},
    {"00306", "Ácido fólico"_cp1252, "N", "", "", "mg", {0.4, 5}},
};

const Substance kExcipient = {
    "00401", "Excipiente padrão (amido e lactose)"_cp1252, "N", "", "", "qsp", {1}};

struct Product {
    const char* code; // CODIGO / ITENS.CODPROD (13 characters)
    const char* name;
    const char* controlled;
    const char* list;
    const char* regms; // REGMSMEDICAM: stands in for the DCB code
    double price;
};

const std::vector<Product> kProducts = {
    {"7896004700014", "Tramadol 50 mg c/ 10 cápsulas"_cp1252, "S", "A2", "1055301", 24.90},
    {"7896004700021", "Codeína 30 mg c/ 20 comprimidos"_cp1252, "S", "A2", "1055302", 41.50},
    {"7896004700038", "Metilfenidato 10 mg c/ 30 comprimidos", "S", "A3", "1055303", 59.90},
    {"7896004700045", "Clonazepam 2 mg c/ 30 comprimidos", "S", "B1", "1055304", 12.30},
    {"7896004700052", "Fluoxetina 20 mg c/ 28 cápsulas"_cp1252, "S", "C1", "1055305", 18.70},
    {"7896004700069", "Dipirona 500 mg c/ 10 comprimidos", "N", "", "", 6.50},
    {"7896004700076", "Protetor solar FPS 50 120 ml", "N", "", "", 49.00},
};

// DCB names as the suite has them: some in capitals, some accented, some plain.
const std::vector<std::pair<const char*, const char*>> kDcb = {
    {"06114", "SULFATO DE MORFINA"},
    {"05719", "Cloridrato de metadona"},
    {"02367", "Fosfato de codeína hemi-hidratado"_cp1252},
    {"08757", "CLORIDRATO DE TRAMADOL"},
    {"05886", "cloridrato de metilfenidato"},
    {"03061", "DIAZEPÂM"_cp1252},
    {"02300", "Clonazepam"},
    {"04170", "CLORIDRATO DE FLUOXETINA"},
    {"07918", "Cloridrato de sertralina"},
    {"01663", "Cafeína"_cp1252},
    {"1055301", "Cloridrato de tramadol (medicamento)"},
    {"1055302", "FOSFATO DE CODEÍNA (MEDICAMENTO)"_cp1252},
    {"1055303", "Cloridrato de metilfenidato (medicamento)"},
    {"1055304", "Clonazepam (medicamento)"},
    {"1055305", "Cloridrato de fluoxetina (medicamento)"},
};

struct Doctor {
    const char* name;
    const char* crm; // empty: the order lacks it
};

const std::vector<Doctor> kDoctors = {
    {"Dr. Antônio Carlos Ribeiro"_cp1252, "54321"},
    {"Dra. Beatriz Nogueira Lima", "61234"},
    {"Dr. João Paulo Mendonça"_cp1252, "48876"},
    {"Dra. Fernanda Assis Prado", "72210"},
    {"Dr. Ricardo Tavares", "39904"},
    {"Dra. Lúcia Helena Campos"_cp1252, "80531"},
    {"Dr. Marcelo Azevedo", ""},
};

const std::vector<const char*> kFirstNames = {"Ana",
                                              "Bruno",
                                              "Carla",
                                              "Diego",
                                              "Elaine",
                                              "Fábio"_cp1252,
                                              "Gabriela",
                                              "Hugo",
                                              "Isabela",
                                              "José"_cp1252,
                                              "Karina",
                                              "Luí"
                                              "s"_cp1252,
                                              "Marina",
                                              "Otávio"_cp1252,
                                              "Patrícia"_cp1252,
                                              "Rafael",
                                              "Sônia"_cp1252,
                                              "Tiago",
                                              "Vitória"_cp1252,
                                              "Wagner"};
const std::vector<const char*> kSurnames = {
    "Almeida", "Barbosa",          "Conceição"_cp1252, "Duarte",
    "Esteves", "Ferreira",         "Gonçalves"_cp1252, "Henriques",
    "Lopes",   "Magalhães"_cp1252, "Nascimento",       "Oliveira",
    "Pereira", "Ribeiro",          "Santos",           "Teixeira"};
const std::vector<const char*> kForms = {"Cápsula"_cp1252, "Cápsula"_cp1252,      "Cápsula"_cp1252,
                                         "Cápsula"_cp1252, "Solução oral"_cp1252, "Creme",
                                         "Sachê"_cp1252};
const std::vector<const char*> kDosages = {
    "Tomar 1 cápsula ao dia"_cp1252, "Tomar 1 cápsula à noite"_cp1252,
    "Tomar 1 cápsula de 12 em 12 horas"_cp1252, "Usar conforme orientação médica"_cp1252};

std::string digits(Dice& dice, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += char('0' + dice.below(10));
    return s;
}

// ACESSO: one flag per program of the suite; this program's is the 14th character, whose code
// lowered by 15 must be that of the user's initial.
std::string accessString(const std::string& user, bool granted) {
    std::string s = "SSNSNNSSNNSSN";
    s += granted ? char(user[0] + 15) : 'N';
    return s + "NSNNSN";
}

void insertCatalogue(fb::Transaction& tr) {
    auto comp = tr.prepare("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, CONTROLADA, "
                           "DCB, LISTA, CUSTOUNITR, PRECOR, QDEESTOQUE, VALIDADE, TIPORECEITA, "
                           "REGMSMEDICAM, FICHATECNICA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, NULL)");
    const Timestamp validity{{2028, 6, 30}, {0, 0, 0, 0}};
    auto addSubstance = [&](const Substance& s, const char* group) {
        std::string list = s.list;
        std::string recipe = list.empty() ? "" : list.substr(0, 1); // the colour of the form
        comp.execute({s.code, s.name, group, "g", s.controlled, s.dcb[0] ? Value(s.dcb) : Value(),
                      s.list, Numeric{125000000, -8}, Numeric{480000000, -8}, 250.0, validity,
                      recipe, nullptr});
    };
    for (const auto& s : kListA)
        addSubstance(s, "CTRL");
    for (const auto& s : kOtherControlled)
        addSubstance(s, "CTRL");
    for (const auto& s : kFree)
        addSubstance(s, "MP");
    addSubstance(kExcipient, "EXC");
    for (const auto& p : kProducts)
        comp.execute({p.code, p.name, "PA", "cx", p.controlled, nullptr, p.list,
                      Numeric{int64_t(p.price * 60), -2}, Numeric{int64_t(p.price * 100), -2}, 40.0,
                      validity, "", p.regms[0] ? Value(p.regms) : Value()});
    auto dcb = tr.prepare("insert into DCB (DCB, DESCRICAO) values (?, ?)");
    for (const auto& [code, name] : kDcb)
        dcb.execute({code, name});
}

void insertPharmacy(fb::Transaction& tr, const std::string& suiteFolder) {
    tr.execute(
        "insert into DADOSGER (CODIGOLIVRO, NUMEROINICIAL, QDEFOLHAS, REGISTRO, FIRMA, FARMACIA, "
        "FARMACEUTICO, ENDERECO, NUMERO, CIDADE, ESTADO, INSCRICAOEST, CGC, MES, EXERCICIO, "
        "TELEFONE, CRF_Q, CNPJ, NLICENCA_FUNC, SECRETARIA_SAUDE, AUTORIDADE_SANITARIA, CEP, "
        "BAIRRO, COMPLEMENTO, NAUTORIZACAO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {"A",
         1,
         200,
         "Livro de Receituário A"_cp1252,
         "Farmácia de Manipulação Boa Fórmula Ltda"_cp1252,
         "Boa Fórmula"_cp1252,
         "Helena Souza Brandão"_cp1252,
         "Rua das Acácias"_cp1252,
         "120",
         "Campinas",
         "SP",
         "244.556.778.119",
         kDemoCnpj,
         kDemoMonth,
         kDemoYear,
         "(19) 3232-4545",
         "CRF-SP 45.873",
         "11.222.333/0001-81",
         "LF 3509/2026",
         "Secretaria Municipal de Saúde de Campinas"_cp1252,
         "Vigilância Sanitária Municipal - VISA Campinas"_cp1252,
         "13010-110",
         "Centro",
         "Loja 2",
         "1.23456-7"});
    auto user = tr.prepare("insert into USUARIOS (USUARIO, CODIGO, SENHA, ACESSO, LOGADO, "
                           "ESTACAO) values (?, ?, ?, ?, ?, ?)");
    struct DemoUser {
        const char* name;
        const char* password;
        bool granted;
        const char* station;
    };
    const DemoUser users[] = {{"DEMO", "1234", true, "01"},
                              {"HELENA", "2026", true, "01"},
                              {"CAIXA", "1111", false, "01"}};
    int code = 1;
    for (const auto& u : users)
        user.execute({EncodeCredential(u.name), std::to_string(code++),
                      EncodeCredential(u.password), accessString(u.name, u.granted), "N",
                      u.station});
    auto station = tr.prepare("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, ATCAIXA, EMUSO, "
                              "USUARIO, CNPJ) values (?, ?, ?, ?, ?, ?, ?)");
    // DATBASNAM only informs (and must not be empty); a long folder is cut to the column.
    const std::string workArea = cutTo(suiteFolder + "interfac01/orvantis.bd", 60);
    station.execute({"01", workArea, "BALCAO", "", "N", "DEMO", kDemoCnpj});
    station.execute({"01", workArea, "LABORATORIO", "", "N", "Helena", kDemoCnpj});
    station.execute({"01", workArea, "CAIXA", "", "N", "CAIXA", kDemoCnpj});
}

class OrderWriter {
public:
    OrderWriter(fb::Transaction& tr, Dice& dice)
        : dice_(dice),
          order_(tr.prepare("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, FONE, MEDICO, "
                            "DATAPEDIDO, HORAPEDIDO, RECEBIDOPOR, TIPOPEDIDO, QDEFORMULAS, "
                            "PRECOFINAL, PRECOTOTAL, USASUBSTCONTR, CRM, PRONTO, ENTREGUE, "
                            "PACIENTE, UFCONSELHO, CONSELHOPROFISSIONAL) values (?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          formula_(tr.prepare("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, "
                              "POSOLOGIA, PRECOFORMULA, QDECAPSULAS, USASUBSTCONTR, PRONTO, "
                              "ENTREGUE, NUMERONOTIFICACAO, DATAPRESCRICAO, QDE_CAPS_PRESCRITA) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          component_(tr.prepare("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, "
                                "QDE, UNID, VALOR, COMPONENTEDIG, QDEDIG, UNIDDIG, ORDEM, "
                                "CONTROLADA, CODIGOCOMP, DCB) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?)")),
          item_(tr.prepare("insert into ITENS (ESTACAO, NPEDIDO, CODPROD, DESCRICAO, UNIDADE, "
                           "VALUNIT, QDE, VALTOT, VALFINAL, ORDEM, CONTROLADA, "
                           "NUMERONOTIFICACAO, DATAPRESCRICAO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")) {}

    void write(const std::string& station, int number, const Date& date) {
        const Doctor& doctor = dice_.pick(kDoctors);
        std::string patient = std::string(dice_.pick(kFirstNames)) + " " + dice_.pick(kSurnames) +
                              " " + dice_.pick(kSurnames);
        int kind = dice_.below(100);
        std::string type = kind < 82   ? "Pedido"
                           : kind < 87 ? "PEDIDO"
                           : kind < 95 ? "Orcamento"
                                       : "Venda";
        Date prescribed = prescriptionDate(date);
        bool controlled = false;
        Numeric total{0, -2};
        int formulas = dice_.chance(70) ? 1 + dice_.below(3) : 0;
        for (int f = 1; f <= formulas; ++f)
            total.units += writeFormula(station, number, f, prescribed, controlled);
        if (formulas == 0) {
            int items = 1 + dice_.below(2);
            std::vector<size_t> used;
            for (int i = 0; i < items; ++i) {
                size_t p = size_t(dice_.below(int(kProducts.size())));
                if (std::find(used.begin(), used.end(), p) != used.end())
                    continue;
                used.push_back(p);
                total.units +=
                    writeItem(station, number, i + 1, kProducts[p], prescribed, controlled);
            }
        }
        std::string crm = doctor.crm;
        Value crmValue = crm.empty() ? (dice_.chance(50) ? Value() : Value("")) : Value(crm);
        order_.execute(
            {station, number, patient, "(19) 9" + digits(dice_, 4) + "-" + digits(dice_, 4),
             doctor.name, date, Time{8 + dice_.below(11), dice_.below(60), dice_.below(60), 0},
             dice_.pick(kFirstNames), type, formulas, total, total, controlled ? "S" : "N",
             crmValue, "S", dice_.chance(80) ? "S" : "N", patient, "SP", "CRM"});
    }

private:
    Date prescriptionDate(const Date& orderDate) {
        int mjd = orderDate.modifiedJulianDay() - dice_.below(6);
        return Date::fromModifiedJulianDay(mjd);
    }

    Value notification(bool controlled) {
        if (!controlled || dice_.chance(6))
            return dice_.chance(50) ? Value() : Value("");
        return Value("SP" + digits(dice_, 8));
    }

    Value prescribedOn(bool controlled, const Date& d) {
        if (controlled && dice_.chance(5))
            return {};
        return controlled ? Value(d) : Value();
    }

    int64_t writeFormula(const std::string& station, int number, int nformula,
                         const Date& prescribed, bool& orderControlled) {
        std::string form = dice_.pick(kForms);
        bool capsules = form == "Cápsula"_cp1252;
        int count = capsules ? 30 * (1 + dice_.below(4)) : 1;
        std::vector<const Substance*> parts;
        if (dice_.chance(40))
            parts.push_back(&dice_.pick(kListA));
        if (dice_.chance(30))
            parts.push_back(&dice_.pick(kOtherControlled));
        for (int i = dice_.below(3); i >= 0; --i) {
            const Substance* s = &dice_.pick(kFree);
            if (std::find(parts.begin(), parts.end(), s) == parts.end())
                parts.push_back(s);
        }
        if (capsules)
            parts.push_back(&kExcipient);
        bool controlled = false;
        for (auto* s : parts)
            controlled = controlled || std::string(s->list).size() > 0;
        orderControlled = orderControlled || controlled;
        // Some formulas lack the prescribed capsule quantity, or have it as 0.
        int r = dice_.below(100);
        int64_t prescribedCaps = r < 8 ? -1 : r < 11 ? 0 : count;
        int64_t price = 3500 + dice_.below(12000);
        formula_.execute({station, number, nformula, form, dice_.pick(kDosages), Numeric{price, -2},
                          capsules ? Value(count) : Value(dice_.chance(50) ? 0 : 1),
                          controlled ? "S" : "N", "S", "N", notification(controlled),
                          prescribedOn(controlled, prescribed),
                          capsules && prescribedCaps >= 0 ? Value(prescribedCaps) : Value()});
        int order = 1;
        for (auto* s : parts) {
            double dose = s == &kExcipient ? 0 : dice_.pick(s->doses);
            double total = s == &kExcipient ? 0 : dose * count / 1000.0;
            component_.execute({station, number, nformula, s->name, total,
                                s == &kExcipient ? "qsp" : "g",
                                Numeric{int64_t(total * 48000000), -8}, s->name,
                                s == &kExcipient ? Value() : Value(dose), s->unit, order++,
                                s->controlled, s->code, s->dcb[0] ? Value(s->dcb) : Value()});
        }
        return price;
    }

    int64_t writeItem(const std::string& station, int number, int order, const Product& p,
                      const Date& prescribed, bool& orderControlled) {
        bool controlled = std::string(p.list).size() > 0;
        orderControlled = orderControlled || controlled;
        int quantity = 1 + (dice_.chance(25) ? dice_.below(3) : 0);
        int64_t unit = int64_t(p.price * 100 + 0.5);
        Numeric total{unit * quantity, -2};
        item_.execute({station, number, p.code, p.name, "CX", Numeric{unit, -2},
                       Numeric{quantity * 100, -2}, total, total, order, p.controlled,
                       notification(controlled), prescribedOn(controlled, prescribed)});
        return total.units;
    }

    Dice& dice_;
    fb::Statement order_;
    fb::Statement formula_;
    fb::Statement component_;
    fb::Statement item_;
};

void insertOrders(fb::Transaction& tr) {
    Dice dice(20261031);
    OrderWriter writer(tr, dice);
    int number[2] = {4000, 7000};
    const char* stations[2] = {"01", "02"};
    // A few orders of the months around, so the month's selection has something to leave out.
    auto writeMonth = [&](int year, int month, int orders) {
        for (int i = 0; i < orders; ++i) {
            int s = dice.below(4) == 0 ? 1 : 0;
            Date date{year, month, 1 + dice.below(daysInMonth(year, month))};
            writer.write(stations[s], ++number[s], date);
        }
    };
    writeMonth(2026, 9, 40);
    writeMonth(2026, 10, 320);
    writeMonth(2026, 11, 25);
}

// A few orders of the month written by hand after the random ones (so those stay as they
// were), each giving the regulatory review something to find: a notification dispensed
// after its 30 days, one dispensed before its date, a number on two orders, more capsules
// made than prescribed, 60 days of treatment, a pharmacist's council and a missing state.
void insertReviewCases(fb::Transaction& tr) {
    auto order = tr.prepare("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, "
                            "TIPOPEDIDO, QDEFORMULAS, USASUBSTCONTR, CRM, PACIENTE, "
                            "CONSELHOPROFISSIONAL, UFCONSELHO, PRONTO, ENTREGUE) values (?, ?, ?, "
                            "?, ?, 'Pedido', 1, 'S', ?, ?, ?, ?, 'S', 'S')");
    auto formula =
        tr.prepare("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, "
                   "POSOLOGIA, QDECAPSULAS, USASUBSTCONTR, PRONTO, ENTREGUE, "
                   "NUMERONOTIFICACAO, DATAPRESCRICAO, QDE_CAPS_PRESCRITA, "
                   "QUANTIDADEDIAS) values (?, ?, 1, ?, ?, ?, 'S', 'S', 'S', ?, ?, ?, ?)");
    auto component =
        tr.prepare("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, "
                   "QDE, UNID, COMPONENTEDIG, QDEDIG, UNIDDIG, ORDEM, CONTROLADA, "
                   "CODIGOCOMP, DCB) values (?, ?, 1, ?, ?, 'g', ?, ?, ?, 1, ?, ?, ?)");
    struct Case {
        int number;
        Date ordered;
        Date prescribed;
        const char* notification;
        int made;
        int prescribedCaps;
        int days;
        const char* council;
        const char* state; // nullptr: not filled in
    };
    const Case cases[] = {
        {5001, {2026, 10, 20}, {2026, 9, 10}, "SP90000001", 60, 60, 60, "CRM", "SP"},
        {5002, {2026, 10, 5}, {2026, 10, 9}, "SP90000002", 30, 30, 30, "CRF", "SP"},
        {5003, {2026, 10, 12}, {2026, 10, 8}, "SP90000003", 30, 30, 30, "CRM", "SP"},
        {5004, {2026, 10, 14}, {2026, 10, 13}, "SP90000003", 30, 30, 30, "CRO", "SP"},
        {5005, {2026, 10, 22}, {2026, 10, 21}, "SP90000005", 90, 60, 30, "CRM", nullptr},
    };
    const Substance& morphine = kListA[0];
    const Doctor& doctor = kDoctors[0];
    for (const Case& c : cases) {
        order.execute({"01", c.number, "Paciente de revisão"_cp1252, doctor.name, c.ordered,
                       doctor.crm, "Paciente de revisão"_cp1252, c.council,
                       c.state ? Value(c.state) : Value()});
        formula.execute({"01", c.number, "Cápsula"_cp1252, kDosages[0], c.made, c.notification,
                         c.prescribed, c.prescribedCaps, c.days});
        component.execute({"01", c.number, morphine.name, 10.0 * c.made / 1000.0, morphine.name,
                           10.0, morphine.unit, morphine.controlled, morphine.code, morphine.dcb});
    }
}

// The list "B2" book's cases, written last so the rest stays as it was: sibutramine (an
// anorexigenic of list "B2") in its own catalogue entry and orders that give the list "A"
// book nothing: a valid notification, one dispensed after its 30 days and a formula
// lacking its prescribed capsule count.
void insertB2Cases(fb::Transaction& tr) {
    tr.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, CONTROLADA, DCB, LISTA, "
               "TIPORECEITA) values (?, ?, 'CTRL', 'g', 'S', ?, 'B2', 'B')",
               {"00107", "Cloridrato de sibutramina", "07985"});
    tr.execute("insert into DCB (DCB, DESCRICAO) values (?, ?)",
               {"07985", "CLORIDRATO DE SIBUTRAMINA"});
    auto order = tr.prepare("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, "
                            "TIPOPEDIDO, QDEFORMULAS, USASUBSTCONTR, CRM, PACIENTE, "
                            "CONSELHOPROFISSIONAL, UFCONSELHO, PRONTO, ENTREGUE) values (?, ?, ?, "
                            "?, ?, 'Pedido', 1, 'S', ?, ?, 'CRM', 'SP', 'S', 'S')");
    auto formula = tr.prepare("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, "
                              "POSOLOGIA, QDECAPSULAS, USASUBSTCONTR, PRONTO, ENTREGUE, "
                              "NUMERONOTIFICACAO, DATAPRESCRICAO, QDE_CAPS_PRESCRITA, "
                              "QUANTIDADEDIAS) values (?, ?, 1, ?, ?, 30, 'S', 'S', 'S', ?, ?, ?, "
                              "30)");
    auto component = tr.prepare("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, "
                                "QDE, UNID, COMPONENTEDIG, QDEDIG, UNIDDIG, ORDEM, CONTROLADA, "
                                "CODIGOCOMP, DCB) values (?, ?, 1, ?, ?, 'g', ?, ?, 'mg', 1, 'S', "
                                "'00107', '07985')");
    struct Case {
        int number;
        Date ordered;
        Date prescribed;
        const char* notification;
        double dose;
        std::optional<int> prescribedCaps;
    };
    const Case cases[] = {
        {5101, {2026, 10, 6}, {2026, 10, 2}, "SPB2000001", 10, 30},
        {5102, {2026, 10, 16}, {2026, 9, 1}, "SPB2000002", 15, 30},
        {5103, {2026, 10, 27}, {2026, 10, 26}, "SPB2000003", 10, std::nullopt},
    };
    const Doctor& doctor = kDoctors[3];
    const std::string name = "Cloridrato de sibutramina";
    for (const Case& c : cases) {
        order.execute(
            {"01", c.number, "Paciente B2", doctor.name, c.ordered, doctor.crm, "Paciente B2"});
        formula.execute({"01", c.number, "Cápsula"_cp1252, kDosages[0], c.notification,
                         c.prescribed, c.prescribedCaps ? Value(*c.prescribedCaps) : Value()});
        component.execute({"01", c.number, name, c.dose * 30 / 1000.0, name, c.dose});
    }
}

// Three B2 formulas for the B2 rules, written after everything else so that nothing else
// changes: sibutramine for 60 days within its daily dose (no finding), sibutramine above its
// daily dose (R09) and femproporex, which no formula may carry (R10).
void insertB2DoseCases(fb::Transaction& tr) {
    tr.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, CONTROLADA, DCB, LISTA, "
               "TIPORECEITA) values (?, ?, 'CTRL', 'g', 'S', ?, 'B2', 'B')",
               {"00108", "Femproporex", "03848"});
    tr.execute("insert into DCB (DCB, DESCRICAO) values (?, ?)", {"03848", "FEMPROPOREX"});
    auto order = tr.prepare("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, "
                            "TIPOPEDIDO, QDEFORMULAS, USASUBSTCONTR, CRM, PACIENTE, "
                            "CONSELHOPROFISSIONAL, UFCONSELHO, PRONTO, ENTREGUE) values (?, ?, ?, "
                            "?, ?, 'Pedido', 1, 'S', ?, ?, 'CRM', 'SP', 'S', 'S')");
    auto formula = tr.prepare("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, "
                              "POSOLOGIA, QDECAPSULAS, USASUBSTCONTR, PRONTO, ENTREGUE, "
                              "NUMERONOTIFICACAO, DATAPRESCRICAO, QDE_CAPS_PRESCRITA, "
                              "QUANTIDADEDIAS) values (?, ?, 1, ?, ?, ?, 'S', 'S', 'S', ?, ?, ?, "
                              "?)");
    auto component = tr.prepare("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, "
                                "QDE, UNID, COMPONENTEDIG, QDEDIG, UNIDDIG, ORDEM, CONTROLADA, "
                                "CODIGOCOMP, DCB) values (?, ?, 1, ?, ?, 'g', ?, ?, 'mg', 1, 'S', "
                                "?, ?)");
    struct Case {
        int number;
        Date ordered;
        Date prescribed;
        const char* notification;
        const char* code;
        const char* name;
        const char* dcb;
        double dose; // mg per capsule
        int capsules;
        int days;
    };
    const Case cases[] = {
        {5104,
         {2026, 10, 9},
         {2026, 10, 7},
         "SPB2000004",
         "00107",
         "Cloridrato de sibutramina",
         "07985",
         15,
         60,
         60},
        {5105,
         {2026, 10, 19},
         {2026, 10, 15},
         "SPB2000005",
         "00107",
         "Cloridrato de sibutramina",
         "07985",
         15,
         60,
         30},
        {5106,
         {2026, 10, 23},
         {2026, 10, 21},
         "SPB2000006",
         "00108",
         "Femproporex",
         "03848",
         25,
         30,
         30},
    };
    const Doctor& doctor = kDoctors[3];
    for (const Case& c : cases) {
        order.execute(
            {"01", c.number, "Paciente B2", doctor.name, c.ordered, doctor.crm, "Paciente B2"});
        formula.execute({"01", c.number, "Cápsula"_cp1252, kDosages[0], c.capsules, c.notification,
                         c.prescribed, c.capsules, c.days});
        component.execute(
            {"01", c.number, c.name, c.dose * c.capsules / 1000.0, c.name, c.dose, c.code, c.dcb});
    }
}

} // namespace

void fillDemoData(fb::Attachment& main, const std::string& suiteFolder) {
    auto tr = main.startTransaction();
    insertCatalogue(tr);
    insertPharmacy(tr, suiteFolder);
    insertOrders(tr);
    insertReviewCases(tr);
    insertB2Cases(tr);
    insertB2DoseCases(tr);
    tr.commit();
}

} // namespace rmnra
