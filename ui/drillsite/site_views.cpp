/*
 * Paints four pictures of a drilling site with a QPainter: a plan, a vertical section along an
 * azimuth, a 3D view and a pair of deviation charts. It also returns the same holes as screen
 * polylines, which SiteHoleAt uses for hit testing. Each view builds its own mapping from site
 * data to pixels (a Fit, a SectionFrame with a Fit, a Projection3D, or two AxisFits) and draws its
 * frame. It then hands PaintHoles a places object, SitePlaces or DeviationPlaces, that turns
 * stations, collars and design lines into screen points. SiteTracesOnScreen rebuilds the plan,
 * section and deviation mappings through the same PlanFit, SectionFit and LayOutDeviations calls
 * the painters use, so a click is tested against what was drawn.
 */
#include "ui/drillsite/site_views.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/plots/plot_style.h"

namespace {

// Pen widths in pixels for an ordinary hole and for the selected one; the deviation legend uses
// the same pair.
constexpr double kTraceWidth = 2;
constexpr double kSelectedWidth = 4;
// Vertices closer than this (pixels) are left out of a trace: each one costs the
// stroker a join, and over three pixels a drill hole bends by far less than one.
constexpr double kThinningStep = 3;
// Fill of the triangle that PaintMark draws for a rock mark.
const QColor kRockColour(160, 82, 45);
// The coverage under the plan's holes.
const QColor kCoveredFill(170, 225, 170);
// Solid fill under each blind zone's hatching.
const QColor kBlindFill(255, 215, 215);
// Outline, hatch and area-label colour of the blind zones.
const QColor kBlindColour(200, 30, 30);
// Dashed outline of the control area.
const QColor kControlColour(230, 120, 0);

// Margins around a data panel: labels on the left and below, title above.
QRectF PanelIn(const QRectF& area) { return area.adjusted(90, 44, -24, -52); }

// Pushes each side out by fraction of the span. The span is floored at 1 so a one-point extent
// still opens up: x 100..200 with 0.04 becomes 96..204, while 5..5 becomes 4.96..5.04. An empty
// extent comes back unchanged.
Extent Grown(Extent e, double fraction) {
    if (e.empty) return e;
    const double gx = std::max(e.maxX - e.minX, 1.0) * fraction;
    const double gy = std::max(e.maxY - e.minY, 1.0) * fraction;
    e.minX -= gx;
    e.maxX += gx;
    e.minY -= gy;
    e.maxY += gy;
    return e;
}

// Decimals needed to show multiples of step. Step 1 or more gives 0, 0.05 gives ceil(1.301) = 2.
// The 1e-9 stops a step of exactly 0.1 rounding up to 2 decimals when log10 comes out a hair above
// 1.
int DecimalsFor(double step) { return step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9)); }

// Values within a millionth of a step are forced to zero, so rounding noise such as -1e-12 prints
// as "0".
QString AxisNumber(double v, double step) {
    if (std::abs(v) < step * 1e-6) v = 0;  // no "-0"
    return QString::number(v, 'f', DecimalsFor(step));
}

// One mapping from a site point to the screen per view.
template <class Map>
std::vector<std::vector<QPolygonF>> TracesWith(const DrillSite& site, Map map) {
    // One entry per hole, in site order, even for a hole with no stations, so indices match
    // site.holes. Each entry holds a single unthinned polygon with one point per station.
    std::vector<std::vector<QPolygonF>> traces(site.holes.size());
    for (std::size_t h = 0; h < site.holes.size(); ++h) {
        QPolygonF line;
        line.reserve(qsizetype(site.holes[h].stations.size()));
        for (const SiteStation& s : site.holes[h].stations) line << map(s.at);
        traces[h].push_back(line);
    }
    return traces;
}

// Texts PaintFrame needs: the title above, the x unit under the numbers and the y unit above the
// left margin.
struct FrameStyle {
    QString title;
    QString xUnit, yUnit;
};

