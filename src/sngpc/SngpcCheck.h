#pragma once

#include "SngpcFile.h"
#include "SngpcRules.h"
#include "data/tables/BookRow.h"
#include "data/tables/MonthData.h" // Period

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rmnra {

// What the files' sales of the book's list look like: the SNGPC's type of notification
// (tipoReceituario) and, where that type also serves another list (type 2 is the "B"
// notification of lists B1 and B2), that only the sales of the book's own catalogue codes
// belong to it. The book's kind says which.
struct SngpcList {
    int notificationType;
    bool listCodesOnly;
};
inline constexpr SngpcList kSngpcListA{SngpcLimits::kTypeListA, false};
inline constexpr SngpcList kSngpcListB2{SngpcLimits::kTypeListB, true};

// One book row with what the check needs beyond it; the caller fills it from the suite.
// A std::nullopt says the suite does not hold the value, and its comparison is not made.
struct SngpcBookRow {
    BookRow book;
    std::optional<Date> orderDate;           // PEDIDOS.DATAPEDIDO, against the sale's date
    std::optional<std::string> registration; // the prescriber's registration; book.CRM if none
    std::optional<std::string> council;      // PEDIDOS.CONSELHOPROFISSIONAL
    std::optional<std::string> councilState; // PEDIDOS.UFCONSELHO
    // COMPONEN.REGMSMEDICAM of a ready-made row's product (NFORMULA "0"); book.DCB, which
    // holds the same for such a row, when empty.
    std::string productRegistration;
};

struct SngpcCheckInput {
    SngpcList list = kSngpcListA;
    Period month;
    std::vector<SngpcBookRow> rows; // in book order
    // List B2 only: the DCB codes (and the REGMSMEDICAM of ready-made products) of the
    // catalogue entries of list B2. A type-2 sale of none of them is a B1 sale, no finding.
    std::set<std::string> b2Codes;
    std::vector<SngpcFile> files; // as read, in the order given
};

// One divergence: the rule's code, the row's key ESTACAO.NPEDIDO.NFORMULA (a sale without
// a row: its notification number; the month's coverage: "-") and what was found
// (Windows-1252).
struct SngpcFinding {
    std::string code;
    std::string key;
    std::string text;

    bool operator==(const SngpcFinding&) const = default;
};

// The check. Findings come grouped by rule (S01..S04); S01 and S03 in book order, S02 in the
// order of the files. A sale found in two files (files that overlap) counts once.
std::vector<SngpcFinding> checkSngpc(const SngpcCheckInput& input);

// "S01 01.2345.1 texto": one line of the command's output.
std::string sngpcFindingLine(const SngpcFinding& finding);

// "Conferência SNGPC: N divergências" ("1 divergência").
std::string sngpcSummaryLine(std::size_t count);

} // namespace rmnra
