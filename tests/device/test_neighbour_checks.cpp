// Records that are possible alone but cannot stand beside their neighbours: two bit
// errors that cancel in the check byte on a read that showed no other damage. Such a
// record is held until a second read agrees, never stored from the one read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "device/instrument_session.h"
#include "device/record_checks.h"
#include "fake_host.h"
#include "sim_survey.h"
#include "tests/support/recorded_messages.h"

namespace sondara {
namespace {

using test::FakeHost;

constexpr std::int64_t kStart = 1709280000;  // 2024-03-01 08:00 UTC
constexpr int kCount = 6;

// A probe stream sampling every 2 s in a rod string: inclination −44.794°, 20.5 °C.
ProbeRecord ProbeSample(int i) {
    ProbeRecord r;
    r.idx = i;
    r.inc = -44.794f + 0.05f * static_cast<float>(i);
    r.azi = 120.5f;
    r.tmp = 20.5f;
    r.GTF = 30.0f;
    r.MTF = 40.0f;
    r.DIP = 45.5f;
    r.GT = 1.0f;
    r.MT = 0.5f;
    r.time = OleTimeFromUnixSeconds(kStart + 2 * i);
    return r;
}

// Rods of hole 1, 40 s apart.
SyncRecord SyncKey(int i) {
    SyncRecord r;
    r.hole = 1;
    r.idx = static_cast<std::int16_t>(i);
    r.flag = kSampled | kStation;
    r.time = OleTimeFromUnixSeconds(kStart + 40 * i);
    return r;
}

ProbeRecord Moved(ProbeRecord r, float ProbeRecord::*field, float by) {
    r.*field += by;
    return r;
}

// Every pair rule and its bound, each side of it.
TEST(NeighbourChecks, PairsOfRecordsAgainstTheBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ProbeRecord p = ProbeSample(0);
    ProbeRecord twoSecondsOn = ProbeSample(1);
    ProbeRecord secondEarlier = p;
    secondEarlier.time = OleTimeFromUnixSeconds(kStart - 1);
    ProbeRecord sameSecond = p;
    ProbeRecord hoursLater = Moved(Moved(p, &ProbeRecord::tmp, 30.0f), &ProbeRecord::inc, 80.0f);
    hoursLater.time = OleTimeFromUnixSeconds(kStart + 7200);
    ProbeRecord undefinedInclination = twoSecondsOn;
    undefinedInclination.inc = nan;
    ProbeRecord noTime = twoSecondsOn;
    noTime.time.status = kTimeInvalid;
    struct ProbeCase {
        const char* what;
        ProbeRecord after;
        bool neighbourly;
    };
    const ProbeCase probeCases[] = {
        {"next sample", twoSecondsOn, true},
        {"a second earlier", secondEarlier, false},
        {"same second", sameSecond, true},
        {"14.9 °C warmer", Moved(twoSecondsOn, &ProbeRecord::tmp, 14.9f), true},
        {"15.5 °C warmer", Moved(twoSecondsOn, &ProbeRecord::tmp, 15.5f), false},
        {"20.5 °C colder", Moved(twoSecondsOn, &ProbeRecord::tmp, -20.5f), false},
        {"19.5° steeper in 2 s", Moved(twoSecondsOn, &ProbeRecord::inc, 19.5f), true},
        {"20.5° flatter in 2 s", Moved(twoSecondsOn, &ProbeRecord::inc, -20.5f), false},
        {"10.5° in the same second", Moved(sameSecond, &ProbeRecord::inc, 10.5f), false},
        {"anything two hours later", hoursLater, true},
        {"undefined inclination", undefinedInclination, true},
        {"no usable time", noTime, true},
    };
    for (const ProbeCase& c : probeCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AreNeighbourlyProbeRecords(p, c.after), c.neighbourly);
    }

