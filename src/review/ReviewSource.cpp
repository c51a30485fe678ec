#include "ReviewSource.h"

#include "book/BookTable.h"
#include "common/Text.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include <charconv>
#include <map>

namespace rmnra {
namespace {

std::optional<long long> integerOf(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::optional<std::string> optionalText(const fb::Value& v) {
    return v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
}

std::optional<long long> optionalInteger(const fb::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<long long>(v.integerOr());
}

std::string registrationText(const ReportTable& t, const char* column) {
    const int i = t.columnIndex(column);
    if (i < 0 || t.rows.empty())
        return {};
    const ReportValue& v = t.rows.front()[size_t(i)];
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

// The rows of one order that the book rows are joined to.
struct OrderSource {
    bool found = false;
    std::optional<Date> date;
    std::optional<std::string> council, councilState;
    std::map<long long, std::optional<long long>> formulaDays; // NFORMULA -> QUANTIDADEDIAS
    struct Item {
        std::string name, notification;
        std::optional<long long> days;
    };
    std::vector<Item> items;
};

class OrderReader {
public:
    explicit OrderReader(fb::Transaction& tx)
        : order_(tx.prepare("select DATAPEDIDO, CONSELHOPROFISSIONAL, UFCONSELHO from PEDIDOS "
                            "where ESTACAO = ? and NPEDIDO = ?")),
          formulas_(tx.prepare("select NFORMULA, QUANTIDADEDIAS from PEDIFORM "
                               "where ESTACAO = ? and NPEDIDO = ?")),
          items_(tx.prepare("select DESCRICAO, NUMERONOTIFICACAO, QUANTIDADEDIAS from ITENS "
                            "where ESTACAO = ? and NPEDIDO = ?")) {}

    const OrderSource& get(const std::string& station, const std::string& number) {
        auto [it, fresh] = cache_.try_emplace(station + '\n' + number);
        if (fresh)
            read(station, number, it->second);
        return it->second;
    }

private:
    void read(const std::string& station, const std::string& number, OrderSource& o) {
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

    fb::Statement order_, formulas_, items_;
    std::map<std::string, OrderSource> cache_;
};

// The treatment days of the formula or item a book row came from. An order with formulas
// gave rows for its formulas only (NFORMULA holds the formula's first two digits); an
// order without gave rows for its items (MEDICAMENTO holds the item's first 40 characters).
std::optional<long long> treatmentDays(const OrderSource& o, const BookRow& row) {
    if (!o.formulaDays.empty()) {
        const auto n = integerOf(row.NFORMULA);
        if (!n)
            return std::nullopt;
        if (auto it = o.formulaDays.find(*n); it != o.formulaDays.end())
            return it->second;
        std::optional<long long> match;
        int matches = 0;
        for (const auto& [number, days] : o.formulaDays)
            if (cutTo(std::to_string(number), 2) == row.NFORMULA) {
                match = days;
                ++matches;
            }
        return matches == 1 ? match : std::nullopt;
    }
    const OrderSource::Item* byName = nullptr;
    for (const auto& item : o.items) {
        if (leftOf(item.name, 40) != row.MEDICAMENTO)
            continue;
        if (item.notification == row.NUMERONOTIFICACAO)
            return item.days;
        if (!byName)
            byName = &item;
    }
    return byName ? byName->days : std::nullopt;
}

} // namespace

ReviewInput readReviewInput(fb::Transaction& tx, const std::string& cnpj,
                            const std::string& bookOrdering) {
    ReviewInput in;
    in.registration = readRegistration(tx, cnpj);
    const ReportTable& r = in.registration;
    in.header.found = !r.rows.empty();
    in.header.cgc = registrationText(r, "CGC");
    in.header.licence = registrationText(r, "NLICENCA_FUNC");
    in.header.pharmacist = registrationText(r, "FARMACEUTICO");
    in.header.crf = registrationText(r, "CRF_Q");
    in.header.secretariat = registrationText(r, "SECRETARIA_SAUDE");
    in.header.authority = registrationText(r, "AUTORIDADE_SANITARIA");

    OrderReader orders(tx);
    for (BookRow& book : OpenBookTable(tx, cnpj, bookOrdering)) {
        ReviewRow row;
        const OrderSource& o = orders.get(book.ESTACAO, book.NPEDIDO);
        row.orderFound = o.found;
        row.orderDate = o.date;
        row.council = o.council;
        row.councilState = o.councilState;
        if (o.found)
            row.treatmentDays = treatmentDays(o, book);
        row.book = std::move(book);
        in.rows.push_back(std::move(row));
    }
    return in;
}

} // namespace rmnra
