#pragma once
// Coordinates and lengths no survey can have, refused by every reader before they
// reach a computation or a drawing: mine coordinates, even with a Gauss-Krüger zone
// number in front of the easting (45,500,000 m at most), stay within 100,000 km of
// the origin, and no hole, rod, depth or offset from the design line reaches 100 km.

#include <cmath>

namespace sondara {

inline constexpr double kMaxCoordinate = 1e8;  // m, east, north and vertical alike
inline constexpr double kMaxLength = 1e5;      // m

inline bool IsPossibleCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool IsPossibleLength(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxLength; }

}  // namespace sondara
