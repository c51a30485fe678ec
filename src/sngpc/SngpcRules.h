#pragma once

#include <array>
#include <string>

namespace rmnra {

// What the check holds the book and the SNGPC files to. A new figure is a change here.
struct SngpcLimits {
    // numeroNotificacao... holds at most this many characters; a longer book number cannot
    // have been transmitted as it stands.
    static constexpr std::size_t kMaxNotificationChars = 10;
    // tipoReceituario... of each book: Notificação de Receita "A", and "B" (B1 and B2 alike).
    static constexpr int kTypeListA = 4;
    static constexpr int kTypeListB = 2;
};

// One check of the book against the SNGPC files: its code, a short text and the basis it
// rests on (Windows-1252), as the regulatory review's rules.
struct SngpcRule {
    std::string code;
    std::string text;
    std::string basis;
};

// S01..S04, in the order the findings come.
const std::array<SngpcRule, 4>& sngpcRules();

// The rule of a code; throws std::out_of_range for an unknown code.
const SngpcRule& sngpcRule(const std::string& code);

} // namespace rmnra
