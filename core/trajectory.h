#pragma once
// Depths and coordinates of survey stations: a depth pass and a trajectory pass, each
// run per hole, against the design line and in the geographic frame.

#include "records.h"

namespace sondara {

// Gives every station the depth ordinal × rod length + X0 (0 when not positive), every
// other record 0; a record whose depth was set by hand (kHandDepth) keeps it, and
// still counts in the ordinals of the stations after it. Refuses a hole without a
// name or without records (HoleSurvey::refusal says which).
bool ComputeHoleDepths(HoleSurvey& hole);

// The point the trajectory pass steps from: the design direction (as a magnetic
// azimuth) at the start depth and the start coordinates in both frames.
ProbeRecord TrajectoryStartPoint(const HoleSurvey& hole);

// Steps from the start point through every station with `method`, turning the
// geographic steps by the hole's convergence (set beforehand, see
// ComputeAllTrajectories). Refuses a hole without a name, without records or without a
// sampled record.
bool ComputeHoleTrajectory(HoleSurvey& hole, TrajectoryMethod method = TrajectoryMethod::MeanAngle);

// The trajectory pass of one hole of a survey: its convergence in the survey's
// coordinate system, then the steps with the survey's method. Each hole stands alone,
// so a reader may compute the holes one at a time as they arrive.
bool ComputeHoleTrajectory(HoleSurvey& hole, const SurveySettings& settings);

int ComputeAllDepths(SurveyStore& store);

// Gives every hole the grid convergence at its collar in the survey's coordinate
// system, then runs the trajectory pass with the survey's method. A hole whose collar
// the system cannot place is refused.
int ComputeAllTrajectories(SurveyStore& store);

// How a hole's stations are turned: the design line (inclination, azimuth as stored)
// and the declination and convergence between magnetic, true and grid north.
struct StepAngles {
    float designInc = 0;
    float designAzi = 0;
    float declination = 0;
    float convergence = 0;
};
StepAngles StepAnglesOf(const HoleSurvey& hole);

// The grid azimuth of a magnetic azimuth: less the declination (west positive), less
// the convergence.
float GridAzimuth(float magneticAzimuth, const StepAngles& angles);

// The balanced tangential step from `prev` to `cur`: writes cur's dx, dy, dz, x, y, z.
// Positions are summed in double and never rounded.
void StepStation(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles);
// The east, north and vertical part of that step alone (cur.x, cur.y, cur.z), to the
// last bit what StepStation gives them: for a pass that needs only where the hole ends.
void StepStationPosition(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles);

// The minimum-curvature step from `prev` to `cur`, in both frames.
void StepStationMinimumCurvature(const ProbeRecord& prev, ProbeRecord& cur, const StepAngles& angles);

// The mean of two azimuths taken the short way round the circle.
float MeanAzimuth(float a, float b);

}  // namespace sondara
