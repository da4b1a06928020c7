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

Options Parse(const std::vector<std::string>& args, std::initializer_list<const char*> valued) {
    Options o;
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
            if (i + 1 == args.size() || !value->empty())
                o.ok = false;
            else
                *value = args[++i];
        } else if (a.size() > 1 && a[0] == '-' && !(std::isdigit(static_cast<unsigned char>(a[1])))) {
            std::fprintf(stderr, "sondara-cli: unknown option '%s'\n", a.c_str());
            o.ok = false;
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            o.ok = false;
        }
    }
    if (o.input.empty()) o.ok = false;
    return o;
}

bool Usable(const Options& o, const char* usage, int& status) {
    if (o.help) {
        std::printf("usage: sondara-cli %s\n", usage);
        status = 0;
        return false;
    }
    if (!o.ok) {
        std::fprintf(stderr, "usage: sondara-cli %s\n", usage);
        status = 1;
        return false;
    }
    return true;
}

bool OpenComputed(SurveyStore& store, const std::string& path) {
    if (!ShowFileResult(OpenAnySurvey(store, {path}))) return false;
    Recompute(store, SurveyChange::TrajectoryCommand);
    return true;
}

// ---- accept ---------------------------------------------------------------------

const char* ReasonKey(AcceptanceFault f) {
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
    return "";
}

std::string RulesProblemText(const RulesReading& r, const std::string& path) {
    switch (r.problem) {
        case RulesProblem::None:
            return {};
        case RulesProblem::Unreadable:
            return path + ": cannot be read";
        case RulesProblem::NotJson:
            return path + ": not JSON";
        case RulesProblem::NotAnObject:
            return path + ": not a JSON object of limits";
        case RulesProblem::UnknownKey:
            return path + ": unknown limit \"" + r.key +
                   "\" (maxLeftRight, maxUpDown, maxTotal, minDepthFraction, maxCollarInclination, maxCollarAzimuth, "
                   "maxCollarOffset, designCollars)";
        case RulesProblem::NotANumber:
            return path + ": \"" + r.key + "\" is not a number";
        case RulesProblem::OutOfRange:
            return path + ": \"" + r.key + "\" is out of range";
    }
    return {};
}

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
        if (v.collarOffset) holes.back()["collarOffset"] = *v.collarOffset;
    }
    return json{{"holes", holes}};
}

void PrintVerdicts(const std::vector<HoleVerdict>& verdicts) {
    std::printf("%-12s %-7s %9s %9s %9s %9s %9s  %s\n", "hole", "verdict", "LR", "UD", "total", "depth", "design",
                "reasons");
    for (const HoleVerdict& v : verdicts) {
        std::string reasons;
        for (const AcceptanceReason& r : v.reasons)
            reasons += std::string(reasons.empty() ? "" : ",") + ReasonKey(r.fault);
        std::printf("%-12s %-7s %9.3f %9.3f %9.3f %9.2f %9.2f  %s\n", Utf16ToUtf8(v.name).c_str(),
                    v.pass ? "pass" : "fail", v.endLeftRight, v.endUpDown, v.endTotal, v.depth, v.designDepth,
                    reasons.c_str());
    }
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    std::string end = s.substr(s.size() - t.size());
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == t;
}

// The sheet as a workbook or, for any other name, a PDF.
bool WriteSheet(const std::string& path, const SheetTable& table) {
    if (EndsWith(path, ".xlsx")) return WriteTableWorkbook(path, "验收单", table);
    const auto app = StartQt();
    return WriteAcceptancePdf(QString::fromStdString(path), table);
}

int Accept(const std::vector<std::string>& args) {
    const Options o = Parse(args, {"--rules", "-o"});
    int status = 0;
    if (!Usable(o, "accept SURVEY [--rules RULES.json] [--json] [-o SHEET.pdf|SHEET.xlsx]", status)) return status;
    if (!o.output.empty() && !EndsWith(o.output, ".xlsx") && !EndsWith(o.output, ".pdf")) {
        std::fprintf(stderr, "sondara-cli: the acceptance sheet is written as .pdf or .xlsx\n");
        return 1;
    }
    SurveyStore store;
    if (!OpenComputed(store, o.input)) return 1;
    AcceptanceRules rules = store.m_settings.acceptance;
    if (!o.rules.empty()) {
        const RulesReading r = ReadAcceptanceRulesFile(o.rules);
        if (!r.ok()) {
            std::fprintf(stderr, "sondara-cli: %s\n", RulesProblemText(r, o.rules).c_str());
            return 1;
        }
        rules = r.rules;
        // Design collars are the survey's own unless the rules bring a design sheet.
        if (rules.designCollars.empty()) rules.designCollars = store.m_settings.acceptance.designCollars;
    }
    const std::vector<HoleVerdict> verdicts = JudgeSurvey(store, rules);
    if (!o.output.empty()) {
        const DrainageSetup& drainage = store.m_settings.drainage;
        std::optional<SeamCoverage> coverage;
        if (drainage.radius > 0 && !drainage.controlArea.empty()) coverage = ComputeCoverage(store, drainage);
        const SheetTable table =
            AcceptanceTable(verdicts, rules, store.m_settings.labels, coverage ? &*coverage : nullptr);
        if (!WriteSheet(o.output, table)) {
            std::fprintf(stderr, "sondara-cli: cannot write %s\n", o.output.c_str());
            return 1;
        }
    }
    if (o.json)
        std::printf("%s\n", VerdictsJson(verdicts).dump(1).c_str());
    else
        PrintVerdicts(verdicts);
    return 0;
}

