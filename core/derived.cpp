#include "derived.h"

#include <cmath>
#include <numbers>

#include "angles.h"

namespace sondara {

HoleReference ReferenceOf(const HoleSurvey& hole) {
    return {hole.gi, static_cast<float>(hole.convergence), hole.e0, hole.n0};
}

float TrueAzimuth(const ProbeRecord& station, float declination) { return station.azi - declination; }

double HorizontalDisplacement(double east, double north) { return std::sqrt(east * east + north * north); }

double DisplacementAzimuth(double east, double north) {
    if (east == 0 && north == 0) return NAN;  // no direction at the collar
    const double degrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
    // A hair west of north folds to a hair under 360, which is the direction 0.
    const double folded = degrees < 0 ? degrees + 360.0 : degrees;
    return folded >= 360.0 - 1e-9 ? 0.0 : folded;
}

double HorizontalDisplacement(const ProbeRecord& station, const HoleReference& hole) {
    return HorizontalDisplacement(station.x - hole.collarEast, station.y - hole.collarNorth);
}

double DisplacementAzimuth(const ProbeRecord& station, const HoleReference& hole) {
    return DisplacementAzimuth(station.x - hole.collarEast, station.y - hole.collarNorth);
}

double ApparentDisplacement(const ProbeRecord& station, const HoleReference& hole) {
    const float gridAzimuth = TrueAzimuth(station, hole.declination) - hole.convergence;
    const double offAxis = DisplacementAzimuth(station, hole) - gridAzimuth;
    return HorizontalDisplacement(station, hole) * std::cos(DegToRad(offAxis));
}

}  // namespace sondara
