#include "ReviewSources.h"

#include "common/Text.h"
#include "data/fb/Transaction.h"

#include <charconv>

namespace rmnra {
namespace {

std::optional<std::string> optionalText(const fb::Value& v) {
    return v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
}

std::optional<long long> optionalInteger(const fb::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<long long>(v.integerOr());
}

} // namespace

OrderSourceReader::OrderSourceReader(fb::Transaction& tx)
    : order_(tx.prepare("select DATAPEDIDO, CONSELHOPROFISSIONAL, UFCONSELHO from PEDIDOS "
                        "where ESTACAO = ? and NPEDIDO = ?")),
      formulas_(tx.prepare("select NFORMULA, QUANTIDADEDIAS from PEDIFORM "
                           "where ESTACAO = ? and NPEDIDO = ?")),
      items_(tx.prepare("select DESCRICAO, NUMERONOTIFICACAO, QUANTIDADEDIAS from ITENS "
                        "where ESTACAO = ? and NPEDIDO = ?")) {}

const OrderSource& OrderSourceReader::get(const std::string& station, const std::string& number) {
    auto [it, fresh] = cache_.try_emplace(station + '\n' + number);
    if (fresh)
        read(station, number, it->second);
    return it->second;
}

void OrderSourceReader::read(const std::string& station, const std::string& number,
                             OrderSource& o) {
    const auto n = integerOf(number);
    if (!n)
        return;
    const std::vector<fb::Value> key{station, int64_t(*n)};
    const auto orders = order_.fetchAll(key);
    if (orders.empty())
        return;
    o.found = true;
    if (orders[0][0].isDate())
        o.date = orders[0][0].date();
    o.council = optionalText(orders[0][1]);
    o.councilState = optionalText(orders[0][2]);
    for (const fb::Row& f : formulas_.fetchAll(key))
        o.formulaDays[f[0].integerOr()] = optionalInteger(f[1]);
    if (o.formulaDays.empty())
        for (const fb::Row& i : items_.fetchAll(key))
            o.items.push_back({i[0].textOr(), i[1].textOr(), optionalInteger(i[2])});
}

} // namespace rmnra
