#include "BookContext.h"

#include "data/Session.h"
#include "settings/AppSettings.h"

namespace rmnra {

BookContext bookContextOf(Session& session, UserInterface& ui) {
    // The command holds the attachment for its whole run: checked once here, so a server
    // restarted while the program sat idle costs the user no error.
    return BookContext{session.dm.verifiedAttachment(), session.runValues.currentCnpj(),
                       session.settings.BookOrdering, ui};
}

} // namespace rmnra
