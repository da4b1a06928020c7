// sondara-cli's accept and coverage commands, run as a script would run them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>

#include "tests/io/io_fixtures.h"
#include "tests/io/json_fixtures.h"
#include "tests/tools/cli_run.h"

namespace sondara {
namespace {

using nlohmann::json;

using Result = test::CliResult;

Result Cli(const test::TempDir& dir, const std::string& args) { return test::RunCli(dir.path(), args); }

// Holes drilled due east on a level design, a station every 10 m from the collar
// (the first at depth 0): K1 straight with rock at its fourth station (30 m); K2 from
// 20 m further north, read 1° to the right of its design throughout.
std::string Site() {
    json probe = json::array();
    json samplers = json::array();
    int idx = 0;
    for (int hole = 0; hole < 2; ++hole) {
        json samples = json::array();
        for (int i = 0; i < 6; ++i, ++idx) {
            const std::int64_t t = 1709251200 + 100 * idx;
            probe.push_back(test::ProbeSampleJson(idx, t + 5, 0, hole == 0 ? 90 : 91, 45));
            json sample = {{"t", t}};
            if (hole == 0 && i == 3) sample["i"] = 2;
            samples.push_back(sample);
        }
        samplers.push_back({{"name", hole == 0 ? "K1" : "K2"},
                            {"pbLen", 10},
                            {"dDip", 0},
                            {"dPos", 90},
                            {"x0", 0},
                            {"y0", 0},
                            {"z0", 0},
                            {"e0", 1000},
                            {"n0", 2000 + 20 * hole},
                            {"d0", 0},
                            {"designDepth", hole == 0 ? 50 : 80},
                            {"samples", samples}});
    }
    return json{{"gi", 0}, {"probe", probe}, {"sampler", samplers}}.dump();
}

TEST(CliOffice, AcceptPrintsEachHolesVerdictReasonsAndMeasures) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", Site());
    test::WriteBytes(dir / "rules.json", R"({"maxLeftRight": 0.5, "maxTotal": 1.0, "minDepthFraction": 0.9})");
    const Result r = Cli(dir, "accept s.json --rules rules.json --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc.size(), 1u);
    ASSERT_EQ(doc["holes"].size(), 2u);
    const json& k1 = doc["holes"][0];
    EXPECT_EQ(k1["name"], "K1");
    EXPECT_EQ(k1["verdict"], "pass");
    EXPECT_EQ(k1["reasons"], json::array());
    EXPECT_EQ(k1["depth"], 50.0);
    EXPECT_EQ(k1["designDepth"], 50.0);
    // K2 ends 50 m along a line 1° right of its design: 50 sin 1° to the right.
    const json& k2 = doc["holes"][1];
    EXPECT_EQ(k2["verdict"], "fail");
    EXPECT_EQ(k2["reasons"], (json{"leftRight", "depth"}));
    EXPECT_NEAR(k2["endLeftRight"].get<double>(), 50 * std::sin(std::numbers::pi / 180), 1e-3);
    EXPECT_NEAR(k2["endTotal"].get<double>(),
                std::hypot(k2["endLeftRight"].get<double>(), k2["endUpDown"].get<double>()), 1e-12);
    for (const char* key :
         {"name", "verdict", "reasons", "endLeftRight", "endUpDown", "endTotal", "depth", "designDepth"}) {
        EXPECT_TRUE(k2.contains(key)) << key;
    }
    EXPECT_EQ(k2.size(), 8u);

    test::WriteBytes(dir / "typo.json", R"({"maxLeftright": 0.5})");
    const Result typo = Cli(dir, "accept s.json --rules typo.json --json");
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find("maxLeftright"), std::string::npos) << typo.err;
    EXPECT_EQ(Cli(dir, "accept s.json --rules").status, 1);
}

TEST(CliOffice, CoveragePrintsAreasAndBlindZones) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", Site());
    // K1 is in the seam for 30 m, K2 for its 50 m; 20 m apart with R = 5 they do not
    // touch, and a box around both leaves one blind zone.
    const Result r = Cli(dir, "coverage s.json --radius 5 --area \"900,1900 1100,1900 1100,2100 900,2100\" --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    const double pi = std::numbers::pi;
    const double drained = 2 * pi * 25 + 10 * 30 + 10 * 50 * 1.0;
    EXPECT_EQ(doc.size(), 4u);
    EXPECT_NEAR(doc["controlArea"].get<double>(), 40000, 1e-6);
    EXPECT_NEAR(doc["coveredArea"].get<double>(), drained, drained * 1e-4);
    EXPECT_NEAR(doc["blindArea"].get<double>(), 40000 - doc["coveredArea"].get<double>(), 1e-6);
    ASSERT_EQ(doc["blindZones"].size(), 1u);
    EXPECT_NEAR(doc["blindZones"][0]["area"].get<double>(), doc["blindArea"].get<double>(), 1e-6);
    EXPECT_EQ(doc["blindZones"][0]["centroid"].size(), 2u);

    EXPECT_EQ(Cli(dir, "coverage s.json --radius 0 --area \"0,0 1,0 1,1\" --json").status, 1);
    EXPECT_EQ(Cli(dir, "coverage s.json --radius 5 --area \"0,0 1;0 1,1\" --json").status, 1);
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

struct Word {
    std::string text;
    double x, y;
    int page = 0;     // from 1
    double xMax = 0;  // the right end
};

// The words of a PDF with their positions, from pdftotext -bbox.
std::vector<Word> PdfWords(const test::TempDir& dir, const std::string& pdf) {
    const std::string command = "cd " + dir.path() + " && pdftotext -bbox " + pdf + " words.html";
    if (std::system(command.c_str()) != 0) return {};
    const std::string html = test::ReadBytes(dir / "words.html");
    std::vector<Word> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        const auto number = [&](const char* key) {
            const std::size_t k = html.find(key, at);
            return std::stod(html.substr(k + std::strlen(key) + 2));
        };
        const std::size_t open = html.find('>', at) + 1;
        int page = 0;
        for (std::size_t p = html.find("<page "); p != std::string::npos && p < at; p = html.find("<page ", p + 1))
            ++page;
        words.push_back({html.substr(open, html.find("</word>", open) - open), number("xMin"), number("yMin"), page,
                         number("xMax")});
    }
    return words;
}

const Word* Find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words) {
        if (w.text == text) return &w;
    }
    return nullptr;
}

