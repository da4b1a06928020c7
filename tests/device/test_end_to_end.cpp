// The conversations against sondara-sim over a real pseudo-terminal.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/time_seam.h"
#include "device/instrument_line.h"
#include "device/port_map.h"
#include "recording_view.h"
#include "sim_survey.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/sim_process.h"

namespace sondara {
namespace {

using test::SimProcess;

// The expected records are generated with these same counts, so the simulator and the expectations
// always agree on them.
constexpr int kRecords = 300;
constexpr int kHoles = 3;

// Every simulator starts from these base flags, with each case's own flags added after them.
QStringList SimArgs(QStringList extra) {
    QStringList args = {"--no-link", "--records", QString::number(kRecords), "--holes", QString::number(kHoles)};
    return args + extra;
}

// The line as the window drives it, its events recorded as the window shows them.
struct Watched {
    // Each deviceEvent reaches the recording view as it is emitted, so the view's counters and
    // lists are what the tests wait on and check.
    explicit Watched(SurveyStore& store) : line(store), view(store) {
        QObject::connect(&line, &InstrumentLine::deviceEvent, [this](const DeviceEvent& e) { view.Show(e); });
    }
    InstrumentSession& session() { return line.session(); }
    bool RunUntil(const std::function<bool()>& done, int timeoutMs) { return line.RunUntil(done, timeoutMs); }
    template <typename Event>
    bool RunUntilEvent(int timeoutMs, int count = 1) {
        // This waits until the view has counted at least count events of that type. Since earlier
        // events stay counted, a second download has to wait for 2.
        return line.RunUntil([&] { return view.Count<Event>() >= count; }, timeoutMs);
    }
    InstrumentLine line;
    test::RecordingView view;
};

struct Line : Watched {
    // The simulator starts with the base flags plus the case's own. open stays false when the
    // simulator reports no device, and every test asserts it first.
    explicit Line(QStringList simArgs) : Watched(store), sim(SimArgs(std::move(simArgs))) {
        if (!sim.device().empty()) open = line.link().OpenDevice(sim.device());
    }
    SurveyStore store;
    SimProcess sim;
    bool open = false;
    RecordedMessages messages;
};

// What the probe records must be after the download: the simulator's own, or for a
// raw probe its readings decoded through the table it sent.
std::vector<ProbeRecord> ExpectedProbeRecords(bool raw) {
    std::vector<ProbeRecord> records = sim::GenerateSurvey(kRecords, kRecords, kHoles).probe;
    const ProbeCalibration table = sim::SimulatorCalibration();
    for (ProbeRecord& r : records) {
        if (!raw) {
            r.volt = 0;  // processed records carry no voltage
            continue;
        }
        const sim::RawReadings readings = sim::RawReadingsFor(r);
        LiveValues live;
        // The raw readings come in tenths; they become float temperature and voltage before
        // ComputeAttitude fills the angles from the simulator's calibration table.
        live.tmp = static_cast<float>(readings.tmp10 * 0.1);
        for (int i = 0; i < 6; ++i) live.raw[i] = readings.raw[i];
        live.volt = static_cast<float>(readings.volt10 * 0.1);
        ComputeAttitude(table, live);
        // Stored inclinations are the computed value less 90, so the expectation is shifted the
        // same way.
        live.inc -= 90;
        r.inc = live.inc, r.azi = live.azi, r.tmp = live.tmp, r.GTF = live.GTF, r.MTF = live.MTF;
        r.DIP = live.DIP, r.GT = live.GT, r.MT = live.MT, r.volt = live.volt;
    }
    return records;
}

void ExpectSameProbeRecords(const std::vector<ProbeRecord>& got, const std::vector<ProbeRecord>& want) {
    // If the sizes differ nothing else is compared. Otherwise the index, the nine measured fields
    // and the time must match exactly, with no tolerance.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].idx, want[i].idx);
        // Bit for bit: the same float arithmetic on the same bytes.
        for (auto field :
             {&ProbeRecord::inc, &ProbeRecord::azi, &ProbeRecord::tmp, &ProbeRecord::GTF, &ProbeRecord::MTF,
              &ProbeRecord::DIP, &ProbeRecord::GT, &ProbeRecord::MT, &ProbeRecord::volt})
            EXPECT_EQ(got[i].*field, want[i].*field);
        // Times are compared as doubles, and their status separately.
        EXPECT_EQ(double(got[i].time.dt), double(want[i].time.dt));
        EXPECT_EQ(got[i].time.status, want[i].time.status);
    }
}

struct ProbeCase {
    const char* name;
    bool raw;
    QStringList line;
};

// Failure messages and the generated test names show the case name instead of the struct's bytes.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeDownload : public ::testing::TestWithParam<ProbeCase> {};

// Beyond the records themselves, the progress has to end at 100, the table has to hold every
// record, no message may be raised, and the reply timer must be stopped once the download ends.
TEST_P(ProbeDownload, Download_GivesExactlyTheSimulatorsRecords) {
    const ProbeCase& c = GetParam();
    QStringList args = c.line;
    if (c.raw) args << "--raw";
    Line line(args);
    ASSERT_TRUE(line.open);
    line.session().probe().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000));
    ExpectSameProbeRecords(line.store.m_probeRecords, ExpectedProbeRecords(c.raw));
    EXPECT_EQ(line.view.progress.back(), 100);
    EXPECT_EQ(line.view.status.back(), "数据读取完成");
    EXPECT_EQ(line.view.rowCount, kRecords);
    EXPECT_TRUE(line.messages.messages().empty());
    EXPECT_FALSE(line.line.TimerActive(DeviceTimer::Reply));
}

