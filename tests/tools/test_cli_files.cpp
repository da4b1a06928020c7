// sondara-cli's file commands, run as a user would run them.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/text.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/tools/cli_run.h"

namespace sondara {
namespace {

using nlohmann::json;

using Result = test::CliResult;

// Runs the CLI through a shell inside dir with TZ=UTC. The capture files RunCli uses there are
// removed before it returns.
Result Cli(const test::TempDir& dir, const std::string& args) { return test::RunCli(dir.path(), args); }

// A survey with one hole and two samples. Each probe record's time is 5 s after the matching
// sample's t.
const char kSurveyJson[] = R"({"gi": 2, "probe": [
 {"idx":0,"flag":0,"inc":10,"azi":95,"tmp":20,"GTF":0,"MTF":0,"DIP":45,"GT":1,"MT":0.5,"volt":3.6,"depth":0,"time":1709251205,
  "x":0,"y":0,"z":0,"dx":0,"dy":0,"dz":0},
 {"idx":1,"flag":0,"inc":11,"azi":96,"tmp":20,"GTF":0,"MTF":0,"DIP":45,"GT":1,"MT":0.5,"volt":3.6,"depth":0,"time":1709251305,
  "x":0,"y":0,"z":0,"dx":0,"dy":0,"dz":0}],
 "sampler": [{"name":"孔1","pbLen":1.5,"dDip":10,"dPos":97,"x0":1,"y0":0,"z0":0,"e0":100,"n0":200,"d0":-50,
   "samples":[{"t":1709251200,"i":1},{"t":1709251300}]}]})";

