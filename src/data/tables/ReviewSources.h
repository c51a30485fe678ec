#pragma once

#include "common/Dates.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rmnra {

namespace fb {
class Transaction;
}

// A component of the formula a book row came from, as the daily dose (R09) reads it: the
// catalogue's and the order line's DCB codes, the DCB's name and the component's own, and
// the quantity per unit made (COMPEDID.QDEDIG in UNIDDIG).
struct ReviewComponent {
    std::string catalogueDcb;      // COMPONEN.DCB
    std::string lineDcb;           // COMPEDID.DCB
    std::string dcbName;           // DCB.DESCRICAO of COMPONEN.DCB
    std::string name;              // COMPEDID.COMPONENTE
    std::optional<double> perUnit; // QDEDIG
    std::string unit;              // UNIDDIG

    bool operator==(const ReviewComponent&) const = default;
};

// The formula a book row came from, as the B2 review reads it: the units it makes and
// every component (not only the book's).
struct ReviewFormula {
    std::optional<long long> units; // PEDIFORM.QDECAPSULAS
    std::string form;               // PEDIFORM.FORMAFARMA
    std::vector<ReviewComponent> components;

    bool operator==(const ReviewFormula&) const = default;
};

// What the regulatory review joins a book row back to: the order (PEDIDOS), its formulas
// (PEDIFORM) and, for an order without formulas, its items (ITENS).
struct OrderSource {
    bool found = false;
    std::optional<Date> date;
    std::optional<std::string> council, councilState;
    std::map<long long, std::optional<long long>> formulaDays; // NFORMULA -> QUANTIDADEDIAS
    std::map<long long, ReviewFormula> formulas; // NFORMULA -> its units and components (doses)
    struct Item {
        std::string name, notification;
        std::optional<long long> days;

        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items;

    bool operator==(const OrderSource&) const = default;
};

// The orders the pharmacy's stored book names, by the book's ESTACAO and NPEDIDO as written
// there. An order is found when NPEDIDO is an integer ("-"? digits) and PEDIDOS holds it.
using OrderSources = std::map<std::pair<std::string, std::string>, OrderSource>;

// Reads them set-based: one query per source table, each joined over the book's distinct
// orders, so the cost does not grow with round trips per order.
OrderSources readOrderSources(fb::Transaction& transaction, const std::string& cnpj);

// The same for a book that is not stored (the list "B2" book): the orders are named by the
// rows' ESTACAO and NPEDIDO, as written there, and the three queries are joined over them,
// up to kOrdersPerSourceQuery orders a query.
// With SourceDetail::Doses the formulas' query also brings their units and every component
// with its catalogue's DCB code and name (OrderSource::formulas), for the daily dose of the B2
// rules: a row per component instead of per formula, and no query more.
enum class SourceDetail { Orders, Doses };
OrderSources readOrderSourcesOf(fb::Transaction& transaction,
                                const std::vector<std::pair<std::string, std::string>>& orders,
                                SourceDetail detail = SourceDetail::Orders);
inline constexpr size_t kOrdersPerSourceQuery = 100;

} // namespace rmnra
