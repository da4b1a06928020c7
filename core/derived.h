#pragma once
// Station values that are shown and exported but never stored. The table, the
// report, the plots and the Excel export all take them from here.

#include "records.h"

namespace sondara {

// What a station's derived values need of its hole: the declination and convergence
// that turn its azimuth, and the collar that displacements are measured from.
struct HoleReference {
    float declination = 0;
    float convergence = 0;
    double collarEast = 0, collarNorth = 0;
};
HoleReference ReferenceOf(const HoleSurvey& hole);

// The station azimuth less the declination (a positive declination is west).
float TrueAzimuth(const ProbeRecord& station, float declination);

// The design azimuth as the user entered it: the stored design azimuth less the
// declination. It is a grid azimuth, the direction on the mine map (on a local grid
// without convergence the same as the true azimuth). The editor, the plots and the
// export show this one value.
inline float DesignGridAzimuth(const HoleParams& params) { return params.dPos - params.gi; }

// The design azimuth as stored for an entered design grid azimuth (the editor's save).
inline float StoredDesignAzimuth(float designGridAzimuth, float declination) {
    return static_cast<float>(double(designGridAzimuth) + double(declination));
}

inline double LeftRightDeviation(const ProbeRecord& station) { return station.dy; }
inline double UpDownDeviation(const ProbeRecord& station) { return station.dz; }

// Distance of the point (east, north) from the origin of its frame; callers pass a
// station's offset from its collar.
double HorizontalDisplacement(double east, double north);

// Direction of the point (east, north) clockwise from north, degrees in [0, 360).
// NaN at the origin, where there is no direction.
double DisplacementAzimuth(double east, double north);

// The station's displacement from its collar: the horizontal distance, its direction
// (grid), and that distance projected on the station's own grid azimuth.
double HorizontalDisplacement(const ProbeRecord& station, const HoleReference& hole);
double DisplacementAzimuth(const ProbeRecord& station, const HoleReference& hole);
double ApparentDisplacement(const ProbeRecord& station, const HoleReference& hole);

}  // namespace sondara
