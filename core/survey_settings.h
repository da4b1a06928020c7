#pragma once
// What a survey as a whole is computed in: the coordinate system its collars are
// given in, and the method that steps from station to station.

#include <cstdint>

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

struct SurveySettings {
    CoordinateSystem coordinateSystem;
    TrajectoryMethod method = TrajectoryMethod::MeanAngle;
    friend bool operator==(const SurveySettings&, const SurveySettings&) = default;
};

}  // namespace sondara
