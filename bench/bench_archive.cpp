// The survey archive on SQLite and, when SONDARA_BENCH_PG_URL names a database on a
// PostgreSQL server (emptied first), on PostgreSQL, in the same run:
//   - a search by name part and by site in an archive of 10,000 holes × 200 stations
//     (200 drill sites of 50 holes), in milliseconds (the aim: within 50 ms);
//   - opening a 50-hole drill site from the archive against opening the same holes
//     from a survey file (the aim: within 1.5 ×);
//   - importing a folder of 100 survey files against reading the files alone (the
//     aim: within 2 ×).
// Medians of several repetitions, printed as ratios. `--sites N` for a smaller archive,
// `--only sqlite` or `--only postgresql` for one back end.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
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
// decide the ratio).
std::pair<double, double> MediansInTurn(int repetitions, const std::function<void()>& measure,
                                        const std::function<void()>& baseline) {
    std::vector<double> a, b;
    for (int i = 0; i < repetitions; ++i) {
        a.push_back(TimeMs(measure));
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

    // A folder of 100 survey files (of 2 holes each) imported against reading them.
    std::vector<std::string> files;
    for (int i = 0; i < 100; ++i) {
        files.push_back((dir / ("f" + std::to_string(i) + ".bhx")).string());
        if (!SaveSurveyFile(SiteSurvey(2, 200, 1000 + i), files.back())) return;
    }
    int round = 0;
    std::size_t importedFiles = 0, readHoles = 0;
    const auto [importMs, readMs] = MediansInTurn(
        5,
        [&] {
            ++round;
            std::vector<ImportItem> items;
            for (const std::string& f : files) items.push_back({f, {"import", std::to_string(round)}});
            importedFiles = archive->ImportFiles(items, "bench", "").imported;
            readHoles = 0;
        },
        [&] {
            for (const std::string& f : files) {
                SurveyStore s;
                (void)OpenAnySurvey(s, {f});
                readHoles += s.m_holes.size();
            }
        });
    std::printf("%s: import 100 files %.1f ms (%zu imported), reading them alone %.1f ms (%zu holes): %.2f ×\n",
                name.c_str(), importMs, importedFiles, readMs, readHoles, importMs / readMs);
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
