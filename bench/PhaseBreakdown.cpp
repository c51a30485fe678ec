#include "PhaseBreakdown.h"

#include "ProcessFigures.h"
#include "SilentUi.h"
#include "Stopwatch.h"
#include "SyntheticMonth.h"
#include "book/BookReports.h"
#include "book/BookStore.h"
#include "book/CataloguePrefetch.h"
#include "book/StoredBookCheck.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/DbCatalogue.h"
#include "data/tables/MonthReader.h"
#include "review/RegulatoryReviewCommand.h"

#include <cstdio>
#include <iostream>

namespace rmnra::bench {

void printPhaseBreakdown(fb::Attachment& main, const std::string& cnpj, bool fullReader) {
    SilentUi ui;
    BookContext ctx{main, cnpj, "", ui};
    Stopwatch watch;
    double cpu = processCpuSeconds();
    std::fprintf(stderr, "    %-34s %8s %8s\n", "", "wall s", "cpu s");
    auto step = [&](const char* name) {
        const double now = processCpuSeconds();
        std::fprintf(stderr, "    %-34s %8.3f %8.3f\n", name, watch.lap(), now - cpu);
        cpu = now;
    };
    fb::Transaction tx = main.startTransaction();
    MonthReader reader(tx, Period{kSyntheticFirstDay, kSyntheticLastDay},
                       OrderSelection::PedidoTypeSorted, bookKindA().listPrefix,
                       fullReader ? DetailFilter::Everything : DetailFilter::QualifyingCodes);
    std::vector<OrderRecord> orders = reader.readOrders();
    step("read the month's orders");
    reader.readDetails(orders, OrderItems::Read);
    step("read formulas, components, items");
    DbCatalogue catalogue(tx);
    prefetchCatalogue(catalogue, orders, bookKindA());
    step("catalogue look-ups in batches");
    ScanResult result =
        BookScan(catalogue, ui,
                 ScanOptions{.kind = bookKindA(), .scanItems = true, .processEvents = true}, cnpj)
            .run(orders);
    step("scan");
    replaceBookRows(tx, cnpj, result.rows);
    step("delete and insert the book rows");
    applyCapsuleCorrections(tx, result.corrections);
    step("capsule corrections");
    tx.commit();
    step("commit");
    const std::vector<BookRow> book = checkStoredBook(ctx, static_cast<int>(result.rows.size()),
                                                      {.kind = bookKindA(), .processEvents = true})
                                          .rows;
    step("read back and consistency pass");
    officialBookReportOf(ctx, bookKindA(), book);
    step("the report's data (registration)");
    const size_t findings = runRegulatoryReviewOf(ctx, bookKindA(), book).findings.size();
    step("the review's count (rmnra prepare)");
    std::cerr << "    (" << result.rows.size() << " rows, " << result.corrections.size()
              << " corrections, " << catalogue.queriesRun() << " catalogue queries, " << findings
              << " findings)\n";
}

} // namespace rmnra::bench
