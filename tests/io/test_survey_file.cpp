#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <limits>

#include "core/parameter_table.h"
#include "core/survey_pipeline.h"
#include "core/trajectory.h"
#include "io/atomic_file.h"
#include "io/file_kind.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/file_messages.h"
#include "ui/common/file_texts.h"

namespace sondara {
namespace {

using test::TempDir;

std::uint32_t U32At(const std::string& b, std::size_t off) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

SurveyStore Assembled() {
    SurveyStore s = test::RawTwoHoleSurvey();
    TempDir dir;
    // Assembly and both passes, the way a load without holes runs them.
    test::WriteBytes(dir / "raw.bhx", SurveyFileBytes(s));
    SurveyStore loaded;
    EXPECT_TRUE(OpenSurveyFiles(loaded, {dir / "raw.bhx"}).ok());
    return loaded;
}

// The fixed layout other readers know: everything before the extension.
std::string FixedLayoutOf(const std::string& bytes) { return bytes.substr(0, bytes.rfind(kExtensionMagic)); }

// Two entries waiting for holes, for a change to one of them.
std::vector<HoleParams>& Waiting(SurveyStore& s) {
    s.m_waitingParams = {test::ParamsNamed(u"W1"), test::ParamsNamed(u"W2")};
    return s.m_waitingParams;
}

TEST(SurveyFile, EmptyStore_IsMagicAndFourZeroCountsThenTheExtension) {
    const std::string bytes = SurveyFileBytes(SurveyStore{});
    EXPECT_EQ(FixedLayoutOf(bytes), std::string("QRVTMWLN") + std::string(16, '\0'));
    // "SNDRXT01", 120 bytes follow: local grid, mean angle, no parameter and no hole
    // collars, no design depths, a mask without limits and six unused limits, no
    // drainage radius and no control area vertices, three empty labels, no collar-offset
    // limit, no design collars and no hole ids.
    EXPECT_EQ(bytes.substr(24), std::string("SNDRXT01\x78\0\0\0", 12) + std::string(120, '\0'));
}

TEST(SurveyFile, OneOfEach_Is448BytesInTheFileOrder) {
    SurveyStore s;
    s.m_probeRecords.resize(1);
    s.m_probeRecords[0].idx = 7;
    s.m_syncRecords.resize(1);
    s.m_syncRecords[0].hole = 9;
    s.m_holes.resize(1);
    s.m_holes[0].records.resize(2);
    s.m_holes[0].params() = test::ParamsNamed(u"C");
    s.m_holes[0].pbLen = 2.5f;
    const std::string b = FixedLayoutOf(SurveyFileBytes(s));
    ASSERT_EQ(b.size(), 448u);
    EXPECT_EQ(U32At(b, 8), 1u);
    EXPECT_EQ(U32At(b, 12), 7u);       // first probe record's idx
    EXPECT_EQ(U32At(b, 100), 1u);      // synchronizer count
    EXPECT_EQ(U32At(b, 104 + 8), 9u);  // its hole
    EXPECT_EQ(U32At(b, 132), 1u);      // parameter count: the table is the hole's entry
    EXPECT_EQ(b.substr(136 + 40, 4), std::string("C\0\0\0", 4));
    EXPECT_EQ(U32At(b, 200), 1u);  // hole count
    EXPECT_EQ(U32At(b, 204), 2u);  // its record count
    float pbLen;
    std::memcpy(&pbLen, b.data() + 208 + 176, 4);
    EXPECT_EQ(pbLen, 2.5f);
    EXPECT_EQ(b.substr(208 + 176 + 40, 4), std::string("C\0\0\0", 4));
}

TEST(SurveyFile, Names_KeepTwelveUnitsZeroPadded) {
    struct Case {
        std::u16string name, readBack;
    };
    const Case cases[] = {
        {u"ABCDEFGHIJKL", u"ABCDEFGHIJKL"},    // exactly 12: no terminator, read whole
        {u"ABCDEFGHIJKLMN", u"ABCDEFGHIJKL"},  // longer: cut to 12
        {u"钻孔一号", u"钻孔一号"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SurveyStore s;
        s.m_waitingParams = {test::ParamsNamed(u"0123456789"), test::ParamsNamed(c.name)};
        const SurveyImage image = ParseSurveyImage(SurveyFileBytes(s));
        ASSERT_EQ(image.status, ImageStatus::Ok);
        EXPECT_EQ(image.holeParams[1].name, c.readBack);
        const std::string b = SurveyFileBytes(s);
        const std::string name = b.substr(8 + 12 + 64 + 40, 24);
        EXPECT_EQ(name.substr(2 * c.readBack.size()), std::string(24 - 2 * c.readBack.size(), '\0'));
    }
}

TEST(SurveyFile, SavedAndLoaded_SavesToTheSameBytes) {
    TempDir dir;
    SurveyStore s = Assembled();
    ASSERT_EQ(s.m_holes.size(), 2u);
    s.m_holes[0].refusal = HoleRefusal::NoRecords;
    s.m_probeRecords[0].time.status = kTimeInvalid;
    ASSERT_TRUE(ShowFileResult(SaveSurveyFile(s, dir / "a.bhx")));
    const std::string first = test::ReadBytes(dir / "a.bhx");
    SurveyStore loaded;
    ASSERT_TRUE(OpenSurveyFiles(loaded, {dir / "a.bhx"}).ok());
    EXPECT_EQ(SavedSurveyFileBytes(loaded), first);
    EXPECT_EQ(loaded.m_holes[0].refusal, HoleRefusal::None);
}

// A file of the fixed layout alone (another writer's) keeps its stations as they are;
// one of ours has its float32 positions computed again from the exact collars.
TEST(SurveyFile, StoredHolesOfTheFixedLayout_AreTakenAsTheyAreWithoutRecomputing) {
    TempDir dir;
    SurveyStore s = Assembled();
    s.m_holes[0].records[1].x = 12345.0f;  // no longer what the parameters give
    s.m_holes[0].pbLen = 99.0f;
    test::WriteBytes(dir / "a.bhx", FixedLayoutOf(SurveyFileBytes(s)));
    SurveyStore loaded;
    ASSERT_TRUE(OpenSurveyFiles(loaded, {dir / "a.bhx"}));
    EXPECT_EQ(loaded.m_holes[0].records[1].x, 12345.0f);
    EXPECT_EQ(loaded.m_holes[0].pbLen, 99.0f);
}

TEST(SurveyFile, FileWithoutHoles_IsAssembledAndComputed) {
    SurveyStore loaded = Assembled();
    ASSERT_EQ(loaded.m_holes.size(), 2u);
    EXPECT_EQ(loaded.m_holes[0].name, u"K1");
    EXPECT_EQ(loaded.m_holes[1].name, u"孔2");
    ASSERT_EQ(loaded.m_holes[0].records.size(), 3u);
    EXPECT_EQ(loaded.m_holes[0].refusal, HoleRefusal::None);
    EXPECT_EQ(loaded.m_holes[0].records[2].depth, 4.0f);  // 2 × 1.5 + 1
    EXPECT_EQ(loaded.m_holes[0].records[0].x, 100.0f);    // first station sits at the start point
    EXPECT_NE(loaded.m_holes[0].records[2].x, 0.0f);
}

TEST(SurveyFile, SecondFileOn_RenumbersSynchronizerHoles) {
    struct Case {
        std::vector<std::vector<int>> files;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{{0, 0, 1}, {0, 1, 1}}, {0, 0, 1, 2, 3, 3}},
        {{{0, 0, 1}, {1, 1, 2}}, {0, 0, 1, 1, 1, 2}},  // equal numbers at the seam merge
        {{{5, 5, 7}}, {5, 5, 7}},                      // a single file stays as stored
        {{{5, 5, 7}, {}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> paths;
        for (std::size_t f = 0; f < c.files.size(); ++f) {
            SurveyStore s;
            for (int hole : c.files[f]) s.m_syncRecords.push_back(test::SyncAt(0, hole));
            paths.push_back(dir / ("f" + std::to_string(f) + ".bhx"));
            test::WriteBytes(paths.back(), SurveyFileBytes(s));
        }
        SurveyStore loaded;
        ASSERT_TRUE(OpenSurveyFiles(loaded, paths).ok());
        std::vector<int> holes;
        for (const SyncRecord& r : loaded.m_syncRecords) holes.push_back(r.hole);
        EXPECT_EQ(holes, c.expected);
    }
}

TEST(SurveyFile, MergedFiles_AppendInOrderAndApplyParamsByPosition) {
    TempDir dir;
    SurveyStore a = Assembled();
    SurveyStore b;
    b.m_waitingParams = {test::ParamsNamed(u"X1"), test::ParamsNamed(u"X2"), test::ParamsNamed(u"X3")};
    b.m_waitingParams[0].pbLen = 3.0f;
    ShowFileResult(SaveSurveyFile(a, dir / "a.bhx"));
    ShowFileResult(SaveSurveyFile(b, dir / "b.bhx"));
    SurveyStore loaded;
    ASSERT_TRUE(ShowFileResult(OpenSurveyFiles(loaded, {dir / "a.bhx", dir / "b.bhx"})));
    EXPECT_EQ(loaded.m_probeRecords.size(), a.m_probeRecords.size());
    ASSERT_EQ(ParameterTable(loaded).size(), 5u);
    // The holes keep position 0 and 1 of the merged parameters: those of file a.
    EXPECT_EQ(loaded.m_holes[0].name, u"K1");
    EXPECT_EQ(ParameterTable(loaded)[2].name, u"X1");
}

// A first file with a parameter entry no hole has reached yet: the second file's holes
// keep their own parameters, and the waiting entry stays after them.
TEST(SurveyFile, MergedFilesWithHoles_KeepEachHolesParametersPastAWaitingEntry) {
    TempDir dir;
    SurveyStore a = Assembled();
    a.m_waitingParams.push_back(test::ParamsNamed(u"PENDING"));
    SurveyStore b = Assembled();
    b.m_holes[0].name = u"B1";
    b.m_holes[1].name = u"B2";
    ShowFileResult(SaveSurveyFile(a, dir / "a.bhx"));
    ShowFileResult(SaveSurveyFile(b, dir / "b.bhx"));
    SurveyStore loaded;
    ASSERT_TRUE(ShowFileResult(OpenSurveyFiles(loaded, {dir / "a.bhx", dir / "b.bhx"})));
    std::vector<std::u16string> holes, table;
    for (const HoleSurvey& h : loaded.m_holes) holes.push_back(h.name);
    for (const HoleParams& p : ParameterTable(loaded)) table.push_back(p.name);
    EXPECT_EQ(holes, (std::vector<std::u16string>{u"K1", u"孔2", u"B1", u"B2"}));
    EXPECT_EQ(table, (std::vector<std::u16string>{u"K1", u"孔2", u"B1", u"B2", u"PENDING"}));
}

// Older versions saved a download's holes before the parameters entered for them
// reached them. Such a hole takes the table's entry at its place and is computed with
// it; a hole that has parameters keeps its own, with which its stations were computed.
TEST(SurveyFile, AnOlderFilesTable_ReachesHolesWithoutParameters_NeverHolesWithTheirOwn) {
    const SurveyStore computed = Assembled();
    ASSERT_EQ(computed.m_holes.size(), 2u);
    SurveyStore bare = computed;
    for (HoleSurvey& h : bare.m_holes) {
        h.params() = HoleParams{};
        for (ProbeRecord& r : h.records) r.depth = r.x = r.y = r.z = 0;
    }
    // The fixed layout of the bare holes with the table of the computed ones.
    const std::size_t table = 8 + 4 + 88 * computed.m_probeRecords.size() + 4 + 28 * computed.m_syncRecords.size() + 4;
    const std::string entries = SurveyFileBytes(computed).substr(table, 2 * 64);
    std::string older = FixedLayoutOf(SurveyFileBytes(bare));
    older.replace(table, entries.size(), entries);
    std::string renamed = FixedLayoutOf(SurveyFileBytes(computed));
    renamed.replace(table + 40, 4,
                    std::string("X\0"
                                "9\0",
                                4));  // entry 0 is "X9", its hole "K1"

    TempDir dir;
    test::WriteBytes(dir / "older.bhx", older);
    test::WriteBytes(dir / "renamed.bhx", renamed);
    SurveyStore opened, kept;
    ASSERT_TRUE(ShowFileResult(OpenSurveyFiles(opened, {dir / "older.bhx"})));
    ASSERT_TRUE(ShowFileResult(OpenSurveyFiles(kept, {dir / "renamed.bhx"})));

    ASSERT_EQ(opened.m_holes.size(), 2u);
    for (std::size_t h = 0; h < 2; ++h) {
        EXPECT_EQ(opened.m_holes[h].params(), computed.m_holes[h].params());
        EXPECT_EQ(opened.m_holes[h].refusal, HoleRefusal::None);
        const auto& want = computed.m_holes[h].records;
        const auto& got = opened.m_holes[h].records;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].depth, want[i].depth) << h << " " << i;
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << h << " " << i;
            EXPECT_NEAR(got[i].z, want[i].z, 1e-3) << h << " " << i;
        }
    }
    EXPECT_EQ(kept.m_holes[0].name, u"K1");
    EXPECT_EQ(ParameterTable(kept)[0].name, u"K1") << "the table the survey saves is its holes'";
}

TEST(SurveyFile, Open_ReplacesTheStoreWhileCancelChangesNothing) {
    SurveyStore s = Assembled();
    const std::string before = SurveyFileBytes(s);
    const OpenResult cancelled = OpenSurveyFiles(s, {});
    EXPECT_FALSE(cancelled.storeChanged);
    EXPECT_EQ(SurveyFileBytes(s), before);
    TempDir dir;
    test::WriteBytes(dir / "empty.bhx", SurveyFileBytes(SurveyStore{}));
    const OpenResult opened = OpenSurveyFiles(s, {dir / "empty.bhx"});
    EXPECT_TRUE(opened.storeChanged);
    EXPECT_EQ(SurveyFileBytes(s), SurveyFileBytes(SurveyStore{}));
}

// Every way a file can be bad, chosen between two good files: the bad one is
// reported and adds nothing, the good ones load.
TEST(SurveyFile, BadFileAmongGoodOnes_IsReportedAndAddsNothing) {
    SurveyStore good = test::RawTwoHoleSurvey();
    const std::string goodBytes = SurveyFileBytes(good);  // as other writers write it: no trailer
    const std::string savedBytes = SavedSurveyFileBytes(good);
    std::string shortCount = goodBytes;  // one probe record fewer than the file holds
    shortCount[8] = static_cast<char>(shortCount[8] - 1);
    std::string flipped = savedBytes;
    flipped[12 + 20] ^= 0x04;  // inside the first probe record: every count still fits
    std::string badTrailer = savedBytes;
    badTrailer.back() ^= 0x01;
    std::string badTrailerCount = savedBytes;
    badTrailerCount[savedBytes.size() - 8] ^= 0x01;
    std::string negativeHole = SurveyFileBytes(Assembled());
    const std::size_t holeCountAt = 8 + 4 + 6 * 88 + 4 + 6 * 28 + 4 + 2 * 64;
    ASSERT_EQ(U32At(negativeHole, holeCountAt), 2u);
    std::memcpy(negativeHole.data() + holeCountAt + 4, "\xff\xff\xff\xff", 4);

    struct Case {
        const char* what;
        std::string bytes;
        const char* expectedText;
    };
    const Case cases[] = {
        {"wrong magic", "QRVTMWLX" + std::string(16, '\0'), kWrongFormatText},
        {"text file", "hello, world\n", kWrongFormatText},
        {"short header", "QRVTM", kDamagedFileText},
        {"truncated", goodBytes.substr(0, goodBytes.size() - 1), kDamagedFileText},
        {"huge probe count", "QRVTMWLN\xff\xff\xff\xff" + std::string(12, '\0'), kDamagedFileText},
        {"count past the end", "QRVTMWLN\x02\0\0\0" + std::string(88, '\0') + std::string(12, '\0'), kDamagedFileText},
        {"huge hole count", "QRVTMWLN" + std::string(12, '\0') + "\xff\xff\xff\x7f", kDamagedFileText},
        {"negative hole record count", negativeHole, kDamagedFileText},
        {"empty", "", kDamagedFileText},
        {"short count", shortCount, kDamagedFileText},
        {"trailing bytes", goodBytes + "x", kDamagedFileText},
        {"trailer cut short", savedBytes.substr(0, savedBytes.size() - 1), kDamagedFileText},
        {"flipped byte", flipped, kDamagedFileText},
        {"checksum that does not match", badTrailer, kDamagedFileText},
        {"trailer counting other bytes", badTrailerCount, kDamagedFileText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::WriteBytes(dir / "1.bhx", goodBytes);
        test::WriteBytes(dir / "2-bad.bhx", c.bytes);
        test::WriteBytes(dir / "3.bhx", savedBytes);
        RecordedMessages messages;
        SurveyStore s;
        const OpenResult r = OpenSurveyFiles(s, {dir / "1.bhx", dir / "2-bad.bhx", dir / "3.bhx"});
        ShowFileResult(r);
        EXPECT_EQ(r.filesFailed, 1);
        ASSERT_EQ(messages.messages().size(), 1u);
        const Message& m = messages.messages()[0];
        EXPECT_EQ(m.text.find(c.expectedText), 0u) << m.text;
        EXPECT_EQ(m.icon, MessageIcon::Warning);
        if (c.expectedText == kWrongFormatText) {
            EXPECT_EQ(m.text, kWrongFormatText);
            EXPECT_EQ(m.caption, "警告");
        } else {
            EXPECT_NE(m.text.find("2-bad.bhx"), std::string::npos) << m.text;
        }
        EXPECT_EQ(s.m_probeRecords.size(), 2 * good.m_probeRecords.size());
        EXPECT_EQ(ParameterTable(s).size(), 2 * ParameterTable(good).size());
    }
}

TEST(SurveyFile, EveryTruncation_IsDamagedAndYieldsNothing) {
    const std::string bytes = SurveyFileBytes(Assembled());
    const std::size_t fixedLayout = FixedLayoutOf(bytes).size();
    // Cut right after the last hole it is a whole file of the fixed layout, without
    // the extension's exact collars.
    EXPECT_EQ(ParseSurveyImage(std::string_view(bytes).substr(0, fixedLayout)).status, ImageStatus::Ok);
    EXPECT_FALSE(ParseSurveyImage(std::string_view(bytes).substr(0, fixedLayout)).exactCollars);
    EXPECT_TRUE(ParseSurveyImage(bytes).exactCollars);
    for (std::size_t n = 8; n < bytes.size(); ++n) {
        if (n == fixedLayout) continue;
        const SurveyImage image = ParseSurveyImage(std::string_view(bytes).substr(0, n));
        ASSERT_EQ(image.status, ImageStatus::Damaged) << n;
        EXPECT_TRUE(image.probeRecords.empty() && image.syncRecords.empty() && image.holeParams.empty() &&
                    image.holes.empty());
        EXPECT_TRUE(image.damage);
        EXPECT_FALSE(SurveyDamageText(image.damage).empty());
    }
    EXPECT_EQ(ParseSurveyImage(bytes + "trailing").status, ImageStatus::Damaged);
}

// The reason the user reads says what the reader found and where.
TEST(SurveyFile, DamageIsToldWhereItWasFound) {
    const std::string bytes = SurveyFileBytes(Assembled());
    const std::string saved = SavedSurveyFileBytes(Assembled());
    std::string flipped = saved;
    flipped[20] ^= 0x01;
    const std::pair<std::string, std::string> cases[] = {
        {"", "文件为空（0 字节）"},
        {bytes.substr(0, 10), "文件在探管记录处提前结束"},
        {bytes + "trailing", "最后一个钻孔之后多出 8 字节"},
        {flipped, "完整性校验不符：文件内容在保存后被改动或已损坏"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(SurveyDamageText(ParseSurveyImage(file).damage), reason);
    }
}

// Coordinates and lengths no survey can have (core/survey_bounds.h) refuse the whole
// file, wherever they stand and whether or not a trailer vouches for the bytes: a
// file can come from anyone, and 1e38 would reach the trajectory pass and the viewer.
// Values on the bounds, and the NaN of an undefined station, still open.
TEST(SurveyFile, HostileCoordinatesAndLengths_AreRefusedNamingTheEntry) {
    using Found = SurveyDamage::Found;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(SurveyStore&)> change;
        Found found;
        SurveyPart part;
        std::uint32_t hole;
        std::int64_t entry;
    };
    const Case cases[] = {
        {"probe record x near float's end", [](SurveyStore& s) { s.m_probeRecords[2].x = 1e38; }, Found::OutOfBounds,
         SurveyPart::ProbeRecords, 0, 3},
        {"probe record depth past 1e5 m", [](SurveyStore& s) { s.m_probeRecords[0].depth = -1.5e5; },
         Found::OutOfBounds, SurveyPart::ProbeRecords, 0, 1},
        {"probe record dz infinite", [](SurveyStore& s) { s.m_probeRecords[5].dz = kInf; }, Found::OutOfBounds,
         SurveyPart::ProbeRecords, 0, 6},
        // The table's entries are the two holes', then those waiting for holes.
        {"waiting entry's collar easting past 1e8 m", [](SurveyStore& s) { Waiting(s)[1].e0 = 2e8; },
         Found::OutOfBounds, SurveyPart::HoleParams, 0, 4},
        {"waiting entry's rod length past 1e5 m", [](SurveyStore& s) { Waiting(s)[0].pbLen = 3e5f; },
         Found::OutOfBounds, SurveyPart::HoleParams, 0, 3},
        {"a hole's design depth infinite", [](SurveyStore& s) { s.m_holes[0].designDepth = -kInf; }, Found::OutOfBounds,
         SurveyPart::HoleParams, 0, 1},
        {"a hole's collar: its entry of the table is named", [](SurveyStore& s) { s.m_holes[1].n0 = -5e9; },
         Found::OutOfBounds, SurveyPart::HoleParams, 0, 2},
        {"station of a hole", [](SurveyStore& s) { s.m_holes[0].records.back().y = 3e37; }, Found::OutOfBounds,
         SurveyPart::HoleRecords, 1, -1},
        {"control area vertex",
         [](SurveyStore& s) {
             s.m_settings.drainage.controlArea = {{0, 0}, {1e30, 5}};
         },
         Found::OutOfBounds, SurveyPart::Extension, 0, 2},
        {"values on the bounds open",
         [](SurveyStore& s) {
             s.m_probeRecords[0].x = -1e8;
             s.m_probeRecords[0].depth = 1e5;
             s.m_holes[0].d0 = 1e8;
         },
         Found::None, SurveyPart::Header, 0, 0},
        {"an undefined station opens", [](SurveyStore& s) { s.m_holes[0].records[0].z = kNaN; }, Found::None,
         SurveyPart::Header, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurveyStore store = Assembled();
        ASSERT_EQ(store.m_holes.size(), 2u);
        c.change(store);
        const std::int64_t entry =
            c.entry < 0 ? static_cast<std::int64_t>(store.m_holes[c.hole - 1].records.size()) : c.entry;
        for (const std::string& bytes : {SurveyFileBytes(store), SavedSurveyFileBytes(store)}) {
            const SurveyImage image = ParseSurveyImage(bytes);
            EXPECT_EQ(image.damage.found, c.found);
            if (c.found == Found::None) {
                EXPECT_EQ(image.status, ImageStatus::Ok);
                continue;
            }
            EXPECT_EQ(image.status, ImageStatus::Damaged);
            EXPECT_EQ(image.damage.part, c.part);
            EXPECT_EQ(image.damage.hole, c.hole);
            EXPECT_EQ(image.damage.count, entry);
            EXPECT_TRUE(image.probeRecords.empty() && image.holes.empty() && image.holeParams.empty());
        }
    }
}

TEST(SurveyFile, HostileFile_LoadsNothingAndSaysWhichEntry) {
    SurveyStore hostile = Assembled();
    hostile.m_holes[1].records[1].x = 1e38;
    TempDir dir;
    test::WriteBytes(dir / "hostile.bhx", SavedSurveyFileBytes(hostile));
    SurveyStore s;
    const FileResult r = LoadSurveyFile(s, dir / "hostile.bhx", 1);
    ASSERT_FALSE(r.ok());
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].kind, FileProblemKind::Damaged);
    EXPECT_EQ(SurveyDamageText(r.problems[0].damage),
              "第 2 个钻孔的记录第 2 项的坐标或长度超出范围（坐标绝对值不超过 100000 km，孔深、杆长和偏移绝对值不超过 "
              "100 km）");
    EXPECT_TRUE(s.m_probeRecords.empty() && s.m_holes.empty() && ParameterTable(s).empty());
}

// A saved file carries its checksum: no single changed byte, wherever it sits and
// whatever it does to the counts, loads as data.
TEST(SurveyFile, AnyFlippedByteOfASavedFile_IsRefused) {
    const std::string saved = SavedSurveyFileBytes(Assembled());
    ASSERT_EQ(ParseSurveyImage(saved).status, ImageStatus::Ok);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        for (const unsigned char bit : {0x01, 0x80}) {
            std::string bytes = saved;
            bytes[i] = static_cast<char>(bytes[i] ^ bit);
            const SurveyImage image = ParseSurveyImage(bytes);
            ASSERT_NE(image.status, ImageStatus::Ok) << "byte " << i;
            EXPECT_TRUE(image.probeRecords.empty() && image.holes.empty());
        }
    }
}