// The same exact result is required with and without the noise, corruption and split options, for
// both processed and raw probes.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProbeDownload,
    ::testing::Values(ProbeCase{"Processed", false, {}}, ProbeCase{"Raw", true, {}},
                      ProbeCase{"ProcessedNoisyBrokenSplit",
                                false,
                                {"--noise", "9", "--noise-every", "3", "--corrupt", "7", "--split", "11"}},
                      ProbeCase{"RawNoisyBrokenSplit", true, {"--noise", "5", "--corrupt", "4", "--split", "17"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Synchronizer records alone make no holes. The holes appear only with the probe download, the
// second DownloadFinished, and the hole rows are filled once.
TEST(EndToEnd, SyncThenProbeDownload_AssemblesTheHoles) {
    Line line({"--noise", "6", "--corrupt", "5", "--split", "13"});
    ASSERT_TRUE(line.open);
    line.session().sync().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000));
    const std::vector<SyncRecord> want = sim::GenerateSurvey(kRecords, kRecords, kHoles).sync;
    ASSERT_EQ(line.store.m_syncRecords.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(line.store.m_syncRecords[i].hole, want[i].hole) << i;
        EXPECT_EQ(line.store.m_syncRecords[i].idx, want[i].idx) << i;
        EXPECT_EQ(double(line.store.m_syncRecords[i].time.dt), double(want[i].time.dt)) << i;
        EXPECT_EQ(line.store.m_syncRecords[i].flag, 3);
    }
    EXPECT_TRUE(line.store.m_holes.empty());

    line.session().probe().StartHistoryDownload();
    // A count of 2 because the synchronizer download's DownloadFinished is still counted.
    ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000, 2));
    EXPECT_EQ(line.store.m_holes.size(), static_cast<std::size_t>(kHoles));
    EXPECT_EQ(line.view.holeRowFills, 1);
    EXPECT_EQ(line.view.rowCount, kRecords);
}

