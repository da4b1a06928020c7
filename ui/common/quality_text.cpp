#include "quality_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/text.h"
#include "ui/common/tr_text.h"

namespace sondara {

namespace {

constexpr char kContext[] = "QualityText";

std::string Tr(const char* source) { return TrText(kContext, source); }

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string HoleLabel(const SurveyStore& store, int hole) {
    if (hole >= 0 && hole < static_cast<int>(store.m_holes.size()) && !store.m_holes[hole].name.empty())
        return Utf16ToUtf8(store.m_holes[hole].name);
    return Format(Tr(QT_TRANSLATE_NOOP("QualityText", "孔号%d")).c_str(), hole);
}

const char* NoEstimateReason(ClockOffsetVerdict v) {
    switch (v) {
        case ClockOffsetVerdict::Clear:
            return "";
        case ClockOffsetVerdict::NoStillPeriods:
            return QT_TRANSLATE_NOOP("QualityText", "探管数据中没有静止段");
        case ClockOffsetVerdict::TooFewKeyPresses:
            return QT_TRANSLATE_NOOP("QualityText", "静止段附近的同步器记录太少");
        case ClockOffsetVerdict::FewInStill:
            return QT_TRANSLATE_NOOP("QualityText", "任何偏差下落在静止段内的钻杆记录都不足一半");
        case ClockOffsetVerdict::Ambiguous:
            return QT_TRANSLATE_NOOP("QualityText", "相差一根钻杆以上的另一偏差几乎同样吻合");
    }
    return "";
}

}  // namespace

std::string StationFindingText(const SurveyStore& store, const HoleQuality& hole, const StationQuality& s,
                               const QualityOptions& options) {
    const ProbeRecord& r = store.m_holes[hole.hole].records[s.record];
    std::string line = Format(Tr(QT_TRANSLATE_NOOP("QualityText", "%s 第%d测点（深度 %.2f m）：")).c_str(),
                              HoleLabel(store, hole.hole).c_str(), s.station + 1, r.depth);
    std::string parts;
    auto add = [&](const std::string& part) {
        parts += (parts.empty() ? "" : Tr(QT_TRANSLATE_NOOP("QualityText", "；"))) + part;
    };
    if (s.flags & kFlagGravity)
        add(Format(Tr(QT_TRANSLATE_NOOP("QualityText", "总重力 %.3f 超出 1±%.3f")).c_str(), r.GT,
                   options.field.gravity));
    if (s.flags & kFlagField)
        add(Format(Tr(QT_TRANSLATE_NOOP("QualityText", "总磁场 %.4f 偏离本孔中值")).c_str(), r.MT));
    if (s.flags & kFlagDip)
        add(Format(Tr(QT_TRANSLATE_NOOP("QualityText", "磁倾角 %.2f° 偏离本孔中值")).c_str(), SignedDip(r.DIP)));
    if (s.flags & kFlagDogleg)
        add(Format(Tr(QT_TRANSLATE_NOOP("QualityText", "狗腿度 %.2f°/30m 超过 %.1f°/30m")).c_str(),
                   s.dogleg.value_or(0), options.doglegLimit));
    return line + parts;
}

std::string RodKeyFindingText(const SurveyStore& store, const RodKeyFinding& f) {
    const std::string hole = HoleLabel(store, f.hole);
    const std::string at = FindingTimeText(OleTimeFromLinearSeconds(f.still.start));
    const bool missed = f.fault == RodKeyFault::Missed;
    std::string line =
        missed
            ? Format(Tr(QT_TRANSLATE_NOOP("QualityText", "%s 漏记钻杆：%s 起的静止段没有同步器记录")).c_str(),
                     hole.c_str(), at.c_str())
            : Format(Tr(QT_TRANSLATE_NOOP("QualityText", "%s 多记钻杆：%s 起的静止段有两次按键（第二次 %s）")).c_str(),
                     hole.c_str(), at.c_str(), FindingTimeText(f.key.time).c_str());
    if (f.affected > 0)
        line += TrCount(kContext,
                        missed ? QT_TRANSLATE_N_NOOP("QualityText", "，第%1测点起 %n 个测点浅一根钻杆")
                               : QT_TRANSLATE_N_NOOP("QualityText", "，第%1测点起 %n 个测点深一根钻杆"),
                        f.affected, std::to_string(f.firstAffected + 1));
    return line;
}

std::string FindingTimeText(const OleTime& t) {
    const auto c = CalendarFromOleTime(t);
    if (!c) return FormatOleTime(t);
    return Format("%04d-%02d-%02d %02d:%02d:%02d", c->year, c->month, c->day, c->hour, c->minute, c->second);
}

std::string ClockOffsetText(const ClockOffsetEstimate& clock) {
    if (!clock.clear())
        return Format(Tr(QT_TRANSLATE_NOOP("QualityText", "时钟偏差：无明确估计（%s）")).c_str(),
                      Tr(NoEstimateReason(clock.verdict)).c_str());
    const double seconds = clock.offsetSeconds;
    if (std::fabs(seconds) < 0.05)
        return Format(Tr(QT_TRANSLATE_NOOP("QualityText", "时钟偏差：探管与同步器时钟一致（置信度 %.2f）")).c_str(),
                      clock.confidence);
    return Format(
        Tr(seconds > 0 ? QT_TRANSLATE_NOOP("QualityText", "时钟偏差：探管时钟比同步器快 %.1f 秒（置信度 %.2f）")
                       : QT_TRANSLATE_NOOP("QualityText", "时钟偏差：探管时钟比同步器慢 %.1f 秒（置信度 %.2f）"))
            .c_str(),
        std::fabs(seconds), clock.confidence);
}

namespace {

// Key presses the clocks as recorded put outside every still period, when that is most
// of them: the pairing as recorded takes drilling samples for stations.
int KeysWhileDrilling(const ClockOffsetEstimate& clock) {
    const int outside = clock.keyPresses - clock.inStillAtZero;
    return clock.keyPresses > 0 && 2 * outside > clock.keyPresses ? outside : 0;
}

}  // namespace

std::string QualitySummaryText(const QualityReport& report, const QualityOptions& options) {
    std::string parts;
    auto add = [&](const std::string& part) {
        parts += (parts.empty() ? "" : Tr(QT_TRANSLATE_NOOP("QualityText", "，"))) + part;
    };
    if (report.ClockOffsetWorthApplying(options))
        add(Format(Tr(QT_TRANSLATE_NOOP("QualityText", "时钟偏差约 %.0f 秒")).c_str(),
                   std::round(report.clock.offsetSeconds)));  // as applied
    else if (!report.clock.clear() && report.syncRecords > 0)
        add(Tr(QT_TRANSLATE_NOOP("QualityText", "时钟偏差无明确估计")));
    if (const int n = KeysWhileDrilling(report.clock))
        add(TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "%n 次按键在钻进中"), n));
    if (report.ManyUnpaired(options))
        add(TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "%n 条同步器记录未配对"), report.unpairedSyncRecords));
    if (const int n = report.MissedRods())
        add(TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "漏记钻杆 %n 处"), n));
    if (const int n = report.ExtraRods())
        add(TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "多记钻杆 %n 处"), n));
    if (const int n = report.FlaggedStations())
        add(TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "异常测点 %n 个"), n));
    const int findings = report.FindingCount(options);
    if (parts.empty()) return Tr(QT_TRANSLATE_NOOP("QualityText", "质量检查：未发现问题"));
    if (findings == 0) return TrFill(kContext, QT_TRANSLATE_NOOP("QualityText", "质量检查：%1"), parts);
    return TrCount(kContext, QT_TRANSLATE_N_NOOP("QualityText", "质量检查：发现 %n 项（%1）"), findings, parts);
}