// Grey surround, white panel, grid with labelled values, the title.
void PaintFrame(QPainter& p, const QRectF& area, const QRectF& panel, const Fit& fit, const FrameStyle& style) {
    // The grid is laid over the whole panel. The panel's corners are mapped back through the fit
    // to get the world range shown, with bottom-left giving the low corner.
    p.fillRect(area, plot_colour::kBackground);
    p.fillRect(panel, plot_colour::kWhite);
    p.setFont(PlotFont(9));
    const QPointF lo = fit.ToWorld(panel.bottomLeft());
    const QPointF hi = fit.ToWorld(panel.topRight());
    const int fontHeight = p.fontMetrics().height();
    // Aims at one grid line about every 90 px across and 50 px down, and at least one interval. A
    // 600 px wide panel asks NiceStep for 6 intervals.
    const double stepX = NiceStep(hi.x() - lo.x(), std::max(1, int(panel.width() / 90)));
    const double stepY = NiceStep(hi.y() - lo.y(), std::max(1, int(panel.height() / 50)));
    p.setPen(PlotPen(QColor(150, 150, 150), 1, Dash::Dot));
    for (double x : GridValues(lo.x(), hi.x(), stepX)) {
        const double sx = fit.ToScreen(x, 0).x();
        p.drawLine(QPointF(sx, panel.top()), QPointF(sx, panel.bottom()));
    }
    for (double y : GridValues(lo.y(), hi.y(), stepY)) {
        const double sy = fit.ToScreen(0, y).y();
        p.drawLine(QPointF(panel.left(), sy), QPointF(panel.right(), sy));
    }
    // Labels come in a pass of their own so no grid line is drawn over them.
    for (double x : GridValues(lo.x(), hi.x(), stepX)) {
        // Centred under its grid line, but never cut by the picture's edge.
        const QString text = AxisNumber(x, stepX);
        // Half the label width plus 2 px of margin, used to keep the label centre far enough from
        // the area's sides.
        const double half = p.fontMetrics().horizontalAdvance(text) / 2.0 + 2;
        // The upper bound is lifted to at least the lower one so std::clamp keeps its lo <= hi
        // precondition when the area is narrower than the text. With area x 0..800 and a 40 px
        // label (half = 22), a line at x = 5 puts its label centre at 22.
        const double cx =
            std::clamp(fit.ToScreen(x, 0).x(), area.left() + half, std::max(area.left() + half, area.right() - half));
        DrawTextCentredOn(p, QPointF(cx, panel.bottom() + fontHeight * 0.8), text, plot_colour::kBlack);
    }
    p.setPen(plot_colour::kBlack);
    for (double y : GridValues(lo.y(), hi.y(), stepY)) {
        const double sy = fit.ToScreen(0, y).y();
        // Each y label is right-aligned in a box that ends 6 px left of the panel and is two font
        // heights tall, centred on its grid line.
        p.drawText(QRectF(area.left(), sy - fontHeight, panel.left() - area.left() - 6, 2 * fontHeight),
                   Qt::AlignRight | Qt::AlignVCenter, AxisNumber(y, stepY));
    }
    DrawTextCentredOn(p, QPointF(panel.center().x(), panel.bottom() + fontHeight * 2.1), style.xUnit,
                      plot_colour::kBlack);
    DrawTextCentredOn(p, QPointF(area.left() + 45, panel.top() - fontHeight * 0.9), style.yUnit, plot_colour::kBlack);
    // The border goes on after the grid so grid lines ending at the edges do not cross it.
    p.setPen(PlotPen(plot_colour::kBlack, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel);
    p.setFont(PlotFont(12));
    DrawTextCentredOn(p, QPointF(panel.center().x(), area.top() + 20), style.title, plot_colour::kBlack);
}

void PaintScaleBar(QPainter& p, const QRectF& panel, double pixelsPerMetre) {
    // Bar length is a NiceStep round figure near a fifth of the panel width, converted to metres
    // through the fit's scale.
    const double metres = NiceStep(panel.width() / 5 / pixelsPerMetre, 1);
    const double length = metres * pixelsPerMetre;
    const QPointF a(panel.left() + 16, panel.bottom() - 18);
    const QPointF b = a + QPointF(length, 0);
    p.setPen(PlotPen(plot_colour::kBlack, 2));
    p.drawLine(a, b);
    p.drawLine(a, a - QPointF(0, 6));
    p.drawLine(b, b - QPointF(0, 6));
    p.setFont(PlotFont(9));
    // The label's decimals follow the bar's own length, so a 0.5 m bar reads "0.5 m".
    DrawTextCentredOn(p, (a + b) / 2 - QPointF(0, 12), AxisNumber(metres, metres) + " m", plot_colour::kBlack);
}

void PaintNorthArrow(QPainter& p, const QRectF& panel) {
    // The arrow always points straight up the screen, matching the plan, where north maps upwards.
    // The notch at 22 px below the tip gives the head its barb, and the label sits under it.
    const QPointF tip(panel.right() - 30, panel.top() + 16);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(9, 30));
    arrow.lineTo(tip + QPointF(0, 22));
    arrow.lineTo(tip + QPointF(-9, 30));
    arrow.closeSubpath();
    p.setPen(PlotPen(plot_colour::kBlack, 1));
    p.setBrush(plot_colour::kBlack);
    p.drawPath(arrow);
    p.setFont(PlotFont(10));
    DrawTextCentredOn(p, tip + QPointF(0, 42), QCoreApplication::translate("SiteViews", "北"), plot_colour::kBlack);
}

