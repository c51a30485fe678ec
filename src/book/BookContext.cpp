#include "BookContext.h"

#include "data/Session.h"
#include "settings/AppSettings.h"

namespace rmnra {

BookContext bookContextOf(Session& session, UserInterface& ui) {
    return BookContext{session.dm.attachment(), session.runValues.currentCnpj(),
                       session.settings.BookOrdering, ui};
}

} // namespace rmnra
