#include "SngpcFile.h"

namespace rmnra {

bool SngpcSale::sameSale(const SngpcSale& o) const {
    return compounded == o.compounded && prescriptionType == o.prescriptionType &&
           notification == o.notification && prescriptionDate == o.prescriptionDate &&
           prescriber == o.prescriber && substances == o.substances && medicines == o.medicines &&
           saleDate == o.saleDate;
}

} // namespace rmnra