void PaintMark(QPainter& p, const QPointF& at, int mark) {
    // Leaves the pen at NoPen, so callers set a pen again before drawing text. Mark values other
    // than coal and rock draw nothing.
    p.setPen(Qt::NoPen);
    if (mark == sondara::kMarkCoal) {
        p.setBrush(plot_colour::kBlack);
        p.drawEllipse(at, 3.5, 3.5);
    } else if (mark == sondara::kMarkRock) {
        p.setBrush(kRockColour);
        p.drawPolygon(QPolygonF({at + QPointF(0, -5), at + QPointF(4.5, 3), at + QPointF(-4.5, 3)}));
    }
}

// Where a view of the site places a hole: the geographic views put every point of the
// site through `map`.
template <class Map>
struct SitePlaces {
    // Maps one site point to the screen; the same map places stations, collar and design ends, so
    // they line up.
    Map map;
    QPointF Station(const SiteStation& s) const { return map(s.at); }
    std::optional<QPointF> Collar(const SiteHole& h) const {
        const std::optional<SitePoint> c = h.Collar();
        // No collar marker when the hole reports no collar.
        return c ? std::optional<QPointF>(map(*c)) : std::nullopt;
    }
    std::optional<QLineF> Design(const SiteHole& h) const {
        // Nothing is drawn for a hole without a design.
        return h.design ? std::optional<QLineF>(QLineF(map(h.design->from), map(h.design->to))) : std::nullopt;
    }
};
// Lets SitePlaces{lambda} deduce Map from the lambda's type.
template <class Map>
SitePlaces(Map) -> SitePlaces<Map>;

// A deviation chart: depth across, one deviation up; the collar is the first station
// and there is no design line.
struct DeviationPlaces {
    // Held by reference; the caller's fit must outlive this object, as the DeviationLayout does in
    // PaintDeviation.
    const AxisFit& fit;
    // True picks dy for the upper, left-right chart; false picks dz for the lower, up-down chart.
    bool lateral;
    QPointF Station(const SiteStation& s) const { return fit.ToScreen(s.depth, lateral ? s.dy : s.dz); }
    std::optional<QPointF> Collar(const SiteHole& h) const {
        // A hole with no stations gets no collar marker.
        return h.stations.empty() ? std::nullopt : std::optional<QPointF>(Station(h.stations.front()));
    }
    std::optional<QLineF> Design(const SiteHole&) const { return std::nullopt; }
};

// A hole's name and the end of its trace it belongs to.
struct HoleName {
    // Index into site.holes.
    std::size_t hole;
    // Screen point of the trace's last station, where the name is anchored.
    QPointF end;
};

// Names are measured and drawn with this same font, so the rectangle PlaceLabels reserves matches
// the text drawn in it.
QFont NameFont(bool selected) {
    QFont font = PlotFont(9);
    font.setBold(selected);
    return font;
}

// The names at the holes' ends, none over another: the selected hole's first, then
// the others in site order; a name moved away from its end is tied to it by a thin
// leader line.
void PaintNames(QPainter& p, const DrillSite& site, const SiteViewOptions& o, std::vector<HoleName> names) {
    // true > false puts the selected hole's name first. stable_sort keeps the rest in the order
    // they came, which PaintHoles makes site order.
    std::stable_sort(names.begin(), names.end(), [&o](const HoleName& a, const HoleName& b) {
        return (int(a.hole) == o.selected) > (int(b.hole) == o.selected);
    });
    std::vector<QPointF> anchors;
    std::vector<QSizeF> sizes;
    for (const HoleName& n : names) {
        // Sizes follow the bold or plain font the name will be drawn in.
        const QFontMetricsF metrics(NameFont(int(n.hole) == o.selected));
        anchors.push_back(n.end);
        sizes.push_back(QSizeF(metrics.horizontalAdvance(site.holes[n.hole].name), metrics.height()));
    }
    // places[i] belongs to anchors[i] and names[i].
    const std::vector<QRectF> places = PlaceLabels(anchors, sizes);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QColor colour = HoleColour(int(names[i].hole)).darker(130);
        const QRectF& place = places[i];
        // A leader is drawn only when the name was moved from its natural place. It runs to the
        // point of the label rectangle nearest the anchor, found by clamping the anchor into the
        // rectangle: anchor (100, 50) with a rectangle spanning x 120..160 and y 40..55 gives
        // (120, 50).
        if (place != NaturalLabelPlace(anchors[i], sizes[i])) {
            p.setPen(PlotPen(colour, 0.5));
            const QPointF near(std::clamp(anchors[i].x(), place.left(), place.right()),
                               std::clamp(anchors[i].y(), place.top(), place.bottom()));
            p.drawLine(anchors[i], near);
        }
        p.setFont(NameFont(int(names[i].hole) == o.selected));
        p.setPen(colour);
        p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, site.holes[names[i].hole].name);
    }
}

