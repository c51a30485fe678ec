#include "VerifyFilings.h"

#include "CanonicalForm.h"
#include "FilingTexts.h"
#include "Sha256.h"
#include "common/Cp1252Literal.h"

namespace rmnra {

std::string FilingMismatch::text() const {
    std::string what;
    auto add = [&](bool failed, const std::string& part) {
        if (failed)
            what += (what.empty() ? "" : ", ") + part;
    };
    add(rows, "as linhas");
    add(pdf, "o PDF");
    add(fields, "os dados da entrega");
    add(link, "o elo com a entrega anterior");
    return "Entrega " + std::to_string(record.id) + " do livro de " +
           filedMonthName(record.month, record.year) + " (lista " + record.list + ", protocolo " +
           record.protocol + "): " + what + " não conferem com o que foi registrado."_cp1252;
}

std::vector<FilingMismatch> verifyFilings(fb::Transaction& tx, const std::string& cnpj) {
    std::vector<FilingMismatch> found;
    std::string previous; // the digest the next filing must link to
    for (const FilingRecord& listed : listFilings(tx, cnpj)) {
        const auto filing = readFiling(tx, listed.id);
        if (!filing)
            continue;
        const FilingRecord& r = filing->record;
        FilingMismatch m{r};
        m.rows = rowsDigest(filing->rows) != r.rowsDigest || int(filing->rows.size()) != r.rowCount;
        m.pdf = sha256Hex(filing->pdf) != r.pdfDigest;
        m.fields = filingDigest(r, filing->header) != r.digest;
        m.link = r.previousDigest != previous;
        if (m.rows || m.pdf || m.fields || m.link)
            found.push_back(m);
        previous = r.digest;
    }
    return found;
}

} // namespace rmnra
