// sondara-cli device commands: the connection test and the download of the probe
// and/or the synchronizer, through the same conversation code as the desktop
// program: the same InstrumentLine, its events shown on the console.

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <variant>

#include "cli_text.h"
#include "commands.h"
#include "device/instrument_line.h"
#include "device/port_map.h"
#include "device/serial_link.h"
#include "device/termination_watch.h"
#include "io/survey_file.h"
#include "ui/common/file_messages.h"
#include "ui/common/messages.h"
#include "ui/mainwindow/device_presenter.h"

namespace sondara::cli {

namespace {

// Once an instrument has started to answer, a download watches for a quiet line
// itself; a calibration table or a reply that stalls half way is given this long.
constexpr int kQuietLineMs = 10000;
// Exit statuses returned by the steps and the commands. RunDownload merges steps with std::max, so
// a lost line (3) outranks missing records (2). A silent instrument is counted there as 2, not 1.
constexpr int kTimeoutExit = 1;
constexpr int kIncompleteExit = 2;
constexpr int kLineLostExit = 3;

// Options shared by download and test. out and retries are filled only when ParseArgs is called
// with wantOut.
struct DeviceArgs {
    std::string port;
    bool probe = false, sync = false;
    std::string out;
    int retries = 0;
};

// Options may come in any order, and a repeated option overwrites the earlier one. A value option
// given last, or -o or --retries given to test, falls through to the extra-argument branch and
// fails. A non-numeric or negative --retries value becomes 0: "abc" and "-3" both give 0.
std::optional<DeviceArgs> ParseArgs(const std::vector<std::string>& args, bool wantOut) {
    DeviceArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        // Every branch that reads args[++i] checks hasValue first, so a trailing flag never reads
        // past the end.
        const bool hasValue = i + 1 < args.size();
        if (s == "--port" && hasValue)
            a.port = args[++i];
        else if (s == "--probe")
            a.probe = true;
        else if (s == "--sync")
            a.sync = true;
        else if (wantOut && (s == "-o" || s == "--output") && hasValue)
            a.out = args[++i];
        else if (wantOut && s == "--retries" && hasValue)
            a.retries = std::max(0, std::atoi(args[++i].c_str()));
        else {
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "多余的参数“%1”"), s));
            return std::nullopt;
        }
    }
    // Both commands need a port; only download needs an output file.
    if (a.port.empty() || (wantOut && a.out.empty())) {
        Complain(Tr(wantOut ? QT_TRANSLATE_NOOP("Cli", "必须给出 --port 和 -o")
                            : QT_TRANSLATE_NOOP("Cli", "必须给出 --port")));
        return std::nullopt;
    }
    return a;
}

// The core application is created on the first call only if none exists yet; otherwise the
// existing instance is returned. argc and argv are static because QCoreApplication keeps referring
// to them for its whole lifetime.
QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "sondara-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A text that parses to a nonzero COM number opens by number; otherwise the device path is opened.
// On failure, stderr gets the text, the resolved device if there is one, and the link's failure
// reason. On success it gets the path actually opened.
bool OpenPort(SerialLink& link, const std::string& text) {
    const std::optional<TypedPort> typed = ParseTypedPort(text);
    if (!typed) {
        Complain(Fill(QT_TRANSLATE_NOOP("Cli", "“%1”既不是 COMn 也不是设备路径"), text));
        return false;
    }
    const bool open = typed->number != 0 ? link.Open(typed->number) : link.OpenDevice(typed->device);
    if (!open) {
        std::fprintf(stderr, "%s%s%s\n%s\n", Fill(QT_TRANSLATE_NOOP("Cli", "打开串口失败: %1"), text).c_str(),
                     typed->device.empty() ? "" : " = ", typed->device.c_str(),
                     OpenFailureText(link.lastFailure()).c_str());
        return false;
    }
    std::fprintf(stderr, "%s = %s\n", text.c_str(), link.DevicePath().c_str());
    return true;
}

// The console as the line's events reach it: progress lines on stderr, one each
// tenth of the way; messages go through the message seam.
class ConsoleView : public DeviceView {
public:
    // Label printed before each percentage; Restart sets it.
    std::string what;
    // The console shows no status text, table rows, live values or instrument clock, so these
    // overrides discard them.
    void SetStatusText(const std::string&) override {}
    // A percentage prints only when it enters a new tenth, and 100 prints once. For example, 3, 7,
    // 12, 19, 100, 100 prints 3, 12 and 100. Starting from -10 makes the first report always
    // print, because -10/10 is -1 and differs from the tenth 0 of values 0 to 9.
    void SetProgress(int percent) override {
        if (percent / 10 == last_ / 10 && percent != 100) return;
        if (percent == last_) return;
        last_ = percent;
        std::fprintf(stderr, "%s: %d%%\n", what.c_str(), percent);
    }
    void ClearRows() override {}
    void AppendProbeRow(std::size_t) override {}
    void AppendSyncRow(std::size_t) override {}
    void FillHoleRows() override {}
    void OpenLiveValuesDisplay() override {}
    void ShowLiveValues(const LiveValues&) override {}
    void ShowInstrumentClock(const CalendarTime&) override {}
    // Restarting the tracking lets the next instrument's first percentage print even when it
    // shares a tenth with the last value shown for the previous one.
    void Restart(std::string name) {
        what = std::move(name);
        last_ = -10;
    }

private:
    int last_ = -10;
};

