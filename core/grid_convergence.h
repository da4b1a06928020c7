#pragma once
// Grid convergence of a projected coordinate system at a collar, from PROJ: the angle
// from true north to grid north, positive where grid north lies east of true north.
// A line of true azimuth A then has grid azimuth A − convergence.

#include <optional>
#include <string>
#include <string_view>

#include "survey_settings.h"

namespace sondara {

struct GridConvergence {
    enum class Status {
        Ok,
        LocalGrid,      // no projection: convergence 0 by definition
        UnknownSystem,  // PROJ does not know the code as a projected system
        OutsideArea,    // the collar lies outside the area the system is valid for
    };
    Status status = Status::LocalGrid;
    double degrees = 0;
    double longitude = 0, latitude = 0;  // of the collar, degrees, when it could be placed
    bool ok() const { return status == Status::Ok || status == Status::LocalGrid; }
};

GridConvergence ConvergenceAt(const CoordinateSystem& system, double east, double north);

// The system PROJ names for the code ("CGCS2000 / 3-degree Gauss-Kruger zone 39"), or
// nothing when it is not a projected system PROJ knows. A local grid has no name.
std::optional<std::string> CoordinateSystemName(const CoordinateSystem& system);

// "EPSG:4527", "epsg:4527" or "4527"; an empty text or "local" is the local grid.
// Nothing for anything else (the code is not checked against PROJ here).
std::optional<CoordinateSystem> ParseCoordinateSystem(std::string_view text);

// "EPSG:4527", or "local" for the local grid.
std::string CoordinateSystemText(const CoordinateSystem& system);

// The CGCS2000 Gauss-Krüger systems: 3° zones 25 to 45 and 6° zones 13 to 23, each
// with the zone number in front of the easting (`zonePrefix`) or without it.
std::optional<CoordinateSystem> Cgcs2000GaussKruger(int zoneWidthDegrees, int zone, bool zonePrefix);

}  // namespace sondara
