// Figures of the book preparation over a synthetic month: the preparation against the
// single-statement floor, the official book as PDF and HTML, peak memory, and, on request, the
// order-by-order walk and the same preparation through a Firebird server on loopback.
// Prints readable lines and one "RESULT key=value ..." line per connection for scripts/bench.
#include "FloorStatement.h"
#include "LiteralWalk.h"
#include "PhaseBreakdown.h"
#include "ProcessFigures.h"
#include "Relay.h"
#include "ReportTiming.h"
#include "SilentUi.h"
#include "Stopwatch.h"
#include "SyntheticMonth.h"
#include "book/BookReports.h"
#include "book/PrepareB2Book.h"
#include "book/PrepareBook.h"
#include "data/Schema.h"
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/Transaction.h"
#include "data/tables/BookTable.h"
#include "data/tables/EarlierNotifications.h"
#include "data/tables/FiledEarlierUses.h"
#include "data/tables/FilingTable.h"
#include "data/tables/SngpcSources.h"
#include "filing/RecordFiling.h"
#include "review/RegulatoryReviewCommand.h"
#include "review/RegulatoryRules.h"
#include "sngpc/SngpcBookSales.h"
#include "sngpc/SngpcCheck.h"
#include "sngpc/SngpcReader.h"
#include "support/FirebirdServer.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace rmnra::bench {
namespace {

struct Options {
    int orders = 2000;
    int repeat = 3;
    int walks = 0; // runs of the order-by-order walk, whole, at this size
    bool server = true;
    bool prepareOnly = false; // for a profiler: one preparation, nothing else
    bool phases = false;      // how long each step of the preparation takes
    bool fullReader = false;  // with --phases: every component and item read, for comparison
    bool reportOnly = false;  // the official book of the stored rows, nothing else
    bool noReport = false;    // skip the official book's layout, PDF and HTML
    std::string database;     // kept database: generated when missing, reused when present
    double latencyMs = 1;     // held in each direction by the relay's second pass
    int commandRepeat = 0;    // runs of each command through the relay (0: --repeat)
    int historyMonths = 12;   // months before the month, as large, for the review's R08
    bool filed = false;       // the history's months of R08's window filed, as the pharmacy would
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--orders" && i + 1 < argc)
            o.orders = std::atoi(argv[++i]);
        else if (a == "--repeat" && i + 1 < argc)
            o.repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--walk" && i + 1 < argc)
            o.walks = std::max(0, std::atoi(argv[++i]));
        else if (a == "--no-server")
            o.server = false;
        else if (a == "--report-only")
            o.reportOnly = true;
        else if (a == "--no-report")
            o.noReport = true;
        else if (a == "--phases")
            o.phases = true;
        else if (a == "--full-reader")
            o.fullReader = true;
        else if (a == "--prepare-only")
            o.prepareOnly = true;
        else if (a == "--database" && i + 1 < argc)
            o.database = argv[++i];
        else if (a == "--latency" && i + 1 < argc)
            o.latencyMs = std::atof(argv[++i]);
        else if (a == "--command-repeat" && i + 1 < argc)
            o.commandRepeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--history" && i + 1 < argc)
            o.historyMonths = std::max(0, std::atoi(argv[++i]));
        else if (a == "--filed")
            o.filed = true;
        else
            throw std::runtime_error("usage: rmnra_bench --orders N [--repeat R] [--walk W] "
                                     "[--no-server] [--prepare-only] [--phases [--full-reader]] "
                                     "[--report-only] [--no-report] "
                                     "[--database FILE] [--latency MS] [--command-repeat N] "
                                     "[--history MONTHS] [--filed]");
    }
    return o;
}

std::int64_t count(fb::Attachment& db, const std::string& sql) {
    fb::Transaction tx = db.startTransaction();
    const std::int64_t n = tx.query(sql).front()[0].integerOr();
    tx.commit();
    return n;
}

// Every run starts from an empty book whose deleted versions are already collected.
void clearBook(fb::Attachment& db) {
    db.executeImmediate("DELETE FROM RMNRB2");
    count(db, "SELECT COUNT(*) FROM RMNRB2");
}

using Results = std::map<std::string, std::string>;

// The median: the figure a loaded machine disturbs least; an even count takes the mean of the
// middle two.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

