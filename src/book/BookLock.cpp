#include "BookLock.h"

#include "RebuildRetry.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/tables/Registration.h"

namespace rmnra {

fb::Transaction startBookRebuild(BookContext& ctx) {
    fb::Transaction tx = ctx.main.startTransaction();
    runAsPartOfPreparation([&] { lockRegistrationRow(tx, ctx.cnpj); });
    return tx;
}

void runAsPartOfPreparation(const std::function<void()>& write) {
    try {
        write();
    } catch (const fb::Error& e) {
        if (e.updateConflict() && !e.connectionLost())
            throw PreparedElsewhereMeanwhile();
        throw;
    }
}

} // namespace rmnra
