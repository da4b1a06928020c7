/*
 * Small stateless geometry for the drill-site views and the hole table. ForEachDrawnPoint gathers
 * world extents and bounds over stations, start points and design ends, and non-finite values are
 * skipped. FitExtent, FitAxes or ProjectionFor then turn those metres into pixels. PlaceLabels and
 * NearestHole work on screen coordinates the painter has already computed.
 */
#include "ui/drillsite/site_geometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "core/angles.h"

void Extent::Add(double x, double y) {
    // Dropping non-finite values stops one damaged station from turning the whole extent into NaN.
    // The first finite point sets both ends of each range.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

Fit FitExtent(const Extent& e, const QRectF& area) {
    Fit f;
    // A span under a metre counts as one, so a single point does not divide by zero. The smaller
    // ratio wins: 200 by 50 m in an 800 by 400 area gives min(4, 8) = 4 pixels a metre.
    const double spanX = e.empty ? 1 : std::max(e.maxX - e.minX, 1.0);
    const double spanY = e.empty ? 1 : std::max(e.maxY - e.minY, 1.0);
    f.scale = std::max(1e-9, std::min(area.width() / spanX, area.height() / spanY));
    f.worldX = e.empty ? 0 : (e.minX + e.maxX) / 2;
    f.worldY = e.empty ? 0 : (e.minY + e.maxY) / 2;
    f.screen = area.center();
    return f;
}

AxisFit FitAxes(const Extent& e, const QRectF& area) {
    AxisFit f;
    // Here each axis scales on its own with only a 1e-6 floor, so a narrow range is stretched over
    // the area.
    const double spanX = e.empty ? 1 : std::max(e.maxX - e.minX, 1e-6);
    const double spanY = e.empty ? 1 : std::max(e.maxY - e.minY, 1e-6);
    f.sx = area.width() / spanX;
    f.sy = area.height() / spanY;
    f.worldX = e.empty ? 0 : e.minX;
    f.worldY = e.empty ? 0 : e.minY;
    f.origin = area.bottomLeft();
    return f;
}

double NiceStep(double span, int divisions) {
    if (!std::isfinite(span) || span <= 0 || divisions < 1) return 1;
    // The raw step is rounded up to 1, 2, 5 or 10 times its power of ten. Span 730 in 5 parts
    // gives raw 146, power 100 and step 200, which makes four parts.
    const double raw = std::max(span / divisions, 1e-3);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

std::vector<double> GridValues(double lo, double hi, double step) {
    std::vector<double> values;
    // The 10000 cap on lines also bounds the loop below.
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / step > 10000) return values;
    // The line numbers are counted, not added up: far from the origin, at a step a
    // double cannot tell from its neighbour, k + 1 == k and the loop would not end.
    const double first = std::ceil(lo / step - 1e-9);
    // The 1e-9 taken off before ceil keeps a lo that is a multiple up to rounding on its own line.
    // Lo -3, hi 12 and step 5 give first 0 and the values 0, 5 and 10. Beyond 1e15 the index loses
    // precision, so nothing is returned.
    if (!(std::fabs(first) < 1e15)) return values;
    for (int i = 0; i <= 10001; ++i) {
        const double v = (first + i) * step;
        if (v > hi + step * 1e-9) break;
        values.push_back(v);
    }
    return values;
}

namespace {

// Points are visited hole by hole: stations, then the start point, then both design ends. The
// control area has no elevation, so PlanExtent adds it itself.
template <class F>
void ForEachDrawnPoint(const DrillSite& site, F f) {
    for (const SiteHole& h : site.holes) {
        for (const SiteStation& s : h.stations) f(s.at);
        if (h.start) f(*h.start);
        if (h.design) {
            f(h.design->from);
            f(h.design->to);
        }
    }
}

}  // namespace

Extent PlanExtent(const DrillSite& site) {
    Extent e;
    ForEachDrawnPoint(site, [&](const SitePoint& p) { e.Add(p.x, p.y); });
    for (const sondara::PlanPoint& p : site.controlArea) e.Add(p.east, p.north);
    return e;
}

QPolygonF PlanRingOnScreen(const std::vector<sondara::PlanPoint>& ring, const Fit& fit) {
    QPolygonF screen;
    screen.reserve(qsizetype(ring.size()));
    for (const sondara::PlanPoint& p : ring) screen << fit.ToScreen(p.east, p.north);
    return screen;
}

QPainterPath PlanPolygonPath(const sondara::PlanPolygon& polygon, const Fit& fit) {
    QPainterPath path;
    // With odd-even filling, each inner ring cuts a hole in the outer one whatever its winding.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(PlanRingOnScreen(polygon.outer, fit));
    path.closeSubpath();
    for (const auto& inner : polygon.inner) {
        path.addPolygon(PlanRingOnScreen(inner, fit));
        path.closeSubpath();
    }
    return path;
}

double SectionFrame::Along(const SitePoint& p) const {
    const double a = sondara::DegToRad(azimuth);
    // The offset is projected on (sin a, cos a). At 90° the result is x − originX, at 0° it is y −
    // originY, and points behind the origin come out negative.
    return (p.x - originX) * std::sin(a) + (p.y - originY) * std::cos(a);
}

SectionFrame SectionFor(const DrillSite& site, double azimuth) {
    SectionFrame f;
    f.azimuth = azimuth;
    int n = 0;
    for (const SiteHole& h : site.holes) {
        if (const auto c = h.Collar(); c && std::isfinite(c->x) && std::isfinite(c->y)) {
            f.originX += c->x;
            f.originY += c->y;
            ++n;
        }
    }
    if (n > 0) {
        f.originX /= n;
        f.originY /= n;
    }
    return f;
}

Extent SectionExtent(const DrillSite& site, const SectionFrame& frame) {
    Extent e;
    ForEachDrawnPoint(site, [&](const SitePoint& p) { e.Add(frame.Along(p), p.z); });
    return e;
}

double MeanDesignAzimuth(const DrillSite& site) {
    double sx = 0, sy = 0;
    for (const SiteHole& h : site.holes) {
        double azimuth = 0;
        if (h.design) {
            azimuth = h.design->trueAzimuth;
        } else {
            const auto c = h.Collar();
            const SiteStation* end = h.End();
            if (!c || !end) continue;
            const double dx = end->at.x - c->x, dy = end->at.y - c->y;
            // A hole without a design needs a collar and an end that differ, or it adds no
            // direction.
            if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) continue;
            azimuth = std::atan2(dx, dy) * 180 / sondara::kPi;
        }
        // Directions are summed as unit vectors: 350° and 10° give 0°, where a plain mean would
        // give 180°. Opposite directions cancel and yield 0.
        sx += std::sin(sondara::DegToRad(azimuth));
        sy += std::cos(sondara::DegToRad(azimuth));
    }
    if (sx == 0 && sy == 0) return 0;
    return sondara::RadToDeg360(std::atan2(sx, sy));
}