TEST(CliOffice, AcceptWritesTheSheetAsPdfAndWorkbook) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", Site());
    test::WriteBytes(dir / "rules.json", R"({"maxLeftRight": 0.5, "minDepthFraction": 0.9})");
    ASSERT_EQ(Cli(dir, "accept s.json --rules rules.json -o sheet.pdf").status, 0);
    const std::vector<Word> words = PdfWords(dir, "sheet.pdf");
    ASSERT_FALSE(words.empty());
    // Each hole's row carries its own verdict: K1 passes, K2 does not.
    const Word* k1 = Find(words, "K1");
    const Word* k2 = Find(words, "K2");
    const Word* pass = Find(words, "合格");
    const Word* fail = Find(words, "不合格");
    ASSERT_TRUE(k1 && k2 && pass && fail);
    EXPECT_NEAR(pass->y, k1->y, 2);
    EXPECT_NEAR(fail->y, k2->y, 2);
    EXPECT_GT(k2->y, k1->y);
    EXPECT_GT(pass->x, k1->x + 300);  // in the verdict column, far right of the name
    // The holes to drill again, then the signature lines, below the table.
    bool redrill = false;
    for (const Word& w : words) redrill = redrill || (w.text.find("钻孔：K2") != std::string::npos && w.y > k2->y);
    EXPECT_TRUE(redrill);
    for (const char* label : {"施工单位：", "测量人：", "验收人：", "日期："}) {
        const Word* w = Find(words, label);
        ASSERT_TRUE(w) << label;
        EXPECT_GT(w->y, k2->y) << label;
    }

    ASSERT_EQ(Cli(dir, "accept s.json --rules rules.json -o sheet.xlsx").status, 0);
    ASSERT_EQ(std::system(("cd " + dir.path() + " && unzip -p sheet.xlsx xl/sharedStrings.xml > strings.xml").c_str()),
              0);
    const std::string strings = test::ReadBytes(dir / "strings.xml");
    for (const char* text : {"钻孔验收单", "K2", "不合格", "合格", "验收人："}) {
        EXPECT_NE(strings.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(Cli(dir, "accept s.json -o sheet.txt").status, 1);
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

TEST(CliOffice, ResultsReportHasTheSitePageThenEachHolesStationsInTheirColumns) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", Site());
    const Result r = Cli(dir, "report s.json --results -o results.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Word> words = PdfWords(dir, "results.pdf");
    ASSERT_FALSE(words.empty());
    int pages = 0;
    for (const Word& w : words) pages = std::max(pages, w.page);
    EXPECT_EQ(pages, 3);  // the site, then one page for each hole's six stations
    const auto on = [&](int page, const std::string& text) -> const Word* {
        for (const Word& w : words)
            if (w.page == page && w.text == text) return &w;
        return nullptr;
    };
    ASSERT_TRUE(on(1, "钻场汇总"));
    for (const auto& [page, name] : {std::pair{2, "K1"}, std::pair{3, "K2"}}) {
        const Word* label = on(page, "孔号：");
        const Word* hole = on(page, name);
        ASSERT_TRUE(label && hole) << name;
        EXPECT_NEAR(hole->y, label->y, 1) << name;
        EXPECT_NEAR(hole->x, label->xMax, 2) << name;
    }
    // K1's last station: 50 m deep at east 1050, north 2000; its depth, east and
    // north on one line, each under its column's title, right-aligned with it.
    // A title such as "东坐标(m)" comes out of the PDF as "东坐标(" and "m)": where it ends.
    const auto titleEnd = [&](const std::string& head) -> std::optional<Word> {
        const Word* first = on(2, head + "(");
        if (first == nullptr) return std::nullopt;
        for (const Word& w : words)
            if (w.page == 2 && w.text == "m)" && std::abs(w.x - first->xMax) < 0.5) return w;
        return std::nullopt;
    };
    const auto depthTitle = titleEnd("孔深"), eastTitle = titleEnd("东坐标"), northTitle = titleEnd("北坐标");
    ASSERT_TRUE(depthTitle && eastTitle && northTitle);
    const Word* east = on(2, "1050.000");
    ASSERT_TRUE(east);
    EXPECT_NEAR(east->xMax, eastTitle->xMax, 2);
    EXPECT_GT(east->y, eastTitle->y);
    bool depthOnRow = false, northOnRow = false;
    for (const Word& w : words) {
        if (w.page != 2 || std::abs(w.y - east->y) > 1) continue;
        depthOnRow = depthOnRow || (w.text == "50.00" && std::abs(w.xMax - depthTitle->xMax) < 2);
        northOnRow = northOnRow || (w.text == "2000.000" && std::abs(w.xMax - northTitle->xMax) < 2);
    }
    EXPECT_TRUE(depthOnRow);
    EXPECT_TRUE(northOnRow);
    // The end-of-hole summary follows the table.
    const Word* summary = nullptr;
    for (const Word& w : words)
        if (w.page == 2 && w.text.starts_with("终孔：")) summary = &w;
    ASSERT_TRUE(summary);
    EXPECT_GT(summary->y, east->y);
}

TEST(CliOffice, LabelsAndTheDesignCollarHeadTheResultsReportAndTheSheet) {
    test::TempDir dir;
    json site = json::parse(Site());
    site["mine"] = "平煤十矿";
    site["drillSite"] = "3号钻场";
    site["instrument"] = "YHD1-1000";
    test::WriteBytes(dir / "s.json", site.dump());
    // K1's collar is at 1000, 2000: 3 m east and 4 m north of its design, 5 m off.
    test::WriteBytes(dir / "rules.json",
                     R"({"maxCollarOffset": 4.5, "designCollars": [{"name": "K1", "east": 997, "north": 1996}]})");
    const Result verdicts = Cli(dir, "accept s.json --rules rules.json --json -o sheet.pdf");
    ASSERT_EQ(verdicts.status, 0) << verdicts.err;
    const json holes = json::parse(verdicts.out)["holes"];
    EXPECT_NEAR(holes[0]["collarOffset"].get<double>(), 5.0, 1e-9);
    EXPECT_EQ(holes[0]["reasons"], json::array({"collarOffset"}));
    EXPECT_FALSE(holes[1].contains("collarOffset"));  // K2 has no design collar
    ASSERT_EQ(Cli(dir, "report s.json --results -o results.pdf").status, 0);
    for (const char* pdf : {"sheet.pdf", "results.pdf"}) {
        const std::vector<Word> words = PdfWords(dir, pdf);
        for (const char* text : {"矿井：平煤十矿", "钻场：3号钻场", "仪器：YHD1-1000"})
            EXPECT_TRUE(Find(words, text)) << pdf << " " << text;
    }
}

}  // namespace
}  // namespace sondara
