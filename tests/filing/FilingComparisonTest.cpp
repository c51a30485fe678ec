#include "filing/FilingComparison.h"

#include "FilingFixture.h"
#include "filing/FilingTexts.h"

#include <gtest/gtest.h>

namespace rmnra {
namespace {

using test::filedRow;

std::vector<BookRow> filedBook() {
    return {filedRow("10", "SP-1"), filedRow("11", "SP-2"), filedRow("12", "SP-3")};
}

TEST(FilingComparison, EachKindOfChangeGivesItsLine) {
    struct Case {
        const char* name;
        std::vector<BookRow> current;
        std::vector<std::string> lines;
    };
    std::vector<BookRow> added = filedBook();
    added.insert(added.begin() + 1, filedRow("13", "SP-4"));
    std::vector<BookRow> removed = filedBook();
    removed.erase(removed.begin() + 1);
    // A row without date or notification says so rather than leave an empty place.
    std::vector<BookRow> bare = filedBook();
    bare.push_back(filedRow("15", ""));
    bare.back().DATA.reset();
    bare.back().MEDICAMENTO = "-"; // compounded: the substance is named
    std::vector<BookRow> changed = filedBook();
    changed[2].QDE_DISPENSADA = "60 CAPSULAS";
    changed[2].DATA = Date{2026, 10, 8};
    std::vector<BookRow> renumbered = filedBook(); // the notification is part of the match
    renumbered[0].NUMERONOTIFICACAO = "SP-9";
    const Case cases[] = {
        {"unchanged", filedBook(), {"Comparação com o livro entregue: 0 diferenças"_cp1252}},
        {"added",
         added,
         {"E01 01.13.1 Linha que os pedidos dão agora e que não foi entregue: notificação "
          "SP-4, DCB 01234, 07/10/2026, Morfina 10 mg cápsulas, 30 CAPSULAS"_cp1252,
          "Comparação com o livro entregue: 1 diferença"_cp1252}},
        {"removed",
         removed,
         {"E02 01.11.1 Linha entregue que os pedidos não dão mais: notificação SP-2, DCB 01234, "
          "07/10/2026, Morfina 10 mg cápsulas, 30 CAPSULAS"_cp1252,
          "Comparação com o livro entregue: 1 diferença"_cp1252}},
        {"without date or notification",
         bare,
         {"E01 01.15.1 Linha que os pedidos dão agora e que não foi entregue: notificação não "
          "informada, DCB 01234, data não informada, MORFINA, 30 CAPSULAS"_cp1252,
          "Comparação com o livro entregue: 1 diferença"_cp1252}},
        {"changed",
         changed,
         {"E03 01.12.1 Linha entregue com campos alterados: data: entregue \"07/10/2026\", agora "
          "\"08/10/2026\"; quantidade dispensada: entregue \"30 CAPSULAS\", agora \"60 "
          "CAPSULAS\""_cp1252,
          "Comparação com o livro entregue: 1 diferença"_cp1252}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comparisonLines(compareWithFiled(filedBook(), c.current)), c.lines) << c.name;

    const auto renumberedDiffs = compareWithFiled(filedBook(), renumbered);
    ASSERT_EQ(renumberedDiffs.size(), 2u);
    EXPECT_EQ(renumberedDiffs[0].code, "E02"); // SP-1 comes before SP-9 in the book
    EXPECT_EQ(renumberedDiffs[1].code, "E01");
}

TEST(FilingComparison, BookOrderAndMovedRows) {
    // Filed 10, 11, 12; now 12, 10 and a new 14: moving is no difference, the removed 11
    // appears where the filed book had it, after the row before it.
    std::vector<BookRow> current = {filedRow("12", "SP-3"), filedRow("10", "SP-1"),
                                    filedRow("14", "SP-5")};
    const auto d = compareWithFiled(filedBook(), current);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].code + d[0].key, "E0201.11.1");
    EXPECT_EQ(d[1].code + d[1].key, "E0101.14.1");
}

TEST(FilingTexts, NoticeOfAFiledMonth) {
    EXPECT_EQ(filedMonthNotice(10, 2026, Date{2026, 11, 5}, "123/2026", 2),
              "O livro de OUTUBRO/2026 foi entregue em 05/11/2026, protocolo 123/2026; 2 "
              "diferenças desde a entrega."_cp1252);
    EXPECT_EQ(filedMonthNotice(10, 2026, Date{2026, 11, 5}, "123/2026", 1),
              "O livro de OUTUBRO/2026 foi entregue em 05/11/2026, protocolo 123/2026; 1 "
              "diferença desde a entrega."_cp1252);
    EXPECT_EQ(filedMonthName(3, 2027), "MARÇO/2027"_cp1252);
}

} // namespace
} // namespace rmnra