    const SyncRecord s = SyncKey(3);
    auto with = [&](int hole, int idx, std::int64_t seconds) {
        SyncRecord r = s;
        r.hole = static_cast<std::int16_t>(hole);
        r.idx = static_cast<std::int16_t>(idx);
        r.time = OleTimeFromUnixSeconds(kStart + seconds);
        return r;
    };
    struct SyncCase {
        const char* what;
        SyncRecord after;
        bool neighbourly;
    };
    const SyncCase syncCases[] = {
        {"next rod", with(1, 4, 160), true},
        {"key pressed twice, same second", with(1, 3, 120), true},
        {"next hole from rod 0", with(2, 0, 400), true},
        {"hole 4113", with(4113, 4, 160), false},
        {"hole 51 after 1", with(52, 0, 160), false},
        {"hole back to 0", with(0, 4, 160), false},
        {"a year earlier", with(1, 4, 160 - 366 * 86400), false},
        {"rod 259 after rod 3", with(1, 259, 160), false},
        {"rod 203 after rod 3", with(1, 203, 160), true},

    };
    for (const SyncCase& c : syncCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AreNeighbourlySyncRecords(s, c.after), c.neighbourly);
    }
    // The in-hole number is 16 bits on the wire: 32767 is followed by −32768.
    EXPECT_TRUE(AreNeighbourlySyncRecords(with(1, 32767, 120), with(1, -32768, 160)));
    EXPECT_FALSE(AreNeighbourlySyncRecords(with(1, 32767, 120), with(1, -32000, 160)));
}

// Two errors at one bit position of two data bytes: the check byte still matches.
Bytes Collided(Bytes frame, std::size_t a, std::size_t b, std::uint8_t bit) {
    frame[a] ^= bit;
    frame[b] ^= bit;
    EXPECT_EQ(XorCheck(frame.data() + 5, frame.size() - 6), frame.back());
    return frame;
}

Bytes ProbeFrame(int i) { return sim::ProcessedProbeRecordFrame(ProbeSample(i), static_cast<std::uint32_t>(i)); }
Bytes SyncFrame(int i) { return sim::SyncRecordFrame(SyncKey(i), static_cast<std::uint16_t>(i)); }