// Design lines, traces, marks, collar and end markers and names of every hole.
// Not antialiased, like the single-hole drawings: smoothing a hundred long traces
// costs several times the lines themselves.
template <class Places>
void PaintHoles(QPainter& p, const DrillSite& site, const SiteViewOptions& o, const Places& places) {
    // All design lines go down before any trace, so every trace lies over every design line.
    for (std::size_t h = 0; h < site.holes.size(); ++h) {
        const std::optional<QLineF> design = places.Design(site.holes[h]);
        if (!design) continue;
        p.setPen(PlotPen(HoleColour(int(h)), 1.5, Dash::DashDotDot));
        p.drawLine(*design);
    }
    // The selected hole last, so it lies on top.
    std::vector<std::size_t> order;
    // Site order without the selected hole, which is then appended so it is drawn last and lies on
    // top.
    for (std::size_t h = 0; h < site.holes.size(); ++h)
        if (int(h) != o.selected) order.push_back(h);
    // A negative or out-of-range selection means no hole is selected; it is not appended.
    if (o.selected >= 0 && std::size_t(o.selected) < site.holes.size()) order.push_back(std::size_t(o.selected));
    p.setFont(PlotFont(9));
    std::vector<HoleName> names;
    for (std::size_t h : order) {
        const SiteHole& hole = site.holes[h];
        const QColor colour = HoleColour(int(h));
        const bool selected = int(h) == o.selected;
        QPolygonF line;
        line.reserve(qsizetype(hole.stations.size()));
        // line keeps one point per station. Marks below index it by station number, so only the
        // copy passed to drawPolyline is thinned.
        for (const SiteStation& s : hole.stations) line << places.Station(s);
        QPen pen = PlotPen(colour, selected ? kSelectedWidth : kTraceWidth);
        pen.setJoinStyle(Qt::BevelJoin);  // a mitre costs the stroker an intersection per vertex
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(ThinnedPolyline(line, kThinningStep));
        if (selected) {
            // Its stations as white dots on the heavy line.
            p.setPen(Qt::NoPen);
            p.setBrush(plot_colour::kWhite);
            // White 2 px squares at every station, thinned or not, on the heavy selected trace.
            for (const QPointF& q : line) p.drawRect(QRectF(q - QPointF(1, 1), QSizeF(2, 2)));
        }
        for (std::size_t i = 0; i < hole.stations.size(); ++i) {
            if (hole.stations[i].mark == sondara::kMarkCoal || hole.stations[i].mark == sondara::kMarkRock)
                PaintMark(p, line[qsizetype(i)], hole.stations[i].mark);
        }
        // Open white circle of radius 4 at the collar, drawn after the trace so it covers the
        // line's start.
        if (const std::optional<QPointF> collar = places.Collar(hole)) {
            p.setPen(PlotPen(colour, 1.5));
            p.setBrush(plot_colour::kWhite);
            p.drawEllipse(*collar, 4, 4);
        }
        // A hole with no stations gets no end square and no name.
        if (!line.isEmpty()) {
            const QPointF end = line.back();
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(QRectF(end - QPointF(3.5, 3.5), QSizeF(7, 7)));
            names.push_back({h, end});
        }
    }
    // Names go in after all holes so no trace is drawn over a name.
    PaintNames(p, site, o, names);
}

void PaintLegend(QPainter& p, const QRectF& panel) {
    // Fixed offsets from the panel's top-left corner: trace sample, design sample, coal mark, rock
    // mark, each followed by its translated label.
    p.setFont(PlotFont(9));
    const QPointF at(panel.left() + 10, panel.top() + 14);
    p.setPen(PlotPen(plot_colour::kBlack, kTraceWidth));
    p.drawLine(at, at + QPointF(24, 0));
    p.setPen(plot_colour::kBlack);
    p.drawText(at + QPointF(28, 4), QCoreApplication::translate("SiteViews", "实钻轨迹"));
    p.setPen(PlotPen(plot_colour::kBlack, 1.5, Dash::DashDotDot));
    p.drawLine(at + QPointF(90, 0), at + QPointF(114, 0));
    p.setPen(plot_colour::kBlack);
    p.drawText(at + QPointF(118, 4), QCoreApplication::translate("SiteViews", "设计线"));
    // PaintMark leaves the pen at NoPen, so the pen is set back to black before each label.
    PaintMark(p, at + QPointF(176, 0), sondara::kMarkCoal);
    p.setPen(plot_colour::kBlack);
    p.drawText(at + QPointF(184, 4), QCoreApplication::translate("SiteViews", "遇煤"));
    PaintMark(p, at + QPointF(226, 0), sondara::kMarkRock);
    p.setPen(plot_colour::kBlack);
    p.drawText(at + QPointF(234, 4), QCoreApplication::translate("SiteViews", "遇岩"));
}

// ---- plan and section -------------------------------------------------------

