/*
 * Drives the main window end to end through the shared fixture, which supplies frame, document,
 * the scripted file dialogs in files, Path() and dir. Each test triggers commands by id with
 * Command(). It answers file dialogs ahead of time with files.Answer and message boxes with
 * RecordedMessages answer lists. Then it checks the window, the document's store and undo stack,
 * and the files written under Path(). Where timers, modal dialogs or a background export are
 * involved, the test turns the event loop with processEvents, zero-delay single shots or
 * test::RunUntil before checking. TwoHoleSurvey builds the small survey most tests start from, and
 * ItemTexts flattens a menu for comparison.
 */
#include <gtest/gtest.h>

#include "core/parameter_table.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "core/survey_pipeline.h"
#include "core/trajectory.h"
#include "frame_fixture.h"
#include "io/geology_tables.h"
#include "io/survey_file.h"
#include "ui/common/file_texts.h"
#include "ui/dialogs/acceptance_dialog.h"
#include "ui/dialogs/well_set_dialog.h"
#include "ui/mainwindow/command_ids.h"
#include "ui/mainwindow/workbook_export.h"
#include "ui/plots/plot_window.h"
#include "ui/table/tiltora_view.h"

using namespace sondara;
using namespace command;

namespace {

// gtest builds a new fixture object for every TEST_F, so each test starts with its own window,
// document and file-dialog stub.
struct MainFrameTest : ::testing::Test, test::FrameFixture {};

// Two holes of three records each, all flagged sampled and station with azimuth 90. An all-records
// view therefore has 6 rows, and the azimuth column reads "90.0". The names stay empty, which
// later tests use to tell a rename from its undo.
SurveyStore TwoHoleSurvey() {
    SurveyStore s;
    for (int hole = 0; hole < 2; ++hole) {
        HoleSurvey h;
        for (int k = 0; k < 3; ++k) {
            ProbeRecord r;
            r.flag = kSampled | kStation;
            r.azi = 90;
            h.records.push_back(r);
        }
        s.m_holes.push_back(h);
    }
    return s;
}

// A separator becomes "-", and a visible action becomes its text with a tab and its shortcut
// appended when it has one. Hidden actions are dropped, so the expected lists name only what a
// user sees.
QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            texts << "-";
        else if (a->isVisible())
            texts << a->text() + (a->shortcut().isEmpty() ? "" : "\t" + a->shortcut().toString());
    }
    return texts;
}

}  // namespace

// Menu titles are compared in menu-bar order, and each menu's items are keyed by its title.
TEST_F(MainFrameTest, Menus_HaveEveryItemAndShortcut) {
    QStringList titles;
    QHash<QString, QStringList> items;
    for (QAction* m : frame->menuBar()->actions()) {
        titles << m->text();
        items[m->text()] = ItemTexts(m->menu());
    }
    EXPECT_EQ(titles, QStringList({"文件(&F)", "通信端口设置", "探管", "同步器", "数据处理", "视图(&V)", "帮助(&H)"}));
    EXPECT_EQ(items["文件(&F)"],
              QStringList({"新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "打开Json文件", "保存(&S)\tCtrl+S",
                           "另存为(&A)...", "-", "档案...", "-", "打印(&P)...\tCtrl+P", "打印预览(&V)",
                           "打印设置(&R)...", "-", "最近的文件", "-", "退出(&X)"}));
    EXPECT_EQ(items["通信端口设置"], QStringList({"选择通信端口", "连接"}));
    EXPECT_EQ(items["探管"], QStringList({"连接测试", "时钟校准", "读取历史数据", "实时数据输出", "清空探管数据"}));
    EXPECT_EQ(items["同步器"], QStringList({"连接测试", "时钟校准", "读取历史数据", "清空历史数据"}));
    EXPECT_EQ(items["数据处理"],
              QStringList({"钻孔参数输入", "轨迹计算", "测量信息...", "验收与抽采设置", "导出验收单...",
                           "导出地质建模表格(CSV)...", "打印成果报告...", "-", "质量检查设置..."}));
    EXPECT_EQ(items["视图(&V)"],
              QStringList({"工具栏和停靠窗口(&T)", "状态栏(&S)", "显示全部数据", "显示采样数据", "-", "语言(&L)"}));
    EXPECT_EQ(items["帮助(&H)"], QStringList({"使用说明(&M)\tF1", "关于 Sondara(&A)..."}));
    // One command carries a status tip and a tool tip that differ, and both are checked.
    EXPECT_EQ(Command(kSyncDownload).statusTip(), "读取同步器数据");
    EXPECT_EQ(Command(kSyncDownload).toolTip(), "历史数据");
}

