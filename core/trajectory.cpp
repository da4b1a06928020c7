#include "trajectory.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "grid_convergence.h"
#include "quality/method_check.h"
#include "stations.h"
#include "vector_state.h"

namespace sondara {

namespace {

// What both passes refuse: a hole without parameters or without records.
HoleRefusal CommonRefusal(const HoleSurvey& hole) {
    if (hole.name.empty()) return HoleRefusal::NoParams;
    if (hole.records.empty()) return HoleRefusal::NoRecords;
    return HoleRefusal::None;
}

bool Refuse(HoleSurvey& hole, HoleRefusal why) {
    hole.refusal = why;
    return false;
}

}  // namespace

bool ComputeHoleDepths(HoleSurvey& hole) {
    if (const HoleRefusal why = CommonRefusal(hole); why != HoleRefusal::None) return Refuse(hole, why);
    int ordinal = 0;
    for (ProbeRecord& r : hole.records) {
        const bool handSet = (r.flag & kHandDepth) != 0;
        if (!handSet) r.depth = 0;
        if (!IsStation(r)) continue;
        const float depth = static_cast<float>(ordinal++) * hole.pbLen + hole.x0;
        if (!handSet) r.depth = depth > 0 ? depth : 0.0f;
    }
    hole.refusal = HoleRefusal::None;
    return true;
}

float MeanAzimuth(float a, float b) {
    float mean = (a + b) / 2;
    // Two azimuths either side of north: the plain mean points the opposite way.
    if (std::fabs(b - a) > 180.0f) {
        mean += 180.0f;
        if (mean >= 360.0f) mean -= 360.0f;
    }
    return mean;
}

StepAngles StepAnglesOf(const HoleSurvey& hole) {
    return {hole.dDip, hole.dPos, hole.gi, static_cast<float>(hole.convergence)};
}

float GridAzimuth(float magneticAzimuth, const StepAngles& angles) {
    // A positive declination is west: the true azimuth is the magnetic one less it, as
    // the "真方位角" column and the stored design azimuth (grid plus declination) have
    // it. Grid north lies `convergence` east of true north.
    return magneticAzimuth - angles.declination - angles.convergence;
}

namespace {

// The design line's magnetic azimuth: the stored azimuth (grid plus declination) turned
// back by the convergence. On a local grid it is the stored azimuth itself.
float DesignMagneticAzimuth(const StepAngles& angles) { return angles.designAzi + angles.convergence; }

}  // namespace

namespace {

// The geographic part of a mean-angle step, shared so that a pass after positions alone
// ends exactly where the full step puts the hole.
void StepPosition(const ProbeRecord& prev, ProbeRecord& cur, double length, float meanInc, float meanAzi,
                  const StepAngles& angles) {
    const float gridAzi = GridAzimuth(meanAzi, angles);
    cur.x = prev.x + length * std::cos(DegToRad(meanInc)) * std::sin(DegToRad(gridAzi));
    cur.y = prev.y + length * std::cos(DegToRad(meanInc)) * std::cos(DegToRad(gridAzi));
    cur.z = prev.z + length * std::sin(DegToRad(meanInc));
}

}  // namespace

void StepStation(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles) {
    const double length = double(cur.depth) - double(prev.depth);
    const float meanInc = (prev.inc + cur.inc) / 2;
    const float meanAzi = MeanAzimuth(prev.azi, cur.azi);

    const float incOffDesign = meanInc - angles.designInc;
    const float aziOffDesign = meanAzi - DesignMagneticAzimuth(angles);
    cur.dx = prev.dx + length * std::cos(DegToRad(incOffDesign)) * std::cos(DegToRad(aziOffDesign));
    cur.dy = prev.dy + length * std::cos(DegToRad(incOffDesign)) * std::sin(DegToRad(aziOffDesign));
    cur.dz = prev.dz + length * std::sin(DegToRad(incOffDesign));

    StepPosition(prev, cur, length, meanInc, meanAzi, angles);
}

void StepStationPosition(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles) {
    const double length = double(cur.depth) - double(prev.depth);
    StepPosition(prev, cur, length, (prev.inc + cur.inc) / 2, MeanAzimuth(prev.azi, cur.azi), angles);
}

void StepStationMinimumCurvature(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles) {
    const double length = double(cur.depth) - double(prev.depth);
    // Against the design line the hole frame is east-north-up with "north" along the
    // line: X takes the northing of the step, Y its easting, Z its rise.
    const float designMagnetic = DesignMagneticAzimuth(angles);
    const EastNorthUp along = MinimumCurvatureStep(prev.inc - angles.designInc, prev.azi - designMagnetic,
                                                   cur.inc - angles.designInc, cur.azi - designMagnetic, length);
    cur.dx = prev.dx + along.n;
    cur.dy = prev.dy + along.e;
    cur.dz = prev.dz + along.d;

    const EastNorthUp step =
        MinimumCurvatureStep(prev.inc, GridAzimuth(prev.azi, angles), cur.inc, GridAzimuth(cur.azi, angles), length);
    cur.x = prev.x + step.e;
    cur.y = prev.y + step.n;
    cur.z = prev.z + step.d;
}

ProbeRecord TrajectoryStartPoint(const HoleSurvey& hole) {
    ProbeRecord start;
    start.depth = hole.x0;
    start.inc = hole.dDip;
    start.azi = DesignMagneticAzimuth(StepAnglesOf(hole));
    start.x = hole.e0;
    start.y = hole.n0;
    start.z = hole.d0;
    start.dx = hole.x0;
    start.dy = hole.y0;
    start.dz = hole.z0;
    return start;
}

bool ComputeHoleTrajectory(HoleSurvey& hole, TrajectoryMethod method) {
    if (const HoleRefusal why = CommonRefusal(hole); why != HoleRefusal::None) return Refuse(hole, why);
    if (CountSampled(hole.records) == 0) return Refuse(hole, HoleRefusal::NoSampledRecords);
    const ProbeRecord start = TrajectoryStartPoint(hole);
    const StepAngles angles = StepAnglesOf(hole);
    const auto step = method == TrajectoryMethod::MinimumCurvature ? StepStationMinimumCurvature : StepStation;

    const ProbeRecord* prev = &start;
    for (ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        step(*prev, r, angles);
        prev = &r;
    }
    hole.refusal = HoleRefusal::None;
    return true;
}

namespace {

// The hole's convergence at its collar, or the reason the collar cannot be placed.
HoleRefusal PlaceCollar(HoleSurvey& hole, const CoordinateSystem& system) {
    const GridConvergence convergence = ConvergenceAt(system, hole.e0, hole.n0);
    hole.convergence = convergence.degrees;
    switch (convergence.status) {
        case GridConvergence::Status::Ok:
        case GridConvergence::Status::LocalGrid:
            return HoleRefusal::None;
        case GridConvergence::Status::UnknownSystem:
            return HoleRefusal::UnknownCoordinateSystem;
        case GridConvergence::Status::OutsideArea:
            return HoleRefusal::CollarOutsideSystem;
    }
    return HoleRefusal::None;
}

}  // namespace

int ComputeAllDepths(SurveyStore& store) {
    for (HoleSurvey& hole : store.m_holes) ComputeHoleDepths(hole);
    return static_cast<int>(store.m_holes.size());
}

bool ComputeHoleTrajectory(HoleSurvey& hole, const SurveySettings& settings) {
    // A hole without parameters has no collar to place: it is refused for that.
    const HoleRefusal why = hole.name.empty() ? HoleRefusal::None : PlaceCollar(hole, settings.coordinateSystem);
    if (why != HoleRefusal::None) return Refuse(hole, why);
    ClearUpperVectorState();  // a reader computes each hole between calls into its libraries
    return ComputeHoleTrajectory(hole, settings.method);
}

int ComputeAllTrajectories(SurveyStore& store) {
    for (HoleSurvey& hole : store.m_holes) ComputeHoleTrajectory(hole, store.m_settings);
    return static_cast<int>(store.m_holes.size());
}

}  // namespace sondara