// The line with its events shown on the console, and what the last step came to.
struct Console {
    // Each line event goes first to the presenter, which shows it through the view and the message
    // sink. It is then recorded in the fields that RunStep's done conditions read.
    explicit Console(SurveyStore& store) : line(store) {
        QObject::connect(&line, &InstrumentLine::deviceEvent, [this](const DeviceEvent& e) {
            presenter.Present(e, view);
            if (const auto* f = std::get_if<Failed>(&e)) failure = f->reason;
            if (const auto* d = std::get_if<DownloadFinished>(&e)) finished = *d;
            // An instrument that announces zero records counts as empty, and Download treats that
            // as a finished, successful step.
            if (const auto* s = std::get_if<DownloadStarted>(&e); s && s->announced == 0) empty = true;
            if (std::holds_alternative<TestAnswered>(e)) answered = true;
            if (std::holds_alternative<CalibrationRefused>(e)) tableRefused = true;
        });
        // std::exit does not destroy local objects such as this Console, so the link is closed
        // explicitly first. The exit status follows the shell convention 128 plus the signal, for
        // example 130 for signal 2.
        QObject::connect(&termination, &TerminationWatch::terminationRequested, [this](int signalNumber) {
            line.link().Close();  // releases the port's lock
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "收到信号 %1，已停止"), std::to_string(signalNumber)));
            std::exit(128 + signalNumber);
        });
    }
    // Download calls this before each attempt so that a finished event or failure left from the
    // previous attempt cannot end the next step at once.
    void Reset() {
        failure.reset();
        finished.reset();
        empty = answered = tableRefused = false;
    }

    InstrumentLine line;
    DevicePresenter presenter;
    ConsoleView view;
    TerminationWatch termination;
    // Set by a Failed event; once set, RunStep stops waiting.
    std::optional<FailReason> failure;
    // The last DownloadFinished event: whether it was complete, how it ended and how many records
    // are missing.
    std::optional<DownloadFinished> finished;
    bool empty = false, answered = false, tableRefused = false;
};

// One conversation step: runs until `done`, a failure, or a line gone quiet outside
// a download. Whether `done` held.
bool RunStep(Console& c, const std::function<bool()>& done) {
    QElapsedTimer quiet;
    quiet.start();
    // Every byte that arrives restarts the quiet timer, so only true silence counts towards
    // kQuietLineMs.
    const auto activity = QObject::connect(&c.line.link(), &SerialLink::dataReceived, [&] { quiet.restart(); });
    bool silentLine = false;
    c.line.RunUntil(
        [&] {
            if (done() || c.failure) return true;
            // The quiet limit applies only while no reply timer is running. A reply that the line
            // is already timing is left to the line's own timeout, which reports through a Failed
            // event.
            silentLine = !c.line.TimerActive(DeviceTimer::Reply) && quiet.elapsed() > kQuietLineMs;
            return silentLine;
        },
        24 * 3600 * 1000);
    // The connection's lambda captures the local timer by reference, so it must not outlive this
    // call.
    QObject::disconnect(activity);
    // Only the silence case warns here; a failure has already been presented through its event.
    if (silentLine && !done())
        ShowMessage(Tr(QT_TRANSLATE_NOOP("Cli", "超时，无返回数据")), Tr(QT_TRANSLATE_NOOP("Cli", "警告")),
                    MessageIcon::Warning);
    return done();
}