// These edit commands and the first recent-file slot must show disabled with no handler behind
// them in a fresh window.
TEST_F(MainFrameTest, CommandsWithoutHandler_ShowDisabled) {
    for (int id : {kEditCopy, kEditCut, kEditPaste, kEditUndo, kFileMruFirst})
        EXPECT_FALSE(Command(id).isEnabled()) << id;
    // Every command in this list must be enabled even before a port is open or a survey is loaded.
    for (int id : {kFileOpen,    kOpenJson,     kFileSave,         kFileSaveAs,     kChoosePort, kConnect,
                   kProbeTest,   kProbeClock,   kProbeDownload,    kProbeRealTime,  kProbeClear, kSyncTest,
                   kSyncClock,   kSyncDownload, kSyncClear,        kHoleParams,     kTrajectory, kShowAll,
                   kShowSampled, kFilePrint,    kFilePrintPreview, kFilePrintSetup, kAppAbout,   kAppExit})
        EXPECT_TRUE(Command(id).isEnabled()) << id;
}

TEST_F(MainFrameTest, ToolbarAndStatusBar_AsLaidOut) {
    // The toolbar is looked up by its object name, so renaming that object breaks this lookup.
    auto* bar = frame->findChild<QToolBar*>("标准");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->iconSize(), QSize(32, 32));
    QList<int> ids;
    // Each action's data holds its command id, and separators are recorded as 0 so the layout,
    // gaps included, compares as one list.
    for (QAction* a : bar->actions()) ids << (a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(ids, QList<int>({kFileOpen, kFileSave, 0, kConnect, kSyncTest, kSyncClock, kSyncDownload, kSyncClear, 0,
                               kHoleParams, kTrajectory, 0, kShowAll, 0, kShowSampled, 0, kFilePrint, kAppAbout}));
    // Every non-separator toolbar action must give a non-null pixmap at the 32x32 icon size.
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << a->text().toStdString();
        }

    EXPECT_EQ(frame->windowTitle(), "Sondara");
    EXPECT_EQ(frame->statusText(), "程序准备就绪");
    // Resizing before and after show forces a relayout, and processEvents lets the status bar
    // place its widgets before any geometry is read.
    frame->resize(900, 600);
    frame->show();
    frame->resize(1300, 700);
    QCoreApplication::processEvents();
    // The progress bar must keep a width of 400 and lie inside the status bar's rectangle after
    // the window grows to 1300 wide.
    const QRect barRect = frame->statusBar()->rect();
    const QRect progress = frame->progressBar().geometry();
    EXPECT_EQ(progress.width(), 400);
    EXPECT_TRUE(barRect.contains(progress)) << "the progress bar stays inside the status bar";
}

TEST_F(MainFrameTest, PortScan_OpensFirstPortAndToggleReopensIt) {
    test::Pty pty;
    // Port number 3 is tied to a pseudo-terminal, so the scan has a port to find and open.
    LinkPort(3, pty.device);
    {
        // The status bar says it; no box stops the user at start-up.
        RecordedMessages messages;
        // A successful scan reports only through the port status text; the scoped RecordedMessages
        // catches any box, and there must be none.
        frame->PortScan();
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(frame->portStatusText(), "串口3已打开");
    }
    EXPECT_EQ(frame->lastPort(), 3);
    EXPECT_EQ(Command(kConnect).text(), "断开连接");
    EXPECT_TRUE(Command(kConnect).isChecked());

    // Triggering the checked connect command closes the port: its text and check state flip back,
    // and the port status reports it closed.
    Command(kConnect).trigger();
    EXPECT_EQ(Command(kConnect).text(), "连接");
    EXPECT_FALSE(Command(kConnect).isChecked());
    EXPECT_EQ(frame->portStatusText(), "串口未打开");
    {
        RecordedMessages messages;
        // With the port closed, a device command raises exactly one box and goes no further.
        Command(kProbeTest).trigger();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, "串口没有打开");
    }
    // Connecting again reopens port 3, which was remembered from the scan.
    Command(kConnect).trigger();
    EXPECT_EQ(frame->link().GetPortNumber(), 3);
    EXPECT_TRUE(Command(kConnect).isChecked());
}

// No port is linked here, so the scan finds nothing. It still raises no box, and the connect
// command keeps its unconnected text.
TEST_F(MainFrameTest, PortScan_WithoutPorts_SaysSoInTheStatusBar) {
    RecordedMessages messages;
    frame->PortScan();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(frame->portStatusText(), "未找到有效串口");
    EXPECT_EQ(Command(kConnect).text(), "连接");
}

