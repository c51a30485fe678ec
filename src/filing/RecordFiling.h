#pragma once

#include "common/Dates.h"
#include "data/tables/BookRow.h"
#include "data/tables/FilingTable.h"
#include "data/tables/Registration.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Attachment;
class Transaction;
} // namespace fb

// What the pharmacist files: the month's book as printed, and how it was handed in.
struct FilingRequest {
    std::string cnpj;
    std::string list; // "A" or "B2" (BookKind::listPrefix)
    int month = 0;
    int year = 0;
    Date handedIn;
    std::string protocol; // required
    std::string reason;   // required when the month was filed before
    std::string user;
    std::string workstation;
    std::string version;
    Timestamp recordedAt; // kept to the second
    FilingHeader header;
    std::vector<BookRow> rows; // in book order
    std::string pdf;           // the official book's PDF, as printed
};

// The header as the official book prints it: the registration fields, in the panel's order.
FilingHeader filingHeaderOf(const RegistrationFields& registration);

// A filing the program will not record, with the reason in Portuguese. Nothing was stored.
class FilingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks the request, links it to the pharmacy's last filing, computes the digests and
// inserts it in the caller's transaction, nothing committed. Throws FilingRefused (no
// protocol, a text too long, the month filed before and no reason) or FilingCollision
// (another filing committed first; see recordFiling).
FilingRecord recordFilingIn(fb::Transaction& transaction, const FilingRequest& request);

// Records a filing in a transaction of its own, creating the tables first when they are
// missing (FilingTablesNotCreatable). `alsoInTransaction`, when given, runs in the same
// transaction before the filing (the "A" book stores its rows there), so both are committed
// together or neither. When another workstation files the same month first, throws
// FilingRefused with one message and nothing stored; a collision with another month's filing
// on the chain is run again.
FilingRecord recordFiling(fb::Attachment& main, const FilingRequest& request,
                          const std::function<void(fb::Transaction&)>& alsoInTransaction = {});

// The same, for a book made within the filing's transaction: `completeInTransaction` runs
// there first and fills in what the request still lacks (its rows and PDF), so the book
// stored by it and the filing are committed together or neither. It runs again, on a fresh
// copy of `request`, when the filing is tried again.
FilingRecord
recordFilingOf(fb::Attachment& main, const FilingRequest& request,
               const std::function<void(fb::Transaction&, FilingRequest&)>& completeInTransaction);

// What can be refused before the book is prepared: the request's own fields (the month and
// the date handed in, the protocol, the lengths), and the month filed before without a
// reason. Throws FilingRefused; reads in a transaction of its own, writes nothing.
void refuseBeforePreparing(fb::Attachment& main, const FilingRequest& request);

} // namespace rmnra