// Under the holes: the covered ground, the blind zones hatched with their areas, and
// the control area's outline.
void PaintCoverage(QPainter& p, const DrillSite& site, const Fit& fit) {
    // Without coverage data nothing is drawn here, not even the control area.
    if (!site.coverage) return;
    // Save and restore keep these pen, brush and font changes from reaching PaintHoles.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kCoveredFill);
    for (const sondara::PlanPolygon& covered : site.coverage->covered) p.drawPath(PlanPolygonPath(covered, fit));
    p.setPen(PlotPen(kBlindColour, 1));
    // Each blind zone is painted twice with the same red outline: a solid light fill, then a
    // diagonal hatch over it.
    for (const sondara::BlindZone& zone : site.coverage->blindZones) {
        const QPainterPath path = PlanPolygonPath(zone.shape, fit);
        p.setBrush(kBlindFill);
        p.drawPath(path);
        p.setBrush(QBrush(kBlindColour, Qt::BDiagPattern));
        p.drawPath(path);
    }
    if (!site.controlArea.empty()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(PlotPen(kControlColour, 2, Dash::Dash));
        p.drawPolygon(PlanRingOnScreen(site.controlArea, fit));
    }
    // Area labels come after all shapes, so a later zone cannot cover an earlier zone's label. The
    // area is shown to one decimal.
    p.setFont(PlotFont(9));
    for (const sondara::BlindZone& zone : site.coverage->blindZones) {
        DrawTextCentredOn(p, fit.ToScreen(zone.centroid.east, zone.centroid.north),
                          QCoreApplication::translate("SiteViews", "空白带 %1 m²").arg(zone.area, 0, 'f', 1),
                          kBlindColour);
    }
    p.restore();
}

void PaintPlan(QPainter& p, const QRectF& area, const DrillSite& site, const SiteViewOptions& o) {
    // PlanPanel and PlanFit are the same calls SiteTracesOnScreen makes, so hit testing uses the
    // drawn geometry.
    const QRectF panel = PlanPanel(area);
    const Fit fit = PlanFit(area, site);
    PaintFrame(p, area, panel, fit,
               {SiteViewTitle(SiteViewKind::Plan), QCoreApplication::translate("SiteViews", "东(m)"),
                QCoreApplication::translate("SiteViews", "北(m)")});
    // Coverage and holes are clipped to the panel. The north arrow, scale bar and legend come
    // after the restore, so they are not clipped and lie on top.
    p.save();
    p.setClipRect(panel);
    PaintCoverage(p, site, fit);
    // Site x maps across and site y up the plan.
    PaintHoles(p, site, o, SitePlaces{[&](const SitePoint& s) { return fit.ToScreen(s.x, s.y); }});
    p.restore();
    PaintNorthArrow(p, panel);
    PaintScaleBar(p, panel, fit.scale);
    PaintLegend(p, panel);
}

void PaintSection(QPainter& p, const QRectF& area, const DrillSite& site, const SiteViewOptions& o) {
    // The section frame depends on the azimuth option. Points are placed by their distance along
    // it (frame.Along) and their elevation z.
    const SectionFrame frame = SectionFor(site, o.sectionAzimuth);
    const QRectF panel = PanelIn(area);
    const Fit fit = SectionFit(area, site, frame);
    const QString title = QCoreApplication::translate("SiteViews", "%1（方位 %2°）")
                              .arg(SiteViewTitle(SiteViewKind::Section), QString::number(o.sectionAzimuth, 'f', 1));
    PaintFrame(p, area, panel, fit,
               {title, QCoreApplication::translate("SiteViews", "沿剖面距离(m)"),
                QCoreApplication::translate("SiteViews", "标高(m)")});
    p.save();
    p.setClipRect(panel);
    PaintHoles(p, site, o, SitePlaces{[&](const SitePoint& s) { return fit.ToScreen(frame.Along(s), s.z); }});
    p.restore();
    PaintScaleBar(p, panel, fit.scale);
    PaintLegend(p, panel);
}

// ---- 3D ------------------------------------------------------------------------

QRectF ThreeDPanel(const QRectF& area) { return area.adjusted(10, 40, -10, -10); }

