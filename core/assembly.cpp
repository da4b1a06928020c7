#include "assembly.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "assembly_common.h"

namespace sondara {

namespace {

constexpr double kWindowMs = kPairingWindowSeconds * 1000.0;
constexpr double kAheadMs = 500.0;
constexpr double kMsPerDay = 86400000.0;
constexpr double kEdgeDays = 1.0 / kMsPerDay;
// Dates within a million days of the epoch are exact to far better than a millisecond.
constexpr double kPlainDaysLimit = 1e6;

// How much older the synchronizer record is than the sample, in whole milliseconds.
// For a fixed sample it never grows as the synchronizer time grows.
double AgeMilliseconds(double syncDays, double probeDays) { return std::round((probeDays - syncDays) * 86400000.0); }

}  // namespace

bool TimesPair(const OleTime& sync, const OleTime& probe) {
    if (!UsableTime(sync) || !UsableTime(probe)) return false;
    const double age = AgeMilliseconds(OleDateToLinearDays(sync.dt), OleDateToLinearDays(probe.dt));
    return age > -kAheadMs && age < kWindowMs;
}

namespace {

struct FormerHole {
    HoleId id;
    std::optional<std::int32_t> syncHole;
};

// The holes cut anew take the ids of the holes they were before: first the hole of the
// same synchronizer hole number, then the hole at the same place in the list; the holes
// left get fresh ids.
void KeepHoleIds(SurveyStore& store, const std::vector<FormerHole>& former) {
    std::vector<bool> taken(former.size(), false);
    std::multimap<std::int32_t, std::size_t> byNumber;
    for (std::size_t o = 0; o < former.size(); ++o) {
        if (former[o].syncHole) byNumber.emplace(*former[o].syncHole, o);
    }
    std::vector<HoleSurvey>& holes = store.m_holes;
    if (!byNumber.empty()) {
        for (HoleSurvey& h : holes) {
            if (!h.syncHole) continue;
            auto [at, end] = byNumber.equal_range(*h.syncHole);
            for (; at != end; ++at) {
                if (taken[at->second]) continue;
                taken[at->second] = true;
                h.id = former[at->second].id;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (holes[i].id || i >= former.size() || taken[i]) continue;
        taken[i] = true;
        holes[i].id = former[i].id;
    }
    for (HoleSurvey& h : holes) {
        if (!h.id) h.id = store.NewHoleId();
    }
}

}  // namespace

namespace detail {

int BuildHoles(SurveyStore& store, const FindPair& findPair) {
    std::vector<FormerHole> former;
    former.reserve(store.m_holes.size());
    for (const HoleSurvey& h : store.m_holes) former.push_back({h.id, h.syncHole});
    store.m_holes.clear();
    if (store.m_probeRecords.empty()) return 0;
    const std::vector<ProbeRecord>& probes = store.m_probeRecords;

    // First where each sample pairs and where the holes start, so that every hole is
    // allocated once at its final size.
    constexpr int kSkipped = -2;  // an invalid time: the sample is left out
    std::vector<int> pairOf(probes.size(), -1);
    std::vector<std::size_t> holeSizes(1, 0);
    // The synchronizer hole number each hole was cut at: the number that started it, or
    // for the first hole the first number paired into it.
    std::vector<std::optional<std::int32_t>> holeNumbers(1);
    int holeNumber = 0;
    int previousHoleNumber = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (probes[i].time.status == kTimeInvalid) {
            pairOf[i] = kSkipped;
            continue;
        }
        const int j = findPair(probes[i]);
        pairOf[i] = j;
        if (j >= 0) holeNumber = store.m_syncRecords[j].hole;
        if (StartsNextHole(previousHoleNumber, holeNumber)) {
            holeSizes.push_back(0);
            holeNumbers.emplace_back(holeNumber);
        } else if (j >= 0 && !holeNumbers.back()) {
            holeNumbers.back() = holeNumber;
        }
        ++holeSizes.back();
        previousHoleNumber = holeNumber;
    }

    store.m_holes.resize(holeSizes.size());
    for (std::size_t h = 0; h < holeSizes.size(); ++h) {
        store.m_holes[h].records.reserve(holeSizes[h]);
        store.m_holes[h].syncHole = holeNumbers[h];
    }
    std::size_t hole = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const int j = pairOf[i];
        if (j == kSkipped) continue;
        while (store.m_holes[hole].records.size() == holeSizes[hole]) ++hole;
        ProbeRecord r = probes[i];
        if (j >= 0) {
            const SyncRecord& s = store.m_syncRecords[j];
            r.flag = s.flag;
            r.time = s.time;
            r.mark = s.mark;
        }
        std::vector<ProbeRecord>& records = store.m_holes[hole].records;
        r.idx = static_cast<int>(records.size());
        records.push_back(r);
    }
    KeepHoleIds(store, former);
    return 1;
}

}  // namespace detail

namespace {

// Minimum over a range of synchronizer indices held in time order, with removal, so
// that each sample finds the earliest remaining record inside its window in log time.
class EarliestIndexTree {
public:
    static constexpr int kNone = std::numeric_limits<int>::max();