Bounds3 BoundsOf(const DrillSite& site) {
    Bounds3 b;
    ForEachDrawnPoint(site, [&](const SitePoint& q) {
        // A point with any non-finite coordinate is skipped whole, so the box holds only points
        // that can be projected.
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
        if (b.empty) {
            b.lo = b.hi = q;
            b.empty = false;
            return;
        }
        b.lo = {std::min(b.lo.x, q.x), std::min(b.lo.y, q.y), std::min(b.lo.z, q.z)};
        b.hi = {std::max(b.hi.x, q.x), std::max(b.hi.y, q.y), std::max(b.hi.z, q.z)};
    });
    return b;
}

Projection3D ProjectionFor(const Bounds3& b, const Camera3D& camera, const QRectF& area) {
    Projection3D p;
    p.centre = {(b.lo.x + b.hi.x) / 2, (b.lo.y + b.hi.y) / 2, (b.lo.z + b.hi.z) / 2};
    // The one-metre floor also covers an empty box with both corners at the origin. At zoom 1, a
    // 1000 by 600 area and a 300 m diagonal give 600 × 0.9 / 300 = 1.8 pixels a metre.
    const double diagonal = std::max(1.0, std::hypot(b.hi.x - b.lo.x, b.hi.y - b.lo.y, b.hi.z - b.lo.z));
    p.scale = camera.zoom * std::min(area.width(), area.height()) * 0.9 / diagonal;
    p.cosYaw = std::cos(sondara::DegToRad(camera.yaw));
    p.sinYaw = std::sin(sondara::DegToRad(camera.yaw));
    p.cosPitch = std::cos(sondara::DegToRad(camera.pitch));
    p.sinPitch = std::sin(sondara::DegToRad(camera.pitch));
    p.screenCentre = area.center() + camera.pan;
    return p;
}

