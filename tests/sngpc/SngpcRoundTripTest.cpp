// A whole random month written to SNGPC files by the tests' own writer and read back: the
// unchanged month gives no finding, and each field changed alone gives exactly its finding.

#include "SngpcTestWriter.h"
#include "common/Cp1252Literal.h"
#include "sngpc/SngpcCheck.h"
#include "sngpc/SngpcReader.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace rmnra {
namespace {

using sngpctest::WrittenFile;
using sngpctest::WrittenMedicine;
using sngpctest::WrittenSale;
using sngpctest::WrittenSubstance;

const std::string kCnpj = "11222333000181";
const Period kMonth{{2026, 10, 1}, {2026, 10, 31}};

std::string isoDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// A dose as the book writes it and as the file carries it.
struct DoseForm {
    const char* presentation;
    const char* dose;
    const char* unit;
};

constexpr DoseForm kDoses[] = {
    {"CAP e 10 mg", "0.01", "1"},      {"CAP e 2,5 mg", "0.0025", "1"},
    {"CAP e 250 mcg", "0.00025", "1"}, {"CAP e 0,5 g", "0.5", "1"},
    {"SOL e 5 ml", "5", "2"},          {"CAP e 1000 UI", "1000", "3"},
};
constexpr const char* kCouncils[] = {"CRM", "CRO", "CRMV"};
constexpr const char* kStates[] = {"SP", "RJ", "MG", "PR", "BA"};

// One dispensation: its book row and the sale the files carry for it.
struct Dispensation {
    SngpcBookRow row;
    WrittenSale sale;
};

struct Month {
    std::vector<Dispensation> items;
    std::vector<std::pair<Date, Date>> files; // the periods, weekly, the second one overlapping
    // The periods the headers declare, when they are not the files' (a gap planted).
    std::vector<std::pair<Date, Date>> declared;
};

Month randomMonth(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Month month;
    const int n = pick(25, 45);
    for (int i = 0; i < n; ++i) {
        Dispensation d;
        BookRow& b = d.row.book;
        WrittenSale& s = d.sale;
        const bool ready = pick(0, 3) == 0;
        const Date prescribed{2026, 10, pick(1, 25)};
        const Date ordered{2026, 10, prescribed.day + pick(0, 5)};
        const std::string number = "SP" + std::to_string(1000000 + i * 7 + pick(0, 6));
        const std::string registration = std::to_string(pick(1000, 999999));
        const std::string council = kCouncils[pick(0, 2)];
        const std::string state = kStates[pick(0, 4)];
        b.NUMERONOTIFICACAO = number;
        b.DATA = prescribed;
        b.MEDICO = "Médica Nº "_cp1252 + std::to_string(i) + " & Cia"; // escaped on the way
        b.CRM = registration;
        b.ESTACAO = "0" + std::to_string(pick(1, 3));
        b.NPEDIDO = std::to_string(5000 + i);
        b.CNPJ = kCnpj;
        d.row.orderDate = ordered;
        d.row.council = council;
        d.row.councilState = state;
        s.compounded = !ready;
        s.type = "4";
        s.number = number;
        s.prescriptionDate = isoDate(prescribed);
        s.prescriberName = b.MEDICO + " \x80"; // a "€", which ISO-8859-1 lacks
        s.registration = pick(0, 1) ? registration : "00" + registration;
        s.council = council;
        s.state = state;
        s.saleDate = isoDate(ordered);
        if (ready) {
            const std::string product = std::to_string(1000000000000LL + pick(0, 999999));
            const int boxes = pick(1, 4);
            b.DCB = product;
            b.MEDICAMENTO = "PRODUTO " + std::to_string(i);
            b.APRESENTACAO = "cx";
            b.QDE_DISPENSADA = b.QDE_PRESCRICAO = std::to_string(boxes) + " cx";
            b.NFORMULA = "0";
            d.row.productRegistration = product;
            s.medicines.push_back({product, std::to_string(boxes)});
        } else {
            const DoseForm& dose = kDoses[pick(0, 5)];
            const int units = pick(10, 120);
            const std::string dcb = "0" + std::to_string(pick(1000, 9999));
            b.DCB = dcb;
            b.MEDICAMENTO = "-";
            b.APRESENTACAO = dose.presentation;
            b.QDE_DISPENSADA = b.QDE_PRESCRICAO = std::to_string(units) + " CAP";
            b.NFORMULA = std::to_string(pick(1, 3));
            s.substances.push_back(
                {dcb, dose.dose, dose.unit, "2",
                 pick(0, 1) ? std::to_string(units) : std::to_string(units) + ".000"});
        }
        month.items.push_back(std::move(d));
    }
    month.files = {{{2026, 10, 1}, {2026, 10, 8}},
                   {{2026, 10, 7}, {2026, 10, 14}}, // overlaps: its 7th and 8th are read twice
                   {{2026, 10, 15}, {2026, 10, 21}},
                   {{2026, 10, 22}, {2026, 10, 31}}};
    return month;
}

// The month's files written, read back and checked.
std::vector<SngpcFinding> check(const Month& month, const std::vector<WrittenSale>& extra = {}) {
    SngpcCheckInput in;
    in.month = kMonth;
    std::vector<WrittenSale> sales;
    for (const Dispensation& d : month.items) {
        in.rows.push_back(d.row);
        sales.push_back(d.sale);
    }
    sales.insert(sales.end(), extra.begin(), extra.end());
    for (size_t i = 0; i < month.files.size(); ++i) {
        WrittenFile f{kCnpj, isoDate(month.files[i].first), isoDate(month.files[i].second), {}};
        // A sale goes in each file whose period holds its day (ISO dates sort as text).
        for (const WrittenSale& s : sales)
            if (s.saleDate >= f.start && s.saleDate <= f.end)
                f.sales.push_back(s);
        if (!month.declared.empty()) {
            f.start = isoDate(month.declared[i].first);
            f.end = isoDate(month.declared[i].second);
        }
        in.files.push_back(readSngpcBytes(sngpctest::sngpcXml(f),
                                          "semana" + std::to_string(i + 1) + ".xml", kCnpj));
    }
    return checkSngpc(in);
}

std::string lines(const std::vector<SngpcFinding>& found) {
    std::string all;
    for (const SngpcFinding& f : found)
        all += sngpcFindingLine(f) + "\n";
    return all;
}

std::string keyOf(const BookRow& b) {
    return b.ESTACAO + "." + b.NPEDIDO + "." + b.NFORMULA;
}

// One change to one dispensation (or to the files), the finding it must give, and whether
// it applies to a ready-made sale.
struct Change {
    const char* name;
    const char* code;
    bool compoundedOnly;
    std::function<void(Dispensation&)> apply;
};

std::vector<Change> changes() {
    return {
        {"prescription date", "S03", false,
         [](Dispensation& d) { d.sale.prescriptionDate = "2026-09-30"; }},
        {"unreadable prescription date", "S03", false,
         [](Dispensation& d) { d.sale.prescriptionDate = "2026-13-40"; }},
        {"sale date", "S03", false,
         [](Dispensation& d) {
             d.row.orderDate =
                 Date::fromModifiedJulianDay(d.row.orderDate->modifiedJulianDay() + 1);
         }},
        {"registration", "S03", false, [](Dispensation& d) { d.sale.registration += "9"; }},
        {"council", "S03", false, [](Dispensation& d) { d.sale.council = "CRF"; }},
        {"state", "S03", false, [](Dispensation& d) { d.sale.state = "AC"; }},
        {"type", "S03", false, [](Dispensation& d) { d.sale.type = "2"; }},
        {"unit count", "S03", true, [](Dispensation& d) { d.sale.substances[0].count += "1"; }},
        {"unreadable unit count", "S03", true,
         [](Dispensation& d) { d.sale.substances[0].count = "1,2,3"; }},
        {"box count", "S03", false,
         [](Dispensation& d) {
             if (!d.sale.compounded)
                 d.sale.medicines[0].quantity = "9";
             else
                 d.row.book.QDE_DISPENSADA = "999 CAP";
         }},
        {"dose", "S03", true, [](Dispensation& d) { d.sale.substances[0].dose = "0.0101"; }},
        {"dose unit", "S03", true,
         [](Dispensation& d) {
             d.sale.substances[0].doseUnit = d.sale.substances[0].doseUnit == "2" ? "1" : "2";
         }},
        {"sale left out", "S01", false, [](Dispensation& d) { d.sale.saleDate.clear(); }},
    };
}

class SngpcRoundTrip : public testing::TestWithParam<unsigned> {};

TEST_P(SngpcRoundTrip, UnchangedMonthHasNoFindingAndEachChangeItsOne) {
    const Month month = randomMonth(GetParam());
    const auto unchanged = check(month);
    ASSERT_TRUE(unchanged.empty()) << lines(unchanged);

    std::mt19937 rng(GetParam() * 31u + 7u);
    for (const Change& change : changes()) {
        Month changed = month;
        size_t at;
        do {
            at = std::uniform_int_distribution<size_t>(0, month.items.size() - 1)(rng);
        } while (change.compoundedOnly && !changed.items[at].sale.compounded);
        Dispensation& d = changed.items[at];
        change.apply(d);
        const auto found = check(changed);
        ASSERT_EQ(found.size(), 1u) << change.name << "\n" << lines(found);
        EXPECT_EQ(found[0].code, change.code) << change.name << "\n" << lines(found);
        EXPECT_EQ(found[0].key, keyOf(d.row.book)) << change.name;
    }

    // A sale the book lacks.
    WrittenSale stray = month.items.front().sale;
    stray.number = "SP9999999";
    const auto found = check(month, {stray});
    ASSERT_EQ(found.size(), 1u) << lines(found);
    EXPECT_EQ(found[0].code, "S02");
    EXPECT_EQ(found[0].key, "SP9999999");

    // A day no file covers.
    // A day no file declares, its sales still in a file.
    Month gap = month;
    gap.declared = gap.files;
    gap.declared[2].second.day = 20;
    const auto uncovered = check(gap);
    ASSERT_EQ(uncovered.size(), 1u) << lines(uncovered);
    EXPECT_EQ(uncovered[0].code, "S04");
    EXPECT_NE(uncovered[0].text.find("21/10/2026"), std::string::npos) << uncovered[0].text;
}

INSTANTIATE_TEST_SUITE_P(Months, SngpcRoundTrip, testing::Values(1u, 2u, 3u, 20261013u));

} // namespace
} // namespace rmnra