TEST(Cli, EveryCommand_RunsOnASurvey) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", kSurveyJson);
    ASSERT_EQ(Cli(dir, "import-json s.json -o a.bhx").status, 0);
    // Opening a.bhx twice and merging the two copies gives 2 × 2 probe records and 2 holes.
    ASSERT_EQ(Cli(dir, "open a.bhx a.bhx -o m.bhx").status, 0);
    const SurveyImage merged = ParseSurveyImage(test::ReadBytes(dir / "m.bhx"));
    EXPECT_EQ(merged.probeRecords.size(), 4u);
    EXPECT_EQ(merged.holes.size(), 2u);  // each file brings its hole; nothing is rebuilt
    EXPECT_EQ(Cli(dir, "export a.bhx -o a.xlsx").status, 0);
    // An xlsx workbook is a zip archive, so the file starts with "PK".
    EXPECT_EQ(test::ReadBytes(dir / "a.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(Cli(dir, "gpv s.json -o g.txt").status, 0);
    // The gpv text starts with the hole count, 1. Next comes the hole's name and its station
    // count, 2, with CRLF line ends.
    const std::string head = "1\r\n孔1 2\r\n\r\n";
    EXPECT_EQ(test::ReadBytes(dir / "g.txt").substr(0, head.size()), head);

    const Result dump = Cli(dir, "dump a.bhx");
    ASSERT_EQ(dump.status, 0) << dump.err;
    const json store = json::parse(dump.out);
    // The dump reports fileMode 1 for a .bhx file. At 600 it reports 2 for JSON input.
    EXPECT_EQ(store["fileMode"], 1);
    EXPECT_EQ(store["holes"][0]["name"], "孔1");
    // An empty error means the hole was built with its parameters.
    EXPECT_EQ(store["holes"][0]["error"], "");
    const json& station = store["holes"][0]["records"][1];
    EXPECT_EQ(station["depth"], 2.5);
    EXPECT_EQ(station["time"]["status"], 0);
    EXPECT_EQ(station["volt"].get<float>(), 3.6f);  // floats read back to the same float
    EXPECT_EQ(station["x"].get<float>(), ParseSurveyImage(test::ReadBytes(dir / "a.bhx")).holes[0].records[1].x);
    EXPECT_EQ(json::parse(Cli(dir, "dump s.json").out)["fileMode"], 2);
}

// With stderr on a terminal a workbook export counts its stations on one line it
// rewrites and then ends; with stderr in a file (as scripts have it) nothing of that.
TEST(Cli, ExportOnATerminal_CountsItsStations) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", kSurveyJson);
    ASSERT_EQ(Cli(dir, "import-json s.json -o a.bhx").status, 0);
    // When stderr is a file, export writes nothing there, not even progress.
    EXPECT_EQ(Cli(dir, "export a.bhx -o file.xlsx").err, "");

    int terminal = -1, side = -1;
    // The pseudo-terminal's side becomes the child's stderr, so the child sees a terminal. Its
    // stdout is still the test's own stdout.
    ASSERT_EQ(::openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // 126 and 127 mark a failed chdir and a failed exec, which keeps them apart from the CLI's
        // own statuses checked at 630.
        if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        ::dup2(side, STDERR_FILENO);
        ::close(terminal);
        ::execl(SONDARA_CLI, SONDARA_CLI, "export", "a.bhx", "-o", "tty.xlsx", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(side);
    // The side end is closed in the parent. When the child exits, no side end is left open, so
    // reading the terminal ends with 0 or an error.
    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "tty.xlsx"));
    // The last count on the line: every station of the total, then the end of the line.
    const std::string prefix = "\r已写入 ";
    // The count is rewritten after \r, so the last copy is the final one.
    const std::size_t last = shown.rfind(prefix);
    ASSERT_NE(last, std::string::npos) << shown;
    unsigned long done = 0, total = 0;
    int used = 0;
    // %n stores how many characters were consumed, including the spaces after the total. rest
    // therefore begins right at the unit text.
    ASSERT_EQ(std::sscanf(shown.c_str() + last + prefix.size(), "%lu / %lu %n", &done, &total, &used), 2) << shown;
    EXPECT_GT(total, 0u);
    EXPECT_EQ(done, total);
    const std::string rest = shown.substr(last + prefix.size() + static_cast<std::size_t>(used));
    // The terminal may turn \n into \r\n on output, so either line end is accepted.
    EXPECT_TRUE(rest == "个测点\r\n" || rest == "个测点\n") << shown;
}
// JSON has no NaN or infinity. The dump must write these values as the strings "nan", "inf" and
// "-inf".
TEST(Cli, NonFiniteValuesAndErrorTexts_AreDumped) {
    test::TempDir dir;
    SurveyStore s;
    s.m_probeRecords.resize(1);
    s.m_probeRecords[0].inc = NAN;
    s.m_probeRecords[0].azi = INFINITY;
    s.m_probeRecords[0].tmp = -INFINITY;
    // kTimeInvalid must come out as time status 1 in the dump.
    s.m_probeRecords[0].time.status = kTimeInvalid;
    test::WriteBytes(dir / "n.bhx", SurveyFileBytes(s));
    const Result dump = Cli(dir, "dump n.bhx");
    ASSERT_EQ(dump.status, 0);
    const json store = json::parse(dump.out);
    EXPECT_EQ(store["probeRecords"][0]["inc"], "nan");
    EXPECT_EQ(store["probeRecords"][0]["azi"], "inf");
    EXPECT_EQ(store["probeRecords"][0]["tmp"], "-inf");
    EXPECT_EQ(store["probeRecords"][0]["time"]["status"], 1);
    EXPECT_EQ(store["holes"][0]["error"], "无该孔初始参数！");  // rebuilt on load: one unnamed hole
}

// A surveyor checks a national-grid survey to the millimetre from the dump: collars
// and positions as full doubles, each hole's convergence, the survey's system.
TEST(Cli, NationalGridSurvey_IsDumpedInFullWithItsConvergence) {
    test::TempDir dir;
    SurveyStore s = test::RawTwoHoleSurvey();
    // The code 4527 set here must appear in the dump as "EPSG:4527".
    s.m_settings.coordinateSystem = CoordinateSystem{4527};
    // Every waiting hole gets the same large national-grid collar. If the dump lost precision, the
    // exact comparisons below would fail.
    for (HoleParams& p : s.m_waitingParams) {
        p.e0 = 39512345.678;
        p.n0 = 4123456.789;
        p.d0 = -650.25;
    }
    test::WriteBytes(dir / "g.bhx", SavedSurveyFileBytes(s));
    const Result dump = Cli(dir, "dump g.bhx");
    ASSERT_EQ(dump.status, 0) << dump.err;
    const json store = json::parse(dump.out);
    EXPECT_EQ(store["crs"], "EPSG:4527");
    EXPECT_EQ(store["method"], "mean-angle");
    const json& hole = store["holes"][0];
    // Exact equality needs the collar printed with full double precision, not as a float.
    EXPECT_EQ(hole["e0"].get<double>(), 39512345.678);
    EXPECT_EQ(hole["n0"].get<double>(), 4123456.789);
    EXPECT_EQ(hole["records"][0]["x"].get<double>(), 39512345.678);  // the first station is on the collar
    // 12.3 km east of the central meridian 117° E at 37.2° N: 0.139° × sin 37.2°.
    EXPECT_NEAR(hole["convergence"].get<double>(), 0.0841, 5e-4);
    EXPECT_EQ(hole["error"], "");
}

