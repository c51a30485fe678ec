#pragma once

#include "data/tables/BookRow.h"

#include <string>
#include <vector>

namespace rmnra {

// One difference between the filed book and the book the orders give now.
struct FilingDifference {
    std::string code; // E01, E02 or E03 (comparisonRules())
    std::string key;  // ESTACAO.NPEDIDO.NFORMULA, as the review keys its findings
    std::string text; // Windows-1252

    bool operator==(const FilingDifference&) const = default;
};

// The differences, in book order. Rows are matched by workstation, order, formula,
// notification number and DCB; a row of the current book with no filed match is E01, a filed
// row with no current match E02, a matched row whose other fields differ E03, naming each
// field with its filed and its current value. Book order is the configured one
// (bookOrdering as for bookOrderClause: "DATA" orders by date alone, anything else by DCB,
// date and notification); rows equal in it keep the order of the books.
std::vector<FilingDifference> compareWithFiled(const std::vector<BookRow>& filed,
                                               const std::vector<BookRow>& current,
                                               const std::string& bookOrdering = {});

// One line per difference, "CÓDIGO CHAVE texto", then "Comparação com o livro entregue: N
// diferenças".
std::vector<std::string> comparisonLines(const std::vector<FilingDifference>& differences);

} // namespace rmnra
