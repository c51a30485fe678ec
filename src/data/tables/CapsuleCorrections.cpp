#include "CapsuleCorrections.h"

#include "data/fb/Transaction.h"

namespace rmnra {

CapsuleCorrectionWriter::CapsuleCorrectionWriter(fb::Transaction& tx)
    : update_(tx.prepare("UPDATE PEDIFORM SET QDE_CAPS_PRESCRITA = ? "
                         "WHERE ESTACAO = ? AND NPEDIDO = ? AND NFORMULA = ? "
                         "AND (QDE_CAPS_PRESCRITA IS NULL OR QDE_CAPS_PRESCRITA <= 0)")) {}

bool CapsuleCorrectionWriter::write(const std::string& station, std::int64_t order,
                                    std::int64_t formula, std::int64_t capsules) {
    return update_.execute({capsules, station, order, formula}) != 0;
}

} // namespace rmnra
