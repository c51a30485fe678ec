#include "BookKind.h"

namespace rmnra {
namespace {
const BookKind kA{.list = BookList::A,
                  .listPrefix = "A",
                  .name = "RMNRA",
                  .consistencyFile = "DM.RMNRA.TXT",
                  .stored = true,
                  .reviewRules = ReviewRules::NotificationA,
                  .officialReport = "rptOficial",
                  .noMovementReport = "rptOficialSemMovimentacao",
                  .detailReport = "rptDetalha",
                  .detailFileStem = "RMNRA-detalhamento",
                  .reviewReport = "rptRevisaoSanitaria",
                  .reviewFileStem = "RMNRA-revisao",
                  .bookSource = "rptdsRMNRB2",
                  .bookTable = "RMNRB2",
                  .bookReportsShippedLater = false};
const BookKind kB2{.list = BookList::B2,
                   .listPrefix = "B2",
                   .name = "RMNRB2",
                   .consistencyFile = "DM.RMNRB2.TXT",
                   .stored = false,
                   .reviewRules = ReviewRules::NotificationB2,
                   .officialReport = "rptOficialB2",
                   .noMovementReport = "rptOficialB2SemMovimentacao",
                   .detailReport = nullptr,
                   .detailFileStem = nullptr,
                   .reviewReport = "rptRevisaoSanitariaB2",
                   .reviewFileStem = "RMNRB2-revisao",
                   .bookSource = "rptdsLivroB2",
                   .bookTable = "LIVROB2",
                   .bookReportsShippedLater = true};
} // namespace

const BookKind& bookKindA() {
    return kA;
}

const BookKind& bookKindB2() {
    return kB2;
}

const BookKind& bookKindOf(BookList list) {
    return list == BookList::B2 ? kB2 : kA;
}

const BookKind* bookKindNamed(const std::string& listValue) {
    for (const BookKind* kind : {&kA, &kB2})
        if (listValue == kind->listPrefix)
            return kind;
    return nullptr;
}

} // namespace rmnra