void PaintThreeD(QPainter& p, const QRectF& area, const DrillSite& site, const SiteViewOptions& o) {
    // The 3D view has no axis grid; the panel only loses a 10 px margin, with 40 px above for the
    // title.
    const QRectF panel = ThreeDPanel(area);
    const Bounds3 bounds = BoundsOf(site);
    const Projection3D proj = ProjectionFor(bounds, o.camera, panel);
    p.fillRect(area, plot_colour::kBackground);
    p.fillRect(panel, plot_colour::kWhite);
    p.setPen(PlotPen(plot_colour::kBlack, 1));
    p.drawRect(panel);
    p.setFont(PlotFont(12));
    DrawTextCentredOn(p, QPointF(panel.center().x(), area.top() + 20), SiteViewTitle(SiteViewKind::ThreeD),
                      plot_colour::kBlack);
    p.save();
    p.setClipRect(panel);
    // A floor grid under the holes, at the lowest point, over the plan extent.
    Extent plan;
    if (!bounds.empty) {
        plan.Add(bounds.lo.x, bounds.lo.y);
        plan.Add(bounds.hi.x, bounds.hi.y);
        plan = Grown(plan, 0.05);
    }
    const double floor = bounds.lo.z;
    if (!plan.empty) {
        // One step for both directions, from the larger span and about 10 intervals, so the floor
        // cells stay square in site units.
        const double step = NiceStep(std::max(plan.maxX - plan.minX, plan.maxY - plan.minY), 10);
        p.setPen(PlotPen(QColor(170, 170, 170), 1, Dash::Dot));
        const auto xs = GridValues(plan.minX, plan.maxX, step);
        const auto ys = GridValues(plan.minY, plan.maxY, step);
        for (double x : xs) p.drawLine(proj.Project({x, plan.minY, floor}), proj.Project({x, plan.maxY, floor}));
        for (double y : ys) p.drawLine(proj.Project({plan.minX, y, floor}), proj.Project({plan.maxX, y, floor}));
        p.setFont(PlotFont(8));
        // The step is labelled just below the last x line's near end, and only when there is more
        // than one x line.
        if (xs.size() > 1) {
            DrawTextCentredOn(p, proj.Project({xs.back(), plan.minY, floor}) + QPointF(0, 12),
                              QCoreApplication::translate("SiteViews", "格网 %1 m").arg(AxisNumber(step, step)),
                              QColor(90, 90, 90));
        }
    }
    // Holes come after the floor grid so they lie over it.
    PaintHoles(p, site, o, SitePlaces{[&](const SitePoint& s) { return proj.Project(s); }});
    p.restore();
    // The axis tripod in the lower left corner, foreshortened as the view turns.
    const QPointF base(panel.left() + 60, panel.bottom() - 60);
    const struct {
        double x, y, z;
        QString label;
    } axes[] = {{1, 0, 0, QCoreApplication::translate("SiteViews", "东")},
                {0, 1, 0, QCoreApplication::translate("SiteViews", "北")},
                {0, 0, 1, QCoreApplication::translate("SiteViews", "上")}};
    p.setFont(PlotFont(10));
    for (const auto& a : axes) {
        // Each unit axis is projected through the current camera and scaled to about 40 px after
        // dividing by proj.scale. An axis pointing at the viewer comes out short.
        const QPointF tip = base + proj.Direction(a.x, a.y, a.z) / proj.scale * 40;
        p.setPen(PlotPen(plot_colour::kBlack, 2));
        p.drawLine(base, tip);
        const QPointF dir = tip - base;
        const double len = std::hypot(dir.x(), dir.y());
        // Under half a pixel the direction is too short to normalise, so the label sits on the tip
        // instead.
        const QPointF unit = len > 0.5 ? dir / len : QPointF(0, 0);
        DrawTextCentredOn(p, tip + unit * 12, a.label, plot_colour::kBlack);
    }
    p.setFont(PlotFont(8));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(panel.right() - 330, panel.bottom() - 20, 320, 16), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("SiteViews", "左键拖动旋转，右键拖动平移，滚轮缩放"));
}

// ---- deviation curves -----------------------------------------------------------

struct DeviationLayout {
    // Upper and lower chart panels and the legend column.
    QRectF upper, lower, legend;
    // Independent fits, so the two charts can have different vertical scales.
    AxisFit upperFit, lowerFit;
    // Padded data ranges the frames use for their grids.
    Extent upperExtent, lowerExtent;
};

// Two charts stacked in the area's halves, with a 130 px legend column on the right. For an 800 x
// 600 area at the origin, upper is (70, 40, 580 x 220), lower is the same moved down 300, and
// legend is (660, 40, 130 x 520).
DeviationLayout LayOutDeviations(const QRectF& area, const DrillSite& site) {
    DeviationLayout l;
    const double legendWidth = 130;
    const double half = area.height() / 2;
    l.upper = QRectF(area.left() + 70, area.top() + 40, area.width() - 70 - 20 - legendWidth, half - 80);
    l.lower = l.upper.translated(0, half);
    l.legend = QRectF(l.upper.right() + 10, l.upper.top(), legendWidth, area.height() - 80);
    Extent up, down;
    // One pair of extents over every station of every hole: depth against dy, and depth against
    // dz.
    for (const SiteHole& h : site.holes) {
        for (const SiteStation& s : h.stations) {
            up.Add(s.depth, s.dy);
            down.Add(s.depth, s.dz);
        }
    }
    // An empty extent, with no stations at all, is left empty and fitted as is.
    for (Extent* e : {&up, &down}) {
        if (e->empty) continue;
        e->minY = std::min(e->minY, 0.0);  // the zero line is always in view
        e->maxY = std::max(e->maxY, 0.0);
        // 8% padding on the span, floored at 0.1 m: dy -0.5..1.5 gives 0.16 and becomes
        // -0.66..1.66.
        const double grow = std::max(e->maxY - e->minY, 0.1) * 0.08;
        e->minY -= grow;
        e->maxY += grow;
        // Depth starts at 0 at most, so every hole's collar is in view.
        e->minX = std::min(e->minX, 0.0);
        e->maxX += std::max(e->maxX - e->minX, 1.0) * 0.04;  // room for the names at the ends
    }
    l.upperExtent = up;
    l.lowerExtent = down;
    l.upperFit = FitAxes(up, l.upper);
    l.lowerFit = FitAxes(down, l.lower);
    return l;
}

