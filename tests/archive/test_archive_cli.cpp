// sondara-cli archive as a script runs it, on both databases: outputs, exit codes,
// two writers at once, and a writer killed in the middle of an import.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "archive_fixture.h"
#include "core/acceptance.h"
#include "tests/tools/cli_run.h"

namespace sondara::test {
namespace {

using nlohmann::json;

using CliRun = CliResult;

// Fixture that runs the real command-line tool against the archive the parameter selects, with
// `location_` as the database and `dir_` as the working directory.
class ArchiveCli : public ArchiveTest {
protected:
    // Runs in the test directory, so bare file names such as s1.bhx and the -o outputs resolve
    // there.
    CliRun Cli(const std::string& args) { return RunCli(dir_.path(), args); }
    // The location is wrapped in single quotes so that the whole URL or path is passed as one
    // argument.
    CliRun InArchive(const std::string& args) { return Cli("archive --db '" + location_ + "' " + args); }
};

// Everything `sondara-cli dump` says of a survey but how it was opened.
json DumpedSurvey(const std::string& text) {
    json dump = json::parse(text);
    // These two fields depend on how the file was opened rather than on its contents, so they are
    // dropped before two dumps are compared.
    dump.erase("fileMode");
    dump.erase("openCount");
    return dump;
}

// Importing the same file twice without --base adds a revision each time, so both holes go from 1
// to 2.
TEST_P(ArchiveCli, ImportListExportHistory_OutputsAndTheExportedDumpEqualTheImported) {
    ASSERT_TRUE(Reopened(TwoHoleSurvey(), dir_, "s1.bhx").m_holes.size() == 2);
    ASSERT_EQ(InArchive("init").status, 0);
    const CliRun imported = InArchive("import --face N1201 --site 'Site 3' --comment 'first pass' s1.bhx");
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Each output line is id, name and revision, separated by tabs, in hole order.
    EXPECT_EQ(imported.out, "h1\tK1\t1\nh2\t孔2\t1\n");
    const CliRun again = InArchive("import --face N1201 --site 'Site 3' s1.bhx");
    EXPECT_EQ(again.out, "h1\tK1\t2\nh2\t孔2\t2\n");

    // The name filter matches 孔2 but not K1, so exactly one hole comes back.
    const CliRun listed = InArchive("list --name 孔 --json");
    ASSERT_EQ(listed.status, 0) << listed.err;
    const json holes = json::parse(listed.out)["holes"];
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0]["id"], "h2");
    EXPECT_EQ(holes[0]["name"], "孔2");
    EXPECT_EQ(holes[0]["face"], "N1201");
    EXPECT_EQ(holes[0]["site"], "Site 3");
    EXPECT_EQ(holes[0]["revision"], 2);
    EXPECT_FALSE(holes[0]["savedBy"].get<std::string>().empty());
    EXPECT_EQ(holes[0]["savedAt"].get<std::string>().size(), 24u);  // 2026-12-12T23:20:05.123Z
    // The site id read here is what export takes to write the whole site back as one file.
    const std::string siteId = holes[0]["siteId"];
    EXPECT_EQ(json::parse(InArchive("list --site 'Site 3' --json").out)["holes"].size(), 2u);
    EXPECT_EQ(json::parse(InArchive("list --site Other --json").out)["holes"].size(), 0u);

    const json history = json::parse(InArchive("history h1 --json").out)["revisions"];
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["revision"], 1);
    EXPECT_EQ(history[0]["comment"], "first pass");
    // The second import passed no --comment, so its revision stores an empty comment.
    EXPECT_EQ(history[1]["comment"], "");

    // The site, and one hole at a named revision, dump as the file they came from.
    ASSERT_EQ(InArchive("export " + siteId + " -o site.bhx").status, 0);
    const json original = DumpedSurvey(Cli("dump s1.bhx").out);
    EXPECT_EQ(DumpedSurvey(Cli("dump site.bhx").out), original);
    // Revision 1 of h2 alone should equal the second hole of the source file, while the probe and
    // sync records are expected to match the source in full.
    ASSERT_EQ(InArchive("export h2 --revision 1 -o hole.bhx").status, 0);
    const json hole = DumpedSurvey(Cli("dump hole.bhx").out);
    EXPECT_EQ(hole["holes"].size(), 1u);
    EXPECT_EQ(hole["holes"][0], original["holes"][1]);
    EXPECT_EQ(hole["holeParams"][0], original["holeParams"][1]);
    EXPECT_EQ(hole["probeRecords"], original["probeRecords"]);
    EXPECT_EQ(hole["syncRecords"], original["syncRecords"]);
}

