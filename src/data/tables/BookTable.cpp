#include "BookTable.h"

#include "ExecuteBlock.h"
#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <algorithm>
#include <optional>

namespace rmnra {
namespace {

fb::Value dateValue(const std::optional<Date>& d) {
    return d ? fb::Value(*d) : fb::Value();
}

} // namespace

std::vector<BookRow> readBookRows(fb::Transaction& tx, const std::string& cnpj,
                                  const std::string& bookOrdering) {
    const std::string sql = "SELECT " + bookColumnList() + " FROM RMNRB2 WHERE CNPJ = ?" +
                            bookOrderClause(bookOrdering);
    std::vector<BookRow> rows;
    for (const fb::Row& r : tx.query(sql, {cnpj})) {
        BookRow b;
        for (size_t i = 0; i < kBookFields.size(); ++i) {
            if (kBookFields[i].text)
                b.*kBookFields[i].text = r[i].textOr();
            else if (r[i].isDate())
                b.DATA = r[i].date();
        }
        rows.push_back(std::move(b));
    }
    return rows;
}

void replaceBookRows(fb::Transaction& tx, const std::string& cnpj,
                     const std::vector<BookRow>& rows) {
    tx.execute("DELETE FROM RMNRB2 WHERE CNPJ = ?", {cnpj});
    const size_t perBatch = bookRowsPerInsertBlock();
    std::optional<fb::Statement> full, tail;
    for (size_t first = 0; first < rows.size(); first += perBatch) {
        const size_t n = std::min(perBatch, rows.size() - first);
        std::optional<fb::Statement>& insert = n == perBatch ? full : tail;
        if (!insert)
            insert.emplace(tx.prepare(bookInsertBlockSql(n)));
        std::vector<fb::Value> values;
        values.reserve(n * kBookFields.size());
        for (size_t i = first; i < first + n; ++i) {
            const BookRow r = cutToColumns(rows[i]);
            for (const BookField& f : kBookFields)
                values.push_back(f.text ? fb::Value(r.*f.text) : dateValue(r.DATA));
        }
        insert->execute(values);
    }
}

std::string bookInsertBlockSql(size_t rows) {
    std::string declarations, body;
    size_t k = 0;
    for (size_t r = 0; r < rows; ++r) {
        body += "INSERT INTO RMNRB2(" + bookColumnList() + ")VALUES(";
        for (size_t i = 0; i < kBookFields.size(); ++i, ++k) {
            const std::string name = "a" + std::to_string(k);
            declarations += (k ? "," : "") + blockParameter(name, "RMNRB2", kBookFields[i].name);
            body += (i ? ",:" : ":") + name;
        }
        body += ");";
    }
    return "EXECUTE BLOCK(" + declarations + ")AS BEGIN " + body + " END";
}

size_t bookRowsPerInsertBlock() {
    static const size_t rows = [] {
        size_t rowMessage = 4 + 2; // DATA and its NULL flag
        for (const BookField& f : kBookFields)
            if (f.text)
                rowMessage += f.width + 2 + 2 + 1; // length word, NULL flag, alignment
        return entriesPerBlock(bookInsertBlockSql, rowMessage);
    }();
    return rows;
}

ReportTable bookReportTable(const std::vector<BookRow>& rows) {
    ReportTable t;
    for (const BookField& f : kBookFields)
        t.columns.push_back(f.name);
    for (const BookRow& r : rows) {
        std::vector<ReportValue> values(kBookFields.size()); // a missing date stays NULL
        for (size_t i = 0; i < kBookFields.size(); ++i) {
            if (kBookFields[i].text)
                values[i] = r.*kBookFields[i].text;
            else if (r.DATA)
                values[i] = *r.DATA;
        }
        t.rows.push_back(std::move(values));
    }
    return t;
}

} // namespace rmnra
