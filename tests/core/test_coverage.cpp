// Seam coverage against areas worked out by hand.

#include "core/coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sondara {
namespace {

constexpr double kPi = std::numbers::pi;

// A computed hole from (e0, n0) with one station every `step` metres east, `n`
// stations, the marks given by station ordinal.
HoleSurvey EastwardHole(double e0, double n0, int n, double step, std::vector<std::pair<int, int>> marks = {}) {
    HoleSurvey h;
    h.name = std::u16string(1, u'K');
    h.e0 = e0;
    h.n0 = n0;
    for (int i = 1; i <= n; ++i) {
        ProbeRecord r;
        r.flag = kSampled | kStation;
        r.x = e0 + i * step;
        r.y = n0;
        h.records.push_back(r);
        h.records.push_back(ProbeRecord{});  // a record between stations counts for nothing
    }
    for (auto [ordinal, mark] : marks) h.records[std::size_t(2 * ordinal)].mark = mark;
    return h;
}

std::vector<PlanPoint> Box(double e1, double n1, double e2, double n2) {
    return {{e1, n1}, {e2, n1}, {e2, n2}, {e1, n2}};
}

double Stadium(double length, double r) { return kPi * r * r + 2 * r * length; }

// The area two discs of radius r share with their centres d apart.
double Lens(double r, double d) { return 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d); }

// 32 segments a quadrant lose 0.01 % of a circle; the straight parts are exact.
constexpr double kRoundEnds = 1e-4;

SurveyStore Site(std::vector<HoleSurvey> holes) {
    SurveyStore s;
    s.m_holes = std::move(holes);
    return s;
}

TEST(Coverage, OneStraightHoleDrainsAStadium) {
    // At a mine-grid origin and on a national grid with the zone in front alike.
    for (const PlanPoint o : {PlanPoint{0, 0}, PlanPoint{39'512'345.678, 3'876'543.21}}) {
        const SurveyStore site = Site({EastwardHole(o.east, o.north, 5, 10)});
        const auto area = Box(o.east - 75, o.north - 100, o.east + 125, o.north + 100);
        const SeamCoverage c = ComputeCoverage(site, DrainageSetup{5, area});
        ASSERT_EQ(c.problem, CoverageProblem::None);
        EXPECT_NEAR(c.controlArea, 200.0 * 200.0, 1e-6);
        EXPECT_NEAR(c.coveredArea, Stadium(50, 5), Stadium(50, 5) * kRoundEnds);
        EXPECT_NEAR(c.blindArea, c.controlArea - c.coveredArea, 1e-6);
        // The box less the stadium: one zone (with a hole in it), centred on the stadium.
        ASSERT_EQ(c.blindZones.size(), 1u);
        EXPECT_NEAR(c.blindZones[0].area, c.blindArea, 1e-6);
        EXPECT_NEAR(c.blindZones[0].centroid.east, o.east + 25, 1e-3);
        EXPECT_NEAR(c.blindZones[0].centroid.north, o.north, 1e-3);
        EXPECT_EQ(c.blindZones[0].shape.inner.size(), 1u);
        ASSERT_EQ(c.covered.size(), 1u);
        for (const PlanPoint& p : c.covered[0].outer) {
            EXPECT_NEAR(p.north, o.north, 5 + 1e-6);
            EXPECT_GE(p.east, o.east - 5 - 1e-6);
        }
    }
}

TEST(Coverage, OverlappingHolesCountTheSharedGroundOnce) {
    // Two parallel 50 m holes 6 m apart, R = 5: they share a 4 m strip along their length
    // and, at the two ends together, the lens of two discs 6 m apart.
    const SeamCoverage c =
        ComputeCoverage(Site({EastwardHole(0, 0, 5, 10), EastwardHole(0, 6, 5, 10)}), DrainageSetup{5, {}});
    ASSERT_EQ(c.problem, CoverageProblem::None);
    const double shared = 50 * 4 + Lens(5, 6);
    EXPECT_NEAR(c.coveredArea, 2 * Stadium(50, 5) - shared, 2 * Stadium(50, 5) * kRoundEnds);
    EXPECT_EQ(c.covered.size(), 1u);
    EXPECT_EQ(c.controlArea, 0);
    EXPECT_TRUE(c.blindZones.empty());
}

TEST(Coverage, ABlindStripLiesBetweenTwoHolesTooFarApart) {
    // Holes 14 m apart drain 5 m either side: inside a control area clear of their round
    // ends, the 4 m strip between them is blind.
    const SeamCoverage c = ComputeCoverage(Site({EastwardHole(0, 0, 5, 10), EastwardHole(0, 14, 5, 10)}),
                                           DrainageSetup{5, Box(10, -5, 40, 19)});
    ASSERT_EQ(c.problem, CoverageProblem::None);
    EXPECT_NEAR(c.controlArea, 30 * 24, 1e-9);
    EXPECT_NEAR(c.coveredArea, 30 * 20, 1e-6);
    EXPECT_NEAR(c.blindArea, 30 * 4, 1e-6);
    ASSERT_EQ(c.blindZones.size(), 1u);
    EXPECT_NEAR(c.blindZones[0].area, 120, 1e-6);
    EXPECT_NEAR(c.blindZones[0].centroid.east, 25, 1e-6);
    EXPECT_NEAR(c.blindZones[0].centroid.north, 7, 1e-6);
}

