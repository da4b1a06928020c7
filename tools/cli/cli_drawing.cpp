// sondara-cli plot and report: the plot window's drawings and the printed report,
// painted offscreen by the same code as the desktop program.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli_text.h"
#include "commands.h"
#include "core/records.h"
#include "core/stations.h"
#include "core/survey_pipeline.h"
#include "io/open_any.h"
#include "ui/common/core_texts.h"
#include "ui/common/file_messages.h"
#include "ui/common/fonts.h"
#include "ui/common/local_path.h"
#include "ui/common/safe_export.h"
#include "ui/plots/deviation_chart.h"
#include "ui/plots/trajectory_plot.h"
#include "ui/report/report.h"
#include "ui/report/results_report.h"

namespace sondara::cli {

// Returns null when an application already exists. Otherwise the caller holds the application for
// as long as the command paints. The offscreen platform lets painting run without a display unless
// QT_QPA_PLATFORM is already set.
std::unique_ptr<QGuiApplication> StartQt() {
    if (QCoreApplication::instance() != nullptr) return nullptr;  // made once, by main
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "sondara-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Font substitutions are installed once the application exists, before any text is drawn.
    InstallFontSubstitutions();
    return app;
}

namespace {

// Defaults: deviation mode, hole 0, an 800x800 image.
struct PlotArgs {
    std::string input, output, mode = "deviation";
    int hole = 0;
    int width = 800, height = 800;
};

// Prints the message prefixed with the command name and returns exit status 1, so callers can
// return its result directly.
int Fail(const char* command, const std::string& why) {
    std::fprintf(stderr, "sondara-cli %s: %s\n", command, why.c_str());
    return 1;
}

// QString::toInt sets ok to false for text it cannot convert, so for example "12abc" gives nullopt
// instead of a partial number.
std::optional<int> ParseInt(const std::string& s) {
    bool ok = false;
    const int v = QString::fromStdString(s).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Reads IN and the options; the message names what is wrong.
std::optional<PlotArgs> ParsePlotArgs(const std::vector<std::string>& args, std::string& error) {
    PlotArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // These four options take a value, and a missing value is named before the option's
        // meaning is checked.
        if (arg == "--hole" || arg == "--mode" || arg == "--size" || arg == "-o") {
            if (!hasValue) {
                error = Fill(QT_TRANSLATE_NOOP("Cli", "%1 后缺少值"), arg);
                return std::nullopt;
            }
            const std::string value = args[++i];
            if (arg == "-o") {
                a.output = value;
            } else if (arg == "--mode") {
                a.mode = value;
            } else if (arg == "--hole") {
                const auto n = ParseInt(value);
                if (!n || *n < 0) {
                    error = Fill(QT_TRANSLATE_NOOP("Cli", "--hole 应为从 0 起数的孔号，而不是“%1”"), value);
                    return std::nullopt;
                }
                a.hole = *n;
            } else {
                // Each side takes one to five digits and must then lie in 1 to 10000. "1920x1080"
                // gives 1920 by 1080, while "0x600" and "20000x10" are refused.
                static const QRegularExpression size(R"(^(\d{1,5})x(\d{1,5})$)");
                const auto m = size.match(QString::fromStdString(value));
                if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 ||
                    m.captured(1).toInt() > 10000 || m.captured(2).toInt() > 10000) {
                    error = Fill(QT_TRANSLATE_NOOP("Cli", "--size 应为 宽x高，各在 1 至 10000 像素之间，而不是“%1”"),
                                 value);
                    return std::nullopt;
                }
                a.width = m.captured(1).toInt();
                a.height = m.captured(2).toInt();
            }
        } else if (a.input.empty() && !arg.starts_with("-")) {
            a.input = arg;
        } else {
            error = Fill(QT_TRANSLATE_NOOP("Cli", "多余的参数“%1”"), arg);
            return std::nullopt;
        }
    }
    if (a.input.empty() || a.output.empty())
        error = Tr(QT_TRANSLATE_NOOP("Cli", "需要 IN.bhx 和 -o OUT"));
    else if (a.mode != "deviation" && a.mode != "3d")
        error = Fill(QT_TRANSLATE_NOOP("Cli", "--mode 应为 deviation 或 3d，而不是“%1”"), a.mode);
    if (!error.empty()) return std::nullopt;
    return a;
}

// A survey data file as the open command reads it, or a JSON survey (messages on stderr).
bool Load(SurveyStore& store, const std::string& path) { return ShowFileResult(OpenAnySurvey(store, {path})); }

int RunPlot(const std::vector<std::string>& args) {
    std::string error;
    const auto a = ParsePlotArgs(args, error);
    if (!a) return Fail("plot", error);
    // app must stay in scope until the image is saved.
    const auto app = StartQt();
    SurveyStore store;
    if (!Load(store, a->input)) return Fail("plot", Fill(QT_TRANSLATE_NOOP("Cli", "无法读取 %1"), a->input));
    const int holes = static_cast<int>(store.m_holes.size());
    // Holes are counted from 0: with 3 holes, --hole 3 is refused and the message gives the count.
    if (a->hole >= holes) {
        return Fail("plot", Fill(QT_TRANSLATE_NOOP("Cli", "钻孔 %1 不存在（文件中有 %2 个钻孔，从 0 起数）"),
                                 std::to_string(a->hole), std::to_string(holes)));
    }
    const HoleSurvey& hole = store.m_holes[a->hole];
    // A hole without stations is refused, and the message gives the hole's refusal reason when it
    // has one.
    if (CountStations(hole.records) == 0) {
        const std::string holeText = std::to_string(a->hole);
        return Fail("plot", hole.refusal == HoleRefusal::None
                                ? Fill(QT_TRANSLATE_NOOP("Cli", "钻孔 %1 没有测点"), holeText)
                                : Fill(QT_TRANSLATE_NOOP("Cli", "钻孔 %1 没有测点：%2"), holeText,
                                       HoleRefusalText(hole.refusal).toStdString()));
    }
    // The image is filled white first because the drawings paint over a blank background.
    QImage image(a->width, a->height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const QRect client(0, 0, a->width, a->height);
        if (a->mode == "3d")
            DrawTrajectory3D(painter, QRectF(client), store, a->hole);
        else
            DrawDeviationCurves(painter, client, store, a->hole);
    }
    // SaveExportFile returns an empty string on success; otherwise the text says why the file
    // could not be written.
    const std::string problem =
        SaveExportFile(QtPath(a->output), [&](QIODevice& file) { return image.save(&file, "PNG"); });
    if (!problem.empty()) return Fail("plot", Fill(QT_TRANSLATE_NOOP("Cli", "无法写入 %1：%2"), a->output, problem));
    return 0;
}

int RunReport(const std::vector<std::string>& args) {
    std::string input, output;
    // The default resolution is kReportUnitsPerInch, and --resolution accepts only 72 to 4800.
    int dpi = kReportUnitsPerInch;
    bool results = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--results") {
            results = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--resolution" && i + 1 < args.size()) {
            const auto n = ParseInt(args[++i]);
            if (!n || *n < 72 || *n > 4800) {
                return Fail("report",
                            Fill(QT_TRANSLATE_NOOP("Cli", "--resolution 应为 72 至 4800 之间的每英寸点数，而不是“%1”"),
                                 args[i]));
            }
            dpi = *n;
        } else if (input.empty() && !args[i].starts_with("-")) {
            input = args[i];
        } else {
            return Fail("report", Fill(QT_TRANSLATE_NOOP("Cli", "多余的参数“%1”"), args[i]));
        }
    }
    if (input.empty() || output.empty())
        return Fail("report", Tr(QT_TRANSLATE_NOOP("Cli", "需要 IN.bhx 和 -o OUT.pdf")));
    const auto app = StartQt();
    SurveyStore store;
    if (!Load(store, input)) return Fail("report", Fill(QT_TRANSLATE_NOOP("Cli", "无法读取 %1"), input));
    if (results) {
        // The results report is written from a store recomputed as for the trajectory command, not
        // from the values as loaded.
        Recompute(store, SurveyChange::TrajectoryCommand);
        if (!WriteResultsReportPdf(QString::fromStdString(output), store, dpi))
            return Fail("report", Fill(QT_TRANSLATE_NOOP("Cli", "无法写入 %1"), output));
        return 0;
    }
    if (!WriteReportPdf(QString::fromStdString(output), store, dpi))
        return Fail("report", Fill(QT_TRANSLATE_NOOP("Cli", "无法写入 %1"), output));
    return 0;
}

}  // namespace

// Each entry gives the command name, usage line, help text and handler.
std::vector<Command> DrawingCommands() {
    return {
        {"plot", "plot IN.bhx --hole N --mode deviation|3d [--size 800x800] -o OUT.png",
         Tr(QT_TRANSLATE_NOOP("Cli", "如绘图窗口一样绘制钻孔 N（从 0 起数）：偏差曲线或三维图")), RunPlot},
        {"report", "report IN.bhx [--results] [--resolution DPI] -o OUT.pdf",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "将测斜报表打印为 PDF（A4，未指定时 600 dpi；任何分辨率下页面相同）；\n"
                              "      --results 改为打印成果报告（钻场汇总页，然后是各孔的计算测点）")),
         RunReport},
    };
}

}  // namespace sondara::cli
