#pragma once

#include "common/ReportData.h"

#include <string>

namespace rmnra {

// The file name the "Salvar" dialog proposes for a report, without extension: what the file
// holds and the book's month, taken from MES and EXERCICIO of the registration row the
// report prints in its header ("RMNRA-2024-03" for the official book of March 2024,
// "RMNRA-detalhamento-2024-03" for the listing, "RMNRA-revisao-2024-03" for the review).
// Without a month those rows name, the name has no date; a report of another name proposes
// its own name.
std::string proposedReportFileName(const std::string& reportName, const std::string& mes,
                                   const std::string& exercicio);

// The same from the first registration row of the report's data.
std::string proposedReportFileName(const std::string& reportName, const ReportData& data);

} // namespace rmnra
