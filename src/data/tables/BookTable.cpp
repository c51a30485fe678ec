#include "BookTable.h"

#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace rmnra {
namespace {

fb::Value dateValue(const std::optional<Date>& d) {
    return d ? fb::Value(*d) : fb::Value();
}

} // namespace

std::string bookOrderClause(const std::string& bookOrdering) {
    return upperAscii(bookOrdering) == "DATA" ? " ORDER BY DATA"
                                              : " ORDER BY DCB,DATA,NUMERONOTIFICACAO";
}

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
    std::string marks = "?";
    for (size_t i = 1; i < kBookFields.size(); ++i)
        marks += ", ?";
    fb::Statement insert =
        tx.prepare("INSERT INTO RMNRB2 (" + bookColumnList() + ") VALUES (" + marks + ")");
    for (const BookRow& source : rows) {
        const BookRow r = cutToColumns(source);
        std::vector<fb::Value> values;
        for (const BookField& f : kBookFields)
            values.push_back(f.text ? fb::Value(r.*f.text) : dateValue(r.DATA));
        insert.execute(values);
    }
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
