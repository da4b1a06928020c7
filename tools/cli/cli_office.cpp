// What the mine's survey office hands on, from the command line: acceptance verdicts
// against the design and the seam coverage of gas-drainage holes.

#include <QGuiApplication>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli_text.h"
#include "commands.h"
#include "core/acceptance.h"
#include "core/coverage.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "io/acceptance_rules.h"
#include "io/open_any.h"
#include "io/table_workbook.h"
#include "ui/common/file_messages.h"
#include "ui/drillsite/site_export.h"
#include "ui/report/acceptance_sheet.h"

namespace sondara::cli {
namespace {

using nlohmann::json;

// One positional input plus the valued options a command admits; json is set by the --json switch.
struct Options {
    std::string input;
    std::string output;  // after -o
    std::string rules;   // after --rules
    std::string radius;  // after --radius
    std::string area;    // after --area
    bool json = false;
    bool help = false;
    bool ok = true;
};

// valued lists the options that take a value for this command, and any other dashed argument is
// unknown. Accept passes {"--rules", "-o"}, so "--radius 3" given to accept is reported as an
// unknown option.
Options Parse(const std::vector<std::string>& args, std::initializer_list<const char*> valued) {
    Options o;
    // Maps an option name to the field that receives its value, or null when the name is not in
    // valued.
    const auto slot = [&](const std::string& name) -> std::string* {
        for (const char* v : valued) {
            if (name != v) continue;
            if (name == "-o") return &o.output;
            if (name == "--rules") return &o.rules;
            if (name == "--radius") return &o.radius;
            if (name == "--area") return &o.area;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (std::string* value = slot(a)) {
            // A missing value or a repeated option sets ok false.
            if (i + 1 == args.size() || !value->empty())
                o.ok = false;
            else
                *value = args[++i];
        } else if (a.size() > 1 && a[0] == '-' && !(std::isdigit(static_cast<unsigned char>(a[1])))) {
            // A dash followed by a digit skips this branch and is taken as a positional argument,
            // as a lone "-" is.
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "未知的选项“%1”"), a));
            o.ok = false;
        } else if (o.input.empty()) {
            // The first positional argument is the survey; any further one makes ok false.
            o.input = a;
        } else {
            o.ok = false;
        }
    }
    // With no input ok is false, but Usable checks help first, so "accept --help" still prints the
    // usage with status 0.
    if (o.input.empty()) o.ok = false;
    return o;
}

bool Usable(const Options& o, const char* usage, int& status) {
    if (o.help) {
        PrintUsage(stdout, usage);
        status = 0;
        return false;
    }
    if (!o.ok) {
        PrintUsage(stderr, usage);
        status = 1;
        return false;
    }
    return true;
}

// Opens one file and recomputes the trajectory; false when the open failed, its message already
// shown.
bool OpenComputed(SurveyStore& store, const std::string& path) {
    if (!ShowFileResult(OpenAnySurvey(store, {path}))) return false;
    Recompute(store, SurveyChange::TrajectoryCommand);
    return true;
}

// ---- accept ---------------------------------------------------------------------

