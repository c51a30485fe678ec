#pragma once

#include "data/fb/Statement.h"

#include <cstdint>
#include <string>

namespace rmnra {

namespace fb {
class Transaction;
}

// PEDIFORM.QDE_CAPS_PRESCRITA, the prescribed capsule count the book's rebuild fills in.
class CapsuleCorrectionWriter {
public:
    explicit CapsuleCorrectionWriter(fb::Transaction& transaction);

    // Sets the formula's prescribed count only where it is still missing, 0 or negative:
    // one that another program committed after the month was read stands. Returns false
    // when no row was changed (the formula no longer due one, or gone).
    bool write(const std::string& station, std::int64_t order, std::int64_t formula,
               std::int64_t capsules);

private:
    fb::Statement update_;
};

} // namespace rmnra