TEST_F(MainFrameTest, NoReply_TimesOutAndStopsClearing) {
    test::Pty pty;
    LinkPort(2, pty.device);
    // The pseudo-terminal never answers, so a command sent over port 2 can only end by timing out.
    ASSERT_TRUE(frame->OpenComPort(2));
    // The Ok answer lets the clear command go past its question and on to sending and waiting.
    RecordedMessages messages({MessageAnswer::Ok});  // the clear question
    Command(kSyncClear).trigger();
    EXPECT_EQ(frame->statusText(), "清空中，稍候....");
    // The reply timer is armed at 25000 ms while the progress timer runs alongside it.
    QTimer& reply = frame->timer(DeviceTimer::Reply);
    ASSERT_TRUE(reply.isActive());
    EXPECT_EQ(reply.interval(), 25000);
    ASSERT_TRUE(frame->timer(DeviceTimer::Progress).isActive());
    // RunUntil turns the event loop for up to 3000 ms, until the shortened reply timer has fired
    // and is no longer active.
    reply.setInterval(30);  // restarts it, short
    ASSERT_TRUE(test::RunUntil([&] { return !reply.isActive(); }, 3000));
    // On timeout the window shows a warning box last, stops the progress timer, shows its failure
    // status and resets progress to 0.
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().text, "超时，无返回数据");
    EXPECT_EQ(messages.messages().back().caption, "警告");
    EXPECT_FALSE(frame->timer(DeviceTimer::Progress).isActive());
    EXPECT_EQ(frame->statusText(), "任务失败");
    EXPECT_EQ(frame->progress(), 0);
}

TEST_F(MainFrameTest, OpenAndSave_GoThroughTheFileDialogs) {
    const QString file = Path("two.bhx");
    ASSERT_TRUE(SaveSurveyFile(TwoHoleSurvey(), file.toStdString()));
    // Answer queues the path the next file dialog returns. requests() records each dialog's kind
    // and the path it opened on.
    files.Answer({file});
    Command(kFileOpen).trigger();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::OpenFiles);
    // Six rows means both holes of three records were loaded.
    EXPECT_EQ(frame->view().model().rowCount(), 6);
    // The title names the file, and marks it while it has unsaved changes.
    EXPECT_EQ(frame->windowTitle(), "two.bhx[*] — Sondara");
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_FALSE(document.isModified());
    // The document's modified flag drives the window's modified flag, which fills the [*]
    // placeholder in the title.
    document.setModified(true);
    EXPECT_TRUE(frame->isWindowModified());

    const QString copy = Path("copy.bhx");
    files.Answer({copy});
    // Save As moves the window onto the new file: the title changes and the modified mark clears.
    Command(kFileSaveAs).trigger();
    EXPECT_EQ(files.requests().back().kind, FileDialogKind::SaveFile);
    EXPECT_EQ(files.requests().back().selectedPath, file) << "the dialog opens on the file that is open";
    EXPECT_EQ(frame->windowTitle(), "copy.bhx[*] — Sondara");
    EXPECT_FALSE(frame->isWindowModified());
    // Save also shows a dialog here, opened on the path saved last rather than on the file first
    // opened.
    Command(kFileSave).trigger();
    EXPECT_EQ(files.requests().back().selectedPath, copy) << "and then on the file last saved";
    // The copy must match the original byte for byte, so a load followed by a save reproduces the
    // file exactly.
    QFile a(file), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // A cancelled open changes nothing.
    Command(kFileOpen).trigger();
    EXPECT_EQ(frame->view().model().rowCount(), 6);
}

