#include "FilingComparison.h"

#include "FilingTexts.h"
#include "book/InconsistencyReport.h"
#include "common/Cp1252.h"
#include "common/Text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace rmnra {
namespace {

using MatchKey = std::tuple<std::string, std::string, std::string, std::string, std::string>;

MatchKey matchKey(const BookRow& r) {
    return {r.ESTACAO, r.NPEDIDO, r.NFORMULA, r.NUMERONOTIFICACAO, r.DCB};
}

std::string text(const std::string& utf8) {
    return utf8ToCp1252(utf8).value_or(utf8);
}

// The fields an E03 names, with the label it uses; the matching fields and CNPJ never
// differ between matched rows.
struct ComparedField {
    const char* label;            // UTF-8
    std::string BookRow::*member; // nullptr: DATA
};

const ComparedField kComparedFields[] = {
    {"descrição", &BookRow::DESCRICAO},
    {"medicamento", &BookRow::MEDICAMENTO},
    {"apresentação", &BookRow::APRESENTACAO},
    {"data", nullptr},
    {"médico", &BookRow::MEDICO},
    {"CRM", &BookRow::CRM},
    {"quantidade prescrita", &BookRow::QDE_PRESCRICAO},
    {"quantidade dispensada", &BookRow::QDE_DISPENSADA},
};

std::string dateText(const std::optional<Date>& d) {
    return d ? comparisonDate(*d) : std::string();
}

// What was dispensed: the ready-made product, or for a compounded row (whose MEDICAMENTO the
// book writes as "-") the substance.
const std::string& dispensed(const BookRow& r) {
    return r.MEDICAMENTO.empty() || r.MEDICAMENTO == "-" ? r.DESCRICAO : r.MEDICAMENTO;
}

// A value the row lacks is said, not left as an empty place between two commas.
std::string rowText(const BookRow& r) {
    return (r.NUMERONOTIFICACAO.empty() ? text("notificação não informada")
                                        : text("notificação ") + r.NUMERONOTIFICACAO) +
           ", DCB " + r.DCB + ", " +
           (r.DATA ? comparisonDate(*r.DATA) : text("data não informada")) + ", " + dispensed(r) +
           ", " + r.QDE_DISPENSADA;
}

std::string changes(const BookRow& filed, const BookRow& current) {
    std::string out;
    for (const ComparedField& f : kComparedFields) {
        const std::string was = f.member ? filed.*f.member : dateText(filed.DATA);
        const std::string now = f.member ? current.*f.member : dateText(current.DATA);
        if (was == now)
            continue;
        out += (out.empty() ? "" : "; ") + text(f.label) + ": entregue \"" + was + "\", agora \"" +
               now + "\"";
    }
    return out;
}

FilingDifference difference(const char* code, const BookRow& row, const std::string& detail) {
    return {code, InconsistencyReport::rowKey(row), comparisonRule(code).text + ": " + detail};
}

} // namespace

std::vector<FilingDifference> compareWithFiled(const std::vector<BookRow>& filedRows,
                                               const std::vector<BookRow>& currentRows,
                                               const std::string& bookOrdering) {
    std::vector<BookRow> filed, current;
    for (const BookRow& r : filedRows)
        filed.push_back(cutToColumns(r));
    for (const BookRow& r : currentRows)
        current.push_back(cutToColumns(r));
    // A key may repeat (the same component twice in a formula): the n-th occurrence in one
    // book matches the n-th in the other.
    std::map<MatchKey, std::vector<size_t>> filedAt;
    for (size_t i = 0; i < filed.size(); ++i)
        filedAt[matchKey(filed[i])].push_back(i);
    // Match first, then write: a row moved within the book is no difference.
    std::map<MatchKey, size_t> used;
    std::vector<bool> matched(filed.size(), false);
    std::vector<std::optional<size_t>> match(current.size());
    for (size_t c = 0; c < current.size(); ++c) {
        const MatchKey key = matchKey(current[c]);
        auto found = filedAt.find(key);
        size_t& n = used[key];
        if (found != filedAt.end() && n < found->second.size()) {
            match[c] = found->second[n++];
            matched[*match[c]] = true;
        }
    }
    std::vector<std::pair<const BookRow*, FilingDifference>> out;
    size_t nextFiled = 0;
    auto flushUnmatchedBefore = [&](size_t end) {
        for (; nextFiled < end; ++nextFiled)
            if (!matched[nextFiled])
                out.emplace_back(&filed[nextFiled],
                                 difference("E02", filed[nextFiled], rowText(filed[nextFiled])));
    };
    for (size_t c = 0; c < current.size(); ++c) {
        if (!match[c]) {
            out.emplace_back(&current[c], difference("E01", current[c], rowText(current[c])));
            continue;
        }
        flushUnmatchedBefore(*match[c]);
        const std::string changed = changes(filed[*match[c]], current[c]);
        if (!changed.empty())
            out.emplace_back(&current[c], difference("E03", current[c], changed));
    }
    flushUnmatchedBefore(filed.size());
    // As the book table orders its rows (bookOrderClause): byte order of the texts, a
    // missing date first.
    const bool byDate = upperAscii(bookOrdering) == "DATA";
    std::stable_sort(out.begin(), out.end(), [byDate](const auto& a, const auto& b) {
        const BookRow& x = *a.first;
        const BookRow& y = *b.first;
        if (byDate)
            return x.DATA < y.DATA;
        return std::tie(x.DCB, x.DATA, x.NUMERONOTIFICACAO) <
               std::tie(y.DCB, y.DATA, y.NUMERONOTIFICACAO);
    });
    std::vector<FilingDifference> differences;
    for (auto& [row, d] : out)
        differences.push_back(std::move(d));
    return differences;
}

std::vector<std::string> comparisonLines(const std::vector<FilingDifference>& differences) {
    std::vector<std::string> lines;
    for (const FilingDifference& d : differences)
        lines.push_back(d.code + " " + d.key + " " + d.text);
    lines.push_back(comparisonSummary(differences.size()));
    return lines;
}

} // namespace rmnra
