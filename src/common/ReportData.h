#pragma once

#include "Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rmnra {

// A value handed to a report: nothing (NULL), Windows-1252 text, an integer, a number,
// or a date.
using ReportValue = std::variant<std::monostate, std::string, std::int64_t, double, Date>;

// The rows of one data connection of a report, in the order the report reads them.
struct ReportTable {
    std::vector<std::string> columns;
    std::vector<std::vector<ReportValue>> rows;

    // Index of a column by name (exact, upper-case names), or -1.
    int columnIndex(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name)
                return static_cast<int>(i);
        return -1;
    }

    // The text of a column in the first row; empty without a row, a column or a text.
    std::string firstRowText(const std::string& name) const {
        const int i = columnIndex(name);
        if (i < 0 || rows.empty())
            return {};
        const ReportValue& v = rows.front()[size_t(i)];
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }
};

// What a report reads: tables bound by name, as the report project's tokens name them
// ([NAME.FIELD]). A table may answer to several names (a data connection's name and the
// table's own). The detail source gives the rows the detail band prints; every other
// source gives its first row. Names compare without regard to the case of a-z.
class ReportData {
public:
    // Binds `table` under `names` (the first is its own name); a name already bound is
    // bound again to the new table.
    void bind(std::vector<std::string> names, ReportTable table);
    // The table bound under `name`, or nullptr.
    const ReportTable* source(const std::string& name) const;
    ReportTable* source(const std::string& name);
    // The same; throws std::out_of_range when nothing is bound under the name.
    const ReportTable& at(const std::string& name) const;
    ReportTable& at(const std::string& name);

    // The source whose rows the detail band prints (one of the names it is bound under).
    std::string detail;
    // The first day of the month the report covers, when the data names one: the proposed
    // file name carries it.
    std::optional<Date> month;
    // What the file name the "Salvar" dialog proposes begins with ("RMNRA", "RMNRA-revisao");
    // empty: the report's own name, without the month.
    std::string fileStem;
    // The report came with a later version of the program than a suite's project file may
    // have: when that file lacks it, or its copy reads sources not bound here, the layout
    // shipped with the program serves. Otherwise the report comes from the suite's file alone.
    bool shippedLayoutServes = false;

private:
    struct Source {
        std::vector<std::string> names;
        ReportTable table;
    };
    std::vector<Source> sources_;
};

// A report a command produced, for the window or the command line to run.
struct ReportRun {
    std::string name;
    ReportData data;
    // The report project is read from its file again first: the official book always prints
    // with the project as it is on disk.
    bool freshProject = false;
};

} // namespace rmnra
