// Faults around the book preparation, against real databases: a server that stops part-way,
// a row another program holds locked, a consistency report that cannot be written. Each
// test ends by reading the tables back row by row.

#include "MonthFixture.h"
#include "book/BookFate.h"
#include "book/InconsistencyReport.h"
#include "book/PrepareBook.h"
#include "book/RebuildRetry.h"
#include "common/Cp1252Literal.h"
#include "data/DatabaseNames.h"
#include "data/Session.h"
#include "data/fb/Error.h"
#include "data/tables/BookTable.h"
#include "settings/AppSettings.h"
#include "support/FileSizeLimit.h"
#include "support/FirebirdServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace rmnra {
namespace {

using test::kCnpj;
using test::kOtherCnpj;
using test::query;

// Runs a hook from inside the walk, as a click would while the window processes events, or
// when the label names an order (the month is read by then).
class HookedUi : public test::RecordingUi {
public:
    std::function<void()> onEvents;
    std::function<void(const std::string&)> onLabel;
    void processPendingEvents() override {
        RecordingUi::processPendingEvents();
        if (onEvents)
            onEvents();
    }
    void label(const std::string& text) override {
        RecordingUi::label(text);
        if (onLabel)
            onLabel(text);
    }
};

const char* const kBookSql =
    "select CNPJ, DCB, DESCRICAO, NUMERONOTIFICACAO, QDE_PRESCRICAO, ESTACAO, "
    "NPEDIDO, NFORMULA from RMNRB2 order by CNPJ, ESTACAO, NPEDIDO, DCB";
const char* const kFormulasSql = "select ESTACAO, NPEDIDO, NFORMULA, QDECAPSULAS, "
                                 "QDE_CAPS_PRESCRITA from PEDIFORM order by 1, 2, 3";

// Six orders of one capsule formula each, none with its prescribed quantity, and an old
// book row of this pharmacy and of another one.
void fillMonth(fb::Attachment& main) {
    test::SuiteData s(main);
    s.registration(kCnpj, "MARÇO"_cp1252, "2024");
    s.catalogue("DIAZ", "S", "A", "D01");
    s.dcb("D01", "Diazepam");
    for (int n = 1; n <= 6; ++n) {
        s.order("01", n, {2024, 3, n}, "Pedido", "DR A", "CRM1");
        s.formula("01", n, 1, "CAPSULA", 30 + n, nullptr, "N" + std::to_string(n),
                  Date{2024, 3, n});
        s.component("01", n, 1, "DIAZEPAM", "DIAZ", 5.0, "mg");
    }
    s.bookRow(kCnpj, "OLD");
    s.bookRow(kOtherCnpj, "OTHER");
    s.commit();
}

// The rows a successful preparation of fillMonth leaves, row by row.
std::vector<fb::Row> preparedBook() {
    std::vector<fb::Row> rows;
    for (int n = 1; n <= 6; ++n) {
        const std::string caps = std::to_string(30 + n) + " CAP";
        rows.push_back({kCnpj, "D01", "Diazepam", "N" + std::to_string(n), caps, "01",
                        std::to_string(n), "1"});
    }
    rows.push_back({kOtherCnpj, "OTHER", "old row", nullptr, nullptr, nullptr, nullptr, nullptr});
    return rows;
}

std::vector<fb::Row> correctedFormulas() {
    std::vector<fb::Row> rows;
    for (int n = 1; n <= 6; ++n)
        rows.push_back({"01", n, 1, 30 + n, 30 + n});
    return rows;
}

// Values read back compare by their text, so a row can be written as literals.
std::vector<std::vector<std::string>> asText(const std::vector<fb::Row>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) {
        std::vector<std::string> line;
        for (const auto& v : r)
            line.push_back(v.isNull()   ? "<null>"
                           : v.isText() ? v.text()
                                        : std::to_string(v.integerOr()));
        out.push_back(line);
    }
    return out;
}

