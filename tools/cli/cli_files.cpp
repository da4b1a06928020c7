// File commands of sondara-cli: the same open, import, save, export and exchange-file
// code the desktop program runs, for batch work. Messages the desktop program shows
// in a box go to stderr with the same text.

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli_text.h"
#include "commands.h"
#include "core/grid_convergence.h"
#include "core/parameter_table.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "io/geology_tables.h"
#include "io/group_plot_file.h"
#include "io/json_import.h"
#include "io/open_any.h"
#include "io/save_as.h"
#include "ui/common/core_texts.h"
#include "ui/common/file_messages.h"

namespace sondara::cli {
namespace {

// Holds what Parse gathers; inputs keeps the positional arguments in the order given, and Open
// passes them on in that order for merging.
struct Arguments {
    std::vector<std::string> inputs;
    std::string output;  // after -o
    bool help = false;
    // ok turns false on an unknown option, a second -o or an -o with no value after it; Usable
    // then prints the usage to stderr.
    bool ok = true;
};

// Reads the arguments once, left to right; a lone "-" counts as an input because only a dash with
// something after it is an option. Example: {"a.bhx", "-o", "b.bhx", "-o", "c"} sets output to
// "b.bhx", then the second -o makes ok false.
Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-h" || args[i] == "--help") {
            a.help = true;
        } else if (args[i] == "-o") {
            // The value is consumed through ++i so the loop does not read it again as an input.
            if (i + 1 == args.size() || !a.output.empty())
                a.ok = false;
            else
                a.output = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            // Each unknown option is reported on its own before the usage is printed.
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "未知的选项“%1”"), args[i]));
            a.ok = false;
        } else {
            a.inputs.push_back(args[i]);
        }
    }
    return a;
}

enum class Output { Required, Optional, None };

// Checks the argument counts; prints the usage on --help or a mistake.
bool Usable(const Arguments& a, const char* usage, Output output, bool manyInputs, int& status) {
    // Help is checked before anything else, so "--help" with wrong counts still prints the usage
    // to stdout with status 0.
    if (a.help) {
        PrintUsage(stdout, usage);
        status = 0;
        return false;
    }
    // manyInputs accepts one or more inputs; otherwise exactly one is required.
    const bool countOk = manyInputs ? !a.inputs.empty() : a.inputs.size() == 1;
    // Required needs an -o value, None forbids one and Optional takes either; for None with "-o x"
    // the test is (false) == (true), which fails.
    const bool outputOk = output == Output::Optional || (output == Output::Required) == !a.output.empty();
    if (!a.ok || !countOk || !outputOk) {
        PrintUsage(stderr, usage);
        status = 1;
        return false;
    }
    return true;
}

// Saves as the window does, except that nobody is asked: names the survey data file
// cannot keep whole are shortened and listed on stderr; names that would collide
// once shortened fail the command, as does a read-only target. On a terminal a
// workbook export counts its stations on one line it keeps rewriting.
int Save(const SurveyStore& store, const std::string& path) {
    // counted records whether the progress line was ever written, so the closing newline is
    // printed only after such a line and never on a redirected stderr.
    bool counted = false;
    ExportProgress progress;
    // progress stays empty when stderr is not a terminal, so output sent to a log file gets no
    // carriage-return lines.
    if (::isatty(STDERR_FILENO) != 0) {
        // The callback always returns true, so the export is never asked to stop.
        progress = [&counted](std::uint64_t done, std::uint64_t total) {
            std::fprintf(
                stderr, "\r%s",
                Fill(QT_TRANSLATE_NOOP("Cli", "已写入 %1 / %2 个测点"), std::to_string(done), std::to_string(total))
                    .c_str());
            std::fflush(stderr);
            counted = true;
            return true;
        };
    }
    // LongNames::Shorten lets the save go ahead without the question the desktop program would ask
    // about names the file cannot keep whole.
    const FileResult result = SaveAs(store, path, CurrentWorkbookWords(), LongNames::Shorten, progress);
    if (counted) std::fputc('\n', stderr);
    // ShowFileResult prints any message for the result and reports success, which becomes status 0
    // or 1.
    return ShowFileResult(result) ? 0 : 1;
}