void printResult(const Results& r) {
    std::cout << "RESULT";
    for (const auto& [k, v] : r)
        std::cout << " " << k << "=" << v;
    std::cout << std::endl;
}

// The median time of R08's query alone, `runs` times: as the review runs it (none given: the
// filed months from their filed books, the others with the driver it chooses), or over the
// orders alone with the driver given; `uses` gets how many earlier uses it found. The stored
// book must be the month's.
double timeOfEarlierUses(fb::Attachment& db, int runs, std::optional<EarlierUsesDriver> driver,
                         size_t& uses) {
    EarlierUsesRequest request;
    request.cnpj = kSyntheticCnpj;
    request.listPrefix = bookKindA().listPrefix;
    request.month = Period{kSyntheticFirstDay, kSyntheticLastDay};
    request.earlier = earlierDispensationWindow(request.month);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        fb::Transaction tx = db.startTransaction(fb::TransactionOptions::readOnly());
        Stopwatch earlier;
        uses = (driver ? readEarlierUses(tx, request.month, request.earlier, request.listPrefix,
                                         driver)
                       : readEarlierUsesOfFilings(tx, request))
                   .size();
        times.push_back(earlier.lap());
        tx.commit();
    }
    return median(times);
}

// Files the book of each month of R08's window that the history holds, as the orders give it
// and as `rmnra file` stores it, oldest first. The official book's PDF is a small stand-in
// here: R08 never reads it, and laying out twelve books would only lengthen the run.
int fileTheHistory(fb::Attachment& db, int historyMonths) {
    SilentUi ui;
    BookContext ctx{db, kSyntheticCnpj, "", ui};
    const Period window = earlierDispensationWindow({kSyntheticFirstDay, kSyntheticLastDay});
    std::vector<FiledMonth> months = wholeMonthsOf(window);
    if (int(months.size()) > historyMonths)
        months.erase(months.begin(), months.end() - historyMonths);
    for (const FiledMonth& m : months) {
        const Date first{m.year, m.month, 1};
        const Date last{m.year, m.month, daysInMonth(m.year, m.month)};
        if (!prepareBookOfPeriod(ctx, first, last))
            throw std::runtime_error("the history's month could not be prepared");
        FilingRequest r;
        r.cnpj = kSyntheticCnpj;
        r.list = bookKindA().listPrefix;
        r.month = m.month;
        r.year = m.year;
        r.handedIn = Date::fromModifiedJulianDay(last.modifiedJulianDay() + 5);
        r.protocol = "BENCH-" + std::to_string(m.year) + "-" + std::to_string(m.month);
        r.user = "BENCH";
        r.workstation = "01";
        r.version = "bench";
        r.recordedAt = Timestamp{r.handedIn, Time{12, 0, 0, 0}};
        r.header = filingHeaderOf(RegistrationFields{});
        {
            fb::Transaction tx = db.startTransaction(fb::TransactionOptions::readOnly());
            r.rows = readBookRows(tx, kSyntheticCnpj, "");
            tx.commit();
        }
        r.pdf = "%PDF-1.4\n% stand-in\n";
        recordFiling(db, r);
    }
    clearBook(db);
    return int(months.size());
}

// R08's query where the suite has an index of its own on the orders' date, then on the
// notification numbers: the bench's database stands for such a suite for a moment (the
// program itself never creates an index in the suite's tables). The indexes are dropped again.
void measureWithSuiteIndexes(fb::Attachment& db, int runs, Results& r) {
    size_t uses = 0;
    const std::string before = r["r08_earlier_uses"];
    db.executeImmediate("CREATE INDEX BENCH_DATAPEDIDO ON PEDIDOS (DATAPEDIDO)");
    r["r08_date_index_s"] = fixed(timeOfEarlierUses(db, runs, std::nullopt, uses), 3);
    r["r08_date_index_period_s"] =
        fixed(timeOfEarlierUses(db, runs, EarlierUsesDriver::EarlierPeriod, uses), 3);
    db.executeImmediate("DROP INDEX BENCH_DATAPEDIDO");
    if (std::to_string(uses) != before)
        throw std::runtime_error("R08 found other uses with the index on the orders' date");
    db.executeImmediate("CREATE INDEX BENCH_NOTIF_F ON PEDIFORM (NUMERONOTIFICACAO)");
    db.executeImmediate("CREATE INDEX BENCH_NOTIF_I ON ITENS (NUMERONOTIFICACAO)");
    r["r08_number_index_s"] = fixed(timeOfEarlierUses(db, runs, std::nullopt, uses), 3);
    db.executeImmediate("DROP INDEX BENCH_NOTIF_F");
    db.executeImmediate("DROP INDEX BENCH_NOTIF_I");
    if (std::to_string(uses) != before)
        throw std::runtime_error("R08 found other uses with the indexes on the numbers");
}

