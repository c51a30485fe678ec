#include "CanonicalForm.h"

#include "Sha256.h"

#include <cstdio>

namespace rmnra {
namespace {

void field(std::string& out, const std::string& value) {
    out += std::to_string(value.size());
    out += ':';
    out += value;
}

std::string isoDate(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string isoTimestamp(const Timestamp& t) {
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d", t.time.hour, t.time.minute, t.time.second);
    return isoDate(t.date) + text;
}

} // namespace

std::string canonicalRows(const std::vector<BookRow>& rows) {
    std::string out;
    for (const BookRow& original : rows) {
        const BookRow row = cutToColumns(original);
        for (const BookField& f : kBookFields)
            field(out, f.text ? row.*f.text : row.DATA ? isoDate(*row.DATA) : std::string());
        out += '\n';
    }
    return out;
}

std::string canonicalFiling(const FilingRecord& r, const FilingHeader& header) {
    std::string out;
    for (const std::string& value :
         {r.cnpj, r.list, std::to_string(r.month), std::to_string(r.year),
          std::to_string(r.sequence), r.supersedes ? std::to_string(*r.supersedes) : std::string(),
          r.reason, isoDate(r.handedIn), r.protocol, r.user, r.workstation,
          isoTimestamp(r.recordedAt), r.version, std::to_string(r.rowCount), r.pdfDigest,
          r.rowsDigest, r.previousDigest})
        field(out, value);
    out += '\n';
    for (const auto& [name, value] : header) {
        field(out, name);
        field(out, value);
        out += '\n';
    }
    return out;
}

std::string rowsDigest(const std::vector<BookRow>& rows) {
    return sha256Hex(canonicalRows(rows));
}

std::string filingDigest(const FilingRecord& record, const FilingHeader& header) {
    return sha256Hex(canonicalFiling(record, header));
}

} // namespace rmnra