// ---- coverage -------------------------------------------------------------------

std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

const char* CoverageProblemText(CoverageProblem p) {
    switch (p) {
        case CoverageProblem::None:
            return "";
        case CoverageProblem::RadiusNotPositive:
            return "the drainage radius must be above 0 (--radius)";
        case CoverageProblem::AreaTooFewVertices:
            return "the control area needs three vertices at least (--area)";
        case CoverageProblem::AreaNotSimple:
            return "the control area crosses itself or encloses nothing (--area)";
    }
    return "";
}

json CoverageJson(const SeamCoverage& c) {
    json zones = json::array();
    for (const BlindZone& z : c.blindZones) {
        zones.push_back({{"area", z.area}, {"centroid", {z.centroid.east, z.centroid.north}}});
    }
    return json{{"controlArea", c.controlArea},
                {"coveredArea", c.coveredArea},
                {"blindArea", c.blindArea},
                {"blindZones", zones}};
}

void PrintCoverage(const SeamCoverage& c) {
    std::printf("control area  %.2f m2\ncovered       %.2f m2", c.controlArea, c.coveredArea);
    if (c.controlArea > 0) std::printf(" (%.1f %%)", 100 * c.coveredArea / c.controlArea);
    std::printf("\nblind         %.2f m2 in %zu zones\n", c.blindArea, c.blindZones.size());
    for (const BlindZone& z : c.blindZones) {
        std::printf("  %.2f m2 around %.3f, %.3f\n", z.area, z.centroid.east, z.centroid.north);
    }
}

int Coverage(const std::vector<std::string>& args) {
    const Options o = Parse(args, {"--radius", "--area", "-o"});
    int status = 0;
    const char* usage =
        "coverage SURVEY [--radius R] [--area \"E1,N1 E2,N2 ...\"] [--json] [-o PLAN.png|.pdf|.svg|.dxf]";
    if (!Usable(o, usage, status)) return status;
    if (!o.output.empty() && !ExportFormatFor(QString::fromStdString(o.output))) {
        std::fprintf(stderr, "sondara-cli: the plan is written as .png, .pdf, .svg or .dxf\n");
        return 1;
    }
    SurveyStore store;
    if (!OpenComputed(store, o.input)) return 1;
    DrainageSetup setup = store.m_settings.drainage;
    if (!o.radius.empty()) {
        const auto r = Number(o.radius);
        if (!r) {
            std::fprintf(stderr, "sondara-cli: --radius takes a number of metres\n");
            return 1;
        }
        setup.radius = *r;
    }
    if (!o.area.empty()) {
        const auto vertices = ParsePlanVertices(o.area);
        if (!vertices) {
            std::fprintf(stderr, "sondara-cli: --area takes vertices as \"E1,N1 E2,N2 ...\"\n");
            return 1;
        }
        setup.controlArea = *vertices;
    }
    const SeamCoverage c = ComputeCoverage(store, setup);
    if (c.problem != CoverageProblem::None) {
        std::fprintf(stderr, "sondara-cli: %s\n", CoverageProblemText(c.problem));
        return 1;
    }
    if (!o.output.empty()) {
        store.m_settings.drainage = setup;
        const auto app = StartQt();
        const QString why = ExportSiteView(SiteFromSurvey(store), SiteViewKind::Plan, SiteViewOptions{},
                                           QSize(1600, 1200), QString::fromStdString(o.output));
        if (!why.isEmpty()) {
            std::fprintf(stderr, "sondara-cli: %s\n", why.toStdString().c_str());
            return 1;
        }
    }
    if (o.json)
        std::printf("%s\n", CoverageJson(c).dump(1).c_str());
    else
        PrintCoverage(c);
    return 0;
}

}  // namespace

std::vector<Command> OfficeCommands() {
    return {
        {"accept", "accept SURVEY [--rules RULES.json] [--json] [-o SHEET.pdf|SHEET.xlsx]",
         "judges each hole against the acceptance limits (the survey's own, or those of RULES.json); -o writes the "
         "sheet",
         Accept},
        {"coverage", "coverage SURVEY [--radius R] [--area \"E1,N1 E2,N2 ...\"] [--json] [-o PLAN.png|.pdf|.svg|.dxf]",
         "seam coverage of the holes' drainage areas in a control area, and the blind zones left;\n"
         "      -o draws the plan with them (DXF: layers CONTROL-AREA, COVERED, BLIND, BLIND-AREA)",
         Coverage},
    };
}

}  // namespace sondara::cli