    explicit EarliestIndexTree(const std::vector<int>& indices) : size_(indices.size()), nodes_(2 * size_, kNone) {
        for (std::size_t i = 0; i < size_; ++i) nodes_[size_ + i] = indices[i];
        for (std::size_t i = size_ - 1; i > 0 && size_ > 1; --i) nodes_[i] = std::min(nodes_[2 * i], nodes_[2 * i + 1]);
    }

    void Remove(std::size_t position) {
        std::size_t i = position + size_;
        nodes_[i] = kNone;
        for (i /= 2; i >= 1; i /= 2) nodes_[i] = std::min(nodes_[2 * i], nodes_[2 * i + 1]);
    }

    // The smallest index among positions [lo, hi).
    int Minimum(std::size_t lo, std::size_t hi) const {
        int best = kNone;
        for (lo += size_, hi += size_; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) best = std::min(best, nodes_[lo++]);
            if (hi & 1) best = std::min(best, nodes_[--hi]);
        }
        return best;
    }

private:
    std::size_t size_;
    std::vector<int> nodes_;
};

}  // namespace

int AssembleHoles(SurveyStore& store) {
    const std::vector<SyncRecord>& sync = store.m_syncRecords;

    // Only valid, finite synchronizer times can ever pair; order them by time.
    std::vector<int> byTime;
    byTime.reserve(sync.size());
    for (int j = 0; j < static_cast<int>(sync.size()); ++j) {
        if (UsableTime(sync[j].time)) byTime.push_back(j);
    }
    std::vector<double> days(sync.size());
    for (int j : byTime) days[j] = OleDateToLinearDays(sync[j].time.dt);
    std::stable_sort(byTime.begin(), byTime.end(), [&](int a, int b) { return days[a] < days[b]; });
    std::vector<std::size_t> positionOf(sync.size());
    std::vector<double> sortedDays(byTime.size());
    for (std::size_t p = 0; p < byTime.size(); ++p) {
        positionOf[byTime[p]] = p;
        sortedDays[p] = days[byTime[p]];
    }
    const std::size_t n = sortedDays.size();

    EarliestIndexTree tree(byTime);
    std::size_t scanStart = 0;  // records before it are passed over for good
    // Samples mostly come in time order: the run of the previous sample is where the
    // search for the next starts.
    double lastProbeDays = -std::numeric_limits<double>::infinity();
    std::size_t lo = 0, hi = 0;
    return detail::BuildHoles(store, [&](const ProbeRecord& probe) {
        if (!UsableTime(probe.time)) return -1;
        // The age falls as the synchronizer time rises, so the records inside the window
        // are one run of the time order: after those too old, before those too young.
        // The window's edges in days, worked out once for the sample, find that run
        // among plain numbers; the age in whole milliseconds then settles the records
        // right at an edge, so that the run is exactly the one the age gives.
        const double probeDays = OleDateToLinearDays(probe.time.dt);
        const double oldestDays = probeDays - kWindowMs / kMsPerDay;
        const double youngestDays = probeDays + kAheadMs / kMsPerDay;
        // Further than this from an edge, a record's side of it needs no rounding (a
        // millisecond, far above the rounding error of dates of any real clock).
        const bool nearEdgeOnly = std::abs(probeDays) < kPlainDaysLimit;
        auto tooOld = [&](std::size_t p) {
            if (nearEdgeOnly && sortedDays[p] < oldestDays - kEdgeDays) return true;
            if (nearEdgeOnly && sortedDays[p] > oldestDays + kEdgeDays) return false;
            return AgeMilliseconds(sortedDays[p], probeDays) >= kWindowMs;
        };
        auto tooYoung = [&](std::size_t p) {
            if (nearEdgeOnly && sortedDays[p] < youngestDays - kEdgeDays) return false;
            if (nearEdgeOnly && sortedDays[p] > youngestDays + kEdgeDays) return true;
            return AgeMilliseconds(sortedDays[p], probeDays) <= -kAheadMs;
        };
        // The first position from `from` on whose time is not below `bound`: a few
        // steps, and a binary search when the bound lies further on.
        auto seek = [&](std::size_t from, double bound) {
            for (int step = 0; step < 8 && from < n; ++step, ++from) {
                if (!(sortedDays[from] < bound)) return from;
            }
            return static_cast<std::size_t>(
                std::lower_bound(sortedDays.begin() + static_cast<std::ptrdiff_t>(from), sortedDays.end(), bound) -
                sortedDays.begin());
        };
        const bool forward = probeDays >= lastProbeDays;
        lo = seek(forward ? lo : 0, oldestDays);
        while (lo > 0 && !tooOld(lo - 1)) --lo;
        while (lo < n && tooOld(lo)) ++lo;
        hi = seek(forward && hi >= lo ? hi : lo, youngestDays);
        while (hi > lo && tooYoung(hi - 1)) --hi;
        while (hi < n && !tooYoung(hi)) ++hi;
        lastProbeDays = probeDays;
        const int j = tree.Minimum(lo, hi);
        if (j == EarliestIndexTree::kNone) return -1;
        for (; scanStart <= static_cast<std::size_t>(j); ++scanStart) {
            if (UsableTime(sync[scanStart].time)) tree.Remove(positionOf[scanStart]);
        }
        return j;
    });
}

}  // namespace sondara