const char* ReasonKey(AcceptanceFault f) {
    // Stable keys shared by the JSON and the text table; TooShallow is written as "depth".
    switch (f) {
        case AcceptanceFault::NotComputed:
            return "notComputed";
        case AcceptanceFault::LeftRight:
            return "leftRight";
        case AcceptanceFault::UpDown:
            return "upDown";
        case AcceptanceFault::Total:
            return "total";
        case AcceptanceFault::DesignDepthUnknown:
            return "designDepthUnknown";
        case AcceptanceFault::TooShallow:
            return "depth";
        case AcceptanceFault::CollarInclination:
            return "collarInclination";
        case AcceptanceFault::CollarAzimuth:
            return "collarAzimuth";
        case AcceptanceFault::CollarOffset:
            return "collarOffset";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::string RulesProblemText(const RulesReading& r, const std::string& path) {
    // One message per reading problem, each led by the rules file path; None gives an empty
    // string.
    switch (r.problem) {
        case RulesProblem::None:
            return {};
        case RulesProblem::Unreadable:
            return Fill(QT_TRANSLATE_NOOP("Cli", "%1：无法读取"), path);
        case RulesProblem::NotJson:
            return Fill(QT_TRANSLATE_NOOP("Cli", "%1：不是 JSON"), path);
        case RulesProblem::NotAnObject:
            return Fill(QT_TRANSLATE_NOOP("Cli", "%1：不是由限值组成的 JSON 对象"), path);
        case RulesProblem::UnknownKey:
            // The message lists the accepted limit names after the unknown key.
            return Fill(QT_TRANSLATE_NOOP("Cli",
                                          "%1：未知的限值“%2”（maxLeftRight、maxUpDown、maxTotal、minDepthFraction、"
                                          "maxCollarInclination、maxCollarAzimuth、"
                                          "maxCollarOffset、designCollars）"),
                        path, r.key);
        case RulesProblem::NotANumber:
            return Fill(QT_TRANSLATE_NOOP("Cli", "%1：“%2”不是数字"), path, r.key);
        case RulesProblem::OutOfRange:
            return Fill(QT_TRANSLATE_NOOP("Cli", "%1：“%2”超出范围"), path, r.key);
    }
    return {};
}

// One object per hole; reasons is an array of ReasonKey strings.
json VerdictsJson(const std::vector<HoleVerdict>& verdicts) {
    json holes = json::array();
    for (const HoleVerdict& v : verdicts) {
        json reasons = json::array();
        for (const AcceptanceReason& r : v.reasons) reasons.push_back(ReasonKey(r.fault));
        holes.push_back({{"name", Utf16ToUtf8(v.name)},
                         {"verdict", v.pass ? "pass" : "fail"},
                         {"reasons", reasons},
                         {"endLeftRight", v.endLeftRight},
                         {"endUpDown", v.endUpDown},
                         {"endTotal", v.endTotal},
                         {"depth", v.depth},
                         {"designDepth", v.designDepth}});
        // collarOffset is added only when the verdict carries one.
        if (v.collarOffset) holes.back()["collarOffset"] = *v.collarOffset;
    }
    return json{{"holes", holes}};
}

// `text` padded with spaces to `width` terminal columns, a wide (CJK) character taking
// two; on the left for a negative width, as printf's "%-12s".
std::string Column(const std::string& text, int width) {
    // Counts terminal columns, where printf widths would count bytes. Example: "钻孔" at width -12
    // is two wide characters, 4 columns, so 8 spaces follow it.
    int columns = 0;
    for (char16_t c : Utf8ToUtf16(text)) {
        // A surrogate pair is counted once, through its first half, which falls outside the wide
        // ranges and so adds one column.
        if ((c & 0xFC00) == 0xDC00) continue;  // the second half of a pair
        columns += (c >= 0x1100 && (c <= 0x115F || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                                    (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60)))
                       ? 2
                       : 1;
    }
    // No padding when the text is already as wide or wider; it is never cut.
    const std::string pad(static_cast<std::size_t>(std::max(0, std::abs(width) - columns)), ' ');
    return width < 0 ? text + pad : pad + text;
}

void PrintVerdicts(const std::vector<HoleVerdict>& verdicts) {
    // Header widths match the row format below so the columns line up.
    std::printf("%s %s %s %s %s %s %s  %s\n", Column(Tr(QT_TRANSLATE_NOOP("Cli", "钻孔")), -12).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "结论")), -7).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "左右")), 9).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "上下")), 9).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "总偏差")), 9).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "孔深")), 9).c_str(),
                Column(Tr(QT_TRANSLATE_NOOP("Cli", "设计孔深")), 9).c_str(),
                Tr(QT_TRANSLATE_NOOP("Cli", "原因")).c_str());
    for (const HoleVerdict& v : verdicts) {
        std::string reasons;
        // Reason keys are joined with commas and no spaces.
        for (const AcceptanceReason& r : v.reasons)
            reasons += std::string(reasons.empty() ? "" : ",") + ReasonKey(r.fault);
        std::printf(
            "%s %s %9.3f %9.3f %9.3f %9.2f %9.2f  %s\n", Column(Utf16ToUtf8(v.name), -12).c_str(),
            Column(Tr(v.pass ? QT_TRANSLATE_NOOP("Cli", "合格") : QT_TRANSLATE_NOOP("Cli", "不合格")), -7).c_str(),
            v.endLeftRight, v.endUpDown, v.endTotal, v.depth, v.designDepth, reasons.c_str());
    }
}

// Only s is lowered, so tail must be given in lower case; "SHEET.PDF" ends with ".pdf".
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    std::string end = s.substr(s.size() - t.size());
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == t;
}

// The sheet as a workbook or, for any other name, a PDF.
bool WriteSheet(const std::string& path, const SheetTable& table) {
    if (EndsWith(path, ".xlsx")) return WriteTableWorkbook(path, Tr(QT_TRANSLATE_NOOP("Cli", "验收单")), table);
    // The Qt application held in app stays alive while the PDF is written.
    const auto app = StartQt();
    return WriteAcceptancePdf(QString::fromStdString(path), table);
}

