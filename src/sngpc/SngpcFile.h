#pragma once

#include "common/Dates.h"

#include <optional>
#include <string>
#include <vector>

namespace rmnra {

// A field read from an SNGPC file as it stood there (trimmed, Windows-1252) and its value.
// An absent element leaves both empty; a present text that does not read ("2026-13-40",
// "1,2,3") keeps its text and no value, so the check can name it.
template <typename T> struct SngpcField {
    std::string text;
    std::optional<T> value;

    bool present() const { return !text.empty(); }
    bool unreadable() const { return !text.empty() && !value; }
    bool operator==(const SngpcField&) const = default;
};

using SngpcDate = SngpcField<Date>;     // xs:date, "aaaa-mm-dd"
using SngpcNumber = SngpcField<double>; // xs:decimal, "." (a lone "," is taken too)

// prescritorInsumo / prescritorMedicamento.
struct SngpcPrescriber {
    std::string name;         // nomePrescritor
    std::string registration; // numeroRegistroProfissional
    std::string council;      // conselhoProfissional
    std::string state;        // UFConselho

    bool operator==(const SngpcPrescriber&) const = default;
};

// substanciaInsumoVendaAoConsumidor: one substance of a compounded sale.
struct SngpcSubstance {
    std::string dcbCode;     // insumoVendaAoConsumidor/codigoInsumo
    SngpcNumber dosePerUnit; // quantidadeDeInsumoPorUnidadeFarmacotecnica
    SngpcNumber doseUnit;    // unidadeDeMedidaDoInsumo: 1 grama, 2 mililitro, 3 unidade
    SngpcNumber unitForm;    // unidadeFarmacotecnica: 1 grama, 2 cápsula, 3 comprimido, 4 ml
    SngpcNumber unitCount;   // quantidadeDeUnidadesFarmacotecnicas

    bool operator==(const SngpcSubstance&) const = default;
};

// medicamentoVenda: one product of a ready-made sale.
struct SngpcMedicine {
    std::string registration; // registroMSMedicamento
    SngpcNumber quantity;     // quantidadeMedicamento

    bool operator==(const SngpcMedicine&) const = default;
};

// saidaInsumoVendaAoConsumidor (compounded) or saidaMedicamentoVendaAoConsumidor
// (ready-made): one sale to a consumer.
struct SngpcSale {
    bool compounded = true;
    SngpcNumber prescriptionType;           // tipoReceituario...: 4 "A", 2 "B"
    std::string notification;               // numeroNotificacao...
    SngpcDate prescriptionDate;             // dataPrescricao...
    SngpcPrescriber prescriber;             // prescritor...
    std::vector<SngpcSubstance> substances; // compounded only
    std::vector<SngpcMedicine> medicines;   // ready-made only
    SngpcDate saleDate;                     // dataVenda...
    long line = 0;                          // the line of the sale's element, for the report

    // Two copies of one sale (files that overlap) are equal; the line does not count.
    bool sameSale(const SngpcSale& other) const;
};

// One mensagemSNGPC read: the header and the consumer sales of its body; every other
// movement (entries, transfers, losses) is passed over.
struct SngpcFile {
    std::string name;      // as the caller named it
    std::string cnpj;      // cabecalho/cnpjEmissor, the pharmacy's (checked while reading)
    SngpcDate periodStart; // cabecalho/dataInicio
    SngpcDate periodEnd;   // cabecalho/dataFim
    std::vector<SngpcSale> sales;
};

} // namespace rmnra
