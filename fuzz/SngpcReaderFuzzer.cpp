// SNGPC file bytes through the reader and, when read, through the check against a small
// book: each input is read or refused with SngpcFileRefused, never a crash, a leak or any
// other exception, and a file read gives findings whose texts are Windows-1252 lines.
#include "sngpc/SngpcCheck.h"
#include "sngpc/SngpcReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "sngpc fuzzer: %s\n", what);
        std::abort();
    }
}

rmnra::SngpcBookRow row(const char* number, const char* code, const char* nformula) {
    rmnra::SngpcBookRow r;
    r.book.DCB = code;
    r.book.APRESENTACAO = "CAP e 10 mg";
    r.book.NUMERONOTIFICACAO = number;
    r.book.DATA = rmnra::Date{2026, 10, 1};
    r.book.CRM = "12345";
    r.book.QDE_DISPENSADA = "30 CAP";
    r.book.ESTACAO = "01";
    r.book.NPEDIDO = "100";
    r.book.NFORMULA = nformula;
    r.orderDate = rmnra::Date{2026, 10, 5};
    r.council = "CRM";
    r.councilState = "SP";
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rmnra::SngpcFile file;
    try {
        file = rmnra::readSngpcBytes(bytes, "fuzz.xml", "11222333000181");
    } catch (const rmnra::SngpcFileRefused& e) {
        check(e.what()[0] != '\0', "a refusal without a message");
        return 0;
    }
    std::string digits;
    for (char ch : file.cnpj)
        if (ch >= '0' && ch <= '9')
            digits += ch;
    check(digits == "11222333000181", "a file of another pharmacy read");
    for (const rmnra::SngpcList list : {rmnra::kSngpcListA, rmnra::kSngpcListB2}) {
        rmnra::SngpcCheckInput in;
        in.list = list;
        in.month = {{2026, 10, 1}, {2026, 10, 31}};
        in.rows = {row("SP0000001", "06093", "1"), row("SP0000002", "1234567890123", "0")};
        in.b2Codes = {"04512", "06093"};
        in.files = {file, file}; // the same sales twice count once
        for (const rmnra::SngpcFinding& f : rmnra::checkSngpc(in)) {
            check(f.code.size() == 3 && f.code[0] == 'S', "a finding without its rule");
            check(!f.key.empty() && !f.text.empty(), "a finding without key or text");
            check(f.text.find('\n') == std::string::npos, "a finding over two lines");
        }
    }
    return 0;
}