TEST(Cli, Failures_ExitWithOneAndWriteNothing) {
    test::TempDir dir;
    // good.bhx is valid. The two bad files are truncated or malformed inputs for the failure
    // cases.
    test::WriteBytes(dir / "good.bhx", SurveyFileBytes(test::RawTwoHoleSurvey()));
    test::WriteBytes(dir / "bad.bhx", "QRVTMWLN\x05");
    test::WriteBytes(dir / "bad.json", "{\"gi\": }");
    struct Case {
        std::string args;
        const char* stderrHas;
    };
    const Case cases[] = {
        {"open good.bhx bad.bhx -o out.bhx", "数据文件已损坏"},
        {"open good.bhx missing.bhx -o out.bhx", "打开文档失败。"},
        {"import-json bad.json -o out.bhx", "JSON 文件解析失败"},
        {"export good.bhx -o out.doc", "不支持的文件类型"},
        {"gpv bad.bhx -o out.txt", "数据文件已损坏"},
        {"open good.bhx", "用法：sondara-cli open"},
        {"dump good.bhx extra.bhx", "用法：sondara-cli dump"},
        {"export good.bhx -x -o out.xlsx", "未知的选项“-x”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Cli(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
        // After every failure the folder holds only the three inputs. No output file is written,
        // and the CLI's own capture files are gone too.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad.bhx", "bad.json", "good.bhx"}));
    }
    // --help is not a failure and exits 0.
    EXPECT_EQ(Cli(dir, "export --help").status, 0);
}

// Nobody is asked on the command line: names the file cannot keep whole are listed
// on stderr and shortened, names that would merge and read-only targets fail.
TEST(Cli, LongNamesAndReadOnlyTargets_AreNamedOnStderr) {
    test::TempDir dir;
    std::string longName = kSurveyJson;
    // The 15-character name is shortened to the 12 characters "North-Panel-" on import, and the
    // shortening is reported on stderr.
    longName.replace(longName.find("孔1"), std::string("孔1").size(), "North-Panel-001");
    test::WriteBytes(dir / "long.json", longName);
    std::string twoLong = longName;
    // Replaces the closing of the samples array, the hole and the sampler list to append a second
    // hole. Its name shortens to the same "North-Panel-", so the two would merge.
    twoLong.replace(
        twoLong.find("]}]}"), 4,
        R"(]}, {"name":"North-Panel-002","pbLen":1,"dDip":0,"dPos":0,"x0":0,"y0":0,"z0":0,"e0":0,"n0":0,"d0":0}]})");
    test::WriteBytes(dir / "two.json", twoLong);

    Result r = Cli(dir, "import-json long.json -o long.bhx");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("“North-Panel-001” → “North-Panel-”"), std::string::npos) << r.err;
    EXPECT_EQ(Utf16ToUtf8(ParseSurveyImage(test::ReadBytes(dir / "long.bhx")).holes[0].name), "North-Panel-");

    r = Cli(dir, "import-json two.json -o two.bhx");
    // The duplicate names are reported, and the import fails with exit 1 and no output file.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("重名"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("“North-Panel-002” → “North-Panel-”"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "two.bhx"));

    test::WriteBytes(dir / "ro.bhx", "old");
    ::chmod((dir / "ro.bhx").c_str(), 0444);
    r = Cli(dir, "open long.bhx -o ro.bhx");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("只读"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadBytes(dir / "ro.bhx"), "old");
}

}  // namespace
}  // namespace sondara
