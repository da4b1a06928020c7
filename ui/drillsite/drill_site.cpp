/*
 * Builds the drill-site data from two sources. SiteFromExchange turns group-plot holes into site
 * holes with stations only. SiteFromSurvey takes each named survey hole, keeps its station
 * records, sets its start point and gives it a straight design line as long as its last station's
 * depth. It adds seam coverage only when drainage has a positive radius and the computation
 * reports no problem.
 */
#include "ui/drillsite/drill_site.h"

#include <cmath>

#include "core/angles.h"
#include "core/derived.h"
#include "core/stations.h"
#include "core/text.h"

std::optional<SitePoint> SiteHole::Collar() const {
    // SiteFromExchange sets no start, so exchange holes fall back to their first station.
    if (start) return start;
    if (!stations.empty()) return stations.front().at;
    return std::nullopt;
}

DrillSite SiteFromExchange(const std::vector<sondara::GroupPlotHole>& holes) {
    DrillSite site;
    for (const sondara::GroupPlotHole& h : holes) {
        SiteHole hole;
        hole.name = QString::fromStdString(h.name);
        for (const sondara::GroupPlotStation& s : h.stations) {
            hole.stations.push_back({s.depth, s.dy, s.dz, {s.x, s.y, s.z}, s.mark});
        }
        site.holes.push_back(std::move(hole));
    }
    return site;
}

namespace {

SiteDesign DesignOf(const sondara::HoleSurvey& h, double length) {
    SiteDesign d;
    d.from = {h.e0, h.n0, h.d0};
    d.trueAzimuth = sondara::Normalize360(sondara::DesignGridAzimuth(h.params()));
    const double azimuth = sondara::DegToRad(d.trueAzimuth);
    const double inclination = sondara::DegToRad(h.dDip);
    // Horizontal reach is length·cos(inclination), split east by sin(azimuth) and north by
    // cos(azimuth); with length 100, inclination 0 and azimuth 90, to = from + (100, 0, 0).
    d.to = {d.from.x + length * std::cos(inclination) * std::sin(azimuth),
            d.from.y + length * std::cos(inclination) * std::cos(azimuth), d.from.z + length * std::sin(inclination)};
    return d;
}

}  // namespace

DrillSite SiteFromSurvey(const sondara::SurveyStore& store) {
    DrillSite site;
    for (const sondara::HoleSurvey& h : store.m_holes) {
        if (h.name.empty()) continue;  // no parameters: nothing was computed
        SiteHole hole;
        hole.name = QString::fromStdU16String(h.name);
        for (const sondara::ProbeRecord& r : h.records) {
            if (sondara::IsStation(r)) hole.stations.push_back({r.depth, r.dy, r.dz, {r.x, r.y, r.z}, r.mark});
        }
        hole.start = SitePoint{h.e0, h.n0, h.d0};
        // A hole without stations gets no design line, because its length comes from the last
        // station's depth.
        if (!hole.stations.empty()) hole.design = DesignOf(h, hole.stations.back().depth);
        site.holes.push_back(std::move(hole));
    }
    const sondara::DrainageSetup& drainage = store.m_settings.drainage;
    if (drainage.radius > 0) {
        sondara::SeamCoverage coverage = sondara::ComputeCoverage(store, drainage);
        if (coverage.problem == sondara::CoverageProblem::None) {
            site.controlArea = drainage.controlArea;
            site.coverage = std::move(coverage);
        }
    }
    return site;
}

QColor HoleColour(int index) {
    static const QColor palette[] = {
        {31, 119, 180}, {214, 39, 40},   {44, 160, 44},  {148, 103, 189}, {255, 127, 14}, {23, 190, 207},
        {140, 86, 75},  {227, 119, 194}, {188, 189, 34}, {0, 0, 128},     {128, 0, 0},    {0, 100, 0},
    };
    constexpr int n = sizeof palette / sizeof palette[0];
    // The double modulo keeps negative indices in range: with 12 colours, index −1 gives ((−1 %
    // 12) + 12) % 12 = 11.
    return palette[((index % n) + n) % n];
}