// Median of `repeat` preparations and floors on one connection, run alternately so that both
// meet the same load.
void measurePreparation(fb::Attachment& db, const Options& o, Results& r) {
    SilentUi ui;
    BookContext ctx{db, kSyntheticCnpj, "", ui};
    std::vector<double> wall, cpuTimes, floorWall, floorCpu, hashedWall, hashedCpu;
    double peak = 0;
    unsigned floorRows = 0;
    for (int i = 0; i < o.repeat; ++i) {
        clearBook(db);
        Stopwatch floorWatch;
        double cpu = processCpuSeconds();
        floorRows = insertFormulaRowsInOneStatement(db, kSyntheticCnpj, kSyntheticFirstDay,
                                                    kSyntheticLastDay);
        const double floorSeconds = floorWatch.lap();
        floorWall.push_back(floorSeconds);
        floorCpu.push_back(processCpuSeconds() - cpu);
        clearBook(db);
        Stopwatch hashedWatch;
        cpu = processCpuSeconds();
        if (insertFormulaRowsInOneStatement(db, kSyntheticCnpj, kSyntheticFirstDay,
                                            kSyntheticLastDay, FloorCatalogue::Hashed) != floorRows)
            throw std::runtime_error("the hashed floor wrote other rows than the floor");
        hashedWall.push_back(hashedWatch.lap());
        hashedCpu.push_back(processCpuSeconds() - cpu);
        clearBook(db);
        resetPeakResident();
        cpu = processCpuSeconds();
        Stopwatch watch;
        prepareBookOfPeriod(ctx, kSyntheticFirstDay, kSyntheticLastDay);
        const double s = watch.lap();
        cpuTimes.push_back(processCpuSeconds() - cpu);
        peak = std::max(peak, peakResidentMb());
        wall.push_back(s);
        std::cerr << "  run " << i + 1 << "/" << o.repeat << ": preparation " << fixed(s, 3)
                  << " s (CPU " << fixed(cpuTimes.back(), 3) << "), floor "
                  << fixed(floorSeconds, 3) << " s (CPU " << fixed(floorCpu.back(), 3) << ")\n";
    }
    const double best = median(wall);
    const double bestFloor = median(floorWall);
    const double bestCpu = median(cpuTimes);
    const double bestFloorCpu = median(floorCpu);
    const std::int64_t rows = count(db, "SELECT COUNT(*) FROM RMNRB2");
    const std::int64_t formulaRows = count(db, "SELECT COUNT(*) FROM RMNRB2 WHERE NFORMULA <> '0'");
    r["book_rows"] = std::to_string(rows);
    r["formula_rows"] = std::to_string(formulaRows);
    r["prepare_s"] = fixed(best, 3);
    r["rows_per_s"] = fixed(double(rows) / best, 0);
    r["floor_s"] = fixed(bestFloor, 3);
    r["floor_rows"] = std::to_string(floorRows);
    r["ratio"] = fixed(best / bestFloor, 2);
    r["cpu_ratio"] = fixed(bestCpu / bestFloorCpu, 2);
    r["runs"] = std::to_string(o.repeat);
    r["prepare_peak_mb"] = fixed(peak, 1);
    r["prepare_cpu_s"] = fixed(bestCpu, 3);
    r["floor_cpu_s"] = fixed(bestFloorCpu, 3);
    r["hashed_floor_s"] = fixed(median(hashedWall), 3);
    r["hashed_floor_cpu_s"] = fixed(median(hashedCpu), 3);
    r["inconsistency_lines"] = std::to_string(ui.inconsistencyLines);
    // The regulatory review of the prepared book: one read of the book and three small
    // queries per order of the book, so the server's round trips show here.
    Stopwatch review;
    const auto findings = runRegulatoryReview(ctx, bookKindA()).findings;
    r["review_s"] = fixed(review.lap(), 3);
    r["review_findings"] = std::to_string(findings.size());
    // R08's one query alone: the month's numbers against the history's qualifying rows, as the
    // review chooses it, and driven by the earlier period as it used to be.
    r["review_r08"] = std::to_string(std::count_if(
        findings.begin(), findings.end(), [](const Finding& f) { return f.code == "R08"; }));
    size_t uses = 0;
    r["r08_query_s"] = fixed(timeOfEarlierUses(db, o.repeat, std::nullopt, uses), 3);
    r["r08_earlier_uses"] = std::to_string(uses);
    r["r08_period_s"] =
        fixed(timeOfEarlierUses(db, o.repeat, EarlierUsesDriver::EarlierPeriod, uses), 3);
    // The suite's indexes matter to the months read from the orders: none where all are filed.
    if (r["mode"] == "embedded" && !o.filed)
        measureWithSuiteIndexes(db, o.repeat, r);
}

