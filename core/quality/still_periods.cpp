/*
 * Finds the spans in which the probe lay still, from the probe records that have a usable time,
 * taken in stored order. A run grows while each sample is quiet against the run's last sample,
 * meaning every reading stays within the thresholds. A single outlying sample is stepped over when
 * the sample after it is quiet again. A run is kept only if it reaches both the minimum sample
 * count and the minimum duration. The kept runs come back sorted by start time.
 */
#include "still_periods.h"

#include <algorithm>
#include <cmath>

namespace sondara {

namespace {

// std::remainder folds the difference into [-180, 180], so headings on either side of north
// compare as close: 359 and 1 give remainder(358, 360) = -2, and the gap is 2.
double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

bool NearVertical(const ProbeRecord& r) { return std::fabs(r.inc) > 80.0f; }

bool Quiet(const ProbeRecord& a, const ProbeRecord& b, const StillThresholds& t) {
    const double gap = LinearSeconds(b.time) - LinearSeconds(a.time);
    // Written as negated comparisons so that NaN readings fail the test. A time that stands still
    // or runs backwards also ends the run.
    if (!(gap > 0 && gap <= t.maxGapSeconds)) return false;
    if (!(std::fabs(b.inc - a.inc) <= t.incDegrees)) return false;
    // Azimuth and tool face are skipped when either sample is near vertical.
    if (!NearVertical(a) && !NearVertical(b)) {
        if (!(AngleGap(a.azi, b.azi) <= t.aziDegrees)) return false;
        if (!(AngleGap(a.GTF, b.GTF) <= t.toolFaceDegrees)) return false;
    }
    if (!(std::fabs(b.GT - a.GT) <= t.gravity)) return false;
    const double field = std::max(std::fabs(a.MT), std::fabs(b.MT));
    // The allowed change in field scales with the larger of the two magnitudes.
    if (!(std::fabs(b.MT - a.MT) <= t.fieldFraction * field)) return false;
    return AngleGap(a.DIP, b.DIP) <= t.dipDegrees;
}

}  // namespace

std::vector<StillPeriod> FindStillPeriods(const std::vector<ProbeRecord>& probe, const StillThresholds& limits) {
    std::vector<std::size_t> usable;
    usable.reserve(probe.size());
    for (std::size_t i = 0; i < probe.size(); ++i) {
        if (UsableTime(probe[i].time)) usable.push_back(i);
    }
    std::vector<StillPeriod> periods;
    if (usable.empty()) return periods;

    StillPeriod run{usable[0], usable[0], 0, 0, 1};
    // Most runs are a single sample while drilling: their times are not looked up.
    auto close = [&] {
        if (run.samples < limits.minSamples) return;
        run.start = LinearSeconds(probe[run.first].time);
        run.end = LinearSeconds(probe[run.last].time);
        if (run.end - run.start >= limits.minSeconds) periods.push_back(run);
    };
    for (std::size_t k = 1; k < usable.size(); ++k) {
        const ProbeRecord& last = probe[run.last];
        const std::size_t i = usable[k];
        if (Quiet(last, probe[i], limits)) {
            run.last = i;
            ++run.samples;
            continue;
        }
        // Only a run already long enough steps over an outlier. The outlier is left out of the
        // run, and the next sample is tested against the same last sample.
        const bool spike =
            run.samples >= limits.minSamples && k + 1 < usable.size() && Quiet(last, probe[usable[k + 1]], limits);
        if (spike) continue;
        close();
        run = StillPeriod{i, i, 0, 0, 1};
    }
    close();
    // Samples merged from several files need not come in time order; the periods must.
    std::stable_sort(periods.begin(), periods.end(),
                     [](const StillPeriod& a, const StillPeriod& b) { return a.start < b.start; });
    return periods;
}

}  // namespace sondara
