#include "CataloguePrefetch.h"

#include "BookRowRules.h"
#include "common/Text.h"

#include <set>

namespace rmnra {

void prefetchCatalogue(DbCatalogue& catalogue, const std::vector<OrderRecord>& orders,
                       const BookKind& kind) {
    std::set<std::string> codes;
    for (const OrderRecord& order : orders) {
        for (const FormulaRecord& formula : order.formulas)
            for (const ComponentRecord& c : formula.components)
                codes.insert(cutTo(c.CODIGOCOMP, bookrules::kCodeWidth));
        for (const ItemRecord& item : order.items)
            codes.insert(cutTo(item.CODPROD, bookrules::kCodeWidth));
    }
    catalogue.prefetch(
        codes, [&kind](const std::string& code, const std::optional<CatalogueEntry>& entry) {
            return bookrules::qualifies(code, entry, kind);
        });
}

} // namespace rmnra