// A workbook is written in the background: the window's event loop keeps running, a
// dialog counts the stations written and a cancel leaves no file; an export left to
// finish writes the workbook.
TEST_F(MainFrameTest, WorkbookExport_RunsInTheBackgroundCountingAndCancellable) {
    // 60000 stations make the write long enough for the 10 ms poll to catch the dialog partway;
    // depth, x and y grow with i so no two rows are alike.
    constexpr int kStations = 60000;
    HoleSurvey hole;
    hole.name = u"K1";
    for (int i = 0; i < kStations; ++i) {
        ProbeRecord r;
        r.flag = kSampled | kStation;
        r.depth = 1.5f * static_cast<float>(i);
        r.x = 0.9f * static_cast<float>(i);
        r.y = 0.4f * static_cast<float>(i);
        hole.records.push_back(r);
    }
    // Replacing the holes directly in the store gives the export exactly this one hole.
    document.store().m_holes = {hole};
    RecordedMessages messages;

    // ticks only grows if the event loop turns while the export runs, which shows the window was
    // not blocked.
    int ticks = 0;
    QString counted;
    QTimer poll;
    poll.setInterval(10);
    // The lambda acts once the export dialog is visible, its maximum equals the station count, and
    // its value lies strictly between 0 and the end. It captures the label and clicks the first
    // push button found, taken as cancel. A non-empty counted stops any further clicks.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        auto* dialog = frame->findChild<QProgressDialog*>(kWorkbookExportDialogName);
        if (dialog == nullptr || !dialog->isVisible() || !counted.isEmpty()) return;
        if (dialog->maximum() == kStations && dialog->value() > 0 && dialog->value() < kStations) {
            counted = dialog->labelText();
            dialog->findChild<QPushButton*>()->click();
        }
    });
    poll.start();
    files.Answer({Path("stopped.xlsx")});
    // Save As with an .xlsx name goes to the workbook export. The call returns only after the
    // cancel, which leaves neither the target nor any file, hidden ones included, in the folder.
    Command(kFileSaveAs).trigger();
    EXPECT_FALSE(counted.isEmpty()) << "no count seen while the workbook was written";
    EXPECT_TRUE(counted.contains(QString::number(kStations))) << counted.toStdString();
    EXPECT_GT(ticks, 3) << "the window's event loop stood still";
    EXPECT_FALSE(QFile::exists(Path("stopped.xlsx")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "a temporary file was left";
    EXPECT_TRUE(messages.messages().empty());

    // The second export runs to its end while the poll keeps counting. Afterwards the dialog
    // object is gone, not merely hidden.
    const int ticksBefore = ticks;
    files.Answer({Path("done.xlsx")});
    Command(kFileSaveAs).trigger();
    poll.stop();
    EXPECT_TRUE(QFile::exists(Path("done.xlsx")));
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_TRUE(messages.messages().empty());
    // findChild returning null shows the progress dialog was deleted rather than left among the
    // window's children.
    EXPECT_EQ(frame->findChild<QProgressDialog*>(kWorkbookExportDialogName), nullptr);
}

TEST_F(MainFrameTest, UnsavedSurvey_AskedBeforeCloseOrOpen) {
    document.store() = TwoHoleSurvey();
    document.setModified(true);
    {
        // Cancel on the YesNoCancel question makes close() return false, so the window stays open.
        RecordedMessages messages({MessageAnswer::Cancel});
        EXPECT_FALSE(frame->close());
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].caption, "提示");
        EXPECT_EQ(messages.messages()[0].buttons, MessageButtons::YesNoCancel);
    }
    {
        // Yes, but the save dialog is cancelled: nothing is lost, nothing opens.
        RecordedMessages messages({MessageAnswer::Yes});
        // The request count of one shows the open dialog never appeared once the save was
        // cancelled.
        Command(kFileOpen).trigger();
        EXPECT_EQ(files.requests().size(), 1u) << "only the save dialog was shown";
        EXPECT_EQ(document.store().m_holes.size(), 2u);
    }
    {
        // Yes with a path queued: close saves to kept.bhx, clears the modified flag, and only then
        // returns true.
        RecordedMessages messages({MessageAnswer::Yes});
        files.Answer({Path("kept.bhx")});
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(QFile::exists(Path("kept.bhx")));
        EXPECT_FALSE(document.isModified());
    }
}