// A read without a single broken frame, one of whose frames carries two cancelling
// flips on a field its neighbours bound: that record is not stored from this read,
// the history is read again, and the second read stores every record exactly.
TEST(NeighbourChecks, CancellingFlipsOnBoundFieldsAreHeldForASecondRead) {
    struct Case {
        const char* what;
        bool probe;
        int at;  // which record is hit
        Bytes frame;
    };
    // Processed probe record: inclination + 90 at 13..16, temperature × 10 at 21..24,
    // year at 51, byte 49 unused. Synchronizer record: hole at 13..14, rod at 15..16,
    // year at 23, byte 21 unused.
    const Case cases[] = {
        {"inclination −44.7° read as +0.5° (exponent)", true, 2, Collided(ProbeFrame(2), 15, 49, 0x80)},
        {"temperature 20.5 °C read as 41 °C, first record", true, 0, Collided(ProbeFrame(0), 23, 49, 0x80)},
        {"temperature 20.5 °C read as 41 °C, last record", true, kCount - 1,
         Collided(ProbeFrame(kCount - 1), 23, 49, 0x80)},
        {"probe year 2024 read as 2025", true, 3, Collided(ProbeFrame(3), 51, 49, 0x01)},
        {"hole 1 read as 4113", false, 2, Collided(SyncFrame(2), 13, 14, 0x10)},
        {"synchronizer year 2024 read as 2025", false, 1, Collided(SyncFrame(1), 23, 21, 0x01)},
        {"rod 2 read as 259", false, 2, Collided(SyncFrame(2), 15, 16, 0x01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        InstrumentSession session{host};
        RecordedMessages messages;
        const std::uint8_t from = c.probe ? kReplyFromProbe : kReplyFromSync;
        auto frame = [&](int i) { return c.probe ? ProbeFrame(i) : SyncFrame(i); };
        if (c.probe) {
            session.probe().StartHistoryDownload();
            for (int read = 0; read < 2; ++read)  // the table, confirmed
                for (int b = 0; b < 32; ++b)
                    session.OnSerialData(sim::CalibrationBlockReply(kReplyFromProbe, DefaultCalibration(), b));
        } else {
            session.sync().StartHistoryDownload();
        }
        host.written.clear();
        session.OnSerialData(sim::HistoryHeader(from, kCount));
        for (int i = 0; i < kCount; ++i) session.OnSerialData(i == c.at ? c.frame : frame(i));
        ASSERT_EQ(host.Last<DownloadFinished>(), nullptr);
        ASSERT_EQ(host.written.size(), 1u);
        EXPECT_EQ(test::Hex(host.written[0]),
                  c.probe ? "FF FF FF FF FF FF 01 46 03 00 44" : "FF FF FF FF FF FF 01 47 03 00 45");
        const std::size_t held =
            kCount - (c.probe ? host.store.m_probeRecords.size() : host.store.m_syncRecords.size());
        EXPECT_GE(held, 1u);
        EXPECT_LE(held, 3u);  // the hit record and, at most, its two neighbours
        if (c.probe) {
            const ProbeRecord hit = DecodeProcessedProbeRecord(c.frame);
            for (const ProbeRecord& r : host.store.m_probeRecords)
                EXPECT_NE(std::memcmp(&r, &hit, sizeof r), 0) << r.idx;
        } else {
            const SyncRecord hit = DecodeSyncRecord(c.frame).record;
            for (const SyncRecord& r : host.store.m_syncRecords) EXPECT_NE(std::memcmp(&r, &hit, sizeof r), 0);
        }

        session.OnSerialData(sim::HistoryHeader(from, kCount));
        for (int i = 0; i < kCount; ++i) session.OnSerialData(frame(i));
        const DownloadFinished* done = host.Last<DownloadFinished>();
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->complete());
        EXPECT_EQ(done->reads, 2);
        EXPECT_EQ(done->outOfPlace, held);
        EXPECT_EQ(done->unconfirmedCount, 0u);
        for (int i = 0; i < kCount; ++i) {
            if (c.probe) {
                const ProbeRecord sent = DecodeProcessedProbeRecord(ProbeFrame(i));
                ASSERT_EQ(host.store.m_probeRecords.size(), std::size_t{kCount});
                EXPECT_EQ(std::memcmp(&host.store.m_probeRecords[i], &sent, sizeof sent), 0) << i;
            } else {
                ASSERT_EQ(host.store.m_syncRecords.size(), std::size_t{kCount});
                const SyncRecord sent = SyncKey(i);
                EXPECT_EQ(std::memcmp(&host.store.m_syncRecords[i], &sent, sizeof sent), 0) << i;
            }
        }
    }
}

// What the instrument really holds is stored as it is, however odd beside its
// neighbours, once two reads agree on it; and a plain history is read once.
TEST(NeighbourChecks, GenuineOddRecordsAreStoredOnceTwoReadsAgree) {
    struct Case {
        const char* what;
        ProbeRecord odd;  // record 3 as the probe holds it
        int reads;
    };
    ProbeRecord clockSetBack = ProbeSample(3);
    clockSetBack.time = OleTimeFromUnixSeconds(kStart - 3600);
    const Case cases[] = {
        {"plain history", ProbeSample(3), 1},
        {"30 °C jump", Moved(ProbeSample(3), &ProbeRecord::tmp, 30.0f), 2},
        {"clock set back an hour", clockSetBack, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        InstrumentSession session{host};
        RecordedMessages messages;
        session.probe().StartHistoryDownload();
        for (int b = 0; b < 64; ++b)
            session.OnSerialData(sim::CalibrationBlockReply(kReplyFromProbe, DefaultCalibration(), b % 32));
        auto frame = [&](int i) { return i == 3 ? sim::ProcessedProbeRecordFrame(c.odd, 3) : ProbeFrame(i); };
        for (int read = 0; read < c.reads; ++read) {
            ASSERT_EQ(host.Last<DownloadFinished>(), nullptr);
            session.OnSerialData(sim::HistoryHeader(kReplyFromProbe, kCount));
            for (int i = 0; i < kCount; ++i) session.OnSerialData(frame(i));
        }
        const DownloadFinished* done = host.Last<DownloadFinished>();
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->complete());
        EXPECT_EQ(done->reads, c.reads);
        ASSERT_EQ(host.store.m_probeRecords.size(), std::size_t{kCount});
        for (int i = 0; i < kCount; ++i) {
            const ProbeRecord sent = DecodeProcessedProbeRecord(frame(i));
            EXPECT_EQ(std::memcmp(&host.store.m_probeRecords[i], &sent, sizeof sent), 0) << i;
        }
    }
}

}  // namespace
}  // namespace sondara
