/*
 * Checks the two passes that turn a hole's records into a trajectory, against worked numbers.
 * ComputeHoleDepths gives each station-flagged record a depth from the start depth x0 and the rod
 * length pbLen. ComputeHoleTrajectory then steps positions from station to station, both against
 * the design line (dx, dy, dz) and in geographic coordinates (x, y, z) from the collar e0, n0, d0.
 * The trajectory cases run the depth pass first, because the step lengths come from the depths it
 * writes. A hole either pass refuses keeps its records unchanged and carries a HoleRefusal naming
 * why. The all-hole wrappers, the parameter table and the derived display quantities are checked
 * the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/derived.h"
#include "core/parameter_table.h"
#include "core/trajectory.h"
#include "tests/core/survey_builders.h"

namespace sondara {
namespace {

using test::Station;

HoleSurvey WorkedExampleHole() {
    HoleSurvey hole;
    hole.name = u"K1";
    hole.pbLen = 1.5f;
    hole.x0 = 1;
    hole.e0 = 100;
    hole.n0 = 200;
    hole.d0 = -50;
    hole.gi = 5;
    hole.dPos = 95;
    hole.dDip = 10;
    hole.records = {Station(10, 95), Station(12, 97), Station(14, 99)};
    return hole;
}

TEST(Trajectory, WorkedExample_MatchesToFourDecimals) {
    HoleSurvey hole = WorkedExampleHole();
    ASSERT_TRUE(ComputeHoleDepths(hole));
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    const auto& r = hole.records;
    // Each station is x0 plus one rod step per earlier station: 1, then 1 + 1.5 = 2.5, then 2.5 +
    // 1.5 = 4.
    EXPECT_EQ(r[0].depth, 1.0f);
    EXPECT_EQ(r[1].depth, 2.5f);
    EXPECT_EQ(r[2].depth, 4.0f);
    // The first station sits on the start point exactly.
    EXPECT_EQ(r[0].dx, 1.0f);
    EXPECT_EQ(r[0].dy, 0.0f);
    EXPECT_EQ(r[0].dz, 0.0f);
    // The first station's x, y, z are the collar's e0, n0, d0, while its dx is its own depth along
    // the design line.
    EXPECT_EQ(r[0].x, 100.0f);
    EXPECT_EQ(r[0].y, 200.0f);
    EXPECT_EQ(r[0].z, -50.0f);
    struct Expected {
        float dx, dy, dz, x, y, z;
    };
    // The geographic values step along the true azimuth, the mean magnetic azimuth less
    // the declination (96 − 5 = 91 degrees, then 98 − 5 = 93), worked out from that rule
    // with float angles and double trigonometry.
    const Expected expected[] = {{2.4995f, 0.0262f, 0.0262f, 101.4722f, 199.9743f, -49.7138f},
                                 {3.9954f, 0.1046f, 0.1047f, 102.9318f, 199.8978f, -49.3764f}};
    // The tolerance 5e-5 is half a unit in the fourth decimal. Worked first step: L = 1.5 and Im =
    // 11, so x = 100 + 1.5·cos 11°·sin 91° ≈ 101.4722, and dx = 1 + 1.5·cos 1°·cos 1° ≈ 2.4995.
    for (int i = 0; i < 2; ++i) {
        const ProbeRecord& s = r[i + 1];
        const Expected& e = expected[i];
        EXPECT_NEAR(s.dx, e.dx, 5e-5);
        EXPECT_NEAR(s.dy, e.dy, 5e-5);
        EXPECT_NEAR(s.dz, e.dz, 5e-5);
        EXPECT_NEAR(s.x, e.x, 5e-5);
        EXPECT_NEAR(s.y, e.y, 5e-5);
        EXPECT_NEAR(s.z, e.z, 5e-5);
    }
    EXPECT_EQ(hole.refusal, HoleRefusal::None);
}

TEST(Trajectory, Step_AnglesInFloatPositionsSummedInDoubleAndNeverRounded) {
    ProbeRecord prev = Station(12, 97);
    prev.depth = 2.5f;
    prev.dx = 2.4995f;
    prev.x = 101.4454f;
    ProbeRecord cur = Station(14, 99);
    cur.depth = 4.0f;
    // The third argument carries the design dip 10, the design azimuth 95 and the declination 5,
    // as the expected formulas below use them.
    StepStation(prev, cur, {10, 95, 5, 0});
    // L, Im, Am and the angle differences in float; radians, trigonometry and the
    // sums in double, kept as double.
    const float length = cur.depth - prev.depth;
    const float im = (12.0f + 14.0f) / 2, am = (97.0f + 99.0f) / 2;
    // EXPECT_EQ compares exactly, so the expected values only match if this value of pi and the
    // float-then-double order of operations give the same last bits as the step itself.
    const double pi = 3.1415926535;
    auto rad = [&](float degrees) { return static_cast<double>(degrees) * pi / 180; };
    EXPECT_EQ(cur.dx, prev.dx + static_cast<double>(length) * std::cos(rad(im - 10.0f)) * std::cos(rad(am - 95.0f)));
    EXPECT_EQ(cur.x, prev.x + static_cast<double>(length) * std::cos(rad(im)) * std::sin(rad(am - 5.0f)));
    EXPECT_EQ(cur.y, prev.y + static_cast<double>(length) * std::cos(rad(im)) * std::cos(rad(am - 5.0f)));
}

// A positive declination is west: coordinates head along the true azimuth (magnetic
// less declination), the one the "真方位角" column shows, and a hole drilled exactly on
// its design runs along the design line the 3D drawing draws from the same true azimuth.
TEST(Trajectory, Declination_CoordinatesHeadTheTrueAzimuthAndAnOnDesignHoleStaysOnItsLine) {
    struct Case {
        float magnetic, declination;
    };
    // Positive and negative declinations, and one (3, 7) whose true azimuth goes below zero to −4.
    const Case cases[] = {{60, 5}, {60, -5}, {120, 4.5f}, {3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnetic << " " << c.declination);
        HoleSurvey hole;
        hole.name = u"K";
        hole.pbLen = 100;
        hole.x0 = 1;
        hole.e0 = 1000;
        hole.n0 = -2000;
        hole.gi = c.declination;
        // The stored design azimuth is derived from the true bearing and the declination, and
        // every station below reads exactly that azimuth, so the hole lies on its design.
        hole.dPos = StoredDesignAzimuth(c.magnetic - c.declination, c.declination);
        hole.dDip = 0;
        // Eleven level stations, pbLen 100 apart from depth 1 to 1001, give the horizontal run of
        // 1000 checked below.
        for (int i = 0; i < 11; ++i) hole.records.push_back(Station(0, hole.dPos));
        ASSERT_TRUE(ComputeHoleDepths(hole));
        ASSERT_TRUE(ComputeHoleTrajectory(hole));
        const ProbeRecord& end = hole.records.back();
        const double east = end.x - hole.e0, north = end.y - hole.n0;
        // Directions compared round the circle: a true azimuth of −4 is the bearing 356.
        const auto turn = [](double a, double b) { return std::remainder(a - b, 360.0); };
        // The bearing from the collar to the end must match both the end station's true azimuth
        // and the design's grid azimuth.
        EXPECT_NEAR(turn(DisplacementAzimuth(east, north), TrueAzimuth(end, hole.gi)), 0, 1e-3);
        EXPECT_NEAR(turn(DisplacementAzimuth(east, north), DesignGridAzimuth(hole.params())), 0, 1e-3);
        EXPECT_NEAR(HorizontalDisplacement(east, north), 1000, 1e-2);
        EXPECT_NEAR(end.dy, 0, 1e-4);  // against the design line it has not moved sideways
    }
}

TEST(Trajectory, DepthPass_GivesStationsRodSteps) {
    HoleSurvey hole;
    hole.name = u"K";
    hole.pbLen = 1.5f;
    hole.records.resize(12);
    for (int i : {2, 5, 9}) hole.records[i].flag = kStation;
    for (auto& r : hole.records) r.depth = 99;
    ASSERT_TRUE(ComputeHoleDepths(hole));
    for (int i = 0; i < 12; ++i) {
        const float expected = i == 5 ? 1.5f : i == 9 ? 3.0f : 0.0f;
        EXPECT_EQ(hole.records[i].depth, expected) << i;
    }
}

// A depth set by hand survives the pass on a station and on a record that is no
// station, and the stations after it keep their rod steps.
TEST(Trajectory, DepthPass_KeepsHandSetDepths) {
    HoleSurvey hole;
    hole.name = u"K";
    hole.pbLen = 1.5f;
    hole.records.resize(6);
    for (int i : {0, 1, 3, 5}) hole.records[i].flag = kStation;
    hole.records[1].flag |= kHandDepth;
    hole.records[1].depth = 2.2f;
    hole.records[2].flag = kSampled | kHandDepth;
    hole.records[2].depth = 7.0f;
    hole.records[4].depth = 99;
    ASSERT_TRUE(ComputeHoleDepths(hole));
    // Station 3 gets 3.0, two rod steps past the first, as if station 1 had kept its 1.5. The
    // non-station at index 4 loses its 99.
    const float expected[] = {0.0f, 2.2f, 7.0f, 3.0f, 0.0f, 4.5f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hole.records[i].depth, expected[i]) << i;
    // The trajectory steps over the hand-set depth like any other.
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    // Stations 1 and 3 are consecutive, so the step along the design line is the whole depth
    // difference 3.0 − 2.2.
    EXPECT_FLOAT_EQ(hole.records[3].dx - hole.records[1].dx, 3.0f - 2.2f);
}

// With x0 at −2 and pbLen 1.5 the raw depths are −2, −0.5 and 1, and anything below zero is
// clamped to 0.
TEST(Trajectory, NegativeStartDepth_ClampsDepthsAndTheFirstStepStartsThere) {
    HoleSurvey hole;
    hole.name = u"K";
    hole.pbLen = 1.5f;
    hole.x0 = -2;
    hole.records = {Station(0, 0), Station(0, 0), Station(0, 0)};
    ASSERT_TRUE(ComputeHoleDepths(hole));
    EXPECT_EQ(hole.records[0].depth, 0.0f);
    EXPECT_EQ(hole.records[1].depth, 0.0f);
    EXPECT_EQ(hole.records[2].depth, 1.0f);
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    // The first step runs from x0 = −2 to the first station's clamped depth 0. At inclination and
    // azimuth 0 that is a move of 2 due north from n0 0, and the step from 0 to 1 adds 1 more.
    EXPECT_FLOAT_EQ(hole.records[0].dx, 0.0f);  // -2 plus a step of 2
    EXPECT_FLOAT_EQ(hole.records[0].y, 2.0f);
    EXPECT_FLOAT_EQ(hole.records[2].y, 3.0f);
}

// The start offsets y0 and z0 put the hole beside the design line rather than on it. Because every
// station reads the design azimuth 30, those offsets carry unchanged to the last station.
TEST(Trajectory, StraightHoleOnTheDesignLine_StaysOnIt) {
    HoleSurvey hole;
    hole.name = u"K";
    hole.pbLen = 2;
    hole.x0 = 1;
    hole.y0 = 0.5f;
    hole.z0 = -0.25f;
    hole.d0 = 7;
    hole.dPos = 30;
    hole.records = {Station(0, 30), Station(0, 30), Station(0, 30)};
    ASSERT_TRUE(ComputeHoleDepths(hole));
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    const ProbeRecord& last = hole.records[2];
    // dx is the last depth, 1 + 2·2 = 5.
    EXPECT_FLOAT_EQ(last.dx, 5);
    EXPECT_FLOAT_EQ(last.dy, 0.5f);
    EXPECT_FLOAT_EQ(last.dz, -0.25f);
    // Geographic positions move only the 4 between depths 1 and 5, because the first station sits
    // on the collar (e0 and n0 are 0). Level stations leave z at d0.
    EXPECT_NEAR(last.x, 4 * std::sin(30 * M_PI / 180), 1e-5);
    EXPECT_NEAR(last.y, 4 * std::cos(30 * M_PI / 180), 1e-5);
    EXPECT_FLOAT_EQ(last.z, 7);
}

TEST(Trajectory, MeanAzimuth_TakesTheShortWayRoundTheCircle) {
    struct Case {
        float a, b, mean;
    };
    // Worked cases: 300 and 100 are 160 apart going up through 360, so the mean is 300 + 80 = 380,
    // that is 20. 179 and 360 take 360 as 0 and give 89.5. Exactly opposite 0 and 180 give the
    // plain mean 90.
    const Case cases[] = {{350, 10, 0},      {10, 350, 0},  {300, 100, 20}, {340, 30, 5},
                          {179, 360, 89.5f}, {90, 100, 95}, {0, 180, 90},   {97.3f, 99.1f, (97.3f + 99.1f) / 2}};
    for (const Case& c : cases) EXPECT_EQ(MeanAzimuth(c.a, c.b), c.mean) << c.a << " " << c.b;
}

// Stations at 350 and 10 average to 0, not to the plain mean of 180. The level 10 m step from
// depth 1 to 11 therefore goes due north.
TEST(Trajectory, HoleDrilledThroughNorth_KeepsHeadingNorth) {
    HoleSurvey hole;
    hole.name = u"K";
    hole.pbLen = 10;
    hole.x0 = 1;
    hole.dPos = 350;
    hole.records = {Station(0, 350), Station(0, 10)};
    ASSERT_TRUE(ComputeHoleDepths(hole));
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    EXPECT_NEAR(hole.records[1].y, 10, 1e-4);
    EXPECT_NEAR(hole.records[1].x, 0, 1e-4);
    // Against the 350 design, the mean heading of 0 is 10 degrees clockwise.
    EXPECT_NEAR(hole.records[1].dy, 10 * std::sin(10 * M_PI / 180), 1e-4);  // 10 degrees right of a 350 design
}

// Case by case: no name refuses both passes with NoParams; no records refuses both with NoRecords;
// records flagged only as stations pass the depth pass but fail the trajectory pass with
// NoSampledRecords. Each pass overwrites refusal.
TEST(Trajectory, RefusedHoles_KeepTheirRecordsAndSayWhy) {
    HoleSurvey unnamed = WorkedExampleHole();
    unnamed.name.clear();
    HoleSurvey empty = WorkedExampleHole();
    empty.records.clear();
    HoleSurvey unsampled = WorkedExampleHole();
    for (auto& r : unsampled.records) r.flag = kStation;

    struct Case {
        HoleSurvey hole;
        bool depthsOk;
        HoleRefusal depthRefusal;
        HoleRefusal trajectoryRefusal;
    };
    Case cases[] = {{unnamed, false, HoleRefusal::NoParams, HoleRefusal::NoParams},
                    {empty, false, HoleRefusal::NoRecords, HoleRefusal::NoRecords},
                    {unsampled, true, HoleRefusal::None, HoleRefusal::NoSampledRecords}};
    for (Case& c : cases) {
        // Filling every record with 42 means any write by a refused pass shows up in the byte
        // comparison.
        for (auto& r : c.hole.records) r.depth = r.dx = r.x = 42;
        const auto before = c.hole.records;
        EXPECT_EQ(ComputeHoleDepths(c.hole), c.depthsOk);
        EXPECT_EQ(c.hole.refusal, c.depthRefusal);
        if (!c.depthsOk) {
            EXPECT_TRUE(test::SameRecordBytes(before, c.hole.records));
        }
        const auto afterDepths = c.hole.records;
        EXPECT_FALSE(ComputeHoleTrajectory(c.hole));
        EXPECT_EQ(c.hole.refusal, c.trajectoryRefusal);
        EXPECT_TRUE(test::SameRecordBytes(afterDepths, c.hole.records));
    }
}

// Only the middle record is a station, so it alone gets the depth x0 = 1 and sits at the start
// with dx 1. The sampled records around it are enough for the trajectory pass to run.
TEST(Trajectory, StationsNeedNotBeSampled_NorSampledRecordsStations) {
    HoleSurvey hole = WorkedExampleHole();
    hole.records = {Station(10, 95, kSampled), Station(12, 97, kStation), Station(14, 99, kSampled)};
    hole.records[0].dx = hole.records[2].dx = 7;
    ASSERT_TRUE(ComputeHoleDepths(hole));
    ASSERT_TRUE(ComputeHoleTrajectory(hole));
    EXPECT_EQ(hole.records[1].depth, 1.0f);
    EXPECT_EQ(hole.records[1].dx, 1.0f);
    EXPECT_EQ(hole.records[0].dx, 7.0f);  // not a station: untouched
    EXPECT_EQ(hole.records[2].depth, 0.0f);
}

// The parameters live in the holes; the table the editor shows is theirs, then the
// entries that wait for holes.
TEST(Trajectory, ParameterTable_GoesToTheHolesByPosition_TheRestWaits) {
    // SetParameterTable assigns entries to holes by position and leaves each hole's records and
    // refusal alone. A hole past the end of the table is reset to empty parameters, and entries
    // beyond the last hole are kept in m_waitingParams. ParameterTable lists the holes' parameters
    // first, then the waiting ones.
    SurveyStore store;
    store.m_holes.resize(3);
    store.m_holes[2].name = u"old";
    store.m_holes[0].records.resize(4);
    store.m_holes[0].refusal = HoleRefusal::NoSampledRecords;
    HoleParams a;
    a.name = u"A";
    a.pbLen = 1.5f;
    HoleParams b;
    b.name = u"B";
    SetParameterTable(store, {a, b});
    EXPECT_EQ(store.m_holes[0].params(), a);
    EXPECT_EQ(store.m_holes[0].records.size(), 4u);
    EXPECT_EQ(store.m_holes[0].refusal, HoleRefusal::NoSampledRecords);
    EXPECT_EQ(store.m_holes[1].params(), b);
    EXPECT_EQ(store.m_holes[2].params(), HoleParams{}) << "a hole past the table has no parameters left";
    EXPECT_TRUE(store.m_waitingParams.empty());
    EXPECT_EQ(ParameterTable(store), (std::vector<HoleParams>{a, b, HoleParams{}}));

    HoleParams c = a, d = b;
    c.name = u"C";
    d.name = u"D";
    // Five entries for three holes: c lands on the third hole, d waits, and the unnamed last entry
    // is dropped.
    SetParameterTable(store, {b, a, c, d, HoleParams{}});  // an unnamed entry at the end holds nothing
    EXPECT_EQ(store.m_holes.size(), 3u);
    EXPECT_EQ(store.m_holes[2].params(), c);
    EXPECT_EQ(store.m_waitingParams, std::vector<HoleParams>{d});
    EXPECT_EQ(ParameterTable(store), (std::vector<HoleParams>{b, a, c, d}));
}

// Both wrappers return the number of holes they ran, refused ones included: 0 on an empty store, 2
// here even though the empty hole is refused with NoParams.
TEST(Trajectory, AllHolesPasses_RunEveryHoleAndCountThem) {
    SurveyStore store;
    EXPECT_EQ(ComputeAllDepths(store), 0);
    EXPECT_EQ(ComputeAllTrajectories(store), 0);
    store.m_holes = {HoleSurvey{}, WorkedExampleHole()};
    EXPECT_EQ(ComputeAllDepths(store), 2);
    EXPECT_EQ(ComputeAllTrajectories(store), 2);
    EXPECT_EQ(store.m_holes[0].refusal, HoleRefusal::NoParams);
    EXPECT_EQ(store.m_holes[1].records[2].depth, 4.0f);
    EXPECT_NEAR(store.m_holes[1].records[2].x, 102.9318f, 5e-5);
}

// The bearing is clockwise from north (north = 0, east = 90). East 3, north −3 is 135, and its
// distance is √18 ≈ 4.243.
TEST(DerivedValues, DisplacementAzimuthAndDistances) {
    EXPECT_NEAR(HorizontalDisplacement(3, -3), 4.243f, 5e-4);
    EXPECT_NEAR(DisplacementAzimuth(3, -3), 135.0f, 5e-4);
    struct Case {
        float e, n, azimuth;
    };
    const Case cases[] = {{0, 5, 0}, {0, -5, 180}, {5, 0, 90}, {-5, 0, 270}, {-3, 3, 315}, {-3, -3, 225}};
    for (const Case& c : cases) EXPECT_NEAR(DisplacementAzimuth(c.e, c.n), c.azimuth, 5e-4) << c.e << "," << c.n;
    // Due north gives exactly 0, never 360.
    EXPECT_EQ(DisplacementAzimuth(0, 5), 0.0f);
}

TEST(DerivedValues, AtTheOrigin_DisplacementIsZeroAndHasNoDirection) {
    ProbeRecord origin = Station(0, 30);
    EXPECT_EQ(HorizontalDisplacement(0, 0), 0.0f);
    EXPECT_TRUE(std::isnan(DisplacementAzimuth(0, 0)));
    // At the origin the apparent displacement has no direction to project on, so it is NaN as
    // well.
    EXPECT_TRUE(std::isnan(ApparentDisplacement(origin, HoleReference{5})));
}

TEST(DerivedValues, TrueAzimuthAndApparentDisplacement) {
    ProbeRecord s = Station(0, 46.869898f);
    s.x = 3;
    s.y = 4;  // 5 m away, bearing 36.87
    // The true azimuth is the magnetic azimuth less the declination, computed in float.
    EXPECT_EQ(TrueAzimuth(s, 5), s.azi - 5.0f);
    // Projected on the true azimuth 46.87 − 10 = 36.87: the whole displacement; with a
    // declination of −80 the true azimuth is 126.87, square to it.
    EXPECT_NEAR(ApparentDisplacement(s, HoleReference{10}), 5.0f, 1e-4);
    EXPECT_NEAR(ApparentDisplacement(s, HoleReference{-80}), 0.0f, 1e-4);
    EXPECT_NEAR(ApparentDisplacement(s, HoleReference{10}), 5.0f, 1e-4);
    // With a declination of 100 the true azimuth is −53.13, which is 90 degrees off the bearing
    // 36.87, so the projection is 5·cos(−90°), practically 0.
    EXPECT_NEAR(ApparentDisplacement(s, HoleReference{100}), 5 * std::cos(-90 * M_PI / 180), 1e-4);
    EXPECT_EQ(LeftRightDeviation(s), s.dy);
    EXPECT_EQ(UpDownDeviation(s), s.dz);
}

}  // namespace
}  // namespace sondara
