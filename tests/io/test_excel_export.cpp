#include <gtest/gtest.h>

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "core/number_text.h"
#include "io/excel_export.h"
#include "io/save_as.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/core_texts.h"
#include "ui/common/file_messages.h"
#include "ui/common/file_texts.h"
#include "ui/common/language.h"

namespace sondara {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// Reads a workbook back with an independent reader: Debian's openpyxl. Gives the
// sheet names in order, every sheet's cells as the texts they show (a number in its
// number format), and every cell's kind ("n" number, "s" text, "" blank) with its
// number format.
json ReadWorkbook(const std::string& path) {
    test::TempDir dir;
    const std::string copy = dir / "copy.xlsx";  // openpyxl goes by the extension
    test::WriteBytes(copy, test::ReadBytes(path));
    test::WriteBytes(dir / "read.py", R"(
import json, sys, openpyxl
def shown(cell):
    v = cell.value
    if v is None:
        return ""
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        f = cell.number_format
        return "%.*f" % (len(f) - 2, v) if f.startswith("0.") else "%d" % v if f == "0" else repr(v)
    return v
def kind(cell):
    v = cell.value
    return ["" if v is None else "s" if isinstance(v, str) else "n", cell.number_format]
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({"names": book.sheetnames,
                  "sheets": {ws.title: [[shown(c) for c in row] for row in ws.iter_rows()] for ws in book.worksheets},
                  "kinds": {ws.title: [[kind(c) for c in row] for row in ws.iter_rows()] for ws in book.worksheets}}))
)");
    const std::string command = "/usr/bin/python3 " + dir / "read.py" + " " + copy + " > " + dir / "out.json";
    if (std::system(command.c_str()) != 0) return nullptr;
    return json::parse(test::ReadBytes(dir / "out.json"));
}

ProbeRecord StationAt(float x, float y, float azi, int flag = kSampled | kStation) {
    ProbeRecord r;
    r.flag = flag;
    r.x = x;
    r.y = y;
    r.azi = azi;
    return r;
}

// A hole whose collar is the grid origin, so that station coordinates are also their
// displacements from it.
HoleSurvey Hole(std::u16string name, std::vector<ProbeRecord> records) {
    HoleSurvey h;
    h.params() = test::ParamsNamed(std::move(name), 0.0f);
    h.e0 = h.n0 = h.d0 = 0;
    h.records = std::move(records);
    return h;
}

