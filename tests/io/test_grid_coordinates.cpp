// Real mine collars through every road a survey takes: imported, computed, saved and
// reopened, handed to the group-plot viewer and to a workbook. Each station must land
// within a millimetre of where a plain double-precision computation puts it.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/angles.h"
#include "core/parameter_table.h"
#include "io/excel_export.h"
#include "io/group_plot_file.h"
#include "io/group_plot_reader.h"
#include "io/json_import.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/io/json_fixtures.h"
#include "ui/common/core_texts.h"

namespace sondara {
namespace {

using nlohmann::json;

constexpr std::int64_t kMarch1 = 1709251200;  // 2024-03-01 00:00:00 UTC
constexpr double kMillimetre = 1e-3;

struct Collar {
    const char* what;
    double e0, n0, d0;
};

const Collar kCollars[] = {
    {"origin", 0, 0, 0},
    {"local mine grid", 1234.5, 5678.25, -12.75},
    {"7-digit northing", 512345.678, 4123456.789, -650.25},
    {"8-digit easting with the zone number", 39512345.678, 4123456.789, -650.25},
};

// A hole 10 km long: 334 stations 30 m apart whose direction wanders, so that every
// coordinate moves at every step.
constexpr int kStations = 334;
constexpr double kRod = 30;
float InclinationAt(int i) { return static_cast<float>(-5 + 3 * std::sin(i * 0.05)); }
float AzimuthAt(int i) { return static_cast<float>(47.5 + 20 * std::sin(i * 0.013)); }
constexpr float kDeclination = 3.5f;

std::string SurveyJson(const Collar& c) {
    json doc = {{"gi", kDeclination}, {"probe", json::array()}};
    json samples = json::array();
    for (int i = 0; i < kStations; ++i) {
        const std::int64_t t = kMarch1 + 100 * i;
        samples.push_back({{"t", t}});
        doc["probe"].push_back(test::ProbeSampleJson(i, t + 5, InclinationAt(i), AzimuthAt(i), 50));
    }
    doc["sampler"] = {{{"name", "K1"},
                       {"pbLen", kRod},
                       {"dDip", -5},
                       {"dPos", 50},
                       {"x0", 0},
                       {"y0", 0},
                       {"z0", 0},
                       {"e0", c.e0},
                       {"n0", c.n0},
                       {"d0", c.d0},
                       {"samples", samples}}};
    return doc.dump();
}

struct Position {
    double east, north, vertical;
};

// The balanced tangential step in double throughout, from the collar.
std::vector<Position> Reference(const Collar& c) {
    std::vector<Position> out{{c.e0, c.n0, c.d0}};
    for (int i = 1; i < kStations; ++i) {
        const double inc = (double(InclinationAt(i - 1)) + InclinationAt(i)) / 2;
        const double azi = (double(AzimuthAt(i - 1)) + AzimuthAt(i)) / 2 - kDeclination;
        const Position& p = out.back();
        out.push_back({p.east + kRod * std::cos(DegToRad(inc)) * std::sin(DegToRad(azi)),
                       p.north + kRod * std::cos(DegToRad(inc)) * std::cos(DegToRad(azi)),
                       p.vertical + kRod * std::sin(DegToRad(inc))});
    }
    return out;
}

template <class Station>
void ExpectWithinAMillimetre(const std::vector<Station>& stations, const std::vector<Position>& reference,
                             const char* road) {
    SCOPED_TRACE(road);
    ASSERT_EQ(stations.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); i += 37) {
        EXPECT_NEAR(stations[i].x, reference[i].east, kMillimetre) << i;
        EXPECT_NEAR(stations[i].y, reference[i].north, kMillimetre) << i;
        EXPECT_NEAR(stations[i].z, reference[i].vertical, kMillimetre) << i;
    }
    EXPECT_NEAR(stations.back().x, reference.back().east, kMillimetre);
    EXPECT_NEAR(stations.back().y, reference.back().north, kMillimetre);
}

// East, north and vertical of every station row of a workbook sheet, as stored numbers.
std::vector<Position> WorkbookPositions(const std::string& path, const std::string& sheet) {
    test::TempDir dir;
    test::WriteBytes(dir / "read.py", R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
for row in ws.iter_rows(min_row=2):
    print(repr(row[12].value), repr(row[13].value), repr(row[14].value), row[12].number_format)
)");
    const std::string command =
        "/usr/bin/python3 " + dir / "read.py" + " " + path + " " + sheet + " > " + dir / "out.txt";
    std::vector<Position> out;
    if (std::system(command.c_str()) != 0) return out;
    std::istringstream lines(test::ReadBytes(dir / "out.txt"));
    Position p;
    std::string format;
    while (lines >> p.east >> p.north >> p.vertical >> format) {
        EXPECT_EQ(format, "0.000");
        out.push_back(p);
    }
    return out;
}

TEST(GridCoordinates, CollarsFromTheOriginToTheNationalGrid_StayExactOnEveryRoad) {
    for (const Collar& c : kCollars) {
        SCOPED_TRACE(c.what);
        const std::vector<Position> reference = Reference(c);
        SurveyStore imported;
        ASSERT_TRUE(LoadJsonSurvey(imported, SurveyJson(c)).ok());
        ASSERT_EQ(imported.m_holes.size(), 1u);
        const HoleSurvey& hole = imported.m_holes[0];
        ASSERT_EQ(hole.refusal, HoleRefusal::None);
        EXPECT_EQ(hole.e0, c.e0);
        ExpectWithinAMillimetre(hole.records, reference, "computed");

        // Saved and reopened: the same doubles, bit for bit, and the same file again.
        test::TempDir dir;
        ASSERT_TRUE(SaveSurveyFile(imported, dir / "s.bhx").ok());
        SurveyStore reopened;
        ASSERT_TRUE(OpenSurveyFiles(reopened, {dir / "s.bhx"}).ok());
        ASSERT_EQ(reopened.m_holes.size(), 1u);
        EXPECT_EQ(reopened.m_holes[0].e0, c.e0);
        EXPECT_EQ(ParameterTable(reopened)[0].n0, c.n0);
        for (std::size_t i = 0; i < hole.records.size(); ++i) {
            EXPECT_EQ(reopened.m_holes[0].records[i].x, hole.records[i].x) << i;
            EXPECT_EQ(reopened.m_holes[0].records[i].y, hole.records[i].y) << i;
            EXPECT_EQ(reopened.m_holes[0].records[i].z, hole.records[i].z) << i;
        }
        EXPECT_EQ(SavedSurveyFileBytes(reopened), test::ReadBytes(dir / "s.bhx"));

        // The group-plot exchange file, read back as the viewer reads it.
        const std::optional<std::string> exchange = GroupPlotFileBytes(reopened, "UTF-8");
        ASSERT_TRUE(exchange);
        const GroupPlotRead read = ParseGroupPlotText(*exchange, "UTF-8");
        ASSERT_TRUE(read.ok()) << int(read.fault) << " line " << read.line;
        ASSERT_EQ(read.holes.size(), 1u);
        ExpectWithinAMillimetre(read.holes[0].stations, reference, "exchange file");

        // The workbook's numeric cells.
        ASSERT_TRUE(ExportExcel(reopened, dir / "s.xlsx", CurrentWorkbookWords()).ok());
        const std::vector<Position> cells = WorkbookPositions(dir / "s.xlsx", "K1");
        ASSERT_EQ(cells.size(), reference.size());
        for (std::size_t i = 0; i < cells.size(); i += 37) {
            EXPECT_NEAR(cells[i].east, reference[i].east, kMillimetre) << i;
            EXPECT_NEAR(cells[i].north, reference[i].north, kMillimetre) << i;
            EXPECT_NEAR(cells[i].vertical, reference[i].vertical, kMillimetre) << i;
        }
    }
}

// Two collars half a metre apart stay half a metre apart at national-grid sizes.
TEST(GridCoordinates, NeighbouringCollars_DoNotCollapse) {
    SurveyStore a, b;
    ASSERT_TRUE(LoadJsonSurvey(a, SurveyJson({"a", 39512345.0, 4123456.0, 0})).ok());
    ASSERT_TRUE(LoadJsonSurvey(b, SurveyJson({"b", 39512345.5, 4123456.0, 0})).ok());
    EXPECT_NEAR(b.m_holes[0].records.back().x - a.m_holes[0].records.back().x, 0.5, 1e-6);
}

// A file of the fixed layout alone (written before the extension existed, or by
// another program) opens as it always did, and saving it again leaves that layout
// byte for byte as it was: the extension only follows it.
TEST(GridCoordinates, FileWithoutTheExtension_OpensAsBeforeAndKeepsItsLayout) {
    test::TempDir dir;
    SurveyStore raw = test::RawTwoHoleSurvey();
    raw.m_waitingParams[0].e0 = 39512345.678;
    ASSERT_TRUE(SaveSurveyFile(raw, dir / "raw.bhx").ok());
    SurveyStore assembled;
    ASSERT_TRUE(OpenSurveyFiles(assembled, {dir / "raw.bhx"}).ok());
    ASSERT_TRUE(SaveSurveyFile(assembled, dir / "new.bhx").ok());
    const std::string bytes = test::ReadBytes(dir / "new.bhx");
    const std::string fixedLayout = bytes.substr(0, bytes.rfind(kExtensionMagic));
    test::WriteBytes(dir / "old.bhx", fixedLayout);

    SurveyStore old;
    ASSERT_TRUE(OpenSurveyFiles(old, {dir / "old.bhx"}).ok());
    EXPECT_EQ(ParameterTable(old)[0].e0, double(float(39512345.678)));  // what the fixed layout holds
    EXPECT_EQ(old.m_settings, SurveySettings{});
    const std::string resaved = SurveyFileBytes(old);
    EXPECT_EQ(resaved.substr(0, resaved.rfind(kExtensionMagic)), fixedLayout);

    SurveyStore exact;
    ASSERT_TRUE(OpenSurveyFiles(exact, {dir / "new.bhx"}).ok());
    EXPECT_EQ(ParameterTable(exact)[0].e0, 39512345.678);
    EXPECT_EQ(exact.m_holes[0].e0, 39512345.678);
}

// The import takes the survey's coordinate system by its EPSG code, and refuses one it
// cannot use with the reason.
TEST(GridCoordinates, JsonCrs_IsTakenOrRefused) {
    const std::string good = SurveyJson(kCollars[3]);
    struct Case {
        json crs;
        bool ok;
        int epsg;
    };
    const Case cases[] = {
        {"EPSG:4527", true, 4527}, {"local", true, 0},    {nullptr, true, 0},
        {"EPSG:4326", false, 0},   {"zone 39", false, 0}, {39, false, 0},
    };
    for (const Case& c : cases) {
        json doc = json::parse(good);
        doc["crs"] = c.crs;
        SurveyStore s;
        const FileResult r = LoadJsonSurvey(s, doc.dump());
        EXPECT_EQ(r.ok(), c.ok) << c.crs.dump();
        if (!c.ok) continue;
        EXPECT_EQ(s.m_settings.coordinateSystem.epsg, c.epsg);
        ASSERT_EQ(s.m_holes.size(), 1u);
        EXPECT_EQ(s.m_holes[0].refusal, HoleRefusal::None);
        if (c.epsg != 0) {
            EXPECT_GT(std::fabs(s.m_holes[0].convergence), 0.01);
        }
    }
}

}  // namespace
}  // namespace sondara
