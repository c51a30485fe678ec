#include "BookStore.h"

#include "BookFate.h"
#include "CataloguePrefetch.h"
#include "common/Cp1252Literal.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/CapsuleCorrections.h"
#include "data/tables/DbCatalogue.h"

namespace rmnra {

int scanAndStoreUncommitted(BookContext& ctx, fb::Transaction& tx,
                            const std::vector<OrderRecord>& orders, const ScanOptions& options) {
    DbCatalogue catalogue(tx);
    prefetchCatalogue(catalogue, orders, options.kind);
    ScanResult result = BookScan(catalogue, ctx.ui, options, ctx.cnpj).run(orders);
    replaceBookRows(tx, ctx.cnpj, result.rows);
    applyCapsuleCorrections(tx, result.corrections);
    return static_cast<int>(result.rows.size());
}

int scanAndStoreBook(BookContext& ctx, fb::Transaction& tx, const std::vector<OrderRecord>& orders,
                     const ScanOptions& options) {
    const int written = scanAndStoreUncommitted(ctx, tx, orders, options);
    try {
        tx.commit();
    } catch (const fb::Error& e) {
        // The server may have committed before the connection went, or not.
        if (e.connectionLost())
            throw BookCommandError(BookFate::Unknown, e.what(), true);
        throw;
    }
    return written;
}

FormulaChangedMeanwhile::FormulaChangedMeanwhile(const CapsuleCorrection& c)
    : std::runtime_error("A fórmula "_cp1252 + c.ESTACAO + "." + std::to_string(c.NPEDIDO) + "." +
                         std::to_string(c.NFORMULA) +
                         " foi alterada por outro programa depois de lida.") {}

void applyCapsuleCorrections(fb::Transaction& tx,
                             const std::vector<CapsuleCorrection>& corrections) {
    std::vector<CapsuleCount> counts;
    counts.reserve(corrections.size());
    for (const auto& c : corrections)
        counts.push_back({c.ESTACAO, c.NPEDIDO, c.NFORMULA, c.QDE_CAPS_PRESCRITA});
    if (const auto missed = writeCapsuleCounts(tx, counts))
        throw FormulaChangedMeanwhile(corrections[*missed]);
}

} // namespace rmnra
