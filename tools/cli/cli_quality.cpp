// sondara-cli qa: the quality checks of a survey, as text or as JSON for scripts.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_text.h"
#include "commands.h"
#include "core/quality/survey_quality.h"
#include "core/text.h"
#include "io/open_any.h"
#include "ui/common/file_messages.h"
#include "ui/common/quality_text.h"

namespace sondara::cli {
namespace {

using nlohmann::json;

// Printed for --help and for a wrong input count.
const char kUsage[] =
    "qa SURVEY [--json] [--gravity-tolerance G] [--field-tolerance FRACTION] [--dip-tolerance DEGREES] "
    "[--dogleg-limit DEGREES_PER_30M] [--angle-noise DEGREES]";

// The tolerance options, each taking a number that is not negative.
bool ParseTolerance(const std::string& name, const std::string& text, QualityOptions& o) {
    // Picks the QualityOptions field from the option name; an unknown name gives null and so
    // false.
    double* target = name == "--gravity-tolerance" ? &o.field.gravity
                     : name == "--field-tolerance" ? &o.field.fieldFraction
                     : name == "--dip-tolerance"   ? &o.field.dipDegrees
                     : name == "--dogleg-limit"    ? &o.doglegLimit
                     : name == "--angle-noise"     ? &o.angleNoiseDegrees
                                                   : nullptr;
    if (!target) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Rejects empty or partly numeric text, negatives, NaN (for which value >= 0 is false) and
    // infinities: "0.5" is taken, "-1", "1x" and "inf" are not.
    if (text.empty() || *end || !(value >= 0) || !std::isfinite(value)) return false;
    *target = value;
    return true;
}

// Names written as the clock verdict in the JSON.
const char* VerdictName(ClockOffsetVerdict v) {
    switch (v) {
        case ClockOffsetVerdict::Clear:
            return "clear";
        case ClockOffsetVerdict::NoStillPeriods:
            return "noStillPeriods";
        case ClockOffsetVerdict::TooFewKeyPresses:
            return "tooFewKeyPresses";
        case ClockOffsetVerdict::FewInStill:
            return "fewInStill";
        case ClockOffsetVerdict::Ambiguous:
            return "ambiguous";
    }
    return "";
}

// JSON has no NaN or infinity, so such values become null.
json Number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

json Point(const EastNorthUp& p) { return {{"e", Number(p.e)}, {"n", Number(p.n)}, {"d", Number(p.d)}}; }

// Each set bit adds its name, in the order gravity, field, dip, dogleg.
json Flags(unsigned flags) {
    json names = json::array();
    if (flags & kFlagGravity) names.push_back("gravity");
    if (flags & kFlagField) names.push_back("field");
    if (flags & kFlagDip) names.push_back("dip");
    if (flags & kFlagDogleg) names.push_back("dogleg");
    return names;
}

// The still period's bounds are linear seconds, turned back into OLE time for the text.
json RodKey(const RodKeyFinding& f) {
    json j = {{"hole", f.hole},
              {"holeNumber", f.holeNumber},
              {"time", FindingTimeText(OleTimeFromLinearSeconds(f.still.start))},
              {"stillEnd", FindingTimeText(OleTimeFromLinearSeconds(f.still.end))},
              {"firstAffectedStation", f.firstAffected},
              {"affectedStations", f.affected}};
    // A missed rod carries the key time proposed for it, an extra one the time of the key that was
    // recorded.
    if (f.fault == RodKeyFault::Missed)
        j["proposedKeyTime"] = FindingTimeText(f.key.time);
    else
        j["keyTime"] = FindingTimeText(f.key.time);
    return j;
}

json ReportJson(const QualityReport& r, const SurveyStore& store, const QualityOptions& o) {
    json j;
    // To the millisecond: more digits are only the rounding of the dates.
    j["clockOffsetSeconds"] = r.clock.clear() ? json(std::round(r.clock.offsetSeconds * 1000) / 1000) : json(nullptr);
    j["clockOffset"] = {{"verdict", VerdictName(r.clock.verdict)},    {"confidence", r.clock.confidence},
                        {"keyPresses", r.clock.keyPresses},           {"inStill", r.clock.inStill},
                        {"inStillAsRecorded", r.clock.inStillAtZero}, {"worthApplying", r.ClockOffsetWorthApplying(o)}};
    j["stillPeriods"] = r.stillPeriods.size();
    j["syncRecords"] = r.syncRecords;
    j["unpairedSyncRecords"] = r.unpairedSyncRecords;
    // Both arrays exist even when empty, so scripts can read them without checking.
    j["missedRods"] = json::array();
    j["extraRods"] = json::array();
    for (const RodKeyFinding& f : r.rodKeys)
        j[f.fault == RodKeyFault::Missed ? "missedRods" : "extraRods"].push_back(RodKey(f));
    j["holes"] = json::array();
    for (const HoleQuality& h : r.holes) {
        // h.hole indexes store.m_holes, and each station's depth is read from that hole's records.
        const HoleSurvey& hole = store.m_holes[h.hole];
        json stations = json::array();
        for (const StationQuality& s : h.stations) {
            stations.push_back({{"station", s.station},
                                {"record", s.record},
                                {"depth", Number(hole.records[s.record].depth)},
                                {"dogleg", s.dogleg ? Number(*s.dogleg) : json(nullptr)},
                                {"flags", Flags(s.flags)}});
        }
        // null when the hole has no method comparison.
        json method = nullptr;
        if (h.method) {
            method = {{"meanAngleEnd", Point(h.method->meanAngleEnd)},
                      {"minimumCurvatureEnd", Point(h.method->minimumCurvatureEnd)},
                      {"distance", Number(h.method->distance)},
                      {"length", Number(h.method->length)}};
        }
        j["holes"].push_back({{"hole", h.hole},
                              {"name", Utf16ToUtf8(hole.name)},
                              {"flaggedStations", h.flagged},
                              {"stations", stations},
                              {"method", method}});
    }
    // The tolerances in effect, defaults included, so the output shows what the findings were
    // judged against.
    j["tolerances"] = {{"gravity", o.field.gravity},
                       {"fieldFraction", o.field.fieldFraction},
                       {"dipDegrees", o.field.dipDegrees},
                       {"doglegPer30m", o.doglegLimit},
                       {"angleNoiseDegrees", o.angleNoiseDegrees},
                       {"clockWarnSeconds", o.clockWarnSeconds}};
    j["findings"] = r.FindingCount(o);
    return j;
}

int Qa(const std::vector<std::string>& args) {
    bool asJson = false;
    std::vector<std::string> inputs;
    QualityOptions options;
    // Arguments are read in order; --help returns at once, even when a later argument is wrong.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            PrintUsage(stdout, kUsage);
            return 0;
        }
        if (a == "--json")
            asJson = true;
        else if (a == "--gravity-tolerance" || a == "--field-tolerance" || a == "--dip-tolerance" ||
                 a == "--dogleg-limit" || a == "--angle-noise") {
            // The next argument is taken as the value even if it starts with a dash, so "-1"
            // reaches ParseTolerance and is rejected there.
            if (i + 1 == args.size() || !ParseTolerance(a, args[++i], options)) {
                Complain(Fill(QT_TRANSLATE_NOOP("Cli", "%1 后应为不小于 0 的数字"), a));
                return 1;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "未知的选项“%1”"), a));
            return 1;
        } else
            inputs.push_back(a);
    }
    // Exactly one survey is required.
    if (inputs.size() != 1) {
        PrintUsage(stderr, kUsage);
        return 1;
    }
    SurveyStore store;
    if (!ShowFileResult(OpenAnySurvey(store, inputs))) return 1;
    const QualityReport report = CheckSurveyQuality(store, options);
    // In JSON mode only the report object is printed.
    if (asJson) {
        std::printf("%s\n", ReportJson(report, store, options).dump(1).c_str());
        return 0;
    }
    std::printf("%s\n", QualitySummaryText(report, options).c_str());
    for (const std::string& line : QualityFindingLines(report, store, options)) std::printf("%s\n", line.c_str());
    // Method comparisons are printed only for holes that have one.
    for (const HoleQuality& h : report.holes) {
        if (h.method) std::printf("%s\n", MethodComparisonText(h, store).c_str());
    }
    // Status 0 however many findings there are; only argument and open errors give 1.
    return 0;
}

}  // namespace

std::vector<Command> QualityCommands() {
    return {
        {"qa", kUsage,
         Tr(QT_TRANSLATE_NOOP("Cli", "测斜数据质量检查：时钟偏差、漏记和多记钻杆、场值、狗腿度（--json 供脚本使用）")),
         Qa}};
}

}  // namespace sondara::cli
