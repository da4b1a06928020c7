// sondara-cli download and test, as a user runs them, against sondara-sim.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "core/quality/still_periods.h"
#include "io/survey_file.h"
#include "sim_stream.h"
#include "tests/support/sim_process.h"

namespace sondara {
namespace {

using test::SimProcess;

// Filled from QProcess after the run; the -1 stays only when nothing fills it.
struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the program directly from an argument list, with no shell, so paths need no quoting. It
// waits at most 60 s. Both streams are decoded as UTF-8 because the tests compare Chinese
// messages.
CliRun RunCli(const QStringList& args) {
    QProcess cli;
    cli.start(SONDARA_CLI_PATH, args);
    cli.waitForFinished(60000);
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

// With neither --probe nor --sync, download asks both instruments. That is why each record set
// must hold all 150 records and the three holes must come through as well.
TEST(CliDevice, Download_SavesBothRecordSetsWithTheirHoles) {
    SimProcess sim({"--no-link", "--records", "150", "--holes", "3", "--raw", "--noise", "4"});
    ASSERT_FALSE(sim.device().empty());
    QTemporaryDir dir;
    const QString out = dir.filePath("survey.bhx");
    const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The probe's progress is reported on stderr and has to reach 100% for a full download.
    EXPECT_TRUE(run.err.contains("探管: 100%"));

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const SurveyImage image = ParseSurveyImage(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_EQ(image.status, ImageStatus::Ok);
    EXPECT_EQ(image.probeRecords.size(), 150u);
    EXPECT_EQ(image.syncRecords.size(), 150u);
    EXPECT_EQ(image.holes.size(), 3u);
}

TEST(CliDevice, TestAnswer_IsPrintedAndATimeOutWritesNothing) {
    {
        // The software version is passed to the simulator, and the exact stdout at 347 shows it
        // echoed back. The hardware version comes from the simulator itself.
        SimProcess sim({"--no-link", "--role", "sync", "--sw-version", "9.8.7"});
        const CliRun run = RunCli({"test", "--port", QString::fromStdString(sim.device()), "--sync"});
        EXPECT_EQ(run.exitCode, 0);
        // The whole of stdout is compared, so the answer must be the only thing the command prints
        // there.
        EXPECT_EQ(run.out, "设备连接正常!\n硬件版本：2.1.0; 软件版本：9.8.7\n");
    }
    // The simulator plays only the synchroniser, so asking for the probe can only time out. A
    // timed-out download must exit 1 and leave no file behind.
    SimProcess sim({"--no-link", "--role", "sync"});  // no probe on the line
    QTemporaryDir dir;
    const QString out = dir.filePath("none.bhx");
    const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "--probe", "-o", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("超时，无返回数据"));
    EXPECT_FALSE(QFile::exists(out));

    // The same failing port is checked with another expected text in PortThatDoesNotOpen_SaysWhy;
    // both texts must appear in the message.
    const CliRun bad = RunCli({"download", "--port", "/nonexistent/tty", "-o", out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("打开串口失败"));
}

// Both instruments asked and only one answers: what it sent is saved, and the exit
// status and the message say which instrument is missing.
TEST(CliDevice, OneInstrumentSilent_SavesTheOtherAndSaysWhichIsMissing) {
    // role is the only instrument the simulator plays. missing is the other instrument, which the
    // message must name.
    struct Case {
        const char* role;
        const char* missing;
    };
    // Each case runs its own simulator and folder. SCOPED_TRACE labels any failure with the role.
    for (const Case& c : {Case{"probe", "同步器"}, Case{"sync", "探管"}}) {
        SCOPED_TRACE(c.role);
        SimProcess sim({"--no-link", "--records", "40", "--role", c.role});
        QTemporaryDir dir;
        const QString out = dir.filePath("partial.bhx");
        const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "-o", out});
        // Exit 2 marks a partial download. It differs from 1 (nothing usable) and from 0.
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString(c.missing) + "没有数据")) << run.err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const SurveyImage image = ParseSurveyImage(std::string_view(bytes.constData(), bytes.size()));
        ASSERT_EQ(image.status, ImageStatus::Ok);
        // Only the instrument that answered has records: 40 for its role, 0 for the other.
        EXPECT_EQ(image.probeRecords.size(), std::string(c.role) == "probe" ? 40u : 0u);
        EXPECT_EQ(image.syncRecords.size(), std::string(c.role) == "sync" ? 40u : 0u);
    }
}