// The sentence before the engine's text, and the engine's text after it.
std::string firstLine(const std::string& message) {
    return message.substr(0, message.find('\r'));
}
const std::string kLeftAsItWas = "O livro não foi gravado e ficou como estava: a conexão "
                                 "com o servidor foi perdida."_cp1252;
const std::string kStoredThenLost =
    "O livro foi gravado, mas depois a conexão com o servidor foi perdida."_cp1252;

class ServerStopTest : public ::testing::Test {
protected:
    ServerStopTest() : server("rmnra-fault-5T") {
        setenv("ISC_USER", "SYSDBA", 1);
        setenv("ISC_PASSWORD", server.password().c_str(), 1);
        setenv("ORVANTIS_HOME", server.dataFolder().c_str(), 1);
        setenv("ORVANTIS_SERVER_HOME", server.dataFolder().c_str(), 1);
        settings.CentralServerIp = server.host();
        std::filesystem::create_directories(server.dataFolder() + "dados");
        createMainDatabase(fb::Client::load(fb::kClientLibraryName), mainDatabaseName(settings),
                           false)
            .detach();
    }
    ~ServerStopTest() override {
        for (auto v : {"ISC_USER", "ISC_PASSWORD", "ORVANTIS_HOME", "ORVANTIS_SERVER_HOME"})
            unsetenv(v);
    }

    test::FirebirdServer server;
    AppSettings settings;
};

TEST_F(ServerStopTest, TheOldBookSurvivesAndTheSameSessionPreparesOnceTheServerIsBack) {
    Session session(settings, fb::kClientLibraryName);
    fillMonth(session.dm.attachment());
    const auto bookBefore = asText(query(session.dm.attachment(), kBookSql));
    const auto formulasBefore = asText(query(session.dm.attachment(), kFormulasSql));

    // A transaction another part of the program still holds when the connection is lost.
    std::optional<fb::Transaction> held(session.dm.attachment().startTransaction());
    held->query("select count(*) from DCB");

    HookedUi ui;
    ui.onEvents = [&] {
        if (ui.pendingEventCalls == 3)
            server.stop();
    };
    {
        BookContext ctx{session.dm.attachment(), kCnpj, "", ui};
        try {
            prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
            ADD_FAILURE() << "a stopped server went unnoticed";
        } catch (const BookCommandError& e) {
            EXPECT_EQ(e.fate(), BookFate::LeftAsItWas);
            EXPECT_TRUE(e.connectionLost());
            EXPECT_EQ(firstLine(e.what()), kLeftAsItWas) << e.what();
        }
    }
    EXPECT_TRUE(ui.reports.empty());

    // While the server is away the session reports the connection error, and stays usable.
    EXPECT_THROW(session.dm.attachment(), fb::Error);

    ui.onEvents = nullptr;
    server.start();
    fb::Attachment& again = session.dm.attachment();
    EXPECT_THROW(held->commit(), fb::Error); // gone with the old connection, and says so
    held.reset();
    EXPECT_EQ(asText(query(again, kBookSql)), bookBefore);
    EXPECT_EQ(asText(query(again, kFormulasSql)), formulasBefore);

    BookContext ctx{again, kCnpj, "", ui};
    const auto prepared = prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
    ASSERT_TRUE(prepared);
    ui.show(prepared->officialBook);
    EXPECT_EQ(asText(query(again, kBookSql)), asText(preparedBook()));
    EXPECT_EQ(asText(query(again, kFormulasSql)), asText(correctedFormulas()));
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].name, "rptOficial");
}

// The server goes once the book is committed, while its rows are checked: the book is the
// new one, and the message says it was stored.
TEST_F(ServerStopTest, AServerLostAfterTheCommitSaysTheBookWasStored) {
    Session session(settings, fb::kClientLibraryName);
    fillMonth(session.dm.attachment());
    HookedUi ui;
    ui.onLabel = [&](const std::string& label) {
        if (label == "Verificando Inconsistência"_cp1252)
            server.stop();
    };
    {
        BookContext ctx{session.dm.attachment(), kCnpj, "", ui};
        try {
            prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
            ADD_FAILURE() << "a stopped server went unnoticed";
        } catch (const BookCommandError& e) {
            EXPECT_EQ(e.fate(), BookFate::Stored);
            EXPECT_EQ(firstLine(e.what()), kStoredThenLost) << e.what();
            EXPECT_GT(std::string(e.what()).size(), kStoredThenLost.size() + 1); // engine text
        }
    }
    server.start();
    fb::Attachment& again = session.dm.attachment();
    EXPECT_EQ(asText(query(again, kBookSql)), asText(preparedBook()));
    EXPECT_EQ(asText(query(again, kFormulasSql)), asText(correctedFormulas()));
}

