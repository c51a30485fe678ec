// "Revisão Sanitária" in the window: the menu item waits for a prepared book, and after
// "Preparar Livro" the window announces the review's findings once, after the book.

#include "AppTestSupport.h"
#include "review/RegulatoryReviewCommand.h"
#include "window/FormRelatAdministrativo.h"
#include "window/LoginPanel.h"

#include <QAction>
#include <gtest/gtest.h>

namespace rmnra::test {
namespace {

class ReviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::WindowServices s;
        s.preparations[commands::CommandId::PrepareBook] =
            [this](UserInterface&,
                   const ui::WindowServices::ReportShow& show) -> std::optional<size_t> {
            events.push_back("prepare");
            if (!prepared)
                return std::nullopt;
            show(ReportRun{"rptOficial", {}});
            events.push_back("count");
            return findings;
        };
        s.reportRunner = [this](const std::string& name, const ReportData&, QWidget*) {
            events.push_back(name);
        };
        s.commands[commands::CommandId::RegulatoryReview] =
            [this](UserInterface&) -> std::optional<ReportRun> {
            events.push_back("review");
            return std::nullopt;
        };
        s.reviewQuestion = &reviewOfferQuestion;
        window = std::make_unique<ui::FormRelatAdministrativo>(s);
        window->show();
        window->painelLogin()->hide();
        item = window->action(commands::CommandId::RegulatoryReview);
    }

    RecordingSink sink;
    std::vector<std::string> events;
    bool prepared = true;
    size_t findings = 3;
    std::unique_ptr<ui::FormRelatAdministrativo> window;
    QAction* item = nullptr;
};

TEST_F(ReviewWindowTest, TheItemWaitsForAPreparedBook) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Revisão Sanitária"));
    EXPECT_FALSE(item->isEnabled());
    window->LivroOficial1Click(); // another book command enables the buttons, not the review
    EXPECT_FALSE(item->isEnabled());
    prepared = false; // a refused month prepares nothing
    window->actPrepararLivroExecute();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(sink.questions.isEmpty());
    prepared = true;
    window->actPrepararLivroExecute();
    EXPECT_TRUE(item->isEnabled());
    events.clear();
    item->trigger();
    EXPECT_EQ(events, std::vector<std::string>{"review"});
}

TEST_F(ReviewWindowTest, AfterTheBookOneQuestionOffersTheReview) {
    sink.answer = true;
    window->actPrepararLivroExecute();
    EXPECT_EQ(events, (std::vector<std::string>{"prepare", "rptOficial", "count", "review"}));
    ASSERT_EQ(sink.questions.size(), 1);
    EXPECT_EQ(sink.questions[0],
              QStringLiteral("A Revisão Sanitária encontrou 3 pendências no livro preparado.\n"
                             "Deseja abrir a Revisão Sanitária para ver as pendências?"));
    EXPECT_TRUE(sink.messages.isEmpty());

    events.clear();
    sink.answer = false;
    window->actPrepararLivroExecute();
    EXPECT_EQ(events, (std::vector<std::string>{"prepare", "rptOficial", "count"}));

    events.clear();
    findings = 0; // nothing found: nothing said
    window->actPrepararLivroExecute();
    EXPECT_EQ(sink.questions.size(), 2);
    EXPECT_TRUE(sink.messages.isEmpty());
}

} // namespace
} // namespace rmnra::test