int ImportJson(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    int status = 0;
    // One JSON input and an -o target are required.
    if (!Usable(a, "import-json SURVEY.json -o OUT.bhx", Output::Required, false, status)) return status;
    SurveyStore store;
    // Nothing is saved when the import fails.
    if (!ShowFileResult(ImportJsonFile(store, a.inputs[0]))) return 1;
    return Save(store, a.output);
}

int Open(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    int status = 0;
    // All inputs go to one open call, which merges them in argument order.
    if (!Usable(a, "open A.bhx [B.bhx ...] -o OUT.bhx", Output::Required, true, status)) return status;
    SurveyStore store;
    if (!ShowFileResult(OpenAnySurvey(store, a.inputs))) return 1;
    return Save(store, a.output);
}

int Export(const std::vector<std::string>& args) {
    // --csv: the drillhole tables for geology software into the folder after -o.
    std::vector<std::string> rest;
    // --csv is taken out before Parse, which would otherwise report it as an unknown option.
    bool csv = false;
    for (const std::string& arg : args) {
        if (arg == "--csv")
            csv = true;
        else
            rest.push_back(arg);
    }
    const Arguments a = Parse(rest);
    int status = 0;
    if (!Usable(a, "export IN.bhx -o OUT.xlsx | export IN.bhx -o FOLDER --csv", Output::Required, false, status))
        return status;
    SurveyStore store;
    if (!ShowFileResult(OpenAnySurvey(store, a.inputs))) return 1;
    // Without --csv the export is the same Save as in the other commands, the output name choosing
    // the format.
    if (!csv) return Save(store, a.output);
    // The CSV path recomputes the trajectory before the tables are written from the store.
    Recompute(store, SurveyChange::TrajectoryCommand);
    if (WriteGeologyTables(store, a.output)) return 0;
    Complain(Fill(QT_TRANSLATE_NOOP("Cli", "无法将表格写入 %1"), a.output));
    return 1;
}

int GroupPlot(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    int status = 0;
    // -o is optional here; without it the file goes to the default location.
    if (!Usable(a, "gpv IN.bhx [-o OUT.txt]", Output::Optional, false, status)) return status;
    // Set before the file is written, so its text is converted to the user's code set.
    std::setlocale(LC_CTYPE, "");  // the exchange file is in the user's code set
    SurveyStore store;
    if (!ShowFileResult(OpenAnySurvey(store, a.inputs))) return 1;
    Recompute(store, SurveyChange::TrajectoryCommand);
    const bool written =
        ShowFileResult(a.output.empty() ? WriteGroupPlotFile(store) : WriteGroupPlotFile(store, a.output));
    // Without -o the path actually written is reported on stderr, leaving stdout empty.
    if (written && a.output.empty()) std::fprintf(stderr, "%s\n", GroupPlotFilePath().c_str());
    return written ? 0 : 1;
}

// ---- dump -----------------------------------------------------------------------

// Appends JSON text for the store. Floats read back to the same float ("%.9g"),
// doubles to the same double ("%.17g"); non-finite values are the strings "nan",
// "inf" and "-inf".
class JsonOut {
public:
    // Collects the whole output; callers read it once the outer bracket is closed.
    std::string text;