TEST(EndToEnd, SurveyFromAJsonFile_IsWhatBothDownloadsGive) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/survey.json";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto probe = [](double inc, double azi, std::int64_t time) {
        return QString(R"({"idx":9,"flag":0,"inc":%1,"azi":%2,"tmp":21.5,"GTF":10,"MTF":20,"DIP":45.5,"GT":1,)"
                       R"("MT":0.5,"volt":3.5,"depth":0,"time":%3,"x":0,"y":0,"z":0,"dx":0,"dy":0,"dz":0})")
            .arg(inc)
            .arg(azi)
            .arg(time);
    };
    // A fixed time in Unix seconds. The two probe readings are 5 and 45 s after it, and the hole's
    // two samples are at 0 and 40 s.
    const std::int64_t t0 = 1709280000;
    file.write(QString(R"({"gi":0,"probe":[%1,%2],"sampler":[{"name":"K1","pbLen":3,"dDip":0,"dPos":0,)"
                       R"("x0":0,"y0":0,"z0":0,"e0":0,"n0":0,"d0":0,"samples":[{"t":%3},{"t":%4}]}]})")
                   .arg(probe(1.5, 120.25, t0 + 5), probe(-2.25, 121.5, t0 + 45))
                   .arg(t0)
                   .arg(t0 + 40)
                   .toUtf8());
    file.close();
    // The stored counts come from the file, two probe readings and two samples in one hole, not
    // from the record counts in the base flags.
    Line line({"--json", path});
    ASSERT_TRUE(line.open);
    line.session().sync().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(10000));
    line.session().probe().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(10000, 2));

    const std::vector<ProbeRecord>& p = line.store.m_probeRecords;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].idx, 0);  // the position on the wire, not the file's idx
    EXPECT_EQ(p[1].idx, 1);
    EXPECT_EQ(p[0].inc, 1.5f);
    EXPECT_EQ(p[1].inc, -2.25f);
    EXPECT_EQ(p[1].azi, 121.5f);
    EXPECT_EQ(p[0].tmp, 21.5f);
    // File times in Unix seconds are stored as OLE times.
    EXPECT_EQ(double(p[1].time.dt), OleTimeFromUnixSeconds(t0 + 45).dt);
    const std::vector<SyncRecord>& s = line.store.m_syncRecords;
    ASSERT_EQ(s.size(), 2u);
    // The second sample belongs to hole 0, the only hole, and its index is its position 1.
    EXPECT_EQ(s[1].hole, 0);
    EXPECT_EQ(s[1].idx, 1);
    EXPECT_EQ(double(s[1].time.dt), OleTimeFromUnixSeconds(t0 + 40).dt);
    EXPECT_EQ(line.store.m_holes.size(), 1u);
}

// A record lost in the middle is named when the last one arrives; a lost last record
// when the line has been quiet for the quiet-line time. Either way what arrived is
// kept exactly, and a second download fills in only what is missing.
TEST(EndToEnd, LostRecords_AreNamedAndASecondDownloadFillsThemIn) {
    // One lost record in the middle and one lost at the end, so both ways a loss is noticed get
    // exercised.
    for (const int lost : {17, kRecords - 1}) {
        SCOPED_TRACE(lost);
        Line line({"--role", "probe", "--drop-once", QString::number(lost)});
        ASSERT_TRUE(line.open);
        line.session().probe().StartHistoryDownload();
        ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000));
        const DownloadFinished done = *line.view.Last<DownloadFinished>();
        EXPECT_EQ(done.end, lost == kRecords - 1 ? DownloadEnd::QuietLine : DownloadEnd::LastNumber);
        EXPECT_EQ(done.missing, std::vector<std::uint32_t>{std::uint32_t(lost)});
        // Of 300 announced, 299 are stored.
        EXPECT_EQ(done.stored, std::uint32_t(kRecords - 1));
        EXPECT_EQ(line.view.status.back(), kIncompleteStatus);
        ASSERT_EQ(line.messages.messages().size(), 1u);
        EXPECT_NE(line.messages.messages()[0].text.find("缺少1条（编号 " + std::to_string(lost) + "）"),
                  std::string::npos)
            << line.messages.messages()[0].text;
        std::vector<ProbeRecord> want = ExpectedProbeRecords(false);
        std::vector<ProbeRecord> arrived = want;
        arrived.erase(arrived.begin() + lost);
        ExpectSameProbeRecords(line.store.m_probeRecords, arrived);
        EXPECT_EQ(line.view.rows.size(), std::size_t(kRecords - 1));

        // Passing true asks for only the missing records. Afterwards the full expected set must be
        // stored, and the row at the lost position must now show it.
        line.session().probe().StartHistoryDownload(true);
        ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000, 2));
        EXPECT_TRUE(line.view.Last<DownloadFinished>()->complete());
        ExpectSameProbeRecords(line.store.m_probeRecords, want);
        EXPECT_EQ(line.view.status.back(), "数据读取完成");
        EXPECT_EQ(line.view.rows.size(), std::size_t(kRecords));
        EXPECT_EQ(line.view.rows[std::size_t(lost)], "P" + std::to_string(lost));
    }
}

// With no reply, the test ends in Failed with exactly one message and the failure status.
TEST(EndToEnd, SilentInstrument_TimesOut) {
    Line line({"--silent"});
    ASSERT_TRUE(line.open);
    line.session().sync().TestConnection();
    ASSERT_TRUE(line.RunUntilEvent<Failed>(10000));
    ASSERT_EQ(line.messages.messages().size(), 1u);
    EXPECT_EQ(line.messages.messages()[0].text, "超时，无返回数据");
    EXPECT_EQ(line.view.status.back(), "任务失败");
}