// The turns lost to other preparations of the book and the changes met in the formulas are
// counted apart: a preparation that waited behind three others may still meet an edited
// formula. Each kind ends with its own message once its bound is reached.
TEST(RetryOnConcurrentUpdate, TurnsAndChangesHaveBoundsOfTheirOwn) {
    const fb::Error conflict("deadlock", 335544336L, "40001", false, {335544336L, 335544451L});
    // Script of what each attempt meets: 'T' a turn lost, 'C' a conflict, '.' success.
    struct Case {
        std::string script;
        int attempts;    // attempts made
        std::string end; // "" stored, else the message's first words
    };
    const std::string turns = "O livro não foi gravado por esta estação: outra estação"_cp1252;
    const std::string changes = "O livro não foi gravado: outro programa"_cp1252;
    const std::vector<Case> cases = {
        {"TTTCCCC.", 8, ""},
        {"TTTTTTTTTT", kBookTurnAttempts, turns},
        {"CCCCC", kRebuildAttempts, changes},
        {"CTCTCTCTC", 9, changes},
    };
    for (const Case& c : cases) {
        int n = 0;
        std::string end;
        try {
            retryOnConcurrentUpdate([&] {
                const char step = c.script.at(n++);
                if (step == 'T')
                    throw PreparedElsewhereMeanwhile();
                if (step == 'C')
                    throw conflict;
            });
        } catch (const std::runtime_error& e) {
            end = e.what();
        }
        EXPECT_EQ(n, c.attempts) << c.script;
        EXPECT_EQ(end.substr(0, c.end.size()), c.end) << c.script << ": " << end;
        EXPECT_EQ(end.empty(), c.end.empty()) << c.script << ": " << end;
    }
}

class FaultPrepareBookTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        fillMonth(db.main());
    }
    void TearDown() override { unsetenv("ORVANTIS_HOME"); }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    HookedUi ui;
};

TEST_F(FaultPrepareBookTest, ALockedFormulaIsWaitedForAndWhatTheOtherProgramDecidedKept) {
    struct Case {
        bool commits;
        std::string prescribed; // order 3 afterwards
    };
    // Committed, the other program's quantity stands and the book prints it; rolled back,
    // the formula is corrected as any other.
    for (const Case& c : {Case{true, "90"}, Case{false, "33"}}) {
        test::execute(db.main(), "update PEDIFORM set QDE_CAPS_PRESCRITA = null");
        fb::Attachment other = db.attachMainAgain();
        auto otherTx = std::make_unique<fb::Transaction>(other.startTransaction());
        otherTx->execute("update PEDIFORM set QDE_CAPS_PRESCRITA = 90 where ESTACAO = '01' and "
                         "NPEDIDO = 3 and NFORMULA = 1");
        auto finisher = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            if (c.commits)
                otherTx->commit();
            else
                otherTx->rollback();
        });

        const auto started = std::chrono::steady_clock::now();
        BookContext ctx = context();
        const auto prepared = prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
        ASSERT_TRUE(prepared);
        ui.show(prepared->officialBook);
        const auto waited = std::chrono::steady_clock::now() - started;
        finisher.get();
        EXPECT_GE(waited, std::chrono::milliseconds(900)) << c.commits;

        auto book = preparedBook();
        book[2][4] = c.prescribed + " CAP";
        auto formulas = correctedFormulas();
        formulas[2][4] = std::stoi(c.prescribed);
        EXPECT_EQ(asText(query(db.main(), kBookSql)), asText(book)) << c.commits;
        EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(formulas)) << c.commits;
    }
}

