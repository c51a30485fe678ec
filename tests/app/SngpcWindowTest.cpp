// "Livros" › "Conferir com o SNGPC…": the files' dialog takes several files and starts where
// the last ones were chosen; the check's report goes to the preview; no file, no check.

#include "AppTestSupport.h"
#include "window/FormRelatAdministrativo.h"
#include "window/LoginPanel.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

namespace rmnra::test {
namespace {

class SngpcWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::WindowServices s;
        s.chooseSngpcFiles = [this](QWidget*, const QString& folder) {
            folders.push_back(folder);
            return chosen;
        };
        s.sngpcCheck = [this](UserInterface&,
                              const std::vector<std::string>& files) -> std::optional<ReportRun> {
            checked.push_back(files);
            return ReportRun{"rptConferenciaSngpc", {}};
        };
        s.reportRunner = [this](const std::string& name, const ReportData&, QWidget*) {
            shown.push_back(name);
        };
        window = std::make_unique<ui::FormRelatAdministrativo>(s);
        window->show();
        window->painelLogin()->hide();
        item = window->action(commands::CommandId::SngpcCheck);
    }

    RecordingSink sink;
    QStringList chosen;
    std::vector<QString> folders;
    std::vector<std::vector<std::string>> checked;
    std::vector<std::string> shown;
    std::unique_ptr<ui::FormRelatAdministrativo> window;
    QAction* item = nullptr;
};

TEST_F(SngpcWindowTest, ChosenFilesAreCheckedAndTheirFolderRemembered) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Conferir com o SNGPC…"));
    window->habilitaBotoesRelatorios();
    ASSERT_TRUE(item->isEnabled());

    item->trigger(); // the dialog cancelled: nothing checked, nothing said
    EXPECT_TRUE(checked.empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(sink.messages.isEmpty());

    chosen = {QStringLiteral("/meses/outubro/semana1.xml"),
              QStringLiteral("/meses/outubro/semana2.xml")};
    item->trigger();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0], (std::vector<std::string>{"/meses/outubro/semana1.xml",
                                                    "/meses/outubro/semana2.xml"}));
    EXPECT_EQ(shown, std::vector<std::string>{"rptConferenciaSngpc"});

    chosen.clear();
    item->trigger();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[2], QStringLiteral("/meses/outubro"));
}

} // namespace
} // namespace rmnra::test
