/*
 * Keeps, for each station quantity, the decimals its text shows and whether an undefined value
 * shows as blank. ColumnOf reads that table. StationValue picks the quantity out of the record or
 * derives it from the hole reference. StationText joins the two into cell text, and
 * PaddedStationText aligns that text.
 */
#include "station_columns.h"

#include <array>
#include <cmath>

#include "derived.h"
#include "number_text.h"
#include "ole_time.h"

namespace sondara {
namespace {

// The count is taken from the last enumerator, so this holds only while ApparentDisplacement stays
// last in StationQuantity.
constexpr int kQuantityCount = static_cast<int>(StationQuantity::ApparentDisplacement) + 1;

// In the order of StationQuantity.
constexpr std::array<StationColumn, kQuantityCount> kColumns = {{
    {1, false},              // Depth
    {1, false},              // MagneticAzimuth
    {1, false},              // TrueAzimuth
    {2, false},              // Inclination
    {1, false},              // MagneticDip
    {4, false},              // TotalGravity
    {4, false},              // TotalField
    {1, false},              // Temperature
    {1, false},              // Voltage
    {kTextQuantity, false},  // Time
    {3, false},              // LeftRight
    {3, false},              // UpDown
    {3, false},              // East
    {3, false},              // North
    {3, false},              // Vertical
    {3, false},              // HorizontalDisplacement
    {3, true},               // DisplacementAzimuth
    {3, true},               // ApparentDisplacement
}};

}  // namespace

// at() throws std::out_of_range for a value cast from outside the enumeration.
const StationColumn& ColumnOf(StationQuantity quantity) { return kColumns.at(static_cast<std::size_t>(quantity)); }

double StationValue(StationQuantity quantity, const ProbeRecord& r, const HoleReference& hole) {
    switch (quantity) {
        case StationQuantity::Depth:
            return r.depth;
        case StationQuantity::MagneticAzimuth:
            return r.azi;
        case StationQuantity::TrueAzimuth:
            return TrueAzimuth(r, hole.declination);
        case StationQuantity::Inclination:
            return r.inc;
        case StationQuantity::MagneticDip:
            return r.DIP;
        case StationQuantity::TotalGravity:
            return r.GT;
        case StationQuantity::TotalField:
            return r.MT;
        case StationQuantity::Temperature:
            return r.tmp;
        case StationQuantity::Voltage:
            return r.volt;
        case StationQuantity::Time:
            return r.time.dt;
        case StationQuantity::LeftRight:
            return LeftRightDeviation(r);
        case StationQuantity::UpDown:
            return UpDownDeviation(r);
        case StationQuantity::East:
            return r.x;
        case StationQuantity::North:
            return r.y;
        case StationQuantity::Vertical:
            return r.z;
        case StationQuantity::HorizontalDisplacement:
            return HorizontalDisplacement(r, hole);
        case StationQuantity::DisplacementAzimuth:
            return DisplacementAzimuth(r, hole);
        case StationQuantity::ApparentDisplacement:
            return ApparentDisplacement(r, hole);
    }
    // Reached only for a value outside the enumerators, which then reads as NaN.
    return NAN;
}

std::string StationText(StationQuantity quantity, const ProbeRecord& r, const HoleReference& hole) {
    // The time is handled before the column lookup, so its kTextQuantity decimals never reach
    // FixedText.
    if (quantity == StationQuantity::Time) return FormatOleTime(r.time);
    const StationColumn& column = ColumnOf(quantity);
    const double value = StationValue(quantity, r, hole);
    // Only the displacement azimuth and the apparent displacement are blanked. A NaN in any other
    // column goes to FixedText as it is.
    if (column.blankWhenUndefined && std::isnan(value)) return {};
    return FixedText(value, column.decimals);
}

std::string PaddedStationText(StationQuantity quantity, const ProbeRecord& r, const HoleReference& hole, int width) {
    return RightAligned(StationText(quantity, r, hole), width);
}

}  // namespace sondara