// Unlike PaintFrame, the grid range comes from the extent, not from the fit, with a line about
// every 80 px across and 40 px down. An empty extent draws only the white panel, border and
// captions.
void PaintChartFrame(QPainter& p, const QRectF& panel, const AxisFit& fit, const Extent& e, const QString& title) {
    p.fillRect(panel, plot_colour::kWhite);
    p.setFont(PlotFont(9));
    const int fontHeight = p.fontMetrics().height();
    if (!e.empty) {
        const double stepX = NiceStep(e.maxX - e.minX, std::max(1, int(panel.width() / 80)));
        const double stepY = NiceStep(e.maxY - e.minY, std::max(1, int(panel.height() / 40)));
        p.setPen(PlotPen(QColor(150, 150, 150), 1, Dash::Dot));
        for (double x : GridValues(e.minX, e.maxX, stepX)) {
            const double sx = fit.ToScreen(x, 0).x();
            p.drawLine(QPointF(sx, panel.top()), QPointF(sx, panel.bottom()));
            DrawTextCentredOn(p, QPointF(sx, panel.bottom() + fontHeight * 0.8), AxisNumber(x, stepX),
                              plot_colour::kBlack);
            // The pen is set again after each label, so the next grid line does not depend on the
            // pen the label drawing leaves.
            p.setPen(PlotPen(QColor(150, 150, 150), 1, Dash::Dot));
        }
        for (double y : GridValues(e.minY, e.maxY, stepY)) {
            const double sy = fit.ToScreen(0, y).y();
            p.setPen(PlotPen(QColor(150, 150, 150), 1, Dash::Dot));
            p.drawLine(QPointF(panel.left(), sy), QPointF(panel.right(), sy));
            p.setPen(plot_colour::kBlack);
            p.drawText(QRectF(panel.left() - 66, sy - fontHeight, 60, 2 * fontHeight),
                       Qt::AlignRight | Qt::AlignVCenter, AxisNumber(y, stepY));
        }
        // Solid zero line; LayOutDeviations keeps zero inside every non-empty extent.
        p.setPen(PlotPen(plot_colour::kBlack, 1));
        const double zero = fit.ToScreen(0, 0).y();
        p.drawLine(QPointF(panel.left(), zero), QPointF(panel.right(), zero));
    }
    p.setPen(PlotPen(plot_colour::kBlack, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel);
    DrawTextCentredOn(p, QPointF(panel.right() - 20, panel.bottom() + fontHeight * 2),
                      QCoreApplication::translate("SiteViews", "孔深(m)"), plot_colour::kBlack);
    DrawTextCentredOn(p, QPointF(panel.left() - 40, panel.top() - fontHeight),
                      QCoreApplication::translate("SiteViews", "偏差(m)"), plot_colour::kBlue);
    p.setFont(PlotFont(12));
    DrawTextCentredOn(p, QPointF(panel.center().x(), panel.top() - 18), title, plot_colour::kBlack);
}

void PaintDeviation(QPainter& p, const QRectF& area, const DrillSite& site, const SiteViewOptions& o) {
    const DeviationLayout l = LayOutDeviations(area, site);
    p.fillRect(area, plot_colour::kBackground);
    PaintChartFrame(p, l.upper, l.upperFit, l.upperExtent,
                    QCoreApplication::translate("SiteViews", "左右偏差曲线(右偏为正)"));
    PaintChartFrame(p, l.lower, l.lowerFit, l.lowerExtent,
                    QCoreApplication::translate("SiteViews", "上下偏差曲线(上偏为正)"));
    // The same PaintHoles runs once per chart, clipped to that chart, so each chart gets its own
    // markers and names.
    for (int panel = 0; panel < 2; ++panel) {
        p.save();
        p.setClipRect(panel == 0 ? l.upper : l.lower);
        PaintHoles(p, site, o, DeviationPlaces{panel == 0 ? l.upperFit : l.lowerFit, panel == 0});
        p.restore();
    }
    // The legend: every hole's colour and name.
    p.setFont(PlotFont(9));
    // One legend row per hole, font height plus 4 px apart.
    const int rowHeight = p.fontMetrics().height() + 4;
    for (std::size_t h = 0; h < site.holes.size(); ++h) {
        const double y = l.legend.top() + 10 + double(h) * rowHeight;
        // Rows stop once they would fall below the legend column, so later holes have no legend
        // row.
        if (y > l.legend.bottom()) break;
        p.setPen(PlotPen(HoleColour(int(h)), int(h) == o.selected ? kSelectedWidth : kTraceWidth));
        p.drawLine(QPointF(l.legend.left(), y), QPointF(l.legend.left() + 24, y));
        QFont font = PlotFont(9);
        font.setBold(int(h) == o.selected);
        p.setFont(font);
        p.setPen(plot_colour::kBlack);
        p.drawText(QPointF(l.legend.left() + 30, y + 4), site.holes[h].name);
    }
}

}  // namespace