// The month's SNGPC files as the suite would have sent them for the stored book: one file
// per week (the last one to the month's end), in a folder of their own.
struct SngpcFiles {
    std::vector<std::string> paths;
    double mb = 0;
    size_t sales = 0;
};

SngpcFiles writeWeeklySngpcFiles(fb::Attachment& db) {
    const Period month{kSyntheticFirstDay, kSyntheticLastDay};
    std::vector<BookRow> book;
    SngpcOrders orders;
    {
        fb::Transaction tx = db.startTransaction(fb::TransactionOptions::readOnly());
        book = readBookRows(tx, kSyntheticCnpj, "");
        std::vector<std::pair<std::string, std::string>> keys;
        for (const BookRow& b : book)
            keys.emplace_back(b.ESTACAO, b.NPEDIDO);
        orders = readSngpcOrders(tx, keys);
        tx.commit();
    }
    const std::vector<sngpctest::WrittenSale> sales = sngpctest::salesOf(book, orders, month);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rmnra-bench-sngpc-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SngpcFiles files;
    for (int first = month.first.modifiedJulianDay(); first <= month.last.modifiedJulianDay();
         first += 7) {
        const int last = std::min(first + 6, month.last.modifiedJulianDay());
        sngpctest::WrittenFile f{kSyntheticCnpj,
                                 sngpctest::isoDate(Date::fromModifiedJulianDay(first)),
                                 sngpctest::isoDate(Date::fromModifiedJulianDay(last)),
                                 {}};
        for (const auto& sale : sales)
            if (sale.saleDate >= f.start && sale.saleDate <= f.end)
                f.sales.push_back(sale);
        files.sales += f.sales.size();
        const std::string path = (folder / ("semana-" + f.start + ".xml")).string();
        const std::string xml = sngpctest::sngpcXml(f);
        std::ofstream(path, std::ios::binary) << xml;
        files.mb += double(xml.size()) / (1024.0 * 1024.0);
        files.paths.push_back(path);
    }
    return files;
}

// The check of the stored book against the files, as `rmnra sngpc` makes it: the files read,
// then one read-only transaction for the book and its orders, then the check.
size_t checkAgainstSngpc(fb::Attachment& db, const SngpcFiles& files) {
    SngpcCheckInput in;
    in.month = Period{kSyntheticFirstDay, kSyntheticLastDay};
    for (const std::string& path : files.paths)
        in.files.push_back(readSngpcFile(path, kSyntheticCnpj));
    fb::Transaction tx = db.startTransaction(fb::TransactionOptions::readOnly());
    std::vector<BookRow> book = readBookRows(tx, kSyntheticCnpj, "");
    std::vector<std::pair<std::string, std::string>> keys;
    for (const BookRow& b : book)
        keys.emplace_back(b.ESTACAO, b.NPEDIDO);
    const SngpcOrders orders = readSngpcOrders(tx, keys);
    tx.commit();
    for (BookRow& b : book) {
        SngpcBookRow row;
        if (auto it = orders.find({b.ESTACAO, b.NPEDIDO}); it != orders.end()) {
            row.orderDate = it->second.date;
            row.registration = it->second.registration;
            row.council = it->second.council;
            row.councilState = it->second.councilState;
        }
        row.book = std::move(b);
        in.rows.push_back(std::move(row));
    }
    return checkSngpc(in).size();
}