TEST(EndToEnd, TestConnection_ShowsTheVersions) {
    Line line({"--hw-version", "1.2.3", "--sw-version", "4.5.6"});
    ASSERT_TRUE(line.open);
    line.session().sync().TestConnection();
    ASSERT_TRUE(line.RunUntilEvent<TestAnswered>(5000));
    EXPECT_EQ(line.messages.messages().at(0).text, "设备连接正常!\n硬件版本：1.2.3; 软件版本：4.5.6");
}

TEST(EndToEnd, SyncClear_AnimatesThenLeavesAnEmptyMemory) {
    Line line({"--clear-delay", "3.5"});
    ASSERT_TRUE(line.open);
    // Ok is preset as the answer, so ConfirmClearMemory returns true and the clear is sent.
    // Without it nothing would be sent and the wait below would time out.
    line.messages.Answer(MessageAnswer::Ok);
    if (ConfirmClearMemory(Instrument::Sync)) line.session().sync().ClearMemory();
    ASSERT_TRUE(line.RunUntilEvent<MemoryCleared>(10000));
    const std::vector<int>& p = line.view.progress;
    ASSERT_GE(p.size(), 4u);
    // The first three progress values are 0, 0 and 4. The last must be 100, and the progress timer
    // must have stopped.
    EXPECT_EQ(std::vector<int>(p.begin(), p.begin() + 3), (std::vector<int>{0, 0, 4}));
    EXPECT_EQ(p.back(), 100);
    EXPECT_FALSE(line.line.TimerActive(DeviceTimer::Progress));
    EXPECT_EQ(line.messages.messages().back().text, "数据已清空");

    // Downloading from the cleared memory starts, then reports that nothing is stored.
    line.session().sync().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadStarted>(5000));
    EXPECT_EQ(line.messages.messages().back().text, "同步器中没有存储数据");
}

// The probe answers the clear at once; this checks the status, the empty-memory message on a new
// download and the empty store.
TEST(EndToEnd, ProbeClear_AnswersAtOnceAndLeavesAnEmptyMemory) {
    Line line({"--role", "probe"});
    ASSERT_TRUE(line.open);
    line.messages.Answer(MessageAnswer::Ok);
    if (ConfirmClearMemory(Instrument::Probe)) line.session().probe().ClearMemory();
    ASSERT_TRUE(line.RunUntilEvent<MemoryCleared>(5000));
    EXPECT_EQ(line.view.status.back(), "任务完成");
    line.session().probe().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntilEvent<DownloadStarted>(5000));
    EXPECT_EQ(line.messages.messages().back().text, "探管中没有存储数据");
    EXPECT_TRUE(line.store.m_probeRecords.empty());
}

// Processed samples must match exactly. Raw ones only within 0.05 of inclination. Stopping the
// stream must leave the real-time timer stopped.
TEST(EndToEnd, RealTimeSamples_ReachTheLiveValuesDisplay) {
    for (bool raw : {false, true}) {
        Line line(raw ? QStringList{"--raw"} : QStringList{});
        ASSERT_TRUE(line.open);
        line.session().probe().StartRealTime();
        ASSERT_TRUE(line.RunUntilEvent<LiveSample>(10000, 2));
        line.session().probe().StopRealTime();
        ASSERT_GE(line.view.live.size(), 2u);
        for (int tick = 0; tick < 2; ++tick) {
            const ProbeRecord reading = sim::LiveReadingAt(tick);
            const LiveValues& shown = line.view.live[tick];
            if (raw) {
                EXPECT_FLOAT_EQ(shown.volt, reading.volt);
                EXPECT_NEAR(shown.inc, reading.inc, 0.05);  // the simulator's readings are rounded counts
            } else {
                EXPECT_EQ(shown.inc, reading.inc);
                EXPECT_EQ(shown.azi, reading.azi);
                EXPECT_EQ(shown.GT, reading.GT);
            }
        }
        EXPECT_FALSE(line.line.TimerActive(DeviceTimer::RealTime));
    }
}

