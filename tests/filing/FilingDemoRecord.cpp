// filing-demo-record PROTOCOLO DD/MM/AAAA [B2]: records the demonstration pharmacy's book of
// its month (ORVANTIS_HOME) as handed in with that protocol and date, so that the comparison
// and the notice after a preparation can be shown and tested on the demo suite: the stored
// list "A" book, or with B2 the list "B2" book as its orders give it. The PDF kept is a
// stand-in: what is compared are the rows.
#include "book/MonthInMemory.h"
#include "book/MonthTable.h"
#include "data/DemoData.h"
#include "data/Session.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/Registration.h"
#include "filing/RecordFiling.h"
#include "settings/AppSettings.h"
#include "support/QuietUserInterface.h"

#include <exception>
#include <iostream>

using namespace rmnra;

int main(int argc, char** argv) {
    const std::optional<Date> handedIn =
        argc == 3 || argc == 4 ? Date::fromDayMonthYear(argv[2]) : std::nullopt;
    const BookKind* kind = argc == 4 ? bookKindNamed(argv[3]) : &bookKindA();
    if (!handedIn || !kind) {
        std::cerr << "Uso: filing-demo-record PROTOCOLO DD/MM/AAAA [B2]\n";
        return 2;
    }
    try {
        const Period month = periodFromRegistration(kDemoMonth, kDemoYear);
        AppSettings settings;
        Session session(settings);
        FilingRequest request;
        request.cnpj = kDemoCnpj;
        request.list = kind->listPrefix;
        request.month = month.first.month;
        request.year = month.first.year;
        request.handedIn = *handedIn;
        request.protocol = argv[1];
        request.user = "DEMO";
        request.workstation = "01";
        request.version = "demo";
        request.recordedAt = Timestamp{*handedIn, Time{10, 0, 0, 0}};
        request.pdf = "%PDF-1.4\n% stand-in\n";
        const auto registration = readRegistrationRow(session.dm, kDemoCnpj);
        if (registration)
            request.header = filingHeaderOf(registration->fields);
        if (kind->stored) {
            session.dm.inRepeatableTransaction(
                [&](fb::Transaction& tx) { request.rows = readBookRows(tx, kDemoCnpj, ""); },
                fb::TransactionOptions::readOnly());
        } else {
            test::QuietUserInterface quiet;
            BookContext ctx{session.dm.verifiedAttachment(), kDemoCnpj, "", quiet};
            auto rows = bookRowsInMemory(ctx, *kind, month);
            if (!rows)
                throw std::runtime_error("the month's orders could not be read");
            request.rows = std::move(*rows);
        }
        const FilingRecord filed = recordFiling(session.dm.verifiedAttachment(), request);
        std::cout << "Entrega " << filed.id << ": " << filed.rowCount << " linhas, protocolo "
                  << filed.protocol << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
