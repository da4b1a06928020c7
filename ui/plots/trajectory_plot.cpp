/*
 * Draws one hole as an isometric 3D picture: the station points relative to the hole's start, the
 * design end point, a box around both, the measured curve and design line with their projections
 * to the start's level, an axis tripod, distance labels, a grid and a legend.
 * DrawTrajectory3D(store, …) picks the hole through HoleToPlot and draws either the hole or a
 * no-records text. The hole overload computes one TrajectoryLayout, and each helper maps metres to
 * the screen through it. Painter state is saved and restored around each drawing.
 */
#include "ui/plots/trajectory_plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "core/derived.h"
#include "core/stations.h"
#include "core/trajectory.h"
#include "ui/common/core_texts.h"
#include "ui/plots/cardinal_spline.h"
#include "ui/plots/plot_style.h"
#include "ui/plots/trajectory_geometry.h"

namespace pc = plot_colour;

namespace {

bool IsFinite(const Metres3& m) { return std::isfinite(m.e) && std::isfinite(m.n) && std::isfinite(m.u); }

// The stations relative to the hole's start point, where the design line starts too:
// mine coordinates of thousands of metres would otherwise put the hole far from it.
std::vector<Metres3> StationPoints(const sondara::HoleSurvey& hole) {
    // Only records that IsStation accepts become points; each is offset by (e0, n0, d0) before
    // being narrowed to float, so the rounding falls on small numbers.
    std::vector<Metres3> points;
    for (const sondara::ProbeRecord& r : hole.records) {
        if (sondara::IsStation(r)) points.push_back({float(r.x - hole.e0), float(r.y - hole.n0), float(r.z - hole.d0)});
    }
    return points;
}

// Searches from the end for the last station in record order; it returns 0 when there is none,
// though DrawTrajectory3D stops before using it in that case.
float LastStationDepth(const sondara::HoleSurvey& hole) {
    for (auto it = hole.records.rbegin(); it != hole.records.rend(); ++it) {
        if (sondara::IsStation(*it)) return it->depth;
    }
    return 0;
}

// The six outer corners form the white-filled outline, drawn first so later lines lie on top; the
// three edges meeting at P[3] are dashed and the rest are solid.
void DrawBox(QPainter& p, const TrajectoryLayout& l) {
    const auto& P = l.P;
    p.setPen(PlotPen(pc::kBlack, 1));
    p.setBrush(pc::kWhite);
    p.drawPolygon(QPolygonF{P[0], P[1], P[2], P[6], P[7], P[4]});
    p.setBrush(Qt::NoBrush);
    p.drawLine(P[4], P[5]);
    p.drawLine(P[5], P[6]);
    p.drawLine(P[1], P[5]);
    p.setPen(PlotPen(pc::kBlack, 1, Dash::Dash));
    p.drawLine(P[2], P[3]);
    p.drawLine(P[3], P[0]);
    p.drawLine(P[3], P[7]);
}

void DrawHoleCurve(QPainter& p, const TrajectoryLayout& l, const std::vector<Metres3>& stations) {
    QList<QPointF> curve, shadow;
    curve.reserve(qsizetype(stations.size()));
    shadow.reserve(qsizetype(stations.size()));
    p.setPen(Qt::NoPen);
    p.setBrush(pc::kRed);
    for (const Metres3& m : stations) {
        if (!IsFinite(m)) continue;  // a damaged station has no place in the box
        const QPointF q = l.Screen(m);
        // A 6-pixel dot centred on the station, filled red with no outline.
        p.drawEllipse(QRectF(q.x() - 3, q.y() - 3, 6, 6));
        curve.push_back(q);
        // The shadow keeps east and north but puts up at 0, the start's level.
        shadow.push_back(l.Screen(m.e, m.n, 0));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(PlotPen(pc::kGreen, 3));
    // Both splines are built only from finite points, so a skipped station just shortens them.
    p.drawPath(CardinalSplinePath(curve));
    p.setPen(PlotPen(pc::kGreen, 2, Dash::DashDotDot));
    p.drawPath(CardinalSplinePath(shadow));
}

void DrawDesignLine(QPainter& p, const TrajectoryLayout& l, const Metres3& design) {
    // If the design point has any non-finite coordinate, neither line is drawn; both lines start
    // at the layout's anchor.
    if (!IsFinite(design)) return;
    p.setPen(PlotPen(pc::kBlue, 2));
    p.drawLine(l.anchor, l.Screen(design));
    p.setPen(PlotPen(pc::kBlue, 2, Dash::DashDotDot));
    p.drawLine(l.anchor, l.Screen(design.e, design.n, 0));
}

void DrawArrow(QPainter& p, const QPointF& base, const QPointF& tip, const QPointF& c2, const QPointF& c3,
               const QString& label, const QPointF& labelAt) {
    // The shaft uses the caller's pen; the head is the triangle tip, c2, c3 filled black, and the
    // pen is put back so the label and later arrows keep it.
    p.drawLine(base, tip);
    const QPen pen = p.pen();
    p.setPen(Qt::NoPen);  // the arrow head is filled, not outlined
    p.setBrush(pc::kBlack);
    p.drawPolygon(QPolygonF{tip, c2, c3});
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    DrawTextCentredOn(p, labelAt, label, pc::kBlack);
}

void DrawTripod(QPainter& p, const TrajectoryLayout& l) {
    p.setPen(PlotPen(pc::kBlack, 2));
    // The tripod's origin sits 200 units below box corner P[0]. East and north are unit vectors
    // projected with IsoX and IsoY and scaled to 50, with y negated because screen y grows
    // downward; up points straight up.
    const QPointF t(l.P[0].x(), l.P[0].y() + 200);
    const QPointF east = t + QPointF(IsoX(1, 0, 0) * 50, -IsoY(1, 0, 0) * 50);
    const QPointF north = t + QPointF(IsoX(0, 1, 0) * 50, -IsoY(0, 1, 0) * 50);
    const QPointF up = t + QPointF(0, -50);
    DrawArrow(p, t, east, east + QPointF(-15, -5), east + QPointF(-10.49, -11.83),
              QCoreApplication::translate("TrajectoryPlot", "X(东)"), east + QPointF(16, 0));
    DrawArrow(p, t, north, north + QPointF(-15, 4), north + QPointF(-10.49, 11),
              QCoreApplication::translate("TrajectoryPlot", "Y(北)"), north + QPointF(8, -8));
    DrawArrow(p, t, up, up + QPointF(-4, 15), up + QPointF(4, 15),
              QCoreApplication::translate("TrajectoryPlot", "Z(上)"), up + QPointF(0, -10));
}

// The size of an edge's widest label, its extent's text, in the painter's font.
QSizeF LabelSize(const QPainter& p, float extent) {
    // Measured on the painter's device, so a PDF or printer gets sizes for its own resolution; the
    // extent is printed with no decimals, so 123.6 is measured as "124".
    const QFontMetricsF metrics(p.font(), p.device());
    return {metrics.horizontalAdvance(QString::asprintf("%0.0f", extent)), metrics.height()};
}

struct Edges {
    EdgeSpacing east, north, up;
    AxisSteps steps;
};

// Each edge's spacing comes from its widest label and each step from that spacing, so the spacings
// must come first; the painter must already hold the font the labels will be drawn in.
Edges MeasureEdges(const QPainter& p, const TrajectoryLayout& l) {
    Edges edges{
        EastSpacing(l, LabelSize(p, l.C)), NorthSpacing(l, LabelSize(p, l.D)), UpSpacing(l, LabelSize(p, l.V)), {}};
    edges.steps = {LabelStep(l.C, edges.east), LabelStep(l.D, edges.north), LabelStep(l.V, edges.up)};
    return edges;
}

void DrawDistanceLabels(QPainter& p, const TrajectoryLayout& l, const Edges& edges) {
    for (const AxisLabel& a : DistanceLabels(l.C, l.sE, edges.steps.e, edges.east))
        DrawTextCentredOn(p, l.Screen(a.at, 0, 0), a.text, pc::kBlack);
    for (const AxisLabel& a : DistanceLabels(l.D, l.sN, edges.steps.n, edges.north))
        DrawTextCentredOn(p, l.Screen(0, a.at, 0), a.text, pc::kBlack);
    for (const AxisLabel& a : DistanceLabels(l.V, l.sU, edges.steps.u, edges.up))
        DrawTextCentredOn(p, l.Screen(0, 0, a.at), a.text, pc::kBlack);
}

// Thin dashed lines at the label steps, given in metres and mapped through the layout.
void DrawGrid(QPainter& p, const TrajectoryLayout& l, const AxisSteps& steps) {
    p.setPen(PlotPen(pc::kGrid, 0.5, Dash::Dash));
    for (const GridLine& g : GridLines(l, steps)) p.drawLine(l.Screen(g.from), l.Screen(g.to));
}

void DrawLegend(QPainter& p, const TrajectoryLayout& l) {
    struct Row {
        QColor colour;
        Dash dash;
        QString text;
        int offset;
    };
    const Row rows[] = {
        {pc::kGreen, Dash::Solid, QCoreApplication::translate("TrajectoryPlot", "钻孔曲线"), 40},
        {pc::kGreen, Dash::DashDotDot, QCoreApplication::translate("TrajectoryPlot", "钻孔曲线水平投影"), 70},
        {pc::kBlue, Dash::Solid, QCoreApplication::translate("TrajectoryPlot", "设计曲线"), 40},
        {pc::kBlue, Dash::DashDotDot, QCoreApplication::translate("TrajectoryPlot", "设计曲线水平投影"), 70}};
    // The legend hangs 150 left of and 200 above corner P[6]. Rows are 20 apart, each with a
    // 60-wide sample line, and each text is centred 40 or 70 past the line's end; the longer texts
    // sit further out so they clear the line.
    const QPointF b(l.P[6].x() - 150, l.P[6].y() - 200);
    for (int i = 0; i < 4; ++i) {
        const qreal y = b.y() + 20 * i;
        p.setPen(PlotPen(rows[i].colour, 2, rows[i].dash));
        p.drawLine(QPointF(b.x(), y), QPointF(b.x() + 60, y));
        DrawTextCentredOn(p, QPointF(b.x() + 60 + rows[i].offset, y), rows[i].text, pc::kBlack);
    }
}

}  // namespace

void DrawMissingHole(QPainter& painter, const QRectF& client) {
    painter.save();
    // The background fill covers whatever was painted in the client before.
    painter.fillRect(client, pc::kBackground);
    painter.setFont(PlotFont(16));
    DrawTextCentredIn(painter, client, sondara::HoleRefusalText(sondara::HoleRefusal::NoRecords), pc::kBlack);
    painter.restore();
}

void DrawTrajectory3D(QPainter& painter, const QRectF& client, const sondara::HoleSurvey& hole) {
    const std::vector<Metres3> stations = StationPoints(hole);
    if (stations.empty()) return;
    // The design end point is taken at the last station's depth, along the design grid azimuth and
    // dip.
    const Metres3 design = DesignEndPoint(LastStationDepth(hole), sondara::DesignGridAzimuth(hole.params()), hole.dDip);
    const TrajectoryLayout l = LayOutTrajectory(client, stations.back(), design);

    painter.save();
    painter.fillRect(client, pc::kBackground);
    DrawBox(painter, l);
    DrawHoleCurve(painter, l, stations);
    DrawDesignLine(painter, l, design);
    // The font is set before MeasureEdges, which measures the labels in it.
    painter.setFont(PlotFont(10));
    DrawTextCentredOn(painter, l.anchor + QPointF(0, 10), QCoreApplication::translate("TrajectoryPlot", "起点O"),
                      pc::kBlack);
    DrawTripod(painter, l);
    const Edges edges = MeasureEdges(painter, l);
    DrawDistanceLabels(painter, l, edges);
    DrawGrid(painter, l, edges.steps);
    DrawLegend(painter, l);
    painter.restore();
}

PlotOutcome DrawTrajectory3D(QPainter& painter, const QRectF& client, const sondara::SurveyStore& store,
                             int holeIndex) {
    PlotOutcome outcome;
    const sondara::HoleSurvey* hole = HoleToPlot(store, holeIndex, outcome);
    if (hole) DrawTrajectory3D(painter, client, *hole);
    // Only a missing hole gets the message here; other outcomes go back to the caller, and the
    // window reports NoStations itself.
    if (outcome == PlotOutcome::NoSuchHole) DrawMissingHole(painter, client);
    return outcome;
}
