#pragma once

#include "book/BookKind.h"         // ReviewRules
#include "data/tables/MonthData.h" // Period

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rmnra {

// The legal figures the review checks against. Legal texts change: a new figure is a change
// here, nowhere else.
struct RegulatoryLimits {
    // An NRA is valid for this many days from its date.
    static constexpr int kValidityDays = 30;
    // One NRA covers at most this many days of treatment...
    static constexpr int kMaxTreatmentDays = 30;
    // ...or at most this many ampoules.
    static constexpr int kMaxAmpoules = 5;
    // The book is filed with the health authority by this day of the following month.
    static constexpr int kFilingDay = 15;
    // The professional councils whose members may prescribe on an NRA (physicians, dentists,
    // veterinarians).
    static constexpr std::array<const char*, 3> kPrescribingCouncils = {"CRM", "CRO", "CRMV"};
    // A notification stays with the pharmacy that dispensed it: the review looks for the
    // book's numbers on the orders of this many calendar months before the book's month.
    static constexpr int kEarlierDispensationMonths = 12;

    // A B2 notification (NRB2) is valid for this many days from its issue, in the whole
    // country (RDC 58/2007 as amended by RDC 689/2022, as reported).
    static constexpr int kB2ValidityDays = 30;
    // One NRB2 covers at most this many days of treatment, unless its substance allows more
    // (sibutramine: ControlledSubstance::maxTreatmentDays).
    static constexpr int kB2MaxTreatmentDays = 30;
};

// A substance of list "B2" the review knows: how the DCB names it (codes and the name as a
// whole word), the Dose Diária Recomendada, whether it may be compounded at all, a longer
// treatment its notification may cover, and where each figure comes from.
struct ControlledSubstance {
    const char* name;                    // as a finding names it: "Sibutramina"
    const char* dcbWord;                 // the word sought in a name, plain lower case
    std::vector<std::string> dcbCodes;   // the DCB list's codes of the substance and its salts
    double ddrMgPerDay;                  // the Dose Diária Recomendada, in mg per day
    bool mayNotBeCompounded;             // no compounded formula may carry it
    std::optional<int> maxTreatmentDays; // a notification carrying it covers this many days
    const char* sources;                 // where the codes and figures come from
};

// The anorexigenics of list "B2", in the order the README lists them.
const std::vector<ControlledSubstance>& b2Substances();

// The substance a DCB code names (spaces around it ignored), else the first whose name is a
// whole word of one of `names` (Windows-1252, any case, accents ignored); nullptr for none.
const ControlledSubstance* substanceNamed(const std::string& dcbCode,
                                          const std::vector<std::string>& names);

// Whether `word` (plain lower-case letters) is a whole word of `text` (Windows-1252), case
// and accents ignored: "sibutramina" is one of "CLORIDRATO DE SIBUTRAMINA", not of
// "SIBUTRAMINAS".
bool containsWord(const std::string& text, const std::string& word);

// A figure as the review's texts print it: at most three decimals, no trailing zeros, the
// regional decimal separator ("15", "2,5", "0,125").
std::string figureText(double value);

// The orders an earlier dispensation is looked for in: from the same day
// kEarlierDispensationMonths months before the month's first day up to the day before it
// (October 2026: 01/10/2025 to 30/09/2026). The month itself is R03's.
Period earlierDispensationWindow(const Period& month);

// One rule of the regulatory review: its code, a short text and the legal basis it rests on
// (Windows-1252). A new rule is one more entry of its set and one more check in the review.
struct RegulatoryRule {
    std::string code;
    std::string text;
    std::string basis;

    bool operator==(const RegulatoryRule&) const = default;
};

// Every rule of a notification's set, in the order the review reports them: R01-R08 for the
// Notificação de Receita "A"; R01-R10 for the "B2", whose texts and bases name the NRB2.
const std::vector<RegulatoryRule>& regulatoryRules(ReviewRules set);

// The rule of a code in a set; throws std::out_of_range for an unknown code.
const RegulatoryRule& regulatoryRule(const std::string& code,
                                     ReviewRules set);

} // namespace rmnra
