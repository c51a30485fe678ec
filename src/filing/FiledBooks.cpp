#include "FiledBooks.h"

#include "FilingTexts.h"
#include "RecordFiling.h"
#include "common/Cp1252Literal.h"

#include <set>

namespace rmnra {

std::vector<FiledBook> filedBooks(fb::Transaction& transaction, const std::string& cnpj,
                                  const std::string& list) {
    const std::vector<FilingRecord> records = listFilings(transaction, cnpj, list);
    std::set<int64_t> replaced;
    for (const FilingRecord& r : records)
        if (r.supersedes)
            replaced.insert(*r.supersedes);
    std::vector<FiledBook> filed;
    filed.reserve(records.size());
    for (const FilingRecord& r : records)
        filed.push_back({r, replaced.count(r.id) > 0});
    return filed;
}

std::string filedBookLine(const FiledBook& filed) {
    const FilingRecord& r = filed.record;
    std::string line = filedMonthName(r.month, r.year) + " lista " + r.list + ": entregue em " +
                       comparisonDate(r.handedIn) + ", protocolo " + r.protocol + ", " +
                       std::to_string(r.rowCount) + (r.rowCount == 1 ? " linha" : " linhas") +
                       ", registrada por " + r.user;
    if (!r.reason.empty())
        line += ", nova entrega: " + r.reason;
    line += filed.superseded ? " (substituída)"_cp1252 : " (atual)";
    return line;
}

std::string noFiledBookLine() {
    return "Nenhuma entrega de livro registrada.";
}

Date handedInDate(const std::string& typed, const Date& monthStart, const Date& today) {
    if (typed.empty())
        return today;
    const auto date = Date::fromDayMonthYear(typed);
    const size_t yearAt = typed.find_last_of("/-.");
    if (!date || yearAt == std::string::npos || typed.size() - yearAt != 5)
        throw FilingRefused("Data de entrega inválida: \""_cp1252 + typed +
                            "\". Informe a data como DD/MM/AAAA.");
    if (*date > today)
        throw FilingRefused("A data de entrega "_cp1252 + comparisonDate(*date) +
                            " é posterior a hoje."_cp1252);
    if (*date < monthStart)
        throw FilingRefused("A data de entrega "_cp1252 + comparisonDate(*date) +
                            " é anterior ao mês do livro ("_cp1252 +
                            filedMonthName(monthStart.month, monthStart.year) + ").");
    return *date;
}

} // namespace rmnra
