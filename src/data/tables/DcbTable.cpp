#include "DcbTable.h"

#include "data/fb/Transaction.h"

namespace rmnra {

std::vector<DcbDescription> readDcbDescriptions(fb::Transaction& tx) {
    std::vector<DcbDescription> rows;
    for (const fb::Row& row : tx.query("select DCB, DESCRICAO from DCB"))
        rows.push_back({row[0].textOr(), row[1].isText() ? std::optional<std::string>(row[1].text())
                                                         : std::nullopt});
    return rows;
}

DcbDescriptionWriter::DcbDescriptionWriter(fb::Transaction& tx)
    : update_(tx.prepare("update DCB set DESCRICAO = ? where DCB = ?")) {}

void DcbDescriptionWriter::write(const std::string& code, const std::string& description) {
    update_.execute({description, code});
}

} // namespace rmnra
