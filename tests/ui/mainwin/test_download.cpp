// One whole download from sondara-sim through the main window into the table.
#include <gtest/gtest.h>

#include <QUndoStack>

#include <QFile>
#include <QProcess>

#include <sys/prctl.h>

#include <csignal>

#include "frame_fixture.h"
#include "ui/dialogs/real_time_dialog.h"
#include "ui/mainwindow/command_ids.h"
#include "ui/table/tiltora_view.h"

using namespace sondara;

namespace {

// sondara-sim serving both instruments as COM4 in the fixture's port folder.
struct Simulator {
    // The simulator's child process, owned here so the destructor below can end it whatever the
    // test's outcome.
    QProcess process;
    // Starts a simulator with 40 records and 2 holes on COM4 in the fixture's port folder. `ready`
    // is true only when the process starts and the COM4 entry appears, each within 5 s, so every
    // test asserts `ready` before opening the port.
    explicit Simulator(const test::FrameFixture& f, QStringList faults = {}) {
        // Dies with the test, also when the test aborts.
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // `faults` is appended after the fixed arguments, so a test's extra options such as
        // {"--role", "sync", ...} extend this base command line rather than replace it.
        process.start(SONDARA_SIM_PATH, QStringList{"--records", "40", "--holes", "2", "--com", "4", "--port-dir",
                                                    QString::fromStdString(f.portFolder)} +
                                            faults);
        // The entry the simulator makes in the port folder; its existence is what tells the test
        // that COM4 can be opened.
        const QString link = QString::fromStdString(f.portFolder) + "/COM4";
        // `&&` short-circuits: when the process fails to start, the test does not spend another 5
        // s waiting for the entry.
        ready = process.waitForStarted(5000) && test::RunUntil([&] { return QFile::exists(link); }, 5000);
    }
    // Each test declares the fixture before the simulator, so this runs first and the simulator is
    // ended while the fixture's port folder still exists.
    ~Simulator() {
        process.terminate();
        process.waitForFinished(5000);
    }
    bool ready = false;
};

}  // namespace

TEST(Download, BothInstrumentsFromSimulator_FillTableWithHoles) {
    test::FrameFixture f;
    Simulator sim(f);
    ASSERT_TRUE(sim.ready) << "the simulator registers COM4";

    RecordedMessages messages;
    // On failure the recorded messages and the status text are printed, to show why the port did
    // not open.
    ASSERT_TRUE(f.frame->OpenComPort(4)) << messages.Texts() << f.frame->statusText().toStdString();
    int finished = 0;
    // Counts every DownloadFinished event, so after the probe download it is 1 and after the
    // synchronizer download 2.
    QObject::connect(f.frame.get(), &CMainFrame::deviceEvent,
                     [&](const DeviceEvent& e) { finished += std::holds_alternative<DownloadFinished>(e); });
    int mostRows = 0;
    // Keeps the largest row count seen at any insert, which shows that rows were added while
    // records arrived and not only once at the end.
    QObject::connect(&f.frame->view().model(), &QAbstractItemModel::rowsInserted,
                     [&] { mostRows = std::max(mostRows, f.frame->view().model().rowCount()); });

    f.Command(command::kProbeDownload).trigger();
    ASSERT_TRUE(test::RunUntil([&] { return finished == 1; }, 30000));
    EXPECT_EQ(f.document.store().m_probeRecords.size(), 40u);
    // 40 is the simulator's `--records 40`.
    EXPECT_EQ(mostRows, 40) << "a row per record as they arrive";
    EXPECT_EQ(f.frame->statusText(), "数据读取完成");
    EXPECT_EQ(f.frame->progress(), 100);

    f.Command(command::kSyncDownload).trigger();
    ASSERT_TRUE(test::RunUntil([&] { return finished == 2; }, 30000));
    const auto& holes = f.document.store().m_holes;
    ASSERT_EQ(holes.size(), 2u);
    std::size_t holeRecords = 0;
    for (const auto& h : holes) holeRecords += h.records.size();
    // After the synchronizer download the table switches to hole records, with one row per record
    // summed over both holes.
    EXPECT_EQ(std::size_t(f.frame->view().model().rowCount()), holeRecords);
    EXPECT_EQ(f.frame->view().model().HoleRecordOfRow(0).hole, 0);
    EXPECT_TRUE(f.document.isModified());
    EXPECT_TRUE(messages.messages().empty()) << messages.messages().front().text;

    // Each download is a step: undone, the survey it began on, table and all.
    QUndoStack& undo = f.document.undoStack();
    // Two steps, one per download, because the fixture's window starts with an empty undo stack.
    ASSERT_EQ(undo.count(), 2);
    // Undoing the synchronizer download drops the holes and synchronizer records but leaves the
    // probe's 40.
    undo.undo();
    EXPECT_TRUE(f.document.store().m_holes.empty());
    EXPECT_TRUE(f.document.store().m_syncRecords.empty());
    EXPECT_EQ(f.frame->view().model().rowCount(), 40) << "the probe's records again";
    undo.undo();
    EXPECT_TRUE(f.document.store().m_probeRecords.empty());
    EXPECT_EQ(f.frame->view().model().rowCount(), 0);
    EXPECT_FALSE(f.document.isModified()) << "the empty survey the window began with";
    // Both redos together bring back the holes and their rows, the same count as before the undos.
    undo.redo();
    undo.redo();
    EXPECT_EQ(f.document.store().m_holes.size(), 2u);
    EXPECT_EQ(std::size_t(f.frame->view().model().rowCount()), holeRecords);
}

