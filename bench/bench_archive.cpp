// The survey archive on SQLite and, when SONDARA_BENCH_PG_URL names a database on a
// PostgreSQL server (emptied first), on PostgreSQL, in the same run:
//   - a search by name part and by site in an archive of 10,000 holes × 200 stations
//     (200 drill sites of 50 holes), in milliseconds (the aim: within 50 ms);
//   - opening a 50-hole drill site from the archive against opening the same holes
//     from a survey file (the aim: within 1.5 ×);
//   - importing a folder of 100 survey files against reading the files alone (the
//     aim: within 2 ×).
// On PostgreSQL also the floor under both: the server alone storing the same images
// (one bare binary COPY into a table of an id and the bytes, one transaction, committed
// as the server is configured) and reading them back (one bare binary SELECT), against
// the same baselines.
// Medians of several repetitions, printed as ratios. `--sites N` for a smaller archive,
// `--only sqlite` or `--only postgresql` for one back end.

#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "core/text.h"
#include "io/open_any.h"
#include "io/survey_file.h"

namespace {

using namespace sondara;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double TimeMs(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double MedianMs(int repetitions, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) times.push_back(TimeMs(run));
    return Median(times);
}

// The medians of a measure and its baseline taken in turns, so that both see the same
// load of a shared machine (one after the other, a build starting in between would
// decide the ratio). A measure that leaves a database work to finish in the background
// (copying its log into its files after a commit) passes `settle`, a pause run after
// it: that work then slows neither the baseline nor the next repetition, and the
// baseline is run once untimed after the pause, so that both are timed on a busy
// processor, as without a pause.
std::pair<double, double> MediansInTurn(int repetitions, const std::function<void()>& measure,
                                        const std::function<void()>& baseline,
                                        const std::function<void()>& settle = {}) {
    std::vector<double> a, b;
    for (int i = 0; i < repetitions; ++i) {
        a.push_back(TimeMs(measure));
        if (settle) {
            settle();
            baseline();
        }
        b.push_back(TimeMs(baseline));
    }
    return {Median(a), Median(b)};
}

// A drill site's survey: `holes` holes of `stations` stations each, with parameters
// and the raw records they came from.
SurveyStore SiteSurvey(int holes, int stations, int seed) {
    SurveyStore s;
    for (int h = 0; h < holes; ++h) {
        HoleSurvey hole;
        hole.name = Utf8ToUtf16("K" + std::to_string(seed) + "-" + std::to_string(h));
        hole.pbLen = 1.5f;
        hole.e0 = 39636937.651 + h;
        hole.n0 = 3875621.182 + seed;
        hole.dPos = 92.0f;
        hole.dDip = 10.0f;
        for (int i = 0; i < stations; ++i) {
            ProbeRecord r;
            r.idx = i;
            r.flag = kSampled | kStation;
            r.inc = 10.0f + 0.01f * static_cast<float>(i);
            r.azi = 92.0f;
            r.depth = 1.5f * static_cast<float>(i);
            r.time = {45352.0 + (h * stations + i) / 8640.0, kTimeValid};
            r.x = hole.e0 + 1.47 * i;
            r.y = hole.n0 + 0.1 * i;
            r.z = 0.26 * i;
            hole.records.push_back(r);
            s.m_probeRecords.push_back(r);
            s.m_syncRecords.push_back({i, kSampled | kStation, h, r.time, 0});
        }
        s.m_holes.push_back(std::move(hole));
    }
    return s;
}

bool EmptyPostgres(const std::string& location) {
    const QUrl url(QString::fromStdString(location));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("DROP SCHEMA public CASCADE")) &&
             QSqlQuery(db).exec(QStringLiteral("CREATE SCHEMA public"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

// The processor time this process has used so far, all its threads together.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The processor time a process of this machine has used so far; NaN when it is not
// one of this machine's.
double ProcessCpuMs(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return std::nan("");
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // After the name: the state, then fields 4 to 13, then user and system time.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A connection of our own beside the archive's, for the floor: libpq alone.
class Floor {
public:
    explicit Floor(const std::string& location) : conn_(PQconnectdb(location.c_str())) {}
    ~Floor() { PQfinish(conn_); }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    bool ok() const { return PQstatus(conn_) == CONNECTION_OK; }

    // Runs `sql` with text parameters and binary results; the rows' first column.
    bool Query(const std::string& sql, const std::vector<std::string>& values, std::vector<std::string>* rows) {
        std::vector<const char*> pointers;
        for (const std::string& v : values) pointers.push_back(v.c_str());
        PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, pointers.data(),
                                   nullptr, nullptr, 1);
        const ExecStatusType status = PQresultStatus(r);
        const bool done = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!done) std::printf("floor: %s", PQerrorMessage(conn_));
        if (done && rows != nullptr) {
            for (int i = 0; i < PQntuples(r); ++i)
                rows->emplace_back(PQgetvalue(r, i, 0), static_cast<std::size_t>(PQgetlength(r, i, 0)));
        }
        PQclear(r);
        return done;
    }

    // The images stored bare: one binary COPY in one transaction, committed.
    bool Store(const std::vector<std::string>& images) {
        if (!Query("BEGIN", {}, nullptr)) return false;
        PGresult* r = PQexec(conn_, "COPY floor_images (id, image) FROM STDIN (FORMAT binary)");
        const bool copying = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!copying) return false;
        std::string data("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19);
        auto put = [&data](auto v) {
            char bytes[sizeof v];
            qToBigEndian(v, bytes);
            data.append(bytes, sizeof v);
        };
        for (const std::string& image : images) {
            put(static_cast<qint16>(2));
            put(static_cast<qint32>(8));
            put(static_cast<qint64>(++nextId_));
            put(static_cast<qint32>(image.size()));
            data += image;
            if (data.size() > (1u << 20)) {
                if (PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) != 1) return false;
                data.clear();
            }
        }
        put(static_cast<qint16>(-1));
        if (PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) != 1 || PQputCopyEnd(conn_, nullptr) != 1)
            return false;
        bool stored = true;
        while ((r = PQgetResult(conn_)) != nullptr) {
            stored = stored && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        const auto committing = Clock::now();
        const bool committed = Query("COMMIT", {}, nullptr);
        commitMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - committing).count());
        return committed && stored;
    }

    // The processor time the server has used so far on the other connections to the
    // database (the archive's), or on this one, when the server runs on this machine;
    // NaN otherwise.
    double ServerCpuMs(bool own = false) {
        std::vector<std::string> pids;
        const char* sql = own ? "SELECT pg_backend_pid()::text"
                              : "SELECT pid::text FROM pg_stat_activity WHERE datname = current_database() AND "
                                "pid <> pg_backend_pid()";
        if (!Query(sql, {}, &pids)) return std::nan("");
        double total = 0;
        for (const std::string& pid : pids) total += ProcessCpuMs(pid);
        return total;
    }

    std::string WalLsn() {
        PGresult* r = PQexec(conn_, "SELECT pg_current_wal_lsn()::text");
        std::string out = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return out;
    }
    double WalMegabytes(const std::string& from, const std::string& to) {
        PGresult* r = PQexecParams(conn_, "SELECT pg_wal_lsn_diff($1::pg_lsn, $2::pg_lsn)::float8", 2, nullptr,
                                   std::vector<const char*>{to.c_str(), from.c_str()}.data(), nullptr, nullptr, 0);
        const double mb = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atof(PQgetvalue(r, 0, 0)) / 1e6 : 0;
        PQclear(r);
        return mb;
    }

    std::vector<double> commitMs;  // each Store's commit: the wait for the log to reach the disk

