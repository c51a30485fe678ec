#include "SngpcBookSales.h"

#include "sngpc/SngpcDose.h"
#include "sngpc/SngpcRules.h"
#include "sngpc/SngpcValues.h"

#include <cstdio>
#include <map>

namespace rmnra::sngpctest {
namespace {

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

} // namespace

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

// One sale per formula (its substances together) and per ready-made item, in book order.
std::vector<WrittenSale> salesOf(const std::vector<BookRow>& book, const SngpcOrders& orders,
                                 const Period& month) {
    std::vector<WrittenSale> sales;
    std::map<std::string, size_t> formulaSale;
    for (const BookRow& b : book) {
        const std::string number = trimmed(b.NUMERONOTIFICACAO, sngpc::kBlanks);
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

} // namespace rmnra::sngpctest
