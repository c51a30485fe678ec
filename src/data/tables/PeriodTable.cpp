#include "PeriodTable.h"

#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"

namespace rmnra {

void storePeriod(fb::Attachment& workArea, const Date& firstDay, const Date& lastDay) {
    fb::Transaction tx = workArea.startTransaction();
    const unsigned changed =
        tx.execute("UPDATE PERIODO SET DATAINICIAL = ?, DATAFINAL = ? "
                   "WHERE RDB$DB_KEY = (SELECT FIRST 1 RDB$DB_KEY FROM PERIODO)",
                   {firstDay, lastDay});
    if (changed == 0)
        tx.execute("INSERT INTO PERIODO (DATAINICIAL, DATAFINAL) VALUES (?, ?)",
                   {firstDay, lastDay});
    tx.commit();
}

} // namespace rmnra
