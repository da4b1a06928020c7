/*
 * Starts the group-plot viewer program and waits for its window. StartGroupViewer works only
 * through a ViewerHost: it closes any running viewer, picks gpv or gpv32 by CPU architecture,
 * starts it with the window's language and shows a waiting box, or warns that only single-hole
 * plots remain when the start fails. DesktopViewerHost fills the host's three callbacks from
 * viewer_process, whose functions share the pid of the last viewer started. CloseRunning tries,
 * under one deadline, the socket close request, then closing the window by title with wmctrl, then
 * SIGTERM.
 */
#include "ui/viewer/group_viewer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

#include "ui/common/language.h"
#include "ui/common/messages.h"
#include "ui/viewer/viewer_presence.h"
#include "ui/viewer/viewer_wait_dialog.h"

namespace {

struct GroupViewerTexts {
    Q_DECLARE_TR_FUNCTIONS(GroupViewerTexts)
};

}  // namespace

QString ViewerProgramFor(const QString& cpuArchitecture) {
    // Example: "x86_64" and "arm64" end in "64" and get gpv; "i386" or "arm" gets gpv32.
    const bool is64Bit = cpuArchitecture.endsWith("64") || cpuArchitecture == "s390x" || cpuArchitecture == "sparcv9";
    return is64Bit ? "gpv" : "gpv32";
}

QString ViewerWaitingText(const QString& program) {
    return program == "gpv" ? GroupViewerTexts::tr("正在绘制群组图，请稍等......")
                            : GroupViewerTexts::tr("正在绘制群组图（32位），请稍等......");
}

void StartGroupViewer(ViewerHost& host, const QString& cpuArchitecture) {
    host.closeRunningViewer();
    const QString program = ViewerProgramFor(cpuArchitecture);
    // The viewer speaks the window's language, however the window came by it.
    if (!host.start(program, {kViewerArgument, "--lang", sondara::LanguageCode(sondara::CurrentLanguage())})) {
        sondara::ShowMessage(GroupViewerTexts::tr("未能启动群组图程序%1，只能单孔绘图").arg(program).toStdString(),
                             GroupViewerTexts::tr("警告").toStdString(), sondara::MessageIcon::Warning);
        return;
    }
    host.showWaitingBox(ViewerWaitingText(program));
}

namespace viewer_process {
namespace {

// Pid of the last viewer Start launched; 0 when none is known.
qint64 g_viewerPid = 0;

bool CanListWindows() {
    // Window titles can be listed only with an X display and wmctrl on PATH.
    return !qEnvironmentVariableIsEmpty("DISPLAY") && !QStandardPaths::findExecutable("wmctrl").isEmpty();
}

QString RunWmctrl(const QStringList& args) {
    QProcess p;
    p.start("wmctrl", args);
    // A wmctrl that hangs is killed after 2 s and gives empty output, which callers read as no
    // windows.
    if (!p.waitForFinished(2000)) {
        p.kill();
        p.waitForFinished(500);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString Locate(const QString& program, const QString& firstDir) {
    const QString here = QStandardPaths::findExecutable(program, {firstDir});
    // The given folder is searched first, PATH only when the program is not there.
    return here.isEmpty() ? QStandardPaths::findExecutable(program) : here;
}

bool Start(const QString& path, const QStringList& args, const QString& workingDirectory) {
    if (path.isEmpty()) return false;
    qint64 pid = 0;
    // A detached process outlives the QProcess and this program; its pid is kept for Running and
    // CloseRunning.
    if (!QProcess::startDetached(path, args, workingDirectory, &pid)) return false;
    g_viewerPid = pid;
    return true;
}

// Signal 0 sends nothing; kill succeeds only while a process with that pid exists.
bool Running() { return g_viewerPid > 0 && ::kill(pid_t(g_viewerPid), 0) == 0; }

bool WindowShown() {
    if (ViewerAnnounced()) return true;
    if (!CanListWindows()) return false;
    // Lines read "0x03a00004  0 host Title of the window".
    for (const QString& line : RunWmctrl({"-l"}).split('\n')) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // Fields from the fourth on are joined again with single spaces to rebuild the title.
        if (f.size() >= 4 && f.mid(3).join(' ') == kViewerTitle) return true;
    }
    return false;
}

void CloseRunning(int waitMs) {
    QDeadlineTimer deadline(waitMs);
    // A viewer that announced itself closes its window when asked, wherever it runs.
    while (AskAnnouncedViewerToClose() && !deadline.hasExpired()) {
        // Waits up to 20 polls for the viewer to stop answering; if it still answers, the outer
        // loop asks again until the deadline.
        for (int i = 0; i < 20 && ViewerAnnounced(100); ++i) QThread::msleep(50);
    }
    if (CanListWindows()) {
        while (WindowShown() && !deadline.hasExpired()) {
            RunWmctrl({"-F", "-c", kViewerTitle});
            QThread::msleep(100);
        }
    }
    if (Running()) {
        ::kill(pid_t(g_viewerPid), SIGTERM);
        while (Running() && !deadline.hasExpired()) QThread::msleep(50);
    }
    // A process that outlives the deadline keeps its pid, so a later call can try again.
    if (!Running()) g_viewerPid = 0;
}

}  // namespace viewer_process

namespace {

// The folder looked in before PATH: Sondara's own, where gpv is installed beside it,
// unless SONDARA_VIEWER_DIR names another (a viewer kept elsewhere, or none at all).
QString ViewerFolder() {
    const QString chosen = qEnvironmentVariable("SONDARA_VIEWER_DIR");
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
}

}  // namespace

ViewerHost DesktopViewerHost(QWidget* parent, const QString& workingDirectory) {
    ViewerHost host;
    host.closeRunningViewer = [] { viewer_process::CloseRunning(); };
    host.start = [workingDirectory](const QString& program, const QStringList& args) {
        const QString path = viewer_process::Locate(program, ViewerFolder());
        return viewer_process::Start(path, args, workingDirectory);
    };
    host.showWaitingBox = [parent](const QString& text) {
        // exec blocks until the dialog sees the window, sees the process end, or the user presses
        // OK.
        ViewerWaitDialog box(text, &viewer_process::WindowShown, &viewer_process::Running, parent);
        box.exec();
    };
    return host;
}
