/*
 * Drives three small dialogs and a print helper without hardware. The port dialog gets a fake link
 * as a PortControl of callbacks. The clock dialog gets request and set callbacks plus a fixed time
 * seam. The live-values dialog gets a LiveValues struct. RecordedMessages collects the message
 * texts shown while it lives and supplies scripted answers, so tests call the click handlers
 * directly and check the link calls, the results and the texts shown. The last test checks that
 * the print-folder guard changes the working folder only while it lives.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "core/time_seam.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/safe_print.h"
#include "ui/dialogs/com_set_dialog.h"
#include "ui/dialogs/real_time_dialog.h"
#include "ui/dialogs/rtc_set_dialog.h"

using namespace sondara;

namespace {

// A link that opens the ports listed in `openable`.
struct FakeLink {
    // 0 means closed, -1 means opened by device path, and any other value is the open port number.
    int open = 0;
    QString device;
    // Only these port numbers open; any other number is refused.
    std::vector<int> openable{3, 4};
    // Every call in order, compared as a whole with each case's list.
    std::vector<std::string> calls;

    // The lambdas capture this, so the link must outlive the control and any dialog holding it;
    // each test declares the link first. The callbacks are, in order: the open port, its device,
    // close, open by number, open by path, a number's device name, the error text, and the port
    // choices.
    PortControl Control() {
        return {[this] { return open; },
                [this] { return device; },
                [this] {
                    calls.push_back("close");
                    open = 0;
                    device.clear();
                },
                [this](int n) {
                    calls.push_back(QString("open %1").arg(n).toStdString());
                    // A refused number leaves whatever state the preceding close set.
                    if (std::find(openable.begin(), openable.end(), n) == openable.end()) return false;
                    open = n;
                    device = QString("/dev/fake%1").arg(n);
                    return true;
                },
                [this](const QString& path) {
                    calls.push_back(QString("open %1").arg(path).toStdString());
                    // A path opens only under /dev/pts/ and marks open as -1, since it has no
                    // number.
                    if (!path.startsWith("/dev/pts/")) return false;
                    open = -1;
                    device = path;
                    return true;
                },
                [](int n) { return QString("/dev/fake%1").arg(n); },
                [] { return QString("设备不存在"); },
                [] {
                    // Each choice pairs the word to open with a description shown beside it.
                    return QList<PortChoice>{{"4", "COM4 = /dev/fake4  USB 串口"}, {"/dev/pts/7", "伪终端"}};
                }};
    }
};

}  // namespace

TEST(PortDialog, Connect_OpensTypedPortOrSaysWhyAndKeepsTheOldOne) {
    // Each case gives the port open before, the typed text, the expected link calls, whether the
    // dialog accepts, the first message (or none) and port() afterwards.
    const struct {
        int openBefore;
        const char* typed;
        std::vector<std::string> calls;
        bool accepted;
        const char* message;
        int port;
    } cases[] = {
        {3, "3", {"close", "open 3"}, true, nullptr, 3},  // already open: reconnected (a replugged adapter)
        {3, "4", {"close", "open 4"}, true, nullptr, 4},
        {3, "9", {"close", "open 9", "open 3"}, false, "打开串口失败\n设备不存在", 9},  // the old port is kept
        {0, "0", {}, false, nullptr, 0},                                                // port 0 while closed
        {0, "-7", {"close", "open -7"}, false, "打开串口失败\n设备不存在", -7},         // no range check
        {0, "x", {"close", "open 3"}, true, "请输入一个整数。", 3},                     // keeps the number it had
        {3, "/dev/pts/9", {"close", "open /dev/pts/9"}, true, nullptr, 3},
        {3, "/dev/ttyQ1", {"close", "open /dev/ttyQ1", "open 3"}, false, "打开串口失败\n设备不存在", 3},
    };
    // A fresh link per case, so the call log starts empty.
    for (const auto& c : cases) {
        FakeLink link;
        link.open = c.openBefore;
        CComSetDlg dialog(link.Control(), 3);
        EXPECT_EQ(dialog.portEdit().text(), "3");
        dialog.portEdit().setText(c.typed);
        // Created after typing and before the click, so it records only the connect's messages.
        RecordedMessages messages;
        // Traced for "9" with port 3 open: close, then open 9 is refused, then open 3 puts the old
        // port back. The dialog stays unaccepted and shows the failure message, yet port() reports
        // 9.
        dialog.ConnectClicked();
        EXPECT_EQ(link.calls, c.calls) << c.typed;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(dialog.port(), c.port) << c.typed;
        if (c.message) {
            ASSERT_FALSE(messages.messages().empty()) << c.typed;
            EXPECT_EQ(messages.messages()[0].text, c.message);
        } else {
            EXPECT_TRUE(messages.messages().empty()) << c.typed;
        }
    }
}

TEST(PortDialog, PortsFound_AreListedAndPickedByTheirFirstWord) {
    FakeLink link;
    CComSetDlg dialog(link.Control(), 3);
    // Both choices are listed, each as its first word and its description joined by two spaces.
    ASSERT_EQ(dialog.portList().count(), 2);
    EXPECT_EQ(dialog.portList().itemText(0), "4  COM4 = /dev/fake4  USB 串口");
    EXPECT_EQ(dialog.portEdit().text(), "3");  // the list does not replace the port in use
    // Picking item 1 and connecting opens "/dev/pts/7", the word before the spaces, instead of the
    // typed port.
    dialog.portList().setCurrentIndex(1);
    dialog.ConnectClicked();
    EXPECT_EQ(link.device, "/dev/pts/7");
    EXPECT_EQ(dialog.device(), "/dev/pts/7");
}

TEST(PortDialog, DevicePath_IsRememberedForTheToggle) {
    FakeLink link;
    // Starts on port 1, which the fake cannot open; the typed path opens and device() keeps it.
    CComSetDlg dialog(link.Control(), 1);
    dialog.portEdit().setText("/dev/pts/9");
    dialog.ConnectClicked();
    EXPECT_EQ(dialog.device(), "/dev/pts/9");
    EXPECT_EQ(link.device, "/dev/pts/9");
}

TEST(ClockDialog, Display_ShowsInstrumentAndPcTime) {
    // The seam fixes a zone offset of eight hours and the epoch seconds that every PC time below
    // reads.
    const ScopedTimeSeam seam(FixedTimeSeam(8 * 3600, 1556413507));  // 2019-04-28 09:05:07 at UTC+8
    CRtcSetDlg dialog({});
    // The instrument time matches the seam, so both clocks show the same text, with date and time
    // separated by two spaces.
    dialog.Display({2019, 4, 28, 9, 5, 7});
    EXPECT_EQ(dialog.instrumentClockText(), "2019-04-28  09:05:07");
    EXPECT_EQ(dialog.pcClockText(), "2019-04-28  09:05:07");
}

TEST(ClockDialog, SettingAsksFirstNamingTheInstrumentAndSaysHowFarOffTheClockWas) {
    const ScopedTimeSeam seam(FixedTimeSeam(8 * 3600, 1556413507));  // 2019-04-28 09:05:07 at UTC+8
    std::vector<int> set;
    // The second callback receives each target whose clock is set. No request callback is needed
    // here.
    CRtcSetDlg dialog({{}, [&](int target) { set.push_back(target); }});
    // The instrument time is 12 seconds ahead of the PC's.
    dialog.Display({2019, 4, 28, 9, 5, 19});
    EXPECT_EQ(dialog.offsetText(), "快 12 秒");
    {
        // Answering No declines. The single question names the instrument and repeats the offset
        // text.
        RecordedMessages answers({MessageAnswer::No});
        dialog.SetClockClicked();
        ASSERT_EQ(answers.messages().size(), 1u);
        EXPECT_NE(answers.messages()[0].text.find("探管"), std::string::npos);
        EXPECT_NE(answers.messages()[0].text.find("快 12 秒"), std::string::npos);
        EXPECT_TRUE(set.empty()) << "declined: nothing is sent";
    }
    RecordedMessages answers({MessageAnswer::Yes});
    dialog.SetClockClicked();
    // Answering Yes sends exactly one set, aimed at the probe.
    EXPECT_EQ(set, std::vector<int>{CRtcSetDlg::kProbe});
    dialog.Display({2019, 4, 28, 9, 5, 7});  // the next answer: set right
    EXPECT_EQ(dialog.offsetText(), "一致");
    // After a set, the next matching answer yields a result text that compares the offset before
    // and now.
    EXPECT_EQ(dialog.resultText(), "探管时钟已校准：校准前比电脑快 12 秒，现在一致。");
    // Now 3 seconds behind the PC.
    dialog.Display({2019, 4, 28, 9, 5, 4});
    EXPECT_EQ(dialog.offsetText(), "慢 3 秒");
}

TEST(ClockDialog, PollingPausesWhileARequestIsOut) {
    // A request made with the link closed answers with a modal box; ticks must not
    // pile up more boxes behind it, and polling goes on once it is closed.
    int depth = 0, maxDepth = 0, calls = 0;
    std::vector<int> targets;
    // The first callback is the request made on each tick. depth counts requests running inside
    // one another.
    CRtcSetDlg dialog({[&](int target) {
                           targets.push_back(target);
                           ++calls;
                           maxDepth = std::max(maxDepth, ++depth);
                           // The nested loop keeps the first request running for 200 ms while the
                           // 20 ms timer keeps firing.
                           if (calls == 1) {  // the first "box" stays open for several ticks
                               QEventLoop box;
                               QTimer::singleShot(200, &box, &QEventLoop::quit);
                               box.exec();
                           }
                           --depth;
                       },
                       {}});
    // Set directly, so every tick requests the synchronizer's clock.
    dialog.m_clockTarget = CRtcSetDlg::kSynchronizer;
    dialog.pollTimer().setInterval(20);
    dialog.show();
    dialog.pollTimer().start();
    // Runs events for 400 ms: about 200 ms inside the first request, then room for more ticks.
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    dialog.done(QDialog::Rejected);
    // maxDepth 1 shows that no tick started a request while one was out, and at least three calls
    // show that polling went on afterwards.
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(calls, 3) << "polling resumed after the box";
    EXPECT_EQ(targets.front(), CRtcSetDlg::kSynchronizer);
    // Closing the dialog stops the poll timer.
    EXPECT_FALSE(dialog.pollTimer().isActive());
}

TEST(RealTimeDialog, FormatsLiveValues) {
    CRealTimeDlg dialog;
    LiveValues live;
    live.inc = 5.456f, live.GT = 0.99871f, live.azi = 123.45f, live.MT = 0.5f, live.volt = 3.66f, live.tmp = 21.04f;
    dialog.ShowLiveValues(live);
    // Expected texts by field id: two decimals for 5.456, four for 0.99871 and 0.5, and one for
    // 3.66 and 21.04. The float 123.45f lies just under .45, so it gives "123.4".
    const std::pair<int, const char*> fields[] = {{1005, "5.46"},   {1007, "0.9987"}, {1004, "123.4"},
                                                  {1010, "0.5000"}, {1011, "3.7"},    {1008, "21.0"}};
    for (auto [id, text] : fields) EXPECT_EQ(dialog.fieldText(id), text) << id;
}

TEST(RealTimeDialog, Close_SignalsOnlyWhileShown) {
    CRealTimeDlg dialog;
    int closed = 0;
    QObject::connect(&dialog, &CRealTimeDlg::closedByUser, [&] { ++closed; });
    // A reject while hidden emits nothing; only a shown dialog reports a user close.
    dialog.reject();
    EXPECT_EQ(closed, 0);
    dialog.show();
    dialog.reject();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog.isVisible());
}

namespace {

// Qt's print dialog proposes printing to a file in the current folder: while it is
// open that is the survey's folder, and the folder before comes back afterwards.
TEST(PrintFolder, IsTheSurveysWhileThePrintDialogIsOpen) {
    QTemporaryDir surveys;
    const QString before = QDir::currentPath();
    {
        const PrintFolderBesideSurvey folder(surveys.filePath("site.bhx"));
        // Compared with the resolved path, since the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir::currentPath(), QDir(surveys.path()).canonicalPath());
    }
    // Leaving the scope restores the folder that was current before.
    EXPECT_EQ(QDir::currentPath(), before);
    {
        // An empty path leaves the working folder as it was.
        const PrintFolderBesideSurvey unsaved{QString()};  // a download not yet saved
        EXPECT_EQ(QDir::currentPath(), before);
    }
}

}  // namespace