TEST_P(ArchiveCli, ListByVerdict_FindsHolesByTheirStoredVerdict_InEitherWording) {
    // One survey with a limit only its first hole meets, one without rules.
    SurveyStore judged = TwoHoleSurvey();
    const std::vector<HoleVerdict> free = JudgeSurvey(judged, AcceptanceRules{});
    ASSERT_NE(free[0].endTotal, free[1].endTotal);
    // The limit sits halfway between the two totals. For example, totals of 10 and 30 give 20, so
    // only the hole at 10 passes.
    judged.m_settings.acceptance.maxTotal = (free[0].endTotal + free[1].endTotal) / 2;
    const std::string passing = free[0].endTotal < free[1].endTotal ? "K1" : "孔2";
    const std::string failing = passing == "K1" ? "孔2" : "K1";
    ASSERT_EQ(Reopened(judged, dir_, "judged.bhx").m_holes.size(), 2u);
    // This copy has no acceptance settings, so its holes are expected to carry the verdict none.
    ASSERT_EQ(Reopened(TwoHoleSurvey(), dir_, "free.bhx").m_holes.size(), 2u);
    // One command imports both files; the cases expect each file's stem as its site name.
    ASSERT_EQ(InArchive("import judged.bhx free.bhx").status, 0);

    // Each verdict appears in both wordings, and both wordings must select the same holes.
    const struct {
        const char* verdict;
        std::vector<std::string> holes;  // site/name, in the list's order
    } cases[] = {
        {"合格", {"judged/" + passing}}, {"pass", {"judged/" + passing}},     {"不合格", {"judged/" + failing}},
        {"fail", {"judged/" + failing}}, {"未验收", {"free/K1", "free/孔2"}}, {"none", {"free/K1", "free/孔2"}},
    };
    // The findings count is the flagged stations the archive keeps.
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    std::map<std::string, int> flagged;
    // The flagged-station counts are read through the library, keyed as "h" plus id to match the
    // CLI's ids, so the JSON findings can be checked against them.
    for (const ArchivedHole& h : archive->List({}).holes) flagged["h" + std::to_string(h.id)] = h.flaggedStations;
    for (const auto& c : cases) {
        const CliRun listed = InArchive(std::string("list --json --verdict ") + c.verdict);
        ASSERT_EQ(listed.status, 0) << c.verdict << listed.err;
        std::vector<std::string> found;
        const json parsed = json::parse(listed.out);
        for (const json& h : parsed["holes"]) {
            found.push_back(h["site"].get<std::string>() + "/" + h["name"].get<std::string>());
            // Whatever wording the query used, the JSON is expected to report the English verdict.
            EXPECT_EQ(h["verdict"], std::string(c.verdict) == "合格"     ? "pass"
                                    : std::string(c.verdict) == "不合格" ? "fail"
                                    : std::string(c.verdict) == "未验收" ? "none"
                                                                         : c.verdict);
            EXPECT_EQ(h["findings"], flagged.at(h["id"].get<std::string>()));
        }
        EXPECT_EQ(found, c.holes) << c.verdict;
    }
    // An unknown verdict exits 1, and the error names the rejected value.
    const CliRun bad = InArchive("list --verdict maybe");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("maybe"), std::string::npos);
}

TEST_P(ArchiveCli, Failures_ExitOneWithAReason_AConflictExitsFour) {
    ASSERT_TRUE(Reopened(TwoHoleSurvey(), dir_, "s.bhx").m_holes.size() == 2);
    ASSERT_EQ(InArchive("import s.bhx").status, 0);
    // Unknown hole and site ids, a revision that does not exist and an id that does not parse must
    // each fail with status 1 and a message.
    for (const char* args : {"history h99", "export h99 -o x.bhx", "export s42 -o x.bhx",
                             "export h1 --revision 7 -o x.bhx", "history nonsense"}) {
        const CliRun r = InArchive(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    // None of the failed exports may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.bhx"));
    const CliRun bad = Cli("archive --db 'oracle://x' list");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("oracle://x"), std::string::npos);
    // Nothing is listening on this port, so the connection itself fails.
    EXPECT_EQ(Cli("archive --db 'postgresql://u@127.0.0.1:1/db' list").status, 1);  // nobody listens there
    if (GetParam() == Db::Postgres) {
        // Same server and user but a wrong password; the error is expected to contain the password
        // wording.
        QUrl wrong(QString::fromStdString(location_));
        wrong.setPassword(QStringLiteral("not-the-password"));
        const CliRun refused = Cli("archive --db '" + wrong.toString().toStdString() + "' list");
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("密码"), std::string::npos) << refused.err;
    }

    // Saving on top of revision 1 once revision 2 is there.
    ASSERT_EQ(InArchive("import --site s s.bhx").status, 0);
    const CliRun conflict = InArchive("import --site s --base 1 s.bhx");
    EXPECT_EQ(conflict.status, 4);
    EXPECT_NE(conflict.err.find("第 2 版"), std::string::npos) << conflict.err;
    // With the correct base the save goes through and yields revision 3.
    EXPECT_EQ(InArchive("import --site s --base 2 s.bhx").out, "h1\tK1\t3\nh2\t孔2\t3\n");
}

