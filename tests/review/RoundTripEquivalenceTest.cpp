// The batched writes and the set-based reads of the review against the row-by-row statements
// they replaced (kept here as the reference): the same book, in the same order, the same
// capsule counts and the same first refusal, the same order sources and findings.

#include "book/MonthFixture.h"
#include "book/PrepareBook.h"
#include "common/Text.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/tables/BookTable.h"
#include "data/tables/CapsuleCorrections.h"
#include "data/tables/ReviewSources.h"
#include "review/RegulatoryReviewCommand.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>

namespace rmnra {
namespace {

using test::kCnpj;

// --- The row-by-row statements as they were --------------------------------------------

void insertRowByRow(fb::Transaction& tx, const std::string& cnpj,
                    const std::vector<BookRow>& rows) {
    tx.execute("DELETE FROM RMNRB2 WHERE CNPJ = ?", {cnpj});
    std::string marks = "?";
    for (size_t i = 1; i < kBookFields.size(); ++i)
        marks += ", ?";
    fb::Statement insert =
        tx.prepare("INSERT INTO RMNRB2 (" + bookColumnList() + ") VALUES (" + marks + ")");
    for (const BookRow& source : rows) {
        const BookRow r = cutToColumns(source);
        std::vector<fb::Value> values;
        for (const BookField& f : kBookFields)
            values.push_back(f.text ? fb::Value(r.*f.text)
                                    : (r.DATA ? fb::Value(*r.DATA) : fb::Value()));
        insert.execute(values);
    }
}

std::optional<size_t> updateRowByRow(fb::Transaction& tx, const std::vector<CapsuleCount>& counts) {
    fb::Statement update =
        tx.prepare("UPDATE PEDIFORM SET QDE_CAPS_PRESCRITA = ? "
                   "WHERE ESTACAO = ? AND NPEDIDO = ? AND NFORMULA = ? "
                   "AND (QDE_CAPS_PRESCRITA IS NULL OR QDE_CAPS_PRESCRITA <= 0)");
    for (size_t i = 0; i < counts.size(); ++i)
        if (update.execute(
                {counts[i].capsules, counts[i].station, counts[i].order, counts[i].formula}) == 0)
            return i;
    return std::nullopt;
}

// Each order of the book read by its key, three statements per order.
OrderSources readOrderByOrder(fb::Transaction& tx, const std::string& cnpj) {
    OrderSources sources;
    fb::Statement order = tx.prepare("select DATAPEDIDO, CONSELHOPROFISSIONAL, UFCONSELHO from "
                                     "PEDIDOS where ESTACAO = ? and NPEDIDO = ?");
    fb::Statement formulas = tx.prepare(
        "select NFORMULA, QUANTIDADEDIAS from PEDIFORM where ESTACAO = ? and NPEDIDO = ?");
    fb::Statement items = tx.prepare("select DESCRICAO, NUMERONOTIFICACAO, QUANTIDADEDIAS from "
                                     "ITENS where ESTACAO = ? and NPEDIDO = ?");
    auto optionalInteger = [](const fb::Value& v) {
        return v.isNull() ? std::nullopt : std::optional<long long>(v.integerOr());
    };
    for (const BookRow& b : readBookRows(tx, cnpj, "")) {
        const auto n = integerOf(b.NPEDIDO);
        if (!n || sources.count({b.ESTACAO, b.NPEDIDO}))
            continue;
        const std::vector<fb::Value> key{b.ESTACAO, int64_t(*n)};
        const auto found = order.fetchAll(key);
        if (found.empty())
            continue;
        OrderSource& o = sources[{b.ESTACAO, b.NPEDIDO}];
        o.found = true;
        if (found[0][0].isDate())
            o.date = found[0][0].date();
        o.council = found[0][1].isText() ? std::optional(found[0][1].text()) : std::nullopt;
        o.councilState = found[0][2].isText() ? std::optional(found[0][2].text()) : std::nullopt;
        for (const fb::Row& f : formulas.fetchAll(key))
            o.formulaDays[f[0].integerOr()] = optionalInteger(f[1]);
        if (o.formulaDays.empty())
            for (const fb::Row& i : items.fetchAll(key))
                o.items.push_back({i[0].textOr(), i[1].textOr(), optionalInteger(i[2])});
    }
    return sources;
}

// --- Helpers ------------------------------------------------------------------------------

// The pharmacy's book in the order the rows were stored.
std::vector<fb::Row> storedBook(fb::Transaction& tx, const std::string& cnpj) {
    return tx.query(
        "SELECT " + bookColumnList() + " FROM RMNRB2 WHERE CNPJ = ? ORDER BY RDB$DB_KEY", {cnpj});
}

std::vector<fb::Row> formulaCounts(fb::Transaction& tx) {
    return tx.query("SELECT ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA FROM PEDIFORM "
                    "ORDER BY ESTACAO, NPEDIDO, NFORMULA");
}

std::string randomText(std::mt19937& random, size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& c : s)
        c = char(random() % 4 == 0 ? 0x80 + random() % 0x80 : 'A' + random() % 26);
    return s;
}

BookRow randomRow(std::mt19937& random, const std::string& cnpj) {
    BookRow row;
    for (const BookField& f : kBookFields)
        if (f.text)
            row.*f.text = randomText(random, f.width + 3); // some longer than the column
    if (random() % 5)
        row.DATA = Date{2024, 1 + int(random() % 12), 1 + int(random() % 28)};
    row.CNPJ = cnpj;
    return row;
}

std::vector<std::string> reviewLines(const RegulatoryReviewResult& review) {
    std::vector<std::string> lines;
    for (const Finding& f : review.findings)
        lines.push_back(findingLine(f) + " @" + std::to_string(f.bookIndex));
    return lines;
}

// The review's inputs and findings read set-based equal those of the order-by-order reads,
// whether the review reads the book itself or takes the rows the preparation read back.
void expectSameReview(fb::Attachment& db, const std::string& ordering) {
    SCOPED_TRACE("ordering '" + ordering + "'");
    fb::Transaction tx = db.startTransaction();
    const OrderSources byOrder = readOrderByOrder(tx, kCnpj);
    const OrderSources setBased = readOrderSources(tx, kCnpj);
    const std::vector<BookRow> book = readBookRows(tx, kCnpj, ordering);
    tx.commit();
    ASSERT_FALSE(byOrder.empty());
    EXPECT_EQ(setBased, byOrder);

    test::RecordingUi ui;
    BookContext ctx{db, kCnpj, ordering, ui};
    const RegulatoryReviewResult read = runRegulatoryReview(ctx, bookKindA());
    const RegulatoryReviewResult handed = runRegulatoryReviewOf(ctx, bookKindA(), book);
    ASSERT_EQ(read.input.rows.size(), book.size());
    for (size_t i = 0; i < book.size(); ++i)
        EXPECT_EQ(read.input.rows[i].book, book[i]) << i;
    EXPECT_EQ(reviewLines(read), reviewLines(handed));
    for (size_t i = 0; i < book.size(); ++i) {
        const ReviewRow& a = read.input.rows[i];
        const ReviewRow& b = handed.input.rows[i];
        EXPECT_EQ(a.orderFound, b.orderFound) << i;
        EXPECT_EQ(a.orderDate, b.orderDate) << i;
        EXPECT_EQ(a.council, b.council) << i;
        EXPECT_EQ(a.councilState, b.councilState) << i;
        EXPECT_EQ(a.treatmentDays, b.treatmentDays) << i;
        EXPECT_EQ(a.orderFound, byOrder.count({book[i].ESTACAO, book[i].NPEDIDO}) == 1) << i;
    }
}

using RoundTripEquivalenceTest = test::MonthFixture;

// Rows of every width, bytes above 127, missing dates; enough of them to fill two blocks and
// leave a short third, and a book of one row and an empty book.
TEST_F(RoundTripEquivalenceTest, BatchedInsertStoresTheRowsOfTheRowByRowInsertInTheirOrder) {
    std::mt19937 random(20260313);
    const size_t perBlock = bookRowsPerInsertBlock();
    ASSERT_GT(perBlock, 20u);
    for (const size_t count : {2 * perBlock + 7, perBlock, size_t(1), size_t(0)}) {
        SCOPED_TRACE(count);
        std::vector<BookRow> rows;
        for (size_t i = 0; i < count; ++i)
            rows.push_back(randomRow(random, kCnpj));
        fb::Transaction tx = db.main().startTransaction();
        insertRowByRow(tx, kCnpj, rows);
        const std::vector<fb::Row> expected = storedBook(tx, kCnpj);
        tx.rollback();
        fb::Transaction batched = db.main().startTransaction();
        replaceBookRows(batched, kCnpj, rows);
        EXPECT_EQ(storedBook(batched, kCnpj), expected);
        EXPECT_EQ(expected.size(), count);
        batched.rollback();
    }
}

// A suite whose column is narrower than the program's: the row that does not fit is refused
// with the engine's error of the single insert, and the transaction keeps the old book.
TEST_F(RoundTripEquivalenceTest, RowThatDoesNotFitIsRefusedAsBeforeAndTheOldBookStays) {
    db.main().executeImmediate("DROP TABLE RMNRB2");
    db.main().executeImmediate(
        "CREATE TABLE RMNRB2 (DCB VARCHAR(15), DESCRICAO VARCHAR(60), MEDICAMENTO VARCHAR(60), "
        "APRESENTACAO VARCHAR(60), NUMERONOTIFICACAO VARCHAR(30), DATA DATE, MEDICO VARCHAR(5), "
        "CRM VARCHAR(10), QDE_PRESCRICAO VARCHAR(30), QDE_DISPENSADA VARCHAR(30), ESTACAO "
        "VARCHAR(2), NPEDIDO VARCHAR(10), NFORMULA VARCHAR(2), CNPJ VARCHAR(14))");
    test::execute(db.main(), "INSERT INTO RMNRB2 (DCB, CNPJ) VALUES ('OLD', ?)", {kCnpj});
    std::vector<BookRow> rows(bookRowsPerInsertBlock() + 3);
    for (BookRow& r : rows)
        r.CNPJ = kCnpj;
    rows[bookRowsPerInsertBlock() + 1].MEDICO = "TOO LONG";

    auto refusal = [&](auto write) -> std::optional<fb::Error> {
        fb::Transaction tx = db.main().startTransaction();
        try {
            write(tx);
        } catch (const fb::Error& e) {
            return e;
        }
        return std::nullopt;
    };
    const auto before = refusal([&](fb::Transaction& tx) { insertRowByRow(tx, kCnpj, rows); });
    const auto now = refusal([&](fb::Transaction& tx) { replaceBookRows(tx, kCnpj, rows); });
    ASSERT_TRUE(before && now);
    EXPECT_EQ(now->iscCode(), before->iscCode());
    EXPECT_EQ(now->sqlState(), before->sqlState());
    const auto book = test::query(db.main(), "SELECT DCB FROM RMNRB2");
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0][0].textOr(), "OLD");
}

