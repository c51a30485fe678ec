#pragma once

#include "common/Cp1252Literal.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"

#include <string>

namespace rmnra::test {

// A pharmacy's registration and `rows` book rows of morphine dispensed late, reviewed by the
// list "A" book's rules, without findings: each test adds the findings it reports. Text is
// Windows-1252.
inline RegulatoryReviewResult reviewOfLateRows(int rows) {
    RegulatoryReviewResult r;
    r.rules.assign(regulatoryRules(ReviewRules::NotificationA).begin(),
                   regulatoryRules(ReviewRules::NotificationA).end());
    r.input.registration.columns = {"FIRMA", "CGC", "MES", "EXERCICIO"};
    r.input.registration.rows = {{std::string("Farmácia Boa Fórmula"_cp1252),
                                  std::string("11222333000181"), std::string("MARCO"),
                                  std::string("2024")}};
    for (int i = 0; i < rows; ++i) {
        ReviewRow row;
        row.book.ESTACAO = "01";
        row.book.NPEDIDO = std::to_string(1000 + i);
        row.book.NFORMULA = "1";
        row.book.NUMERONOTIFICACAO = "SP" + std::to_string(5000 + i);
        row.book.DESCRICAO = "SULFATO DE MORFINA";
        row.book.DATA = Date{2024, 1, 2};
        row.orderDate = Date{2024, 3, 20};
        r.input.rows.push_back(row);
    }
    return r;
}

} // namespace rmnra::test