private:
    PGconn* conn_;
    qint64 nextId_ = 0;
};

std::size_t TotalBytes(const std::vector<std::string>& images) {
    std::size_t n = 0;
    for (const std::string& i : images) n += i.size();
    return n;
}

// TOAST chunks the images take out of line (a chunk is at most 1,996 bytes on 8 kB pages).
std::size_t ToastChunks(const std::vector<std::string>& images) {
    std::size_t n = 0;
    for (const std::string& i : images) n += (i.size() + 1995) / 1996;
    return n;
}

void Run(const std::string& name, const std::string& location, int sites, const std::filesystem::path& dir) {
    ArchiveResult connected;
    std::unique_ptr<Archive> archive = Archive::Connect(location, connected);
    if (!archive || !archive->Initialize()) {
        std::printf("%s: cannot open %s\n", name.c_str(), location.c_str());
        return;
    }
    const auto filled = Clock::now();
    for (int site = 0; site < sites; ++site) {
        const SaveOutcome saved = archive->Save(
            SiteSurvey(50, 200, site), {"F" + std::to_string(site / 20), "S" + std::to_string(site)}, "bench", "");
        if (!saved) {
            std::printf("%s: save failed: %s\n", name.c_str(),
                        saved.problems.empty() ? "" : saved.problems.front().detail.c_str());
            return;
        }
    }
    std::printf("%s: %d holes × 200 stations stored in %.1f s\n", name.c_str(), sites * 50,
                std::chrono::duration<double>(Clock::now() - filled).count());
    // What the database still does in the background after the last commit (copying
    // its log into its files) is done before anything is timed.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    HoleQuery byName;
    byName.nameContains = "K17-";
    HoleQuery bySite;
    bySite.site = "S" + std::to_string(sites / 2);
    std::size_t byNameFound = 0, bySiteFound = 0;
    const double nameMs = MedianMs(9, [&] { byNameFound = archive->List(byName).holes.size(); });
    const double siteMs = MedianMs(9, [&] { bySiteFound = archive->List(bySite).holes.size(); });
    std::printf("%s: search by name part %.2f ms (%zu holes), by site %.2f ms (%zu holes)\n", name.c_str(), nameMs,
                byNameFound, siteMs, bySiteFound);

    // One site from the archive against the same 50 holes from a survey file.
    const SurveyStore site = SiteSurvey(50, 200, 1);
    const std::string file = (dir / "site.bhx").string();
    if (!SaveSurveyFile(site, file)) return;
    const std::int64_t siteId = archive->List(bySite).holes.front().siteId;
    // What each side read, printed with the times: a side that fails fast is no baseline.
    std::size_t siteHoles = 0, fileHoles = 0;
    const auto [archiveMs, fileMs] = MediansInTurn(
        15, [&] { siteHoles = archive->OpenSite(siteId).store.m_holes.size(); },
        [&] {
            SurveyStore s;
            (void)OpenSurveyFiles(s, {file});
            fileHoles = s.m_holes.size();
        });
    std::printf(
        "%s: open a 50-hole site %.1f ms (%zu holes), the same holes from a survey file %.1f ms (%zu holes): "
        "%.2f ×\n",
        name.c_str(), archiveMs, siteHoles, fileMs, fileHoles, archiveMs / fileMs);
    std::unique_ptr<Floor> floor;
    if (name == "postgresql") {
        floor = std::make_unique<Floor>(location);
        // The same images the open reads (the site's latest revisions and their raw
        // records), asked for by their row ids in one statement.
        std::vector<std::string> revisionIds, sourceIds;
        if (!floor->ok() ||
            !floor->Query("SELECT r.id::text FROM revisions r JOIN holes h ON h.id = r.hole_id AND r.revision = "
                          "h.latest_revision WHERE h.site_id = $1",
                          {std::to_string(siteId)}, &revisionIds) ||
            !floor->Query("SELECT DISTINCT r.source_id::text FROM revisions r JOIN holes h ON h.id = r.hole_id AND "
                          "r.revision = h.latest_revision WHERE h.site_id = $1",
                          {std::to_string(siteId)}, &sourceIds))
            return;
        auto array = [](const std::vector<std::string>& ids) {
            std::string a = "{";
            for (const std::string& id : ids) a += (a.size() > 1 ? "," : "") + id;
            return a + "}";
        };
        const std::string sql =
            "SELECT image FROM revisions WHERE id = ANY($1::bigint[]) UNION ALL SELECT image FROM sources WHERE id = "
            "ANY($2::bigint[])";
        std::vector<std::string> images;
        const auto [floorMs, fileAgainMs] = MediansInTurn(
            15,
            [&] {
                images.clear();
                floor->Query(sql, {array(revisionIds), array(sourceIds)}, &images);
            },
            [&] {
                SurveyStore s;
                (void)OpenSurveyFiles(s, {file});
            });
        std::printf("%s: floor: read the same %zu images (%.2f MB) bare %.1f ms, the survey file %.1f ms: %.2f ×\n",
                    name.c_str(), images.size(), TotalBytes(images) / 1e6, floorMs, fileAgainMs, floorMs / fileAgainMs);
    }

    // A folder of 100 survey files (of 2 holes each) imported against reading them.
    std::vector<std::string> files;
    for (int i = 0; i < 100; ++i) {
        files.push_back((dir / ("f" + std::to_string(i) + ".bhx")).string());
        if (!SaveSurveyFile(SiteSurvey(2, 200, 1000 + i), files.back())) return;
    }
    int round = 0;
    std::size_t importedFiles = 0, readHoles = 0;
    // Beside the times, the processor time each takes: this process's threads and, on a
    // server of this machine, the server's processes (which share the processors).
    constexpr int kImports = 11;
    std::vector<double> importCpu, readCpu;
    const double serverBefore = floor ? floor->ServerCpuMs() : std::nan("");
    const auto [importMs, readMs] = MediansInTurn(
        kImports,
        [&] {
            ++round;
            std::vector<ImportItem> items;
            for (const std::string& f : files) items.push_back({f, {"import", std::to_string(round)}});
            const double cpu = ProcessCpuMs();
            importedFiles = archive->ImportFiles(items, "bench", "").imported;
            importCpu.push_back(ProcessCpuMs() - cpu);
        },
        [&] {
            readHoles = 0;
            const double cpu = ProcessCpuMs();
            for (const std::string& f : files) {
                SurveyStore s;
                (void)OpenAnySurvey(s, {f});
                readHoles += s.m_holes.size();
            }
            readCpu.push_back(ProcessCpuMs() - cpu);
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    const double serverCpu = floor ? (floor->ServerCpuMs() - serverBefore) / kImports : 0.0;
    std::printf("%s: import 100 files %.1f ms (%zu imported), reading them alone %.1f ms (%zu holes): %.2f ×\n",
                name.c_str(), importMs, importedFiles, readMs, readHoles, importMs / readMs);
    // Work that needs this much processor time takes at least this long on these cores.
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    const double importCpuMs = Median(importCpu) + (std::isnan(serverCpu) ? 0.0 : serverCpu);
    std::printf(
        "%s: processor time: import %.1f ms here + %.1f ms in the server, reading %.1f ms; on %.0f cores an import "
        "takes at least %.1f ms: %.2f × the reading\n",
        name.c_str(), Median(importCpu), serverCpu, Median(readCpu), cores, importCpuMs / cores,
        importCpuMs / cores / readMs);
    if (!floor) return;
    // What a round stores: the holes' revision images (the files' raw records are
    // stored by the first round, and every later one finds them by their digest).
    std::vector<std::string> images;
    const std::string round1 = std::to_string(round + 1);
    if (!floor->Query("SELECT r.image FROM revisions r JOIN holes h ON h.id = r.hole_id JOIN sites s ON s.id = "
                      "h.site_id JOIN faces f ON f.id = s.face_id WHERE f.name = 'import' AND s.name = '2'",
                      {}, &images))
        return;
    const std::string walBefore = floor->WalLsn();
    {
        std::vector<ImportItem> items;
        for (const std::string& f : files) items.push_back({f, {"import", round1}});
        (void)archive->ImportFiles(items, "bench", "");
    }
    const std::string walImported = floor->WalLsn();
    if (!floor->Query("CREATE TABLE floor_images (id BIGINT, image BYTEA)", {}, nullptr) ||
        !floor->Query("ALTER TABLE floor_images ALTER COLUMN image SET STORAGE EXTERNAL", {}, nullptr))
        return;
    const std::string walFloorBefore = floor->WalLsn();
    (void)floor->Store(images);
    const std::string walFloor = floor->WalLsn();
    std::printf(
        "%s: a round's %zu revision images: %.2f MB in %zu TOAST chunks; log written: import %.2f MB, "
        "bare COPY %.2f MB\n",
        name.c_str(), images.size(), TotalBytes(images) / 1e6, ToastChunks(images),
        floor->WalMegabytes(walBefore, walImported), floor->WalMegabytes(walFloorBefore, walFloor));
    floor->commitMs.clear();
    const double floorServerBefore = floor->ServerCpuMs(true);
    const auto [storeMs, readAgainMs] = MediansInTurn(
        5, [&] { (void)floor->Store(images); },
        [&] {
            for (const std::string& f : files) {
                SurveyStore s;
                (void)OpenAnySurvey(s, {f});
            }
        });
    std::printf(
        "%s: floor: store the same images bare %.1f ms (its commit %.1f ms, %.1f ms of processor time in the "
        "server), reading the files alone %.1f ms: %.2f ×\n",
        name.c_str(), storeMs, Median(floor->commitMs), (floor->ServerCpuMs(true) - floorServerBefore) / 5, readAgainMs,
        storeMs / readAgainMs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int sites = 200;
    std::string only;  // --only sqlite|postgresql: one back end alone
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--sites") sites = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
    }
    char templ[] = "/tmp/sondara-archive-bench-XXXXXX";
    if (mkdtemp(templ) == nullptr) return 1;
    const std::filesystem::path dir = templ;
    // The survey file of a site opened before and after Qt's SQLite driver is loaded: the
    // driver leaves the upper halves of the AVX registers in use, which made every pass of
    // ours three times slower until they cleared them (the aim: 1.1 × at most).
    {
        const std::string file = (dir / "driver.bhx").string();
        if (!SaveSurveyFile(SiteSurvey(50, 200, 1), file)) return 1;
        const auto open = [&] {
            SurveyStore s;
            (void)OpenSurveyFiles(s, {file});
        };
        const double before = MedianMs(15, open);
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("driver"));
        const double after = MedianMs(15, open);
        QSqlDatabase::removeDatabase(QStringLiteral("driver"));
        std::printf("a survey file with the SQLite driver loaded %.1f ms, before it was %.1f ms: %.2f ×\n", after,
                    before, after / before);
    }
    if (only.empty() || only == "sqlite") Run("sqlite", "sqlite:" + (dir / "archive.sqlite").string(), sites, dir);
    const char* pg = std::getenv("SONDARA_BENCH_PG_URL");
    if (only == "sqlite") {
    } else if (pg != nullptr && pg[0] != '\0' && EmptyPostgres(pg))
        Run("postgresql", pg, sites, dir);
    else
        std::printf("postgresql: skipped (set SONDARA_BENCH_PG_URL to a database it may empty)\n");
    std::filesystem::remove_all(dir);
    return 0;
}