// Six processes try to save on top of revision 1 at once; only one may land, and every other one
// must exit 4.
TEST_P(ArchiveCli, WritersRacingOnOneRevision_ExactlyOneWinsTheRestConflict) {
    ASSERT_TRUE(Reopened(TwoHoleSurvey(), dir_, "s.bhx").m_holes.size() == 2);
    ASSERT_EQ(InArchive("import --site s s.bhx").status, 0);
    constexpr int kWriters = 6;
    std::vector<std::thread> writers;
    // The vector is sized before any thread starts, so each thread writes only its own slot and no
    // lock is needed.
    std::vector<CliRun> runs(kWriters);
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back(
            [&, i] { runs[i] = InArchive("import --site s --base 1 --comment w" + std::to_string(i) + " s.bhx"); });
    for (std::thread& t : writers) t.join();
    int won = 0;
    for (const CliRun& r : runs) {
        EXPECT_TRUE(r.status == 0 || r.status == 4) << r.status << r.err;
        won += r.status == 0;
    }
    EXPECT_EQ(won, 1);
    const json history = json::parse(InArchive("history h1 --json").out)["revisions"];
    // One winner means one new revision per hole: 1 plus 1 makes 2.
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(json::parse(InArchive("history h2 --json").out)["revisions"].size(), 2u);
}

TEST_P(ArchiveCli, KilledDuringAnImport_LeavesEachSurveyWholeOrAbsent) {
    // Surveys with many stations, so that the kill falls inside one now and then.
    SurveyStore big;
    // 3000 sync records are paired with probe records 5 units later. The first 1500 go to hole 0
    // and the rest to hole 1, which gives 1500 stations per hole.
    for (int i = 0; i < 3000; ++i) {
        const int hole = i < 1500 ? 0 : 1;
        big.m_syncRecords.push_back(SyncAt(10.0 * i, hole));
        big.m_probeRecords.push_back(ProbeAt(10.0 * i + 5, 10.0f, 95.0f));
    }
    big.m_waitingParams = {ParamsNamed(u"A"), ParamsNamed(u"B")};
    Recompute(big, SurveyChange::Loaded);
    ASSERT_EQ(big.m_holes.size(), 2u);
    const SurveyStore survey = Reopened(big, dir_, "big.bhx");
    std::string files;
    // Forty copies make the import run long enough for the kill to land while it is under way.
    for (int i = 0; i < 40; ++i) {
        std::filesystem::copy_file(dir_ / "big.bhx", dir_ / ("f" + std::to_string(i) + ".bhx"));
        files += " f" + std::to_string(i) + ".bhx";
    }
    ASSERT_EQ(InArchive("init").status, 0);
    const std::unique_ptr<sondara::Archive> archive = Open();
    ASSERT_TRUE(archive);

    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // `exec` replaces the shell with the CLI, so SIGKILL to this pid hits the importer
            // itself.
            const std::string command = "cd " + dir_.path() + " && exec " SONDARA_CLI " archive --db '" + location_ +
                                        "' import --face r" + std::to_string(round) + files + " >/dev/null 2>&1";
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // If execl returns, the child leaves at once rather than carrying on as a copy of the
            // test.
            _exit(127);
        }
        // Kill it once a survey or two is in, in the middle of the next.
        std::size_t before = archive->List({}).holes.size();
        for (int i = 0; i < 2000; ++i) {
            // Each survey adds two holes, so this waits for round+1 more surveys to appear, giving
            // up after about 10 seconds.
            if (archive->List({}).holes.size() >= before + 2 * (round + 1)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The extra 0, 20 or 40 ms moves the kill point from round to round.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the killed child before the next round starts.
        waitpid(child, &status, 0);
    }

    ArchiveResult connected;
    // A fresh connection sees only what the killed writers committed.
    const std::unique_ptr<sondara::Archive> after = sondara::Archive::Connect(location_, connected);
    ASSERT_TRUE(after);
    const ListOutcome listed = after->List({});
    ASSERT_TRUE(listed.ok());
    std::map<std::int64_t, int> holesPerSite;
    // Each site must hold both holes; a site with one hole would mean a half-written survey.
    for (const ArchivedHole& h : listed.holes) ++holesPerSite[h.siteId];
    for (const auto& [siteId, holes] : holesPerSite) {
        EXPECT_EQ(holes, 2) << "site " << siteId;
        const OpenOutcome site = after->OpenSite(siteId);
        ASSERT_TRUE(site.ok());
        ExpectSameSurvey(site.store, survey);
    }
    for (const ArchivedHole& h : listed.holes) EXPECT_EQ(h.stations, 1500) << h.site << " " << h.name;
    // The archive takes the next writer at once.
    EXPECT_EQ(InArchive("import --site after f0.bhx").status, 0);
}

// Every test runs once against SQLite and once against PostgreSQL, and DbName names each instance.
INSTANTIATE_TEST_SUITE_P(Both, ArchiveCli, ::testing::Values(Db::Sqlite, Db::Postgres), DbName);

}  // namespace
}  // namespace sondara::test