// A save never cuts a name unasked: the window names each long name and what it
// becomes first, refuses names that would merge, and refuses a read-only target.
TEST_F(MainFrameTest, Save_AsksBeforeShorteningNamesAndRespectsReadOnlyFiles) {
    document.store() = TwoHoleSurvey();
    // This name has 15 characters; the expected question shows it cut to its first 12,
    // "North-Panel-".
    document.store().m_holes[0].name = u"North-Panel-001";
    const auto saveAs = [&](const char* name) {
        files.Answer({Path(name)});
        Command(kFileSaveAs).trigger();
    };
    {
        // No on the YesNo question means no file is written at all.
        RecordedMessages messages({MessageAnswer::No});
        saveAs("long.bhx");
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].buttons, MessageButtons::YesNo);
        EXPECT_NE(messages.messages()[0].text.find("“North-Panel-001” → “North-Panel-”"), std::string::npos);
        EXPECT_FALSE(QFile::exists(Path("long.bhx")));
    }
    {
        // Yes brings no further box, and reading the file back shows the shortened name was
        // stored.
        RecordedMessages messages({MessageAnswer::Yes});
        saveAs("long.bhx");
        EXPECT_EQ(messages.messages().size(), 1u);  // the question only
        QFile saved(Path("long.bhx"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(ParseSurveyImage(saved.readAll().toStdString()).holes[0].name, u"North-Panel-");
    }
    {
        // The second hole now also shortens to "North-Panel-". The save gives one box starting
        // with kNamesCollideText instead of the question, and writes no file.
        document.store().m_holes[1].name = u"North-Panel-002";
        RecordedMessages messages;
        saveAs("merged.bhx");
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text.find(kNamesCollideText), 0u) << messages.messages()[0].text;
        EXPECT_FALSE(QFile::exists(Path("merged.bhx")));
    }
    {
        // The target already exists with the bytes "old" and read-only permissions. The save must
        // refuse with kReadOnlyTargetText, leave those bytes, and keep the document modified.
        document.store() = TwoHoleSurvey();
        document.setModified(true);
        QFile old(Path("ro.bhx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        RecordedMessages messages;
        saveAs("ro.bhx");
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text.find(kReadOnlyTargetText), 0u);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        EXPECT_TRUE(document.isModified());
    }
}

TEST_F(MainFrameTest, DroppedOrNamedFile_OpensAndJoinsRecentFiles) {
    const QString file = Path("drop.bhx");
    ASSERT_TRUE(SaveSurveyFile(TwoHoleSurvey(), file.toStdString()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    // The drag-enter carrying a local file URL must be accepted, or no drop would follow; the drop
    // then loads the two holes.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &drop);
    EXPECT_EQ(document.store().m_holes.size(), 2u);

    // The holes are cleared first, so the count of 2 proves OpenPaths loaded the file again.
    document.store().m_holes.clear();
    ASSERT_TRUE(frame->OpenPaths({file}));  // as from the command line
    EXPECT_EQ(document.store().m_holes.size(), 2u);

    // The recent-file entries sit in the first menu; the one whose text starts with "&1" keeps the
    // full path in its status tip.
    QStringList recent;
    for (QAction* a : frame->menuBar()->actions().front()->menu()->actions())
        if (a->text().startsWith("&1")) recent << a->statusTip();
    EXPECT_EQ(recent, QStringList({file}));

    // A file that does not load does not join the list.
    const QString damaged = Path("damaged.bhx");
    // These 12 bytes do not load as a survey, so OpenPaths must return false.
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("QRVTMWLN\xff\xff\xff\x7f", 12);
    out.close();
    RecordedMessages messages;
    EXPECT_FALSE(frame->OpenPaths({damaged}));
    // The survey that was open stays, and so do its rows.
    ASSERT_EQ(document.store().m_holes.size(), 2u);
    ASSERT_EQ(frame->view().model().rowCount(), 6);
    EXPECT_EQ(frame->view().model().data(frame->view().model().index(5, SurveyTableModel::kAziColumn), Qt::DisplayRole),
              "90.0");
    QStringList after;
    for (QAction* a : frame->menuBar()->actions().front()->menu()->actions())
        if (a->text().startsWith("&1")) after << a->statusTip();
    EXPECT_EQ(after, QStringList({file}));

    // A JSON survey dropped together with another file is refused, not half opened.
    const std::size_t said = messages.messages().size();
    EXPECT_FALSE(frame->OpenPaths({file, Path("survey.json")}));
    ASSERT_EQ(messages.messages().size(), said + 1);
    EXPECT_EQ(messages.messages().back().text, kJsonNotAloneText);
    EXPECT_EQ(document.store().m_holes.size(), 2u);
}

// The status bar's idle message starts as the ready text.
TEST_F(MainFrameTest, StatusBar_ShowsTheIdleTextAgainAfterAPrompt) {
    QStatusBar* bar = frame->statusBar();
    EXPECT_EQ(bar->currentMessage(), "就绪");
    // clearMessage after a temporary prompt must bring the ready text back instead of leaving the
    // bar empty.
    bar->showMessage("打开一个现有文档");
    bar->clearMessage();
    EXPECT_EQ(bar->currentMessage(), "就绪");
}

TEST_F(MainFrameTest, HoleParamsSaved_AppliedAndRecomputed) {
    document.store() = TwoHoleSurvey();
    // The hole editor already exists as a child. The zero-delay single shot runs only when the
    // event loop turns, here inside the editor the command opens, and it renames row 0 and saves.
    auto* dialog = frame->findChild<CWellSetDlg*>();
    ASSERT_NE(dialog, nullptr);
    // A Yes is queued for any question the save asks.
    RecordedMessages messages({MessageAnswer::Yes});
    // The editor proposes a row for each of the two holes; the user renames the first.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->grid().item(0, CWellSetDlg::kName)->setText("K1");
        dialog->SaveAndClose();
    });
    Command(kHoleParams).trigger();
    // Saving writes one parameter row per hole. The unnamed second hole gets a default name, and
    // the depths are recomputed.
    ASSERT_EQ(ParameterTable(document.store()).size(), 2u);
    EXPECT_EQ(document.store().m_holes[0].name, u"K1");
    EXPECT_EQ(document.store().m_holes[1].name, u"孔2");
    EXPECT_FLOAT_EQ(document.store().m_holes[0].records[2].depth, 3.0f) << "second station at two rods";
    EXPECT_TRUE(document.isModified());

    // The save is one step; Ctrl+Z takes it back to the survey the editor opened on.
    EXPECT_EQ(document.undoStack().undoText(), "修改钻孔参数");
    Command(kEditUndo).trigger();
    EXPECT_TRUE(document.store().m_holes[0].name.empty());
    EXPECT_TRUE(document.store().m_holes[1].name.empty());
    EXPECT_EQ(document.store().m_holes[0].records[2].depth, 0.0f);
    Command(kEditRedo).trigger();
    EXPECT_EQ(document.store().m_holes[0].name, u"K1");
}

// The acceptance and drainage setup saved in its dialog is one step: undone, the file
// is the file before it; cancelled, the dialog makes no step.
TEST_F(MainFrameTest, AcceptanceSetupSaved_IsOneUndoableStep) {
    document.store() = TwoHoleSurvey();
    // before is the file image of the untouched survey, used to prove undo restores it exactly.
    const std::string before = SavedSurveyFileBytes(document.store());
    // save picks the button pressed; steps is the undo count expected after that pass.
    struct Case {
        bool save;
        int steps;  // on the stack afterwards
    };
    // The cancel pass runs first and must leave the stack empty, then the saving pass must add
    // exactly one step.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        // The single shot finds the dialog as the active modal widget once the command's dialog is
        // open. It sets the left-right limit to 1.5, the radius to 4.5 and a three-point area,
        // then saves or rejects.
        QTimer::singleShot(0, frame.get(), [save = c.save] {
            auto* dialog = qobject_cast<AcceptanceDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->limitBox(AcceptanceDialog::kLeftRight).setText("1.5");
            dialog->radiusBox().setText("4.5");
            dialog->areaBox().setPlainText("0,0\n10,0\n10,10\n");
            if (save)
                dialog->Save();
            else
                dialog->reject();
        });
        Command(kAcceptanceSetup).trigger();
        EXPECT_EQ(document.undoStack().count(), c.steps) << c.save;
    }
    EXPECT_EQ(document.undoStack().undoText(), "修改验收与抽采设置");
    EXPECT_EQ(document.store().m_settings.drainage.radius, 4.5);
    const std::string after = SavedSurveyFileBytes(document.store());
    // Undo must restore the before image and clear maxLeftRight, and redo must give back the saved
    // image exactly.
    Command(kEditUndo).trigger();
    EXPECT_TRUE(SavedSurveyFileBytes(document.store()) == before);
    EXPECT_FALSE(document.store().m_settings.acceptance.maxLeftRight.has_value());
    Command(kEditRedo).trigger();
    EXPECT_TRUE(SavedSurveyFileBytes(document.store()) == after);
}