TEST(SurveyFile, Trailer_IsMagicByteCountAndZlibCrc32) {
    const std::string image = SurveyFileBytes(test::RawTwoHoleSurvey());
    const std::string trailer = IntegrityTrailer(image);
    ASSERT_EQ(trailer.size(), kTrailerSize);
    EXPECT_EQ(trailer.substr(0, 8), "SNDRCRC1");
    EXPECT_EQ(U32At(trailer, 8), image.size());
    EXPECT_EQ(U32At(IntegrityTrailer("123456789"), 12), 0xCBF43926u);  // the CRC-32 check value
    EXPECT_EQ(SavedSurveyFileBytes(test::RawTwoHoleSurvey()), image + trailer);
}

TEST(SurveyFile, EmptyMissingOrSpecialFile_AddsNothing) {
    TempDir dir;
    test::WriteBytes(dir / "good.bhx", SurveyFileBytes(test::RawTwoHoleSurvey()));
    ASSERT_EQ(::mkfifo((dir / "fifo.bhx").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.bhx");
    RecordedMessages messages;
    SurveyStore s;
    const OpenResult r =
        OpenSurveyFiles(s, {dir / "good.bhx", dir / "missing.bhx", dir / "fifo.bhx", dir / "folder.bhx"});
    ShowFileResult(r);
    EXPECT_EQ(r.filesFailed, 3);  // a FIFO is not waited on
    ASSERT_EQ(messages.messages().size(), 3u);
    for (const Message& m : messages.messages()) EXPECT_EQ(m.text.find(kOpenFailedText), 0u);
    EXPECT_NE(messages.messages()[0].text.find("missing.bhx"), std::string::npos);
    EXPECT_EQ(s.m_holes.size(), 2u);
}

TEST(SurveyFile, Save_ReplacesTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    test::WriteBytes(dir / "a.bhx", "old");
    const SurveyStore s = test::RawTwoHoleSurvey();
    ASSERT_TRUE(ShowFileResult(SaveSurveyFile(s, dir / "a.bhx")));
    EXPECT_EQ(test::ReadBytes(dir / "a.bhx"), SavedSurveyFileBytes(s));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.bhx"});
}

TEST(SurveyFile, FailedSave_IsReportedAndKeepsTheOldFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.bhx");
    test::WriteBytes(dir / "old.bhx", "old content");
    SurveyStore big;
    big.m_probeRecords.resize(200);

    // A write that fails half way: the file size limit stops it (root ignores permissions).
    RecordedMessages messages;
    const bool savedBig =
        test::WithFileSizeLimit(4096, [&] { return ShowFileResult(SaveSurveyFile(big, dir / "old.bhx")); });
    EXPECT_FALSE(savedBig);
    EXPECT_EQ(test::ReadBytes(dir / "old.bhx"), "old content");

    EXPECT_FALSE(ShowFileResult(SaveSurveyFile(big, dir / "folder.bhx")));
    EXPECT_FALSE(ShowFileResult(SaveSurveyFile(big, dir / "no-such-folder/x.bhx")));
    ASSERT_EQ(messages.messages().size(), 3u);
    for (const Message& m : messages.messages()) {
        EXPECT_EQ(m.text.find(kSaveFailedText), 0u) << m.text;
        EXPECT_EQ(m.icon, MessageIcon::Warning);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.bhx", "old.bhx"}));
}

TEST(AtomicFile, WriterThatFails_LeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    test::WriteBytes(dir / "t.txt", "old");
    const std::string problem = ReplaceFileAtomically(dir / "t.txt", [](const std::string& temp) {
        test::WriteBytes(temp, "half");
        return std::string("disk full");
    });
    EXPECT_EQ(problem, "disk full");
    EXPECT_EQ(test::ReadBytes(dir / "t.txt"), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"t.txt"});
}

TEST(AtomicFile, Replacement_KeepsPermissionsAndFollowsLinks) {
    TempDir dir;
    test::WriteBytes(dir / "real.bhx", "old");
    std::filesystem::permissions(dir / "real.bhx", std::filesystem::perms(0640));
    std::filesystem::create_symlink("real.bhx", dir / "link.bhx");
    EXPECT_EQ(WriteFileAtomically(dir / "link.bhx", "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bhx"));
    EXPECT_EQ(test::ReadBytes(dir / "real.bhx"), "new");
    EXPECT_EQ(std::filesystem::status(dir / "real.bhx").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.bhx", "real.bhx"}));
}

TEST(AtomicFile, LongestFileNames_CanBeReplaced) {
    TempDir dir;
    std::string chinese;
    for (int i = 0; i < 83; ++i) chinese += "孔";
    for (const std::string& name : {std::string(251, 'a') + ".bhx", chinese + ".bhx"}) {
        SCOPED_TRACE(name.size());
        EXPECT_EQ(WriteFileAtomically(dir / name, "new"), "");
        EXPECT_EQ(test::ReadBytes(dir / name), "new");
        std::filesystem::remove(dir / name);
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST(AtomicFile, Extensions_CompareWithoutCase) {
    EXPECT_EQ(LowerExtension("/a/b/Survey.BhX"), "bhx");
    EXPECT_EQ(LowerExtension("x.tar.XLSX"), "xlsx");
    EXPECT_EQ(LowerExtension("dir.d/name"), "");
}

std::vector<std::uint32_t> HoleIdsOf(const std::vector<HoleSurvey>& holes) {
    std::vector<std::uint32_t> ids;
    for (const HoleSurvey& h : holes) ids.push_back(h.id.value);
    return ids;
}

// The image with the hole ids group (the payload's last 4 × holes bytes) overwritten.
std::string WithHoleIds(std::string bytes, const std::vector<std::uint32_t>& ids) {
    std::memcpy(bytes.data() + bytes.size() - 4 * ids.size(), ids.data(), 4 * ids.size());
    return bytes;
}

// The image as a writer before the hole ids left it: the payload ends before the group.
std::string WithoutHoleIds(const std::string& bytes, std::size_t holes) {
    const std::size_t group = 4 + 4 * holes;
    std::string cut = bytes.substr(0, bytes.size() - group);
    const std::size_t sizeAt = bytes.rfind(kExtensionMagic) + 8;
    const std::uint32_t size = U32At(bytes, sizeAt) - static_cast<std::uint32_t>(group);
    std::memcpy(cut.data() + sizeAt, &size, 4);
    return cut;
}

TEST(SurveyFile, HoleIds_SurviveSaveAndOpen_UnusableOnesAreGivenAgainInOrder) {
    SurveyStore s = Assembled();
    ASSERT_EQ(s.m_holes.size(), 2u);
    s.m_holes[0].id = HoleId{7};
    s.m_holes[1].id = HoleId{3};
    const std::string bytes = SurveyFileBytes(s);
    // The payload ends with the count and the ids.
    ASSERT_EQ(U32At(bytes, bytes.size() - 12), 2u);
    const struct {
        const char* what;
        std::string image;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"as saved", bytes, {7, 3}},
        {"an id 0", WithHoleIds(bytes, {0, 3}), {1, 2}},
        {"one id twice", WithHoleIds(bytes, {5, 5}), {1, 2}},
        {"an older writer's payload, without the group", WithoutHoleIds(bytes, 2), {1, 2}},
    };
    for (const auto& c : cases) {
        const SurveyImage image = ParseSurveyImage(c.image);
        ASSERT_EQ(image.status, ImageStatus::Ok) << c.what;
        EXPECT_EQ(HoleIdsOf(image.holes), c.ids) << c.what;
    }

    // Through the file: the ids come back, the fixed layout is the one it was, and the
    // reopened survey saves as this very file; a later hole gets an id never used.
    TempDir dir;
    ASSERT_TRUE(SaveSurveyFile(s, dir / "ids.bhx").ok());
    SurveyStore opened;
    ASSERT_TRUE(OpenSurveyFiles(opened, {dir / "ids.bhx"}).ok());
    EXPECT_EQ(HoleIdsOf(opened.m_holes), (std::vector<std::uint32_t>{7, 3}));
    EXPECT_EQ(SavedSurveyFileBytes(opened), test::ReadBytes(dir / "ids.bhx"));
    EXPECT_EQ(FixedLayoutOf(SurveyFileBytes(opened)), FixedLayoutOf(SurveyFileBytes(Assembled())));
    EXPECT_EQ(opened.NewHoleId(), HoleId{8});

    // Holes read from a file know no synchronizer numbers: a rebuild keeps ids by place.
    SurveyStore rebuilt = opened;
    Recompute(rebuilt, SurveyChange::SyncCorrected);
    EXPECT_EQ(HoleIdsOf(rebuilt.m_holes), (std::vector<std::uint32_t>{7, 3}));

    // A second file of a merge keeps the ids the survey has not used, and gets fresh
    // ones for the rest.
    s.m_holes[0].id = HoleId{3};
    s.m_holes[1].id = HoleId{12};
    ASSERT_TRUE(SaveSurveyFile(s, dir / "more.bhx").ok());
    SurveyStore merged;
    ASSERT_TRUE(OpenSurveyFiles(merged, {dir / "ids.bhx", dir / "more.bhx"}).ok());
    EXPECT_EQ(HoleIdsOf(merged.m_holes), (std::vector<std::uint32_t>{7, 3, 13, 12}));
}

}  // namespace
}  // namespace sondara
