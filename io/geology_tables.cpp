#include "geology_tables.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/coverage.h"
#include "core/derived.h"
#include "core/stations.h"
#include "core/text.h"
#include "core/trajectory.h"

namespace sondara {
namespace {

// A name as a CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::u16string& name) {
    const std::string utf8 = Utf16ToUtf8(name);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Coordinates and depths to a tenth of a millimetre, angles to a millionth of a degree:
// a kilometre of hole rebuilt from them lands within a hundredth of a millimetre.
std::string Fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}
std::string Length(double v) { return Fixed(v, 4); }
std::string Angle(double v) { return Fixed(v, 6); }

double Circle(double azimuth) {
    double a = std::fmod(azimuth, 360.0);
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

}  // namespace

GeologyTables MakeGeologyTables(const SurveyStore& store) {
    GeologyTables t;
    t.collar = "hole_id,east,north,elevation,max_depth,azimuth,dip\n";
    t.survey = "hole_id,depth,azimuth,dip\n";
    t.lithology = "hole_id,from,to,code\n";
    for (const HoleSurvey& hole : store.m_holes) {
        if (hole.refusal != HoleRefusal::None || CountStations(hole.records) == 0) continue;
        const std::string id = Field(hole.name);
        const double start = hole.x0;
        const StepAngles angles = StepAnglesOf(hole);
        const double designAzimuth = Circle(DesignGridAzimuth(hole));
        double last = 0;
        for (const ProbeRecord& r : hole.records) {
            if (IsStation(r)) last = double(r.depth) - start;
        }
        t.collar += id + "," + Length(hole.e0) + "," + Length(hole.n0) + "," + Length(hole.d0) + "," + Length(last) +
                    "," + Angle(designAzimuth) + "," + Angle(hole.dDip) + "\n";
        // A first station at the collar gives the direction there itself: two rows at
        // one depth are refused by geology software.
        const ProbeRecord& first = hole.records[std::size_t(IndexOfStation(hole.records, 0))];
        if (double(first.depth) - start > 0)
            t.survey += id + "," + Length(0) + "," + Angle(designAzimuth) + "," + Angle(hole.dDip) + "\n";
        for (const ProbeRecord& r : hole.records) {
            if (!IsStation(r)) continue;
            t.survey += id + "," + Length(double(r.depth) - start) + "," + Angle(Circle(GridAzimuth(r.azi, angles))) +
                        "," + Angle(r.inc) + "\n";
        }
        for (const StratumInterval& i : StratumIntervals(hole)) {
            t.lithology += id + "," + Length(i.from - start) + "," + Length(i.to - start) + "," +
                           (i.coal ? "coal" : "rock") + "\n";
        }
    }
    return t;
}

bool WriteGeologyTables(const SurveyStore& store, const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) return false;
    const GeologyTables t = MakeGeologyTables(store);
    const std::filesystem::path dir(folder);
    for (const auto& [name, text] : {std::pair{kCollarTable, &t.collar}, std::pair{kSurveyTable, &t.survey},
                                     std::pair{kLithologyTable, &t.lithology}}) {
        std::FILE* f = std::fopen((dir / name).string().c_str(), "wb");
        if (f == nullptr) return false;
        const bool written = std::fwrite(text->data(), 1, text->size(), f) == text->size();
        if (std::fclose(f) != 0 || !written) return false;
    }
    return true;
}

}  // namespace sondara
