/*
 * Tests for the JSON survey import. LoadJsonSurvey reads a document with a declination "gi", a
 * "probe" array of probe samples and a "sampler" array of holes carrying parameters and their
 * "samples". From these it fills the store's probe records, synchronizer records and parameter
 * table, then assembles and computes the holes. Its FileResult is either inspected directly or
 * passed to ShowFileResult, whose messages RecordedMessages captures. When LoadJsonSurvey refuses
 * a document it leaves the store as it was, while a failed ImportJsonFile leaves the store empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/parameter_table.h"
#include "core/time_seam.h"
#include "io/json_import.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/file_messages.h"
#include "ui/common/file_texts.h"

namespace sondara {
namespace {

using nlohmann::json;

constexpr std::int64_t kMarch1 = 1709251200;  // 2024-03-01 00:00:00 UTC

// Every member a probe sample needs is present: idx is fixed at 4, depth and positions are zero,
// and only time, inc, azi and flag vary.
json ProbeJson(std::int64_t time, double inc, double azi, int flag = 0) {
    return {{"idx", 4}, {"flag", flag}, {"inc", inc}, {"azi", azi},  {"tmp", 20.5}, {"GTF", 1},     {"MTF", 2},
            {"DIP", 3}, {"GT", 1.001},  {"MT", 0.5},  {"volt", 3.6}, {"depth", 0},  {"time", time}, {"x", 0},
            {"y", 0},   {"z", 0},       {"dx", 0},    {"dy", 0},     {"dz", 0}};
}

json SamplerJson(const std::string& name, std::vector<json> samples) {
    json s = {{"name", name}, {"pbLen", 1.5}, {"dDip", 10}, {"dPos", 97}, {"x0", 1},
              {"y0", 0},      {"z0", 0},      {"e0", 100},  {"n0", 200},  {"d0", -50}};
    // When there are no samples the member is left out entirely, so sampler "C" below has no
    // "samples" key at all.
    if (!samples.empty()) s["samples"] = std::move(samples);
    return s;
}

// Two holes, each with three samples 5 s after their synchronizer records.
json TwoHoleSurvey() {
    json doc = {{"gi", 5}, {"probe", json::array()}};
    std::vector<json> first, second;
    for (int i = 0; i < 6; ++i) {
        const std::int64_t t = kMarch1 + 100 * i;
        // Probe sample i is taken 5 s after synchronizer record i, with inc 10 + i and azi 95 + i.
        // Synchronizer records 0 to 2 go to K1 and 3 to 5 to the second sampler, and record 1
        // carries "i" 1.
        doc["probe"].push_back(ProbeJson(t + 5, 10 + i, 95 + i));
        (i < 3 ? first : second).push_back(json{{"t", t}, {"i", i == 1 ? 1 : 0}});
    }
    doc["sampler"] = {SamplerJson("K1", first), SamplerJson("孔二", second)};
    return doc;
}

struct Import {
    bool ok;
    SurveyStore store;
    std::vector<Message> messages;
};

Import ImportText(const std::string& text) {
    // The time seam is pinned to UTC+8 so that formatted times do not depend on the machine's
    // zone. ShowFileResult then reports any problem into the recorder.
    ScopedTimeSeam utc8(FixedTimeSeam(8 * 3600, 0));
    RecordedMessages recorded;
    SurveyStore store;
    const bool ok = ShowFileResult(LoadJsonSurvey(store, text));
    return {ok, std::move(store), recorded.messages()};
}

TEST(JsonImport, Survey_LandsInTheRecordsAndIsAssembledAndComputed) {
    const Import r = ImportText(TwoHoleSurvey().dump());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    const SurveyStore& s = r.store;
    ASSERT_EQ(s.m_probeRecords.size(), 6u);
    const ProbeRecord& p = s.m_probeRecords[0];
    EXPECT_EQ(p.idx, 4);
    EXPECT_EQ(p.inc, 10.0f);
    EXPECT_EQ(p.tmp, 20.5f);
    EXPECT_EQ(p.GT, 1.001f);
    EXPECT_EQ(p.volt, 3.6f);
    EXPECT_EQ(p.mark, kMarkNone);
    EXPECT_EQ(p.time.status, kTimeValid);
    EXPECT_EQ(FormatOleTime(p.time), "2024-03-01  08:00:05");  // local time, UTC+8
    ASSERT_EQ(s.m_syncRecords.size(), 6u);
    // Synchronizer record 1 was given "i" 1, which becomes the coal mark. The same mark carries
    // through to station 1 of the first hole.
    EXPECT_EQ(s.m_syncRecords[1].mark, kMarkCoal);
    EXPECT_EQ(s.m_syncRecords[4].flag, 3);
    ASSERT_EQ(ParameterTable(s).size(), 2u);
    EXPECT_EQ(ParameterTable(s)[1].name, u"孔二");
    EXPECT_EQ(ParameterTable(s)[1].gi, 5.0f);
    EXPECT_EQ(ParameterTable(s)[1].d0, -50.0f);
    ASSERT_EQ(s.m_holes.size(), 2u);
    EXPECT_EQ(s.m_holes[1].name, u"孔二");
    ASSERT_EQ(s.m_holes[0].records.size(), 3u);
    EXPECT_EQ(s.m_holes[0].records[1].mark, kMarkCoal);
    EXPECT_EQ(s.m_holes[0].records[2].depth, 4.0f);
    // The first station sits on the collar: its x equals the sampler's e0 of 100.
    EXPECT_EQ(s.m_holes[0].records[0].x, 100.0f);
    EXPECT_EQ(s.m_holes[0].refusal, HoleRefusal::None);
}

TEST(JsonImport, Samplers_NumberTheirSamplesAndHoles) {
    // Each synchronizer record's idx counts from 0 within its sampler, and its hole number is the
    // sampler's position. Sampler C has no samples, so it adds no synchronizer record.
    json doc = {{"gi", 0},
                {"sampler",
                 {SamplerJson("A", {{{"t", 1}}, {{"t", 2}}, {{"t", 3}}}), SamplerJson("B", {{{"t", 4}}, {{"t", 5}}}),
                  SamplerJson("C", {})}}};
    const Import r = ImportText(doc.dump());
    ASSERT_TRUE(r.ok);
    std::vector<std::pair<int, int>> numbers;
    for (const SyncRecord& s : r.store.m_syncRecords) numbers.emplace_back(s.idx, s.hole);
    EXPECT_EQ(numbers, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(ParameterTable(r.store).size(), 3u);  // a sampler without samples keeps its place
}

// One value in one place, and what it becomes.
TEST(JsonImport, EachValue_BecomesItsFieldByTheConversionRules) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::function<void(const SurveyStore&)> check;
    };
    // at() throws instead of reading past the end when a case leaves no record.
    const auto probe = [](const SurveyStore& s) { return s.m_probeRecords.at(0); };
    const auto mark = [](const SurveyStore& s) { return s.m_syncRecords.at(0).mark; };
    // Numeric fields accept booleans and truncate toward zero (-2.9 becomes -2). The "i" mark is
    // taken only when it is the number 1 or 2, and any other number, a string, a boolean or an
    // absent member gives 0.
    const Case cases[] = {
        {"int from true", [](json& d) { d["probe"][0]["idx"] = true; }, [&](auto& s) { EXPECT_EQ(probe(s).idx, 1); }},
        {"int truncates", [](json& d) { d["probe"][0]["idx"] = -2.9; }, [&](auto& s) { EXPECT_EQ(probe(s).idx, -2); }},
        {"float from false", [](json& d) { d["probe"][0]["inc"] = false; },
         [&](auto& s) { EXPECT_EQ(probe(s).inc, 0.0f); }},
        {"flag kept", [](json& d) { d["probe"][0]["flag"] = 7; }, [&](auto& s) { EXPECT_EQ(probe(s).flag, 7); }},
        {"time truncates", [](json& d) { d["probe"][0]["time"] = kMarch1 + 1.9; },
         [&](auto& s) { EXPECT_EQ(FormatOleTime(probe(s).time), "2024-03-01  08:00:01"); }},
        {"negative time invalid", [](json& d) { d["probe"][0]["time"] = -5; },
         [&](auto& s) {
             // A time that cannot be represented is marked invalid and holds zero, not a clamped
             // value.
             EXPECT_EQ(probe(s).time.status, kTimeInvalid);
             EXPECT_EQ(double(probe(s).time.dt), 0.0);
         }},
        {"time past year 9999 invalid", [](json& d) { d["probe"][0]["time"] = 400000000000LL; },
         [&](auto& s) { EXPECT_EQ(probe(s).time.status, kTimeInvalid); }},
        {"i 1.0", [](json& d) { d["sampler"][0]["samples"][0]["i"] = 1.0; }, [&](auto& s) { EXPECT_EQ(mark(s), 1); }},
        {"i 2", [](json& d) { d["sampler"][0]["samples"][0]["i"] = 2; }, [&](auto& s) { EXPECT_EQ(mark(s), 2); }},
        {"i 3", [](json& d) { d["sampler"][0]["samples"][0]["i"] = 3; }, [&](auto& s) { EXPECT_EQ(mark(s), 0); }},
        {"i 1.5", [](json& d) { d["sampler"][0]["samples"][0]["i"] = 1.5; }, [&](auto& s) { EXPECT_EQ(mark(s), 0); }},
        {"i string", [](json& d) { d["sampler"][0]["samples"][0]["i"] = "1"; },
         [&](auto& s) { EXPECT_EQ(mark(s), 0); }},
        {"i true", [](json& d) { d["sampler"][0]["samples"][0]["i"] = true; }, [&](auto& s) { EXPECT_EQ(mark(s), 0); }},
        {"i absent", [](json& d) { d["sampler"][0]["samples"][1].erase("i"); },
         [&](auto& s) { EXPECT_EQ(s.m_syncRecords.at(1).mark, 0); }},
        {"long name whole", [](json& d) { d["sampler"][0]["name"] = "ABCDEFGHIJKLMNOP"; },
         [&](auto& s) { EXPECT_EQ(ParameterTable(s)[0].name, u"ABCDEFGHIJKLMNOP"); }},
        {"other members ignored",
         [](json& d) {
             d["comment"] = {1, 2};
         },
         [&](auto& s) { EXPECT_EQ(s.m_holes.size(), 2u); }},
        {"null probe none", [](json& d) { d["probe"] = nullptr; },
         [&](auto& s) { EXPECT_TRUE(s.m_probeRecords.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = TwoHoleSurvey();
        // Each case edits a fresh document, so no edit carries over into the next case.
        c.edit(doc);
        const Import r = ImportText(doc.dump());
        ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
        c.check(r.store);
    }
}

// Every document that parses but is no survey: a message naming the problem, and
// nothing in the store, however far the import had come.
TEST(JsonImport, DocumentNotASurvey_IsReportedAndAddsNothing) {
    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* mentions;
    };
    // Wraps an edit into a function that builds and edits a new document each time it is called.
    const auto edited = [](std::function<void(json&)> edit) {
        return [edit] {
            json d = TwoHoleSurvey();
            edit(d);
            return d.dump();
        };
    };
    // The expected fragment is the JSON path of the bad value, its type, or the target type it
    // overflows. 18446744073709551615 is the largest unsigned 64-bit value, and 1e400 is refused
    // even before it becomes a double.
    const Case cases[] = {
        {"array at top", [] { return std::string("[1, 2]"); }, "array"},
        {"empty object", [] { return std::string("{}"); }, "gi"},
        {"gi as boolean", edited([](json& d) { d["gi"] = true; }), "boolean"},
        {"gi as string", edited([](json& d) { d["gi"] = "5"; }), "string"},
        {"missing probe key", edited([](json& d) { d["probe"][5].erase("inc"); }), "/probe/5"},
        {"probe as object", edited([](json& d) { d["probe"] = json::object(); }), "/probe"},
        {"probe element a number", edited([](json& d) { d["probe"][0] = 3; }), "/probe/0"},
        {"idx as string", edited([](json& d) { d["probe"][2]["idx"] = "3"; }), "/probe/2/idx"},
        {"idx too large", edited([](json& d) { d["probe"][2]["idx"] = 3e10; }), "int32"},
        {"idx too large unsigned", edited([](json& d) { d["probe"][2]["idx"] = 18446744073709551615ull; }), "int32"},
        {"inc beyond float", edited([](json& d) { d["probe"][2]["inc"] = 1e39; }), "float32"},
        {"gi beyond float", edited([](json& d) { d["gi"] = -1e300; }), "float32"},
        {"time as boolean", edited([](json& d) { d["probe"][1]["time"] = true; }), "/probe/1/time"},
        {"time beyond int64", edited([](json& d) { d["probe"][1]["time"] = 1e19; }), "int64"},
        {"missing t", edited([](json& d) { d["sampler"][1]["samples"][2].erase("t"); }), "/sampler/1/samples/2"},
        {"samples as number", edited([](json& d) { d["sampler"][1]["samples"] = 1; }), "/sampler/1/samples"},
        {"name a number", edited([](json& d) { d["sampler"][1]["name"] = 12; }), "/sampler/1/name"},
        {"missing pbLen", edited([](json& d) { d["sampler"][0].erase("pbLen"); }), "pbLen"},
        {"number overflowing double", [] { return std::string(R"({"gi": 1e400})"); }, "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTimeSeam utc(FixedTimeSeam(0, 0));
        RecordedMessages recorded;
        // The store starts full and its saved bytes are taken first, so equal bytes afterwards
        // prove the refused import changed nothing.
        SurveyStore store = test::RawTwoHoleSurvey();
        const std::string before = SurveyFileBytes(store);
        EXPECT_FALSE(ShowFileResult(LoadJsonSurvey(store, c.text())));
        EXPECT_EQ(SurveyFileBytes(store), before);
        ASSERT_EQ(recorded.messages().size(), 1u);
        const Message& m = recorded.messages()[0];
        // The structure text leads the message and the specific problem follows it.
        EXPECT_EQ(m.text.find(kJsonStructureText), 0u) << m.text;
        EXPECT_NE(m.text.find(c.mentions), std::string::npos) << m.text;
        EXPECT_EQ(m.caption, "错误");
    }
}

// The import reads the text as it comes: where the members stand, what else they
// hold, and a member given twice must not change what a whole parsed document gives.
TEST(JsonImport, MemberOrderNestingAndRepeats_GiveWhatTheWholeDocumentSays) {
    const json doc = TwoHoleSurvey();
    // The reference is the saved form of the plain document's import. Each variant must produce
    // exactly these bytes.
    const std::string expected = SurveyFileBytes(ImportText(doc.dump()).store);
    json nested = doc;
    nested["probe"][0]["extra"] = {{"deep", {1, 2, {{"x", 3}}}}};
    nested["sampler"][0]["notes"] = json::array({"a", {{"b", nullptr}}});
    nested["comment"] = {{"probe", {1, 2}}, {"gi", "no"}};
    struct Case {
        const char* what;
        std::string text;
    };
    // The third case puts gi:1, a probe array holding a bare number and an empty sampler list
    // ahead of the document's own members. Only because the later members win does it import
    // cleanly.
    const Case cases[] = {
        {"gi last", R"({"sampler":)" + doc["sampler"].dump() + R"(,"probe":)" + doc["probe"].dump() + R"(,"gi":5})"},
        {"nested values skipped", nested.dump()},
        {"a repeated member counts as the last", R"({"gi":1,"probe":[3],"sampler":[],)" + doc.dump().substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Import r = ImportText(c.text);
        ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
        EXPECT_EQ(SurveyFileBytes(r.store), expected);
    }
    // With problems in both, the probe's is told first, wherever it stands.
    json bad = doc;
    bad["probe"][3].erase("azi");
    bad["sampler"][0].erase("dDip");
    // The sampler comes first in the text, yet only one message is shown, and it names the probe.
    const Import r =
        ImportText(R"({"sampler":)" + bad["sampler"].dump() + R"(,"gi":5,"probe":)" + bad["probe"].dump() + "}");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].text.find("/probe/3"), std::string::npos) << r.messages[0].text;
}

TEST(JsonImport, SyntaxError_ShowsTheParserTextAndBytePosition) {
    // The trailing comma is a syntax error. The message quotes the parser's own exception text and
    // then the byte position it reports.
    const Import r = ImportText(R"({"gi": 1,})");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1u);
    const std::string& text = r.messages[0].text;
    EXPECT_EQ(text.find("JSON 文件解析失败\n\n原因：[json.exception.parse_error.101] parse error at line 1"), 0u)
        << text;
    EXPECT_NE(text.find("\n位置：10\n"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(r.messages[0].caption, "错误");
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(r.store.m_probeRecords.empty());
}

TEST(JsonImport, LongParserText_IsCutTo510BytesOnACharacterBoundary) {
    // A 700-byte unterminated string followed by a control character makes the parser quote a long
    // token. The message is cut to at most 510 bytes, and the lower bound allows at most three
    // bytes to be dropped when a character does not fit whole.
    const Import r = ImportText("[\"" + std::string(700, 'a') + "\x01");
    ASSERT_EQ(r.messages.size(), 1u);
    const std::string& text = r.messages[0].text;
    EXPECT_LE(text.size(), 510u);
    EXPECT_GE(text.size(), 507u);
    EXPECT_EQ(text.find("JSON 文件解析失败"), 0u);
}

TEST(JsonImport, ZeroByte_EndsTheText) {
    // Bytes after a zero byte are never parsed, so the trailing garbage raises no syntax error.
    const Import cut = ImportText(std::string(R"({"gi": 3})") + '\0' + "garbage {");
    EXPECT_TRUE(cut.ok);
    EXPECT_TRUE(cut.messages.empty());
    // gi alone is enough: probe and sampler may be absent, and then the store gets no holes and no
    // parameters.
    const Import onlyGi = ImportText(R"({"gi": 3})");
    EXPECT_TRUE(onlyGi.ok);
    EXPECT_TRUE(onlyGi.store.m_holes.empty() && ParameterTable(onlyGi.store).empty());
}

TEST(JsonImport, ImportFile_ReplacesTheStore) {
    test::TempDir dir;
    test::WriteBytes(dir / "s.json", TwoHoleSurvey().dump());
    test::WriteBytes(dir / "empty.json", "");
    test::WriteBytes(dir / "bad.json", "{");
    ScopedTimeSeam utc(FixedTimeSeam(0, 0));
    struct Case {
        std::string path;
        bool ok;
        std::size_t holes;
        std::size_t messages;
    };
    // An empty file, a syntax error and a missing file each give exactly one message. Each also
    // leaves the prefilled store with no holes, records or parameters.
    const Case cases[] = {
        {dir / "s.json", true, 2, 0},
        {dir / "empty.json", false, 0, 1},  // no byte at all is no survey
        {dir / "bad.json", false, 0, 1},
        {dir / "missing.json", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RecordedMessages recorded;
        SurveyStore store = test::RawTwoHoleSurvey();
        EXPECT_EQ(ShowFileResult(ImportJsonFile(store, c.path)), c.ok);
        EXPECT_EQ(store.m_holes.size(), c.holes);
        EXPECT_EQ(recorded.messages().size(), c.messages);
        if (!c.ok) {
            EXPECT_TRUE(store.m_probeRecords.empty() && ParameterTable(store).empty());
        }
    }
}

// Hostile documents are refused with a reason that names the bound, before they
// cost memory or reach a computation.
TEST(JsonImport, HostileDocuments_AreRefusedWithTheBound) {
    // These helpers replace one number in the first sampler's parameters or in the first probe
    // sample.
    auto withParam = [](const char* key, double value) {
        json doc = TwoHoleSurvey();
        doc["sampler"][0][key] = value;
        return doc.dump();
    };
    auto withProbe = [](const char* key, double value) {
        json doc = TwoHoleSurvey();
        doc["probe"][0][key] = value;
        return doc.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        FileProblemKind kind;
        const char* inMessage;
    };
    // Coordinates are bounded at ±1e8 m and the rod length at ±1e5 m, and an oversized value names
    // its bound or its JSON path. A string of a megabyte is refused as too long: the name case
    // expects 65536 in the message, and the key case expects a byte position.
    const Case cases[] = {
        {"start east 1e38", withParam("x0", 1e38), FileProblemKind::JsonStructure, "+-1e8 m"},
        {"start depth beyond the bound", withParam("d0", -1.5e8), FileProblemKind::JsonStructure, "/sampler/0/d0"},
        {"rod of 200 km", withParam("pbLen", 2e5), FileProblemKind::JsonStructure, "+-1e5 m"},
        {"station north 1e30", withProbe("y", 1e30), FileProblemKind::JsonStructure, "/probe/0/y"},
        {"depth 1e6", withProbe("depth", 1e6), FileProblemKind::JsonStructure, "/probe/0/depth"},
        {"a name of a megabyte",
         std::string(R"({"gi":0,"probe":[],"sampler":[{"name":")") + std::string(1 << 20, 'A') + "\"}]}",
         FileProblemKind::JsonStringTooLong, "65536"},
        {"a key of a megabyte", "{\"" + std::string(1 << 20, 'k') + "\":1}", FileProblemKind::JsonStringTooLong,
         "第 1 字节"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each document goes through both the text import and the file import. Both must give
        // exactly one problem of the same kind and leave the store empty.
        for (bool fromFile : {false, true}) {
            SurveyStore store;
            FileResult r;
            if (fromFile) {
                test::WriteBytes(dir / "hostile.json", c.text);
                r = ImportJsonFile(store, dir / "hostile.json");
            } else {
                r = LoadJsonSurvey(store, c.text, "hostile.json");
            }
            ASSERT_FALSE(r.ok());
            ASSERT_EQ(r.problems.size(), 1u);
            EXPECT_EQ(r.problems[0].kind, c.kind);
            const std::string text = FileProblemMessage(r.problems[0]).text;
            EXPECT_NE(text.find(c.inMessage), std::string::npos) << text;
            // The message stays short, so a megabyte string is never echoed back into it.
            EXPECT_LT(text.size(), 1000u);
            EXPECT_TRUE(store.m_probeRecords.empty() && ParameterTable(store).empty());
        }
    }
    // A long string that is no more than a long string is fine just below the bound.
    SurveyStore store;
    // A name of exactly kMaxJsonString bytes is accepted and kept whole, so the bound itself is
    // allowed.
    const json doc = {
        {"gi", 0}, {"probe", json::array()}, {"sampler", {SamplerJson(std::string(kMaxJsonString, 'N'), {})}}};
    EXPECT_TRUE(LoadJsonSurvey(store, doc.dump(), "long.json"));
    ASSERT_EQ(ParameterTable(store).size(), 1u);
    EXPECT_EQ(ParameterTable(store)[0].name.size(), kMaxJsonString);
}

}  // namespace
}  // namespace sondara
