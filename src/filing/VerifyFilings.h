#pragma once

#include "data/tables/FilingTable.h"

#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// A filing that no longer matches its digests or its place in the chain.
struct FilingMismatch {
    FilingRecord record;
    bool rows = false;   // the stored rows no longer give LINHAS_SHA256
    bool pdf = false;    // the stored PDF no longer gives PDF_SHA256
    bool fields = false; // the filing's own fields no longer give SHA256
    bool link = false;   // ANTERIOR_SHA256 is not the digest of the filing before it

    // One line in Portuguese naming the filing and what no longer matches.
    std::string text() const;
};

// Recomputes every digest of the pharmacy's filings and follows the chain from the first;
// returns each filing that no longer matches, oldest first (empty: all is as filed).
std::vector<FilingMismatch> verifyFilings(fb::Transaction& transaction, const std::string& cnpj);

} // namespace rmnra
