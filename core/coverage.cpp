/*
 * Turns computed holes into plan geometry for seam coverage. InSeamTraces and StratumIntervals
 * walk the stations and track in-seam state by their marks, the first as plan polylines and the
 * second as depth intervals. ComputeCoverage widens each trace with a round-capped GEOS buffer,
 * unions the buffers, cuts the union to the control area and subtracts it from that area to find
 * the blind zones. Geos owns the context, Geom destroys each geometry through it, and PlanFrame
 * shifts coordinates to a local origin on the way in and back on the way out. ParsePlanVertices
 * reads a typed control area, and the store overload gathers traces from every hole.
 */
#include "coverage.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "stations.h"

namespace sondara {

std::vector<PlanLine> InSeamTraces(const HoleSurvey& hole) {
    std::vector<PlanLine> traces;
    // A refused hole yields no traces at all.
    if (hole.refusal != HoleRefusal::None) return traces;
    const ProbeRecord* firstMarked = nullptr;
    bool anyStation = false;
    for (const ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        anyStation = true;
        if (r.mark != kMarkNone && firstMarked == nullptr) firstMarked = &r;
    }
    if (!anyStation) return traces;
    // With no marks, or a first mark of rock, the hole runs in the seam from its collar until that
    // rock mark.
    bool inSeam = firstMarked == nullptr || firstMarked->mark == kMarkRock;
    PlanLine line;
    if (inSeam) line.push_back({hole.e0, hole.n0});
    for (const ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        const PlanPoint at{r.x, r.y};
        if (inSeam) {
            line.push_back(at);
            // The rock station ends the trace, so the trace reaches the point where the hole
            // leaves the seam.
            if (r.mark == kMarkRock) {
                traces.push_back(std::move(line));
                line.clear();
                inSeam = false;
            }
        } else if (r.mark == kMarkCoal) {
            line.push_back(at);
            inSeam = true;
        }
    }
    // The trace still open runs to the last station. It is never empty, since it began at the
    // collar or at a coal station.
    if (inSeam && !line.empty()) traces.push_back(std::move(line));
    return traces;
}

std::vector<StratumInterval> StratumIntervals(const HoleSurvey& hole) {
    std::vector<StratumInterval> intervals;
    const ProbeRecord* firstMarked = nullptr;
    const ProbeRecord* last = nullptr;
    for (const ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        last = &r;
        if (r.mark != kMarkNone && firstMarked == nullptr) firstMarked = &r;
    }
    if (last == nullptr) return intervals;
    bool coal = firstMarked == nullptr || firstMarked->mark == kMarkRock;
    // Intervals start at X0, clamped so that a negative start depth counts from 0.
    double from = std::max(0.0, double(hole.x0));
    // from never moves back, so a mark at a depth shallower than from adds no interval. With from
    // = 5 and rock at depth 12, the interval {5, 12, coal} is added and from becomes 12.
    const auto close = [&](double to, bool nextCoal) {
        if (to > from) intervals.push_back({from, to, coal});
        from = std::max(from, to);
        coal = nextCoal;
    };
    for (const ProbeRecord& r : hole.records) {
        if (!IsStation(r)) continue;
        if (coal && r.mark == kMarkRock)
            close(r.depth, false);
        else if (!coal && r.mark == kMarkCoal)
            close(r.depth, true);
    }
    // The last stretch runs to the last station in whatever state the walk ended.
    close(last->depth, coal);
    return intervals;
}

namespace {

// Quadrant segments of the round ends and joins: a stadium's area comes out within
// 0.01 % of πR² + 2RL.
constexpr int kQuadrantSegments = 32;

// One GEOS context for one computation; geometries are owned by Geom.
class Geos {
public:
    // Each Geos makes its own context and finishes it on destruction. Copying is deleted so that
    // the context is finished only once.
    Geos() : h_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(h_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    GEOSContextHandle_t handle() const { return h_; }

private:
    GEOSContextHandle_t h_;
};

struct GeomDeleter {
    GEOSContextHandle_t h;
    // Destroying a geometry needs the context handle, so the deleter carries it.
    void operator()(GEOSGeometry* g) const {
        if (g != nullptr) GEOSGeom_destroy_r(h, g);
    }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

// Coordinates go to GEOS relative to an origin near the site, so that the national
// grid's eight-digit eastings do not eat the precision of the buffers.
class PlanFrame {
public:
    PlanFrame(GEOSContextHandle_t h, PlanPoint origin) : h_(h), origin_(origin) {}

