#pragma once
// Acceptance of finished holes: each hole's end-of-hole measures against the survey's
// limits, and a verdict with the limits it broke.

#include <optional>
#include <string>
#include <vector>

#include "records.h"

namespace sondara {

enum class AcceptanceFault {
    NotComputed,         // the hole has no stations with coordinates to judge
    LeftRight,           // end-of-hole left-right deviation beyond its limit
    UpDown,              // end-of-hole up-down deviation beyond its limit
    Total,               // end-of-hole total deviation beyond its limit
    DesignDepthUnknown,  // a depth limit is set but the hole has no design depth
    TooShallow,          // the depth reached is below the fraction of the design depth
    CollarInclination,   // the first station's inclination is off the design
    CollarAzimuth,       // the first station's grid azimuth is off the design
    CollarOffset,        // the collar lies farther from its design collar than allowed
};

// One broken limit: the measure found and the limit it is held to (for a depth the
// depth needed; both 0 where the fault has no measure).
struct AcceptanceReason {
    AcceptanceFault fault;
    double measure = 0;
    double limit = 0;
};

struct HoleVerdict {
    std::u16string name;
    bool pass = false;
    std::vector<AcceptanceReason> reasons;
    double endLeftRight = 0;  // the last station's left-right deviation (right positive)
    double endUpDown = 0;     // the last station's up-down deviation (up positive)
    double endTotal = 0;      // their hypotenuse
    double depth = 0;         // the depth of the last station
    double designDepth = 0;
    double collarInclination = 0;        // first station less design, degrees
    double collarAzimuth = 0;            // first station less design, grid, degrees in [-180, 180)
    std::optional<double> collarOffset;  // plan distance from the design collar, when known
};

// Judges a computed hole. A measure exactly at its limit passes.
HoleVerdict JudgeHole(const HoleSurvey& hole, const AcceptanceRules& rules);

// Every hole of the store, in order, against the survey's own rules.
std::vector<HoleVerdict> JudgeSurvey(const SurveyStore& store);
std::vector<HoleVerdict> JudgeSurvey(const SurveyStore& store, const AcceptanceRules& rules);

}  // namespace sondara
