#include "RegulatoryReview.h"

#include "RegulatoryRules.h"
#include "ReviewText.h"
#include "book/InconsistencyReport.h"
#include "common/RegionalSettings.h"
#include "common/Text.h"
#include "filing/FilingTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace rmnra {
namespace {

using L = RegulatoryLimits;

bool blank(const std::optional<std::string>& s) {
    return !s || trimmed(*s).empty();
}

std::string number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c == '.')
            c = RegionalSettings::current().decimalSeparator;
    return s;
}

// The unit after the number of a quantity text: "AMP" of "7 AMP".
std::string quantityUnit(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    const char sep = RegionalSettings::current().decimalSeparator;
    while (i != std::string::npos && i < text.size() &&
           ((text[i] >= '0' && text[i] <= '9') || text[i] == sep))
        ++i;
    return i == std::string::npos ? std::string() : trimmed(text.substr(i));
}

std::string orderKey(const BookRow& row) {
    const std::string key = InconsistencyReport::rowKey(row);
    return key.substr(0, key.rfind('.'));
}

// The substance of list "B2" a book row names: by its DCB code (a formula's COMPONEN.DCB, an
// item's REGMSMEDICAM), else by its description or medicine name.
const ControlledSubstance* rowSubstance(const BookRow& row) {
    return substanceNamed(row.DCB, {row.DESCRICAO, row.MEDICAMENTO});
}

bool sameSubstance(const ReviewComponent& c, const ControlledSubstance* s) {
    return substanceNamed(c.catalogueDcb, {c.dcbName, c.name}) == s ||
           substanceNamed(c.lineDcb, {}) == s;
}

// Milligrams per unit of a quantity in g, mg or mcg; nullopt for any other unit.
std::optional<double> inMilligrams(double quantity, const std::string& unit) {
    const std::string u = lowerAscii(trimmed(unit));
    if (u == "g")
        return quantity * 1000;
    if (u == "mg")
        return quantity;
    if (u == "mcg" || u == "ug" || u == "\xB5g")
        return quantity / 1000;
    return std::nullopt;
}

// A formula's rows share their key; an order's items share theirs, so an item adds its name.
std::string unitKey(const BookRow& row) {
    const std::string key = InconsistencyReport::rowKey(row);
    return row.NFORMULA == "0" ? key + "\n" + row.MEDICAMENTO : key;
}

class Review {
public:
    Review(const ReviewHeader& header, const std::vector<ReviewRow>& rows, ReviewRules set)
        : header_(header), rows_(rows), b2_(set == ReviewRules::NotificationB2) {}

    std::vector<Finding> run() {
        if (b2_)
            longerTreatments();
        for (size_t i = 0; i < rows_.size(); ++i) {
            const ReviewRow& r = rows_[i];
            validity(r, long(i));
            quantities(r, long(i));
            if (b2_)
                b2Treatment(r, long(i));
            else
                treatment(r, long(i));
            prescriber(r, long(i));
            earlierDispensations(r, long(i));
            if (b2_ && r.book.NFORMULA != "0") {
                dailyDose(r, long(i));
                compounding(r, long(i));
            }
        }
        repeatedNumbers();
        header();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.code < b.code; });
        return std::move(findings_);
    }

