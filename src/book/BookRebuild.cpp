#include "BookRebuild.h"

#include "BookTable.h"
#include "CheckBookRows.h"
#include "DbCatalogue.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace rmnra {

int scanAndStoreBook(BookContext& ctx, fb::Transaction& tx, const std::vector<OrderRecord>& orders,
                     ScanOptions options) {
    DbCatalogue catalogue(tx);
    catalogue.prefetchFor(orders);
    ScanResult result = BookScan(catalogue, ctx.ui, options, ctx.cnpj).run(orders);
    replaceBookRows(tx, ctx.cnpj, result.rows);
    applyCapsuleCorrections(tx, result.corrections);
    tx.commit();
    return static_cast<int>(result.rows.size());
}

FormulaChangedMeanwhile::FormulaChangedMeanwhile(const CapsuleCorrection& c)
    : std::runtime_error("A f\xF3rmula " + c.ESTACAO + "." + std::to_string(c.NPEDIDO) + "." +
                         std::to_string(c.NFORMULA) +
                         " foi alterada por outro programa depois de lida.") {}

ConcurrentChangeError::ConcurrentChangeError(int attempts)
    : std::runtime_error("O livro n\xE3o foi gravado: outro programa alterou as f\xF3rmulas do "
                         "m\xEAs enquanto ele era montado, " +
                         std::to_string(attempts) +
                         " vezes seguidas. Nada foi alterado; tente de novo.") {}

void retryOnConcurrentUpdate(const std::function<void()>& attempt) {
    // isc_deadlock: an update conflict with a transaction that committed while we waited.
    constexpr long kDeadlock = 335544336L;
    for (int n = 1;; ++n) {
        try {
            attempt();
            return;
        } catch (const fb::Error& e) {
            if (e.iscCode() != kDeadlock)
                throw;
        } catch (const FormulaChangedMeanwhile&) {
        }
        // The failed attempt's transaction is rolled back by now. A suite that keeps changing
        // the month's formulas must not hold the command in a loop.
        if (n == kRebuildAttempts)
            throw ConcurrentChangeError(n);
    }
}

void applyCapsuleCorrections(fb::Transaction& tx,
                             const std::vector<CapsuleCorrection>& corrections) {
    if (corrections.empty())
        return;
    // Only a quantity that is still missing is filled in: one that another program committed
    // after the month was read stands, and the rebuild is done again from a fresh read.
    fb::Statement update =
        tx.prepare("UPDATE PEDIFORM SET QDE_CAPS_PRESCRITA = ? "
                   "WHERE ESTACAO = ? AND NPEDIDO = ? AND NFORMULA = ? "
                   "AND (QDE_CAPS_PRESCRITA IS NULL OR QDE_CAPS_PRESCRITA <= 0)");
    for (const auto& c : corrections)
        if (update.execute({c.QDE_CAPS_PRESCRITA, c.ESTACAO, c.NPEDIDO, c.NFORMULA}) == 0)
            throw FormulaChangedMeanwhile(c);
}

std::vector<BookRow> checkStoredBook(BookContext& ctx, int rowsWritten, bool processEvents) {
    fb::Transaction tx = ctx.main.startTransaction();
    std::vector<BookRow> book = OpenBookTable(tx, ctx.cnpj, ctx.bookOrdering);
    tx.commit();
    CheckBookRows(book, rowsWritten, ctx.ui, processEvents);
    return book;
}

Period registrationPeriod(BookContext& ctx) {
    fb::Transaction tx = ctx.main.startTransaction();
    auto rows = tx.query("Select MES, EXERCICIO from DADOSGER where CGC = ?", {ctx.cnpj});
    tx.commit();
    std::string mes, exercicio;
    if (!rows.empty()) {
        mes = rows.front()[0].textOr();
        exercicio = rows.front()[1].textOr();
    }
    return periodFromRegistration(mes, exercicio);
}

} // namespace rmnra
