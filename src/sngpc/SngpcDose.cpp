#include "SngpcDose.h"

#include "SngpcValues.h"
#include "common/Text.h"

#include <array>

namespace rmnra::sngpc {
namespace {

struct UnitFactor {
    const char* name; // lower case, Windows-1252
    DoseKind kind;
    double factor; // to the SNGPC unit of its kind
};

// The units the suite's formulas carry (UNIDDIG), lower-cased; "\xB5" is the micro sign.
constexpr std::array<UnitFactor, 21> kUnits = {{
    {"kg", DoseKind::Mass, 1e3},       {"g", DoseKind::Mass, 1},
    {"gr", DoseKind::Mass, 1},         {"mg", DoseKind::Mass, 1e-3},
    {"mcg", DoseKind::Mass, 1e-6},     {"ug", DoseKind::Mass, 1e-6},
    {"\xB5g", DoseKind::Mass, 1e-6},   {"ng", DoseKind::Mass, 1e-9},
    {"l", DoseKind::Volume, 1e3},      {"ml", DoseKind::Volume, 1},
    {"mcl", DoseKind::Volume, 1e-3},   {"ul", DoseKind::Volume, 1e-3},
    {"\xB5l", DoseKind::Volume, 1e-3}, {"u", DoseKind::Units, 1},
    {"ui", DoseKind::Units, 1},        {"un", DoseKind::Units, 1},
    {"und", DoseKind::Units, 1},       {"unid", DoseKind::Units, 1},
    {"mui", DoseKind::Units, 1e6},     {"mu", DoseKind::Units, 1e6},
    {"kui", DoseKind::Units, 1e3},
}};

} // namespace

std::optional<Dose> presentationDose(const std::string& presentation) {
    const size_t joint = presentation.find(" e ");
    if (joint == std::string::npos)
        return std::nullopt;
    std::string unit;
    const auto amount = leadingNumber(presentation.substr(joint + 3), &unit);
    if (!amount)
        return std::nullopt;
    unit = lowerAscii(unit);
    while (!unit.empty() && unit.back() == '.')
        unit.pop_back();
    for (const UnitFactor& u : kUnits)
        if (unit == u.name)
            return Dose{u.kind, *amount * u.factor};
    return std::nullopt;
}

std::optional<Dose> sngpcDose(double amount, double unitCode) {
    if (unitCode == 1)
        return Dose{DoseKind::Mass, amount};
    if (unitCode == 2)
        return Dose{DoseKind::Volume, amount};
    if (unitCode == 3)
        return Dose{DoseKind::Units, amount};
    return std::nullopt;
}

const char* doseUnitName(DoseKind kind) {
    switch (kind) {
    case DoseKind::Mass:
        return "g";
    case DoseKind::Volume:
        return "mL";
    case DoseKind::Units:
        return "U";
    }
    return "";
}

} // namespace rmnra::sngpc