TEST(ExcelExport, Workbook_HoldsOneSheetPerNamedHoleThenTheParameters) {
    SurveyStore s;
    ProbeRecord first;
    first.flag = kStation;
    first.depth = 1.25f;
    first.azi = 97.5f;
    first.inc = 12.345f;
    first.DIP = 45.06f;
    first.GT = 1.00004f;
    first.MT = 0.48f;
    first.tmp = 21.55f;  // just under 21.55 as a float: "21.5", as printf has it
    first.time = test::TimeAt(3661);
    first.dy = -0.25f;
    first.dz = 0.1f;
    first.x = 3;
    first.y = -3;
    first.z = -1.5f;
    HoleSurvey k1 = Hole(u"K1", {first, StationAt(1, 1, 0, kSampled), StationAt(0, 0, 10)});
    k1.gi = 2.5f;
    s.m_holes = {k1, Hole(u"", {StationAt(1, 1, 0)}), Hole(u"孔二", {})};
    test::TempDir dir;
    RecordedMessages messages;
    ASSERT_TRUE(ShowFileResult(ExportExcel(s, dir / "out.xlsx", CurrentWorkbookWords())));
    EXPECT_TRUE(messages.messages().empty());
    const json book = ReadWorkbook(dir / "out.xlsx");
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(book["names"], json({"K1", "孔二", "初始参数"}));
    const Rows k1Rows = book["sheets"]["K1"];
    ASSERT_EQ(k1Rows.size(), 3u);  // header and the two stations: the sampled-only record is skipped
    EXPECT_EQ(k1Rows[0], (std::vector<std::string>{"有效", "序号", "孔深", "真方位角", "倾角", "地磁倾角", "总加速度",
                                                   "总磁场", "温度", "时间", "左右偏差", "上下偏差", "东坐标", "北坐标",
                                                   "垂深", "水平位移", "平移方位角", "视平移"}));
    EXPECT_EQ(k1Rows[1], (std::vector<std::string>{"是", "0", "1.2", "95.0", "12.35", "45.1", "1.0000", "0.4800",
                                                   "21.5", "2024-03-01  01:01:01", "-0.250", "0.100", "3.000", "-3.000",
                                                   "-1.500", "4.243", "135.000", "3.250"}));
    // The second exported station counts 1, not its record position 2; at the origin
    // the direction and the apparent displacement have no value and stay blank.
    EXPECT_EQ(k1Rows[2][1], "1");
    EXPECT_EQ(k1Rows[2][15], "0.000");
    EXPECT_EQ(k1Rows[2][16], "");
    EXPECT_EQ(k1Rows[2][17], "");
    EXPECT_EQ(book["sheets"]["孔二"].size(), 1u);  // header only
    const Rows params = book["sheets"]["初始参数"];
    ASSERT_EQ(params.size(), 4u);  // every hole, the unnamed one too
    EXPECT_EQ(params[0],
              (std::vector<std::string>{"钻孔名称", "钻杆长度", "西磁偏角", "设计倾角", "设计真方位", "初始孔深"}));
    // "设计真方位" is the design true azimuth the editor shows: stored 92 less the declination 2.5.
    EXPECT_EQ(params[1], (std::vector<std::string>{"K1", "1.500", "2.500", "10.000", "89.500", "1.000"}));
    EXPECT_EQ(params[2][0], "");
}

// The workbook follows the language of the window: in English its headers, its
// parameter sheet and the "used" column are English, the cells are the same, and the
// English parameter sheet's name is the one a hole cannot take.
TEST(ExcelExport, InEnglish_HeadersAndSheetNamesAreEnglish_TheCellsTheSame) {
    static int argc = 1;
    static char name[] = "io_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    UseLanguage(Language::English);
    ASSERT_TRUE(EnglishCatalogueLoaded());
    const WorkbookWords english = CurrentWorkbookWords();
    UseLanguage(Language::Chinese);
    const WorkbookWords chinese = CurrentWorkbookWords();

    SurveyStore s;
    ProbeRecord station = StationAt(3, -3, 97.5f);
    station.time = test::TimeAt(3661);
    s.m_holes = {Hole(u"K1", {station, StationAt(0, 0, 10)}), Hole(u"parameters", {StationAt(1, 1, 5)})};
    test::TempDir dir;
    ASSERT_TRUE(ExportExcel(s, dir / "en.xlsx", english));
    ASSERT_TRUE(ExportExcel(s, dir / "zh.xlsx", chinese));
    const json en = ReadWorkbook(dir / "en.xlsx");
    const json zh = ReadWorkbook(dir / "zh.xlsx");
    ASSERT_FALSE(en.is_null() || zh.is_null());
    EXPECT_EQ(en["names"], json({"K1", "parameters (2)", "Parameters"}));
    EXPECT_EQ(zh["names"], json({"K1", "parameters", "初始参数"}));
    const Rows k1 = en["sheets"]["K1"];
    EXPECT_EQ(k1[0],
              (std::vector<std::string>{"Used", "No.", "Hole depth", "True azimuth", "Inclination", "Magnetic dip",
                                        "Total gravity", "Total field", "Temperature", "Time", "Left-right deviation",
                                        "Up-down deviation", "East", "North", "Vertical", "Horizontal displacement",
                                        "Displacement azimuth", "Apparent displacement"}));
    EXPECT_EQ(k1[0], HoleColumnTitles(english));
    EXPECT_EQ(k1[1][0], "Yes");
    const Rows zhK1 = zh["sheets"]["K1"];
    ASSERT_EQ(k1.size(), zhK1.size());
    for (std::size_t row = 1; row < k1.size(); ++row) {
        EXPECT_EQ(std::vector<std::string>(k1[row].begin() + 1, k1[row].end()),
                  std::vector<std::string>(zhK1[row].begin() + 1, zhK1[row].end()));
    }
    EXPECT_EQ(en["kinds"]["K1"], zh["kinds"]["K1"]);
    const Rows params = en["sheets"]["Parameters"];
    EXPECT_EQ(params[0], (std::vector<std::string>{"Hole name", "Rod length", "Declination (west)",
                                                   "Design inclination", "Design azimuth", "Start depth"}));
    const Rows zhParams = zh["sheets"]["初始参数"];
    EXPECT_EQ(Rows(params.begin() + 1, params.end()), Rows(zhParams.begin() + 1, zhParams.end()));
}

