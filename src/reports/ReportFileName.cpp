#include "ReportFileName.h"

#include "book/MonthTable.h"
#include "common/Text.h"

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
};

std::string textOf(const ReportTable& table, const char* column) {
    const int i = table.columnIndex(column);
    if (i < 0 || table.rows.empty())
        return {};
    const auto* text = std::get_if<std::string>(&table.rows.front()[static_cast<size_t>(i)]);
    return text ? *text : std::string();
}

} // namespace

std::string proposedReportFileName(const std::string& reportName, const std::string& mes,
                                   const std::string& exercicio) {
    std::string base;
    for (const auto& named : kFileNames)
        if (named.report == reportName)
            base = named.file;
    if (base.empty())
        return reportName;
    // Read as the preparation reads them, so the name carries the month the book was made of.
    const auto period = periodOfMonth(leftOf(mes, 10), leftOf(exercicio, 4));
    if (!period)
        return base;
    char month[16];
    std::snprintf(month, sizeof month, "-%04d-%02d", period->first.year, period->first.month);
    return base + month;
}

std::string proposedReportFileName(const std::string& reportName, const ReportData& data) {
    return proposedReportFileName(reportName, textOf(data.dadosGer, "MES"),
                                  textOf(data.dadosGer, "EXERCICIO"));
}

} // namespace rmnra
