#include "window/InconsistencyPanel.h"

#include "WindowHarness.h"
#include "commands/InconsistencyReportFile.h"
#include "common/Cp1252Literal.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace rmnra::test {
namespace {

using InconsistencyTest = WindowTest;

TEST_F(InconsistencyTest, MissingReportDoesNothing) {
    window->actInconsistenciasExecute();
    EXPECT_FALSE(window->pnl1()->isVisible());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(InconsistencyTest, ReportIsShownLineByLineAndOffersTheCorrection) {
    db.dir().write("DM.RMNRA.TXT", "INCONSISTÊNCIAS\r\nPedido 01/15\r\n\r\nfim\r\n"_cp1252);
    login().hide();
    window->actInconsistenciasExecute();
    ui::InconsistencyPanel& panel = *window->pnl1();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.geometry(), QRect(141, 15, 537, 442));
    EXPECT_EQ(panel.textBox()->toPlainText(), "INCONSISTÊNCIAS\nPedido 01/15\n\nfim");
    EXPECT_TRUE(panel.textBox()->hasFocus());

    EXPECT_EQ(panel.correctionItem()->text(), "Acertar Qde. Caps. Prescrita");
    panel.correctionItem()->trigger();
    EXPECT_EQ(corrections, 1);
    EXPECT_TRUE(panel.isVisible()); // the correction leaves the panel open

    // Edits are never saved: closing keeps them, opening again reloads the file.
    panel.textBox()->setPlainText("editado");
    QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    window->actInconsistenciasExecute();
    EXPECT_TRUE(panel.textBox()->toPlainText().startsWith("INCONSIST"));
}

// After the B2 book, the panel shows its report; the "A" book's before any book and after it.
TEST_F(InconsistencyTest, ShowsTheReportOfTheBookPreparedLast) {
    db.dir().write("DM.RMNRA.TXT", "LIVRO A\r\n");
    db.dir().write("DM.RMNRB2.TXT", "LIVRO B2\r\n");
    login().hide();
    window->actInconsistenciasExecute();
    EXPECT_EQ(window->pnl1()->textBox()->toPlainText(), "LIVRO A");
    books.prepared(bookKindB2(), {});
    window->actInconsistenciasExecute();
    EXPECT_EQ(window->pnl1()->textBox()->toPlainText(), "LIVRO B2");
    books.prepared(bookKindA(), {});
    window->actInconsistenciasExecute();
    EXPECT_EQ(window->pnl1()->textBox()->toPlainText(), "LIVRO A");
}

TEST_F(InconsistencyTest, EmptyReportFileOpensThePanelWithAnEmptyText) {
    db.dir().write("DM.RMNRA.TXT", "");
    login().hide();
    window->pnl1()->textBox()->setPlainText("anterior");
    window->actInconsistenciasExecute();
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front().message.toStdString();
    ASSERT_TRUE(window->pnl1()->isVisible());
    EXPECT_TRUE(window->pnl1()->textBox()->toPlainText().isEmpty());
}

TEST(InconsistencyReportFile, LinesEndAtCrLfOrLf) {
    TempDir dir;
    dir.write("r.txt", "a\r\nb\nc");
    EXPECT_EQ(readInconsistencyReport(dir.folder() + "r.txt"),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(readInconsistencyReport(dir.folder() + "none.txt").has_value());
    dir.write("empty.txt", "");
    EXPECT_EQ(readInconsistencyReport(dir.folder() + "empty.txt"), std::vector<std::string>{});
    // A folder in the file's place cannot be read: an error, not an empty report.
    std::filesystem::create_directory(dir.path() / "dir.txt");
    EXPECT_THROW(readInconsistencyReport(dir.folder() + "dir.txt"), std::runtime_error);
}

} // namespace
} // namespace rmnra::test