// A surveyor sums and charts the workbook: numbers are numeric cells whose format
// shows the exported decimals, texts stay texts, and a value without meaning is blank.
TEST(ExcelExport, Cells_AreNumbersInTheirDecimalsTextsStayTextsUndefinedIsBlank) {
    SurveyStore s;
    ProbeRecord station = StationAt(3, -3, 97.5f);
    station.time = test::TimeAt(3661);
    s.m_holes = {Hole(u"K1", {station, StationAt(0, 0, 10)})};
    test::TempDir dir;
    ASSERT_TRUE(ExportExcel(s, dir / "out.xlsx", CurrentWorkbookWords()));
    const json book = ReadWorkbook(dir / "out.xlsx");
    ASSERT_FALSE(book.is_null());
    const auto kinds = [](const json& row) {
        std::vector<std::string> out;
        for (const json& cell : row) out.push_back(cell[0].get<std::string>() + " " + cell[1].get<std::string>());
        return out;
    };
    const json& k1 = book["kinds"]["K1"];
    EXPECT_EQ(kinds(k1[0])[2], "s General");  // the header is text
    EXPECT_EQ(kinds(k1[1]),
              (std::vector<std::string>{"s General", "n 0", "n 0.0", "n 0.0", "n 0.00", "n 0.0", "n 0.0000", "n 0.0000",
                                        "n 0.0", "s General", "n 0.000", "n 0.000", "n 0.000", "n 0.000", "n 0.000",
                                        "n 0.000", "n 0.000", "n 0.000"}));
    EXPECT_EQ(kinds(k1[2])[16], " General");  // no direction at the origin: blank
    EXPECT_EQ(kinds(k1[2])[17], " General");
    EXPECT_EQ(kinds(book["kinds"]["初始参数"][1]),
              (std::vector<std::string>{"s General", "n 0.000", "n 0.000", "n 0.000", "n 0.000", "n 0.000"}));
}

TEST(ExcelExport, EmptyStore_HasOnlyTheParameterSheet) {
    test::TempDir dir;
    ASSERT_TRUE(ShowFileResult(ExportExcel(SurveyStore{}, dir / "e.xlsx", CurrentWorkbookWords())));
    const json book = ReadWorkbook(dir / "e.xlsx");
    EXPECT_EQ(book["names"], json({"初始参数"}));
    EXPECT_EQ(book["sheets"]["初始参数"].size(), 1u);
}

