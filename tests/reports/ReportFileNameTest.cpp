#include "reports/ReportFileName.h"

#include "BookFixture.h"
#include "book/BookKind.h"
#include "book/BookReports.h"
#include "review/RegulatoryReviewCommand.h"

#include <gtest/gtest.h>

using namespace rmnra;

namespace {

// A registration row naming the month.
ReportTable registrationOf(const char* mes, const char* exercicio) {
    return {{"MES", "EXERCICIO"}, {{std::string(mes), std::string(exercicio)}}};
}

} // namespace

// The names the "Salvar" dialog proposes for every report of both books, as the book and the
// review build their data.
TEST(ReportFileName, NamesWhatTheFileHoldsAndTheMonth) {
    const ReportTable march = registrationOf("MARCO", "2024");
    const ReportTable october = registrationOf("OUTUBRO", "2026");
    RegulatoryReviewResult review;
    review.input.registration = registrationOf("FEVEREIRO", "2024");
    const struct {
        ReportData data;
        const char* expected;
    } cases[] = {
        {bookReportData(bookKindA(), march, {}), "RMNRA-2024-03"},
        {regulatoryReviewReport(bookKindA(), review).data, "RMNRA-revisao-2024-02"},
        {bookReportData(bookKindB2(), october, {}), "RMNRB2-2026-10"},
        {regulatoryReviewReport(bookKindB2(), review).data, "RMNRB2-revisao-2024-02"},
        // No month: no date rather than a wrong one.
        {bookReportData(bookKindA(), registrationOf("", ""), {}), "RMNRA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedReportFileName("rptQualquer", c.data), c.expected) << c.expected;
    EXPECT_EQ(proposedReportFileName(bookKindA().detailFileStem, Date{2024, 1, 1}),
              "RMNRA-detalhamento-2024-01");
}

TEST(ReportFileName, DataWithoutAStemProposesTheReportsName) {
    ReportData data = test::bookData(1); // March 2026
    EXPECT_EQ(proposedReportFileName("rptOutro", data), "rptOutro");
    data.fileStem = "RMNRA";
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA-2026-03");
    data.month.reset();
    EXPECT_EQ(proposedReportFileName("rptOficial", data), "RMNRA");
}
