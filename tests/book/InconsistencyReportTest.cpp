#include "book/InconsistencyReport.h"

#include "RecordingUi.h"
#include "book/CheckBookRows.h"
#include "common/Cp1252Literal.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace rmnra {
namespace {

BookRow completeRow() {
    return {"D1",   "Diazepam", "-",      "CAP e 5 mg", "N1", Date{2024, 3, 1},
            "DR A", "CRM1",     "30 CAP", "30 CAP",     "01", "0002345",
            "1",    "CNPJ"};
}

TEST(InconsistencyReport, ChecksInOrderWithTheirLines) {
    const Date today{2024, 3, 10};
    InconsistencyReport report(today);
    BookRow complete = completeRow();
    BookRow empty;
    empty.ESTACAO = "02";
    empty.NPEDIDO = "77";
    empty.NFORMULA = "3";
    BookRow ahead = completeRow();
    ahead.DATA = Date{2024, 3, 11};
    ahead.QDE_PRESCRICAO = "05 CAP";
    ahead.QDE_DISPENSADA = "0 CAP";
    BookRow todayRow = completeRow();
    todayRow.DATA = today;
    todayRow.DCB = " "; // spaces are not empty
    BookRow odd = completeRow();
    odd.NPEDIDO = "12A";
    odd.NFORMULA = "";
    odd.CRM = "";

    EXPECT_EQ(report.check(complete), 0);
    EXPECT_EQ(report.check(empty), 8);
    EXPECT_EQ(report.check(ahead), 3);
    EXPECT_EQ(report.check(todayRow), 0);
    EXPECT_EQ(report.check(odd), 1);

    const std::vector<std::string> expected = {
        "RELATÓRIO DE ERROS DE CONSISTÊNCIA"_cp1252,
        "==================================",
        "  ",
        "02.77.3 \"DCB\" não encontrado"_cp1252,
        "02.77.3 \"Descrição\" não encontrada"_cp1252,
        "02.77.3 \"Medicamento\" não encontrado"_cp1252,
        "02.77.3 \"Apresentação\" não encontrada"_cp1252,
        "02.77.3 \"Nº Notificação\" não encontrado"_cp1252,
        "02.77.3 \"Data Prescrição\" não informada."_cp1252,
        "02.77.3 \"Médico\" não encontrado"_cp1252,
        "02.77.3 \"CRM\" não encontrado"_cp1252,
        "01.2345.1 \"Data Prescrição\" maior que a data atual."_cp1252,
        "01.2345.1 \"Qde. Prescrita\" não encontrada"_cp1252,
        "01.2345.1 \"Qde. Dispensada\" não encontrada"_cp1252,
        "01.12A. \"CRM\" não encontrado"_cp1252,
    };
    EXPECT_EQ(report.lines(), expected);
    EXPECT_EQ(report.errorCount(), 12);
}

class CheckBookRowsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ORVANTIS_HOME", dir.folder().c_str(), 1); }
    void TearDown() override { unsetenv("ORVANTIS_HOME"); }
    std::string fileBytes() {
        std::ifstream in(dir.folder() + "DM.RMNRA.TXT", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    test::TempDir dir;
    test::RecordingUi ui;
};

TEST_F(CheckBookRowsTest, ProblemsAreSavedWithCrLfAndShown) {
    BookRow row = completeRow();
    row.MEDICO = "";
    auto outcome =
        checkBookRows({completeRow(), row}, 2, ui, {.kind = bookKindA(), .processEvents = true});
    EXPECT_EQ(outcome.errorCount, 1);
    EXPECT_EQ(fileBytes(), "RELATÓRIO DE ERROS DE CONSISTÊNCIA\r\n"
                           "==================================\r\n"
                           "  \r\n"
                           "01.2345.1 \"Médico\" não encontrado\r\n"_cp1252);
    ASSERT_EQ(ui.inconsistencyPanels.size(), 1u);
    EXPECT_EQ(ui.inconsistencyPanels[0], outcome.lines);
    EXPECT_EQ(ui.labels.back(), "Verificando Inconsistência"_cp1252);
    EXPECT_EQ(ui.maxima.back(), 2);
    EXPECT_EQ(ui.positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ui.pendingEventCalls, 2);
}

TEST_F(CheckBookRowsTest, NoProblemLeavesAnEarlierFileAndShowsNothing) {
    dir.write("DM.RMNRA.TXT", "older report\r\n");
    auto outcome =
        checkBookRows({completeRow()}, 1, ui, {.kind = bookKindA(), .processEvents = false});
    EXPECT_EQ(outcome.errorCount, 0);
    EXPECT_EQ(outcome.lines.size(), 3u);
    EXPECT_EQ(fileBytes(), "older report\r\n");
    EXPECT_TRUE(ui.inconsistencyPanels.empty());
    EXPECT_EQ(ui.pendingEventCalls, 0);

    // No rows at all: the title lines only, nothing saved.
    outcome = checkBookRows({}, 0, ui, {.kind = bookKindA(), .processEvents = true});
    EXPECT_EQ(outcome.lines.size(), 3u);
    EXPECT_EQ(fileBytes(), "older report\r\n");
}

TEST_F(CheckBookRowsTest, AnUnwritableFileIsAnError) {
    setenv("ORVANTIS_HOME", (dir.folder() + "missing/").c_str(), 1);
    BookRow row = completeRow();
    row.DCB = "";
    EXPECT_THROW(checkBookRows({row}, 1, ui, {.kind = bookKindA(), .processEvents = true}),
                 std::runtime_error);
    EXPECT_TRUE(ui.inconsistencyPanels.empty());
}

} // namespace
} // namespace rmnra
