#pragma once

#include "data/tables/BookRow.h"
#include "data/tables/FilingTable.h"

#include <string>
#include <vector>

namespace rmnra {

// The canonical forms the filing digests are taken of. Both are sequences of fields, each
// written as its length in bytes (decimal), ':' and the bytes, so no value can be mistaken
// for a separator:
//
// Rows: per book row, in book order, the 14 RMNRB2 columns in table order, texts as stored
// (Windows-1252, cut to the column's width), DATA as AAAA-MM-DD or empty when missing; a line
// feed ends each row.
//
// Filing: one line of CNPJ, LISTA, MES, EXERCICIO, SEQUENCIA, SUBSTITUI (empty for none),
// MOTIVO, ENTREGUE_EM
// (AAAA-MM-DD), PROTOCOLO, USUARIO, ESTACAO, REGISTRADO_EM (AAAA-MM-DD HH:MM:SS), VERSAO,
// LINHAS, PDF_SHA256, LINHAS_SHA256, ANTERIOR_SHA256; then one line per header field (CAMPO,
// VALOR) in print order. The filing's digest (SHA256) covers the rows and the PDF through
// their digests, and the previous filing through ANTERIOR_SHA256: that is the chain.
std::string canonicalRows(const std::vector<BookRow>& rows);
std::string canonicalFiling(const FilingRecord& record, const FilingHeader& header);

std::string rowsDigest(const std::vector<BookRow>& rows);
std::string filingDigest(const FilingRecord& record, const FilingHeader& header);

} // namespace rmnra
