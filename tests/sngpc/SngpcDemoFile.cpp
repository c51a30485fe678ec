// sngpc-demo-file SAIDA [--exato]: the SNGPC movement file of the demonstration pharmacy's
// month, written from its stored book as the suite would have transmitted it, so that the
// check can be shown on the demo suite (ORVANTIS_HOME). Without --exato three differences
// are planted: the first sale left out, a sale the book lacks, and another quantity for
// the second sale. Rows that no file can carry (without a notification number, or with
// one longer than the SNGPC takes) are left out, as the suite would.
#include "SngpcBookSales.h"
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
using sngpctest::decimal;
using sngpctest::isoDate;
using sngpctest::salesOf;
using sngpctest::WrittenFile;
using sngpctest::WrittenSale;

namespace {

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
