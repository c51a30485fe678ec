#pragma once

#include "book/BookKind.h"
#include "common/Dates.h"
#include "data/tables/BookRow.h"
#include "data/tables/EarlierNotifications.h"
#include "data/tables/ReviewSources.h" // ReviewFormula

#include <optional>
#include <string>
#include <vector>

namespace rmnra {

// One book row with what the review needs from the rows it came from: its order in PEDIDOS
// (by ESTACAO and NPEDIDO) and its formula in PEDIFORM (by NFORMULA) or, for a ready-made
// item, its item in ITENS. A value the suite lacks stays empty.
struct ReviewRow {
    BookRow book;
    bool orderFound = false;
    std::optional<Date> orderDate;           // PEDIDOS.DATAPEDIDO
    std::optional<std::string> council;      // PEDIDOS.CONSELHOPROFISSIONAL
    std::optional<std::string> councilState; // PEDIDOS.UFCONSELHO
    std::optional<long long> treatmentDays;  // PEDIFORM / ITENS.QUANTIDADEDIAS
    std::vector<EarlierUse> earlierUses;     // its number on orders before the month (R08)
    std::optional<ReviewFormula> formula;    // read for the B2 rules only; none for an item
};

// What the book's header carries, from the pharmacy's registration row.
struct ReviewHeader {
    bool found = false;
    std::string cgc;         // CGC, the CNPJ's digits
    std::string licence;     // NLICENCA_FUNC
    std::string pharmacist;  // FARMACEUTICO
    std::string crf;         // CRF_Q
    std::string secretariat; // SECRETARIA_SAUDE
    std::string authority;   // AUTORIDADE_SANITARIA
};

// One finding: the rule's code, the row it concerns ("01.2345.1", "-" for the header), what
// was found (Windows-1252) and the row's position in the book (-1 for the header).
struct Finding {
    std::string code;
    std::string row;
    std::string text;
    long bookIndex = -1;

    bool operator==(const Finding&) const = default;
};

// The review of a prepared book by the rules of its notification (regulatoryRules(set)).
// Findings come grouped by rule, in the rules' order, and within a rule in the order of the
// book. A rule whose source value is missing says nothing (the consistency report names what
// is missing), except R09, which says why a dose could not be checked; one finding stands
// for all the rows of a formula (R01, R02, R04, R05, R09, R10) or of an order (R03, R06).
std::vector<Finding> reviewBook(const ReviewHeader& header, const std::vector<ReviewRow>& rows,
                                ReviewRules set);

// The numeric part at the start of a quantity text ("60 CAP", "1,5 cx", ",5 cx"), read with
// the regional decimal separator; nullopt when the text starts with no number.
std::optional<double> quantityValue(const std::string& text);

// Whether a CNPJ of 14 digits carries the right check digits (repeated digits are refused).
bool validCnpj(const std::string& digits);

} // namespace rmnra
