#pragma once

#include "BookContext.h"
#include "CheckBookRows.h"
#include "common/Dates.h"
#include "common/ReportData.h"
#include "data/tables/MonthData.h"
#include "data/tables/PeriodTable.h" // storePeriod

#include <optional>
#include <vector>

namespace rmnra {

namespace fb {
class Attachment;
}

// What a preparation produced: the stored book read back in the configured order, what its
// consistency pass found, the official book to show, and the month it is the book of.
struct PreparedBook {
    std::vector<BookRow> rows;
    CheckOutcome check;
    ReportRun officialBook;
    Period month;
};

class MonthReader;

// The month's orders with their details, the progress panel begun over them; nothing when
// the orders could not be read (the "[Prepara_Rmnra]" message shown, line 2231). A lost
// connection is thrown.
std::optional<std::vector<OrderRecord>> readMonthForBook(MonthReader& reader, UserInterface& ui);

// Builds the book of the period for the pharmacy: the month's orders of type "Pedido",
// one row per list-"A" formula component (or ready-made item of an order without
// formulas), missing prescribed capsule quantities filled in, all stored in one
// transaction; then the consistency pass and the official book's report. Nothing when the
// orders could not be read (the message is shown and nothing changed). Any other error is
// thrown, with the old book and the formulas left as they were.
std::optional<PreparedBook> prepareBookOfPeriod(BookContext& ctx, const Date& firstDay,
                                                const Date& lastDay);

// "Preparar Livro": the period from MES and EXERCICIO of the registration row, stored in
// PERIODO, then prepareBookOfPeriod. A month that names no period is refused with a message
// naming both values, and nothing is stored.
std::optional<PreparedBook> prepareBook(BookContext& ctx, fb::Attachment& workArea);

} // namespace rmnra
