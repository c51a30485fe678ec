#pragma once

#include "BookRow.h"
#include "common/Dates.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rmnra {

namespace fb {
class Attachment;
class Transaction;
} // namespace fb

// The program's own record of the books handed in to the health authority, kept beside the
// suite's tables in the main database (RMNRA_ENTREGA, RMNRA_ENTREGA_CABECALHO,
// RMNRA_ENTREGA_LINHA, the sequence RMNRA_ENTREGA_ID). The program only ever inserts and
// reads them: a month filed again is a new filing that names the one it supersedes.

// The file a technician runs when the program may not create the tables; shipped in
// /usr/share/rmnra and in docs/ of the source.
inline constexpr const char* kFilingTablesFile = "filing-tables.sql";

// The DDL that creates the tables, statement by statement (no terminators), in the order it
// runs; docs/filing-tables.sql is these statements, each ended by ";" and a line break.
const std::vector<std::string>& filingTableStatements();
// The statements as the shipped file holds them.
std::string filingTablesScript();

// The user may not create the filing tables (no metadata privilege); the message, in
// Portuguese, names the DDL file.
class FilingTablesNotCreatable : public std::runtime_error {
public:
    explicit FilingTablesNotCreatable(const std::string& serverMessage);
};

// Whether every filing table exists (in a read-only transaction of its own, or in the
// caller's).
bool filingTablesExist(fb::Attachment& main);
bool filingTablesExist(fb::Transaction& transaction);
// Creates the tables when they are missing, in a transaction of their own. Another
// workstation creating them at the same moment is no failure: the tables are there
// afterwards either way. Throws FilingTablesNotCreatable when the user lacks the right.
void ensureFilingTables(fb::Attachment& main);

// One filing as stored. The digests are lowercase hexadecimal SHA-256 values; previousDigest
// is empty for the pharmacy's first filing.
struct FilingRecord {
    int64_t id = 0;
    std::string cnpj;
    std::string list; // "A" or "B2"
    int month = 0;
    int year = 0;
    int sequence = 1;                  // 1 for the first filing of the month, then 2, 3...
    std::optional<int64_t> supersedes; // the filing this one replaces
    std::string reason;                // why the month was filed again; empty for the first
    Date handedIn;
    std::string protocol;
    std::string user;
    std::string workstation;
    Timestamp recordedAt;
    std::string version;
    int rowCount = 0;
    std::string pdfDigest;
    std::string rowsDigest;
    std::string previousDigest;
    std::string digest; // of the whole filing (canonical form in src/filing)
};

// The header as printed: the registration fields, name and value, in print order.
using FilingHeader = std::vector<std::pair<std::string, std::string>>;

// A filing with everything it holds.
struct StoredFiling {
    FilingRecord record;
    FilingHeader header;
    std::vector<BookRow> rows; // in book order
    std::string pdf;
};

// A second filing took the place this one wanted: same month and sequence, or the same link
// of the pharmacy's chain. Nothing was stored.
class FilingCollision : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inserts a filing with its header, rows and PDF in the caller's transaction, nothing
// committed (for the "A" book the caller stores the book rows in the same transaction).
// `filing.record.id` is ignored; the stored id is returned. A unique constraint refused
// (another filing of the same month or of the same chain link committed first) is
// FilingCollision; any other failure is the fb::Error.
int64_t insertFiling(fb::Transaction& transaction, const StoredFiling& filing);

// The reads below find nothing, rather than fail, where the tables were never created: a
// suite that never filed, or whose user may not create them.

// The pharmacy's filings, oldest first, without header, rows or PDF; `list` empty for both.
std::vector<FilingRecord> listFilings(fb::Transaction& transaction, const std::string& cnpj,
                                      const std::string& list = {});
// One filing whole; nullopt when there is none with this id.
std::optional<StoredFiling> readFiling(fb::Transaction& transaction, int64_t id);
// The current filing of a month (the highest sequence), without header, rows or PDF.
std::optional<FilingRecord> currentFiling(fb::Transaction& transaction, const std::string& cnpj,
                                          const std::string& list, int month, int year);
// The pharmacy's latest filing of any list: the end of its chain.
std::optional<FilingRecord> lastFiling(fb::Transaction& transaction, const std::string& cnpj);

} // namespace rmnra
