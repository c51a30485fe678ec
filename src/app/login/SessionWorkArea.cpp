#include "SessionWorkArea.h"

#include "data/Session.h"
#include "data/WorkAreaIdentification.h"

namespace rmnra {

WorkArea SessionWorkArea::identify(UserInterface& ui) {
    const WorkAreaIdentification found = identifyWorkArea(session_, ui);
    return {found.databaseName, found.caption};
}

} // namespace rmnra
