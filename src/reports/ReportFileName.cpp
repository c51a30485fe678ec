#include "ReportFileName.h"

#include <cstdio>

namespace rmnra {

std::string proposedReportFileName(const std::string& fileStem, const std::optional<Date>& month) {
    if (!month)
        return fileStem;
    char text[16];
    std::snprintf(text, sizeof text, "-%04d-%02d", month->year, month->month);
    return fileStem + text;
}

std::string proposedReportFileName(const std::string& reportName, const ReportData& data) {
    if (data.fileStem.empty())
        return reportName;
    return proposedReportFileName(data.fileStem, data.month);
}

} // namespace rmnra
