/*
 * Judges each finished hole against optional acceptance limits. JudgeHole takes the hole's first
 * and last stations and derives the end-of-hole deviations, the depth reached and the collar's
 * inclination and grid-azimuth differences from the design. It then checks each of these against
 * its limit in the rules and adds one reason for each limit broken. A hole passes only when no
 * reason was added. JudgeSurvey judges the store's holes in their order, and its one-argument form
 * uses the survey's own acceptance settings.
 */
#include "acceptance.h"

#include <cmath>

#include "derived.h"
#include "stations.h"
#include "trajectory.h"

namespace sondara {
namespace {

// Differences of angles taken the short way round, in [-180, 180).
double AngleDifference(double a, double b) {
    // fmod keeps the sign of a − b, so d lies in (−360, 360) and one shift brings it into range: a
    // = 10, b = 350 gives fmod(−340) = −340, then +360 = 20.
    double d = std::fmod(a - b, 360.0);
    if (d < -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

void Check(std::vector<AcceptanceReason>& reasons, AcceptanceFault fault, double measure,
           const std::optional<double>& limit) {
    // An unset limit skips the check. fabs makes a negative deviation count as much as a positive
    // one. The strict > lets a measure exactly at its limit pass.
    if (limit && std::fabs(measure) > *limit) reasons.push_back({fault, measure, *limit});
}

}  // namespace

HoleVerdict JudgeHole(const HoleSurvey& hole, const AcceptanceRules& rules) {
    HoleVerdict v;
    v.name = hole.name;
    v.designDepth = hole.designDepth;
    if (const DesignCollar* design = rules.DesignCollarOf(hole.name))
        v.collarOffset = std::hypot(hole.e0 - design->east, hole.n0 - design->north);
    const ProbeRecord* first = nullptr;
    const ProbeRecord* last = nullptr;
    for (const ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        if (first == nullptr) first = &r;
        last = &r;
    }
    // A hole with no station or with a refusal gets only the NotComputed reason. Its measures stay
    // 0 and pass stays false.
    if (last == nullptr || hole.refusal != HoleRefusal::None) {
        v.reasons.push_back({AcceptanceFault::NotComputed});
        return v;
    }
    v.endLeftRight = LeftRightDeviation(*last);
    v.endUpDown = UpDownDeviation(*last);
    v.endTotal = std::hypot(v.endLeftRight, v.endUpDown);
    v.depth = last->depth;
    const StepAngles angles = StepAnglesOf(hole);
    v.collarInclination = double(first->inc) - double(hole.dDip);
    // Both azimuths are grid azimuths, the first through the hole's step angles, so the difference
    // is folded into [−180, 180): 359 against 1 gives −2, not 358.
    v.collarAzimuth = AngleDifference(GridAzimuth(first->azi, angles), DesignGridAzimuth(hole));

    Check(v.reasons, AcceptanceFault::LeftRight, v.endLeftRight, rules.maxLeftRight);
    Check(v.reasons, AcceptanceFault::UpDown, v.endUpDown, rules.maxUpDown);
    Check(v.reasons, AcceptanceFault::Total, v.endTotal, rules.maxTotal);
    if (rules.minDepthFraction) {
        // The negated test also treats a NaN design depth as unknown.
        if (!(hole.designDepth > 0)) {
            v.reasons.push_back({AcceptanceFault::DesignDepthUnknown});
        } else {
            // The fraction reached, not the depth needed, is compared: 90 m of a 100 m
            // design is exactly the 0.9 typed, where 0.9 × 100 is a hair above 90.
            if (v.depth / hole.designDepth < *rules.minDepthFraction) {
                // The reason's limit is the depth needed: with 0.9 and a 100 m design, 85 m
                // reached is recorded against 90 m.
                v.reasons.push_back({AcceptanceFault::TooShallow, v.depth, *rules.minDepthFraction * hole.designDepth});
            }
        }
    }
    Check(v.reasons, AcceptanceFault::CollarInclination, v.collarInclination, rules.maxCollarInclination);
    Check(v.reasons, AcceptanceFault::CollarAzimuth, v.collarAzimuth, rules.maxCollarAzimuth);
    // The collar offset exists only when the rules hold a design collar for this hole's name, so
    // the check is skipped otherwise.
    if (v.collarOffset) Check(v.reasons, AcceptanceFault::CollarOffset, *v.collarOffset, rules.maxCollarOffset);
    v.pass = v.reasons.empty();
    return v;
}

std::vector<HoleVerdict> JudgeSurvey(const SurveyStore& store, const AcceptanceRules& rules) {
    std::vector<HoleVerdict> verdicts;
    verdicts.reserve(store.m_holes.size());
    for (const HoleSurvey& hole : store.m_holes) verdicts.push_back(JudgeHole(hole, rules));
    return verdicts;
}

std::vector<HoleVerdict> JudgeSurvey(const SurveyStore& store) {
    return JudgeSurvey(store, store.m_settings.acceptance);
}

}  // namespace sondara
