/*
 * Checks AssembleHoles, which splits a survey's probe records into holes by pairing them with
 * synchronizer records, and Recompute, which rebuilds holes while keeping ids and parameters.
 * Fixed cases pin down the pairing window, the hole-number rules and how null and invalid times
 * are handled. Randomized surveys and surveys built at the window edges then require the fast
 * assembly to give byte-identical holes to AssembleHolesReference. StoreOf fills a store's raw
 * records, and HoleContents and ProbeNumbers read each built hole back as seconds or as record
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "core/assembly.h"
#include "core/parameter_table.h"
#include "core/survey_pipeline.h"
#include "tests/core/survey_builders.h"
#include "tests/support/assembly_reference.h"

namespace sondara {
namespace {

using test::Probe;
using test::Sync;

SurveyStore StoreOf(std::vector<ProbeRecord> probes, std::vector<SyncRecord> syncs) {
    SurveyStore store;
    store.m_probeRecords = std::move(probes);
    store.m_syncRecords = std::move(syncs);
    return store;
}

// The sample times (as probe record numbers) of each hole.
std::vector<std::vector<int>> HoleContents(const SurveyStore& store) {
    std::vector<std::vector<int>> holes;
    for (const HoleSurvey& h : store.m_holes) {
        holes.emplace_back();
        for (const ProbeRecord& r : h.records)
            holes.back().push_back(static_cast<int>(std::lround((r.time.dt - test::kBaseDay) * 86400)));
    }
    return holes;
}

std::vector<std::vector<int>> ProbeNumbers(const SurveyStore& store) {
    std::vector<std::vector<int>> holes;
    for (const HoleSurvey& h : store.m_holes) {
        holes.emplace_back();
        // Assembly renumbers idx from 0 within each hole, so this shows which samples were kept
        // and how they were split.
        for (const ProbeRecord& r : h.records) holes.back().push_back(r.idx);
    }
    return holes;
}

TEST(Assembly, NoProbeRecords_GiveNoHoles) {
    SurveyStore store = StoreOf({}, {Sync(0, 1)});
    // Stale holes are planted to show that a store with no probe records ends up with no holes at
    // all, not with its old ones.
    store.m_holes.resize(2);
    EXPECT_EQ(AssembleHoles(store), 0);
    EXPECT_TRUE(store.m_holes.empty());
}

TEST(Assembly, NoSyncRecords_GiveOneHoleOfAllValidSamples) {
    ProbeRecord flagged = Probe(10);
    flagged.flag = kStation;
    // The invalid-time sample is dropped while the null-time one is kept; with no synchronizer
    // nothing pairs, so the flagged sample keeps its own flag.
    SurveyStore store = StoreOf({Probe(0), Probe(5, kTimeInvalid), flagged, Probe(20, kTimeNull)}, {});
    ASSERT_EQ(AssembleHoles(store), 1);
    ASSERT_EQ(store.m_holes.size(), 1u);
    const auto& records = store.m_holes[0].records;
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].idx, i);  // the invalid one leaves no gap
    EXPECT_EQ(records[1].flag, kStation);                      // own flags kept
    EXPECT_EQ(records[2].time.status, kTimeNull);
    EXPECT_TRUE(store.m_holes[0].name.empty());
}

TEST(Assembly, HoleNumbersSteppingUp_StartHolesAfterTheUnpairedLead) {
    SurveyStore store = StoreOf(
        {Probe(0), Probe(5), Probe(11), Probe(16), Probe(21), Probe(31), Probe(41), Probe(51), Probe(61), Probe(66)},
        {Sync(10, 1, kMarkCoal), Sync(20, 1), Sync(30, 1), Sync(40, 2, kMarkRock), Sync(50, 2), Sync(60, 3)});
    // Tracing: 0 and 5 come before any synchronizer and form the lead hole. 11 pairs with 10 (1 s
    // back). 16 finds 10 already used and 20 too far ahead, so it stays unpaired. 41 pairs with
    // 40, whose number 2 opens a new hole, and 61 pairs with 60 (number 3) in the same way. 66
    // stays unpaired.
    ASSERT_EQ(AssembleHoles(store), 1);
    // Paired samples take the synchronizer's time; unpaired ones keep their own.
    EXPECT_EQ(HoleContents(store), (std::vector<std::vector<int>>{{0, 5}, {10, 16, 20, 30}, {40, 50}, {60, 66}}));
    const auto& hole1 = store.m_holes[1].records;
    EXPECT_EQ(hole1[0].flag, kSampled | kStation);
    EXPECT_EQ(hole1[0].mark, kMarkCoal);
    EXPECT_EQ(hole1[1].flag, 0);
    EXPECT_EQ(store.m_holes[2].records[0].mark, kMarkRock);
    for (const auto& hole : store.m_holes)
        for (int i = 0; i < static_cast<int>(hole.records.size()); ++i) EXPECT_EQ(hole.records[i].idx, i);
}

TEST(Assembly, StepDownContinuesTheHole_AndTheFirstHoleMayBeEmpty) {
    // Numbers 1, 2, 1, 2: the drop from 2 to 1 keeps 30 in the hole of 20, and the lead hole is
    // empty because no sample comes before the first synchronizer.
    SurveyStore store =
        StoreOf({Probe(11), Probe(21), Probe(31), Probe(41)}, {Sync(10, 1), Sync(20, 2), Sync(30, 1), Sync(40, 2)});
    AssembleHoles(store);
    EXPECT_EQ(HoleContents(store), (std::vector<std::vector<int>>{{}, {10}, {20, 30}, {40}}));
}

TEST(Assembly, FirstHoleNumberOtherThanOne_JoinsTheFirstHole) {
    // Numbers 5, 5, 6, 8: the first number joins the lead hole even though it is not 1, and, as
    // the expected result shows, 6 and 8 fall in one hole.
    SurveyStore store =
        StoreOf({Probe(11), Probe(21), Probe(31), Probe(41)}, {Sync(10, 5), Sync(20, 5), Sync(30, 6), Sync(40, 8)});
    AssembleHoles(store);
    EXPECT_EQ(HoleContents(store), (std::vector<std::vector<int>>{{10, 20}, {30, 40}}));
}

TEST(Assembly, PairingWindow_IsThirteenSecondsBackAndHalfASecondAhead) {
    struct Case {
        double syncOffset;
        bool pairs;
    };
    // Offsets are synchronizer time minus sample time: pairing needs an offset above -13 s and
    // below +0.5 s, so -12.999 and 0.4 pair while -13.0 and 0.5 do not.
    const Case cases[] = {{-12.9, true}, {-13.0, false}, {-12.999, true}, {0.0, true},
                          {0.4, true},   {0.6, false},   {0.5, false},    {-20, false}};
    for (const Case& c : cases) {
        SurveyStore store = StoreOf({Probe(100)}, {Sync(100 + c.syncOffset, 1)});
        AssembleHoles(store);
        const ProbeRecord& r = store.m_holes.back().records.at(0);
        EXPECT_EQ(r.flag == (kSampled | kStation), c.pairs) << c.syncOffset;
    }
}

TEST(Assembly, EachSyncRecordPairsOnce_AndTheScanNeverGoesBack) {
    // Both 5 and 7 lie within 13 s after the synchronizer at 0, but only the first takes it; the
    // second stays unpaired with flag 0.
    SurveyStore once = StoreOf({Probe(5), Probe(7)}, {Sync(0, 1)});
    AssembleHoles(once);
    EXPECT_EQ(once.m_holes[1].records[0].flag, kSampled | kStation);
    EXPECT_EQ(once.m_holes[1].records[1].flag, 0);

    // The scan passes a record that is too late and goes on; that record is then gone for good.
    SurveyStore passed = StoreOf({Probe(10), Probe(100)}, {Sync(100, 2), Sync(5, 1)});
    AssembleHoles(passed);
    EXPECT_EQ(HoleContents(passed), (std::vector<std::vector<int>>{{}, {5, 100}}));
    EXPECT_EQ(passed.m_holes[1].records[1].flag, 0);
}

TEST(Assembly, NullAndInvalidTimes_NeverPair) {
    // Sample 10 has a null time, and the synchronizers at 39 and 59 have null and invalid times,
    // so nothing pairs; all three samples stay in one hole, the null-time sample included.
    SurveyStore store = StoreOf({Probe(10, kTimeNull), Probe(40), Probe(60)},
                                {Sync(9, 1), Sync(39, 1, kMarkNone, kTimeNull), Sync(59, 1, kMarkNone, kTimeInvalid)});
    AssembleHoles(store);
    ASSERT_EQ(store.m_holes.size(), 1u);
    for (const auto& r : store.m_holes[0].records) EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(ProbeNumbers(store), (std::vector<std::vector<int>>{{0, 1, 2}}));
}

// Random surveys with the awkward parts real data has now and then: repeated and
// unsorted times, invalid and null times, fractional seconds, hole numbers that jump,
// repeat and step down.
SurveyStore RandomSurvey(std::mt19937& rng, int maxProbes, int maxSyncs) {
    std::uniform_int_distribution<int> count(0, maxProbes), syncCount(0, maxSyncs), percent(0, 99);
    std::uniform_real_distribution<double> jitter(-20, 20);
    auto status = [&] {
        const int p = percent(rng);
        // 5 % invalid, 5 % null, the rest valid.
        return p < 5 ? kTimeInvalid : p < 10 ? kTimeNull : kTimeValid;
    };
    auto seconds = [&](double& clock) {
        const int p = percent(rng);
        if (p < 10) return clock + jitter(rng);                                 // out of order
        if (p < 20) return clock;                                               // repeated
        // 10 % jitter by up to 20 s either way without moving the clock, 10 % repeat the last
        // time, 40 % advance 0 to 12 whole seconds, and the rest advance 0 to about 14.1 seconds
        // in fractions.
        clock += p < 60 ? std::floor(percent(rng) / 8.0) : percent(rng) / 7.0;  // whole or fractional steps
        return clock;
    };
    SurveyStore store;
    double clock = 0;
    for (int i = count(rng); i > 0; --i) {
        ProbeRecord r = Probe(0);
        r.time = test::At(seconds(clock), status());
        r.flag = percent(rng) % 4;
        r.mark = percent(rng) % 3;
        r.inc = static_cast<float>(percent(rng));
        store.m_probeRecords.push_back(r);
    }
    clock = 0;
    int hole = percent(rng) < 80 ? 1 : percent(rng) % 4;
    for (int i = syncCount(rng); i > 0; --i) {
        const int p = percent(rng);
        // Half the time the number repeats, 35 % of the time it steps up, 7 % down, and 8 % it
        // jumps by 3, starting from 1 in 80 % of surveys.
        hole += p < 50 ? 0 : p < 85 ? 1 : p < 92 ? -1 : 3;
        store.m_syncRecords.push_back(Sync(seconds(clock), hole, percent(rng) % 3, status()));
        store.m_syncRecords.back().flag = percent(rng) < 90 ? 3 : percent(rng) % 4;
    }
    return store;
}

void ExpectSameHoles(const SurveyStore& fast, const SurveyStore& reference) {
    ASSERT_EQ(fast.m_holes.size(), reference.m_holes.size());
    for (std::size_t h = 0; h < fast.m_holes.size(); ++h) {
        const auto& a = fast.m_holes[h].records;
        const auto& b = reference.m_holes[h].records;
        ASSERT_EQ(a.size(), b.size()) << "hole " << h;
        EXPECT_TRUE(test::SameRecordBytes(a, b)) << "hole " << h;
        EXPECT_EQ(fast.m_holes[h].params(), reference.m_holes[h].params());
    }
}

TEST(Assembly, FastAssembly_EqualsTheReferenceScanOnRandomSurveys) {
    // A fixed seed keeps failures reproducible; every tenth run draws up to 400 samples and 200
    // synchronizers.
    std::mt19937 rng(20261210);
    for (int run = 0; run < 3000; ++run) {
        SurveyStore fast = RandomSurvey(rng, run % 10 == 0 ? 400 : 40, run % 10 == 0 ? 200 : 25);
        SurveyStore reference = fast;
        ASSERT_EQ(AssembleHoles(fast), AssembleHolesReference(reference));
        ExpectSameHoles(fast, reference);
        if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "run " << run;
    }
}

TEST(Assembly, FastAssembly_EqualsTheReferenceScanAroundTheWindowEdges) {
    // Times on a millisecond grid right at the edges of the window.
    std::mt19937 rng(7);
    // Milliseconds from -14 s to +1 s span the pairing window of -13 s to +0.5 s with a margin on
    // each side.
    std::uniform_int_distribution<int> ms(-14000, 1000);
    for (int run = 0; run < 500; ++run) {
        SurveyStore fast;
        for (int i = 0; i < 20; ++i) fast.m_probeRecords.push_back(Probe(i * 3.0));
        // Samples every 3 s and synchronizers every 2 s plus an offset give many samples several
        // candidates; the hole number rises every fifth synchronizer.
        for (int i = 0; i < 30; ++i) fast.m_syncRecords.push_back(Sync(i * 2.0 + ms(rng) / 1000.0, 1 + i / 5));
        SurveyStore reference = fast;
        AssembleHoles(fast);
        AssembleHolesReference(reference);
        ExpectSameHoles(fast, reference);
    }
}

TEST(Assembly, FastAssembly_EqualsTheReferenceScanAtSubMillisecondEdgesOnAnyDate) {
    // Records a fraction of a millisecond either side of where the age rounds across an
    // edge, samples forwards and backwards in time, on dates near the epoch, today,
    // before 1899 and so far away that a date no longer holds milliseconds.
    const double edges[] = {-13.0, 0.5};
    const double nudges[] = {-0.0006, -0.0005, -0.0004, -0.00001, 0.0, 0.00001, 0.0004, 0.0005, 0.0006};
    const double bases[] = {0.0, test::kBaseDay, -700.25, 3.0e7, -3.0e7, 1.0e12};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(0, 8), order(0, 9);
    for (double base : bases) {
        for (int run = 0; run < 200; ++run) {
            SurveyStore fast;
            double sampleSeconds = 0;
            for (int i = 0; i < 12; ++i) {
                // Mostly 3 s forward, but one time in ten 7 s back, so samples are not always in
                // time order.
                sampleSeconds += order(rng) == 0 ? -7.0 : 3.0;  // now and then back in time
                ProbeRecord r = Probe(0);
                r.time = {base + sampleSeconds / 86400.0, kTimeValid};
                fast.m_probeRecords.push_back(r);
                for (int k = 0; k < 2; ++k) {
                    // Two synchronizers per sample, each at one window edge moved by a nudge of at
                    // most 0.6 ms; the hole number rises every fourth sample.
                    const double offset = edges[k] + nudges[pick(rng)];
                    SyncRecord sync = Sync(0, 1 + i / 4);
                    sync.time = {base + (sampleSeconds + offset) / 86400.0, kTimeValid};
                    fast.m_syncRecords.push_back(sync);
                }
            }
            SurveyStore reference = fast;
            AssembleHoles(fast);
            AssembleHolesReference(reference);
            ExpectSameHoles(fast, reference);
            if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "base " << base << ", run " << run;
        }
    }
}

// Three holes the synchronizer numbers 0, 1 and 2, two samples each.
SurveyStore ThreeHoles() {
    // Synchronizers at 0, 100, ..., 500 s are numbered 0, 0, 1, 1, 2, 2, and each is followed 5 s
    // later by a sample that pairs with it.
    std::vector<ProbeRecord> probes;
    std::vector<SyncRecord> syncs;
    for (int i = 0; i < 6; ++i) {
        syncs.push_back(Sync(100.0 * i, i / 2));
        probes.push_back(Probe(100.0 * i + 5));
    }
    return StoreOf(probes, syncs);
}

std::vector<std::uint32_t> IdsOf(const SurveyStore& store) {
    std::vector<std::uint32_t> ids;
    for (const HoleSurvey& h : store.m_holes) ids.push_back(h.id.value);
    return ids;
}

TEST(Assembly, HoleIds_AReturningHoleKeepsItsId_OthersGetIdsNeverHandedOutBefore) {
    const struct Case {
        const char* what;
        std::function<void(SurveyStore&)> edit;
        SurveyChange change;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"synchronizer times corrected by a second",
         [](SurveyStore& s) {
             // Moving every synchronizer 1 s later leaves each sample 4 s after its pair, still
             // inside the window, so the same holes keep ids 1 to 3.
             for (SyncRecord& r : s.m_syncRecords) r.time = test::At((r.time.dt - test::kBaseDay) * 86400 + 1);
         },
         SurveyChange::SyncCorrected,
         {1, 2, 3}},
        {"a fourth hole's records added",
         [](SurveyStore& s) {
             s.m_syncRecords.push_back(Sync(600, 3));
             s.m_probeRecords.push_back(Probe(605));
         },
         SurveyChange::SyncCorrected,
         {1, 2, 3, 4}},
        {"every synchronizer number changed: known by place",
         [](SurveyStore& s) {
             // With every number raised by 10, the holes are matched by their place, not their
             // number, and keep their ids.
             for (SyncRecord& r : s.m_syncRecords) r.hole += 10;
         },
         SurveyChange::SyncCorrected,
         {1, 2, 3}},
        {"the last hole's records gone, then back: a fresh id",
         [](SurveyStore& s) {
             const SurveyStore all = s;
             // Keeping the first four records leaves numbers 0, 0, 1, 1, which is two holes, so
             // the third hole and its id 3 go away; when the records return, that hole gets 4
             // because 3 was already handed out.
             s.m_syncRecords.resize(4);
             s.m_probeRecords.resize(4);
             Recompute(s, SurveyChange::SyncCorrected);
             ASSERT_EQ(IdsOf(s), (std::vector<std::uint32_t>{1, 2}));
             s.m_syncRecords = all.m_syncRecords;
             s.m_probeRecords = all.m_probeRecords;
         },
         SurveyChange::SyncCorrected,
         {1, 2, 4}},
        {"a new download of the same numbers: new holes", [](SurveyStore&) {}, SurveyChange::DownloadEnded, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        SurveyStore store = ThreeHoles();
        Recompute(store, SurveyChange::Loaded);
        ASSERT_EQ(IdsOf(store), (std::vector<std::uint32_t>{1, 2, 3}));
        c.edit(store);
        Recompute(store, c.change);
        EXPECT_EQ(IdsOf(store), c.ids) << c.what;
    }
}

std::vector<std::u16string> NamesOf(const std::vector<HoleParams>& table) {
    std::vector<std::u16string> names;
    for (const HoleParams& p : table) names.push_back(p.name);
    return names;
}

// Parameters live in the holes and in the entries waiting for holes; a rebuild hands
// the whole table on by position, so nothing entered is lost when holes come and go.
TEST(Assembly, Parameters_GoOnByPositionThroughRebuildsAndDownloads) {
    SurveyStore store = ThreeHoles();
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
        HoleParams p;
        p.name = name;
        p.pbLen = 1.5f;
        p.x0 = 2;
        store.m_waitingParams.push_back(p);
    }
    // Four entries for three holes: by position the holes take A, B and C, and D keeps waiting.
    Recompute(store, SurveyChange::Loaded);
    ASSERT_EQ(store.m_holes.size(), 3u);
    EXPECT_EQ(store.m_holes[2].name, u"C");
    EXPECT_EQ(NamesOf(store.m_waitingParams), std::vector<std::u16string>{u"D"});

    const SurveyStore all = store;
    store.m_syncRecords.resize(4);
    store.m_probeRecords.resize(4);
    // Losing the third hole puts its entry C back in front of D in the waiting list.
    Recompute(store, SurveyChange::SyncCorrected);
    ASSERT_EQ(store.m_holes.size(), 2u);
    EXPECT_EQ(NamesOf(store.m_waitingParams), (std::vector<std::u16string>{u"C", u"D"}));

    store.m_syncRecords = all.m_syncRecords;
    store.m_probeRecords = all.m_probeRecords;
    Recompute(store, SurveyChange::SyncCorrected);
    // ParameterTable lists the holes' entries followed by the waiting ones, so the table reads A
    // to D again.
    EXPECT_EQ(NamesOf(ParameterTable(store)), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));

    // A download joined to the survey: its new holes take the table and are computed.
    Recompute(store, SurveyChange::DownloadEnded);
    ASSERT_EQ(store.m_holes.size(), 3u);
    EXPECT_EQ(NamesOf(ParameterTable(store)), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(store.m_holes[1].refusal, HoleRefusal::None);
    // The expected 2.0 is the x0 set on every entry, so the rebuilt hole's depths come from its
    // table entry.
    EXPECT_EQ(store.m_holes[1].records.at(0).depth, 2.0f) << "the depth pass ran with the entry's start depth";
}

}  // namespace
}  // namespace sondara
