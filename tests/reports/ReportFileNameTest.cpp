#include "reports/ReportFileName.h"

#include "BookFixture.h"

#include <gtest/gtest.h>

using namespace rmnra;

TEST(ReportFileName, NamesWhatTheFileHoldsAndTheMonth) {
    const struct {
        const char* report;
        std::optional<Date> month;
        const char* expected;
    } cases[] = {
        {"rptOficial", Date{2024, 3, 1}, "RMNRA-2024-03"},
        {"rptOficialSemMovimentacao", Date{2023, 12, 1}, "RMNRA-2023-12"},
        {"rptDetalha", Date{2024, 1, 1}, "RMNRA-detalhamento-2024-01"},
        {"rptRevisaoSanitaria", Date{2024, 2, 1}, "RMNRA-revisao-2024-02"},
        {"rptOficialB2", Date{2026, 10, 1}, "RMNRB2-2026-10"},
        {"rptOficialB2SemMovimentacao", Date{2026, 10, 1}, "RMNRB2-2026-10"},
        {"rptRevisaoSanitariaB2", Date{2026, 10, 1}, "RMNRB2-revisao-2026-10"},
        {"rptConferenciaSngpc", Date{2026, 10, 1}, "RMNRA-sngpc-2026-10"},
        {"rptConferenciaSngpcB2", Date{2026, 10, 1}, "RMNRB2-sngpc-2026-10"},
        // No month: no date rather than a wrong one.
        {"rptOficial", std::nullopt, "RMNRA"},
        {"rptDetalha", std::nullopt, "RMNRA-detalhamento"},
        {"rptOutro", Date{2024, 5, 1}, "rptOutro"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedReportFileName(c.report, c.month), c.expected) << c.report;
}

TEST(ReportFileName, ReadsTheMonthOfTheReportsData) {
    ReportData data = test::bookData(1); // March 2026
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA-2026-03");
    data.month.reset();
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA");
}
