#pragma once

#include "BookContext.h"
#include "MonthTable.h"

#include <optional>

namespace rmnra {

// The period named by MES and EXERCICIO of the pharmacy's registration row (no row reads
// as empty values), read in a transaction of its own. Throws PeriodError when they name no
// month. Every book kind's preparation starts here.
Period registrationPeriod(BookContext& ctx);

// The same period, for a command that starts from it: a PeriodError is shown to the user and
// gives nothing; any other failure says that the book was left as it was.
std::optional<Period> registrationPeriodOrSay(BookContext& ctx);

} // namespace rmnra
