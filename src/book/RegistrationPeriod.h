#pragma once

#include "BookContext.h"
#include "MonthTable.h"

namespace rmnra {

// The period named by MES and EXERCICIO of the pharmacy's registration row (no row reads
// as empty values), read in a transaction of its own. Throws PeriodError when they name no
// month. Every book kind's preparation starts here.
Period registrationPeriod(BookContext& ctx);

} // namespace rmnra
