#pragma once

#include "data/fb/Statement.h"

#include <optional>
#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// The DCB table's descriptions, as the description formatter reads and writes them. (The
// book's look-ups of DCB codes are DbCatalogue's.)

struct DcbDescription {
    std::string code;
    std::optional<std::string> description; // missing when NULL
};

// Every row of DCB, in the server's order.
std::vector<DcbDescription> readDcbDescriptions(fb::Transaction& transaction);

// Writes descriptions one row at a time in the caller's transaction.
class DcbDescriptionWriter {
public:
    explicit DcbDescriptionWriter(fb::Transaction& transaction);
    // Throws fb::Error when the row is refused; only this statement is undone.
    void write(const std::string& code, const std::string& description);

private:
    fb::Statement update_;
};

} // namespace rmnra
