// What the office keeps with a survey: design depths, acceptance limits and the
// drainage setup through the survey file and JSON.

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "core/parameter_table.h"
#include "io/acceptance_rules.h"
#include "io/json_import.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"

namespace sondara {
namespace {

SurveyStore OfficeSurvey() {
    SurveyStore s = test::RawTwoHoleSurvey();
    // 120.5 and 87.25 are exact in binary, so the tests can compare them with plain equality after
    // a round trip. The raw store leaves maxUpDown unset, and the first test checks that it stays
    // unset.
    s.m_waitingParams[0].designDepth = 120.5;
    s.m_waitingParams[1].designDepth = 87.25;
    s.m_settings.acceptance.maxLeftRight = 1.5;
    s.m_settings.acceptance.minDepthFraction = 0.95;
    s.m_settings.acceptance.maxCollarAzimuth = 0;  // a limit of 0 is a limit, not an absent one
    s.m_settings.drainage = DrainageSetup{4.5, {{39512000.125, 3876000.5}, {39512100, 3876000}, {39512100, 3876100}}};
    return s;
}

// Saves and reopens, then saves the opened store and reopens that. The second pass shows that
// design depths held by the opened holes are written back, not only those in the parameter table.
TEST(SurveyOfficeFile, DesignDepthsLimitsAndDrainageSurviveSaveAndOpen) {
    test::TempDir dir;
    SurveyStore raw = OfficeSurvey();
    ASSERT_TRUE(SaveSurveyFile(raw, dir / "a.bhx").ok());
    SurveyStore opened;
    ASSERT_TRUE(OpenSurveyFiles(opened, {dir / "a.bhx"}).ok());
    EXPECT_EQ(opened.m_settings, raw.m_settings);
    ASSERT_EQ(ParameterTable(opened).size(), 2u);
    EXPECT_EQ(ParameterTable(opened)[0].designDepth, 120.5);
    EXPECT_EQ(ParameterTable(opened)[1].designDepth, 87.25);
    ASSERT_EQ(opened.m_holes.size(), 2u);
    EXPECT_EQ(opened.m_holes[1].designDepth, 87.25);
    EXPECT_FALSE(opened.m_settings.acceptance.maxUpDown.has_value());
    // And once more from the opened store, where the holes hold their own copies.
    SurveyStore again;
    ASSERT_TRUE(SaveSurveyFile(opened, dir / "b.bhx").ok());
    ASSERT_TRUE(OpenSurveyFiles(again, {dir / "b.bhx"}).ok());
    EXPECT_EQ(again.m_settings, raw.m_settings);
    EXPECT_EQ(again.m_holes[0].designDepth, 120.5);
}

// The bytes of a survey file with its extension payload cut to `keep` bytes, and no
// trailer (as another writer leaves it).
std::string WithPayloadCut(const std::string& bytes, std::size_t keep) {
    // rfind takes the last match of the 8-byte magic. The 4-byte payload size sits at at+8 and the
    // payload starts at at+12.
    const std::size_t at = bytes.rfind(std::string(kExtensionMagic, 8));
    std::string cut = bytes.substr(0, at + 8);
    const auto size = static_cast<std::uint32_t>(keep);
    // The new size is appended as the host's raw four bytes. Everything after the kept part of the
    // payload is dropped.
    cut.append(reinterpret_cast<const char*>(&size), 4);
    // substr clamps at the end of the string, so if keep exceeds what remains, only the remaining
    // bytes are copied while the size field still says keep.
    cut.append(bytes.substr(at + 12, keep));
    return cut;
}

// Cuts the payload exactly at group boundaries and a few bytes past them. A cut on a boundary must
// parse as Ok, with the later groups left at their defaults; a cut inside a group must be Damaged.
TEST(SurveyOfficeFile, AnExtensionEndingAfterAGroupMeansDefaultsInsideOneIsDamaged) {
    const SurveyStore raw = OfficeSurvey();
    const std::string bytes = SurveyFileBytes(raw);
    // Coordinate system and method, then three collars per parameter entry and per hole.
    const std::size_t collars = 8 + 4 + 2 * 24 + 4 + raw.m_holes.size() * 24;
    // Eight bytes per design depth, parameter entries first and then holes: 112+4+16+4+16 = 152.
    const std::size_t depths = collars + 4 + 2 * 8 + 4 + raw.m_holes.size() * 8;
    // A 4-byte field and six 8-byte limit values: 152+4+48 = 204, where the drainage setup begins.
    const std::size_t rules = depths + 4 + 6 * 8;
    struct Case {
        std::size_t keep;
        bool damaged;
        bool depths, rules, drainage;
    };
    // Each boundary cut is followed by one inside the next group: 3 bytes into the depths, 20 into
    // the rules and 28 into the drainage setup.
    const Case cases[] = {
        {collars, false, false, false, false},  // as the coordinates' first writer had it
        {collars + 3, true, false, false, false},        {depths, false, true, false, false},
        {depths + 20, true, false, false, false},        {rules, false, true, true, false},
        {rules + 8 + 4 + 16, true, false, false, false},  // two of three vertices
    };
    for (const Case& c : cases) {
        const SurveyImage image = ParseSurveyImage(WithPayloadCut(bytes, c.keep));
        EXPECT_EQ(image.status == ImageStatus::Damaged, c.damaged) << c.keep;
        // Only Ok images are compared field by field.
        if (c.damaged) continue;
        ASSERT_EQ(image.holeParams.size(), 2u);
        EXPECT_EQ(image.holeParams[0].designDepth, c.depths ? 120.5 : 0) << c.keep;
        // When the rules group is read it must equal the saved limits; when it is cut off, every
        // limit must be unset.
        EXPECT_EQ(image.settings.acceptance == raw.m_settings.acceptance, c.rules) << c.keep;
        EXPECT_EQ(image.settings.acceptance.Empty(), !c.rules) << c.keep;
        EXPECT_EQ(image.settings.drainage == raw.m_settings.drainage, c.drainage) << c.keep;
        // The coordinate system is in the first group, which every case keeps.
        EXPECT_EQ(image.settings.coordinateSystem, raw.m_settings.coordinateSystem);
    }
    // The whole payload, with something a later writer added after it, reads in full.
    std::string later = bytes.substr(0, bytes.rfind(std::string(kExtensionMagic, 8)) + 8);
    std::uint32_t size = 0;
    // Reads the original size from at+8 with memcpy. At this point later.size() is exactly at+8.
    std::memcpy(&size, bytes.data() + later.size(), 4);
    const std::uint32_t bigger = size + 5;
    later.append(reinterpret_cast<const char*>(&bigger), 4);
    // later.size() is now at+12, the payload start, so this copies the original payload unchanged.
    // The five trailing bytes are covered by the enlarged size.
    later.append(bytes.substr(later.size(), size));
    later.append("later");
    const SurveyImage image = ParseSurveyImage(later);
    ASSERT_EQ(image.status, ImageStatus::Ok);
    EXPECT_EQ(image.settings, raw.m_settings);
}

// A survey with what its papers need: labels, design collars and a collar-offset limit.
SurveyStore PapersSurvey() {
    // Adds three labels, a collar-offset limit and two design collars. The second collar has a
    // negative east and a large north.
    SurveyStore s = OfficeSurvey();
    s.m_settings.labels = {u"平煤十矿", u"己15-24080 3号钻场", u"YHD1-1000(A) 0423"};
    s.m_settings.acceptance.maxCollarOffset = 0.5;
    s.m_settings.acceptance.designCollars = {{u"1号孔", 39512345.678, 4123456.789}, {u"K2", -0.001, 1e7}};
    return s;
}

TEST(SurveyOfficeFile, LabelsDesignCollarsAndTheCollarOffsetLimitSurviveSaveAndOpen) {
    test::TempDir dir;
    const SurveyStore raw = PapersSurvey();
    ASSERT_TRUE(SaveSurveyFile(raw, dir / "a.bhx").ok());
    SurveyStore opened;
    ASSERT_TRUE(OpenSurveyFiles(opened, {dir / "a.bhx"}).ok());
    EXPECT_EQ(opened.m_settings, raw.m_settings);

    // A payload that ends after the drainage setup (an older writer's) has none of them;
    // one cut inside them, or with a label count a damaged file makes huge, is damaged.
    const std::string bytes = SurveyFileBytes(raw);
    const std::size_t at = bytes.rfind(std::string(kExtensionMagic, 8));
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 8, 4);
    const SurveyLabels& l = raw.m_settings.labels;
    // Each label takes a 4-byte length plus two bytes per UTF-16 unit, so sizes count char16_t
    // units. A design collar adds its own length, name and 16 bytes for east and north. For
    // example, a four-unit name costs 4+8+16 = 28 bytes.
    std::size_t papers = 3 * 4 + 2 * (l.mine.size() + l.drillSite.size() + l.instrument.size()) + 4 + 8 + 4;
    for (const DesignCollar& c : raw.m_settings.acceptance.designCollars) papers += 4 + 2 * c.name.size() + 16;
    // The hole-id group (4-byte count plus 4 per hole) follows the papers, so it is subtracted as
    // well.
    const std::size_t holeIds = 4 + 4 * raw.m_holes.size();  // the group after the papers
    // The payload length up to the end of the drainage setup, found by working back from the full
    // size.
    const std::size_t beforePapers = size - holeIds - papers;
    const SurveyImage older = ParseSurveyImage(WithPayloadCut(bytes, beforePapers));
    ASSERT_EQ(older.status, ImageStatus::Ok);
    EXPECT_EQ(older.settings.labels, SurveyLabels{});
    EXPECT_TRUE(older.settings.acceptance.designCollars.empty());
    EXPECT_EQ(older.settings.drainage, raw.m_settings.drainage);
    // A cut 7 bytes past that boundary stops inside the papers group.
    EXPECT_EQ(ParseSurveyImage(WithPayloadCut(bytes, beforePapers + 7)).status, ImageStatus::Damaged);
    std::string huge = WithPayloadCut(bytes, size);
    const std::uint32_t hugeCount = 0x7fffffff;
    // Overwrites the first 4 bytes of the papers group, which the comment above treats as a label
    // count. The parse must report Damaged rather than trust that count.
    std::memcpy(huge.data() + at + 12 + beforePapers, &hugeCount, 4);
    EXPECT_EQ(ParseSurveyImage(huge).status, ImageStatus::Damaged);
}

TEST(SurveyOfficeFile, RulesFromJson) {
    struct Case {
        const char* text;
        RulesProblem problem;
        const char* key;
    };
    // The key names the member a problem is blamed on, and is empty when the whole text is at
    // fault. Keys are matched with exact case, so a wrong capital gives UnknownKey. null leaves a
    // limit unset, and a fraction of 95 or a negative limit is out of range. Faults inside an
    // entry, or a non-array value, are blamed on designCollars.
    const Case cases[] = {
        {R"({"maxLeftRight": 1.5, "maxUpDown": 1, "maxTotal": 2, "minDepthFraction": 0.95})", RulesProblem::None, ""},
        {R"({})", RulesProblem::None, ""},
        {R"({"maxUpDown": null})", RulesProblem::None, ""},
        {R"({"maxLeftright": 1.5})", RulesProblem::UnknownKey, "maxLeftright"},
        {R"({"maxTotal": "2"})", RulesProblem::NotANumber, "maxTotal"},
        {R"({"maxTotal": -1})", RulesProblem::OutOfRange, "maxTotal"},
        {R"({"minDepthFraction": 95})", RulesProblem::OutOfRange, "minDepthFraction"},
        {R"([1, 2])", RulesProblem::NotAnObject, ""},
        {R"({"maxTotal": )", RulesProblem::NotJson, ""},
        {R"({"maxCollarOffset": 0.5, "designCollars": [{"name": "1号孔", "east": 39512345.678, "north": 4123456.789}]})",
         RulesProblem::None, ""},
        {R"({"designCollars": [{"name": "1号孔", "east": "39512345.678", "north": 0}]})", RulesProblem::NotANumber,
         "designCollars"},
        {R"({"designCollars": [{"name": "1号孔", "east": 1e12, "north": 0}]})", RulesProblem::OutOfRange,
         "designCollars"},
        {R"({"designCollars": [{"east": 1, "north": 0}]})", RulesProblem::NotAnObject, "designCollars"},
        {R"({"designCollars": {"name": "1号孔"}})", RulesProblem::NotAnObject, "designCollars"},
    };
    for (const Case& c : cases) {
        const RulesReading r = ParseAcceptanceRules(c.text);
        EXPECT_EQ(r.problem, c.problem) << c.text;
        EXPECT_EQ(r.key, c.key) << c.text;
    }
    // Parses the first case again to check the stored values, not just the absence of a problem.
    const RulesReading full = ParseAcceptanceRules(cases[0].text);
    EXPECT_EQ(full.rules.maxLeftRight, 1.5);
    EXPECT_EQ(full.rules.maxUpDown, 1.0);
    EXPECT_EQ(full.rules.maxTotal, 2.0);
    EXPECT_EQ(full.rules.minDepthFraction, 0.95);
    EXPECT_FALSE(full.rules.maxCollarAzimuth.has_value());
    // A null value leaves every rule unset.
    EXPECT_TRUE(ParseAcceptanceRules(cases[2].text).rules.Empty());
    const AcceptanceRules design = ParseAcceptanceRules(cases[9].text).rules;
    EXPECT_EQ(design.maxCollarOffset, 0.5);
    EXPECT_EQ(design.designCollars, (std::vector<DesignCollar>{{u"1号孔", 39512345.678, 4123456.789}}));
    // A missing file reports Unreadable, which is distinct from text that fails as JSON.
    EXPECT_EQ(ReadAcceptanceRulesFile("/nonexistent/rules.json").problem, RulesProblem::Unreadable);
}

TEST(SurveyOfficeFile, JsonImportTakesADesignDepth) {
    const std::string probe =
        R"({"idx":0,"flag":0,"inc":10,"azi":95,"tmp":20,"GTF":0,"MTF":0,"DIP":45,"GT":1,"MT":0.5,"volt":3.6,)"
        R"("depth":0,"time":1709251205,"x":0,"y":0,"z":0,"dx":0,"dy":0,"dz":0})";
    // Splices an optional designDepth member, including its comma, just before samples in the
    // sampler object. An empty argument omits it.
    const auto doc = [&](const std::string& depth) {
        return R"({"gi": 0, "probe": [)" + probe +
               R"(], "sampler": [{"name":"K1","pbLen":1.5,"dDip":10,"dPos":97,)"
               R"("x0":0,"y0":0,"z0":0,"e0":0,"n0":0,"d0":0,)" +
               depth + R"("samples":[{"t":1709251200}]}]})";
    };
    SurveyStore with, without, negative;
    ASSERT_TRUE(LoadJsonSurvey(with, doc(R"("designDepth": 150.25,)")).ok());
    EXPECT_EQ(ParameterTable(with)[0].designDepth, 150.25);
    EXPECT_EQ(with.m_holes[0].designDepth, 150.25);
    ASSERT_TRUE(LoadJsonSurvey(without, doc("")).ok());
    // An absent design depth loads as 0, while a negative one fails the whole load.
    EXPECT_EQ(without.m_holes[0].designDepth, 0);
    EXPECT_FALSE(LoadJsonSurvey(negative, doc(R"("designDepth": -1,)")).ok());

    // The survey's labels ride at the top level.
    SurveyStore labelled, wrongType;
    const std::string top = R"({"mine": "平煤十矿", "drillSite": "3号钻场", "instrument": null, )";
    // substr(1) drops doc's opening brace, so the label members join the same top-level object. A
    // null instrument becomes an empty label, and a numeric mine makes the load fail.
    ASSERT_TRUE(LoadJsonSurvey(labelled, top + doc("").substr(1)).ok());
    EXPECT_EQ(labelled.m_settings.labels, (SurveyLabels{u"平煤十矿", u"3号钻场", u""}));
    EXPECT_FALSE(LoadJsonSurvey(wrongType, R"({"mine": 10, )" + doc("").substr(1)).ok());
}

}  // namespace
}  // namespace sondara