    Geom Own(GEOSGeometry* g) const { return Geom(g, GeomDeleter{h_}); }

    // With close set, the first point is repeated at the end through i % size: three vertices give
    // four coordinates. The sequence is handed to the geometry built from it.
    GEOSCoordSequence* Sequence(const std::vector<PlanPoint>& points, bool close) const {
        const auto n = static_cast<unsigned>(points.size() + (close ? 1 : 0));
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, n, 2);
        for (unsigned i = 0; i < n; ++i) {
            const PlanPoint& p = points[i % points.size()];
            GEOSCoordSeq_setXY_r(h_, seq, i, p.east - origin_.east, p.north - origin_.north);
        }
        return seq;
    }

    Geom Line(const PlanLine& line) const {
        // A one-point trace becomes a point, and its buffer is a disc.
        if (line.size() == 1) return Own(GEOSGeom_createPoint_r(h_, Sequence(line, false)));
        return Own(GEOSGeom_createLineString_r(h_, Sequence(line, false)));
    }

    Geom Polygon(const std::vector<PlanPoint>& ring) const {
        GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h_, Sequence(ring, true));
        // An invalid ring gives a null Geom, which ComputeCoverage reports as AreaNotSimple.
        if (shell == nullptr) return Own(nullptr);
        return Own(GEOSGeom_createPolygon_r(h_, shell, nullptr, 0));
    }

    std::vector<PlanPoint> Ring(const GEOSGeometry* ring) const {
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h_, ring);
        unsigned n = 0;
        GEOSCoordSeq_getSize_r(h_, seq, &n);
        std::vector<PlanPoint> points;
        // GEOS rings repeat their first point at the end, and PlanPolygon rings are kept unclosed.
        if (n > 0) --n;  // the closing point repeats the first
        points.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(h_, seq, i, &x, &y);
            points.push_back({x + origin_.east, y + origin_.north});
        }
        return points;
    }

    PlanPolygon PolygonOf(const GEOSGeometry* polygon) const {
        PlanPolygon p;
        p.outer = Ring(GEOSGetExteriorRing_r(h_, polygon));
        const int holes = GEOSGetNumInteriorRings_r(h_, polygon);
        for (int i = 0; i < holes; ++i) p.inner.push_back(Ring(GEOSGetInteriorRingN_r(h_, polygon, i)));
        return p;
    }

    // The polygons of a polygonal result, whatever collection holds them.
    std::vector<const GEOSGeometry*> Polygons(const GEOSGeometry* g) const {
        std::vector<const GEOSGeometry*> parts;
        if (g == nullptr) return parts;
        const int type = GEOSGeomTypeId_r(h_, g);
        if (type == GEOS_POLYGON) {
            if (!GEOSisEmpty_r(h_, g)) parts.push_back(g);
            return parts;
        }
        if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
            const int n = GEOSGetNumGeometries_r(h_, g);
            for (int i = 0; i < n; ++i) {
                const auto inner = Polygons(GEOSGetGeometryN_r(h_, g, i));
                parts.insert(parts.end(), inner.begin(), inner.end());
            }
        }
        return parts;
    }

    // A null geometry, such as a failed GEOS operation, counts as area 0.
    double Area(const GEOSGeometry* g) const {
        double area = 0;
        if (g != nullptr) GEOSArea_r(h_, g, &area);
        return area;
    }

    // If the centroid cannot be made, the result is the frame's origin.
    PlanPoint Centroid(const GEOSGeometry* g) const {
        Geom c = Own(GEOSGetCentroid_r(h_, g));
        double x = 0, y = 0;
        if (c) {
            GEOSGeomGetX_r(h_, c.get(), &x);
            GEOSGeomGetY_r(h_, c.get(), &y);
        }
        return {x + origin_.east, y + origin_.north};
    }

private:
    GEOSContextHandle_t h_;
    PlanPoint origin_;
};

// The origin is the first control-area vertex, else the first point of the first non-empty trace,
// else the default point.
PlanPoint OriginOf(const std::vector<PlanLine>& traces, const std::vector<PlanPoint>& controlArea) {
    if (!controlArea.empty()) return controlArea.front();
    for (const PlanLine& line : traces) {
        if (!line.empty()) return line.front();
    }
    return {};
}

}  // namespace

