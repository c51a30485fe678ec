#pragma once

#include "common/UserInterface.h"

#include <string>

namespace rmnra {

class Session;

namespace fb {
class Attachment;
}

// What the book commands work with: the suite's main database, the pharmacy of the
// current work area, the configured book ordering and the user.
struct BookContext {
    fb::Attachment& main;
    std::string cnpj;         // CurrentCnpj
    std::string bookOrdering; // AppSettings::BookOrdering
    UserInterface& ui;
};

// The one way a command's context is made: the session's main database, its current
// pharmacy and its settings' book ordering. The database opens here when it is not open.
BookContext bookContextOf(Session& session, UserInterface& ui);

} // namespace rmnra