int Accept(const std::vector<std::string>& args) {
    const Options o = Parse(args, {"--rules", "-o"});
    int status = 0;
    if (!Usable(o, "accept SURVEY [--rules RULES.json] [--json] [-o SHEET.pdf|SHEET.xlsx]", status)) return status;
    // The name is checked before the survey is opened, so a bad -o fails without reading anything.
    if (!o.output.empty() && !EndsWith(o.output, ".xlsx") && !EndsWith(o.output, ".pdf")) {
        Complain(Tr(QT_TRANSLATE_NOOP("Cli", "验收单只能写成 .pdf 或 .xlsx")));
        return 1;
    }
    SurveyStore store;
    if (!OpenComputed(store, o.input)) return 1;
    // Limits default to those stored with the survey.
    AcceptanceRules rules = store.m_settings.acceptance;
    if (!o.rules.empty()) {
        const RulesReading r = ReadAcceptanceRulesFile(o.rules);
        if (!r.ok()) {
            Complain(RulesProblemText(r, o.rules));
            return 1;
        }
        // A rules file replaces every limit of the survey's own.
        rules = r.rules;
        // Design collars are the survey's own unless the rules bring a design sheet.
        if (rules.designCollars.empty()) rules.designCollars = store.m_settings.acceptance.designCollars;
    }
    const std::vector<HoleVerdict> verdicts = JudgeSurvey(store, rules);
    if (!o.output.empty()) {
        const DrainageSetup& drainage = store.m_settings.drainage;
        std::optional<SeamCoverage> coverage;
        // Coverage goes on the sheet only when the survey's drainage setup has a positive radius
        // and a control area; otherwise null is passed.
        if (drainage.radius > 0 && !drainage.controlArea.empty()) coverage = ComputeCoverage(store, drainage);
        const SheetTable table =
            AcceptanceTable(verdicts, rules, store.m_settings.labels, coverage ? &*coverage : nullptr);
        // When the sheet cannot be written nothing goes to stdout and the status is 1.
        if (!WriteSheet(o.output, table)) {
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "无法写入 %1"), o.output));
            return 1;
        }
    }
    // Verdicts are printed whether or not a sheet was asked for; the status is 0 whether holes
    // pass or fail.
    if (o.json)
        std::printf("%s\n", VerdictsJson(verdicts).dump(1).c_str());
    else
        PrintVerdicts(verdicts);
    return 0;
}

// ---- coverage -------------------------------------------------------------------

