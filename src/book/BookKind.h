#pragma once

#include "BookList.h"

#include <string>

namespace rmnra {

// Which rules the review of a book applies: the Notificação de Receita "A"'s, or the "B2"'s.
enum class ReviewRules { NotificationA, NotificationB2 };

// Everything that differs between the two books, in one place: a call site asks its kind,
// never compares the list. Kinds are the two constants below; pass them by reference.
// A new book kind is one more constant here (and its layouts in the report project).
struct BookKind {
    BookList list;
    const char* listPrefix;      // how COMPONEN.LISTA begins, and the value of --lista
    const char* name;            // "RMNRA", "RMNRB2": the book's title, and its file stem
    const char* consistencyFile; // beside DM.RMNRA.TXT in the suite folder
    // Kept in the suite's RMNRB2 table, read back for its reports and its review; an unstored
    // book is prepared in memory each time it is asked for.
    bool stored;
    ReviewRules reviewRules;

    // The reports of the report project, and the file names the "Salvar" dialog proposes.
    const char* officialReport;   // the book
    const char* noMovementReport; // the book of a month without a row
    const char* detailReport;     // the detailed listing; nullptr: the kind has none
    const char* detailFileStem;
    const char* reviewReport;
    const char* reviewFileStem;
    // The data source the book's reports read its rows from, and the table name it also
    // answers to (the first is the detail source).
    const char* bookSource;
    const char* bookTable;
    // The book's reports came with a later version of the program than the suite's project
    // file, which may lack them: the layouts shipped with the program then serve. The
    // official book of a stored kind always prints from the suite's file.
    bool bookReportsShippedLater;

    // Against the SNGPC files the pharmacy transmitted: the type of notification
    // (tipoReceituario) of the book's sales there, and whether that type also serves other
    // lists, so that only sales of the list's own catalogue codes are the book's; the
    // check's report and its file stem.
    int sngpcNotificationType;
    bool sngpcListCodesOnly;
    const char* sngpcReport;
    const char* sngpcFileStem;

    // The comparison of the filed book with the book the orders give now: its report and
    // file stem.
    const char* comparisonReport;
    const char* comparisonFileStem;
    // The receipt of a filing ("Comprovante de registro de entrega"): its file stem.
    const char* filingReceiptFileStem;
};

const BookKind& bookKindA();
const BookKind& bookKindB2();
const BookKind& bookKindOf(BookList list);
// The kind of a --lista value, compared exactly; nullptr for any other.
const BookKind* bookKindNamed(const std::string& listValue);

} // namespace rmnra
