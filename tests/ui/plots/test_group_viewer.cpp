/*
 * Checks that starting the group viewer closes any running viewer, launches the 64-bit or 32-bit
 * program with a language flag, then shows a waiting text, or warns when the launch fails.
 * RecordingHost turns the three host callbacks into text lines, so each test compares the order of
 * calls as one list. Later tests start a real shell script through viewer_process to check lookup,
 * start folder and closing. They also drive ViewerWaitDialog to both of its ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/recorded_messages.h"
#include "ui/common/language.h"
#include "ui/viewer/group_viewer.h"
#include "ui/viewer/viewer_wait_dialog.h"

namespace sondara::test {
namespace {

// Each callback appends one line to calls; start returns startWorks, so a test can make the launch
// fail.
struct RecordingHost {
    QStringList calls;
    bool startWorks = true;
    // The lambdas capture this, so a copy of RecordingHost would still record into the original's
    // list.
    ViewerHost host{[this] { calls << "close"; },
                    [this](const QString& program, const QStringList& args) {
                        // Arguments are joined with '|' so the whole command compares as one
                        // string, e.g. "start gpv -L-S|--lang|zh".
                        calls << "start " + program + " " + args.join('|');
                        return startWorks;
                    },
                    [this](const QString& text) { calls << "wait " + text; }};
};

TEST(GroupViewer, ClosesTheOldViewerThenStartsTheOneForTheArchitectureThenWaits) {
    struct Case {
        const char* arch;
        QStringList calls;
    };
    // Only the architecture string picks the program: gpv for x86_64, arm64, s390x and sparcv9;
    // gpv32 with the 32-bit wait text for i386 and arm.
    const Case cases[] = {
        {"x86_64", {"close", "start gpv -L-S|--lang|zh", "wait 正在绘制群组图，请稍等......"}},
        {"arm64", {"close", "start gpv -L-S|--lang|zh", "wait 正在绘制群组图，请稍等......"}},
        {"i386", {"close", "start gpv32 -L-S|--lang|zh", "wait 正在绘制群组图（32位），请稍等......"}},
        {"arm", {"close", "start gpv32 -L-S|--lang|zh", "wait 正在绘制群组图（32位），请稍等......"}},
        // 64-bit machines whose names do not end in 64
        {"s390x", {"close", "start gpv -L-S|--lang|zh", "wait 正在绘制群组图，请稍等......"}},
        {"sparcv9", {"close", "start gpv -L-S|--lang|zh", "wait 正在绘制群组图，请稍等......"}},
    };
    for (const Case& c : cases) {
        RecordedMessages messages;
        RecordingHost r;
        StartGroupViewer(r.host, c.arch);
        EXPECT_EQ(r.calls, c.calls) << c.arch;
        EXPECT_TRUE(messages.messages().empty());
    }
}

TEST(GroupViewer, MissingViewer_IsReportedInsteadOfAWaitingBox) {
    RecordedMessages messages;
    RecordingHost r;
    r.startWorks = false;
    StartGroupViewer(r.host, "x86_64");
    // A failed start leaves out the wait line and gives exactly one warning.
    EXPECT_EQ(r.calls, (QStringList{"close", "start gpv -L-S|--lang|zh"}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "未能启动群组图程序gpv，只能单孔绘图");
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Warning);
}

TEST(GroupViewer, SpeaksTheWindowsLanguage) {
    UseLanguage(Language::English);
    RecordingHost r;
    StartGroupViewer(r.host, "x86_64");
    // Restored right after the call so later tests see Chinese again; the calls already hold the
    // English text.
    UseLanguage(Language::Chinese);
    EXPECT_EQ(r.calls,
              (QStringList{"close", "start gpv -L-S|--lang|en", "wait Drawing the group plot, please wait......"}));
}

// A stand-in viewer: records its arguments and folder, then stays up.
QString WriteStandIn(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes its arguments, then its working folder, into "<path>.args", then keeps
    // running so Running() stays true until it is closed.
    f.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\npwd >> \"$0.args\"\nexec sleep 30\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString WaitForFile(const QString& path) {
    // Polls up to 100 times 20 ms for the file; the extra 50 ms lets the pwd line follow the echo
    // line.
    for (int i = 0; i < 100 && !QFile::exists(path); ++i) QTest::qWait(20);
    QTest::qWait(50);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(ViewerProcess, StandInIsFoundStartedInTheExchangeFolderAndAskedToCloseBeforeTheNext) {
    QTemporaryDir programs, exchange;
    const QString path = WriteStandIn(programs, "gpv");
    EXPECT_EQ(viewer_process::Locate("gpv", programs.path()), path);
    EXPECT_TRUE(viewer_process::Locate("gpv-not-installed-here", programs.path()).isEmpty());
    EXPECT_FALSE(viewer_process::Start("", {kViewerArgument}, exchange.path()));

    ASSERT_TRUE(viewer_process::Start(path, {kViewerArgument}, exchange.path()));
    EXPECT_TRUE(viewer_process::Running());
    // The canonical path is compared so the match does not depend on how the temporary folder's
    // path is spelled.
    EXPECT_EQ(WaitForFile(path + ".args"), "-L-S\n" + QDir(exchange.path()).canonicalPath() + "\n");

    viewer_process::CloseRunning(3000);
    EXPECT_FALSE(viewer_process::Running());
}

TEST(ViewerWaitDialog, ClosesItselfWhenTheViewerWindowAppearsOrTheViewerEnds) {
    {
        RecordedMessages messages;
        bool shown = false;
        ViewerWaitDialog box(
            "正在绘制群组图，请稍等......", [&] { return shown; }, [] { return true; }, nullptr, 10);
        EXPECT_EQ(box.windowTitle(), "稍等");
        box.open();
        QTest::qWait(50);
        EXPECT_TRUE(box.isVisible());
        // Once the first callback reports the window, the box must close within 2000 ms without
        // counting as ended.
        shown = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
        EXPECT_FALSE(box.viewerEnded());
        EXPECT_TRUE(messages.messages().empty());
    }
    {
        RecordedMessages messages;
        ViewerWaitDialog box(
            "…", [] { return false; }, [] { return false; }, nullptr, 10);
        box.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
        EXPECT_TRUE(box.viewerEnded());
        EXPECT_EQ(messages.messages().size(), 1u);
    }
}

}  // namespace
}  // namespace sondara::test