// Two workstations prepare the pharmacy's book at once, over an empty book and over an old
// one: the second waits for the first before it reads the month, then does its work from a
// fresh read. One whole book, whichever ends last.
TEST_F(FaultPrepareBookTest, ASecondPreparationWaitsForTheFirstAndOneWholeBookIsLeft) {
    for (const bool emptyBook : {true, false}) {
        if (emptyBook)
            test::execute(db.main(), "delete from RMNRB2 where CNPJ = ?", {kCnpj});
        fb::Attachment other = db.attachMainAgain();
        HookedUi otherUi;
        std::atomic<bool> firstGoesOn{false};
        std::atomic<bool> secondReadBeforeIt{false};
        otherUi.onLabel = [&](const std::string& label) {
            if (label == "Verificando Pedidos" && !firstGoesOn)
                secondReadBeforeIt = true;
        };
        std::future<std::optional<PreparedBook>> second;
        ui.onLabel = [&](const std::string& label) {
            if (label != "Verificando Pedidos" || second.valid())
                return;
            second = std::async(std::launch::async, [&] {
                BookContext ctx{other, kCnpj, "", otherUi};
                return prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
            });
            // Long enough for the second one to be waiting when the first one stores.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            firstGoesOn = true; // on to its store and commit
        };
        BookContext ctx = context();
        const auto first = prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
        ui.onLabel = nullptr;
        ASSERT_TRUE(first) << emptyBook;
        ASSERT_TRUE(second.valid()) << emptyBook;
        const auto last = second.get();
        ASSERT_TRUE(last) << emptyBook;
        // It read the month once, after the first one's book was stored.
        EXPECT_FALSE(secondReadBeforeIt) << emptyBook;
        EXPECT_EQ(std::count(otherUi.labels.begin(), otherUi.labels.end(), "Verificando Pedidos"),
                  1)
            << emptyBook;
        EXPECT_EQ(last->rows.size(), 6u) << emptyBook;
        EXPECT_EQ(asText(query(db.main(), kBookSql)), asText(preparedBook())) << emptyBook;
        EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(correctedFormulas())) << emptyBook;
    }
}

TEST_F(FaultPrepareBookTest, AQuantityCommittedAfterTheMonthWasReadIsKeptAndPrinted) {
    // Another program of the suite types the prescribed quantity of order 3 and commits it
    // while the walk runs, after the formulas were read without it.
    fb::Attachment other = db.attachMainAgain();
    int commits = 0;
    ui.onLabel = [&](const std::string& label) {
        if (label == "Pedido 01.1" && commits++ == 0)
            test::execute(other, "update PEDIFORM set QDE_CAPS_PRESCRITA = 90 where ESTACAO = "
                                 "'01' and NPEDIDO = 3 and NFORMULA = 1");
    };
    BookContext ctx = context();
    const auto prepared = prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
    ASSERT_TRUE(prepared);
    ui.show(prepared->officialBook);
    EXPECT_EQ(commits, 2); // the walk was done again from a fresh read

    auto book = preparedBook();
    book[2][4] = "90 CAP";
    auto formulas = correctedFormulas();
    formulas[2][4] = 90;
    EXPECT_EQ(asText(query(db.main(), kBookSql)), asText(book));
    EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(formulas));
    // The printed book is the stored one.
    ASSERT_EQ(ui.reports.size(), 1u);
    const ReportTable& printed = ui.reports[0].data.at("RMNRB2");
    const int column = printed.columnIndex("QDE_PRESCRICAO");
    ASSERT_GE(column, 0);
    std::vector<std::string> quantities;
    for (const auto& r : printed.rows)
        quantities.push_back(std::get<std::string>(r[column]));
    EXPECT_EQ(std::count(quantities.begin(), quantities.end(), "90 CAP"), 1) << quantities.size();
}

