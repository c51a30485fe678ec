#pragma once

#include <functional>
#include <stdexcept>

namespace rmnra {

// Another program kept changing the month's formulas (or the book's rows) while the book was
// built, attempt after attempt; nothing was stored.
class ConcurrentChangeError : public std::runtime_error {
public:
    explicit ConcurrentChangeError(int attempts);
};

// Another preparation of the same pharmacy's book (on another workstation, or another program
// on this one) ended while this one waited for it. Internal to retryOnConcurrentUpdate.
class PreparedElsewhereMeanwhile : public std::runtime_error {
public:
    PreparedElsewhereMeanwhile();
};

// Other preparations of the pharmacy's book kept ending while this one waited for its turn;
// nothing was stored by this one.
class BookPreparedElsewhereError : public std::runtime_error {
public:
    explicit BookPreparedElsewhereError(int attempts);
};

inline constexpr int kRebuildAttempts = 5;
// Each preparation of the book that ends while this one waits costs one attempt: with a few
// workstations at once, this one may take its turn only after each of the others.
inline constexpr int kBookTurnAttempts = 10;

// Runs one attempt of a rebuild (read, walk and store in a transaction of its own) and runs
// it again from a fresh read when it met another program's work:
// - PreparedElsewhereMeanwhile: another preparation of the book ended while this one waited
//   for it; after kBookTurnAttempts such attempts BookPreparedElsewhereError is thrown;
// - the store met a change that another program committed to a row it writes (an update
//   conflict after waiting for its lock, or FormulaChangedMeanwhile): the next attempt reads
//   that change instead of overwriting it; after kRebuildAttempts such attempts
//   ConcurrentChangeError is thrown.
// Any other error is thrown at once (a lost connection too: the attachment is dead), saying
// that the book was left as it was (BookCommandError), unless it says already what became of
// it.
void retryOnConcurrentUpdate(const std::function<void()>& attempt);

} // namespace rmnra
