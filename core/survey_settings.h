#pragma once
// What a survey as a whole is computed in: the coordinate system its collars are
// given in, and the method that steps from station to station; and what its holes
// are judged against: the acceptance limits and the seam they are to drain.

#include <cstdint>
#include <optional>
#include <vector>

namespace sondara {

// A collar's coordinate system. A local mine grid (EPSG code 0) has no convergence:
// its north is taken as true north. Any other is a projected system PROJ knows by its
// EPSG code, such as the CGCS2000 Gauss-Krüger zones (EPSG:4491 to 4554).
struct CoordinateSystem {
    std::int32_t epsg = 0;
    bool IsLocalGrid() const { return epsg == 0; }
    friend bool operator==(const CoordinateSystem&, const CoordinateSystem&) = default;
};

enum class TrajectoryMethod : std::int32_t {
    MeanAngle = 0,         // the balanced tangential step, the instruments' own
    MinimumCurvature = 1,  // a circular arc between stations, as geology software has it
};

// The limits a finished hole is accepted against; a limit left empty is not checked.
// Deviations are the end-of-hole station's distances from the design line (metres,
// absolute), the depth fraction is of the hole's design depth, and the collar angles
// are the first station's differences from the design inclination and grid azimuth
// (degrees, absolute).
struct AcceptanceRules {
    std::optional<double> maxLeftRight;
    std::optional<double> maxUpDown;
    std::optional<double> maxTotal;
    std::optional<double> minDepthFraction;
    std::optional<double> maxCollarInclination;
    std::optional<double> maxCollarAzimuth;
    bool Empty() const { return *this == AcceptanceRules{}; }
    friend bool operator==(const AcceptanceRules&, const AcceptanceRules&) = default;
};

// A point on the mine plan: east and north, metres, in the collars' system.
struct PlanPoint {
    double east = 0, north = 0;
    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

// The seam a site's gas-drainage holes are to cover: the control area as a ring of
// plan vertices (unclosed: the last joins the first; empty when none is given) and
// the holes' effective drainage radius (0 when none is given).
struct DrainageSetup {
    double radius = 0;
    std::vector<PlanPoint> controlArea;
    friend bool operator==(const DrainageSetup&, const DrainageSetup&) = default;
};

struct SurveySettings {
    CoordinateSystem coordinateSystem;
    TrajectoryMethod method = TrajectoryMethod::MeanAngle;
    AcceptanceRules acceptance;
    DrainageSetup drainage;
    friend bool operator==(const SurveySettings&, const SurveySettings&) = default;
};

}  // namespace sondara
