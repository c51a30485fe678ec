#include "CheckBookRows.h"

#include "InconsistencyReport.h"
#include "common/Cp1252Literal.h"

#include <filesystem>

namespace rmnra {

CheckOutcome checkBookRows(const std::vector<BookRow>& bookTable, int expectedRows,
                           UserInterface& ui, const ConsistencyCheck& options) {
    ui.begin(expectedRows);
    ui.label("Verificando Inconsistência"_cp1252);
    ui.step(0);

    InconsistencyReport report(Date::today());
    int counter = 0;
    for (const BookRow& row : bookTable) {
        ui.step(++counter);
        report.check(row);
        if (options.processEvents)
            ui.processPendingEvents();
    }

    for (const std::string& line : options.moreProblems)
        report.addProblem(line);
    CheckOutcome outcome{report.lines(), report.errorCount()};
    if (outcome.errorCount > 0) {
        const std::string path = consistencyReportPath(options.kind);
        writeReportFile(path, outcome.lines);
        if (std::filesystem::exists(path))
            ui.showInconsistencies(readReportFile(path));
    }
    return outcome;
}

} // namespace rmnra
