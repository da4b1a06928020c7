// What a bad line can do to a download, fed frame by frame: frames whose check byte
// passes but whose contents are impossible, repeats, stray headers, lost records,
// a quiet line, a hang-up. Nothing impossible or doubled is stored, and every
// announced number ends up stored, skipped or named missing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "device/download_ledger.h"
#include "device/instrument_session.h"
#include "device/send.h"
#include "fake_host.h"
#include "sim_survey.h"
#include "tests/support/recorded_messages.h"

namespace sondara {
namespace {

using test::FakeHost;

const ProbeRecord& Good(std::size_t i) {
    static const std::vector<ProbeRecord> records = sim::GenerateSurvey(8, 8, 2).probe;
    return records.at(i);
}
const SyncRecord& GoodSync(std::size_t i) {
    static const std::vector<SyncRecord> records = sim::GenerateSurvey(8, 8, 2).sync;
    return records.at(i);
}

Bytes Probe(std::uint32_t idx) { return sim::ProcessedProbeRecordFrame(Good(idx), idx); }

// Rewrites data bytes of a frame and puts its check byte right again.
Bytes Patched(Bytes frame, std::size_t pos, const void* bytes, std::size_t n) {
    std::memcpy(frame.data() + pos, bytes, n);
    frame.back() = XorCheck(frame.data() + 5, frame.size() - 6);
    return frame;
}
Bytes WithFloat(Bytes frame, std::size_t pos, float v) { return Patched(std::move(frame), pos, &v, 4); }
Bytes WithByte(Bytes frame, std::size_t pos, std::uint8_t b) { return Patched(std::move(frame), pos, &b, 1); }

struct Integrity : ::testing::Test {
    FakeHost host;
    InstrumentSession session{host};
    RecordedMessages messages;
    void Feed(const Bytes& b) { session.OnSerialData(b); }
    const DownloadFinished* Finished() const { return host.Last<DownloadFinished>(); }
    int Refused(RefusedBecause why) const {
        int n = 0;
        for (const DeviceEvent& e : host.events) {
            const auto* r = std::get_if<FrameRefused>(&e);
            n += r && r->reason == why;
        }
        return n;
    }
};

// A frame with impossible contents passed its check with two bit errors: it is
// refused, and the read it came in is a noisy one, so the history is read again and
// what that read brings is compared with the first.
TEST_F(Integrity, ImpossibleContents_AreRefusedAndTheHistoryIsReadAgain) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Bytes frame;
    };
    const Case cases[] = {
        {"inclination 2.06e11", WithFloat(Probe(1), 13, 2.06e11f + 90)},
        {"inclination 395.6", WithFloat(Probe(1), 13, 395.6f + 90)},
        {"azimuth beyond a turn", WithFloat(Probe(1), 17, 424.0f)},
        {"negative tool face", WithFloat(Probe(1), 33, -0.5f)},
        {"undefined dip", WithFloat(Probe(1), 41, nan)},
        {"infinite temperature", WithFloat(Probe(1), 21, std::numeric_limits<float>::infinity())},
        {"temperature no encoding carries", WithFloat(Probe(1), 21, 40000.0f)},
        {"negative total gravity", WithFloat(Probe(1), 25, -1.0f)},
        {"minute not BCD", WithByte(Probe(1), 46, 0x1A)},
        {"month 13", WithByte(Probe(1), 50, 0x13)},
        {"30 February", WithByte(WithByte(Probe(1), 50, 0x02), 48, 0x30)},
        {"hour 24", WithByte(Probe(1), 47, 0x24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost h;
        InstrumentSession s{h};
        RecordedMessages shown;
        s.probe().StartHistoryDownload();
        h.written.clear();
        s.OnSerialData(sim::HistoryHeader(kReplyFromProbe, 3));
        for (const Bytes& f : {Probe(0), c.frame, Probe(2)}) s.OnSerialData(f);
        EXPECT_EQ(h.Last<DownloadFinished>(), nullptr);
        ASSERT_EQ(h.written.size(), 1u);
        EXPECT_EQ(test::Hex(h.written[0]), "FF FF FF FF FF FF 01 46 03 00 44");  // the history again
        EXPECT_TRUE(h.store.m_probeRecords.empty());  // nothing of a noisy read is confirmed yet
        // The second read: every copy agrees with the first or comes from a clean read.
        s.OnSerialData(sim::HistoryHeader(kReplyFromProbe, 3));
        for (std::uint32_t i = 0; i < 3; ++i) s.OnSerialData(Probe(i));
        const DownloadFinished* done = h.Last<DownloadFinished>();
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->complete());
        EXPECT_EQ(done->reads, 2);
        ASSERT_EQ(h.store.m_probeRecords.size(), 3u);
        for (std::uint32_t i = 0; i < 3; ++i) {
            const ProbeRecord sent = DecodeProcessedProbeRecord(Probe(i));
            EXPECT_EQ(std::memcmp(&h.store.m_probeRecords[i], &sent, sizeof sent), 0) << i;
        }
        EXPECT_EQ(h.rows, (std::vector<std::string>{"P0", "P1", "P2"}));
        EXPECT_TRUE(shown.messages().empty());
    }
}

// Raw records are decoded only through a table that arrived twice alike.
TEST_F(Integrity, UndefinedInclinationFromRawChannels_IsKept) {
    const ProbeCalibration table = DefaultCalibration();
    for (int read = 0; read < 2; ++read)
        for (int b = 0; b < 32; ++b) Feed(sim::CalibrationBlockReply(kReplyFromProbe, table, b));
    ASSERT_TRUE(session.probe().calibrationConfirmed());
    // All channels at zero: the gravity vector has no length and the attitude
    // formulas give undefined values. That is what the formulas say, not an error.
    Bytes data(32, 0);
    const std::uint8_t stamp[] = {0x07, 0x05, 0x09, 0x28, 0x00, 0x04, 0x19};
    std::memcpy(data.data() + 18, stamp, sizeof stamp);
    Feed(sim::HistoryHeader(kReplyFromProbe, 1));
    Feed(BuildReply(kReplyFromProbe, DeviceCommand::ReadHistory, data));
    ASSERT_EQ(host.store.m_probeRecords.size(), 1u);
    EXPECT_FALSE(std::isfinite(host.store.m_probeRecords[0].DIP));
    EXPECT_TRUE(Finished()->complete());
}

TEST_F(Integrity, ImpossibleSynchronizerRecords_AreRefused) {
    SyncRecord negativeHole = GoodSync(1);
    negativeHole.hole = -32767;
    session.sync().StartHistoryDownload();
    // The same damage in both reads: what is possible is confirmed, the rest missing.
    for (int read = 0; read < 2; ++read) {
        Feed(sim::HistoryHeader(kReplyFromSync, 4));
        Feed(sim::SyncRecordFrame(GoodSync(0), 0));
        Feed(sim::SyncRecordFrame(negativeHole, 1));
        Feed(WithByte(sim::SyncRecordFrame(GoodSync(2), 2), 22, 0x00));  // month 0
        Feed(sim::SyncRecordFrame(GoodSync(3), 3));
    }
    ASSERT_NE(Finished(), nullptr);
    EXPECT_EQ(host.store.m_syncRecords.size(), 2u);
    EXPECT_EQ(Finished()->missing, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(Finished()->unconfirmedCount, 0u);
    EXPECT_EQ(Refused(RefusedBecause::Impossible), 4);
}

TEST_F(Integrity, NumbersOutsideTheCountRepeatsAndStrayHeaders_NeverDoubleOrEndTheDownload) {
    session.probe().StartHistoryDownload();
    Feed(sim::HistoryHeader(kReplyFromProbe, 4));
    Feed(Probe(0));
    Feed(Probe(0));                                // the same record again: dropped without a word
    Feed(Probe(7));                                // beyond the count
    Feed(sim::HistoryHeader(kReplyFromProbe, 4));  // stray: neither restarts nor ends
    Feed(WithFloat(Probe(1), 17, 200.0f));
    Feed(Probe(1));  // a different record under the same number: neither is trusted yet
    Feed(Probe(2));
    Feed(Probe(3));
    EXPECT_EQ(Finished(), nullptr);  // a noisy read: read again
    EXPECT_EQ(host.Count<DownloadStarted>(), 1);
    EXPECT_EQ(Refused(RefusedBecause::Impossible), 1);
    EXPECT_EQ(Refused(RefusedBecause::ConflictingRepeat), 1);
    EXPECT_EQ(Refused(RefusedBecause::StrayHeader), 1);
    // The second read brings the right record 1, which agrees with one of its copies.
    Feed(sim::HistoryHeader(kReplyFromProbe, 4));
    for (std::uint32_t i = 0; i < 4; ++i) Feed(Probe(i));
    ASSERT_NE(Finished(), nullptr);
    ASSERT_TRUE(Finished()->complete());
    EXPECT_EQ(host.store.m_probeRecords.size(), 4u);
    EXPECT_EQ(host.store.m_probeRecords[1].azi, Good(1).azi);
    EXPECT_EQ(Finished()->conflicts, std::vector<std::uint32_t>{1});
    EXPECT_EQ(host.rows, (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
    EXPECT_EQ(host.status.back(), "数据读取完成");
    ASSERT_EQ(messages.messages().size(), 1u);  // complete, but the line's faults are told
    EXPECT_NE(messages.messages()[0].text.find("多余的数据头1个"), std::string::npos);
    EXPECT_NE(messages.messages()[0].text.find("同一编号内容不同的记录1条（编号 1）"), std::string::npos);
}

TEST_F(Integrity, LostRecords_AreNamedAndASecondDownloadFillsThemInPlace) {
    session.probe().StartHistoryDownload();
    Feed(sim::HistoryHeader(kReplyFromProbe, 6));
    for (std::uint32_t i : {0u, 2u, 3u, 5u}) Feed(Probe(i));
    const DownloadFinished done = *Finished();
    EXPECT_EQ(done.end, DownloadEnd::LastNumber);
    EXPECT_EQ(done.stored, 4u);
    EXPECT_EQ(done.missing, (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(host.status.back(), kIncompleteStatus);
    EXPECT_EQ(host.progress.back(), 100);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "警告");
    EXPECT_NE(messages.messages()[0].text.find("缺少2条（编号 1, 4）"), std::string::npos);
    EXPECT_TRUE(session.probe().download().canFill());

    session.probe().StartHistoryDownload(true);
    EXPECT_EQ(host.store.m_probeRecords.size(), 4u);  // nothing that arrived is dropped
    Feed(sim::HistoryHeader(kReplyFromProbe, 6));
    EXPECT_EQ(host.rows, (std::vector<std::string>{"P0", "P2", "P3", "P5"}));
    for (std::uint32_t i = 0; i < 6; ++i) Feed(Probe(i));
    ASSERT_TRUE(Finished()->complete());
    ASSERT_EQ(host.store.m_probeRecords.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(host.store.m_probeRecords[i].idx, int(i));
        EXPECT_EQ(host.store.m_probeRecords[i].inc, Good(i).inc) << i;
    }
    EXPECT_EQ(host.rows, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(host.status.back(), "数据读取完成");
    EXPECT_FALSE(session.probe().download().canFill());
}

TEST_F(Integrity, FillingInAfterTheInstrumentChanged_ReadsEverythingAgain) {
    Feed(sim::HistoryHeader(kReplyFromProbe, 3));
    Feed(Probe(2));
    session.probe().StartHistoryDownload(true);
    Feed(sim::HistoryHeader(kReplyFromProbe, 4));  // another count: another memory
    EXPECT_TRUE(host.store.m_probeRecords.empty());
    for (std::uint32_t i = 0; i < 4; ++i) Feed(Probe(i));
    EXPECT_EQ(host.store.m_probeRecords.size(), 4u);
    EXPECT_TRUE(Finished()->complete());
}

TEST_F(Integrity, SkippedSynchronizerRecords_AreAccountedNotMissing) {
    Feed(sim::HistoryHeader(kReplyFromSync, 3));
    Feed(sim::SyncRecordFrame(GoodSync(0), 0));
    Feed(sim::SyncRecordFrame(GoodSync(1), 1, false));
    Feed(sim::SyncRecordFrame(GoodSync(2), 2));
    EXPECT_TRUE(Finished()->complete());
    EXPECT_EQ(Finished()->skipped, 1u);
    EXPECT_EQ(host.store.m_syncRecords.size(), 2u);
}

TEST_F(Integrity, QuietLineHangUpAndCancel_EndTheDownloadWithWhatArrived) {
    struct Case {
        const char* what;
        std::function<void(InstrumentSession&)> end;
        DownloadEnd expected;
    };
    const Case cases[] = {
        {"quiet line", [](InstrumentSession& s) { s.OnTimer(DeviceTimer::Reply); }, DownloadEnd::QuietLine},
        {"hang-up", [](InstrumentSession& s) { s.OnLinkLost(); }, DownloadEnd::LinkLost},
        {"cancel", [](InstrumentSession& s) { s.CancelDownload(); }, DownloadEnd::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost h;
        InstrumentSession s{h};
        RecordedMessages shown;
        s.sync().StartHistoryDownload();
        EXPECT_TRUE(s.DownloadPending());
        s.OnSerialData(sim::HistoryHeader(kReplyFromSync, 5));
        for (std::uint16_t p = 0; p < 3; ++p) s.OnSerialData(sim::SyncRecordFrame(GoodSync(p), p));
        EXPECT_EQ(h.Period(DeviceTimer::Reply), kQuietLineMs);  // the quiet-line watch
        c.end(s);
        const DownloadFinished* done = h.Last<DownloadFinished>();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->end, c.expected);
        EXPECT_EQ(done->missing, (std::vector<std::uint32_t>{3, 4}));
        EXPECT_EQ(h.store.m_syncRecords.size(), 3u);
        EXPECT_FALSE(s.DownloadPending());
        EXPECT_FALSE(h.Running(DeviceTimer::Reply));
        EXPECT_EQ(h.status.back(), kIncompleteStatus);
        ASSERT_EQ(shown.messages().size(), 1u);  // one box: what is missing and why
        EXPECT_EQ(shown.messages()[0].text.find("超时"), std::string::npos);
    }
}

TEST_F(Integrity, HangUpOutsideADownload_SaysTheLinkIsLost) {
    session.OnLinkLost();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, kLinkLostText);
    EXPECT_EQ(host.linkClosings, 1);
    EXPECT_EQ(host.status.back(), kLinkLostText);
}

TEST(NumberRuns, GapsAreTheNumbersNotInserted) {
    NumberRuns runs;
    for (std::uint32_t n : {5u, 0u, 1u, 3u, 2u, 9u, 4294967294u}) runs.Insert(n);
    EXPECT_TRUE(runs.Contains(3));
    EXPECT_FALSE(runs.Contains(6));
    std::vector<std::uint32_t> first;
    EXPECT_EQ(runs.Gaps(12, 4, first), 6u);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{4, 6, 7, 8}));
    EXPECT_EQ(runs.Gaps(4294967295u, 0, first), 4294967295u - 7);
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

// Records that differ from another copy of their number are named in the end: the
// first twenty and how many.
TEST(Conflicts, AreNamedByNumberWithACount) {
    test::FakeHost host;
    InstrumentSession session{host};
    RecordedMessages messages;
    const std::vector<ProbeRecord> good = sim::GenerateSurvey(30, 30, 2).probe;
    auto frame = [&](std::uint32_t i, float azi) {
        ProbeRecord r = good[i];
        r.azi = azi;
        return sim::ProcessedProbeRecordFrame(r, i);
    };
    session.probe().StartHistoryDownload();
    session.OnSerialData(sim::HistoryHeader(kReplyFromProbe, 30));
    for (std::uint32_t i = 0; i < 29; ++i) session.OnSerialData(frame(i, good[i].azi));
    for (std::uint32_t i = 0; i < 25; ++i) session.OnSerialData(frame(i, 7.0f));
    session.OnSerialData(frame(29, good[29].azi));
    session.OnSerialData(sim::HistoryHeader(kReplyFromProbe, 30));
    for (std::uint32_t i = 0; i < 30; ++i) session.OnSerialData(frame(i, good[i].azi));
    const DownloadFinished* done = host.Last<DownloadFinished>();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->complete());
    EXPECT_EQ(done->conflictCount, 25u);
    ASSERT_EQ(done->conflicts.size(), DownloadFinished::kMissingListed);
    for (std::uint32_t i = 0; i < DownloadFinished::kMissingListed; ++i) EXPECT_EQ(done->conflicts[i], i);
    for (std::uint32_t i = 0; i < 30; ++i) EXPECT_EQ(host.store.m_probeRecords[i].azi, good[i].azi) << i;
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.messages()[0].text.find("同一编号内容不同的记录25条（编号 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
                                               "12, 13, 14, 15, 16, 17, 18, 19 …）"),
              std::string::npos)
        << messages.messages()[0].text;
}

// A header lost on the line: the records behind it are kept as first copies, the
// history is read again, and the second read confirms them.
TEST(LostHeader, RecordsThatArrivedAreKeptAndConfirmed) {
    test::FakeHost host;
    InstrumentSession session{host};
    const std::vector<SyncRecord> good = sim::GenerateSurvey(5, 5, 2).sync;
    session.sync().StartHistoryDownload();
    host.written.clear();
    for (std::uint16_t p = 0; p < 5; ++p) session.OnSerialData(sim::SyncRecordFrame(good[p], p));
    EXPECT_EQ(host.Period(DeviceTimer::Reply), kQuietLineMs);
    session.OnTimer(DeviceTimer::Reply);  // the line went quiet: asked again
    ASSERT_EQ(host.written.size(), 1u);
    EXPECT_EQ(test::Hex(host.written[0]), "FF FF FF FF FF FF 01 47 03 00 45");
    EXPECT_EQ(host.Count<Failed>(), 0);
    session.OnSerialData(sim::HistoryHeader(kReplyFromSync, 5));
    for (std::uint16_t p = 0; p < 5; ++p) session.OnSerialData(sim::SyncRecordFrame(good[p], p));
    const DownloadFinished* done = host.Last<DownloadFinished>();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->complete());
    EXPECT_EQ(done->reads, 2);
    ASSERT_EQ(host.store.m_syncRecords.size(), 5u);
    EXPECT_EQ(std::memcmp(host.store.m_syncRecords.data(), good.data(), 5 * sizeof(SyncRecord)), 0);
}

}  // namespace
}  // namespace sondara

