#pragma once

#include <string>
#include <vector>

namespace rmnra::sngpctest {

// The tests' own writer of SNGPC movement files, written from the schema apart from the
// reader, so that a name the reader gets wrong shows. Every value is the text to write
// (Windows-1252), so a test can plant a text that does not read.
struct WrittenSubstance {
    std::string code;     // codigoInsumo
    std::string dose;     // quantidadeDeInsumoPorUnidadeFarmacotecnica
    std::string doseUnit; // unidadeDeMedidaDoInsumo
    std::string form;     // unidadeFarmacotecnica
    std::string count;    // quantidadeDeUnidadesFarmacotecnicas
};

struct WrittenMedicine {
    std::string registration; // registroMSMedicamento
    std::string quantity;     // quantidadeMedicamento
};

struct WrittenSale {
    bool compounded = true;
    std::string type;
    std::string number;
    std::string prescriptionDate;
    std::string prescriberName;
    std::string registration;
    std::string council;
    std::string state;
    std::vector<WrittenSubstance> substances;
    std::vector<WrittenMedicine> medicines;
    std::string saleDate;
};

struct WrittenFile {
    std::string cnpj;
    std::string start; // dataInicio
    std::string end;   // dataFim
    std::vector<WrittenSale> sales;
};

// The file's bytes in ISO-8859-1, as the suite writes them: a character Latin-1 lacks
// (the "€" of Windows-1252) goes as a character reference, and "&", "<", ">" are escaped.
// The elements the check does not read (buyer, batch, supplier, entries) are written too.
std::string sngpcXml(const WrittenFile& file);

} // namespace rmnra::sngpctest
