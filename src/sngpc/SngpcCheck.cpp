#include "SngpcCheck.h"

#include "SngpcDose.h"
#include "SngpcRules.h"
#include "SngpcValues.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"

#include <map>

namespace rmnra {
namespace {

using namespace sngpc;

// A sale kept once, with the file it was first read from and which of its substances or
// medicines a book row took.
struct KeptSale {
    const SngpcSale* sale;
    const SngpcFile* file;
    std::vector<bool> used;
};

std::string rowKey(const BookRow& r) {
    return trimmed(r.ESTACAO, kBlanks) + "." + trimmed(r.NPEDIDO, kBlanks) + "." +
           trimmed(r.NFORMULA, kBlanks);
}

bool readyMade(const BookRow& r) {
    return trimmed(r.NFORMULA, kBlanks) == "0";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A date of the file for a text: the day, or the text as it stood when it does not read.
std::string fileDate(const SngpcDate& d) {
    if (d.value)
        return dayText(*d.value);
    return d.present() ? quoted(d.text) + " (ilegível)"_cp1252 : std::string("(ausente)");
}

std::string fileNumber(const SngpcNumber& n) {
    if (n.value)
        return numberText(*n.value);
    return n.present() ? quoted(n.text) + " (ilegível)"_cp1252 : std::string("(ausente)");
}

std::string bookText(const std::string& t) {
    const std::string s = trimmed(t, kBlanks);
    return s.empty() ? std::string("(vazio)") : quoted(s);
}

int expectedType(SngpcList list) {
    return list.notificationType;
}

class Check {
public:
    explicit Check(const SngpcCheckInput& in) : in_(in) {
        for (const std::string& code : in.b2Codes)
            b2Codes_.insert(comparableCode(code));
    }

    std::vector<SngpcFinding> run() {
        keepSales();
        for (const SngpcBookRow& row : in_.rows)
            matchRow(row);
        for (KeptSale& k : kept_)
            unmatchedSale(k);
        coverage();
        std::vector<SngpcFinding> all;
        for (const SngpcRule& rule : sngpcRules())
            for (SngpcFinding& f : found_)
                if (f.code == rule.code)
                    all.push_back(std::move(f));
        return all;
    }

private:
    void add(const char* code, const std::string& key, const std::string& text) {
        found_.push_back({code, key, text});
    }

    void keepSales() {
        for (const SngpcFile& file : in_.files)
            for (const SngpcSale& sale : file.sales) {
                std::vector<size_t>& same = byNumber_[trimmed(sale.notification, kBlanks)];
                bool seen = false;
                for (size_t i : same)
                    seen = seen || kept_[i].sale->sameSale(sale);
                if (seen)
                    continue;
                same.push_back(kept_.size());
                const size_t items =
                    sale.compounded ? sale.substances.size() : sale.medicines.size();
                kept_.push_back({&sale, &file, std::vector<bool>(items, false)});
            }
    }

    // The sale and item a row matches: the first not yet taken, else one already taken (two
    // rows of one number and code are the review's concern, not a missing sale).
    std::optional<std::pair<size_t, size_t>> findSale(const SngpcBookRow& row,
                                                      bool& numberFound) const {
        numberFound = false;
        const auto it = byNumber_.find(trimmed(row.book.NUMERONOTIFICACAO, kBlanks));
        if (it == byNumber_.end())
            return std::nullopt;
        const bool ready = readyMade(row.book);
        const std::string code = comparableCode(
            ready && !trimmed(row.productRegistration, kBlanks).empty() ? row.productRegistration
                                                                        : row.book.DCB);
        std::optional<std::pair<size_t, size_t>> taken;
        for (size_t i : it->second) {
            const KeptSale& k = kept_[i];
            if (k.sale->compounded == ready)
                continue;
            numberFound = true;
            for (size_t j = 0; j < k.used.size(); ++j) {
                const std::string& itemCode =
                    ready ? k.sale->medicines[j].registration : k.sale->substances[j].dcbCode;
                if (comparableCode(itemCode) != code)
                    continue;
                if (!k.used[j])
                    return std::make_pair(i, j);
                if (!taken)
                    taken = std::make_pair(i, j);
            }
        }
        return taken;
    }

    void matchRow(const SngpcBookRow& row) {
        const BookRow& b = row.book;
        const std::string key = rowKey(b);
        const std::string number = trimmed(b.NUMERONOTIFICACAO, kBlanks);
        const bool ready = readyMade(b);
        const std::string what =
            ready ? "registro MS " +
                        trimmed(row.productRegistration.empty() ? b.DCB : row.productRegistration,
                                kBlanks)
                  : "DCB " + trimmed(b.DCB, kBlanks);
        if (number.empty()) {
            add("S01", key,
                "Linha sem número de notificação ("_cp1252 + what +
                    "): nenhum arquivo do SNGPC pode trazê-la"_cp1252);
            return;
        }
        if (number.size() > SngpcLimits::kMaxNotificationChars) {
            add("S01", key,
                "Notificação "_cp1252 + number + " (" + what + ") tem " +
                    std::to_string(number.size()) + " caracteres, mais que os " +
                    std::to_string(SngpcLimits::kMaxNotificationChars) +
                    " do SNGPC: nenhuma venda pode corresponder a ela"_cp1252);
            return;
        }
        bool numberFound = false;
        const auto match = findSale(row, numberFound);
        if (!match) {
            add("S01", key,
                "Notificação "_cp1252 + number + " (" + what + ") sem venda " +
                    (ready ? "de medicamento" : "de insumo") + " nos arquivos do SNGPC" +
                    (numberFound ? "; há venda com esse número, mas sem "_cp1252 + what : ""));
            return;
        }
        KeptSale& k = kept_[match->first];
        k.used[match->second] = true;
        compare(row, key, *k.sale, match->second);
    }

    void differs(const std::string& key, const std::string& field, const std::string& book,
                 const std::string& file) {
        add("S03", key, field + ": livro " + book + ", SNGPC " + file);
    }

    void compareDate(const std::string& key, const char* field, const std::optional<Date>& book,
                     const SngpcDate& file) {
        if (book == file.value && !file.unreadable())
            return;
        differs(key, field, book ? dayText(*book) : std::string("(sem data)"), fileDate(file));
    }

    void compareCode(const std::string& key, const char* field, const std::string& book,
                     const std::string& file) {
        if (comparableCode(book) != comparableCode(file))
            differs(key, field, bookText(book), bookText(file));
    }

    void compareCount(const std::string& key, const std::string& dispensed,
                      const SngpcNumber& file) {
        const auto book = leadingNumber(dispensed);
        if (book && file.value && sameNumber(*book, *file.value))
            return;
        differs(key, "Quantidade dispensada", bookText(dispensed), fileNumber(file));
    }

    void compareDose(const std::string& key, const std::string& presentation,
                     const SngpcSubstance& s) {
        const auto book = presentationDose(presentation);
        std::optional<Dose> file;
        if (s.dosePerUnit.value && s.doseUnit.value)
            file = sngpcDose(*s.dosePerUnit.value, *s.doseUnit.value);
        if (book && file && book->kind == file->kind && sameNumber(book->amount, file->amount))
            return;
        std::string fileText = fileNumber(s.dosePerUnit);
        if (file)
            fileText = numberText(file->amount) + " " + doseUnitName(file->kind);
        else if (s.dosePerUnit.value)
            fileText += " (unidade " + fileNumber(s.doseUnit) + ")";
        differs(key, "Dose por unidade", bookText(presentation), fileText);
    }

    void compare(const SngpcBookRow& row, const std::string& key, const SngpcSale& sale,
                 size_t item) {
        const BookRow& b = row.book;
        compareDate(key, "Data da prescrição"_cp1252, b.DATA, sale.prescriptionDate);
        if (row.orderDate)
            compareDate(key, "Data da venda (data do pedido)", row.orderDate, sale.saleDate);
        compareCode(key, "Registro do prescritor", row.registration.value_or(b.CRM),
                    sale.prescriber.registration);
        if (row.council)
            compareCode(key, "Conselho do prescritor", *row.council, sale.prescriber.council);
        if (row.councilState)
            compareCode(key, "UF do conselho", *row.councilState, sale.prescriber.state);
        const int type = expectedType(in_.list);
        if (!sale.prescriptionType.value || !sameNumber(*sale.prescriptionType.value, type))
            differs(key, "Tipo de receituário"_cp1252, std::to_string(type),
                    fileNumber(sale.prescriptionType));
        if (sale.compounded) {
            const SngpcSubstance& s = sale.substances[item];
            compareCount(key, b.QDE_DISPENSADA, s.unitCount);
            compareDose(key, b.APRESENTACAO, s);
        } else {
            compareCount(key, b.QDE_DISPENSADA, sale.medicines[item].quantity);
        }
    }

    // A sale belongs to the book checked when its type is the book's (or does not read) and
    // its day is in the month (or does not read); for B2, when its code is of list B2.
    bool inScope(const SngpcSale& sale, const std::string& code) const {
        const auto& type = sale.prescriptionType;
        if (type.value && !sameNumber(*type.value, expectedType(in_.list)))
            return false;
        if (in_.list.listCodesOnly && !b2Codes_.count(comparableCode(code)))
            return false;
        const auto& day = sale.saleDate.value;
        return !day || (*day >= in_.month.first && *day <= in_.month.last);
    }

    void unmatchedSale(const KeptSale& k) {
        const SngpcSale& sale = *k.sale;
        std::string items;
        for (size_t j = 0; j < k.used.size(); ++j) {
            const std::string code =
                sale.compounded ? sale.substances[j].dcbCode : sale.medicines[j].registration;
            if (k.used[j] || !inScope(sale, code))
                continue;
            items += std::string(items.empty() ? "" : ", ") +
                     (sale.compounded ? "DCB " : "registro MS ") + bookText(code);
        }
        // A sale without substance or medicine matches no row; for B2 its list is unknown.
        if (k.used.empty() && inScope(sale, ""))
            items = sale.compounded ? "nenhuma substância informada"_cp1252
                                    : "nenhum medicamento informado";
        if (items.empty())
            return;
        std::string text =
            std::string(sale.compounded ? "Venda de insumo" : "Venda de medicamento") + " de " +
            fileDate(sale.saleDate) + " (arquivo " + k.file->name + ", linha " +
            std::to_string(sale.line) + "), " + items + ": sem linha no livro";
        if (sale.prescriptionType.unreadable())
            text += "; tipo de receituário "_cp1252 + fileNumber(sale.prescriptionType);
        const std::string number = trimmed(sale.notification, kBlanks);
        add("S02", number.empty() ? std::string("-") : number, text);
    }

    void coverage() {
        const int first = in_.month.first.modifiedJulianDay();
        const int last = in_.month.last.modifiedJulianDay();
        std::vector<bool> covered(static_cast<size_t>(std::max(0, last - first + 1)), false);
        for (const SngpcFile& f : in_.files) {
            if (!f.periodStart.value || !f.periodEnd.value) {
                add("S04", "-",
                    "Arquivo "_cp1252 + f.name + ": período ilegível (dataInicio "_cp1252 +
                        fileDate(f.periodStart) + ", dataFim " + fileDate(f.periodEnd) +
                        "), não cobre dia algum"_cp1252);
                continue;
            }
            const int from = std::max(first, f.periodStart.value->modifiedJulianDay());
            const int to = std::min(last, f.periodEnd.value->modifiedJulianDay());
            for (int d = from; d <= to; ++d)
                covered[static_cast<size_t>(d - first)] = true;
        }
        std::string days;
        size_t count = 0;
        for (size_t i = 0; i < covered.size(); ++i)
            if (!covered[i]) {
                days += (days.empty() ? "" : ", ") +
                        dayText(Date::fromModifiedJulianDay(first + static_cast<int>(i)));
                ++count;
            }
        if (count > 0)
            add("S04", "-",
                std::to_string(count) + (count == 1 ? " dia" : " dias") +
                    " do mês sem arquivo do SNGPC: "_cp1252 + days);
    }

    const SngpcCheckInput& in_;
    std::vector<KeptSale> kept_;
    std::map<std::string, std::vector<size_t>> byNumber_;
    std::set<std::string> b2Codes_; // comparableCode of each

    std::vector<SngpcFinding> found_;
};

} // namespace

std::vector<SngpcFinding> checkSngpc(const SngpcCheckInput& input) {
    return Check(input).run();
}

std::string sngpcFindingLine(const SngpcFinding& f) {
    return f.code + " " + f.key + " " + f.text;
}

std::string sngpcSummaryLine(std::size_t count) {
    return "Conferência SNGPC: "_cp1252 + std::to_string(count) +
           (count == 1 ? " divergência"_cp1252 : " divergências"_cp1252);
}

} // namespace rmnra