// The two commands as the command line runs them: "rmnra prepare" (the preparation, then the
// review's count of the prepared rows) and "rmnra review"; the median time of `runs` runs
// and, through a relay, the requests the client wrote (the same in every run).
void measureCommands(fb::Attachment& db, int runs, Relay* relay, Results& r) {
    SilentUi ui;
    BookContext ctx{db, kSyntheticCnpj, "", ui};
    std::vector<double> prepare, prepareCpu, review;
    long prepareRequests = 0, reviewRequests = 0, prepareWrites = 0, reviewWrites = 0;
    size_t findings = 0;
    for (int i = 0; i < runs; ++i) {
        clearBook(db);
        if (relay)
            relay->resetRequests();
        Stopwatch watch;
        const double cpu = processCpuSeconds();
        auto prepared = prepareBookOfPeriod(ctx, kSyntheticFirstDay, kSyntheticLastDay);
        if (!prepared)
            throw std::runtime_error("the preparation read no orders");
        findings =
            runRegulatoryReviewOf(ctx, bookKindA(), std::move(prepared->rows)).findings.size();
        prepare.push_back(watch.lap());
        prepareCpu.push_back(processCpuSeconds() - cpu);
        if (relay) {
            prepareRequests = relay->requests();
            prepareWrites = relay->writes();
            relay->resetRequests();
        }
        Stopwatch reviewWatch;
        if (runRegulatoryReview(ctx, bookKindA()).findings.size() != findings)
            throw std::runtime_error("the review of the stored book differs from the prepared one");
        review.push_back(reviewWatch.lap());
        if (relay) {
            reviewRequests = relay->requests();
            reviewWrites = relay->writes();
        }
        std::cerr << "  command run " << i + 1 << "/" << runs << ": prepare "
                  << fixed(prepare.back(), 3) << " s, review " << fixed(review.back(), 3) << " s";
        if (relay)
            std::cerr << "; requests " << prepareRequests << " / " << reviewRequests << " (writes "
                      << prepareWrites << " / " << reviewWrites << ")";
        std::cerr << "\n";
    }
    // The B2 book's review once: its rows are held in memory and joined back by batches of
    // orders, with the formulas' components for the daily dose.
    {
        auto b2 = prepareUnstoredBook(ctx, bookKindB2());
        if (!b2)
            throw std::runtime_error("the B2 book could not be prepared");
        r["b2_rows"] = std::to_string(b2->rows.size());
        if (relay)
            relay->resetRequests();
        Stopwatch b2Watch;
        r["b2_review_findings"] = std::to_string(
            runRegulatoryReviewOf(ctx, bookKindB2(), std::move(b2->rows)).findings.size());
        r["b2_review_s"] = fixed(b2Watch.lap(), 3);
        if (relay)
            r["b2_review_requests"] = std::to_string(relay->requests());
    }
    // The check against the SNGPC files of the book just stored.
    const SngpcFiles files = writeWeeklySngpcFiles(db);
    std::vector<double> check;
    double peakAbove = 0;
    long checkRequests = 0;
    size_t divergences = 0;
    for (int i = 0; i < runs; ++i) {
        resetPeakResident();
        const double baseline = peakResidentMb();
        if (relay)
            relay->resetRequests();
        Stopwatch watch;
        divergences = checkAgainstSngpc(db, files);
        check.push_back(watch.lap());
        peakAbove = std::max(peakAbove, peakResidentMb() - baseline);
        if (relay)
            checkRequests = relay->requests();
    }
    std::filesystem::remove_all(std::filesystem::path(files.paths.front()).parent_path());
    std::cerr << "  SNGPC check: " << files.paths.size() << " files, " << files.sales << " sales, "
              << fixed(files.mb, 1) << " MB: " << fixed(median(check), 3) << " s, peak "
              << fixed(peakAbove, 1) << " MB above the baseline, " << divergences
              << " divergences\n";
    r["sngpc_s"] = fixed(median(check), 3);
    r["sngpc_files"] = std::to_string(files.paths.size());
    r["sngpc_sales"] = std::to_string(files.sales);
    r["sngpc_files_mb"] = fixed(files.mb, 1);
    r["sngpc_peak_above_mb"] = fixed(peakAbove, 1);
    r["sngpc_divergences"] = std::to_string(divergences);
    if (relay)
        r["sngpc_requests"] = std::to_string(checkRequests);
    r["prepare_cmd_s"] = fixed(median(prepare), 3);
    // Only embedded does the process's own time include the database's work.
    r["prepare_cmd_cpu_s"] = fixed(median(prepareCpu), 3);
    r["review_cmd_s"] = fixed(median(review), 3);
    r["command_runs"] = std::to_string(runs);
    r["review_findings"] = std::to_string(findings);
    if (relay) {
        r["prepare_requests"] = std::to_string(prepareRequests);
        r["review_requests"] = std::to_string(reviewRequests);
        r["prepare_writes"] = std::to_string(prepareWrites);
        r["review_writes"] = std::to_string(reviewWrites);
    }
}

