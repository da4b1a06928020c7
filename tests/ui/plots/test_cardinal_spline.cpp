#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/plots/cardinal_spline.h"

namespace {

void ExpectPoint(const QPointF& actual, const QPointF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(CardinalSpline, ControlPoints_UseThreeTenthsOfTensionAndRepeatTheEndPoints) {
    const QList<QPointF> p{{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    // Interior segment 1 → 2: 0.15 of the neighbours' chords.
    BezierControls c = CardinalSegmentControls(p, 1);
    ExpectPoint(c.c1, QPointF(10, 0) + 0.15 * QPointF(20, 10));
    ExpectPoint(c.c2, QPointF(20, 10) - 0.15 * QPointF(20, 10));
    // First segment: the missing P0 is P1 itself.
    c = CardinalSegmentControls(p, 0);
    ExpectPoint(c.c1, 0.15 * QPointF(10, 0));
    ExpectPoint(c.c2, QPointF(10, 0) - 0.15 * QPointF(20, 10));
    // Last segment: the missing P3 is P2 itself.
    c = CardinalSegmentControls(p, 2);
    ExpectPoint(c.c2, QPointF(30, 10) - 0.15 * QPointF(10, 0));
}

TEST(CardinalSpline, Path_PassesThroughEveryPointAndIsEmptyBelowTwo) {
    EXPECT_TRUE(CardinalSplinePath({}).isEmpty());
    EXPECT_TRUE(CardinalSplinePath({{5, 5}}).isEmpty());
    const QList<QPointF> p{{0, 0}, {10, 5}, {20, -5}};
    const QPainterPath path = CardinalSplinePath(p);
    ASSERT_EQ(path.elementCount(), 1 + 3 * 2);
    ExpectPoint(path.elementAt(0), p[0]);
    ExpectPoint(path.elementAt(3), p[1]);
    ExpectPoint(path.elementAt(6), p[2]);
}

// The polyline follows the curve: every vertex on it, none closer than the step to the
// one before (but the end), both ends kept, nothing for fewer than two points.
TEST(CardinalSpline, Polyline_LiesOnTheCurveNoFinerThanItsStep) {
    EXPECT_TRUE(CardinalSplinePolyline({}, 1).isEmpty());
    EXPECT_TRUE(CardinalSplinePolyline({{5, 5}}, 1).isEmpty());
    // Stations crowded on a pixel grid, repeats included, and a long sweep.
    QList<QPointF> points;
    for (int i = 0; i < 200; ++i) points.push_back(QPointF(i / 3, std::round(8 * std::sin(i / 15.0))));
    points.push_back(QPointF(160, 40));
    for (const double step : {0.25, 1.0}) {
        SCOPED_TRACE(step);
        const QPolygonF line = CardinalSplinePolyline(points, step);
        ASSERT_GE(line.size(), 2);
        EXPECT_EQ(line.front(), points.front());
        EXPECT_EQ(line.back(), points.back());
        for (qsizetype k = 1; k + 1 < line.size(); ++k) EXPECT_GE(QLineF(line[k - 1], line[k]).length(), step);
        // Against the curve sampled densely (de Casteljau on each segment's controls):
        // each vertex within the samples' spacing of it.
        std::vector<QPointF> dense;
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const BezierControls c = CardinalSegmentControls(points, i);
            for (int k = 0; k <= 400; ++k) {
                const double t = k / 400.0;
                const auto lerp = [t](QPointF a, QPointF b) { return a + t * (b - a); };
                const QPointF a = lerp(points[i], c.c1), b = lerp(c.c1, c.c2), d = lerp(c.c2, points[i + 1]);
                dense.push_back(lerp(lerp(a, b), lerp(b, d)));
            }
        }
        for (const QPointF& v : line) {
            double nearest = 1e9;
            for (const QPointF& q : dense) nearest = std::min(nearest, QLineF(v, q).length());
            EXPECT_LT(nearest, 0.25) << v.x() << "," << v.y();
        }
        // And the long last segment is cut into pieces, not drawn as one chord.
        EXPECT_GT(line.size(), 40);
    }
}

}  // namespace