TEST(EndToEnd, SetClockThenReadClock_ShowsTheSetTime) {
    Line line({"--role", "sync"});
    ASSERT_TRUE(line.open);
    // now is read before the fixed time source is installed, so it is the real current time.
    const std::int64_t now = CurrentTimeSeam().now();
    // For this scope the time source reports a fixed time 400 days back, so setting the clock
    // sends that time rather than the real one.
    ScopedTimeSeam seam(FixedTimeSeam(0, now - 86400 * 400));  // the PC's clock, 400 days back
    line.session().SendSetClock(Instrument::Sync);
    ASSERT_TRUE(line.RunUntilEvent<ClockAnswered>(5000));
    line.session().SendReadClock(Instrument::Sync);
    ASSERT_TRUE(line.RunUntilEvent<ClockAnswered>(5000, 2));
    const auto pcTime = CurrentTimeSeam().toLocal(now - 86400 * 400);
    ASSERT_TRUE(pcTime);
    // Only the date is compared, read back from the instrument against the shifted time converted
    // to local.
    EXPECT_EQ(line.view.clocks.back().year, pcTime->year);
    EXPECT_EQ(line.view.clocks.back().month, pcTime->month);
    EXPECT_EQ(line.view.clocks.back().day, pcTime->day);
}

TEST(EndToEnd, SimulatorWithComLink_IsReachedAsThatComPort) {
    QTemporaryDir folder;
    // The port map is pointed at a temporary folder for this test only.
    qputenv("SONDARA_PORT_DIR", folder.path().toUtf8());
    {
        SimProcess sim({"--com", "7", "--role", "probe"});
        ASSERT_FALSE(sim.device().empty());
        ASSERT_TRUE(MapComPort(7).linked);  // never fall through to a real /dev/ttyUSB2
        SurveyStore store;
        Watched watched(store);
        // The device is opened by its COM number through the map rather than by device path, and
        // reports that number back.
        ASSERT_TRUE(watched.line.link().Open(7));
        EXPECT_EQ(watched.line.link().GetPortNumber(), 7);
        RecordedMessages messages;
        watched.session().probe().TestConnection();
        EXPECT_TRUE(watched.RunUntilEvent<TestAnswered>(5000));
    }
    // The simulator removes its link when it ends.
    EXPECT_FALSE(MapComPort(7, folder.path().toStdString(), false).linked);
    // Cleared so later tests do not see the temporary folder.
    qunsetenv("SONDARA_PORT_DIR");
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

// Every stored synchronizer record must be the simulator's record at its position.
void ExpectSyncRecordsFrom(const std::vector<SyncRecord>& got, const std::vector<SyncRecord>& want) {
    // The position in want only moves forward, so stored records must come in the simulator's
    // order. memcmp compares whole records byte for byte, including any padding.
    std::size_t at = 0;
    for (const SyncRecord& r : got) {
        while (at < want.size() && std::memcmp(&want[at], &r, sizeof r) != 0) ++at;
        EXPECT_LT(at, want.size()) << "a stored record the simulator never had";
        ++at;
    }
}

// One bit error in a thousand bytes: some frames fail their check (lost), a few pass
// it with two errors that cancel. What is stored is exactly what was sent, what is
// missing is named, and filling in completes the download exactly.
TEST(EndToEnd, BitErrors_NameWhatIsMissingAndFillingInCompletesExactly) {
    // Three seeds give three different error patterns. Each round either ends a download or fails.
    // The first round reads everything, later rounds fill in only what is missing, and there are
    // at most 8 rounds.
    for (const int seed : {3, 5, 11}) {
        SCOPED_TRACE(seed);
        Line line({"--role", "sync", "--bit-errors", "0.001", "--seed", QString::number(seed)});
        ASSERT_TRUE(line.open);
        const std::vector<SyncRecord> want = sim::GenerateSurvey(kRecords, kRecords, kHoles).sync;
        int attempts = 0;
        do {
            ASSERT_LT(attempts, 8);
            // Events counted before this round, so the wait below only ends on a new
            // DownloadFinished or Failed.
            const int before = line.view.Count<DownloadFinished>() + line.view.Count<Failed>();
            line.session().sync().StartHistoryDownload(attempts++ > 0);
            ASSERT_TRUE(line.RunUntil(
                [&] { return line.view.Count<DownloadFinished>() + line.view.Count<Failed>() > before; }, 30000));
            const DownloadFinished* done = line.view.Last<DownloadFinished>();
            if (!done) continue;  // the header itself was lost: asked again
            // Every announced record must be stored, skipped or named missing.
            EXPECT_EQ(done->stored + done->skipped + done->missingCount, std::uint32_t(kRecords));
            EXPECT_EQ(done->stored, line.store.m_syncRecords.size());
            ExpectSyncRecordsFrom(line.store.m_syncRecords, want);
        } while (!line.view.Last<DownloadFinished>() || !line.view.Last<DownloadFinished>()->complete());
        ASSERT_EQ(line.store.m_syncRecords.size(), want.size());
        EXPECT_EQ(std::memcmp(line.store.m_syncRecords.data(), want.data(), want.size() * sizeof(SyncRecord)), 0);
    }
}

// The instrument hangs up half way: noticed within two seconds, the link closed and
// what arrived kept, with the processor idle meanwhile.
TEST(EndToEnd, HangUp_IsNoticedWithinTwoSecondsAtIdle) {
    // The instrument stops after 120 records. CPU time is measured from before the download, so
    // the whole test, the wait included, has to stay under one second of processor time.
    Line line({"--role", "sync", "--hangup-after", "120"});
    ASSERT_TRUE(line.open);
    timespec cpu0{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    QElapsedTimer wall;
    line.session().sync().StartHistoryDownload();
    ASSERT_TRUE(line.RunUntil([&] { return line.store.m_syncRecords.size() == 120; }, 10000));
    wall.start();
    // The wall clock starts only once all 120 records have arrived, so it measures how long the
    // hang-up takes to be noticed.
    ASSERT_TRUE(line.RunUntilEvent<Failed>(5000));
    EXPECT_LT(wall.elapsed(), 2000);
    EXPECT_EQ(line.view.Last<Failed>()->reason, FailReason::LinkLost);
    // The link is closed: the port number reads 0, and the view saw exactly one link closing.
    EXPECT_EQ(line.line.link().GetPortNumber(), 0);
    EXPECT_EQ(line.view.linkClosings, 1);
    const DownloadFinished* done = line.view.Last<DownloadFinished>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->end, DownloadEnd::LinkLost);
    // The 180 records never sent are counted as missing.
    EXPECT_EQ(done->missingCount, std::uint32_t(kRecords - 120));
    // A predicate that never holds simply runs the event loop for one idle second.
    line.RunUntil([] { return false; }, 1000);  // a second more, idle
    timespec cpu1{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
    EXPECT_LT(cpu, 1.0) << "the processor was kept busy";
    ASSERT_EQ(line.messages.messages().size(), 1u);
    EXPECT_NE(line.messages.messages()[0].text.find("串口连接已断开"), std::string::npos);
}

// A header in the middle and well-checked frames with impossible contents: the
// download goes on to the end and stores exactly the simulator's records.
TEST(EndToEnd, StrayHeaderAndImpossibleFrames_AreRefusedAndReported) {
    for (const char* role : {"probe", "sync"}) {
        SCOPED_TRACE(role);
        Line line({"--role", role, "--stray-header", "100", "--impossible", "37"});
        ASSERT_TRUE(line.open);
        const bool probe = std::string(role) == "probe";
        if (probe)
            line.session().probe().StartHistoryDownload();
        else
            line.session().sync().StartHistoryDownload();
        ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000));
        EXPECT_TRUE(line.view.Last<DownloadFinished>()->complete());
        if (probe) {
            ExpectSameProbeRecords(line.store.m_probeRecords, ExpectedProbeRecords(false));
        } else {
            const std::vector<SyncRecord> want = sim::GenerateSurvey(kRecords, kRecords, kHoles).sync;
            ASSERT_EQ(line.store.m_syncRecords.size(), want.size());
            EXPECT_EQ(std::memcmp(line.store.m_syncRecords.data(), want.data(), want.size() * sizeof(SyncRecord)), 0);
        }
        // Impossible frames show the line passes damage its check cannot see: the
        // history is read a second time and compared.
        EXPECT_EQ(line.view.Count<DownloadStarted>(), 2);
        EXPECT_EQ(line.view.Last<DownloadFinished>()->reads, 2);
        EXPECT_EQ(line.view.status.back(), "数据读取完成");
        ASSERT_EQ(line.messages.messages().size(), 1u);
        EXPECT_NE(line.messages.messages()[0].text.find("多余的数据头2个"), std::string::npos);
    }
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

// What one download over a bad line came to, judged against the simulator's records.
struct Judged {
    // announced, stored, unconfirmed and missing are copied from the DownloadFinished. wrong is
    // counted by the judging functions, which leave the other fields at zero.
    std::uint32_t announced = 0, stored = 0, unconfirmed = 0, missing = 0, wrong = 0;
    int reads = 0;
};

// The same fields ExpectSameProbeRecords compares, returned as a bool so mismatches can be
// counted.
bool SameProbeRecord(const ProbeRecord& a, const ProbeRecord& b) {
    return a.idx == b.idx && a.inc == b.inc && a.azi == b.azi && a.tmp == b.tmp && a.GTF == b.GTF && a.MTF == b.MTF &&
           a.DIP == b.DIP && a.GT == b.GT && a.MT == b.MT && a.volt == b.volt &&
           double(a.time.dt) == double(b.time.dt) && a.time.status == b.time.status;
}

// Each stored record's idx picks the simulator's record at that position. An idx past the end, or
// any field that differs, counts as wrong.
Judged JudgeProbe(const Line& line, bool raw) {
    Judged j;
    const std::vector<ProbeRecord> want = ExpectedProbeRecords(raw);
    for (const ProbeRecord& r : line.store.m_probeRecords) {
        const auto at = static_cast<std::size_t>(r.idx);
        j.wrong += at >= want.size() || !SameProbeRecord(r, want[at]);
    }
    return j;
}

// Works like ExpectSyncRecordsFrom but counts instead of failing. After a record with no match the
// search restarts from 0, so the records after it are still judged.
Judged JudgeSync(const Line& line) {
    Judged j;
    const std::vector<SyncRecord> want = sim::GenerateSurvey(kRecords, kRecords, kHoles).sync;
    // Stored in number order: each must be the simulator's record at a later position.
    std::size_t at = 0;
    for (const SyncRecord& r : line.store.m_syncRecords) {
        while (at < want.size() && std::memcmp(&want[at], &r, sizeof r) != 0) ++at;
        if (at == want.size()) {
            ++j.wrong;
            at = 0;
            continue;
        }
        ++at;
    }
    return j;
}

struct NoisyCase {
    const char* role;
    bool raw;
    const char* rate;
};

// Bit errors at one and three in a thousand bytes, with records whose check byte
// passes two errors on top: every record stored is exactly the simulator's, every
// announced record is stored or named, none is wrong. The figures go to the log.
TEST(NoisyLine, EveryRecordIsExactOrNamed) {
    // Six line setups, each run with three seeds: 18 downloads.
    const NoisyCase cases[] = {
        {"sync", false, "0.001"},  {"sync", false, "0.003"}, {"probe", false, "0.001"},
        {"probe", false, "0.003"}, {"probe", true, "0.001"}, {"probe", true, "0.003"},
    };
    for (const NoisyCase& c : cases) {
        for (const int seed : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.role) + (c.raw ? " raw " : " ") + c.rate + " seed " + std::to_string(seed));
            QStringList args = {"--role",    c.role, "--bit-errors", c.rate,
                                "--collide", "40",   "--seed",       QString::number(seed)};
            if (c.raw) args << "--raw";
            Line line(args);
            ASSERT_TRUE(line.open);
            const bool probe = std::string(c.role) == "probe";
            if (probe)
                line.session().probe().StartHistoryDownload();
            else
                line.session().sync().StartHistoryDownload();
            // Any of three events ends the wait, since a download can also end in failure or in a
            // refused calibration table.
            ASSERT_TRUE(line.RunUntil(
                [&] {
                    return line.view.Count<DownloadFinished>() + line.view.Count<Failed>() +
                               line.view.Count<CalibrationRefused>() >
                           0;
                },
                60000));
            Judged j = probe ? JudgeProbe(line, c.raw) : JudgeSync(line);
            EXPECT_EQ(j.wrong, 0u);
            const DownloadFinished* done = line.view.Last<DownloadFinished>();
            if (!done) {  // the table or every header was lost three times over: nothing stored
                EXPECT_TRUE(line.store.m_probeRecords.empty() && line.store.m_syncRecords.empty());
                std::printf("noisy line %s%s rate %s seed %d: no download (%s)\n", c.role, c.raw ? " raw" : "", c.rate,
                            seed, line.view.Count<CalibrationRefused>() ? "table unconfirmed" : "no header");
                continue;
            }
            j.announced = done->announced;
            j.stored = done->stored;
            j.unconfirmed = done->unconfirmedCount;
            j.missing = done->missingCount;
            j.reads = done->reads;
            // Each download that does finish must announce all 300 and account for every one as
            // stored, skipped or missing.
            EXPECT_EQ(j.announced, std::uint32_t(kRecords));
            EXPECT_EQ(j.stored + done->skipped + j.missing, j.announced);
            EXPECT_EQ(j.stored, probe ? line.store.m_probeRecords.size() : line.store.m_syncRecords.size());
            // The list of unconfirmed records holds at most kMissingListed entries, however many
            // there are.
            EXPECT_LE(done->unconfirmed.size(), DownloadFinished::kMissingListed);
            std::printf(
                "noisy line %s%s rate %s seed %d: announced %u stored %u unconfirmed %u missing %u wrong %u "
                "reads %d\n",
                c.role, c.raw ? " raw" : "", c.rate, seed, j.announced, j.stored, j.unconfirmed, j.missing, j.wrong,
                j.reads);
        }
    }
}

