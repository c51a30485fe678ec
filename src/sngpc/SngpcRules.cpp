#include "SngpcRules.h"

#include "SngpcValues.h"

#include <stdexcept>

namespace rmnra {
namespace {

std::array<SngpcRule, 4> buildRules() {
    const std::string book = "Portaria SVS/MS nº 344/1998";
    const std::string sngpc = "RDC nº 22/2014 (SNGPC)";
    auto rule = [](const std::string& code, const std::string& text, const std::string& basis) {
        return SngpcRule{code, sngpc::cp1252Lossy(text), sngpc::cp1252Lossy(basis)};
    };
    return {
        rule("S01", "Linha do livro sem venda nos arquivos do SNGPC",
             sngpc +
                 ": toda dispensação de substância sujeita a controle especial é escriturada "
                 "e transmitida ao SNGPC; " +
                 book + ": a mesma dispensação consta do livro. Uma sem a outra é divergência"),
        rule("S02", "Venda nos arquivos do SNGPC sem linha no livro",
             book + ": toda dispensação por Notificação de Receita é escriturada no livro; " +
                 sngpc + ": a venda transmitida comprova a dispensação"),
        rule("S03", "Linha do livro e venda do SNGPC divergem",
             book + " e " + sngpc +
                 ": o livro e o SNGPC escrituram a mesma dispensação com a mesma notificação, "
                 "datas, prescritor e quantidades"),
        rule("S04", "Arquivos do SNGPC não cobrem o mês",
             sngpc + ": a movimentação é transmitida por períodos sucessivos, sem intervalo; um "
                     "dia sem arquivo é um dia cujas vendas o SNGPC não conhece"),
    };
}

} // namespace

const std::array<SngpcRule, 4>& sngpcRules() {
    static const std::array<SngpcRule, 4> rules = buildRules();
    return rules;
}

const SngpcRule& sngpcRule(const std::string& code) {
    for (const SngpcRule& r : sngpcRules())
        if (r.code == code)
            return r;
    throw std::out_of_range("regra desconhecida: " + code);
}

} // namespace rmnra
