#include <gtest/gtest.h>

#include <cmath>

#include "core/ole_time.h"
#include "core/station_columns.h"

namespace sondara {
namespace {

ProbeRecord Station(float depth, float azi, float inc, double x, double y) {
    ProbeRecord r;
    r.depth = depth;
    r.azi = azi;
    r.inc = inc;
    r.x = x;
    r.y = y;
    r.time = OleTimeFromCalendar(2024, 3, 1, 7, 5, 9);
    return r;
}

// Every place that shows a station reads its texts from here, so these are the texts
// of the table, the results panel, the report and the workbook alike.
TEST(StationColumns, TextsRoundTheExactValueAsPrintfDoes) {
    const ProbeRecord r = Station(2.25f, 10.0f, 0.125f, 3.0f, 4.0f);
    const ProbeRecord negative = Station(-0.04f, 0.0f, NAN, -1234567.5f, 0.0f);
    const ProbeRecord origin = Station(0.0f, 90.0f, 5.0f, 0.0f, 0.0f);
    // A national-grid station 3 m east and 4 m north of its collar (zone 39 in front of
    // the easting): shown to the millimetre, displaced from the collar, not the origin.
    const ProbeRecord grid = Station(5.0f, 46.87f, 0.0f, 39512348.681, 4123460.792);
    const HoleReference collar{10.0f, 0.0f, 39512345.678, 4123456.789};
    struct Case {
        StationQuantity quantity;
        const ProbeRecord& station;
        HoleReference hole;
        const char* text;
    };
    const Case cases[] = {
        {StationQuantity::Depth, r, {}, "2.2"},  // a tie goes to the even digit, never up
        {StationQuantity::Inclination, r, {}, "0.12"},
        {StationQuantity::Depth, negative, {}, "-0.0"},
        {StationQuantity::Inclination, negative, {}, "nan"},  // an undefined measurement shows as such
        {StationQuantity::East, negative, {}, "-1234567.500"},
        {StationQuantity::MagneticAzimuth, r, {2.5f}, "10.0"},
        {StationQuantity::TrueAzimuth, r, {2.5f}, "7.5"},  // a positive declination is west
        {StationQuantity::HorizontalDisplacement, r, {}, "5.000"},
        {StationQuantity::DisplacementAzimuth, r, {}, "36.870"},
        {StationQuantity::ApparentDisplacement, r, {-26.87f}, "5.000"},  // along its own true azimuth
        {StationQuantity::DisplacementAzimuth, origin, {}, ""},          // no direction at the origin
        {StationQuantity::ApparentDisplacement, origin, {}, ""},
        {StationQuantity::HorizontalDisplacement, origin, {}, "0.000"},
        {StationQuantity::Time, r, {}, "2024-03-01  07:05:09"},
        {StationQuantity::East, grid, collar, "39512348.681"},
        {StationQuantity::North, grid, collar, "4123460.792"},
        {StationQuantity::HorizontalDisplacement, grid, collar, "5.004"},
        {StationQuantity::DisplacementAzimuth, grid, collar, "36.877"},
        {StationQuantity::ApparentDisplacement, grid, collar, "5.004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quantity));
        EXPECT_EQ(StationText(c.quantity, c.station, c.hole), c.text);
    }
    EXPECT_EQ(PaddedStationText(StationQuantity::Depth, r, {}, 5), "  2.2");
    EXPECT_EQ(PaddedStationText(StationQuantity::East, negative, {}, 5), "-1234567.500");  // never cut
}

}  // namespace
}  // namespace sondara
