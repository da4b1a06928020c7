#include "ui/plots/cardinal_spline.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

BezierControls CardinalSegmentControls(const QList<QPointF>& points, qsizetype i, double tension) {
    const qsizetype last = points.size() - 1;
    const QPointF& p0 = points[std::max<qsizetype>(i - 1, 0)];
    const QPointF& p1 = points[i];
    const QPointF& p2 = points[i + 1];
    const QPointF& p3 = points[std::min(i + 2, last)];
    const double k = 0.3 * tension;
    return {p1 + k * (p2 - p0), p2 - k * (p3 - p1)};
}

QPainterPath CardinalSplinePath(const QList<QPointF>& points, double tension) {
    QPainterPath path;
    if (points.size() < 2) return path;
    path.moveTo(points.front());
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const BezierControls c = CardinalSegmentControls(points, i, tension);
        path.cubicTo(c.c1, c.c2, points[i + 1]);
    }
    return path;
}

QPolygonF CardinalSplinePolyline(const QList<QPointF>& points, double step, double tension) {
    QPolygonF line;
    if (points.size() < 2) return line;
    line.reserve(points.size());
    line << points.front();
    const double step2 = step * step;
    const auto add = [&](const QPointF& q) {
        const QPointF d = q - line.back();
        if (d.x() * d.x() + d.y() * d.y() >= step2) line << q;
    };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const BezierControls c = CardinalSegmentControls(points, i, tension);
        const double span = QLineF(p1, c.c1).length() + QLineF(c.c1, c.c2).length() + QLineF(c.c2, p2).length();
        const int pieces = std::clamp(static_cast<int>(std::ceil(span / step)), 1, 256);
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces, u = 1 - t;
            add(u * u * u * p1 + 3 * u * u * t * c.c1 + 3 * u * t * t * c.c2 + t * t * t * p2);
        }
        add(p2);
    }
    if (line.back() != points.back()) line << points.back();
    return line;
}