TEST(Coverage, AHoleLeavesTheSeamAtRockAndReentersAtCoal) {
    // Stations every 10 m to 100 m: rock at 40 m (the first mark, so in the seam from the
    // collar), coal at 70 m.
    const HoleSurvey hole = EastwardHole(0, 0, 10, 10, {{3, kMarkRock}, {6, kMarkCoal}});
    const std::vector<PlanLine> traces = InSeamTraces(hole);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].front(), (PlanPoint{0, 0}));
    EXPECT_EQ(traces[0].back(), (PlanPoint{40, 0}));
    EXPECT_EQ(traces[1].front(), (PlanPoint{70, 0}));
    EXPECT_EQ(traces[1].back(), (PlanPoint{100, 0}));
    const SeamCoverage c = ComputeCoverage(Site({hole}), DrainageSetup{5, Box(-50, -50, 150, 50)});
    const double drained = Stadium(40, 5) + Stadium(30, 5);
    EXPECT_NEAR(c.coveredArea, drained, drained * kRoundEnds);
    // The gap between the two traces is wider than 2R: the blind zone is one piece
    // around two stadiums.
    ASSERT_EQ(c.blindZones.size(), 1u);
    EXPECT_EQ(c.blindZones[0].shape.inner.size(), 2u);
}

TEST(Coverage, TheSeamRuleOnMarks) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marks;
        std::vector<std::pair<double, double>> traces;  // first and last east of each trace
    };
    const Case cases[] = {
        {"no marks: in the seam throughout", {}, {{0, 50}}},
        {"first mark coal: in the seam from it", {{1, kMarkCoal}}, {{20, 50}}},
        {"coal at the last station: a point", {{4, kMarkCoal}}, {{50, 50}}},
        {"rock at the first station", {{0, kMarkRock}}, {{0, 10}}},
        {"coal then rock", {{1, kMarkCoal}, {3, kMarkRock}}, {{20, 40}}},
        {"a second coal mark inside the seam changes nothing", {{0, kMarkCoal}, {2, kMarkCoal}}, {{10, 50}}},
    };
    for (const Case& c : cases) {
        const std::vector<PlanLine> traces = InSeamTraces(EastwardHole(0, 0, 5, 10, c.marks));
        std::vector<std::pair<double, double>> got;
        for (const PlanLine& t : traces) got.emplace_back(t.front().east, t.back().east);
        EXPECT_EQ(got, c.traces) << c.what;
    }
    HoleSurvey refused = EastwardHole(0, 0, 5, 10);
    refused.refusal = HoleRefusal::CollarOutsideSystem;
    EXPECT_TRUE(InSeamTraces(refused).empty());
}

TEST(Coverage, RefusesWhatIsNoAreaOrNoRadius) {
    const SurveyStore site = Site({EastwardHole(0, 0, 5, 10)});
    EXPECT_EQ(ComputeCoverage(site, DrainageSetup{0, Box(0, 0, 1, 1)}).problem, CoverageProblem::RadiusNotPositive);
    EXPECT_EQ(ComputeCoverage(site, DrainageSetup{5, {{0, 0}, {1, 1}}}).problem, CoverageProblem::AreaTooFewVertices);
    // A bow tie crosses itself.
    EXPECT_EQ(ComputeCoverage(site, DrainageSetup{5, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}}).problem,
              CoverageProblem::AreaNotSimple);
    // A control area no hole reaches is blind as a whole.
    const SeamCoverage far = ComputeCoverage(site, DrainageSetup{5, Box(1000, 0, 1010, 10)});
    EXPECT_EQ(far.coveredArea, 0);
    ASSERT_EQ(far.blindZones.size(), 1u);
    EXPECT_NEAR(far.blindZones[0].area, 100, 1e-9);
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

TEST(Coverage, VerticesAsTyped) {
    const auto v = ParsePlanVertices(" 39512000.125,3876000.5\n1,-2\t3e2,4 ");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (std::vector<PlanPoint>{{39512000.125, 3876000.5}, {1, -2}, {300, 4}}));
    EXPECT_TRUE(ParsePlanVertices("")->empty());
    for (const char* bad : {"1 2", "1,", ",2", "1,2,3", "1;2", "1,2x", "nan,1"})
        EXPECT_FALSE(ParsePlanVertices(bad)) << bad;
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

TEST(Coverage, StratumIntervalsFollowTheSeamRule) {
    // Stations every 10 m from 10 m, the start depth 0.
    const auto intervals = [](std::vector<std::pair<int, int>> marks) {
        HoleSurvey h;
        for (int i = 1; i <= 5; ++i) {
            ProbeRecord r;
            r.flag = kSampled | kStation;
            r.depth = float(10 * i);
            h.records.push_back(r);
        }
        for (auto [ordinal, mark] : marks) h.records[std::size_t(ordinal)].mark = mark;
        return StratumIntervals(h);
    };
    using I = StratumInterval;
    EXPECT_EQ(intervals({}), (std::vector<I>{{0, 50, true}}));
    EXPECT_EQ(intervals({{1, kMarkCoal}}), (std::vector<I>{{0, 20, false}, {20, 50, true}}));
    EXPECT_EQ(intervals({{1, kMarkRock}, {3, kMarkCoal}}),
              (std::vector<I>{{0, 20, true}, {20, 40, false}, {40, 50, true}}));
    EXPECT_EQ(intervals({{4, kMarkRock}}), (std::vector<I>{{0, 50, true}}));
    EXPECT_TRUE(StratumIntervals(HoleSurvey{}).empty());
}

}  // namespace
}  // namespace sondara
