#include "data/tables/BookTable.h"

#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "support/FirebirdFixture.h"

#include <gtest/gtest.h>

namespace rmnra {
namespace {

class BookTableTest : public test::FirebirdTest {};

// Every text column of the book one character wider than the table keeps, each filled with
// its own letter, so a column written to or read from the wrong place shows.
BookRow overlongRow(const std::string& cnpj) {
    BookRow row;
    char letter = 'A';
    for (const BookField& f : kBookFields) {
        if (f.text)
            row.*f.text = std::string(f.width + 1, letter);
        ++letter;
    }
    row.DATA = Date{2024, 3, 7};
    row.CNPJ = cnpj;
    return row;
}

TEST_F(BookTableTest, RowsGoInCutToTheirColumnsAndComeBackInTheirPlaces) {
    const std::string cnpj = "11222333000181";
    BookRow dateless = overlongRow(cnpj);
    dateless.DATA.reset();
    {
        fb::Transaction tx = db.main().startTransaction();
        replaceBookRows(tx, cnpj, {overlongRow(cnpj), dateless});
        replaceBookRows(tx, "99888777000166", {overlongRow("99888777000166")});
        tx.commit();
    }
    fb::Transaction tx = db.main().startTransaction();
    // Ordered by date: the server puts the missing date first.
    const std::vector<BookRow> rows = readBookRows(tx, cnpj, "DATA");
    tx.commit();
    ASSERT_EQ(rows.size(), 2u);
    for (const BookField& f : kBookFields) {
        if (f.text && std::string(f.name) != "CNPJ") {
            EXPECT_EQ(rows[1].*f.text, std::string(f.width, (overlongRow(cnpj).*f.text)[0]))
                << f.name;
        }
    }
    EXPECT_EQ(rows[1].CNPJ, cnpj);
    EXPECT_EQ(rows[1].DATA, (Date{2024, 3, 7}));
    EXPECT_FALSE(rows[0].DATA.has_value());
    EXPECT_EQ(rows[0], cutToColumns(dateless));

    // The report reads the same columns in the table's order, a missing date as NULL.
    const ReportTable table = bookReportTable(rows);
    ASSERT_EQ(table.columns.size(), kBookFields.size());
    EXPECT_EQ(table.columns[5], "DATA");
    EXPECT_EQ(std::get<std::string>(table.rows[1][size_t(table.columnIndex("MEDICO"))]),
              rows[1].MEDICO);
    EXPECT_EQ(std::get<Date>(table.rows[1][5]), (Date{2024, 3, 7}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(table.rows[0][5]));
}

} // namespace
} // namespace rmnra
