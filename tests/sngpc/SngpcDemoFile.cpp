// sngpc-demo-file SAIDA [--exato]: the SNGPC movement file of the demonstration pharmacy's
// month, written from its stored book as the suite would have transmitted it, so that the
// check can be shown on the demo suite (ORVANTIS_HOME). Without --exato three differences
// are planted: the first sale left out, a sale the book lacks, and another quantity for
// the second sale. Rows that no file can carry (without a notification number, or with
// one longer than the SNGPC takes) are left out, as the suite would.
#include "SngpcTestWriter.h"
#include "book/MonthTable.h"
#include "data/DemoData.h"
#include "data/Session.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/SngpcSources.h"
#include "settings/AppSettings.h"
#include "sngpc/SngpcDose.h"
#include "sngpc/SngpcRules.h"
#include "sngpc/SngpcValues.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>

using namespace rmnra;
using sngpctest::WrittenFile;
using sngpctest::WrittenSale;

namespace {

std::string isoDate(const std::optional<Date>& d) {
    if (!d)
        return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d->year, d->month, d->day);
    return buf;
}

std::string decimal(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

const char* doseUnitCode(sngpc::DoseKind kind) {
    switch (kind) {
    case sngpc::DoseKind::Mass:
        return "1";
    case sngpc::DoseKind::Volume:
        return "2";
    case sngpc::DoseKind::Units:
        return "3";
    }
    return "1";
}

// One sale per formula (its substances together) and per ready-made item, in book order.
std::vector<WrittenSale> salesOf(const std::vector<BookRow>& book, const SngpcOrders& orders,
                                 const Period& month) {
    std::vector<WrittenSale> sales;
    std::map<std::string, size_t> formulaSale;
    for (const BookRow& b : book) {
        const std::string number = sngpc::trimmed(b.NUMERONOTIFICACAO);
        if (number.empty() || number.size() > SngpcLimits::kMaxNotificationChars)
            continue;
        const bool ready = b.NFORMULA == "0";
        const std::string formula = b.ESTACAO + "." + b.NPEDIDO + "." + b.NFORMULA + "/" + number;
        const auto found = orders.find({b.ESTACAO, b.NPEDIDO});
        const SngpcOrder order = found == orders.end() ? SngpcOrder{} : found->second;
        WrittenSale* sale = nullptr;
        if (!ready)
            if (auto it = formulaSale.find(formula); it != formulaSale.end())
                sale = &sales[it->second];
        if (!sale) {
            WrittenSale s;
            s.compounded = !ready;
            s.type = std::to_string(SngpcLimits::kTypeListA);
            s.number = number;
            s.prescriptionDate = isoDate(b.DATA);
            s.prescriberName = b.MEDICO;
            s.registration = order.registration.value_or(b.CRM);
            s.council = order.council.value_or("CRM");
            s.state = order.councilState.value_or("SP");
            s.saleDate = isoDate(order.date ? order.date : std::optional<Date>(month.first));
            sales.push_back(std::move(s));
            sale = &sales.back();
            if (!ready)
                formulaSale[formula] = sales.size() - 1;
        }
        const auto count = sngpc::leadingNumber(b.QDE_DISPENSADA);
        const std::string quantity = count ? decimal(*count) : b.QDE_DISPENSADA;
        if (ready) {
            sale->medicines.push_back({b.DCB, quantity});
        } else {
            const auto dose = sngpc::presentationDose(b.APRESENTACAO);
            sale->substances.push_back({b.DCB, dose ? decimal(dose->amount) : std::string("0"),
                                        dose ? doseUnitCode(dose->kind) : "1", "2", quantity});
        }
    }
    return sales;
}

// The three differences the demonstration shows, each on a sale of one item so that each
// gives one finding.
void plantDifferences(std::vector<WrittenSale>& sales, const Period& month) {
    std::vector<size_t> single;
    for (size_t i = 0; i < sales.size(); ++i)
        if (sales[i].substances.size() + sales[i].medicines.size() == 1)
            single.push_back(i);
    if (single.size() < 2)
        throw std::runtime_error("the demo book has too few sales to plant differences");
    WrittenSale& changed = sales[single[1]];
    if (changed.compounded)
        changed.substances.front().count =
            decimal(sngpc::decimalOf(changed.substances.front().count).value_or(0) + 10);
    else
        changed.medicines.front().quantity =
            decimal(sngpc::decimalOf(changed.medicines.front().quantity).value_or(0) + 1);
    WrittenSale extra = sales[single[0]];
    extra.number = "9999999";
    extra.saleDate = isoDate(month.first);
    sales.erase(sales.begin() + static_cast<long>(single[0])); // one sale missing
    sales.push_back(std::move(extra));                         // one sale the book lacks
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--exato")) {
        std::cerr << "Uso: sngpc-demo-file SAIDA [--exato]\n";
        return 2;
    }
    try {
        const Period month = periodFromRegistration(kDemoMonth, kDemoYear);
        AppSettings settings;
        Session session(settings);
        std::vector<BookRow> book;
        SngpcOrders orders;
        session.dm.inRepeatableTransaction(
            [&](fb::Transaction& tx) {
                book = readBookRows(tx, kDemoCnpj, "");
                std::vector<std::pair<std::string, std::string>> keys;
                for (const BookRow& b : book)
                    keys.emplace_back(b.ESTACAO, b.NPEDIDO);
                orders = readSngpcOrders(tx, keys);
            },
            fb::TransactionOptions::readOnly());
        WrittenFile file{kDemoCnpj, isoDate(month.first), isoDate(month.last),
                         salesOf(book, orders, month)};
        if (argc == 2)
            plantDifferences(file.sales, month);
        std::ofstream out(argv[1], std::ios::binary);
        out << sngpctest::sngpcXml(file);
        out.close();
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "sngpc-demo-file: " << e.what() << "\n";
        return 1;
    }
}
