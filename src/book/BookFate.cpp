#include "BookFate.h"

#include "RebuildRetry.h"
#include "common/Cp1252.h"
#include "common/Text.h"
#include "data/fb/Error.h"

namespace rmnra {

std::string bookFateSentence(BookFate fate, bool connectionLost) {
    const char* utf8 = "";
    switch (fate) {
    case BookFate::LeftAsItWas:
        utf8 = connectionLost
                   ? "O livro não foi gravado e ficou como estava: a conexão com o servidor foi "
                     "perdida."
                   : "O livro não foi gravado e ficou como estava, por este erro:";
        break;
    case BookFate::Stored:
        utf8 = connectionLost ? "O livro foi gravado, mas depois a conexão com o servidor foi "
                                "perdida."
                              : "O livro foi gravado, mas depois houve este erro:";
        break;
    case BookFate::Unknown:
        utf8 = "A conexão com o servidor foi perdida enquanto o livro era gravado: não se sabe "
               "se ele foi gravado ou se ficou como estava. Abra o livro para conferir, ou "
               "prepare-o de novo.";
        break;
    }
    return *utf8ToCp1252(utf8);
}

BookCommandError::BookCommandError(BookFate fate, const std::string& cause, bool connectionLost)
    : std::runtime_error(bookFateSentence(fate, connectionLost) + kMessageLineBreak + cause),
      fate_(fate), connectionLost_(connectionLost) {}

void rethrowWithBookFate(BookFate fate) {
    try {
        throw;
    } catch (const BookCommandError&) {
        throw;
    } catch (const ConcurrentChangeError&) {
        throw; // says the book was not stored
    } catch (const BookPreparedElsewhereError&) {
        throw; // says so too
    } catch (const fb::Error& e) {
        throw BookCommandError(fate, e.what(), e.connectionLost());
    } catch (const std::exception& e) {
        throw BookCommandError(fate, e.what(), false);
    }
}

} // namespace rmnra