private:
    // One finding per rule, row key and text: the rows of one formula share their dates,
    // quantities and order, and say it once.
    void add(const char* code, const BookRow& row, long index, const std::string& utf8) {
        Finding f{code, InconsistencyReport::rowKey(row), reviewText(utf8), index};
        if (seen_.insert(f.code + '\n' + f.row + '\n' + f.text).second)
            findings_.push_back(std::move(f));
    }

    void validity(const ReviewRow& r, long i) {
        if (!r.orderDate || !r.book.DATA)
            return;
        const int days = r.orderDate->modifiedJulianDay() - r.book.DATA->modifiedJulianDay();
        const std::string ordered = "Pedido de " + formatDateLong(*r.orderDate);
        const std::string prescribed = "prescrição de " + formatDateLong(*r.book.DATA);
        if (days > L::kValidityDays)
            add("R01", r.book, i,
                ordered + ", " + std::to_string(days) + " dias após a " + prescribed);
        else if (days < 0)
            add("R02", r.book, i, ordered + ", anterior à " + prescribed);
    }

    void quantities(const ReviewRow& r, long i) {
        const auto dispensed = quantityValue(r.book.QDE_DISPENSADA);
        const auto prescribed = quantityValue(r.book.QDE_PRESCRICAO);
        if (dispensed && prescribed && *dispensed > *prescribed)
            add("R04", r.book, i,
                "Dispensado " + cp1252ToUtf8(trimmed(r.book.QDE_DISPENSADA)) + ", prescrito " +
                    cp1252ToUtf8(trimmed(r.book.QDE_PRESCRICAO)));
    }

    void treatment(const ReviewRow& r, long i) {
        if (r.treatmentDays && *r.treatmentDays > L::kMaxTreatmentDays)
            add("R05", r.book, i,
                "Tratamento de " + std::to_string(*r.treatmentDays) + " dias (máximo " +
                    std::to_string(L::kMaxTreatmentDays) + ")");
        const auto dispensed = quantityValue(r.book.QDE_DISPENSADA);
        if (dispensed && *dispensed > L::kMaxAmpoules &&
            upperAscii(quantityUnit(r.book.QDE_DISPENSADA)).rfind("AMP", 0) == 0)
            add("R05", r.book, i,
                number(*dispensed) + " ampolas dispensadas (máximo " +
                    std::to_string(L::kMaxAmpoules) + ")");
    }

    // A formula or item carrying a substance whose notification covers a longer treatment
    // (sibutramine) is held to that limit, for all its rows.
    void longerTreatments() {
        for (const ReviewRow& r : rows_)
            if (const ControlledSubstance* s = rowSubstance(r.book); s && s->maxTreatmentDays) {
                auto [it, fresh] = longer_.try_emplace(unitKey(r.book), s);
                if (!fresh && *it->second->maxTreatmentDays < *s->maxTreatmentDays)
                    it->second = s;
            }
    }

    void b2Treatment(const ReviewRow& r, long i) {
        if (!r.treatmentDays)
            return;
        const auto it = longer_.find(unitKey(r.book));
        const ControlledSubstance* s = it == longer_.end() ? nullptr : it->second;
        const int limit = s ? *s->maxTreatmentDays : L::kB2MaxTreatmentDays;
        if (*r.treatmentDays > limit)
            add("R05", r.book, i,
                "Tratamento de " + std::to_string(*r.treatmentDays) + " dias (máximo " +
                    std::to_string(limit) + (s ? ", " + lowerAscii(s->name) : std::string()) + ")");
    }

    // R09: the daily dose of the row's substance in its formula, summed over the formula's
    // components of that substance: quantity per unit x units made / days of treatment.
    void dailyDose(const ReviewRow& r, long i) {
        const ControlledSubstance* s = rowSubstance(r.book);
        if (!s)
            return;
        const std::string name = s->name;
        auto notChecked = [&](const std::string& why) {
            add("R09", r.book, i, "Dose diária de " + name + " não verificada: " + why);
        };
        if (!r.formula) {
            notChecked("fórmula não encontrada");
            return;
        }
        std::vector<std::string> missing;
        double perUnit = 0;
        bool found = false;
        for (const ReviewComponent& c : r.formula->components) {
            if (!sameSubstance(c, s))
                continue;
            found = true;
            if (!c.perUnit || *c.perUnit <= 0) {
                missing.push_back(c.perUnit
                                      ? "quantidade por unidade " +
                                            cp1252ToUtf8(figureText(*c.perUnit)) + ", não positiva"
                                      : "quantidade por unidade não informada");
            } else if (const auto mg = inMilligrams(*c.perUnit, c.unit)) {
                perUnit += *mg;
            } else {
                missing.push_back("unidade \"" + cp1252ToUtf8(trimmed(c.unit)) +
                                  "\" não é g, mg nem mcg");
            }
        }
        if (!found)
            missing.push_back("componente não encontrado na fórmula");
        const auto& units = r.formula->units;
        if (!units || *units <= 0)
            missing.push_back(units ? "quantidade de unidades da fórmula " +
                                          std::to_string(*units) + ", não positiva"
                                    : "quantidade de unidades da fórmula não informada");
        if (!r.treatmentDays || *r.treatmentDays <= 0)
            missing.push_back(r.treatmentDays
                                  ? "dias de tratamento " + std::to_string(*r.treatmentDays) +
                                        ", não positivo"
                                  : "dias de tratamento não informados");
        if (!missing.empty()) {
            std::string why;
            for (const std::string& m : missing)
                if (why.find(m) == std::string::npos)
                    why += (why.empty() ? "" : "; ") + m;
            notChecked(why);
            return;
        }
        // Rounded to the thousandth of a mg, as printed: 0,015 g is 15 mg, not 15,000000002.
        const double dose =
            std::round(perUnit * double(*units) / double(*r.treatmentDays) * 1000) / 1000;
        if (dose > s->ddrMgPerDay)
            add("R09", r.book, i,
                name + " " + cp1252ToUtf8(figureText(dose)) + " mg/dia (DDR " +
                    cp1252ToUtf8(figureText(s->ddrMgPerDay)) + " mg/dia): " +
                    cp1252ToUtf8(figureText(std::round(perUnit * 1000) / 1000)) + " mg × " +
                    std::to_string(*units) + " " + cp1252ToUtf8(leftOf(r.formula->form, 3)) +
                    " em " + std::to_string(*r.treatmentDays) + " dias");
    }

    // R10: a compounded formula carrying a substance no formula may carry, whatever its dose.
    void compounding(const ReviewRow& r, long i) {
        const ControlledSubstance* s = rowSubstance(r.book);
        if (s && s->mayNotBeCompounded)
            add("R10", r.book, i,
                std::string(s->name) + " em fórmula manipulada: manipulação vedada pela RDC nº "
                                       "50/2014");
    }

    // The prescriber belongs to the order: said once, at the order's first row.
    void prescriber(const ReviewRow& r, long i) {
        if (!r.orderFound || !checkedOrders_.insert(orderKey(r.book)).second)
            return;
        if (blank(r.council)) {
            add("R06", r.book, i, "Conselho profissional do prescritor não informado");
        } else {
            const std::string council = upperAscii(trimmed(*r.council));
            const auto& allowed = L::kPrescribingCouncils;
            if (std::find(allowed.begin(), allowed.end(), council) == allowed.end()) {
                std::string list;
                for (const char* c : allowed)
                    list += (list.empty() ? "" : ", ") + std::string(c);
                add("R06", r.book, i,
                    "Conselho " + cp1252ToUtf8(council) + " não prescreve " +
                        (b2_ ? "a NRB2" : "a lista \"A\"") + " (" + list + ")");
            }
        }
        if (blank(r.councilState))
            add("R06", r.book, i, "UF do conselho do prescritor não informada");
    }

    // A number on the rows of two or more orders: each order is named once, with the others.
    void repeatedNumbers() {
        struct Use {
            std::string order;
            long firstRow;
        };
        std::map<std::string, std::vector<Use>> uses;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const std::string n = trimmed(rows_[i].book.NUMERONOTIFICACAO);
            if (n.empty())
                continue;
            auto& list = uses[n];
            const std::string order = orderKey(rows_[i].book);
            if (std::none_of(list.begin(), list.end(),
                             [&](const Use& u) { return u.order == order; }))
                list.push_back({order, long(i)});
        }
        std::vector<std::pair<long, std::string>> found; // first row, text; in book order
        for (const auto& [n, list] : uses) {
            if (list.size() < 2)
                continue;
            for (const Use& u : list) {
                std::string others;
                for (const Use& o : list)
                    if (o.order != u.order)
                        others += (others.empty() ? "" : ", ") + o.order;
                found.emplace_back(u.firstRow, "Notificação " + cp1252ToUtf8(n) +
                                                   " também no pedido " + others);
            }
        }
        std::sort(found.begin(), found.end());
        for (const auto& [row, text] : found)
            add("R03", rows_[size_t(row)].book, row, text);
    }

    // Each earlier order carrying the row's number, with its formula or item and where it was
    // found: the order's date, or the filed book that holds it; the rows of one formula name
    // it once.
    void earlierDispensations(const ReviewRow& r, long i) {
        for (const EarlierUse& u : r.earlierUses) {
            std::string detail = u.formula ? "fórmula " + std::to_string(*u.formula)
                                           : "item " + cp1252ToUtf8(trimmed(u.item));
            const std::string source =
                u.filedIn ? ", livro entregue de " +
                                cp1252ToUtf8(filedMonthName(u.filedIn->month, u.filedIn->year))
                : u.date ? ", de " + formatDateLong(*u.date)
                         : std::string();
            add("R08", r.book, i,
                "Notificação " + cp1252ToUtf8(trimmed(r.book.NUMERONOTIFICACAO)) +
                    " já dispensada no pedido " + cp1252ToUtf8(u.station) + "." +
                    std::to_string(u.order) + ", " + detail + source);
        }
    }

    void header() {
        auto headerFinding = [this](const std::string& utf8) {
            findings_.push_back(Finding{"R07", "-", reviewText(utf8), -1});
        };
        if (!header_.found) {
            headerFinding("Dados cadastrais da farmácia não encontrados");
            return;
        }
        const std::string cgc = trimmed(header_.cgc);
        if (cgc.empty())
            headerFinding("CNPJ da farmácia não informado");
        else if (!validCnpj(cgc))
            headerFinding("CNPJ " + cp1252ToUtf8(formatCnpj(cgc)) +
                          " com dígitos verificadores inválidos");
        const std::pair<const std::string*, const char*> fields[] = {
            {&header_.licence, "Nº da licença de funcionamento não informado"},
            {&header_.pharmacist, "Farmacêutico responsável não informado"},
            {&header_.crf, "CRF do farmacêutico responsável não informado"},
            {&header_.secretariat, "Secretaria de saúde não informada"},
            {&header_.authority, "Autoridade sanitária não informada"},
        };
        for (const auto& [value, text] : fields)
            if (trimmed(*value).empty())
                headerFinding(text);
    }

    const ReviewHeader& header_;
    const std::vector<ReviewRow>& rows_;
    const bool b2_;
    std::map<std::string, const ControlledSubstance*> longer_; // by formula or item key
    std::vector<Finding> findings_;
    std::set<std::string> seen_;
    std::set<std::string> checkedOrders_;
};

} // namespace

std::vector<Finding> reviewBook(const ReviewHeader& header, const std::vector<ReviewRow>& rows,
                                ReviewRules set) {
    return Review(header, rows, set).run();
}

std::optional<double> quantityValue(const std::string& text) {
    const char sep = RegionalSettings::current().decimalSeparator;
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    std::string plain;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            digits = true;
        } else if (c == sep && !point) {
            plain += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

bool validCnpj(const std::string& d) {
    if (d.size() != 14 || d.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (d.find_first_not_of(d[0]) == std::string::npos)
        return false;
    auto checkDigit = [&](size_t n) {
        int sum = 0, weight = int(n) - 7; // weights 5..2 then 9..2 (and 6..2, 9..2)
        for (size_t i = 0; i < n; ++i) {
            sum += (d[i] - '0') * weight;
            weight = weight == 2 ? 9 : weight - 1;
        }
        const int rest = sum % 11;
        return char('0' + (rest < 2 ? 0 : 11 - rest));
    };
    return checkDigit(12) == d[12] && checkDigit(13) == d[13];
}

} // namespace rmnra