namespace {

// The rod-key and station lines of every hole, or of hole `only` when it is not -1,
// until there are `most` lines.
void AddHoleFindingLines(const QualityReport& report, const SurveyStore& store, const QualityOptions& options, int only,
                         std::vector<std::string>& lines, std::size_t most = std::numeric_limits<std::size_t>::max()) {
    for (const RodKeyFinding& f : report.rodKeys) {
        if (lines.size() >= most) return;
        if (only >= 0 && f.hole != only) continue;
        lines.push_back(RodKeyFindingText(store, f));
    }
    for (const HoleQuality& h : report.holes) {
        if (only >= 0 && h.hole != only) continue;
        for (const StationQuality& s : h.stations) {
            if (lines.size() >= most) return;
            if (s.flags) lines.push_back(StationFindingText(store, h, s, options));
        }
    }
}

}  // namespace

std::vector<std::string> QualityFindingLines(const QualityReport& report, const SurveyStore& store,
                                             const QualityOptions& options, std::size_t most) {
    std::vector<std::string> lines;
    if (report.syncRecords > 0) lines.push_back(ClockOffsetText(report.clock));
    if (const int n = KeysWhileDrilling(report.clock))
        lines.push_back(
            TrCount(kContext,
                    QT_TRANSLATE_N_NOOP(
                        "QualityText",
                        "按记录的时钟，%1 次钻杆按键中有 %n 次不在探管静止段内（在钻进中）：测点取的是钻进中的采样"),
                    n, std::to_string(report.clock.keyPresses)));
    if (report.ManyUnpaired(options))
        lines.push_back(TrCount(kContext,
                                QT_TRANSLATE_N_NOOP("QualityText", "同步器记录 %1 条中有 %n 条未与探管数据配对"),
                                report.unpairedSyncRecords, std::to_string(report.syncRecords)));
    AddHoleFindingLines(report, store, options, -1, lines, most);
    if (lines.size() > most) lines.resize(most);
    return lines;
}

std::vector<std::string> HoleFindingLines(const QualityReport& report, const SurveyStore& store,
                                          const QualityOptions& options, int hole) {
    std::vector<std::string> lines;
    AddHoleFindingLines(report, store, options, hole, lines);
    for (const HoleQuality& h : report.holes) {
        if (h.hole == hole && h.method) lines.push_back(MethodComparisonText(h, store));
    }
    return lines;
}

std::string MethodComparisonText(const HoleQuality& hole, const SurveyStore& store) {
    const std::string label = HoleLabel(store, hole.hole);
    if (!hole.method) return TrFill(kContext, QT_TRANSLATE_NOOP("QualityText", "%1 终点：未计算"), label);
    const MethodComparison& m = *hole.method;
    return Format(
        Tr(QT_TRANSLATE_NOOP(
               "QualityText",
               "%s 终点：均角法 (%.3f, %.3f, %.3f)，最小曲率法 (%.3f, %.3f, %.3f)，相距 %.3f m（孔深 %.1f m）"))
            .c_str(),
        label.c_str(), m.meanAngleEnd.e, m.meanAngleEnd.n, m.meanAngleEnd.d, m.minimumCurvatureEnd.e,
        m.minimumCurvatureEnd.n, m.minimumCurvatureEnd.d, m.distance, m.length);
}

}  // namespace sondara
