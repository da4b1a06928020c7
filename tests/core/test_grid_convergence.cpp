#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <numbers>

#include "core/derived.h"
#include "core/grid_convergence.h"
#include "core/trajectory.h"
#include "tests/core/survey_builders.h"

namespace sondara {
namespace {

struct EastNorth {
    double east, north;
};

// Where PROJ itself puts a longitude and latitude in a projected system.
EastNorth Project(int epsg, double longitude, double latitude) {
    PJ_CONTEXT* context = proj_context_create();
    const std::string to = "EPSG:" + std::to_string(epsg);
    PJ* raw = proj_create_crs_to_crs(context, "EPSG:4490", to.c_str(), nullptr);
    PJ* normalized = proj_normalize_for_visualization(context, raw);
    const PJ_COORD p = proj_trans(normalized, PJ_FWD, proj_coord(longitude, latitude, 0, 0));
    proj_destroy(normalized);
    proj_destroy(raw);
    proj_context_destroy(context);
    return {p.xy.x, p.xy.y};
}

// The convergence PROJ gives at collars across China, east and west of their central
// meridians, with and without the zone number in front of the easting; to first order
// it is the longitude from the central meridian times the sine of the latitude.
TEST(GridConvergence, AtCollarsAcrossTheZones_IsPROJsAndSignedEastPositive) {
    struct Case {
        int epsg;
        double longitude, latitude, centralMeridian;
    };
    const Case cases[] = {
        {4527, 118.5, 35, 117},  // zone 39 with its number: the published 0.8605°
        {4527, 117.0, 35, 117},  // on the central meridian: none
        {4527, 115.6, 40, 117},  // west of it: negative
        {4545, 109.2, 30, 108},  // CM 108° E without the zone number
        {4497, 113.5, 38, 111},  // 6° zone 19 with its number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "EPSG:" << c.epsg << " " << c.longitude << " " << c.latitude);
        const EastNorth at = Project(c.epsg, c.longitude, c.latitude);
        const GridConvergence g = ConvergenceAt(CoordinateSystem{c.epsg}, at.east, at.north);
        ASSERT_EQ(g.status, GridConvergence::Status::Ok);
        EXPECT_NEAR(g.longitude, c.longitude, 1e-9);
        EXPECT_NEAR(g.latitude, c.latitude, 1e-9);
        const double firstOrder = (c.longitude - c.centralMeridian) * std::sin(c.latitude * std::numbers::pi / 180);
        EXPECT_NEAR(g.degrees, firstOrder, 0.01);
    }
    const EastNorth published = Project(4527, 118.5, 35);
    EXPECT_NEAR(ConvergenceAt(CoordinateSystem{4527}, published.east, published.north).degrees, 0.8605, 5e-5);
}

TEST(GridConvergence, CollarsAndSystemsThatCannotBePlaced_SayWhy) {
    using Status = GridConvergence::Status;
    struct Case {
        int epsg;
        double east, north;
        Status status;
    };
    const Case cases[] = {
        {0, 39512345.678, 4123456.789, Status::LocalGrid},       // a local grid: 0 by definition
        {4527, 512345.678, 4123456.789, Status::OutsideArea},    // the zone number left off
        {4528, 39512345.678, 4123456.789, Status::OutsideArea},  // zone 40 for a zone 39 collar
        {4527, 39512345.678, 9e15, Status::OutsideArea},         // no place on earth
        {4326, 117, 35, Status::UnknownSystem},                  // geographic, not projected
        {999999, 0, 0, Status::UnknownSystem},
    };
    for (const Case& c : cases) {
        const GridConvergence g = ConvergenceAt(CoordinateSystem{c.epsg}, c.east, c.north);
        EXPECT_EQ(g.status, c.status) << c.epsg << " " << c.east;
        EXPECT_EQ(g.degrees, 0.0) << c.epsg;
    }
}

TEST(GridConvergence, SystemsAreNamedByTheirEpsgCodes) {
    EXPECT_EQ(ParseCoordinateSystem("EPSG:4527"), CoordinateSystem{4527});
    EXPECT_EQ(ParseCoordinateSystem(" 4527 "), CoordinateSystem{4527});
    EXPECT_EQ(ParseCoordinateSystem("local"), CoordinateSystem{});
    EXPECT_EQ(ParseCoordinateSystem(""), CoordinateSystem{});
    EXPECT_FALSE(ParseCoordinateSystem("EPSG:"));
    EXPECT_FALSE(ParseCoordinateSystem("zone 39"));
    EXPECT_EQ(Cgcs2000GaussKruger(3, 39, true), CoordinateSystem{4527});
    EXPECT_EQ(Cgcs2000GaussKruger(3, 39, false), CoordinateSystem{4548});
    EXPECT_EQ(Cgcs2000GaussKruger(6, 20, true), CoordinateSystem{4498});
    EXPECT_FALSE(Cgcs2000GaussKruger(3, 46, true));
    EXPECT_EQ(CoordinateSystemName(CoordinateSystem{4527}).value_or(""), "CGCS2000 / 3-degree Gauss-Kruger zone 39");
    EXPECT_EQ(CoordinateSystemName(CoordinateSystem{4548}).value_or(""), "CGCS2000 / 3-degree Gauss-Kruger CM 117E");
}

// The README's worked example: a level 300 m hole in zone 39 at 118.5° E, 35° N, drilled
// at magnetic azimuth 92.5° with a west declination of 2.5°: true azimuth 90°, grid
// azimuth 90° − 0.8605° = 89.1395°; its end lies 4.505 m north of the collar's grid
// east line, where without the convergence it would lie on it.
TEST(GridConvergence, WorkedExample_TheEndTurnsByTheConvergence) {
    const EastNorth collar = Project(4527, 118.5, 35);
    SurveyStore store;
    HoleSurvey hole;
    hole.name = u"K1";
    hole.pbLen = 30;
    hole.e0 = collar.east;
    hole.n0 = collar.north;
    hole.gi = 2.5f;
    hole.dPos = StoredDesignAzimuth(90, hole.gi);
    for (int i = 0; i < 11; ++i) hole.records.push_back(test::Station(0, 92.5f));
    store.m_holes = {hole};
    store.m_settings.coordinateSystem = CoordinateSystem{4527};
    ComputeAllDepths(store);
    ComputeAllTrajectories(store);
    const HoleSurvey& h = store.m_holes[0];
    ASSERT_EQ(h.refusal, HoleRefusal::None);
    EXPECT_NEAR(h.convergence, 0.8605, 5e-5);
    EXPECT_NEAR(h.records.back().x - collar.east, 299.966, 5e-4);
    EXPECT_NEAR(h.records.back().y - collar.north, 4.505, 5e-4);
    // The design azimuth 90 is a grid azimuth: the hole runs 0.8605° left of it.
    EXPECT_NEAR(h.records.back().dy, -4.505, 5e-4);

    store.m_settings.coordinateSystem = CoordinateSystem{};
    ComputeAllTrajectories(store);
    EXPECT_NEAR(store.m_holes[0].records.back().y - collar.north, 0, 1e-6);
}

}  // namespace
}  // namespace sondara
