#include "RebuildRetry.h"

#include "BookFate.h"
#include "BookStore.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "data/fb/Error.h"

namespace rmnra {

ConcurrentChangeError::ConcurrentChangeError(int attempts)
    : std::runtime_error("O livro não foi gravado: outro programa alterou as fórmulas do "
                         "mês enquanto ele era montado, "_cp1252 +
                         std::to_string(attempts) +
                         " vezes seguidas. Nada foi alterado; tente de novo.") {}

PreparedElsewhereMeanwhile::PreparedElsewhereMeanwhile()
    : std::runtime_error("Outra preparação do livro terminou enquanto esta esperava."_cp1252) {}

BookPreparedElsewhereError::BookPreparedElsewhereError(int attempts)
    : std::runtime_error(*utf8ToCp1252(
          "O livro não foi gravado por esta estação: outra estação está preparando o livro "
          "desta farmácia, e outras preparações dele terminaram " +
          std::to_string(attempts) +
          " vezes seguidas enquanto esta esperava a sua vez. O livro ficou como a última "
          "delas o gravou; tente de novo quando as outras estações terminarem.")) {}

void retryOnConcurrentUpdate(const std::function<void()>& attempt) {
    int changes = 0;
    int turns = 0;
    for (;;) {
        try {
            attempt();
            return;
        } catch (const PreparedElsewhereMeanwhile&) {
            // The failed attempt's transaction is rolled back by now, and the other
            // preparation's book is whole: wait for the next turn.
            if (++turns == kBookTurnAttempts)
                throw BookPreparedElsewhereError(turns);
            continue;
        } catch (const fb::Error& e) {
            if (!e.updateConflict() || e.connectionLost())
                rethrowWithBookFate(BookFate::LeftAsItWas);
        } catch (const FormulaChangedMeanwhile&) {
        } catch (...) {
            rethrowWithBookFate(BookFate::LeftAsItWas);
        }
        // A suite that keeps changing the month's formulas must not hold the command in a
        // loop.
        if (++changes == kRebuildAttempts)
            throw ConcurrentChangeError(changes);
    }
}

} // namespace rmnra
