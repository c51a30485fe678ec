#include "FilingTexts.h"

#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"

#include <cstdio>
#include <stdexcept>

namespace rmnra {
namespace {

std::string text(const std::string& utf8) {
    return utf8ToCp1252(utf8).value_or(utf8);
}

} // namespace

const std::array<ComparisonRule, 3>& comparisonRules() {
    static const std::array<ComparisonRule, 3> rules = {{
        {"E01", text("Linha que os pedidos dão agora e que não foi entregue"),
         text("Um pedido do mês foi incluído ou alterado depois da entrega e passou a dar esta "
              "linha, que o livro entregue não traz.")},
        {"E02", text("Linha entregue que os pedidos não dão mais"),
         text("Um pedido do mês foi cancelado, excluído ou alterado depois da entrega e deixou "
              "de dar esta linha, que está no livro entregue.")},
        {"E03", text("Linha entregue com campos alterados"),
         text("Um pedido do mês foi alterado depois da entrega: o livro entregue traz os "
              "valores de então, os pedidos dão os de agora.")},
    }};
    return rules;
}

const ComparisonRule& comparisonRule(const std::string& code) {
    for (const ComparisonRule& r : comparisonRules())
        if (r.code == code)
            return r;
    throw std::out_of_range("unknown comparison code " + code);
}

std::string filedMonthName(int month, int year) {
    static const char* const kNames[] = {"JANEIRO",  "FEVEREIRO", "MARÇO"_cp1252, "ABRIL",
                                         "MAIO",     "JUNHO",     "JULHO",        "AGOSTO",
                                         "SETEMBRO", "OUTUBRO",   "NOVEMBRO",     "DEZEMBRO"};
    const std::string name = month >= 1 && month <= 12 ? kNames[month - 1] : std::to_string(month);
    return name + "/" + std::to_string(year);
}

std::string comparisonDate(const Date& d) {
    char out[16];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d", d.day, d.month, d.year);
    return out;
}

namespace {

// "1 diferença", "2 diferenças", as the review counts its findings.
std::string differencesCount(size_t differences) {
    return std::to_string(differences) +
           (differences == 1 ? " diferença"_cp1252 : " diferenças"_cp1252);
}

} // namespace

std::string filedMonthNotice(int month, int year, const Date& handedIn, const std::string& protocol,
                             size_t differences) {
    return "O livro de " + filedMonthName(month, year) + " foi entregue em " +
           comparisonDate(handedIn) + ", protocolo " + protocol + "; " +
           differencesCount(differences) + " desde a entrega."_cp1252;
}

std::string comparisonSummary(size_t differences) {
    return "Comparação com o livro entregue: "_cp1252 + differencesCount(differences);
}

} // namespace rmnra