// Formulas due a count and formulas not (a count already committed, or gone), in lists long
// enough for several blocks: the same counts are written and the same first refusal found.
TEST_F(RoundTripEquivalenceTest, BatchedCapsuleCountsWriteAndRefuseAsTheRowByRowUpdates) {
    {
        auto tx = db.main().startTransaction();
        tx.execute("delete from COMPEDID");
        tx.execute("delete from PEDIFORM");
        const std::vector<fb::Value> prescribed = {fb::Value(), 0, -2, 7};
        for (int n = 1; n <= 300; ++n)
            for (int f = 1; f <= 2; ++f)
                tx.execute("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, QDE_CAPS_PRESCRITA) "
                           "values (?, ?, ?, ?)",
                           {n % 2 ? "01" : "02", n, f, prescribed[size_t(n + f) % 4]});
        tx.commit();
    }
    std::mt19937 random(7);
    fb::Transaction read = db.main().startTransaction();
    std::vector<CapsuleCount> due, all;
    for (const fb::Row& r : formulaCounts(read)) {
        const CapsuleCount c{r[0].text(), r[1].integerOr(), r[2].integerOr(),
                             1 + int64_t(random() % 90)};
        all.push_back(c);
        if (r[3].isNull() || r[3].integerOr() <= 0)
            due.push_back(c);
    }
    read.commit();
    std::vector<CapsuleCount> gone = due;
    gone.insert(gone.begin() + long(gone.size() - 5), CapsuleCount{"09", 1, 1, 3});
    std::vector<CapsuleCount> early(all.begin(), all.begin() + 4);

    for (const auto* counts : {&due, &all, &gone, &early}) {
        fb::Transaction tx = db.main().startTransaction();
        const auto firstBefore = updateRowByRow(tx, *counts);
        const auto before = formulaCounts(tx);
        tx.rollback();
        fb::Transaction batched = db.main().startTransaction();
        EXPECT_EQ(writeCapsuleCounts(batched, *counts), firstBefore);
        if (!firstBefore) { // after a refusal the caller rolls back: the rest is unspecified
            EXPECT_EQ(formulaCounts(batched), before);
        }
        batched.rollback();
    }
}