    void Raw(const char* s) { text += s; }
    // Key writes its own separating comma, then marks the state so the value after the colon adds
    // none. Trace: after Open('{'), Key("a") writes "\"a\":" and Int(1) writes "1"; a later
    // Key("b") finds first_ false and writes a comma first.
    void Key(const char* key) {
        Comma();
        String(key);
        text += ':';
        first_ = true;  // the value that follows takes no comma
        afterKey_ = true;
    }
    // NaN and infinities go out as strings because JSON numbers cannot hold them.
    void Number(double v, const char* format) {
        Comma();
        if (std::isnan(v))
            text += "\"nan\"";
        else if (std::isinf(v))
            text += v > 0 ? "\"inf\"" : "\"-inf\"";
        else
            Append(format, v);
    }
    // Widening a float to double is exact, so nine significant digits still read back to the same
    // float.
    void Float(float v) { Number(v, "%.9g"); }
    void Double(double v) { Number(v, "%.17g"); }
    void Int(long long v) {
        Comma();
        text += std::to_string(v);
    }
    void Text(const std::string& utf8) {
        Comma();
        String(utf8.c_str());
    }
    // first_ is set so the first member or element inside the bracket gets no comma.
    void Open(char bracket) {
        Comma();
        text += bracket;
        first_ = true;
    }
    // Starts the next element of an array on a line of its own.
    void NextLine() {
        // In an array the first element gets only the newline and each later one ",\n".
        if (!first_) text += ',';
        text += '\n';
        first_ = true;
    }
    // first_ becomes false so a following sibling value is preceded by a comma.
    void Close(char bracket) {
        text += bracket;
        first_ = false;
    }

private:
    // Called by every value writer; afterKey_ keeps a comma out between a key's colon and its
    // value.
    void Comma() {
        if (!first_ && !afterKey_) text += ',';
        first_ = false;
        afterKey_ = false;
    }
    void Append(const char* format, double v) {
        // 64 bytes hold any "%.17g" double, whose longest form is about two dozen characters.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, v);
        text += buffer;
    }
    void String(const char* s) {
        text += '"';
        for (; *s != '\0'; ++s) {
            const auto c = static_cast<unsigned char>(*s);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
            } else if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                text += escape;
            } else {
                text += static_cast<char>(c);
            }
        }
        text += '"';
    }
    // true while nothing has been written yet at the current level.
    bool first_ = true;
    bool afterKey_ = false;
};

void IntField(JsonOut& out, const char* key, long long value) {
    out.Key(key);
    out.Int(value);
}

// Each pair becomes a key and a float value, in the order listed.
void FloatFields(JsonOut& out, std::initializer_list<std::pair<const char*, float>> fields) {
    for (const auto& [key, value] : fields) {
        out.Key(key);
        out.Float(value);
    }
}

// Positions and collars are doubles in full: a national-grid easting keeps its millimetres.
void DoubleFields(JsonOut& out, std::initializer_list<std::pair<const char*, double>> fields) {
    // "%.17g" keeps every bit of each double.
    for (const auto& [key, value] : fields) {
        out.Key(key);
        out.Double(value);
    }
}

// The time as an object holding its day value and its status.
void DumpTime(JsonOut& out, const OleTime& t) {
    out.Open('{');
    out.Key("dt");
    out.Double(t.dt);
    out.Key("status");
    out.Int(t.status);
    out.Close('}');
}

void DumpProbe(JsonOut& out, const ProbeRecord& r) {
    out.Open('{');
    IntField(out, "idx", r.idx);
    IntField(out, "flag", r.flag);
    FloatFields(out, {{"inc", r.inc},
                      {"azi", r.azi},
                      {"tmp", r.tmp},
                      {"GTF", r.GTF},
                      {"MTF", r.MTF},
                      {"DIP", r.DIP},
                      {"GT", r.GT},
                      {"MT", r.MT},
                      {"volt", r.volt},
                      {"depth", r.depth}});
    out.Key("time");
    DumpTime(out, r.time);
    // Positions and their offsets as doubles in full.
    DoubleFields(out, {{"x", r.x}, {"y", r.y}, {"z", r.z}, {"dx", r.dx}, {"dy", r.dy}, {"dz", r.dz}});
    IntField(out, "mark", r.mark);
    out.Close('}');
}

void DumpSync(JsonOut& out, const SyncRecord& r) {
    out.Open('{');
    IntField(out, "idx", r.idx);
    IntField(out, "flag", r.flag);
    IntField(out, "hole", r.hole);
    out.Key("time");
    DumpTime(out, r.time);
    IntField(out, "mark", r.mark);
    out.Close('}');
}

// Shared by the holeParams and holes entries, so both carry the same keys in the same order.
void DumpParamsFields(JsonOut& out, const HoleParams& p) {
    out.Key("name");
    // The name is held as UTF-16 and converted for the JSON text.
    out.Text(Utf16ToUtf8(p.name));
    FloatFields(out, {{"pbLen", p.pbLen}});
    DoubleFields(out, {{"e0", p.e0}, {"n0", p.n0}, {"d0", p.d0}});
    FloatFields(out, {{"x0", p.x0}, {"y0", p.y0}, {"z0", p.z0}, {"gi", p.gi}, {"dPos", p.dPos}, {"dDip", p.dDip}});
}

