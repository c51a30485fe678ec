#pragma once

#include "common/ReportData.h"

#include <optional>
#include <string>

namespace rmnra {

// The file name the "Salvar" dialog proposes for a report, without extension: the stem that
// says what the file holds, and the month the report covers ("RMNRA-2024-03" for the official
// book of March 2024). Without a month the name has no date.
std::string proposedReportFileName(const std::string& fileStem, const std::optional<Date>& month);

// The same with the stem and the month the report's data names; data without a stem proposes
// the report's own name.
std::string proposedReportFileName(const std::string& reportName, const ReportData& data);

} // namespace rmnra