// The instrument's own faults, one at a time on an otherwise clean line: a damaged
// calibration block, a damaged header. Each is noticed and read again; the
// download ends exact and complete.
TEST(NoisyLine, DamagedTableBlockAndHeader_AreReadAgain) {
    struct Case {
        const char* what;
        QStringList args;
        bool raw;
    };
    const Case cases[] = {
        {"calibration block 7", {"--role", "probe", "--raw", "--damage-calibration", "7"}, true},
        {"probe header", {"--role", "probe", "--damage-header"}, false},
        {"raw probe header", {"--role", "probe", "--raw", "--damage-header"}, true},
        {"synchronizer header", {"--role", "sync", "--damage-header"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Line line(c.args);
        ASSERT_TRUE(line.open);
        // Every case puts "--role" first, so the second argument is the role.
        const bool probe = c.args[1] == "probe";
        if (probe)
            line.session().probe().StartHistoryDownload();
        else
            line.session().sync().StartHistoryDownload();
        ASSERT_TRUE(line.RunUntilEvent<DownloadFinished>(30000));
        const DownloadFinished* done = line.view.Last<DownloadFinished>();
        EXPECT_TRUE(done->complete());
        if (probe) {
            ExpectSameProbeRecords(line.store.m_probeRecords, ExpectedProbeRecords(c.raw));
        } else {
            const std::vector<SyncRecord> want = sim::GenerateSurvey(kRecords, kRecords, kHoles).sync;
            ASSERT_EQ(line.store.m_syncRecords.size(), want.size());
            EXPECT_EQ(std::memcmp(line.store.m_syncRecords.data(), want.data(), want.size() * sizeof(SyncRecord)), 0);
        }
        // Damage the instrument causes is read again quietly: no failure and no message.
        EXPECT_EQ(line.view.Count<Failed>(), 0);
        EXPECT_TRUE(line.messages.messages().empty());
    }
}

// A block damaged differently every time never agrees with itself: the download
// fails naming the block, and not one raw record is decoded.
TEST(NoisyLine, TableThatNeverAgrees_FailsTheDownloadNamingTheBlock) {
    Line line({"--role", "probe", "--raw", "--damage-calibration-always", "12"});
    ASSERT_TRUE(line.open);
    line.session().probe().StartHistoryDownload();
    // The download must fail before it starts: CalibrationRefused names only block 12, and no
    // DownloadStarted follows.
    ASSERT_TRUE(line.RunUntilEvent<CalibrationRefused>(30000));
    EXPECT_EQ(line.view.Last<CalibrationRefused>()->blocks, std::vector<int>{12});
    // A further 300 ms of the event loop shows that nothing more arrives afterwards.
    line.RunUntil([] { return false; }, 300);
    EXPECT_TRUE(line.store.m_probeRecords.empty());
    EXPECT_EQ(line.view.Count<DownloadStarted>(), 0);
    ASSERT_EQ(line.messages.messages().size(), 1u);
    EXPECT_NE(line.messages.messages()[0].text.find("数据块 12"), std::string::npos);
}

}  // namespace
}  // namespace sondara