// In stream mode the simulator generates a survey from a seed, so the qa results can be checked
// against a second, identical generation below.
TEST(CliDevice, QualityChecks_FindTheSimulatorsClockOffsetAndMissedRod) {
    // Rod 12 of the first hole goes unrecorded and the probe clock runs 20 s ahead.
    SimProcess sim({"--no-link", "--stream", "--clock-offset", "20", "--miss-key", "12", "--stream-seed", "3"});
    ASSERT_FALSE(sim.device().empty());
    QTemporaryDir dir;
    const QString file = dir.filePath("stream.bhx");
    const CliRun download = RunCli({"download", "--port", QString::fromStdString(sim.device()), "-o", file});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();

    // --json makes the report machine-readable. The plain-text form is checked at the end.
    const CliRun qa = RunCli({"qa", file, "--json"});
    ASSERT_EQ(qa.exitCode, 0) << qa.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(qa.out.toUtf8()).object();
    // The offset is found to within 1 s of the 20 s the simulator was given.
    EXPECT_NEAR(report["clockOffsetSeconds"].toDouble(), 20, 1.0);
    const QJsonArray missed = report["missedRods"].toArray();
    // Exactly one rod is reported missed, and it is in hole 1. That matches the single --miss-key
    // given to the simulator.
    ASSERT_EQ(missed.size(), 1);
    EXPECT_EQ(missed[0].toObject()["hole"].toInt(), 1);
    EXPECT_TRUE(report["extraRods"].toArray().isEmpty());
    EXPECT_EQ(report["holes"].toArray().size(), 4);  // what precedes the first key, then three holes

    // The stop's start on the probe clock, to the second (as the probe's clock shows it).
    sim::StreamOptions o;
    // These options copy the simulator's arguments: offset 20, missed key 12, seed 3. With them
    // GenerateStreamSurvey rebuilds the same rods the simulator sent.
    o.clockOffsetSeconds = 20;
    o.missedKeys = {12};
    o.seed = 3;
    // truth holds the survey's origin and each rod's still period, measured in seconds from that
    // origin.
    const sim::StreamSurvey truth = sim::GenerateStreamSurvey(o);
    // The start is origin + floor(stillStart + 20), taken to whole seconds. For example, a
    // stillStart of 611.7 gives origin + 631. The result is then turned into calendar fields
    // through OLE time.
    const auto start =
        CalendarFromOleTime(OleTimeFromLinearSeconds(truth.origin + std::floor(truth.rods[12].stillStart + 20)));
    ASSERT_TRUE(start.has_value());
    const QString time = missed[0].toObject()["time"].toString();
    const QDateTime found = QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(found.isValid()) << time.toStdString();
    const QDateTime expected(QDate(start->year, start->month, start->day),
                             QTime(start->hour, start->minute, start->second));
    // The reported time may differ from the computed one by up to 2 s. Rounding to the second and
    // the detection of the stop both allow some slack.
    EXPECT_LE(std::abs(found.secsTo(expected)), 2) << time.toStdString();

    // With the clocks apart the stations are drilling samples, shaken off 1 g; a wider
    // gravity tolerance lets most of them pass.
    auto flagged = [](const QJsonObject& r) {
        // Adds up flaggedStations across every hole of a report.
        int n = 0;
        for (const auto& hole : r["holes"].toArray()) n += hole.toObject()["flaggedStations"].toInt();
        return n;
    };
    // The gravity tolerance is widened to 0.2. Fewer stations should then be flagged than with the
    // default used in report.
    const CliRun tolerant = RunCli({"qa", file, "--json", "--gravity-tolerance", "0.2"});
    ASSERT_EQ(tolerant.exitCode, 0);
    EXPECT_LT(flagged(QJsonDocument::fromJson(tolerant.out.toUtf8()).object()), flagged(report));
    // A negative tolerance is refused with exit 1.
    EXPECT_EQ(RunCli({"qa", file, "--dip-tolerance", "-1"}).exitCode, 1);
    // A file that does not exist is an error with exit 1, and stderr must say why.
    const CliRun missing = RunCli({"qa", dir.filePath("none.bhx")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty()) << "a file that does not open is said so";

    // Without --json, the report is printed as Chinese text.
    const CliRun text = RunCli({"qa", file});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.startsWith("质量检查：发现")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("漏记钻杆")) << text.out.toStdString();
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

// Reads a saved survey back. If the file does not open, it gives a default SurveyImage, so record
// counts read as 0 instead of stopping the test.
SurveyImage Saved(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return ParseSurveyImage(std::string_view(bytes.constData(), bytes.size()));
}

// Exit 0 only when every announced record arrived; missing records exit 2 naming
// them, with what arrived saved; --retries fills them in; a hang-up exits 3 at once.
TEST(CliDevice, DownloadExitStatus_SaysWhetherEveryRecordArrived) {
    QTemporaryDir dir;
    {
        // Records 17 and 59 of the 60 are never sent. Retries are not asked for, so the download
        // stays partial.
        SimProcess sim({"--no-link", "--role", "sync", "--records", "60", "--drop", "17", "--drop", "59"});
        const QString out = dir.filePath("incomplete.bhx");
        const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "--sync", "-o", out});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        // The message counts the missing records and gives their numbers. Only the 58 that arrived
        // are saved.
        EXPECT_TRUE(run.err.contains("缺少2条（编号 17, 59）")) << run.err.toStdString();
        EXPECT_EQ(Saved(out).syncRecords.size(), 58u);
    }
    {
        // --drop-once leaves out record 17 only the first time it is asked for. Two retries are
        // enough to fetch it, so all 60 arrive and the exit is 0.
        SimProcess sim({"--no-link", "--role", "sync", "--records", "60", "--drop-once", "17"});
        const QString out = dir.filePath("filled.bhx");
        const CliRun run =
            RunCli({"download", "--port", QString::fromStdString(sim.device()), "--sync", "--retries", "2", "-o", out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Saved(out).syncRecords.size(), 60u);
    }
    {
        // The simulator hangs up after 30 records. The CLI must notice this quickly: exit 3 within
        // 5 s, with the 30 received records saved.
        SimProcess sim({"--no-link", "--role", "sync", "--records", "60", "--hangup-after", "30"});
        const QString out = dir.filePath("lost.bhx");
        QElapsedTimer clock;
        clock.start();
        const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "--sync", "-o", out});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(run.err.contains("串口连接已断开")) << run.err.toStdString();
        EXPECT_EQ(Saved(out).syncRecords.size(), 30u);
    }
    {
        // Gone right after the header: nothing arrived, so nothing is written.
        SimProcess sim({"--no-link", "--role", "sync", "--records", "60", "--hangup-after", "0"});
        // Exit 3 as in the case above, but with no records received no file may be created.
        const QString out = dir.filePath("nothing.bhx");
        const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "--sync", "-o", out});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    {
        // An instrument with nothing stored: a complete download of an empty survey.
        SimProcess sim({"--no-link", "--role", "sync", "--records", "0"});
        const QString out = dir.filePath("empty.bhx");
        const CliRun run = RunCli({"download", "--port", QString::fromStdString(sim.device()), "--sync", "-o", out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("同步器中没有存储数据")) << run.err.toStdString();
        EXPECT_EQ(Saved(out).status, ImageStatus::Ok);
    }
}

