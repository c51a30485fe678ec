#include "reports/ReportFileName.h"

#include "BookFixture.h"

#include <gtest/gtest.h>

using namespace rmnra;

TEST(ReportFileName, NamesWhatTheFileHoldsAndTheBooksMonth) {
    const struct {
        const char* report;
        const char* mes;
        const char* exercicio;
        const char* expected;
    } cases[] = {
        {"rptOficial", "MARCO", "2024", "RMNRA-2024-03"},
        {"rptOficial", "MAR\xC7O", "2024", "RMNRA-2024-03"},
        {"rptOficialSemMovimentacao", "DEZEMBRO", "2023", "RMNRA-2023-12"},
        {"rptDetalha", "JANEIRO", "2024", "RMNRA-detalhamento-2024-01"},
        {"rptRevisaoSanitaria", "FEVEREIRO", "2024", "RMNRA-revisao-2024-02"},
        // Read as the preparation reads them: the first 10 and 4 characters.
        {"rptOficial", "OUTUBRO", "20261", "RMNRA-2026-10"},
        // No month the preparation knows: no date rather than a wrong one.
        {"rptOficial", "marco", "2024", "RMNRA"},
        {"rptDetalha", "", "", "RMNRA-detalhamento"},
        {"rptOficial", "MAIO", "ano", "RMNRA"},
        // A two-digit year is read as the preparation reads it.
        {"rptOficial", "MAIO", "24", "RMNRA-2024-05"},
        {"rptOutro", "MAIO", "2024", "rptOutro"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedReportFileName(c.report, c.mes, c.exercicio), c.expected)
            << c.report << " " << c.mes << " " << c.exercicio;
}

TEST(ReportFileName, ReadsTheRegistrationRowOfTheReportsData) {
    ReportData data;
    data.dadosGer = test::dadosGerTable(); // MARCO 2026
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA-2026-03");
    data.dadosGer.rows.clear();
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA");
}