// One instrument's download, filled in up to `retries` more times while records are
// missing. Exit status of the step: 0 complete, or why not.
int Download(Console& c, bool probe, int retries) {
    // The label names the instrument in progress lines and in the missing-record note.
    c.view.Restart(Tr(probe ? QT_TRANSLATE_NOOP("Cli", "探管") : QT_TRANSLATE_NOOP("Cli", "同步器")));
    for (int attempt = 0;; ++attempt) {
        c.Reset();
        // The first attempt requests the whole history; later attempts pass true so the instrument
        // is asked again while records are missing.
        const bool fill = attempt > 0;
        if (probe)
            c.line.session().probe().StartHistoryDownload(fill);
        else
            c.line.session().sync().StartHistoryDownload(fill);
        // A port number of zero after the start is taken as no usable port, and the step ends as a
        // timeout without waiting.
        if (c.line.link().GetPortNumber() == 0) return kTimeoutExit;
        if (!RunStep(c, [&] { return c.finished.has_value() || c.empty || c.tableRefused; })) {
            if (c.failure == FailReason::LinkLost) return kLineLostExit;
            return kTimeoutExit;
        }
        if (c.tableRefused) return kTimeoutExit;  // the presenter has named the blocks
        // An empty instrument or a complete download both succeed.
        if (c.empty || c.finished->complete()) return 0;
        if (c.finished->end == DownloadEnd::LinkLost) return kLineLostExit;
        // attempt counts from 0, so with retries 2 there are three downloads in all (attempts 0, 1
        // and 2) before status 2 is returned.
        if (attempt >= retries) return kIncompleteExit;
        std::fprintf(stderr, "%s\n",
                     Fill(QT_TRANSLATE_NOOP("Cli", "%1: 补读缺少的 %2 条记录"), c.view.what,
                          std::to_string(c.finished->missingCount))
                         .c_str());
    }
}

// On failure the file result has already been shown, and false makes the command exit 1. On
// success the record and hole counts go to stderr.
bool Save(const SurveyStore& store, const std::string& out) {
    if (!ShowFileResult(SaveSurveyFile(store, out, LongNames::Shorten))) return false;
    std::fprintf(stderr, "%s\n",
                 Fill(QT_TRANSLATE_NOOP("Cli", "探管记录 %1 条，同步器记录 %2 条，%3 个孔 -> %4"),
                      std::to_string(store.m_probeRecords.size()), std::to_string(store.m_syncRecords.size()),
                      std::to_string(store.m_holes.size()), out)
                     .c_str());
    return true;
}

int RunDownload(const std::vector<std::string>& args) {
    std::optional<DeviceArgs> a = ParseArgs(args, true);
    if (!a) return 1;
    // Giving neither --probe nor --sync means both.
    if (!a->probe && !a->sync) a->probe = a->sync = true;
    // The application must exist before Console creates its Qt objects and before RunUntil drives
    // the event loop.
    Application();
    SurveyStore store;
    Console c(store);
    if (!OpenPort(c.line.link(), a->port)) return 1;
    // From here on, messages for the rest of the command go to stderr through this sink.
    ScopedMessageSink sink(StderrMessageSink());
    int status = 0;
    std::optional<bool> silentProbe;  // an instrument asked that never answered: the probe or not
    // The probe is downloaded first, then the synchronizer.
    for (bool probe : {true, false}) {
        if (probe ? !a->probe : !a->sync) continue;
        const int step = Download(c, probe, a->retries);
        // A silent instrument, or one whose table was refused, is remembered and its status is
        // raised to 2. The other instrument is still tried unless the port is gone.
        if (step == kTimeoutExit) {
            silentProbe = probe;
            status = std::max(status, kIncompleteExit);
            if (c.line.link().GetPortNumber() == 0) break;
            continue;
        }
        status = std::max(status, step);
        // After a lost line, nothing more is asked.
        if (step == kLineLostExit) break;
    }
    c.line.link().Close();
    // What arrived is kept also when records are missing, the line was lost or one
    // of two instruments did not answer; a download that brought nothing writes
    // nothing. Empty instruments give an empty survey.
    const bool nothingArrived = store.m_probeRecords.empty() && store.m_syncRecords.empty();
    const bool bothAsked = a->probe && a->sync;
    // A silent instrument fails the command with 1 and writes no file, unless both instruments
    // were asked and something arrived. For example, if the probe is silent and the synchronizer
    // sends 40 records, the file is saved, the note below is printed and the command returns 2.
    if (silentProbe && (!bothAsked || nothingArrived)) return kTimeoutExit;
    // With nothing arrived and status 0 (empty instruments), an empty survey is still saved.
    if (nothingArrived && status != 0) return status;
    if (!Save(store, a->out)) return 1;
    if (silentProbe) {
        std::fputs(Tr(*silentProbe ? QT_TRANSLATE_NOOP("Cli", "探管没有数据：只保存了另一台仪器的记录")
                                   : QT_TRANSLATE_NOOP("Cli", "同步器没有数据：只保存了另一台仪器的记录"))
                       .c_str(),
                   stderr);
        std::fputc('\n', stderr);
    }
    return status;
}