fb::Attachment attachThrough(fb::Client& client, const test::FirebirdServer& server, int port,
                             const std::string& path) {
    fb::ConnectionParams params;
    params.database = "127.0.0.1/" + std::to_string(port) + ":" + path;
    params.user = "SYSDBA";
    params.password = server.password();
    return fb::Attachment::attach(client, params);
}

void measureReport(fb::Attachment& db, const std::string& folder, Results& r) {
    SilentUi ui;
    BookContext ctx{db, kSyntheticCnpj, "", ui};
    resetPeakResident();
    const ReportData data = readBookReportData(ctx, bookKindA());
    std::cerr << "  book data read: peak " << fixed(peakResidentMb(), 0) << " MB\n";
    std::vector<ReportTimes> runs;
    for (int i = 0; i < 3; ++i) {
        ReportTimes t = timeOfficialBook(data, folder);
        std::cerr << "  report " << i + 1 << ": " << t.pages << " pages, paginate "
                  << fixed(t.paginate, 3) << " s, PDF " << fixed(t.pdf, 3) << " s, HTML "
                  << fixed(t.html, 3) << " s (" << fixed(t.htmlKbPerPage, 1)
                  << " KB a page); peak MB " << fixed(t.paginatePeakMb, 0) << " / "
                  << fixed(t.pdfPeakMb, 0) << " / " << fixed(t.htmlPeakMb, 0) << "\n";
        runs.push_back(t);
    }
    // The run of the median layout-and-PDF time, with its own figures.
    std::sort(runs.begin(), runs.end(), [](const ReportTimes& a, const ReportTimes& b) {
        return a.paginate + a.pdf < b.paginate + b.pdf;
    });
    const ReportTimes best = runs[runs.size() / 2];
    std::vector<double> html;
    for (const auto& t : runs)
        html.push_back(t.html);
    r["pages"] = std::to_string(best.pages);
    r["paginate_s"] = fixed(best.paginate, 3);
    r["pdf_s"] = fixed(best.pdf, 3);
    r["paginate_pdf_s"] = fixed(best.paginate + best.pdf, 3);
    r["html_s"] = fixed(median(html), 3);
    r["html_kb_page"] = fixed(best.htmlKbPerPage, 1);
    r["report_peak_mb"] = fixed(peakResidentMb(), 1);
    r["paginate_peak_mb"] = fixed(best.paginatePeakMb, 1);
    r["pdf_peak_mb"] = fixed(best.pdfPeakMb, 1);
    r["html_peak_mb"] = fixed(best.htmlPeakMb, 1);
}

// The order-by-order walk, run whole `walks` times; the median.
void measureWalk(fb::Attachment& db, int walks, Results& r) {
    std::vector<double> wall, cpuTimes;
    int rows = 0;
    for (int i = 0; i < walks; ++i) {
        clearBook(db);
        const double cpu = processCpuSeconds();
        Stopwatch watch;
        rows = prepareBookLiterally(db, kSyntheticCnpj, kSyntheticFirstDay, kSyntheticLastDay);
        wall.push_back(watch.lap());
        cpuTimes.push_back(processCpuSeconds() - cpu);
        std::cerr << "  walk " << i + 1 << "/" << walks << ": " << fixed(wall.back(), 1)
                  << " s (CPU " << fixed(cpuTimes.back(), 1) << ")\n";
    }
    r["walk_s"] = fixed(median(wall), 3);
    r["walk_cpu_s"] = fixed(median(cpuTimes), 3);
    r["walk_rows"] = std::to_string(rows);
    r["walk_runs"] = std::to_string(walks);
}