Projection3D ProjectionFor(const DrillSite& site, const Camera3D& camera, const QRectF& area) {
    return ProjectionFor(BoundsOf(site), camera, area);
}

QPolygonF ThinnedPolyline(const QPolygonF& points, double minStep) {
    if (points.size() <= 2) return points;
    QPolygonF out;
    out.reserve(points.size());
    out << points.front();
    const double min2 = minStep * minStep;
    // Each point is measured from the last point kept, so a run of sub-pixel steps still adds a
    // point once it has moved minStep.
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF d = points[i] - out.back();
        if (d.x() * d.x() + d.y() * d.y() >= min2) out << points[i];
    }
    out << points.back();
    return out;
}

namespace {

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A zero-length segment has t = 0 and measures to its single point.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}

}  // namespace

int NearestHole(const std::vector<std::vector<QPolygonF>>& tracesPerHole, const QPointF& p, double tolerance) {
    int best = -1;
    double bestDistance = tolerance;
    for (std::size_t h = 0; h < tracesPerHole.size(); ++h) {
        for (const QPolygonF& line : tracesPerHole[h]) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                // At the last index the final point pairs with itself, so a one-point polyline can
                // still be picked. With <=, a later hole wins a tie.
                const double d = DistanceToSegment(p, line[i], line[std::min(i + 1, line.size() - 1)]);
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(h);
                }
            }
        }
    }
    return best;
}

std::vector<HoleSummary> SummariesOf(const DrillSite& site) {
    std::vector<HoleSummary> rows(site.holes.size());
    for (std::size_t i = 0; i < site.holes.size(); ++i) {
        const SiteStation* end = site.holes[i].End();
        // A hole without stations keeps its default row, so the rows stay aligned with site.holes.
        if (end == nullptr) continue;
        HoleSummary& r = rows[i];
        r.hasStations = true;
        r.length = end->depth;
        r.end = end->at;
        r.dy = end->dy;
        r.dz = end->dz;
        r.total = std::hypot(end->dy, end->dz);
    }
    // Neighbours in the order of the holes, skipping holes without stations.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].hasStations) continue;
        // Spacing is the 3D distance to the end of the next hole that has stations. The last such
        // hole gets no spacing.
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (!rows[j].hasStations) continue;
            const SitePoint& a = rows[i].end;
            const SitePoint& b = rows[j].end;
            rows[i].spacingToNext = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
            break;
        }
    }
    return rows;
}

QRectF NaturalLabelPlace(const QPointF& anchor, const QSizeF& size) {
    return QRectF(anchor + QPointF(6, -6 - size.height()), size);
}

std::vector<QRectF> PlaceLabels(const std::vector<QPointF>& anchors, const std::vector<QSizeF>& sizes) {
    std::vector<QRectF> placed;
    placed.reserve(anchors.size());
    const auto free = [&placed](const QRectF& r) {
        for (const QRectF& other : placed) {
            if (r.intersects(other)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const QSizeF size = sizes[i];
        const QRectF natural = NaturalLabelPlace(anchors[i], size);
        // The four corners round the anchor, then steps of a line up and down on
        // both sides; far enough for a fan of dozens of holes ending together.
        std::vector<QRectF> candidates = {natural, natural.translated(0, size.height() + 12),
                                          natural.translated(-size.width() - 12, 0),
                                          natural.translated(-size.width() - 12, size.height() + 12)};
        for (int step = 1; step <= 64; ++step) {
            for (double side : {0.0, -size.width() - 12}) {
                candidates.push_back(natural.translated(side, -step * size.height()));
                candidates.push_back(natural.translated(side, (step + 1) * size.height() + 12));
            }
        }
        // When all 260 candidates are taken, the label keeps its natural place.
        QRectF chosen = natural;
        for (const QRectF& c : candidates) {
            if (free(c)) {
                chosen = c;
                break;
            }
        }
        placed.push_back(chosen);
    }
    return placed;
}