// A corrected depth is marked on the record, kept by every depth pass, written into
// the file and read back with its mark; Ctrl+Z and Ctrl+Y follow the undo stack.
TEST_F(MainFrameTest, HandSetDepth_SurvivesDepthPassesSaveAndReload) {
    document.store() = TwoHoleSurvey();
    // Both holes get a rod length of 1.5, and Recompute derives the depths from it.
    SetParameterTable(document.store(), {HoleParams{u"K1", 1.5f}, HoleParams{u"K2", 1.5f}});
    Recompute(document.store(), SurveyChange::ParamsSaved);
    // Showing sampled records runs the depth pass; nothing is on the undo stack yet.
    Command(kShowSampled).trigger();
    EXPECT_FALSE(Command(kEditUndo).isEnabled());
    SurveyTableModel& table = frame->view().model();
    // Editing the depth cell through the model marks the record and pushes an undo step.
    ASSERT_TRUE(table.setData(table.index(1, SurveyTableModel::kDepthColumn), QString("1.7"), Qt::EditRole));
    EXPECT_TRUE(Command(kEditUndo).isEnabled());
    EXPECT_EQ(Command(kEditUndo).shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Command(kEditRedo).shortcut(), QKeySequence("Ctrl+Y"));
    // Switching views runs the depth pass again, which would give this row 1.5; the hand-set 1.7
    // must survive it.
    Command(kShowAll).trigger();
    Command(kShowSampled).trigger();  // the depth pass again
    EXPECT_EQ(document.store().m_holes[0].records[1].depth, 1.7f);

    const QString file = Path("hand.bhx");
    files.Answer({file});
    Command(kFileSave).trigger();
    // Emptying the store before reopening ensures the values checked next came from the file.
    document.store() = {};
    ASSERT_TRUE(frame->OpenPaths({file}));
    const ProbeRecord& r = document.store().m_holes[0].records[1];
    EXPECT_EQ(r.depth, 1.7f);
    // The hand-depth flag is stored in the file beside the sampled and station flags.
    EXPECT_EQ(r.flag, kSampled | kStation | kHandDepth);
    EXPECT_FALSE(Command(kEditUndo).isEnabled()) << "a new survey starts without steps";
    Command(kShowSampled).trigger();
    EXPECT_EQ(document.store().m_holes[0].records[1].depth, 1.7f);
    // A hand-set depth is drawn in SurveyTableModel::HandDepthColour.
    EXPECT_EQ(table.data(table.index(1, SurveyTableModel::kDepthColumn), Qt::ForegroundRole).value<QBrush>().color(),
              SurveyTableModel::HandDepthColour());

    // Clearing the hand depth lets the pass give 1.5 again, and undo and redo toggle between 1.7
    // and 1.5.
    frame->view().ClearHandDepth(1);
    EXPECT_EQ(document.store().m_holes[0].records[1].depth, 1.5f);
    Command(kEditUndo).trigger();
    EXPECT_EQ(document.store().m_holes[0].records[1].depth, 1.7f);
    Command(kEditRedo).trigger();
    EXPECT_EQ(document.store().m_holes[0].records[1].depth, 1.5f);
}