TEST_F(RoundTripEquivalenceTest, SetBasedReviewReadsWhatTheOrderByOrderReadsReadOnTheFixture) {
    BookContext prepare = context();
    ASSERT_TRUE(prepareBookOfPeriod(prepare, {2024, 3, 1}, {2024, 3, 31}));
    for (const std::string ordering : {"", "DATA"})
        expectSameReview(db.main(), ordering);
}

// A month made at random: book rows whose NPEDIDO is no number, has leading zeros or a sign,
// names a missing order or another station's; formulas whose numbers share their first two
// digits; items whose names share their first 40 characters; orders with both.
TEST_F(RoundTripEquivalenceTest, SetBasedReviewReadsWhatTheOrderByOrderReadsReadOnARandomMonth) {
    std::mt19937 random(4242);
    const fb::Value null;
    const std::string longName(40, 'M');
    {
        auto tx = db.main().startTransaction();
        for (const char* table : {"COMPEDID", "PEDIFORM", "ITENS", "PEDIDOS"})
            tx.execute(std::string("delete from ") + table);
        tx.commit();
    }
    {
        test::SuiteData s(db.main());
        for (int n = 1; n <= 120; ++n) {
            const std::string station = n % 4 ? "01" : "02";
            s.order(station, n, {2024, 3, 1 + n % 28}, "Pedido", "DR", "CRM");
            const int formulas = int(random() % 3);
            for (int f = 0; f < formulas; ++f)
                s.formula(station, n, f == 0 ? 1 : 10 + int(random() % 3) * 100 + f, "CAPSULA", 30,
                          null, "N", null);
            if (random() % 2)
                for (int i = 0; i < 3; ++i)
                    s.item(station, n, "C" + std::to_string(i),
                           i < 2 ? longName + std::to_string(i) : "OUTRO", "CX", 1.0,
                           "N" + std::to_string(random() % 3), null);
        }
        s.commit();
    }
    test::execute(db.main(), "update PEDIDOS set CONSELHOPROFISSIONAL = 'CRM', UFCONSELHO = "
                             "'SP' where mod(NPEDIDO, 3) = 0");
    test::execute(db.main(), "update PEDIFORM set QUANTIDADEDIAS = mod(NPEDIDO * NFORMULA, 50) "
                             "where mod(NPEDIDO, 5) > 0");
    test::execute(db.main(), "update ITENS set QUANTIDADEDIAS = mod(NPEDIDO, 40) + 1");

    const std::vector<std::string> numbers = {"", "X1", "+5", " 5", "-3", "0"};
    std::vector<BookRow> book;
    for (int r = 0; r < 400; ++r) {
        BookRow row;
        const int n = 1 + int(random() % 130);
        row.ESTACAO = random() % 6 ? (n % 4 ? "01" : "02") : "03";
        row.NPEDIDO = random() % 10 == 0   ? numbers[random() % numbers.size()]
                      : random() % 10 == 0 ? "00" + std::to_string(n)
                                           : std::to_string(n);
        row.NFORMULA = std::to_string(random() % 2 ? 1 : 10 + int(random() % 3) * 100).substr(0, 2);
        if (random() % 3 == 0)
            row.NFORMULA = "0";
        row.MEDICAMENTO = random() % 2 ? longName : "OUTRO";
        row.NUMERONOTIFICACAO = "N" + std::to_string(random() % 3);
        row.DESCRICAO = "D" + std::to_string(r);
        row.DATA = Date{2024, 3, 1 + int(random() % 28)};
        row.QDE_DISPENSADA = std::to_string(random() % 90) + " CAP";
        row.QDE_PRESCRICAO = std::to_string(random() % 90) + " CAP";
        row.DCB = "DCB" + std::to_string(random() % 4);
        row.CNPJ = kCnpj;
        book.push_back(row);
    }
    fb::Transaction tx = db.main().startTransaction();
    replaceBookRows(tx, kCnpj, book);
    tx.commit();
    for (const std::string ordering : {"", "DATA"})
        expectSameReview(db.main(), ordering);
}

} // namespace
} // namespace rmnra
