#pragma once

#include <optional>
#include <string>

namespace rmnra::sngpc {

// What a dose measures: the three units of unidadeDeMedidaDoInsumo.
enum class DoseKind { Mass, Volume, Units };

// A dose in the SNGPC's own unit of its kind: grams, millilitres or units.
struct Dose {
    DoseKind kind = DoseKind::Mass;
    double amount = 0;
};

// The dose of a book row's presentation, "CAP e 10 mg" (the pharmaceutical form, " e ",
// the amount and unit of one unit), converted: 10 mg is 0.01 g. nullopt when the text has
// no such part or its unit is not one of mass, volume or units.
std::optional<Dose> presentationDose(const std::string& presentation);

// The dose of an SNGPC substance: its amount in unidadeDeMedidaDoInsumo (1 grama,
// 2 mililitro, 3 unidade); nullopt for another unit code.
std::optional<Dose> sngpcDose(double amount, double unitCode);

// "g", "mL" or "U".
const char* doseUnitName(DoseKind kind);

} // namespace rmnra::sngpc
