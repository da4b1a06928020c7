#include "survey_quality.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <system_error>

#include "core/stations.h"
#include "core/vector_state.h"

namespace sondara {

int QualityReport::MissedRods() const {
    return static_cast<int>(std::count_if(rodKeys.begin(), rodKeys.end(),
                                          [](const RodKeyFinding& f) { return f.fault == RodKeyFault::Missed; }));
}

int QualityReport::ExtraRods() const { return static_cast<int>(rodKeys.size()) - MissedRods(); }

int QualityReport::FlaggedStations() const {
    int n = 0;
    for (const HoleQuality& h : holes) n += h.flagged;
    return n;
}

bool QualityReport::ClockOffsetWorthApplying(const QualityOptions& options) const {
    return clock.clear() && std::fabs(clock.offsetSeconds) > options.clockWarnSeconds;
}

bool QualityReport::ManyUnpaired(const QualityOptions& options) const {
    return syncRecords > 0 && unpairedSyncRecords > options.unpairedWarnFraction * syncRecords;
}

int QualityReport::FindingCount(const QualityOptions& options) const {
    const bool clockFinding = ClockOffsetWorthApplying(options) || ManyUnpaired(options);
    return (clockFinding ? 1 : 0) + static_cast<int>(rodKeys.size()) + FlaggedStations();
}

double QualityOptions::DoglegThreshold(double interval) const {
    const double noiseBend = 3.0 * std::sqrt(2.0) * angleNoiseDegrees;
    return doglegLimit + noiseBend * 30.0 / interval;
}

namespace {

// Below this many records a thread costs more than it saves.
constexpr std::size_t kRecordsWorthASecondThread = 100'000;

// One pass over the hole's records picks out its stations (and counts the sampled
// records, for the pairing); every check after it visits the stations alone.
HoleQuality CheckHole(const HoleSurvey& hole, int position, const QualityOptions& options, int& sampled) {
    HoleQuality q;
    q.hole = position;
    std::vector<const ProbeRecord*> stations;
    sampled = 0;
    for (const ProbeRecord& r : hole.records) {
        sampled += IsSampled(r) ? 1 : 0;
        if (IsStation(r)) stations.push_back(&r);
    }
    const std::vector<unsigned> fieldFlags = CheckFieldValues(stations, options.field);
    MethodCheck method = CheckMethod(hole, stations, options.compareMethods);
    double previousDepth = hole.x0;
    q.stations.reserve(stations.size());
    for (std::size_t ordinal = 0; ordinal < stations.size(); ++ordinal) {
        StationQuality s;
        s.record = static_cast<int>(stations[ordinal] - hole.records.data());
        s.station = static_cast<int>(ordinal);
        s.flags = fieldFlags[ordinal];
        s.dogleg = method.doglegs[ordinal];
        const double depth = stations[ordinal]->depth;
        // A severity exists only where the depth grows, so the interval is positive.
        if (s.dogleg && *s.dogleg > options.DoglegThreshold(depth - previousDepth)) s.flags |= kFlagDogleg;
        previousDepth = depth;
        if (s.flags) ++q.flagged;
        q.stations.push_back(s);
    }
    q.method = method.comparison;
    return q;
}

}  // namespace

QualityReport CheckSurveyQuality(const SurveyStore& store, const QualityOptions& options) {
    ClearUpperVectorState();  // before the second thread starts with this thread's state
    QualityReport report;
    const int holeCount = static_cast<int>(store.m_holes.size());
    report.holes.resize(holeCount);
    std::vector<int> sampled(holeCount, 0);

    // The probe stream (still periods, the clock offset and the rod keys weighed at it)
    // and each hole are checked apart from one another, each writing only its own part
    // of the report: on a large survey two threads share them, taking the next task as
    // they finish one, and the report is the same as one thread makes.
    const auto checkStream = [&] {
        report.stillPeriods = FindStillPeriods(store.m_probeRecords, options.still);
        report.clock = EstimateClockOffset(store.m_syncRecords, report.stillPeriods, options.clock);
        report.keyOffset = report.clock.clear() ? report.clock.offsetSeconds : 0.0;
        for (const SyncRecord& s : store.m_syncRecords) report.syncRecords += UsableTime(s.time) ? 1 : 0;
        // Rod keys are weighed only once the clocks agree well enough to say which stop a
        // press belongs to.
        if (report.clock.clear()) report.rodKeys = FindRodKeyFaults(store, report.stillPeriods, report.keyOffset);
    };
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int task = next++; task <= holeCount; task = next++) {
            if (task == 0) {
                checkStream();
                continue;
            }
            const int h = task - 1;
            report.holes[h] = CheckHole(store.m_holes[h], h, options, sampled[h]);
        }
    };
    std::size_t records = store.m_probeRecords.size();
    for (const HoleSurvey& h : store.m_holes) records += h.records.size();
    std::future<void> helper;
    if (records >= kRecordsWorthASecondThread && holeCount > 0) {
        try {
            helper = std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: this one takes every task.
        }
    }
    work();
    if (helper.valid()) helper.get();

    int paired = 0;
    for (const int n : sampled) paired += n;
    report.unpairedSyncRecords = std::max(0, report.syncRecords - paired);
    return report;
}

}  // namespace sondara
