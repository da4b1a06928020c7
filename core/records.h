#pragma once
// The records and collections that hold a survey. A synchronizer record is the byte
// image the survey file writes; a probe record keeps its station's position and
// hole-frame coordinates in double precision, which the file's fixed layout narrows
// to float32 (io/ converts between the two).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ole_time.h"
#include "survey_settings.h"

namespace sondara {

// Bits of ProbeRecord::flag.
enum RecordFlag : std::int32_t {
    kSampled = 1,    // paired with a synchronizer record
    kStation = 2,    // a survey station: gets a depth and coordinates
    kHandDepth = 4,  // the depth was set by hand: the depth pass keeps it
};

enum StratumMark : std::int32_t { kMarkNone = 0, kMarkCoal = 1, kMarkRock = 2 };

struct ProbeRecord {
    std::int32_t idx = 0;
    std::int32_t flag = 0;
    float inc = 0;   // inclination from the horizontal, degrees, upward positive
    float azi = 0;   // magnetic azimuth, degrees
    float tmp = 0;   // temperature, degrees Celsius
    float GTF = 0;   // gravity tool face, degrees
    float MTF = 0;   // magnetic tool face, degrees
    float DIP = 0;   // magnetic dip, degrees
    float GT = 0;    // total gravity
    float MT = 0;    // total magnetic field
    float volt = 0;  // battery voltage
    float depth = 0;
    OleTime time;
    std::int32_t mark = 0;
    // Computed positions, double so that national-grid coordinates (eastings of
    // 39,500,000 m with the zone number in front) keep their millimetres.
    double x = 0, y = 0, z = 0;     // east, north, vertical (upward)
    double dx = 0, dy = 0, dz = 0;  // along, right of and above the design line
};

#pragma pack(push, 4)

struct SyncRecord {
    std::int32_t idx = 0;
    std::int32_t flag = 0;
    std::int32_t hole = 0;
    OleTime time;
    std::int32_t mark = 0;
};

#pragma pack(pop)

// No padding anywhere, so records compare byte for byte.
static_assert(sizeof(ProbeRecord) == 112);
static_assert(offsetof(ProbeRecord, mark) == 60 && offsetof(ProbeRecord, x) == 64);
static_assert(sizeof(SyncRecord) == 28);
static_assert(offsetof(SyncRecord, hole) == 8);
static_assert(offsetof(SyncRecord, time) == 12);
static_assert(offsetof(SyncRecord, mark) == 24);

// Two records are the same when their bytes are: the fields a file writes, the
// computed positions, NaN payloads and signed zeros alike. This is the one record
// equality; an undo step that puts records back is exact by it.
inline bool SameRecord(const ProbeRecord& a, const ProbeRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameRecord(const SyncRecord& a, const SyncRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename Record>
bool SameRecords(const std::vector<Record>& a, const std::vector<Record>& b) {
    // memcmp may not be handed the null data() of an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0);
}

// Initial parameters of one hole. An empty name means no parameters were entered.
struct HoleParams {
    std::u16string name;
    float pbLen = 0;                // rod length
    double e0 = 0, n0 = 0, d0 = 0;  // the collar: geographic start, exact as entered
    float x0 = 0, y0 = 0, z0 = 0;   // hole-frame start; x0 is also the start depth
    float gi = 0;                   // magnetic declination
    float dPos = 0;                 // design azimuth as stored: design grid azimuth plus gi
    float dDip = 0;                 // design inclination
    double designDepth = 0;         // the depth the hole is to reach; 0 when not given
    friend bool operator==(const HoleParams&, const HoleParams&) = default;
};

// Why the last computation refused a hole; ui/ and the tools word it.
enum class HoleRefusal {
    None,
    NoParams,                 // the hole has no name: no parameter entry reached it
    NoRecords,                // no probe record belongs to it
    NoSampledRecords,         // none of its records is a sampled station
    CollarOutsideSystem,      // the coordinate system cannot hold its collar
    UnknownCoordinateSystem,  // the survey's coordinate system is not known
};

// A hole's identity within its survey, which its name and place in the list are not:
// two drill sites may both have a "1号孔", and a rebuild may cut the holes anew. The
// store hands ids out and never hands one out twice; 0 is no hole.
struct HoleId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend auto operator<=>(const HoleId&, const HoleId&) = default;
};

// One hole: its identity, its parameters, its own copies of the records that belong to it, and what
// the last computation found (never stored in a file): why it was refused and the grid
// convergence at its collar.
struct HoleSurvey : HoleParams {
    HoleId id;
    // The synchronizer's hole number the assembly cut it at, by which a rebuild knows it
    // again; none for a hole read from a file.
    std::optional<std::int32_t> syncHole;
    std::vector<ProbeRecord> records;
    HoleRefusal refusal = HoleRefusal::None;
    // Degrees from true north to grid north at the collar, positive where grid north
    // lies east of true north; 0 on a local mine grid.
    double convergence = 0;

    HoleParams& params() { return *this; }
    const HoleParams& params() const { return *this; }
};

// The same hole: identity, parameters, records (SameRecords) and what the last
// computation found.
inline bool SameHole(const HoleSurvey& a, const HoleSurvey& b) {
    return a.id == b.id && a.params() == b.params() && SameRecords(a.records, b.records) && a.refusal == b.refusal &&
           std::memcmp(&a.convergence, &b.convergence, sizeof a.convergence) == 0;
}

struct SurveyStore {
    SurveySettings m_settings;
    std::vector<HoleSurvey> m_holes;
    std::vector<ProbeRecord> m_probeRecords;
    std::vector<SyncRecord> m_syncRecords;
    // Each hole keeps its own parameters; these are the entries entered for holes the
    // survey does not have yet, the first for the hole after the last one. With the
    // holes' own they make the survey's parameter table (see parameter_table.h).
    std::vector<HoleParams> m_waitingParams;
    // The last hole id handed out: ids only grow within a survey.
    std::uint32_t m_lastHoleId = 0;

    HoleId NewHoleId() { return HoleId{++m_lastHoleId}; }

    // Holes from `first` on joined the survey with ids of their own making (a file's, a
    // merged file's, an archive revision's): each keeps its id unless it is 0 or an
    // earlier hole has it, and then gets a fresh one. The counter moves past them all.
    void AdoptHoleIds(std::size_t first) {
        std::unordered_set<std::uint32_t> taken;
        for (const HoleSurvey& h : m_holes) m_lastHoleId = std::max(m_lastHoleId, h.id.value);
        for (std::size_t i = 0; i < m_holes.size(); ++i) {
            HoleId& id = m_holes[i].id;
            if (i >= first && (!id || taken.count(id.value) != 0)) id = NewHoleId();
            taken.insert(id.value);
        }
    }

    void ClearCollections() {
        m_holes.clear();
        m_probeRecords.clear();
        m_syncRecords.clear();
        m_waitingParams.clear();
        m_settings = {};
        m_lastHoleId = 0;
    }
};

}  // namespace sondara
