#include "ReportFileName.h"

#include <cstdio>
#include <string_view>

namespace rmnra {
namespace {

struct NamedReport {
    std::string_view report;
    std::string_view file;
};

constexpr NamedReport kFileNames[] = {
    {"rptOficial", "RMNRA"},
    {"rptOficialSemMovimentacao", "RMNRA"},
    {"rptDetalha", "RMNRA-detalhamento"},
    {"rptRevisaoSanitaria", "RMNRA-revisao"},
    {"rptOficialB2", "RMNRB2"},
    {"rptOficialB2SemMovimentacao", "RMNRB2"},
    {"rptRevisaoSanitariaB2", "RMNRB2-revisao"},
    {"rptConferenciaSngpc", "RMNRA-sngpc"},
    {"rptConferenciaSngpcB2", "RMNRB2-sngpc"},
};

} // namespace

std::string proposedReportFileName(const std::string& reportName,
                                   const std::optional<Date>& month) {
    std::string base;
    for (const auto& named : kFileNames)
        if (named.report == reportName)
            base = named.file;
    if (base.empty())
        return reportName;
    if (!month)
        return base;
    char text[16];
    std::snprintf(text, sizeof text, "-%04d-%02d", month->year, month->month);
    return base + text;
}

std::string proposedReportFileName(const std::string& reportName, const ReportData& data) {
    return proposedReportFileName(reportName, data.month);
}

} // namespace rmnra