TEST(Download, RealTimeOutput_ShowsLiveValuesUntilDialogCloses) {
    test::FrameFixture f;
    Simulator sim(f);
    ASSERT_TRUE(sim.ready);
    RecordedMessages messages;
    ASSERT_TRUE(f.frame->OpenComPort(4)) << messages.Texts() << f.frame->statusText().toStdString();
    int shown = 0;
    QObject::connect(f.frame.get(), &CMainFrame::deviceEvent,
                     [&](const DeviceEvent& e) { shown += std::holds_alternative<LiveSample>(e); });
    f.Command(command::kProbeRealTime).trigger();
    ASSERT_TRUE(test::RunUntil([&] { return shown > 0; }, 10000));
    EXPECT_TRUE(f.frame->realTimeDialog().isVisible());
    EXPECT_FALSE(f.frame->realTimeDialog().fieldText(1005).isEmpty());
    EXPECT_TRUE(f.frame->timer(DeviceTimer::RealTime).isActive());

    // Closing the dialog like Cancel must also stop the live polling, which is why both timers are
    // checked right after.
    f.frame->realTimeDialog().reject();
    EXPECT_FALSE(f.frame->timer(DeviceTimer::RealTime).isActive());
    EXPECT_FALSE(f.frame->timer(DeviceTimer::Reply).isActive());
    EXPECT_FALSE(f.frame->realTimeDialog().isVisible());
}