TEST(ExcelExport, DerivedColumns_ComeFromTheSharedFunctions) {
    struct Case {
        float x, y, azi, gi;
        const char* trueAzimuth;
        const char* bearing;
        const char* apparent;
        double e0 = 0, n0 = 0;  // the collar the displacement is measured from
    };
    const Case cases[] = {
        {3, -3, 90, 0, "90.0", "135.000", "3.000"},
        {5, 0, 0, 0, "0.0", "90.000", "0.000"},        // due East
        {-5, 0, 270, 0, "270.0", "270.000", "5.000"},  // due West
        {0, 4, 0, 0, "0.0", "0.000", "4.000"},
        {0, 4, 10, 5, "5.0", "0.000", "3.985"},  // V against the true azimuth, azimuth less declination: cos(-5°)
        // A national-grid collar (zone 39 in front of the easting): the same station
        // 3 m east and 3 m south of it, every value from the collar.
        {3, -3, 90, 0, "90.0", "135.000", "3.000", 39512345.678, 4123456.789},
    };
    for (const Case& c : cases) {
        HoleSurvey h = Hole(u"H", {});
        h.gi = c.gi;
        h.e0 = c.e0;
        h.n0 = c.n0;
        ProbeRecord station = StationAt(0, 0, c.azi);
        station.x = c.e0 + c.x;
        station.y = c.n0 + c.y;
        const std::vector<std::string> row = HoleRowTexts(h, station, 0, CurrentWorkbookWords());
        EXPECT_EQ(row[12], FixedText(c.e0 + c.x, 3));
        EXPECT_EQ(row[13], FixedText(c.n0 + c.y, 3));
        EXPECT_EQ(row[3], c.trueAzimuth);
        EXPECT_EQ(row[16], c.bearing) << c.x << "," << c.y;
        EXPECT_EQ(row[17], c.apparent) << c.x << "," << c.y;
    }
}

TEST(ExcelExport, NameTheWorkbookCannotTake_GetsAnAcceptableSheetName) {
    struct Case {
        std::vector<std::u16string> holes;
        std::vector<std::string> sheets;
    };
    const std::u16string forty = u"0123456789012345678901234567890123456789";
    const Case cases[] = {
        {{u"K1", u"K1", u"k1", u"K1 (2)"}, {"K1", "K1 (2)", "k1 (3)", "K1 (2) (2)"}},  // repeats compare without case
        {{u"初始参数", u"History"}, {"初始参数 (2)", "History (2)"}},
        {{u"A/B:C*D?[E]\\"}, {"A_B_C_D__E__"}},
        {{u"'K'"}, {"_K_"}},
        {{u"A\u0001B\nC\uFFFF"}, {"A_B_C_"}},  // characters the workbook's XML cannot hold
        {{forty, forty}, {"0123456789012345678901234567890", "012345678901234567890123456 (2)"}},
        {{u"012345678901234567890123456789😀"}, {"012345678901234567890123456789"}},    // no half surrogate pair
        {{u"01234567890123456789012345678'x"}, {"01234567890123456789012345678'x"}},   // inside is fine
        {{u"012345678901234567890123456789'x"}, {"012345678901234567890123456789_"}},  // the cut ends in an apostrophe
    };
    for (const Case& c : cases) {
        SheetNames names("初始参数");
        std::vector<std::string> sheets;
        for (const auto& hole : c.holes) sheets.push_back(names.Take(hole));
        EXPECT_EQ(sheets, c.sheets);
    }
}

TEST(ExcelExport, ManyHolesOfOneName_GetNumberedSheetsQuickly) {
    SheetNames names("初始参数");
    for (int i = 1; i < 20000; ++i) names.Take(u"K");
    EXPECT_EQ(names.Take(u"K"), "K (20000)");
}

TEST(ExcelExport, HoleWithABadSheetName_KeepsItsRowsAndIsReportedOnce) {
    SurveyStore s;
    s.m_holes = {Hole(u"K1", {StationAt(1, 1, 0)}), Hole(u"K1", {StationAt(2, 2, 0), StationAt(3, 3, 0)}),
                 Hole(u"A/B", {StationAt(4, 4, 0)})};
    test::TempDir dir;
    RecordedMessages messages;
    ASSERT_TRUE(ShowFileResult(ExportExcel(s, dir / "out.xlsx", CurrentWorkbookWords())));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].text.find(kSheetCreateFailedText), 0u);
    EXPECT_NE(messages.messages()[0].text.find("K1 (2)"), std::string::npos);
    EXPECT_NE(messages.messages()[1].text.find("A_B"), std::string::npos);
    const json book = ReadWorkbook(dir / "out.xlsx");
    EXPECT_EQ(book["names"], json({"K1", "K1 (2)", "A_B", "初始参数"}));
    EXPECT_EQ(book["sheets"]["K1"].size(), 2u);
    EXPECT_EQ(book["sheets"]["K1 (2)"].size(), 3u);
    EXPECT_EQ(book["sheets"]["初始参数"][2][0], "K1");  // the parameter rows keep the hole's own name
}

