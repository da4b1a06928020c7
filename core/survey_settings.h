#pragma once
// What a survey as a whole is computed in: the coordinate system its collars are
// given in, and the method that steps from station to station; and what its holes
// are judged against: the acceptance limits and the seam they are to drain.

#include <cstdint>
#include <optional>
#include <string>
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

// Where a hole was designed to start, as the design sheet names it: by the hole's
// name, east and north in the collars' system. Holes are matched by name because the
// design sheet and the rig both go by the hole number.
struct DesignCollar {
    std::u16string name;
    double east = 0, north = 0;
    friend bool operator==(const DesignCollar&, const DesignCollar&) = default;
};

// The limits a finished hole is accepted against; a limit left empty is not checked.
// Deviations are the end-of-hole station's distances from the design line (metres,
// absolute), the depth fraction is of the hole's design depth, and the collar angles
// are the first station's differences from the design inclination and grid azimuth
// (degrees, absolute). The collar offset is the plan distance of the actual collar
// from its design collar (metres), checked for the holes whose design collar is known.
struct AcceptanceRules {
    std::optional<double> maxLeftRight;
    std::optional<double> maxUpDown;
    std::optional<double> maxTotal;
    std::optional<double> minDepthFraction;
    std::optional<double> maxCollarInclination;
    std::optional<double> maxCollarAzimuth;
    std::optional<double> maxCollarOffset;
    std::vector<DesignCollar> designCollars;
    const DesignCollar* DesignCollarOf(const std::u16string& hole) const {
        for (const DesignCollar& c : designCollars) {
            if (c.name == hole) return &c;
        }
        return nullptr;
    }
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

// The longest label or design-collar name kept, in UTF-16 units.
inline constexpr std::uint32_t kMaxLabelUnits = 256;

// What a survey's papers are headed with: the mine, the drill site and the instrument
// it was surveyed with. Free text, empty when not given.
struct SurveyLabels {
    std::u16string mine;
    std::u16string drillSite;
    std::u16string instrument;
    friend bool operator==(const SurveyLabels&, const SurveyLabels&) = default;
};

struct SurveySettings {
    SurveyLabels labels;
    CoordinateSystem coordinateSystem;
    TrajectoryMethod method = TrajectoryMethod::MeanAngle;
    AcceptanceRules acceptance;
    DrainageSetup drainage;
    friend bool operator==(const SurveySettings&, const SurveySettings&) = default;
};

}  // namespace sondara
