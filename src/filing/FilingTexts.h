#pragma once

#include "common/Dates.h"

#include <array>
#include <string>

namespace rmnra {

// One kind of difference between a filed book and the book the orders give now: its code
// and its text (Windows-1252). A new kind is one entry of comparisonRules().
struct ComparisonRule {
    std::string code;
    std::string text;
    std::string meaning; // what usually gives it, for the report's closing table
};

// E01, E02, E03, in that order.
const std::array<ComparisonRule, 3>& comparisonRules();
// The rule of a code; throws std::out_of_range for an unknown code.
const ComparisonRule& comparisonRule(const std::string& code);

// "OUTUBRO/2026".
std::string filedMonthName(int month, int year);

// "O livro de OUTUBRO/2026 foi entregue em 05/11/2026, protocolo P; N diferenças desde a
// entrega.": what preparing a filed month says after the preparation.
std::string filedMonthNotice(int month, int year, const Date& handedIn, const std::string& protocol,
                             size_t differences);

// The last line of a comparison: "Comparação com o livro entregue: N diferenças".
std::string comparisonSummary(size_t differences);

// A date as the comparison writes it: dd/mm/aaaa, whatever the regional settings.
std::string comparisonDate(const Date& date);

} // namespace rmnra