SeamCoverage ComputeCoverage(const std::vector<PlanLine>& traces, double radius,
                             const std::vector<PlanPoint>& controlArea) {
    SeamCoverage result;
    // The negated test also rejects a NaN radius.
    if (!(radius > 0)) {
        result.problem = CoverageProblem::RadiusNotPositive;
        return result;
    }
    const bool withArea = !controlArea.empty();
    if (withArea && controlArea.size() < 3) {
        result.problem = CoverageProblem::AreaTooFewVertices;
        return result;
    }
    // The Geom objects declared after geos are destroyed before it, so every geometry is freed
    // while its context still exists.
    Geos geos;
    const GEOSContextHandle_t h = geos.handle();
    const PlanFrame frame(h, OriginOf(traces, controlArea));

    Geom area = frame.Own(nullptr);
    if (withArea) {
        area = frame.Polygon(controlArea);
        // A ring that crosses itself or encloses no area is rejected before any buffering.
        if (!area || GEOSisValid_r(h, area.get()) != 1 || !(frame.Area(area.get()) > 0)) {
            result.problem = CoverageProblem::AreaNotSimple;
            return result;
        }
        result.controlArea = frame.Area(area.get());
    }

    std::vector<GEOSGeometry*> buffers;
    buffers.reserve(traces.size());
    for (const PlanLine& line : traces) {
        if (line.empty()) continue;
        Geom g = frame.Line(line);
        GEOSGeometry* b =
            GEOSBufferWithStyle_r(h, g.get(), radius, kQuadrantSegments, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5.0);
        // A buffer that GEOS fails to make is left out rather than stopping the computation.
        if (b != nullptr) buffers.push_back(b);
    }
    // The collection takes the buffers over.
    Geom all = frame.Own(
        GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, buffers.data(), static_cast<unsigned>(buffers.size())));
    Geom drained = frame.Own(GEOSUnaryUnion_r(h, all.get()));
    // Without a control area, the covered region is the whole union of the buffers.
    Geom covered = withArea ? frame.Own(GEOSIntersection_r(h, drained.get(), area.get())) : std::move(drained);
    result.coveredArea = frame.Area(covered.get());
    for (const GEOSGeometry* p : frame.Polygons(covered.get())) result.covered.push_back(frame.PolygonOf(p));

    if (withArea) {
        // blindArea counts every part of the difference. Only the list of zones drops parts under
        // kSmallestBlindZone.
        Geom blind = frame.Own(GEOSDifference_r(h, area.get(), covered.get()));
        result.blindArea = frame.Area(blind.get());
        for (const GEOSGeometry* p : frame.Polygons(blind.get())) {
            const double a = frame.Area(p);
            if (a < kSmallestBlindZone) continue;
            result.blindZones.push_back({a, frame.Centroid(p), frame.PolygonOf(p)});
        }
        // The sort puts the largest zone first, and a stable sort keeps the GEOS order between
        // zones of equal area.
        std::stable_sort(result.blindZones.begin(), result.blindZones.end(),
                         [](const BlindZone& a, const BlindZone& b) { return a.area > b.area; });
    }
    return result;
}

// Vertices are split on spaces, tabs and line breaks, and the east part ends at the first comma.
// "10,20 30,40" gives two points, and "10,20,30" fails because strtod stops at the second comma.
// Blank or empty text gives an empty list, not nothing.
std::optional<std::vector<PlanPoint>> ParsePlanVertices(std::string_view text) {
    std::vector<PlanPoint> points;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && blank(text[at])) ++at;
        if (at == text.size()) break;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end])) ++end;
        const std::string vertex(text.substr(at, end - at));
        at = end;
        const std::size_t comma = vertex.find(',');
        if (comma == std::string::npos) return std::nullopt;
        const std::string east = vertex.substr(0, comma), north = vertex.substr(comma + 1);
        char* stop = nullptr;
        const double e = std::strtod(east.c_str(), &stop);
        // strtod accepts "inf" and "nan", so isfinite is needed to reject them.
        if (east.empty() || *stop != '\0' || !std::isfinite(e)) return std::nullopt;
        const double n = std::strtod(north.c_str(), &stop);
        if (north.empty() || *stop != '\0' || !std::isfinite(n)) return std::nullopt;
        points.push_back({e, n});
    }
    return points;
}

SeamCoverage ComputeCoverage(const SurveyStore& store, const DrainageSetup& setup) {
    std::vector<PlanLine> traces;
    for (const HoleSurvey& hole : store.m_holes) {
        // Refused holes and holes without stations add no traces.
        for (PlanLine& line : InSeamTraces(hole)) traces.push_back(std::move(line));
    }
    return ComputeCoverage(traces, setup.radius, setup.controlArea);
}

}  // namespace sondara
