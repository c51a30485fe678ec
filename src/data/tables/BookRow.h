#pragma once

#include "common/Dates.h"

#include <array>
#include <optional>
#include <string>

namespace rmnra {

// One row of the book table RMNRB2, in its column order. Every column is text except
// DATA; NPEDIDO and NFORMULA hold numbers as decimal text.
struct BookRow {
    std::string DCB;
    std::string DESCRICAO;
    std::string MEDICAMENTO;
    std::string APRESENTACAO;
    std::string NUMERONOTIFICACAO;
    std::optional<Date> DATA;
    std::string MEDICO;
    std::string CRM;
    std::string QDE_PRESCRICAO;
    std::string QDE_DISPENSADA;
    std::string ESTACAO;
    std::string NPEDIDO;
    std::string NFORMULA;
    std::string CNPJ;

    bool operator==(const BookRow&) const = default;
};

// The one description of RMNRB2's columns, in table order: the schema, the statements, the
// report's columns and the cutting to width all follow it. DATA is the one column that is
// no text (text == nullptr, width 0).
struct BookField {
    const char* name;
    size_t width;
    std::string BookRow::*text;
};

inline constexpr std::array<BookField, 14> kBookFields = {{
    {"DCB", 15, &BookRow::DCB},
    {"DESCRICAO", 60, &BookRow::DESCRICAO},
    {"MEDICAMENTO", 60, &BookRow::MEDICAMENTO},
    {"APRESENTACAO", 60, &BookRow::APRESENTACAO},
    {"NUMERONOTIFICACAO", 30, &BookRow::NUMERONOTIFICACAO},
    {"DATA", 0, nullptr},
    {"MEDICO", 50, &BookRow::MEDICO},
    {"CRM", 10, &BookRow::CRM},
    {"QDE_PRESCRICAO", 30, &BookRow::QDE_PRESCRICAO},
    {"QDE_DISPENSADA", 30, &BookRow::QDE_DISPENSADA},
    {"ESTACAO", 2, &BookRow::ESTACAO},
    {"NPEDIDO", 10, &BookRow::NPEDIDO},
    {"NFORMULA", 2, &BookRow::NFORMULA},
    {"CNPJ", 14, &BookRow::CNPJ},
}};

// The column names of kBookFields joined by ", ".
const std::string& bookColumnList();

// The row with every text cut to its column's width.
BookRow cutToColumns(BookRow row);

} // namespace rmnra
