// The list "B2" book over a small month beside the list "A" book: prepared in memory, checked
// into its own report file, reviewed, and nothing of it written to the database.

#include "book/BookContext.h"
#include "book/InconsistencyReport.h"
#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "book/RecordingUi.h"
#include "book/SuiteData.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "common/RegionalSettings.h"
#include "data/tables/BookTable.h"
#include "review/PreparedBooks.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RuleSummary.h"
#include "support/FirebirdFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rmnra {
namespace {

constexpr const char* kCnpj = "11222333000181";

// A file's bytes; "(none)" when it does not exist.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(none)";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class B2BookTest : public test::FirebirdTest {
protected:
    void SetUp() override {
        RegionalSettings::setCurrent(RegionalSettings::brazilian());
        setenv("ORVANTIS_HOME", db.suiteFolder().c_str(), 1);
        const fb::Value null;
        test::SuiteData s(db.main());
        s.registration(kCnpj, "MARCO", "2024");
        s.catalogue("SIBU", "S", "B2", "D10");
        s.catalogue("FENO", "S", "A1", "D02");
        s.catalogue("CLON", "S", "B1", "D03");
        s.catalogue("SIBLOW", "S", "b2", "D10"); // the list as written: not "B2"
        s.catalogue("PSIBU", "S", "B2", null, "R10");
        s.dcb("D10", "Cloridrato de sibutramina");

        // 01.1: one formula with a B2, an A and a B1 component, prescribed count stored.
        s.order("01", 1, {2024, 3, 5}, "Pedido", "DR A", "111");
        s.formula("01", 1, 1, "CAPSULA", 30, 30, "NB1", Date{2024, 3, 1});
        s.component("01", 1, 1, "SIBUTRAMINA", "SIBU", 10.0, "mg");
        s.component("01", 1, 1, "FENOBARBITAL", "FENO", 50.0, "mg");
        s.component("01", 1, 1, "CLONAZEPAM", "CLON", 0.5, "mg");
        s.component("01", 1, 1, "MINUSCULA", "SIBLOW", 1.0, "mg");
        // 01.2: a B2 formula without its prescribed count, dispensed 39 days after its date.
        s.order("01", 2, {2024, 3, 20}, "Pedido", "DR B", "222");
        s.formula("01", 2, 1, "CAPSULA", 60, null, "NB2", Date{2024, 2, 10});
        s.component("01", 2, 1, "SIBUTRAMINA", "SIBU", 15.0, "mg");
        // 02.1: a ready-made B2 item of an order without formulas.
        s.order("02", 1, {2024, 3, 7}, "Pedido", "DR C", "333");
        s.item("02", 1, "PSIBU", "SIBUTRAMINA 15MG", "CX", 1.0, "NB3", Date{2024, 3, 6});
        s.commit();
        // Prescribed by physicians of the state: only the dates give findings.
        test::execute(db.main(),
                      "update PEDIDOS set CONSELHOPROFISSIONAL = 'CRM', UFCONSELHO = 'SP'");
        // One capsule a day: within sibutramine's daily dose and its 60 days.
        test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = QDECAPSULAS");
    }

    BookContext context() { return BookContext{db.main(), kCnpj, "", ui}; }

    std::vector<BookRow> storedBook() {
        auto tx = db.main().startTransaction();
        auto rows = readBookRows(tx, kCnpj, "");
        tx.commit();
        return rows;
    }

    std::vector<fb::Row> formulas() {
        return test::query(db.main(), "select ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA "
                                      "from PEDIFORM order by 1, 2, 3");
    }

    test::RecordingUi ui;
};

TEST_F(B2BookTest, HoldsTheB2RowsAloneAndWritesNothing) {
    BookContext ctx = context();
    ASSERT_TRUE(prepareBookOfPeriod(ctx, {2024, 3, 1}, {2024, 3, 31}));
    const std::vector<BookRow> aBook = storedBook();
    ASSERT_EQ(aBook.size(), 1u);
    EXPECT_EQ(aBook[0].DCB, "D02"); // fenobarbital alone: no B2, no B1
    const auto formulasBefore = formulas();
    const std::string aReport = fileBytes(consistencyReportPath(bookKindA()));

    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    std::vector<std::string> keys;
    for (const BookRow& r : prepared->rows)
        keys.push_back(InconsistencyReport::rowKey(r) + " " + r.DCB + " " + r.QDE_PRESCRICAO);
    // In the configured order: DCB, then date; the item's DCB is its REGMSMEDICAM.
    EXPECT_EQ(keys, (std::vector<std::string>{"01.2.1 D10 60 CAP", "01.1.1 D10 30 CAP",
                                              "02.1.0 R10 1 cx"}));
    EXPECT_EQ(prepared->rows[0].DESCRICAO, "Cloridrato de sibutramina");

    // Nothing stored: the list "A" book row for row, the formula still without its count,
    // the list "A" book's consistency report as it was.
    EXPECT_EQ(storedBook(), aBook);
    EXPECT_EQ(formulas(), formulasBefore);
    EXPECT_EQ(fileBytes(consistencyReportPath(bookKindA())), aReport);

    // The B2 consistency report names the formula whose count was not written.
    const std::vector<std::string> expected = {
        "RELATÓRIO DE ERROS DE CONSISTÊNCIA"_cp1252, std::string(34, '='), "  ",
        *utf8ToCp1252("01.2.1 \"Qde. Caps. Prescrita\" não informada: o livro mostra 60, que "
                      "não foi gravado.")};
    EXPECT_EQ(readReportFile(consistencyReportPath(bookKindB2())), expected);
    EXPECT_EQ(prepared->check.lines, expected);
    ASSERT_FALSE(ui.inconsistencyPanels.empty());
    EXPECT_EQ(ui.inconsistencyPanels.back(), expected);

    // Its report reads its own sources.
    EXPECT_EQ(prepared->officialBook.name, "rptOficialB2");
    EXPECT_EQ(prepared->officialBook.data.at("LIVROB2").rows, bookReportTable(prepared->rows).rows);
    EXPECT_EQ(prepared->officialBook.data.at("DADOSGER").rows.size(), 1u);
}