TEST_F(MainFrameTest, TableColumns_FillTheWidthAndClearCommandsNameTheirInstrument) {
    std::vector<int> specified;
    int total = 0;
    // total is the sum of the specified widths of all columns.
    for (int c = 0; c < SurveyTableModel::kColumnCount; ++c) total += SurveyTableModel::ColumnWidth(c);
    // The widths tried lie below, at and above total. Fitted widths never fall under a column's
    // own width and sum to the larger of available and total. Column 0 keeps its exact width.
    for (int available : {600, total, 1600, 1999}) {
        const std::vector<int> widths = CTiltoraView::FittedColumnWidths(available);
        int sum = 0;
        for (int c = 0; c < SurveyTableModel::kColumnCount; ++c) {
            EXPECT_GE(widths[c], SurveyTableModel::ColumnWidth(c));
            sum += widths[c];
        }
        EXPECT_EQ(sum, std::max(available, total)) << available;
        EXPECT_EQ(widths[0], SurveyTableModel::ColumnWidth(0)) << "the check box column stays narrow";
    }
    // At 1700 wide the shown columns must add up exactly to the viewport width, so no horizontal
    // scroll bar appears.
    frame->resize(1700, 600);
    frame->show();
    QCoreApplication::processEvents();
    int shown = 0;
    for (int c = 0; c < SurveyTableModel::kColumnCount; ++c) shown += frame->view().columnWidth(c);
    EXPECT_EQ(shown, frame->view().viewport()->width());
    EXPECT_FALSE(frame->view().horizontalScrollBar()->isVisible());

    // Each clear command's tool tip names the instrument it clears.
    EXPECT_EQ(Command(kProbeClear).toolTip(), "清空探管数据");
    EXPECT_EQ(Command(kSyncClear).toolTip(), "清空同步器数据");
}

TEST_F(MainFrameTest, DisplayModes_SwitchTableContent) {
    document.store() = TwoHoleSurvey();
    // A flag of 0 takes record 1 of hole 0 out of the sampled view. UpdateAllViews is needed
    // because the store was replaced directly.
    document.store().m_holes[0].records[1].flag = 0;
    document.UpdateAllViews();
    EXPECT_EQ(frame->view().model().rowCount(), 6);
    // The sampled view drops that record, leaving 5 rows; the all-records view shows 6 again.
    Command(kShowSampled).trigger();
    EXPECT_EQ(frame->view().model().rowCount(), 5);
    Command(kShowAll).trigger();
    EXPECT_EQ(frame->view().model().rowCount(), 6);
}

TEST_F(MainFrameTest, TrajectoryCommand_OpensPlotWindowAndWritesExchangeFile) {
    ::setenv("XDG_CACHE_HOME", dir.path().toLocal8Bit().constData(), 1);
    // PATH is saved to be restored at the end. The cache folder, PATH and the viewer folder all
    // point into the test folder, so the exchange file lands there and no viewer is found.
    const QByteArray path = qgetenv("PATH");
    ::setenv("PATH", dir.path().toLocal8Bit().constData(), 1);                // no viewer anywhere:
    ::setenv("SONDARA_VIEWER_DIR", dir.path().toLocal8Bit().constData(), 1);  // not even beside the tests
    // The command must open one plot window and write the exchange file under the cache folder
    // even with no viewer to launch.
    document.store() = TwoHoleSurvey();
    RecordedMessages messages;
    Command(kTrajectory).trigger();
    // One plot window is open after the first trigger.
    EXPECT_EQ(frame->findChildren<CPlottingFrame*>().size(), 1);
    EXPECT_TRUE(QFile::exists(dir.path() + "/sondara/gpv.txt"));

    // With an empty store a second plot window still opens, and a box reports that the hole data
    // is empty.
    document.store() = {};
    Command(kTrajectory).trigger();
    EXPECT_EQ(frame->findChildren<CPlottingFrame*>().size(), 2) << "a plot window opens in every case";
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().text, "钻孔数据为空");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("SONDARA_VIEWER_DIR");
    ::setenv("PATH", path.constData(), 1);
}

