#pragma once

#include "book/BookContext.h"
#include "book/BookKind.h"
#include "common/ReportData.h"
#include "sngpc/SngpcCheck.h"
#include "sngpc/SngpcReader.h"

#include <optional>
#include <string>
#include <vector>

// The check of the month's book against the SNGPC files the pharmacy transmitted ("Conferir
// com o SNGPC"), shared by `rmnra sngpc` and the window. Nothing is written to the suite.
namespace rmnra {
class Session;
}

namespace rmnra::commands {

// What the check read and found.
struct SngpcCheckResult {
    const BookKind* kind = nullptr;
    ReportTable registration; // DADOSGER
    SngpcCheckInput input;    // the book, the month and the files
    std::vector<SngpcFinding> findings;
};

// Reads what can be read of each file's form before anything is asked of the suite:
// whether it opens, its size, whether it is XML of the SNGPC's root and namespace without a
// DTD. The CNPJ is checked later (readSngpcFiles), once the pharmacy is known. Throws
// SngpcFileRefused.
void checkSngpcFilesForm(const std::vector<std::string>& paths);

// Reads every file for the pharmacy, in the order given. Throws SngpcFileRefused.
std::vector<SngpcFile> readSngpcFiles(const std::vector<std::string>& paths,
                                      const std::string& pharmacyCnpj);

// The check over the files already read: a stored kind's book as stored (or, when none is
// stored, as the month's orders give it, in memory), an unstored kind's book prepared in
// memory as `book --lista B2` does. Nothing when the book could not be
// had (its message shown) or the registration month names no month (the message shown).
std::optional<SngpcCheckResult> runSngpcCheck(BookContext& ctx, const BookKind& kind,
                                              std::vector<SngpcFile> files);

// The report: the findings grouped by rule, the files read and the rules' closing table, as
// the kind's SNGPC report.
ReportRun sngpcReport(const SngpcCheckResult& result);

// The window's check of the files chosen: read for the session's pharmacy (a refused file's
// message shown, nothing else read), checked against the list "A" book, and the report.
std::optional<ReportRun> sngpcCheckWork(Session& session, UserInterface& ui,
                                        const std::vector<std::string>& files);

} // namespace rmnra::commands
