#include "CommandWork.h"

#include "FilingCompareRun.h"
#include "InconsistencyReportFile.h"
#include "book/BookContext.h"
#include "book/BookKind.h"
#include "book/BookReports.h"
#include "book/CorrectPrescribedCapsules.h"
#include "book/InconsistencyReport.h"
#include "data/Session.h"
#include "review/BookReview.h"
#include "review/PreparedBooks.h"
#include "tools/FormatDcbDescriptions.h"

namespace rmnra::commands {
namespace {

std::optional<size_t> prepareWork(const BookKind& kind, Session& session, PreparedBooks& books,
                                  UserInterface& ui,
                                  const std::function<void(const ReportRun&)>& show) {
    BookContext ctx = bookContextOf(session, ui);
    return prepareThenCountReview(
        ctx, kind, [&]() -> fb::Attachment& { return session.dm2.verifiedAttachment(); }, books,
        show,
        [&](const PreparedBook& prepared) {
            // A month handed in already says so once, after the book's preview.
            if (const auto notice = filedMonthNoticeOf(ctx, kind, prepared))
                ui.showMessage(*notice);
        });
}

} // namespace

std::optional<size_t> prepareBookWork(Session& session, PreparedBooks& books, UserInterface& ui,
                                      const std::function<void(const ReportRun&)>& show) {
    return prepareWork(bookKindA(), session, books, ui, show);
}

std::optional<size_t> prepareB2BookWork(Session& session, PreparedBooks& books, UserInterface& ui,
                                        const std::function<void(const ReportRun&)>& show) {
    return prepareWork(bookKindB2(), session, books, ui, show);
}

std::optional<ReportRun> officialBookWork(Session& session, PreparedBooks&, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    return officialBookReport(ctx, bookKindA());
}

std::optional<ReportRun> detailWork(Session& session, PreparedBooks&, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    return detailedListingReport(ctx, bookKindA());
}

std::optional<ReportRun> correctCapsulesWork(Session& session, PreparedBooks&, UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    correctPrescribedCapsules(ctx);
    return std::nullopt;
}

std::optional<ReportRun> formatDcbWork(Session& session, PreparedBooks&, UserInterface& ui) {
    formatDcbDescriptions(session.dm.verifiedAttachment(), ui);
    return std::nullopt;
}

std::optional<ReportRun> regulatoryReviewWork(Session& session, PreparedBooks& books,
                                              UserInterface& ui) {
    BookContext ctx = bookContextOf(session, ui);
    return regulatoryReviewReport(books.last(), reviewOfPrepared(ctx, books));
}

std::optional<std::vector<std::string>> lastInconsistencies(const PreparedBooks& books) {
    return readInconsistencyReport(consistencyReportPath(books.last()));
}

} // namespace rmnra::commands