// "新建" empties the survey (asking first when it is unsaved), and a download never
// joins an open survey without being asked: its holes would take that survey's
// parameters and its other instrument's records.
TEST_F(MainFrameTest, NewSurvey_AndADownloadIntoAnOpenSurveyAsksFirst) {
    // A file path is set so the Yes branch below can prove it is cleared.
    document.store() = TwoHoleSurvey();
    document.setFilePath(Path("site1.bhx"));
    {
        // Cancel leaves the open survey in place. rfind with position 0 tests that the text starts
        // with the given sentence.
        RecordedMessages messages({MessageAnswer::Cancel});
        Command(kProbeDownload).trigger();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text.rfind("已打开一个测量。", 0), 0u) << messages.messages()[0].text;
        EXPECT_EQ(messages.messages()[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(document.store().m_holes.size(), 2u) << "cancelled: the survey stays";
    }
    {
        // Yes starts a new survey for the download: holes, waiting parameters and the file path
        // are all emptied, and the title loses the file name.
        RecordedMessages messages({MessageAnswer::Yes});  // a new survey for the download
        Command(kSyncDownload).trigger();
        EXPECT_TRUE(document.store().m_holes.empty());
        EXPECT_TRUE(document.store().m_waitingParams.empty());
        EXPECT_TRUE(document.filePath().isEmpty());
        EXPECT_EQ(frame->windowTitle(), "Sondara");
    }

    // The survey is marked modified, so a new survey must first ask about saving.
    document.store() = TwoHoleSurvey();
    document.setModified(true);
    {
        RecordedMessages messages({MessageAnswer::Cancel});  // the save question
        Command(kFileNew).trigger();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].caption, "提示");
        EXPECT_EQ(document.store().m_holes.size(), 2u);
    }
    {
        // No discards the survey unsaved and leaves the new document unmodified.
        RecordedMessages messages({MessageAnswer::No});  // discard
        Command(kFileNew).trigger();
        EXPECT_TRUE(document.store().m_holes.empty());
        EXPECT_FALSE(document.isModified());
    }
}

// A hole is found by any part of its name: the table chooses its first row.
TEST_F(MainFrameTest, FindHole_ChoosesTheFirstRowOfTheHoleNamed) {
    // FillHoleRows and UpdateAllViews rebuild the table after the direct rename of hole 1.
    document.store() = TwoHoleSurvey();
    document.store().m_holes[1].name = u"North-7";
    frame->view().FillHoleRows();
    document.UpdateAllViews();
    // "north" finds "North-7", so a part of the name in either case is enough; the current row
    // maps back to hole 1.
    EXPECT_TRUE(frame->FindHole("north"));
    const int row = frame->view().currentIndex().row();
    ASSERT_GE(row, 0);
    EXPECT_EQ(frame->view().model().HoleRecordOfRow(row).hole, 1);
    // A search that fails returns false and leaves the current row where it was.
    EXPECT_FALSE(frame->FindHole("South"));
    EXPECT_EQ(frame->view().currentIndex().row(), row) << "nothing found: the choice stays";
}

// The geology tables go into the folder of the file chosen, as the command line writes them.
TEST_F(MainFrameTest, GeologyTables_WrittenIntoTheChosenFolder) {
    // Parameters are saved and recomputed first, and hole 1 must come out with no refusal for the
    // tables to hold its rows.
    document.store() = TwoHoleSurvey();
    SetParameterTable(document.store(), {HoleParams{u"K1", 1.5f}, HoleParams{u"K2", 1.5f}});
    Recompute(document.store(), SurveyChange::ParamsSaved);
    ASSERT_EQ(document.store().m_holes[1].refusal, HoleRefusal::None);
    // Only collar.csv is chosen; survey.csv and lithology.csv must appear beside it in the same
    // folder.
    files.Answer({Path("collar.csv")});
    Command(kGeologyTables).trigger();
    EXPECT_EQ(files.requests().back().kind, FileDialogKind::SaveFile);
    const GeologyTables expected = MakeGeologyTables(document.store());
    // Each file is compared to the text MakeGeologyTables gives for the same store.
    for (const auto& [name, text] : {std::pair{"collar.csv", expected.collar}, std::pair{"survey.csv", expected.survey},
                                     std::pair{"lithology.csv", expected.lithology}}) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll().toStdString(), text) << name;
    }
    // Two different newline positions show the survey table has at least one row after its header.
    EXPECT_NE(expected.survey.find('\n'), expected.survey.rfind('\n')) << "rows beyond the header";
}

// The acceptance sheet goes where the file dialog says, as a workbook or a PDF by its name.
TEST_F(MainFrameTest, AcceptanceSheet_WrittenByTheNameChosen) {
    // The limit is set before Recompute, so the sheet is built from results that used it.
    document.store() = TwoHoleSurvey();
    SetParameterTable(document.store(), {HoleParams{u"K1", 1.5f}, HoleParams{u"K2", 1.5f}});
    document.store().m_settings.acceptance.maxLeftRight = 0.5;
    Recompute(document.store(), SurveyChange::ParamsSaved);
    // The extension of the chosen name selects the format, and each file is checked by its first
    // four bytes, the leading signature of a workbook or of a PDF.
    for (const char* name : {"sheet.xlsx", "sheet.pdf"}) {
        files.Answer({Path(name)});
        Command(kAcceptanceSheet).trigger();
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.read(4), QByteArray(QString(name).endsWith("xlsx") ? "PK\x03\x04" : "%PDF")) << name;
    }
}
