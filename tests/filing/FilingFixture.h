#pragma once

#include "common/Cp1252Literal.h"
#include "data/tables/BookRow.h"
#include "filing/RecordFiling.h"

#include <string>
#include <vector>

namespace rmnra::test {

inline BookRow filedRow(const std::string& order, const std::string& notification,
                        const std::string& dispensed = "30 CAPSULAS") {
    BookRow r;
    r.DCB = "01234";
    r.DESCRICAO = "MORFINA";
    r.MEDICAMENTO = "Morfina 10 mg cápsulas"_cp1252;
    r.APRESENTACAO = "CAPSULAS";
    r.NUMERONOTIFICACAO = notification;
    r.DATA = Date{2026, 10, 7};
    r.MEDICO = "Dra. Conceição"_cp1252;
    r.CRM = "12345";
    r.QDE_PRESCRICAO = "30 CAPSULAS";
    r.QDE_DISPENSADA = dispensed;
    r.ESTACAO = "01";
    r.NPEDIDO = order;
    r.NFORMULA = "1";
    r.CNPJ = "11222333000181";
    return r;
}

// A PDF-like byte string with every byte value, NULs included, longer than one blob segment.
inline std::string pdfBytes(char seed) {
    std::string bytes = "%PDF-1.4\n";
    for (int i = 0; i < 100000; ++i)
        bytes += char((i * 7 + seed) & 0xff);
    return bytes;
}

inline FilingRequest filingOf(int month, const std::string& protocol) {
    FilingRequest r;
    r.cnpj = "11222333000181";
    r.list = "A";
    r.month = month;
    r.year = 2026;
    r.handedIn = Date{2026, month == 12 ? 12 : month + 1, 5};
    r.protocol = protocol;
    r.user = "FARMACEUTICA";
    r.workstation = "01";
    r.version = "1.0.0.0";
    r.recordedAt = Timestamp{Date{2026, 11, 5}, Time{14, 30, 12, 1234}};
    RegistrationFields fields;
    fields.FIRMA = "Farmácia Codeína"_cp1252;
    fields.CGC = r.cnpj;
    fields.MES = "OUTUBRO";
    fields.EXERCICIO = "2026";
    r.header = filingHeaderOf(fields);
    r.rows = {filedRow("10", "SP-0001"), filedRow("11", "SP-0002"), filedRow("12", "SP-0003")};
    r.pdf = pdfBytes(char(month));
    return r;
}

} // namespace rmnra::test