TEST(ExcelExport, NameWithCharactersTheXmlCannotHold_StillGivesAReadableWorkbook) {
    SurveyStore s;
    s.m_holes = {Hole(u"A\u0001B", {StationAt(1, 1, 0)}), Hole(u"C\nD\uFFFF", {StationAt(2, 2, 0)})};
    test::TempDir dir;
    RecordedMessages messages;
    ASSERT_TRUE(ShowFileResult(ExportExcel(s, dir / "out.xlsx", CurrentWorkbookWords())));
    const json book = ReadWorkbook(dir / "out.xlsx");
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(book["names"], json({"A_B", "C_D_", "初始参数"}));
    EXPECT_EQ(book["sheets"]["初始参数"][2][0], "C\nD\uFFFD");
}

TEST(ExcelExport, FailedExport_KeepsTheOldWorkbook) {
    test::TempDir dir;
    test::WriteBytes(dir / "old.xlsx", "old workbook");
    SurveyStore big;
    big.m_holes = {Hole(u"K1", std::vector<ProbeRecord>(3000, StationAt(1, 2, 3)))};
    RecordedMessages messages;
    const bool exported = test::WithFileSizeLimit(
        2048, [&] { return ShowFileResult(ExportExcel(big, dir / "old.xlsx", CurrentWorkbookWords())); });
    EXPECT_FALSE(exported);
    EXPECT_EQ(test::ReadBytes(dir / "old.xlsx"), "old workbook");
    EXPECT_FALSE(ShowFileResult(ExportExcel(big, dir / "none/x.xlsx", CurrentWorkbookWords())));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].text.find(kExportFailedText), 0u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.xlsx"});
}

// A cell holds the number its text shows, worked out without the text: every value
// rounds to the decimal printf gives, halves of exact binary values to even.
TEST(ExcelExport, CellNumber_IsTheNumberTheTextShows) {
    const auto viaText = [](double value, int decimals) {
        const std::string text = FixedText(value, decimals);
        double number = 0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    };
    struct Case {
        double value;
        int decimals;
    };
    const Case cases[] = {
        {2.25, 1},       {2.35, 1},
        {-2.25, 1},      {0.125, 2},
        {21.55f, 1},     {1.00004f, 4},
        {0.0005, 3},     {-0.0004, 3},
        {-0.0005, 3},    {1234.5, 0},
        {1235.5, 0},     {39500000.1235, 3},
        {1e15 + 0.5, 3}, {4503599627370495.5, 0},
        {1e300, 2},      {-1e-300, 4},
        {0.0, 3},        {-0.0, 3},
    };
    for (const Case& c : cases) {
        const double want = viaText(c.value, c.decimals);
        const double got = CellNumber(c.value, c.decimals);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.value << " with " << c.decimals << ": " << got;
    }
    // Floats as stations hold them, doubles as coordinates may be, halves of every grid.
    std::mt19937_64 rng(25);
    std::uniform_real_distribution<double> wide(-5e7, 5e7), narrow(-400, 400);
    std::uniform_int_distribution<int> grid(-2000000, 2000000), decimals(0, 4);
    for (int i = 0; i < 200000; ++i) {
        const int d = decimals(rng);
        double value = 0;
        switch (i % 3) {
            case 0:
                value = static_cast<float>(narrow(rng));
                break;
            case 1:
                value = wide(rng);
                break;
            default:
                value = (grid(rng) + 0.5) / std::pow(10.0, d);
                break;
        }
        const double want = viaText(value, d), got = CellNumber(value, d);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << value << " with " << d;
    }
}

