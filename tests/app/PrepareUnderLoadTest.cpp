// "Preparar Livro" as a pharmacy with a central server runs it: the real program, several
// copies at once from two workstations, while another program keeps editing the month's
// formulas; and the server killed part-way through a preparation.
#include "data/DatabaseNames.h"
#include "data/Session.h"
#include "data/fb/Client.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "settings/AppSettings.h"
#include "support/FirebirdServer.h"
#include "support/ProgramCopy.h"
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rmnra {
namespace {

namespace fs = std::filesystem;
using test::fileText;

const char* const kCnpj = "11222333000181"; // the demonstration pharmacy
// A figure of the test, or the heavier one scripts/load gives in the environment.
int figure(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : otherwise;
}
// The demonstration month, copied this many times over: long enough a preparation that the
// programs started together overlap, short enough for a test.
const int kMonthCopies = figure("RMNRA_LOAD_MONTH_COPIES", 4);
const int kRounds = figure("RMNRA_LOAD_ROUNDS", 3);
const int kProgramsPerWorkstation = figure("RMNRA_LOAD_PROGRAMS", 2);

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A program started and not yet waited for.
struct Running {
    pid_t pid = -1;
    std::string out;
    std::string err;
};

using Rows = std::vector<std::vector<std::string>>;

class PrepareUnderLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new test::FirebirdServer("rmnra-load-3W");
        dir_ = new test::TempDir;
        program_ = test::copyProgramBesideSettings(*dir_, RMNRA_TEST_BINARY_DIR);
        suite_ = server_->dataFolder() + "suite/";
        const Outcome created = wait(start({"create-suite", suite_, "--demo"}, "", "create"));
        ASSERT_EQ(created.status, 0) << created.err;
        // The second workstation: user HELENA at station 10, with a work area of its own.
        fs::create_directories(suite_ + "interfac10");
        fs::copy_file(suite_ + "interfac01/orvantis.bd", suite_ + "interfac10/orvantis.bd");
        dir_->write("bin/ORVANTIS.INI",
                    "IP DO SERVIDOR CENTRAL.........................: " + server_->host() + "\r\n");
        for (const auto& [name, value] : {std::pair{"ISC_USER", "SYSDBA"},
                                          {"ISC_PASSWORD", server_->password().c_str()},
                                          {"ORVANTIS_HOME", suite_.c_str()},
                                          {"ORVANTIS_SERVER_HOME", suite_.c_str()}})
            setenv(name, value, 1);
        settings_.CentralServerIp = server_->host();
        Session session(settings_, fb::kClientLibraryName);
        fb::Attachment& db = session.dm.attachment();
        execute(db, "update ESTACOES set ESTACAO = '10' where upper(USUARIO) = 'HELENA'");
        growMonth(db);
        // The formulas the preparation corrects, to make them due again before each round.
        db.executeImmediate("create table DUE_AGAIN (ESTACAO varchar(10), NPEDIDO integer, "
                            "NFORMULA integer, QDE integer)");
        execute(db, "insert into DUE_AGAIN select ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA "
                    "from PEDIFORM where QDE_CAPS_PRESCRITA is null or QDE_CAPS_PRESCRITA <= 0");

        const Outcome quiet = wait(start({"prepare", "--user", "DEMO"}, "1234", "quiet"));
        ASSERT_EQ(quiet.status, 0) << quiet.err;
        quietBook_ = new Rows(book(db));
        quietFormulas_ = new Rows(formulas(db));
        ASSERT_GT(quietBook_->size(), 500u);
    }
    static void TearDownTestSuite() {
        delete quietBook_;
        delete quietFormulas_;
        delete dir_;
        delete server_;
        for (auto v : {"ISC_USER", "ISC_PASSWORD", "ORVANTIS_HOME", "ORVANTIS_SERVER_HOME"})
            unsetenv(v);
    }

    static void execute(fb::Attachment& db, const std::string& sql,
                        const std::vector<fb::Value>& params = {}) {
        auto tx = db.startTransaction();
        tx.execute(sql, params);
        tx.commit();
    }

    static Rows rowsOf(fb::Attachment& db, const std::string& sql,
                       const std::vector<fb::Value>& params = {}) {
        auto tx = db.startTransaction();
        Rows rows;
        for (const fb::Row& r : tx.query(sql, params)) {
            std::vector<std::string> line;
            for (const fb::Value& v : r)
                line.push_back(v.isNull()   ? "<null>"
                               : v.isText() ? v.text()
                                            : std::to_string(v.realOr()));
            rows.push_back(std::move(line));
        }
        tx.commit();
        return rows;
    }

    // The columns of a table, in their order, without blobs.
    static std::vector<std::string> columnsOf(fb::Attachment& db, const std::string& table) {
        std::vector<std::string> names;
        for (const auto& r : rowsOf(db,
                                    "select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf "
                                    "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                    "where rf.RDB$RELATION_NAME = ? and f.RDB$FIELD_TYPE <> 261 "
                                    "order by rf.RDB$FIELD_POSITION",
                                    {table}))
            names.push_back(r[0]);
        return names;
    }

    // The demonstration month's orders, with their formulas, components and items, copied
    // under new order numbers.
    static void growMonth(fb::Attachment& db) {
        auto tx = db.startTransaction();
        const std::string inMonth = "exists (select 1 from PEDIDOS p where p.ESTACAO = "
                                    "t.ESTACAO and p.NPEDIDO = t.NPEDIDO and p.DATAPEDIDO "
                                    "between '2026-10-01' and '2026-10-31' and p.NPEDIDO < 100000)";
        for (const char* table : {"PEDIDOS", "PEDIFORM", "COMPEDID", "ITENS"}) {
            std::string columns, values;
            for (const std::string& c : columnsOf(db, table)) {
                columns += (columns.empty() ? "" : ", ") + c;
                values += (values.empty() ? "" : ", ") +
                          (c == "NPEDIDO" ? std::string("t.NPEDIDO + ?") : "t." + c);
            }
            for (int copy = 1; copy < kMonthCopies; ++copy)
                tx.execute(std::string("insert into ") + table + " (" + columns + ") select " +
                               values + " from " + table + " t where " + inMonth,
                           {copy * 100000});
        }
        tx.commit();
    }

    static Rows book(fb::Attachment& db) {
        const auto columns = columnsOf(db, "RMNRB2");
        std::string list, order;
        for (size_t i = 0; i < columns.size(); ++i) {
            list += (i ? ", " : "") + columns[i];
            order += (i ? ", " : "") + std::to_string(i + 1);
        }
        return rowsOf(db, "select " + list + " from RMNRB2 where CNPJ = ? order by " + order,
                      {kCnpj});
    }

    static Rows formulas(fb::Attachment& db) {
        return rowsOf(db, "select ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA from PEDIFORM "
                          "order by 1, 2, 3");
    }

    // Starts the program with what a workstation's script would have: the suite, the
    // server's account and the user's password (and the sanitizers' settings).
    static Running start(const std::vector<std::string>& args, const std::string& password,
                         const std::string& tag) {
        std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                        "HOME=" + dir_->folder(),
                                        "ORVANTIS_HOME=" + suite_,
                                        "ORVANTIS_SERVER_HOME=" + suite_,
                                        "RMNRA_PASSWORD=" + password,
                                        "ISC_USER=SYSDBA",
                                        "ISC_PASSWORD=" + server_->password()};
        Running r;
        r.out = dir_->folder() + tag + ".out";
        r.err = dir_->folder() + tag + ".err";
        r.pid = test::spawnProgram(program_, args, std::move(env), r.out, r.err);
        return r;
    }

    static Outcome wait(const Running& r) {
        Outcome o;
        if (r.pid > 0) {
            int status = 0;
            waitpid(r.pid, &status, 0);
            o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        o.out = fileText(r.out);
        o.err = fileText(r.err);
        return o;
    }

    static test::FirebirdServer* server_;
    static test::TempDir* dir_;
    static std::string program_;
    static std::string suite_;
    static AppSettings settings_;
    static Rows* quietBook_;
    static Rows* quietFormulas_;
};

