/*
 * Judges decoded history records. Single-record checks validate BCD clock bytes and value ranges,
 * and neighbour checks compare consecutive records' times, temperatures, inclinations, hole
 * numbers and in-hole numbers against the bounds from the header.
 */
#include "device/record_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/ole_time.h"
#include "device/frames.h"

namespace sondara {

namespace {

// Each nibble must be a decimal digit: 0x59 passes, 0x5A fails.
bool IsBcd(std::uint8_t b) { return (b & 0x0F) <= 9 && (b >> 4) <= 9; }

// NaN and infinities fail through isfinite before any comparison.
bool Within(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

bool IsAngle(float v) { return Within(v, 0.0f, 360.0f); }

}  // namespace

bool IsPossibleBcdTime(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
                       std::uint8_t second) {
    for (std::uint8_t b : {year, month, day, hour, minute, second}) {
        if (!IsBcd(b)) return false;
    }
    // Digits are decoded first (0x12 gives 12); whether the date and time exist is left to
    // OleTimeFromCalendar's status.
    const OleTime t = OleTimeFromCalendar(2000 + BcdToInt(year), BcdToInt(month), BcdToInt(day), BcdToInt(hour),
                                          BcdToInt(minute), BcdToInt(second));
    return t.status == kTimeValid;
}

bool IsPossibleProcessedProbeRecord(const ProbeRecord& r, std::span<const std::uint8_t> f) {
    // The length is checked before reading the clock bytes at offsets 45 to 51.
    if (f.size() < 53) return false;
    if (!IsPossibleBcdTime(f[51], f[50], f[48], f[47], f[46], f[45])) return false;
    return Within(r.inc, -90.0f, 90.0f) && IsAngle(r.azi) && IsAngle(r.GTF) && IsAngle(r.MTF) && IsAngle(r.DIP) &&
           Within(r.tmp, -3276.8f, 3276.7f) && Within(r.GT, 0.0f, kMaxFieldLength) &&
           Within(r.MT, 0.0f, kMaxFieldLength);
}

bool IsPossibleRawProbeRecord(std::span<const std::uint8_t> f) {
    return f.size() >= 42 && IsPossibleBcdTime(f[33], f[32], f[30], f[29], f[28], f[27]);
}

bool IsPossibleSyncRecord(const SyncRecord& r, std::span<const std::uint8_t> f) {
    if (f.size() < 26) return false;
    // A negative hole number fails here, while the in-hole index is not judged.
    return r.hole >= 0 && IsPossibleBcdTime(f[23], f[22], f[20], f[19], f[18], f[17]);
}

namespace {

// Seconds from `before` to `after`; NaN when either time is not a usable one.
double SecondsBetween(const OleTime& before, const OleTime& after) {
    if (!UsableTime(before) || !UsableTime(after)) return std::numeric_limits<double>::quiet_NaN();
    return LinearSeconds(after) - LinearSeconds(before);
}

}  // namespace

bool AreNeighbourlyProbeRecords(const ProbeRecord& before, const ProbeRecord& after) {
    const double dt = SecondsBetween(before.time, after.time);
    if (dt < 0) return false;
    // Pairs with an unusable time give a NaN gap that fails `dt <= kNeighbourSeconds`, so they
    // pass. Pairs more than 600 s apart pass too.
    if (!(dt <= kNeighbourSeconds)) return true;
    // The clocks keep whole seconds: two samples within one second are up to one apart.
    const double seconds = std::max(dt, 1.0);
    if (std::fabs(after.tmp - before.tmp) > kMaxTemperatureStep) return false;
    // An undefined inclination (raw channels the formulas cannot turn) compares as no step.
    return !(std::fabs(after.inc - before.inc) > kMaxInclinationRate * seconds);
}

bool AreNeighbourlySyncRecords(const SyncRecord& before, const SyncRecord& after) {
    // As with probe records, a NaN gap from an unusable time does not fail this test.
    if (SecondsBetween(before.time, after.time) < 0) return false;
    const int step = after.hole - before.hole;
    if (step < 0 || step > kMaxHoleStep) return false;
    // The in-hole number is 16 bits on the wire: 32767 is followed by −32768.
    const auto rods = static_cast<std::int16_t>(static_cast<std::uint16_t>(after.idx - before.idx));
    // Example: idx 32767 then -32768 gives a difference of -65535, which wraps to 1. A new hole
    // (step > 0) skips the rod bound.
    return step != 0 || std::abs(rods) <= kMaxRodStep;
}

}  // namespace sondara