// Writes key:[...] with each item on a line of its own through NextLine; an empty vector gives
// "[]".
template <class T, class F>
void DumpList(JsonOut& out, const char* key, const std::vector<T>& items, F dumpOne) {
    out.Key(key);
    out.Open('[');
    for (const T& item : items) {
        out.NextLine();
        dumpOne(out, item);
    }
    out.Close(']');
}

// The survey, after how the open that read it went (its mode and file count).
std::string StoreJson(const SurveyStore& s, const LastOpen& opened) {
    // Fields come in a fixed order: open details, settings, raw records, parameter table, then the
    // computed holes.
    JsonOut out;
    out.Open('{');
    IntField(out, "fileMode", opened.mode);
    IntField(out, "openCount", opened.openCount);
    out.Key("crs");
    out.Text(CoordinateSystemText(s.m_settings.coordinateSystem));
    out.Key("method");
    // Any method other than minimum curvature is written as "mean-angle".
    out.Text(s.m_settings.method == TrajectoryMethod::MinimumCurvature ? "minimum-curvature" : "mean-angle");
    DumpList(out, "probeRecords", s.m_probeRecords, DumpProbe);
    DumpList(out, "syncRecords", s.m_syncRecords, DumpSync);
    // holeParams comes from ParameterTable(s), not from a stored member of the store.
    DumpList(out, "holeParams", ParameterTable(s), [](JsonOut& o, const HoleParams& p) {
        o.Open('{');
        DumpParamsFields(o, p);
        o.Close('}');
    });
    DumpList(out, "holes", s.m_holes, [](JsonOut& o, const HoleSurvey& h) {
        o.Open('{');
        DumpParamsFields(o, h.params());
        DoubleFields(o, {{"convergence", h.convergence}});
        o.Key("error");
        // error holds the text of the hole's refusal reason.
        o.Text(HoleRefusalText(h.refusal).toStdString());
        DumpList(o, "records", h.records, DumpProbe);
        o.Close('}');
    });
    out.Close('}');
    // A trailing newline so the output ends its last line.
    out.Raw("\n");
    return out.text;
}

int Dump(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    int status = 0;
    // dump takes exactly one input and no -o.
    if (!Usable(a, "dump IN.bhx|IN.json", Output::None, false, status)) return status;
    SurveyStore store;
    const OpenAnyResult opened = OpenAnySurvey(store, a.inputs);
    if (!ShowFileResult(opened)) return 1;
    // opened.opened carries the mode and file count of the open just made.
    const std::string text = StoreJson(store, opened.opened);
    // A short write, such as to a closed pipe, or a failed flush gives status 1.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// Each entry holds the name, usage, translated help and handler; the usage texts are the same
// strings the handlers pass to Usable.
std::vector<Command> FileCommands() {
    return {
        {"import-json", "import-json SURVEY.json -o OUT.bhx",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "如“打开Json文件”一样导入 JSON 测斜数据（组成钻孔并计算），然后保存；\n"
                              "      OUT.xlsx 或 OUT.xls 则导出为 Excel 工作表")),
         ImportJson},
        {"open", "open A.bhx [B.bhx ...] -o OUT.bhx",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "如“打开”一样打开数据文件，多个文件按顺序合并，然后保存结果\n"
                              "      （任一输入文件损坏或无法读取时命令失败，不写入任何文件）")),
         Open},
        {"export", "export IN.bhx -o OUT.xlsx | export IN.bhx -o FOLDER --csv",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "如“保存”一样以 Excel 文件名保存：每个有名称的钻孔一个工作表，然后是“初始参数”\n"
                              "      （.xls 文件名也写入 .xlsx 工作簿）；带 --csv 时将地质软件用的钻孔表格\n"
                              "      （collar.csv、survey.csv、lithology.csv）写入 FOLDER")),
         Export},
        {"gpv", "gpv IN.bhx [-o OUT.txt]",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "如“轨迹计算”：计算孔深和轨迹，然后写出群组图交换文件\n"
                              "      （使用本机字符集；不带 -o 时写到固定位置 $XDG_CACHE_HOME/sondara/gpv.txt）")),
         GroupPlot},
        {"dump", "dump IN.bhx|IN.json",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "以 JSON 格式在标准输出打印全部数据：每条记录、参数、钻孔及其拒算原因\n"
                              "      （读取测斜数据的命令都可用一个 .json 测斜数据文件代替 .bhx 文件）")),
         Dump},
    };
}

}  // namespace sondara::cli
