#include "RegistrationPeriod.h"

#include "BookFate.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/Registration.h"

namespace rmnra {

Period registrationPeriod(BookContext& ctx) {
    fb::Transaction tx = ctx.main.startTransaction(fb::TransactionOptions::readOnly());
    const RegistrationMonth month = readRegistrationMonth(tx, ctx.cnpj);
    tx.commit();
    return periodFromRegistration(month.mes, month.exercicio);
}

std::optional<Period> registrationPeriodOrSay(BookContext& ctx) {
    return withBookFate(BookFate::LeftAsItWas, [&]() -> std::optional<Period> {
        try {
            return registrationPeriod(ctx);
        } catch (const PeriodError& e) {
            ctx.ui.showMessage(e.what());
            return std::nullopt;
        }
    });
}

} // namespace rmnra