std::optional<double> Number(const std::string& text) {
    // Accepts only a whole finite number: "2.5" gives 2.5, while "2.5m", "" and "inf" give
    // nothing.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Each message names the option to change.
std::string CoverageProblemText(CoverageProblem p) {
    switch (p) {
        case CoverageProblem::None:
            return {};
        case CoverageProblem::RadiusNotPositive:
            return Tr(QT_TRANSLATE_NOOP("Cli", "抽采半径必须大于 0（--radius）"));
        case CoverageProblem::AreaTooFewVertices:
            return Tr(QT_TRANSLATE_NOOP("Cli", "控制范围至少需要三个顶点（--area）"));
        case CoverageProblem::AreaNotSimple:
            return Tr(QT_TRANSLATE_NOOP("Cli", "控制范围自相交或未围成区域（--area）"));
    }
    return {};
}

json CoverageJson(const SeamCoverage& c) {
    json zones = json::array();
    for (const BlindZone& z : c.blindZones) {
        // centroid is written as [east, north].
        zones.push_back({{"area", z.area}, {"centroid", {z.centroid.east, z.centroid.north}}});
    }
    return json{{"controlArea", c.controlArea},
                {"coveredArea", c.coveredArea},
                {"blindArea", c.blindArea},
                {"blindZones", zones}};
}

void PrintCoverage(const SeamCoverage& c) {
    // Areas in square metres with two decimals.
    const auto area = [](double m2) { return QString::number(m2, 'f', 2).toStdString(); };
    std::printf("%s\n", Fill(QT_TRANSLATE_NOOP("Cli", "控制范围  %1 m2"), area(c.controlArea)).c_str());
    std::printf("%s", Fill(QT_TRANSLATE_NOOP("Cli", "覆盖      %1 m2"), area(c.coveredArea)).c_str());
    // The share is skipped for a zero control area, which avoids dividing by zero; 150 covered of
    // 200 m2 prints " (75.0 %)".
    if (c.controlArea > 0) std::printf(" (%.1f %%)", 100 * c.coveredArea / c.controlArea);
    std::printf("\n%s\n", Fill(QT_TRANSLATE_NOOP("Cli", "空白带    %1 m2，共 %2 处"), area(c.blindArea),
                               std::to_string(c.blindZones.size()))
                              .c_str());
    for (const BlindZone& z : c.blindZones) {
        std::printf("  %s\n", Fill(QT_TRANSLATE_NOOP("Cli", "%1 m2，中心 %2, %3"), area(z.area),
                                   QString::number(z.centroid.east, 'f', 3).toStdString(),
                                   QString::number(z.centroid.north, 'f', 3).toStdString())
                                  .c_str());
    }
}

int Coverage(const std::vector<std::string>& args) {
    // coverage admits --radius, --area and -o; --rules here is an unknown option.
    const Options o = Parse(args, {"--radius", "--area", "-o"});
    int status = 0;
    const char* usage =
        "coverage SURVEY [--radius R] [--area \"E1,N1 E2,N2 ...\"] [--json] [-o PLAN.png|.pdf|.svg|.dxf]";
    if (!Usable(o, usage, status)) return status;
    // The plan name is checked before opening; ExportFormatFor picks the format from it.
    if (!o.output.empty() && !ExportFormatFor(QString::fromStdString(o.output))) {
        Complain(Tr(QT_TRANSLATE_NOOP("Cli", "平面图只能写成 .png、.pdf、.svg 或 .dxf")));
        return 1;
    }
    SurveyStore store;
    if (!OpenComputed(store, o.input)) return 1;
    // Each given option replaces only its own part of the survey's drainage setup.
    DrainageSetup setup = store.m_settings.drainage;
    if (!o.radius.empty()) {
        // Number accepts negatives; a radius not above 0 comes back from ComputeCoverage as a
        // problem below.
        const auto r = Number(o.radius);
        if (!r) {
            Complain(Tr(QT_TRANSLATE_NOOP("Cli", "--radius 应为以米计的数字")));
            return 1;
        }
        setup.radius = *r;
    }
    if (!o.area.empty()) {
        // The vertex count and shape are checked later by ComputeCoverage, not here.
        const auto vertices = ParsePlanVertices(o.area);
        if (!vertices) {
            Complain(Tr(QT_TRANSLATE_NOOP("Cli", "--area 的顶点应写作“E1,N1 E2,N2 ...”")));
            return 1;
        }
        setup.controlArea = *vertices;
    }
    const SeamCoverage c = ComputeCoverage(store, setup);
    if (c.problem != CoverageProblem::None) {
        Complain(CoverageProblemText(c.problem));
        return 1;
    }
    if (!o.output.empty()) {
        // The setup is written back to the store so the plan shows the same radius and area as the
        // printed figures.
        store.m_settings.drainage = setup;
        const auto app = StartQt();
        // An empty string means the plan was written; otherwise it holds the message.
        const QString why = ExportSiteView(SiteFromSurvey(store), SiteViewKind::Plan, SiteViewOptions{},
                                           QSize(1600, 1200), QString::fromStdString(o.output));
        if (!why.isEmpty()) {
            Complain(why.toStdString());
            return 1;
        }
    }
    // Printed after any plan is written; status 0 however much area is left blind.
    if (o.json)
        std::printf("%s\n", CoverageJson(c).dump(1).c_str());
    else
        PrintCoverage(c);
    return 0;
}

}  // namespace

// Registers accept and coverage with their usage, help and handler.
std::vector<Command> OfficeCommands() {
    return {
        {"accept", "accept SURVEY [--rules RULES.json] [--json] [-o SHEET.pdf|SHEET.xlsx]",
         Tr(QT_TRANSLATE_NOOP("Cli", "按验收限值（测斜数据自带的，或 RULES.json 中的）判定每个钻孔；-o 写出验收单")),
         Accept},
        {"coverage", "coverage SURVEY [--radius R] [--area \"E1,N1 E2,N2 ...\"] [--json] [-o PLAN.png|.pdf|.svg|.dxf]",
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "控制范围内各孔抽采范围对煤层的覆盖，以及剩下的空白带；\n"
                              "      -o 连同它们绘制平面图（DXF 图层：CONTROL-AREA、COVERED、BLIND、BLIND-AREA）")),
         Coverage},
    };
}

}  // namespace sondara::cli
