#pragma once

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Attachment;
class Client;
} // namespace fb

struct ColumnDef {
    std::string name;
    std::string type; // as declared: "varchar(40)", "integer", "numeric(15,2)", "blob", ...
    bool notNull = false;

    // Characters a varchar(n) or char(n) column holds; 0 for the other types.
    size_t textWidth() const;
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> key; // empty for the tables without declared key

    // Every column joined by ", ", in table order.
    std::string columnList() const;
    bool isKey(const std::string& column) const;
    // Position of a column in table order; throws std::out_of_range for an unknown name.
    size_t indexOf(const std::string& column) const;
};

// Tables of the suite's main database (all but PERIODO) and of a work-area database.
const std::vector<TableDef>& mainTables();
const std::vector<TableDef>& workAreaTables();
const TableDef* findTable(const std::string& name);
// The same for a table the program itself names: it is always there.
const TableDef& tableNamed(const std::string& name);

std::string createTableSql(const TableDef& table);

// Create a new database file with the suite's tables; these serve suite creation and tests.
// The suite's tables are never changed in a suite the program is pointed at (no table, column
// or index added, altered or dropped). The program's own tables carry the prefix RMNRA_, and
// only the part of the program that owns such a table creates it.
// forcedWrites = false only for throw-away databases (tests).
fb::Attachment createMainDatabase(const fb::Client& client, const std::string& path,
                                  bool forcedWrites = true);
fb::Attachment createWorkAreaDatabase(const fb::Client& client, const std::string& path,
                                      bool forcedWrites = true);

} // namespace rmnra