TEST_F(B2BookTest, ReviewFindsTheExpiredB2Notification) {
    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    const RegulatoryReviewResult review = runRegulatoryReviewOf(ctx, bookKindB2(), prepared->rows);
    std::vector<std::string> rowFindings;
    for (const Finding& f : review.findings)
        if (f.code != "R07") // the fixture's registration is a bare one
            rowFindings.push_back(f.code + " " + f.row);
    EXPECT_EQ(rowFindings, std::vector<std::string>{"R01 01.2.1"});
    // Every row was joined back to its order, though the book is not stored.
    for (const ReviewRow& r : review.input.rows)
        EXPECT_TRUE(r.orderFound) << r.book.NPEDIDO;
    const ReportRun report = regulatoryReviewReport(bookKindB2(), review);
    EXPECT_EQ(report.name, "rptRevisaoSanitariaB2");
    // Its summary lists every rule the review applied, R08 among them.
    const ReportTable& summary = report.data.at(kRuleSummarySource);
    ASSERT_EQ(summary.rows.size(), review.rules.size());
    std::vector<std::string> codes;
    for (const auto& row : summary.rows)
        codes.push_back(std::get<std::string>(row.at(size_t(summary.columnIndex("REGRA")))));
    EXPECT_NE(std::find(codes.begin(), codes.end(), "R08"), codes.end());
}

TEST_F(B2BookTest, AMonthWithoutB2RowsPrintsTheBookWithoutMovement) {
    test::execute(db.main(), "update COMPONEN set LISTA = 'A3' where LISTA = 'B2'");
    BookContext ctx = context();
    const auto prepared = prepareUnstoredBook(ctx, bookKindB2());
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->rows.empty());
    EXPECT_EQ(prepared->officialBook.name, "rptOficialB2SemMovimentacao");
    EXPECT_EQ(prepared->officialBook.data.at("LIVROB2").rows.size(), 1u);
    EXPECT_TRUE(storedBook().empty());
}

// What the review of the book prepared last reads from memory: an unstored book's rows each
// time, a stored book's once (the count right after its preparation), and a preparation that
// refuses leaves the book prepared before it.
TEST(PreparedBooks, HoldTheRowsTheReviewReadsFromMemory) {
    PreparedBooks books;
    EXPECT_EQ(&books.last(), &bookKindA()); // nothing prepared: the stored book
    EXPECT_FALSE(books.rowsToCount());
    BookRow row;
    row.DCB = "D10";
    books.preparing();
    books.prepared(bookKindB2(), {row});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(books.rowsToCount());
        ASSERT_TRUE(books.rowsToReview());
        EXPECT_EQ(books.rowsToReview()->size(), 1u);
    }
    books.preparing(); // and then refused
    EXPECT_EQ(&books.last(), &bookKindB2());
    EXPECT_TRUE(books.rowsToReview());

    books.preparing();
    books.prepared(bookKindA(), {row, row});
    EXPECT_FALSE(books.rowsToReview()); // read back from the database
    ASSERT_TRUE(books.rowsToCount());
    EXPECT_FALSE(books.rowsToCount()); // handed over once
}

// The rows held in memory come in the order the stored book is read back in: a missing date
// first (as the server sorts NULL), trailing spaces ignored, ties in the walk's order.
TEST(B2BookOrder, SortsAsTheStoredBookIsReadBack) {
    auto row = [](const char* dcb, std::optional<Date> date, const char* number) {
        BookRow r;
        r.DCB = dcb;
        r.DATA = date;
        r.NUMERONOTIFICACAO = number;
        return r;
    };
    const std::vector<BookRow> walk = {
        row("D2", Date{2024, 3, 2}, "N1"), row("D1 ", Date{2024, 3, 5}, "N2"),
        row("D1", Date{2024, 3, 5}, "N1"), row("D1", std::nullopt, "N9"),
        row("D0", Date{2024, 3, 9}, "N3")};
    auto numbers = [](std::vector<BookRow> rows, const char* ordering) {
        sortAsStoredBook(rows, ordering);
        std::string out;
        for (const BookRow& r : rows)
            out += r.NUMERONOTIFICACAO + " ";
        return out;
    };
    EXPECT_EQ(numbers(walk, ""), "N3 N9 N1 N2 N1 ");
    EXPECT_EQ(numbers(walk, "DCB, DATA, NUMNOTIF"), "N3 N9 N1 N2 N1 ");
    EXPECT_EQ(numbers(walk, "data"), "N9 N1 N2 N1 N3 ");
}

} // namespace
} // namespace rmnra
