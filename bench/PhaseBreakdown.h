#pragma once

#include <string>

namespace rmnra {

namespace fb {
class Attachment;
}

namespace bench {

// Runs the steps of the preparation one by one, as the preparation does, and prints how long
// each takes (to stderr), for finding where the time goes. fullReader: the month read with
// every component and item, as before the reader filtered them, for comparison.
void printPhaseBreakdown(fb::Attachment& main, const std::string& cnpj, bool fullReader = false);

} // namespace bench
} // namespace rmnra