// Records lost on the line (the last one found missing when the line goes quiet):
// the window says the download is incomplete and which records are missing, keeps
// what arrived, and the next "读取历史数据" offers to fill in only the missing ones. While the download runs, the other instrument commands are
// disabled and "停止读取" is enabled.
TEST(Download, LostRecord_IsReportedAndFilledInOnTheNextDownload) {
    test::FrameFixture f;
    // Only the synchronizer is served and records 7 and 39 are dropped once each, so 40 − 2 = 38
    // arrive. Record 39 is near the end, so it is found missing only when the line goes quiet.
    Simulator sim(f, {"--role", "sync", "--drop-once", "7", "--drop-once", "39", "--pace"});
    ASSERT_TRUE(sim.ready);
    RecordedMessages messages;
    ASSERT_TRUE(f.frame->OpenComPort(4)) << messages.Texts() << f.frame->statusText().toStdString();
    int finished = 0;
    QObject::connect(f.frame.get(), &CMainFrame::deviceEvent,
                     [&](const DeviceEvent& e) { finished += std::holds_alternative<DownloadFinished>(e); });

    f.Command(command::kSyncDownload).trigger();
    // The test waits for the first record, so the command states below are read while the download
    // is still running.
    ASSERT_TRUE(test::RunUntil([&] { return !f.document.store().m_syncRecords.empty(); }, 10000));
    EXPECT_FALSE(f.Command(command::kProbeTest).isEnabled());
    EXPECT_FALSE(f.Command(command::kSyncDownload).isEnabled());
    EXPECT_FALSE(f.Command(command::kFileOpen).isEnabled());
    EXPECT_TRUE(f.Command(command::kStopDownload).isEnabled());
    // The total, 40, is known before all the records have arrived.
    EXPECT_TRUE(f.frame->recordCountText().endsWith("/40"));
    ASSERT_TRUE(test::RunUntil([&] { return finished == 1; }, 30000));
    EXPECT_EQ(f.frame->statusText(), kIncompleteStatus);
    EXPECT_EQ(f.document.store().m_syncRecords.size(), 38u);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.messages()[0].text.find("线路上已无数据"), std::string::npos);
    EXPECT_NE(messages.messages()[0].text.find("缺少2条（编号 7, 39）"), std::string::npos);
    EXPECT_TRUE(f.Command(command::kSyncDownload).isEnabled());
    EXPECT_FALSE(f.Command(command::kStopDownload).isEnabled());

    // Sets the answer for the next message box, the YesNoCancel offer checked below; Yes asks for
    // only records 7 and 39.
    messages.Answer(MessageAnswer::Yes);  // fill in only what is missing
    f.Command(command::kSyncDownload).trigger();
    ASSERT_TRUE(test::RunUntil([&] { return finished == 2; }, 30000));
    EXPECT_EQ(messages.messages()[1].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(f.frame->statusText(), "数据读取完成");
    EXPECT_EQ(f.frame->recordCountText(), "40/40");
    ASSERT_EQ(f.document.store().m_syncRecords.size(), 40u);
    EXPECT_EQ(f.frame->view().model().rowCount(), 40);
    // Only two messages: the incomplete report and the offer. A complete download adds none.
    EXPECT_EQ(messages.messages().size(), 2u);
}

// "停止读取" during a download keeps what arrived and says the download is incomplete;
// a hang-up afterwards shows the link closed on the connect toggle.
TEST(Download, StopAndHangUp_KeepWhatArrivedAndShowTheLinkClosed) {
    test::FrameFixture f;
    // `--hangup-after 30` makes the simulator close the line by itself, which the second half of
    // the test waits for after the stop.
    Simulator sim(f, {"--role", "sync", "--pace", "--hangup-after", "30"});
    ASSERT_TRUE(sim.ready);
    RecordedMessages messages;
    ASSERT_TRUE(f.frame->OpenComPort(4)) << messages.Texts() << f.frame->statusText().toStdString();
    f.Command(command::kSyncDownload).trigger();
    ASSERT_TRUE(test::RunUntil([&] { return f.document.store().m_syncRecords.size() >= 5; }, 10000));
    f.Command(command::kStopDownload).trigger();
    // Taken right after the stop; any record the simulator still sends before it hangs up must not
    // change this count.
    const std::size_t kept = f.document.store().m_syncRecords.size();
    EXPECT_EQ(f.frame->statusText(), kIncompleteStatus);
    EXPECT_NE(messages.messages().at(0).text.find("读取已取消"), std::string::npos);
    EXPECT_TRUE(f.Command(command::kSyncDownload).isEnabled());

    // Port number 0 means the window has closed its link after the hang-up.
    ASSERT_TRUE(test::RunUntil([&] { return f.frame->link().GetPortNumber() == 0; }, 5000));
    EXPECT_EQ(f.document.store().m_syncRecords.size(), kept);  // records after the stop are not taken
    EXPECT_FALSE(f.Command(command::kConnect).isChecked());
    EXPECT_EQ(f.Command(command::kConnect).text(), "连接");
    EXPECT_EQ(messages.messages().back().text, kLinkLostText);
    // The hang-up came after the stop, so the status names the lost link and not a failed task.
    EXPECT_EQ(f.frame->statusText(), kLinkLostText);  // not "任务失败": no task was running
}
