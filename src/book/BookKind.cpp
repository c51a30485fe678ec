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
                  .bookReportsShippedLater = false,
                  .sngpcNotificationType = 4,
                  .sngpcListCodesOnly = false,
                  .sngpcReport = "rptConferenciaSngpc",
                  .sngpcFileStem = "RMNRA-sngpc",
                  .comparisonReport = "rptComparacaoEntrega",
                  .comparisonFileStem = "RMNRA-comparacao",
                  .filingReceiptFileStem = "RMNRA-comprovante"};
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
                   .bookReportsShippedLater = true,
                   .sngpcNotificationType = 2, // the "B" notification, of lists B1 and B2
                   .sngpcListCodesOnly = true,
                   .sngpcReport = "rptConferenciaSngpcB2",
                   .sngpcFileStem = "RMNRB2-sngpc",
                   .comparisonReport = "rptComparacaoEntrega",
                   .comparisonFileStem = "RMNRB2-comparacao",
                   .filingReceiptFileStem = "RMNRB2-comprovante"};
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