test::FirebirdServer* PrepareUnderLoadTest::server_ = nullptr;
test::TempDir* PrepareUnderLoadTest::dir_ = nullptr;
std::string PrepareUnderLoadTest::program_;
std::string PrepareUnderLoadTest::suite_;
AppSettings PrepareUnderLoadTest::settings_;
Rows* PrepareUnderLoadTest::quietBook_ = nullptr;
Rows* PrepareUnderLoadTest::quietFormulas_ = nullptr;

// Another program of the suite typing notes into the formulas that the preparation corrects,
// one short transaction each, until told to stop.
class FormulaEditor {
public:
    explicit FormulaEditor(const AppSettings& settings)
        : thread_([this, settings] { run(settings); }) {}
    ~FormulaEditor() { stop(); }
    int stop() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return commits_;
    }

private:
    void run(const AppSettings& settings) {
        Session session(settings, fb::kClientLibraryName);
        fb::Attachment& db = session.dm.attachment();
        std::vector<fb::Row> keys;
        {
            auto tx = db.startTransaction();
            keys = tx.query("select ESTACAO, NPEDIDO, NFORMULA from DUE_AGAIN");
            tx.commit();
        }
        for (size_t n = 0; !done_ && !keys.empty(); ++n) {
            const fb::Row& k = keys[(n * 7919) % keys.size()];
            try {
                auto tx = db.startTransaction();
                tx.execute("update PEDIFORM set OBSERVACAO = ? where ESTACAO = ? and NPEDIDO = ? "
                           "and NFORMULA = ?",
                           {"nota " + std::to_string(n), k[0], k[1], k[2]});
                tx.commit();
                ++commits_;
            } catch (const fb::Error& e) {
                if (!e.updateConflict())
                    throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::atomic<bool> done_{false};
    std::atomic<int> commits_{0};
    std::thread thread_;
};

// Two workstations of the pharmacy, two programs on each, preparing its book at once for a
// few rounds while the formulas are edited: each run ends with the whole book, the one a
// quiet run stores.
TEST_F(PrepareUnderLoadTest, FourProgramsOnTwoWorkstationsEachEndWithTheWholeBook) {
    Session session(settings_, fb::kClientLibraryName);
    fb::Attachment& db = session.dm.attachment();
    struct Workstation {
        const char* user;
        const char* password;
    };
    const Workstation stations[] = {{"DEMO", "1234"}, {"HELENA", "2026"}};
    for (int round = 1; round <= kRounds; ++round) {
        execute(db, "update PEDIFORM f set QDE_CAPS_PRESCRITA = (select d.QDE from DUE_AGAIN d "
                    "where d.ESTACAO = f.ESTACAO and d.NPEDIDO = f.NPEDIDO and d.NFORMULA = "
                    "f.NFORMULA) where exists (select 1 from DUE_AGAIN d where d.ESTACAO = "
                    "f.ESTACAO and d.NPEDIDO = f.NPEDIDO and d.NFORMULA = f.NFORMULA)");
        FormulaEditor editor(settings_);
        std::vector<Running> running;
        for (int copy = 0; copy < kProgramsPerWorkstation; ++copy)
            for (const Workstation& s : stations)
                running.push_back(
                    start({"prepare", "--user", s.user}, s.password,
                          "r" + std::to_string(round) + "-" + s.user + std::to_string(copy)));
        for (const Running& r : running) {
            const Outcome o = wait(r);
            EXPECT_EQ(o.status, 0) << "round " << round << ": " << o.err;
        }
        EXPECT_GT(editor.stop(), 0) << "round " << round;
        EXPECT_EQ(book(db), *quietBook_) << "round " << round;
        EXPECT_EQ(formulas(db), *quietFormulas_) << "round " << round;
    }
}

// "Registrar entrega…" of one month from both workstations at the same moment, as two
// programs through the server: one filing is recorded, the other program says why its own
// was not, and the month has one current filing.
TEST_F(PrepareUnderLoadTest, TwoWorkstationsFilingOneMonthAtOnceEndWithOneFiling) {
    const Running demo =
        start({"file", "--user", "DEMO", "--protocolo", "P-ESTACAO-01", "--data", "05/11/2026"},
              "1234", "file-01");
    const Running helena =
        start({"file", "--user", "HELENA", "--protocolo", "P-ESTACAO-10", "--data", "05/11/2026"},
              "2026", "file-10");
    const Outcome first = wait(demo);
    const Outcome second = wait(helena);
    const Outcome& won = first.status == 0 ? first : second;
    const Outcome& lost = first.status == 0 ? second : first;
    ASSERT_EQ(won.status, 0) << first.err << second.err;
    EXPECT_EQ(lost.status, 2) << lost.out << lost.err;
    // Which message depends on when the second program looked: the month already filed, or
    // a filing committed while its own was being written.
    const bool filedBefore = lost.err.find("já foi entregue") != std::string::npos;
    const bool sameMoment = lost.err.find("ao mesmo tempo") != std::string::npos;
    EXPECT_TRUE(filedBefore || sameMoment) << lost.err;
    EXPECT_EQ(lost.out.find("Entrega registrada"), std::string::npos) << lost.out;

    Session session(settings_, fb::kClientLibraryName);
    const Rows filings = rowsOf(session.dm.attachment(),
                                "select PROTOCOLO, SEQUENCIA from RMNRA_ENTREGA where CNPJ = ? "
                                "and MES = 10 and EXERCICIO = 2026",
                                {kCnpj});
    ASSERT_EQ(filings.size(), 1u);
    EXPECT_NE(won.out.find("protocolo " + filings[0][0]), std::string::npos) << won.out;
}

// The server killed at moments spread over a preparation, then started again: the book is
// the old one or the whole new one, and the program's first line says which.
TEST_F(PrepareUnderLoadTest, AServerKilledPartWaySaysWhetherTheBookWasStored) {
    const std::string left = "O livro não foi gravado e ficou como estava: a conexão com o "
                             "servidor foi perdida.";
    const std::string stored = "O livro foi gravado, mas depois a conexão com o servidor foi "
                               "perdida.";
    const std::string unknown = "A conexão com o servidor foi perdida enquanto o livro era "
                                "gravado";
    const std::string beforeAnything = "A conexão com o servidor foi perdida: nada foi gravado.";
    const std::string storedThenError = "O livro foi gravado, mas depois";
    const std::string leftAfterError = "O livro não foi gravado e ficou como estava";
    const std::vector<std::string> marker = {"MARCA"};

    // How long a quiet run takes, to spread the moments over it.
    auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(wait(start({"prepare", "--user", "DEMO"}, "1234", "timed")).status, 0);
    const auto whole = std::chrono::steady_clock::now() - begun;

    int seenLeft = 0, seenStored = 0;
    for (int tenth : {2, 4, 5, 6, 7, 8}) {
        {
            Session session(settings_, fb::kClientLibraryName);
            fb::Attachment& db = session.dm.attachment();
            auto tx = db.startTransaction();
            tx.execute("delete from RMNRB2 where CNPJ = ?", {kCnpj});
            tx.execute("insert into RMNRB2 (CNPJ, DCB) values (?, ?)", {kCnpj, "MARCA"});
            tx.commit();
        }
        const Running r =
            start({"prepare", "--user", "DEMO"}, "1234", "kill" + std::to_string(tenth));
        std::this_thread::sleep_for(whole * tenth / 10);
        server_->killNow();
        const Outcome o = wait(r);
        server_->start();

        Session session(settings_, fb::kClientLibraryName);
        const Rows now = book(session.dm.attachment());
        const bool isOld =
            now.size() == 1 && std::count(now[0].begin(), now[0].end(), std::string("MARCA")) == 1;
        const bool isNew = now == *quietBook_;
        EXPECT_TRUE(isOld || isNew) << tenth << ": " << now.size() << " rows";
        // Without --pdf the report is not written, and the program says so first.
        std::string err = o.err;
        if (err.rfind("Relatório rptOficial não gravado", 0) == 0)
            err.erase(0, err.find('\n') + 1);
        const std::string first = err.substr(0, err.find('\n'));
        const std::string at = std::to_string(tenth) + "/10: " + o.err;
        if (o.status == 0) {
            EXPECT_TRUE(isNew) << at;
        } else if (first == stored || first.rfind(storedThenError, 0) == 0) {
            // A server killed while it answered a read after the commit may leave the client
            // with another error than a lost connection: the book's fate is still said right.
            EXPECT_EQ(o.status, 4) << at;
            EXPECT_TRUE(isNew) << at;
            ++seenStored;
        } else if (first == left || first.rfind(leftAfterError, 0) == 0 ||
                   first == beforeAnything) {
            EXPECT_EQ(o.status, 1) << at;
            EXPECT_TRUE(isOld) << at;
            ++seenLeft;
        } else {
            EXPECT_EQ(first.substr(0, unknown.size()), unknown) << at;
            EXPECT_EQ(o.status, 1) << at;
        }
        // The engine's text follows the sentence, on a line of its own.
        if (o.status != 0) {
            EXPECT_NE(err.find('\n'), err.size() - 1) << at;
        }
    }
    // Which moments fall before the commit depends on the machine's speed; both kinds are
    // printed for the record.
    std::cout << "left as it was: " << seenLeft << ", stored: " << seenStored
              << ", of 6 moments over " << std::chrono::duration<double>(whole).count() << " s"
              << std::endl;
}

} // namespace
} // namespace rmnra