namespace sondara {
namespace {

// A read during which a frame broke on the line stores nothing for good: it is read
// again, and when the instrument no longer answers, what never had a second copy is
// named unconfirmed and left out of the store, and the download still ends.
TEST(NoisyRead, UnansweredConfirmingReads_EndWithTheRecordsNamedUnconfirmed) {
    test::FakeHost host;
    InstrumentSession session{host};
    RecordedMessages messages;
    const std::vector<SyncRecord> good = sim::GenerateSurvey(3, 3, 1).sync;
    session.sync().StartHistoryDownload();
    session.OnSerialData(sim::HistoryHeader(kReplyFromSync, 3));
    Bytes broken = sim::SyncRecordFrame(good[2], 2);
    broken.back() ^= 0x40;  // the check byte: the scanner passes it over
    session.OnSerialData(sim::SyncRecordFrame(good[0], 0));
    session.OnSerialData(broken);
    session.OnSerialData(sim::SyncRecordFrame(good[1], 1));  // the broken one in front is dropped
    EXPECT_EQ(host.store.m_syncRecords.size(), 2u);
    for (int quiet = 0; quiet < HistoryDownload<SyncRecord>::kReads; ++quiet) session.OnTimer(DeviceTimer::Reply);
    const DownloadFinished* done = host.Last<DownloadFinished>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->reads, HistoryDownload<SyncRecord>::kReads);
    EXPECT_TRUE(host.store.m_syncRecords.empty());
    EXPECT_EQ(done->unconfirmed, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(done->missing, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_FALSE(session.DownloadPending());
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_NE(messages.messages()[0].text.find("其中2条读到了，但经3次读取仍无法确认内容，未保存（编号 0, 1）"),
              std::string::npos)
        << messages.messages()[0].text;
}

// A frame broken at the very end of a read, with nothing behind it to push it out of
// the buffer, still makes the read a noisy one.
TEST(NoisyRead, FrameBrokenAtTheEnd_CountsForItsRead) {
    test::FakeHost host;
    InstrumentSession session{host};
    const std::vector<SyncRecord> good = sim::GenerateSurvey(3, 3, 1).sync;
    session.sync().StartHistoryDownload();
    session.OnSerialData(sim::HistoryHeader(kReplyFromSync, 3));
    for (std::uint16_t p = 0; p < 2; ++p) session.OnSerialData(sim::SyncRecordFrame(good[p], p));
    Bytes broken = sim::SyncRecordFrame(good[2], 2);
    broken[20] ^= 0x01;
    session.OnSerialData(broken);
    host.written.clear();
    session.OnTimer(DeviceTimer::Reply);
    ASSERT_EQ(host.written.size(), 1u);  // read again
    EXPECT_TRUE(host.store.m_syncRecords.empty());
    EXPECT_EQ(host.Last<DownloadFinished>(), nullptr);
}

}  // namespace
}  // namespace sondara
