// The drillhole tables read back as geology software reads them, and every station
// rebuilt from them where the survey put it.

#include "io/geology_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/stations.h"
#include "core/survey_pipeline.h"
#include "core/trajectory.h"
#include "io/json_import.h"
#include "tests/io/io_fixtures.h"
#include "tests/io/json_fixtures.h"

namespace sondara {
namespace {

using nlohmann::json;

// Two holes whose direction wanders, on a national grid with convergence, a
// declination and a start depth other than 0; hole 孔2 leaves the seam at its tenth
// station and comes back at its twentieth.
std::string SiteJson() {
    json doc = {{"gi", 3.5}, {"crs", "EPSG:4527"}, {"probe", json::array()}, {"sampler", json::array()}};
    int idx = 0;
    for (int hole = 0; hole < 2; ++hole) {
        json samples = json::array();
        for (int i = 0; i < 60; ++i, ++idx) {
            const std::int64_t t = 1709251200 + 100 * idx;
            json sample = {{"t", t}};
            if (hole == 1 && i == 10) sample["i"] = 2;
            if (hole == 1 && i == 20) sample["i"] = 1;
            samples.push_back(sample);
            doc["probe"].push_back(test::ProbeSampleJson(idx, t + 5, -5 + 4 * std::sin(i * 0.1 + hole),
                                                         47.5 + 25 * std::sin(i * 0.05), 50));
        }
        doc["sampler"].push_back({{"name", hole == 0 ? "K1" : "孔2"},
                                  {"pbLen", 3},
                                  {"dDip", -4},
                                  {"dPos", 50},
                                  {"x0", 2.5},
                                  {"y0", 0},
                                  {"z0", 0},
                                  {"e0", 39512345.678 + 30 * hole},
                                  {"n0", 3875000.125},
                                  {"d0", -650.25},
                                  {"samples", samples}});
    }
    return doc.dump();
}

using Rows = std::vector<std::vector<std::string>>;

// A CSV without quoted fields: its header and rows.
Rows ReadCsv(const std::string& text, std::vector<std::string>& header) {
    Rows rows;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream l(line);
        for (std::string f; std::getline(l, f, ',');) fields.push_back(f);
        if (first)
            header = fields;
        else
            rows.push_back(fields);
        first = false;
    }
    return rows;
}

TEST(GeologyTables, StationsRebuiltFromTheTablesWithTheSurveysMethodLieWithinAMillimetre) {
    for (const TrajectoryMethod method : {TrajectoryMethod::MeanAngle, TrajectoryMethod::MinimumCurvature}) {
        SurveyStore store;
        ASSERT_TRUE(LoadJsonSurvey(store, SiteJson()).ok());
        store.m_settings.method = method;
        Recompute(store, SurveyChange::TrajectoryCommand);
        ASSERT_EQ(store.m_holes.size(), 2u);
        ASSERT_EQ(store.m_holes[1].refusal, HoleRefusal::None);
        ASSERT_GT(std::fabs(store.m_holes[0].convergence), 0.05);  // the grid turns the azimuths

        test::TempDir dir;
        ASSERT_TRUE(WriteGeologyTables(store, dir / "tables"));
        std::vector<std::string> collarHeader, surveyHeader, lithologyHeader;
        const Rows collars = ReadCsv(test::ReadBytes(dir / "tables/collar.csv"), collarHeader);
        const Rows surveys = ReadCsv(test::ReadBytes(dir / "tables/survey.csv"), surveyHeader);
        const Rows lithology = ReadCsv(test::ReadBytes(dir / "tables/lithology.csv"), lithologyHeader);
        EXPECT_EQ(collarHeader,
                  (std::vector<std::string>{"hole_id", "east", "north", "elevation", "max_depth", "azimuth", "dip"}));
        EXPECT_EQ(surveyHeader, (std::vector<std::string>{"hole_id", "depth", "azimuth", "dip"}));
        EXPECT_EQ(lithologyHeader, (std::vector<std::string>{"hole_id", "from", "to", "code"}));
        ASSERT_EQ(collars.size(), 2u);

        for (std::size_t h = 0; h < 2; ++h) {
            const HoleSurvey& hole = store.m_holes[h];
            const std::string id = collars[h][0];
            EXPECT_EQ(id, h == 0 ? "K1" : "孔2");
            // As a geology tool desurveys: from the collar, down the survey rows, the
            // first row's direction holding at the collar.
            std::vector<ProbeRecord> rows;
            for (const auto& row : surveys) {
                if (row[0] != id) continue;
                ProbeRecord next;
                next.depth = float(std::stod(row[1]));
                next.azi = float(std::stod(row[2]));
                next.inc = float(std::stod(row[3]));
                rows.push_back(next);
            }
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows[0].depth, 0.0f);
            ProbeRecord at = rows[0];
            at.x = std::stod(collars[h][1]);
            at.y = std::stod(collars[h][2]);
            at.z = std::stod(collars[h][3]);
            std::vector<ProbeRecord> rebuilt;
            for (ProbeRecord next : rows) {
                if (method == TrajectoryMethod::MeanAngle)
                    StepStation(at, next, StepAngles{});
                else
                    StepStationMinimumCurvature(at, next, StepAngles{});
                rebuilt.push_back(next);
                at = next;
            }
            std::vector<const ProbeRecord*> stations;
            for (const ProbeRecord& r : hole.records)
                if (IsStation(r)) stations.push_back(&r);
            // A design row at the collar comes first where no station is there.
            if (rebuilt.size() == stations.size() + 1) rebuilt.erase(rebuilt.begin());
            ASSERT_EQ(rebuilt.size(), stations.size());
            for (std::size_t i = 0; i < stations.size(); ++i) {
                EXPECT_NEAR(rebuilt[i].x, stations[i]->x, 1e-3) << id << " " << i;
                EXPECT_NEAR(rebuilt[i].y, stations[i]->y, 1e-3) << id << " " << i;
                EXPECT_NEAR(rebuilt[i].z, stations[i]->z, 1e-3) << id << " " << i;
            }
            EXPECT_NEAR(std::stod(collars[h][4]), double(stations.back()->depth) - 2.5, 1e-4);
        }
        // 孔2: the seam from the collar to the rock mark at its tenth station, rock to
        // the coal mark at its twentieth, the seam again to its end; depths from the collar.
        std::vector<std::vector<std::string>> second;
        for (const auto& row : lithology)
            if (row[0] == "孔2") second.push_back(row);
        const HoleSurvey& hole = store.m_holes[1];
        const auto depthOf = [&](int n) {
            return hole.records[std::size_t(IndexOfStation(hole.records, n))].depth - 2.5;
        };
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(second[0][3], "coal");
        EXPECT_EQ(second[1][3], "rock");
        EXPECT_EQ(second[2][3], "coal");
        EXPECT_NEAR(std::stod(second[0][1]), 0, 1e-9);
        EXPECT_NEAR(std::stod(second[0][2]), depthOf(10), 1e-4);
        EXPECT_NEAR(std::stod(second[1][2]), depthOf(20), 1e-4);
        EXPECT_NEAR(std::stod(second[2][2]), depthOf(59), 1e-4);
    }
}

TEST(GeologyTables, QuotedNamesAndNoTwoRowsAtOneDepth) {
    SurveyStore store;
    HoleSurvey h;
    h.name = u"A,\"1\"";
    ProbeRecord r;
    r.flag = kSampled | kStation;
    r.depth = 3;
    h.records = {r};
    store.m_holes = {h};
    const GeologyTables tables = MakeGeologyTables(store);
    EXPECT_NE(tables.collar.find("\n\"A,\"\"1\"\"\",0.0000,"), std::string::npos) << tables.collar;
    // One station, 3 m from the collar: the design row at 0, then the station.
    EXPECT_EQ(std::count(tables.survey.begin(), tables.survey.end(), '\n'), 3);
    // At the collar, the station alone: no two rows at one depth.
    store.m_holes[0].records[0].depth = 0;
    const std::string survey = MakeGeologyTables(store).survey;
    EXPECT_EQ(std::count(survey.begin(), survey.end(), '\n'), 2) << survey;
}

}  // namespace
}  // namespace sondara
