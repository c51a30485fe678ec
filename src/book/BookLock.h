#pragma once

#include "BookContext.h"

#include <functional>

namespace rmnra {

namespace fb {
class Transaction;
}

// Starts the transaction of one attempt of a rebuild, the pharmacy's registration row locked
// first: a second preparation of the same book waits here, before it reads anything, until
// the first one ends, and then reads what that one stored. (Without the lock, two preparations
// of an empty book would not see each other's rows and both would be stored.) Firebird 3 hands
// the row over; a server that answers with an update conflict instead (an older one, or the
// row changed by the registration panel) makes it PreparedElsewhereMeanwhile, and the next
// attempt starts over (retryOnConcurrentUpdate).
fb::Transaction startBookRebuild(BookContext& ctx);

// Runs a write that only another preparation of the book also makes (the work area's period):
// an update conflict it meets means that one ended meanwhile, PreparedElsewhereMeanwhile.
void runAsPartOfPreparation(const std::function<void()>& write);

} // namespace rmnra
