#include "CatalogueSql.h"

#include "MonthData.h"

namespace rmnra::cataloguesql {

std::string keyOf(const std::string& code) {
    return "substring(coalesce(" + code + ", '') from 1 for " +
           std::to_string(kCatalogueCodeWidth) + ")";
}

SqlText controlledOfList(const std::string& list) {
    return "(k.CONTROLADA starting with 'S' or k.CONTROLADA starting with 's') "
           "and k.LISTA starting with " +
           sqlValue(list);
}

SqlText qualifyingEntry(const std::string& code, const std::string& list) {
    const std::string key = keyOf(code);
    return "k.CODIGO = " + key + " and char_length(k.CODIGO) = char_length(" + key + ") and " +
           controlledOfList(list);
}

SqlText qualifyingCodeLookUp(const std::string& code, const std::string& list) {
    return " and exists (select 1 from COMPONEN k where k.CODIGO = " + keyOf(code) + " and " +
           controlledOfList(list) + ")";
}

SqlText qualifyingCodeJoin(const std::string& code, const std::string& list) {
    return " join (select distinct k.CODIGO from COMPONEN k where " + controlledOfList(list) +
           ") q on q.CODIGO = " + keyOf(code);
}

} // namespace rmnra::cataloguesql
