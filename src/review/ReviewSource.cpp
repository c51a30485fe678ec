#include "ReviewSource.h"

#include "RegulatoryRules.h"
#include "book/MonthTable.h"
#include "common/Text.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/FiledEarlierUses.h"
#include "data/tables/Registration.h"
#include "data/tables/ReviewSources.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace rmnra {
namespace {

// The number of the formula a book row came from: NFORMULA holds the formula's first two
// digits, so a cut number is taken when one formula alone begins with them.
std::optional<long long> formulaNumber(const OrderSource& o, const BookRow& row) {
    const auto n = integerOf(row.NFORMULA);
    if (!n)
        return std::nullopt;
    if (o.formulaDays.count(*n))
        return *n;
    std::optional<long long> match;
    int matches = 0;
    for (const auto& [number, days] : o.formulaDays)
        if (cutTo(std::to_string(number), 2) == row.NFORMULA) {
            match = number;
            ++matches;
        }
    return matches == 1 ? match : std::nullopt;
}

// The treatment days of the formula or item a book row came from. An order with formulas
// gave rows for its formulas only; an order without gave rows for its items (MEDICAMENTO
// holds the item's first 40 characters).
std::optional<long long> treatmentDays(const OrderSource& o, const BookRow& row) {
    if (!o.formulaDays.empty()) {
        const auto n = formulaNumber(o, row);
        return n ? o.formulaDays.at(*n) : std::nullopt;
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

// The earlier dispensations of the registration month's notification numbers, by number
// (spaces around it ignored, as R03 compares them); none when the month is not recognised
// (the review's header says so). The months the pharmacy filed are read from their filed
// books, looked up by the stored book's numbers for a kind that is stored.
std::map<std::string, std::vector<EarlierUse>> earlierUsesByNumber(fb::Transaction& tx,
                                                                   const ReportTable& registration,
                                                                   const std::string& cnpj,
                                                                   const BookKind& kind) {
    std::map<std::string, std::vector<EarlierUse>> byNumber;
    EarlierUsesRequest request;
    try {
        request.month = periodFromRegistration(registration.firstRowText("MES"),
                                               registration.firstRowText("EXERCICIO"));
    } catch (const PeriodError&) {
        return byNumber;
    }
    request.cnpj = cnpj;
    request.listPrefix = kind.listPrefix;
    request.earlier = earlierDispensationWindow(request.month);
    request.numbersFrom = kind.stored ? MonthNumbersFrom::StoredBook : MonthNumbersFrom::Orders;
    for (EarlierUse& u : readEarlierUsesOfFilings(tx, request))
        byNumber[trimmed(u.notification)].push_back(std::move(u));
    return byNumber;
}

} // namespace

ReviewInput readReviewInput(fb::Transaction& tx, const std::string& cnpj,
                            const std::string& bookOrdering, const BookKind& kind) {
    // Every column, in the book's own statement: rows that tie on the configured order come
    // in the server's order, which depends on what the statement carries; a narrower select
    // could order them differently from the book the pharmacist sees.
    return readReviewInputOf(tx, cnpj, readBookRows(tx, cnpj, bookOrdering), kind);
}

namespace {

ReviewInput reviewInputOf(fb::Transaction& tx, const std::string& cnpj, std::vector<BookRow> book,
                          const OrderSources& orders, const BookKind& kind) {
    ReviewInput in;
    in.registration = readRegistration(tx, cnpj);
    const ReportTable& r = in.registration;
    in.header.found = !r.rows.empty();
    in.header.cgc = r.firstRowText("CGC");
    in.header.licence = r.firstRowText("NLICENCA_FUNC");
    in.header.pharmacist = r.firstRowText("FARMACEUTICO");
    in.header.crf = r.firstRowText("CRF_Q");
    in.header.secretariat = r.firstRowText("SECRETARIA_SAUDE");
    in.header.authority = r.firstRowText("AUTORIDADE_SANITARIA");

    // A book without a number (an empty month) has nothing to look for.
    const bool numbered = std::any_of(book.begin(), book.end(), [](const BookRow& b) {
        return !trimmed(b.NUMERONOTIFICACAO).empty();
    });
    const auto earlier = numbered ? earlierUsesByNumber(tx, r, cnpj, kind)
                                  : std::map<std::string, std::vector<EarlierUse>>();
    const OrderSource notFound;
    in.rows.reserve(book.size());
    for (BookRow& b : book) {
        ReviewRow row;
        const auto it = orders.find({b.ESTACAO, b.NPEDIDO});
        const OrderSource& o = it == orders.end() ? notFound : it->second;
        row.orderFound = o.found;
        row.orderDate = o.date;
        row.council = o.council;
        row.councilState = o.councilState;
        if (o.found)
            row.treatmentDays = treatmentDays(o, b);
        if (!o.formulas.empty())
            if (const auto n = formulaNumber(o, b))
                if (auto f = o.formulas.find(*n); f != o.formulas.end())
                    row.formula = f->second;
        if (auto e = earlier.find(trimmed(b.NUMERONOTIFICACAO)); e != earlier.end())
            row.earlierUses = e->second;
        row.book = std::move(b);
        in.rows.push_back(std::move(row));
    }
    return in;
}

} // namespace

ReviewInput readReviewInputOf(fb::Transaction& tx, const std::string& cnpj,
                              std::vector<BookRow> book, const BookKind& kind) {
    if (kind.stored) {
        const OrderSources orders = readOrderSources(tx, cnpj);
        return reviewInputOf(tx, cnpj, std::move(book), orders, kind);
    }
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(book.size());
    for (const BookRow& b : book)
        keys.emplace_back(b.ESTACAO, b.NPEDIDO);
    // Only the B2 rules weigh doses: the formulas' components are read for them alone.
    const OrderSources orders =
        readOrderSourcesOf(tx, keys,
                           kind.reviewRules == ReviewRules::NotificationB2 ? SourceDetail::Doses
                                                                           : SourceDetail::Orders);
    return reviewInputOf(tx, cnpj, std::move(book), orders, kind);
}

} // namespace rmnra