int RunTest(const std::vector<std::string>& args) {
    const std::optional<DeviceArgs> a = ParseArgs(args, false);
    if (!a) return 1;
    // Both flags set, or neither, is refused: test talks to exactly one instrument.
    if (a->probe == a->sync) {
        Complain(Tr(QT_TRANSLATE_NOOP("Cli", "test 须且只须给出 --probe 和 --sync 之一")));
        return 1;
    }
    Application();
    SurveyStore store;
    Console c(store);
    if (!OpenPort(c.line.link(), a->port)) return 1;
    // The answer is the command's output; everything else is a diagnostic.
    ScopedMessageSink sink([](const Message& m) {
        if (m.caption == InstrumentReplyCaption())
            std::printf("%s\n", m.text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        return MessageAnswer::Ok;
    });
    if (a->probe)
        c.line.session().probe().TestConnection();
    else
        c.line.session().sync().TestConnection();
    // Only a TestAnswered event counts as success. A lost line gives 3; anything else gives 1.
    if (RunStep(c, [&] { return c.answered; })) return 0;
    return c.failure == FailReason::LinkLost ? kLineLostExit : kTimeoutExit;
}

// Why links in the port folder are not honoured, if they are not.
std::string PortFolderNote(PortFolderState state) {
    switch (state) {
        case PortFolderState::Usable:
            return {};
        case PortFolderState::Missing:
            return Tr(QT_TRANSLATE_NOOP("Cli", "  （不存在：没有 COM 链接）"));
        case PortFolderState::NotADirectory:
            return Tr(QT_TRANSLATE_NOOP("Cli", "  （已忽略：不是文件夹）"));
        case PortFolderState::OwnedByOther:
            return Tr(QT_TRANSLATE_NOOP("Cli", "  （已忽略：属于其他用户，他可以把 COM 端口指向任何设备）"));
        case PortFolderState::WritableByOthers:
            return Tr(
                QT_TRANSLATE_NOOP("Cli", "  （已忽略：同组或其他用户可以写入；执行 chmod go-w 后才使用其中的链接）"));
    }
    // Reached only for a value outside the listed states.
    return "";
}

// "串口3 ": the name the window's port menu gives port 3, its number in two columns.
std::string PortName(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%-2d", number);
    return Fill(QT_TRANSLATE_NOOP("Cli", "串口%1"), std::string(digits));
}

int RunPorts(const std::vector<std::string>& args) {
    if (!args.empty()) {
        Complain(Tr(QT_TRANSLATE_NOOP("Cli", "ports 不带参数")));
        return 1;
    }
    const std::string folder = PortFolder();
    std::printf("%s%s\n", Fill(QT_TRANSLATE_NOOP("Cli", "端口文件夹：%1"), folder).c_str(),
                PortFolderNote(CheckPortFolder(folder)).c_str());
    for (const PortMapping& m : AllPortMappings(folder)) {
        // A number with no device is listed with a dash.
        if (m.device.empty()) {
            std::printf("%s COM%-2d  -\n", PortName(m.number).c_str(), m.number);
            continue;
        }
        // The device's existence is checked with access(F_OK), which resolves symbolic links, so a
        // link to a missing device is marked as missing.
        const bool present = ::access(m.device.c_str(), F_OK) == 0;
        std::printf("%s COM%-2d  %s%s%s\n", PortName(m.number).c_str(), m.number, m.device.c_str(),
                    m.linked ? Tr(QT_TRANSLATE_NOOP("Cli", "  （链接）")).c_str() : "",
                    present ? "" : Tr(QT_TRANSLATE_NOOP("Cli", "  （不存在）")).c_str());
    }
    return 0;
}

}  // namespace

// Each entry gives the command name, usage line, help text and handler.
std::vector<Command> DeviceCommands() {
    return {
        {"download", "download --port PORT [--probe] [--sync] [--retries N] -o OUT.bhx",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "下载探管（先标定表，后历史数据）和/或同步器（都未指定时两者都下载），\n"
                              "      两者都有时组成钻孔，保存测斜数据；进度写到标准错误。\n"
                              "      PORT 为 COMn（见 ports）或设备路径。退出码 0：宣布的记录全部收到；\n"
                              "      2：有记录缺少或未确认（在标准错误中列出；已收到的会保存），或两台仪器都\n"
                              "      下载时其中一台没有回应或其标定表无法确认（在标准错误中说明；另一台的记录\n"
                              "      会保存）；3：线路断开（已收到的会保存）；1：超时或没有串口（不写任何文件）。\n"
                              "      --retries N 最多再请求 N 次，只补读缺少的记录")),
         RunDownload},
        {"test", "test --port PORT --probe|--sync", Tr(QT_TRANSLATE_NOOP("Cli", "打印仪器对连接测试的回复")), RunTest},
        {"ports", "ports", Tr(QT_TRANSLATE_NOOP("Cli", "COM1 至 COM29（串口1 至 串口29）各自对应的设备")), RunPorts},
    };
}

}  // namespace sondara::cli
