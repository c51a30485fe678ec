#pragma once

#include "RenderedReport.h"
#include "common/Dates.h"
#include "common/ReportData.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace rmnra {

struct PaginateOptions {
    Date today = Date::today();           // value of [DATE]
    std::function<void(int page)> onPage; // called as each page is generated (1-based)
};

// A report reads a data source (a token [SOURCE.FIELD]) that its data does not bind. The
// message is Windows-1252 and names the report and the source.
class ReportSourceMissing : public std::runtime_error {
public:
    ReportSourceMissing(const std::string& report, const std::string& source);
};

// Whether every data source the report's tokens name is bound in `data`.
bool bindsEverySource(const Report& report, const ReportData& data);

// Lays a report out on pages. Page header and footer on every page, the footer's room kept
// free of rows, the column header on every page that prints rows, group headers and footers
// when a group field changes (a header is kept with its first row), detail rows never
// split, then the lists (SubList) in order, then the summary after the last row, and
// [PAGE]/[PAGES] filled in at the end.
// [COUNT] is the number of rows of the group in a group header or footer, the row's
// ordinal in a detail band or a list's row, the number of rows of the list in its header
// and footer, and the number of rows of the report anywhere else.
// The rows are those of the data's detail source; a list's bands read the list's row, and
// any other token of a source that is not the detail source reads its first row. Throws
// ReportSourceMissing when a token or a list names a source the data lacks.
RenderedReport paginate(const Report& report, const ReportData& data,
                        const PaginateOptions& options = {});

} // namespace rmnra
