#pragma once

#include "common/Dates.h"
#include "data/fb/Statement.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// What the regulatory review joins a book row back to: the order (PEDIDOS), its formulas
// (PEDIFORM) and, for an order without formulas, its items (ITENS).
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

// Reads orders by their key through three statements prepared once, each order once.
class OrderSourceReader {
public:
    explicit OrderSourceReader(fb::Transaction& transaction);

    // The order as the book row names it (ESTACAO and NPEDIDO as text); not found when
    // the number is no integer or no such order exists.
    const OrderSource& get(const std::string& station, const std::string& number);

private:
    void read(const std::string& station, const std::string& number, OrderSource& o);

    fb::Statement order_, formulas_, items_;
    std::map<std::string, OrderSource> cache_;
};

} // namespace rmnra