TEST_F(FaultPrepareBookTest, FormulasChangedAtEveryAttemptEndInAnErrorWithNothingWritten) {
    const auto bookBefore = asText(query(db.main(), kBookSql));
    // At each attempt another formula of the month receives its quantity meanwhile.
    fb::Attachment other = db.attachMainAgain();
    int attempts = 0;
    ui.onLabel = [&](const std::string& label) {
        if (label == "Pedido 01.1" && ++attempts <= 6)
            test::execute(other, "update PEDIFORM set QDE_CAPS_PRESCRITA = 90 where NPEDIDO = ?",
                          {attempts});
    };
    BookContext ctx = context();
    try {
        prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
        ADD_FAILURE() << "a book that never matched its formulas was stored";
    } catch (const ConcurrentChangeError& e) {
        EXPECT_NE(std::string(e.what()).find("outro programa"), std::string::npos) << e.what();
    }
    EXPECT_EQ(attempts, 5);
    EXPECT_EQ(asText(query(db.main(), kBookSql)), bookBefore);
    std::vector<fb::Row> formulas;
    for (int n = 1; n <= 6; ++n)
        formulas.push_back({"01", n, 1, 30 + n, n <= 5 ? fb::Value(90) : fb::Value()});
    EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(formulas));
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(FaultPrepareBookTest, AnUnwritableReportFileNamesItsPathAfterTheBookIsStored) {
    // A report with problems: the notification of order 2 is missing.
    test::execute(db.main(), "update PEDIFORM set NUMERONOTIFICACAO = null where NPEDIDO = 2");
    // Root writes into read-only folders: a missing folder, and a file in the folder's place.
    const std::string blocked = db.suiteFolder() + "bloqueado";
    std::ofstream(blocked) << "x";
    for (const std::string& folder : {db.suiteFolder() + "nao-existe", blocked}) {
        setenv("ORVANTIS_HOME", folder.c_str(), 1);
        BookContext ctx = context();
        try {
            prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
            ADD_FAILURE() << "the report file was written in " << folder;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + folder + "/DM.RMNRA.TXT\""),
                      std::string::npos)
                << e.what();
        }
    }
    auto book = preparedBook();
    book[1][3] = "";
    EXPECT_EQ(asText(query(db.main(), kBookSql)), asText(book));
    EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(correctedFormulas()));
    EXPECT_TRUE(ui.inconsistencyPanels.empty());
}

TEST_F(FaultPrepareBookTest, AFullDiskKeepsTheEarlierReportWholeAndTheBookStored) {
    test::execute(db.main(), "update PEDIFORM set NUMERONOTIFICACAO = null");
    const std::string path = consistencyReportPath(bookKindA());
    const std::vector<std::string> earlier = {"RELATÓRIO ANTERIOR"_cp1252, "01.9.1 linha antiga"};
    writeReportFile(path, earlier);

    // The disk fills once the book is stored, while the rows are checked: room for the
    // title lines of the report, not for its six problem lines.
    std::optional<test::FileSizeLimit> disk;
    ui.onEvents = [&] {
        if (!disk && ui.labels.back() == "Verificando Inconsistência"_cp1252)
            disk.emplace(120);
    };
    BookContext ctx = context();
    try {
        prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31});
        ADD_FAILURE() << "a report that did not fit was taken as written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
    ASSERT_TRUE(disk.has_value());
    disk.reset();
    EXPECT_EQ(readReportFile(path), earlier);
    for (const auto& entry : std::filesystem::directory_iterator(db.suiteFolder()))
        EXPECT_FALSE(entry.is_regular_file() && entry.path().filename() != "DM.RMNRA.TXT")
            << "left behind: " << entry.path();
    EXPECT_TRUE(ui.inconsistencyPanels.empty());

    auto book = preparedBook();
    for (int n = 0; n < 6; ++n)
        book[n][3] = "";
    EXPECT_EQ(asText(query(db.main(), kBookSql)), asText(book));
    EXPECT_EQ(asText(query(db.main(), kFormulasSql)), asText(correctedFormulas()));
}

} // namespace
} // namespace rmnra