// A path that does not exist is reported as a device that does not exist, with exit 1.
TEST(CliDevice, PortThatDoesNotOpen_SaysWhy) {
    QTemporaryDir dir;
    const CliRun missing = RunCli({"download", "--port", "/nonexistent/tty", "-o", dir.filePath("x.bhx")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("设备不存在")) << missing.err.toStdString();

    SimProcess sim({"--no-link", "--role", "sync"});
    // holder asks the probe, which this simulator never plays. It therefore sits waiting for a
    // reply and keeps the port open.
    QProcess holder;  // another program has the port open
    holder.start(SONDARA_CLI_PATH, {"test", "--port", QString::fromStdString(sim.device()), "--probe"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    // The 500 ms give holder time to open the port before the second command tries it.
    QThread::msleep(500);
    const CliRun busy = RunCli({"test", "--port", QString::fromStdString(sim.device()), "--sync"});
    EXPECT_EQ(busy.exitCode, 1);
    // The busy message names the program holding the port and its process id, which is holder's
    // pid.
    EXPECT_TRUE(busy.err.contains("串口被其他程序占用（sondara-cli " + QString::number(holder.processId()) + "）"))
        << busy.err.toStdString();
    // terminate() sends SIGTERM. holder must then release the port, so the next test command can
    // open it.
    holder.terminate();  // asked to stop, it releases the port
    ASSERT_TRUE(holder.waitForFinished(5000));
    // Once the port is free, the same command that failed as busy now succeeds.
    const CliRun after = RunCli({"test", "--port", QString::fromStdString(sim.device()), "--sync"});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
}

TEST(CliDevice, Ports_SaysWhyAFolderOthersMayWriteIsIgnored) {
    QTemporaryDir dir;
    ::chmod(dir.path().toUtf8().constData(), 0777);
    // The variable is unset straight after the run so that later tests do not scan this folder.
    qputenv("SONDARA_PORT_DIR", dir.path().toUtf8());
    const CliRun run = RunCli({"ports"});
    qunsetenv("SONDARA_PORT_DIR");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("已忽略：同组或其他用户可以写入")) << run.out.toStdString();
}

}  // namespace
}  // namespace sondara
