#include "RuleSummary.h"

#include <map>
#include <stdexcept>

namespace rmnra {

ReportTable ruleSummaryTable(const std::vector<RegulatoryRule>& rules,
                             const std::vector<Finding>& findings) {
    std::map<std::string, std::int64_t> perRule;
    for (const Finding& f : findings)
        ++perRule[f.code];
    ReportTable table;
    table.columns = {"REGRA", "TEXTO", "BASE", "QTDE"};
    for (const RegulatoryRule& rule : rules)
        table.rows.push_back({rule.code, rule.text, rule.basis, perRule[rule.code]});
    return table;
}

const RegulatoryRule& ruleOf(const std::vector<RegulatoryRule>& rules, const std::string& code) {
    for (const RegulatoryRule& rule : rules)
        if (rule.code == code)
            return rule;
    throw std::out_of_range("no rule " + code + " in the review's rules");
}

} // namespace rmnra
