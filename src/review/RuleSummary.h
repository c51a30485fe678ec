#pragma once

#include "RegulatoryReview.h"
#include "RegulatoryRules.h"
#include "common/ReportData.h"

#include <vector>

namespace rmnra {

// The closing table of a findings report: one row per rule the check applied, in its order,
// with the number of its findings. A report prints it with a list (<list source="RESUMO">)
// whatever the rules are, so a new rule needs no change of layout.
// Columns: REGRA (the code), TEXTO, BASE (the legal basis), QTDE (an integer).
inline constexpr const char* kRuleSummarySource = "RESUMO";

ReportTable ruleSummaryTable(const std::vector<RegulatoryRule>& rules,
                             const std::vector<Finding>& findings);

// The rule of a code among `rules`; throws std::out_of_range for a code they lack.
const RegulatoryRule& ruleOf(const std::vector<RegulatoryRule>& rules, const std::string& code);

} // namespace rmnra