void measureEmbedded(fb::Attachment& db, const Options& o, const std::string& folder,
                     const Results& common) {
    Results embedded = common;
    embedded["mode"] = "embedded";
    measurePreparation(db, o, embedded);
    measureCommands(db, o.repeat, nullptr, embedded);
    if (!o.noReport)
        measureReport(db, folder, embedded);
    if (o.walks > 0)
        measureWalk(db, o.walks, embedded);
    embedded["process_peak_mb"] = fixed(peakResidentMb(), 1);
    printResult(embedded);
}

int run(const Options& o) {
    test::TempDir dir;
    setenv("ORVANTIS_HOME", dir.folder().c_str(), 1);
    std::filesystem::create_directories(dir.path() / "dados");
    const std::string path = o.database.empty() ? dir.folder() + "dados/orvantis.bd" : o.database;
    const bool reuse = !o.database.empty() && std::filesystem::exists(path);
    fb::Client& client = fb::Client::load(fb::kClientLibraryName);

    Results common;
    common["orders"] = std::to_string(o.orders);
    common["history_months"] = std::to_string(o.historyMonths);
    {
        fb::Attachment db =
            reuse ? fb::Attachment::attach(client, fb::ConnectionParams::forDatabase(path, "NONE"))
                  : createMainDatabase(client, path, true);
        if (!reuse) {
            Stopwatch watch;
            const SyntheticCounts c = fillSyntheticMonth(db, o.orders, o.historyMonths);
            const double s = watch.lap();
            std::cerr << o.orders << " orders: generated " << c.orders << " orders, " << c.formulas
                      << " formulas, " << c.components << " components, " << c.items << " items in "
                      << fixed(s, 1) << " s\n";
            common["generate_s"] = fixed(s, 1);
        }
        // A kept database keeps the filings it was given.
        if (o.filed && !filingTablesExist(db)) {
            Stopwatch watch;
            const int months = fileTheHistory(db, o.historyMonths);
            std::cerr << "  filed " << months << " months of history in " << fixed(watch.lap(), 1)
                      << " s\n";
            common["filed_months"] = std::to_string(months);
        }

        if (o.reportOnly) {
            Results r = common;
            measureReport(db, dir.folder(), r);
            printResult(r);
            return 0;
        }
        if (o.phases) {
            std::cerr << "  embedded:\n";
            printPhaseBreakdown(db, kSyntheticCnpj, o.fullReader);
            if (!o.server)
                return 0;
        }
        if (o.prepareOnly) {
            SilentUi ui;
            BookContext ctx{db, kSyntheticCnpj, "", ui};
            Stopwatch p;
            prepareBookOfPeriod(ctx, kSyntheticFirstDay, kSyntheticLastDay);
            std::cerr << "preparation " << fixed(p.lap(), 3) << " s\n";
            return 0;
        }

        if (!o.phases)
            measureEmbedded(db, o, dir.folder(), common);
        db.detach();
    }
    if (o.server) {
        test::FirebirdServer server("rmnra-bench-pw");
        fb::ConnectionParams params;
        params.database = server.host() + ":" + path;
        params.user = "SYSDBA";
        params.password = server.password();
        fb::Attachment db = fb::Attachment::attach(client, params);
        if (o.phases) {
            std::cerr << "  through the server on loopback:\n";
            printPhaseBreakdown(db, kSyntheticCnpj, o.fullReader);
            db.detach();
            return 0;
        }
        Results remote = common;
        remote["mode"] = "server";
        measurePreparation(db, o, remote);
        measureCommands(db, o.repeat, nullptr, remote);
        printResult(remote);
        db.detach();

        const int runs = o.commandRepeat > 0 ? o.commandRepeat : o.repeat;
        for (const double latency : {0.0, o.latencyMs}) {
            Relay relay(server.port(), latency);
            fb::Attachment relayed = attachThrough(client, server, relay.port(), path);
            Results r = common;
            r["mode"] = latency > 0 ? "latency" : "relay";
            r["latency_ms"] = fixed(latency, 2);
            std::cerr << "  through the relay, " << fixed(latency, 2) << " ms each way:\n";
            measureCommands(relayed, runs, &relay, r);
            printResult(r);
            relayed.detach();
        }
    }
    return 0;
}

} // namespace
} // namespace rmnra::bench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    try {
        return rmnra::bench::run(rmnra::bench::parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "rmnra_bench: " << e.what() << "\n";
        return 1;
    }
}
