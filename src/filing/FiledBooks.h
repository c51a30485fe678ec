#pragma once

#include "common/Dates.h"
#include "data/tables/FilingTable.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// A filing as the list of books handed in shows it: superseded when the month was filed
// again after it.
struct FiledBook {
    FilingRecord record;
    bool superseded = false;
};

// The pharmacy's filings, oldest first; `list` empty for both lists.
std::vector<FiledBook> filedBooks(fb::Transaction& transaction, const std::string& cnpj,
                                  const std::string& list = {});

// One line of the list (Windows-1252): "OUTUBRO/2026 lista A: entregue em 05/11/2026,
// protocolo P, 12 linhas, registrada por NOME (atual)".
std::string filedBookLine(const FiledBook& filed);
// What the list says when there is no filing.
std::string noFiledBookLine();

// The date a book was handed in, as typed ("DD/MM/AAAA"), for the filing of the month that
// begins on `monthStart`: empty means today. Throws FilingRefused (Portuguese) for a text that
// is no date, a date after today or before the book's month.
Date handedInDate(const std::string& typed, const Date& monthStart, const Date& today);

} // namespace rmnra