// The window and sondara-cli show how far an export has got and may stop it; a stopped
// export leaves no file behind and the old workbook as it was.
TEST(ExcelExport, Progress_CountsTheStationsAndCanStopTheExport) {
    SurveyStore s;
    s.m_holes = {Hole(u"K1", std::vector<ProbeRecord>(6000, StationAt(1, 2, 3))), Hole(u"", {StationAt(1, 1, 1)}),
                 Hole(u"K2", std::vector<ProbeRecord>(5000, StationAt(1, 2, 3, kSampled)))};
    s.m_holes[2].records.push_back(StationAt(4, 5, 6));
    test::TempDir dir;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const auto record = [&](std::uint64_t done, std::uint64_t total) {
        calls.emplace_back(done, total);
        return true;
    };
    ASSERT_TRUE(ExportExcel(s, dir / "all.xlsx", CurrentWorkbookWords(), record));
    // Stations of named holes only, counting up; the total when every row is written
    // and again when the workbook is complete.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t{6001}, std::uint64_t{6001}));
    EXPECT_EQ(calls[calls.size() - 2], calls.back());
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_LT(calls[i - 1].first, calls[i].first);

    // Stopped while the rows are written, once they all are, and once the workbook is
    // complete (the user pressed Cancel while it was compressed).
    for (const int stopAtCall : {1, 2, 3}) {
        SCOPED_TRACE(stopAtCall);
        test::TempDir cancel;
        test::WriteBytes(cancel / "old.xlsx", "old workbook");
        RecordedMessages messages;
        int call = 0;
        const FileResult result =
            ExportExcel(s, cancel / "old.xlsx", CurrentWorkbookWords(), [&](std::uint64_t done, std::uint64_t total) {
                ++call;
                return stopAtCall == 1 ? done < 4096 : stopAtCall == 2 ? done < total : call < int(calls.size());
            });
        EXPECT_FALSE(result.ok());
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].kind, FileProblemKind::Cancelled);
        EXPECT_FALSE(ShowFileResult(result));
        EXPECT_TRUE(messages.messages().empty());  // the user stopped it: nothing to tell
        EXPECT_EQ(test::ReadBytes(cancel / "old.xlsx"), "old workbook");
        EXPECT_EQ(cancel.Names(), std::vector<std::string>{"old.xlsx"});
        const FileResult fresh = ExportExcel(s, cancel / "new.xlsx", CurrentWorkbookWords(),
                                             [](std::uint64_t, std::uint64_t) { return false; });
        EXPECT_FALSE(fresh.ok());
        EXPECT_EQ(cancel.Names(), std::vector<std::string>{"old.xlsx"});
    }
}

// What each chosen name writes, whatever its letter case.
TEST(SaveAs, Extension_DecidesWhatIsWritten) {
    const SurveyStore s = test::RawTwoHoleSurvey();
    struct Case {
        std::string name;
        const char* starts;
    };
    const Case cases[] = {
        {"a.bhx", "QRVTMWLN"},    {"a.BHX", "QRVTMWLN"},   {"a.Bhx", "QRVTMWLN"},  {"a.xlsx", "PK\x03\x04"},
        {"a.XLSX", "PK\x03\x04"}, {"a.Xls", "PK\x03\x04"},  // an .xls name gets an .xlsx workbook
        {"a.txt", nullptr},       {"a", nullptr},          {"a.bhx.bak", nullptr}, {".bhx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        RecordedMessages messages;
        const bool written = ShowFileResult(SaveAs(s, dir / c.name, CurrentWorkbookWords()));
        EXPECT_EQ(written, c.starts != nullptr);
        if (c.starts != nullptr) {
            EXPECT_TRUE(messages.messages().empty());
            EXPECT_EQ(test::ReadBytes(dir / c.name).substr(0, 4), std::string(c.starts).substr(0, 4));
            EXPECT_EQ(dir.Names(), std::vector<std::string>{c.name});  // no other file touched
        } else {
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages()[0].text.find(kUnsupportedExtensionText), 0u);
            EXPECT_TRUE(dir.Names().empty());
        }
    }
}

}  // namespace
}  // namespace sondara