// An unlisted kind falls through to an empty title.
QString SiteViewTitle(SiteViewKind kind) {
    switch (kind) {
        case SiteViewKind::Plan:
            return QCoreApplication::translate("SiteViews", "平面图");
        case SiteViewKind::Section:
            return QCoreApplication::translate("SiteViews", "剖面图");
        case SiteViewKind::ThreeD:
            return QCoreApplication::translate("SiteViews", "三维图");
        case SiteViewKind::Deviation:
            return QCoreApplication::translate("SiteViews", "偏差曲线");
    }
    return {};
}

// The plan and the section share one panel, both from PanelIn.
QRectF PlanPanel(const QRectF& area) { return PanelIn(area); }

// The holes keep clear of the legend above, the north arrow on the right and the
// scale bar below.
namespace {
// The data rectangle sits inside the panel, clear of the overlays. For an 800 x 600 area, PanelIn
// gives (90, 44)-(776, 548) and this gives (102, 74)-(724, 518).
QRectF DataIn(const QRectF& area) { return PanelIn(area).adjusted(12, 30, -52, -30); }
}  // namespace

Fit PlanFit(const QRectF& area, const DrillSite& site) {
    // The data, padded by 4%, fills the inner rectangle, while PaintFrame's grid still covers the
    // whole panel beyond it.
    return FitExtent(Grown(PlanExtent(site), 0.04), DataIn(area));
}

Fit SectionFit(const QRectF& area, const DrillSite& site, const SectionFrame& frame) {
    return FitExtent(Grown(SectionExtent(site, frame), 0.04), DataIn(area));
}

void PaintSiteView(QPainter& painter, SiteViewKind kind, const QRectF& area, const DrillSite& site,
                   const SiteViewOptions& options) {
    // Save and restore return the caller's painter unchanged, whatever each view sets.
    painter.save();
    switch (kind) {
        case SiteViewKind::Plan:
            PaintPlan(painter, area, site, options);
            break;
        case SiteViewKind::Section:
            PaintSection(painter, area, site, options);
            break;
        case SiteViewKind::ThreeD:
            PaintThreeD(painter, area, site, options);
            break;
        case SiteViewKind::Deviation:
            PaintDeviation(painter, area, site, options);
            break;
    }
    painter.restore();
}

// Per hole, a list of unthinned polygons with one point per station: one polygon in the plan,
// section and 3D views, and two (upper chart, then lower) in the deviation view.
std::vector<std::vector<QPolygonF>> SiteTracesOnScreen(SiteViewKind kind, const QRectF& area, const DrillSite& site,
                                                       const SiteViewOptions& options) {
    switch (kind) {
        case SiteViewKind::Plan: {
            const Fit fit = PlanFit(area, site);
            return TracesWith(site, [&](const SitePoint& s) { return fit.ToScreen(s.x, s.y); });
        }
        case SiteViewKind::Section: {
            const SectionFrame frame = SectionFor(site, options.sectionAzimuth);
            const Fit fit = SectionFit(area, site, frame);
            return TracesWith(site, [&](const SitePoint& s) { return fit.ToScreen(frame.Along(s), s.z); });
        }
        case SiteViewKind::ThreeD: {
            // Built from the site and the same ThreeDPanel the painter uses.
            const Projection3D proj = ProjectionFor(site, options.camera, ThreeDPanel(area));
            return TracesWith(site, [&](const SitePoint& s) { return proj.Project(s); });
        }
        case SiteViewKind::Deviation: {
            // The same layout as PaintDeviation, so both charts' traces match where they were
            // drawn.
            const DeviationLayout l = LayOutDeviations(area, site);
            std::vector<std::vector<QPolygonF>> traces(site.holes.size());
            for (std::size_t h = 0; h < site.holes.size(); ++h) {
                QPolygonF up, down;
                for (const SiteStation& s : site.holes[h].stations) {
                    up << l.upperFit.ToScreen(s.depth, s.dy);
                    down << l.lowerFit.ToScreen(s.depth, s.dz);
                }
                traces[h] = {up, down};
            }
            return traces;
        }
    }
    return {};
}

int SiteHoleAt(SiteViewKind kind, const QRectF& area, const DrillSite& site, const SiteViewOptions& options,
               const QPointF& point) {
    // Tests the point against the traces of the view as it is laid out for this area and these
    // options.
    return NearestHole(SiteTracesOnScreen(kind, area, site, options), point);
}
