/*
 * Drives the probe side of an InstrumentSession through a FakeHost, feeding it reply frames and
 * checking what it writes, stores, shows and times. A history download first reads the 32-block
 * calibration table until two copies of each block agree, and only then asks for the history. The
 * history header announces the count that later records complete. Raw records and raw live
 * readings become attitude only through the confirmed table. Replies enter through OnSerialData
 * and timer expiries through OnTimer, so each test fixes the order of events itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "device/instrument_session.h"
#include "fake_host.h"
#include "sim_survey.h"
#include "tests/support/recorded_messages.h"

namespace sondara {
namespace {

using test::FakeHost;
using test::Hex;

// Copies the float's own four bytes to pos. The caller must leave four bytes of room, which the
// 43-byte record below does at every offset it uses.
void PutF32(Bytes& b, std::size_t pos, float f) { std::memcpy(b.data() + pos, &f, 4); }

// A processed history record laid out by hand: data byte k is frame byte 9 + k.
Bytes ProcessedRecord(std::uint32_t idx, float incWire, float tmpWire) {
    // With frame byte 9 + k, inclination at data byte 4 lands on frame bytes 13–16, temperature at
    // 12 on 21–24, and the seven time bytes at 36 run to frame byte 51.
    Bytes d(43, 0);
    std::memcpy(d.data(), &idx, 4);
    PutF32(d, 4, incWire);
    PutF32(d, 8, 181.5f);  // azi
    PutF32(d, 12, tmpWire);
    PutF32(d, 16, 0.998f);  // GT
    PutF32(d, 20, 0.51f);   // MT
    PutF32(d, 24, 12.5f);   // GTF
    PutF32(d, 28, 200.0f);  // MTF
    PutF32(d, 32, 47.0f);   // DIP
    const std::uint8_t stamp[] = {0x07, 0x05, 0x09, 0x28, 0xAA, 0x04, 0x19};
    std::memcpy(d.data() + 36, stamp, sizeof stamp);
    return BuildReply(kReplyFromProbe, DeviceCommand::ReadHistory, d);
}

Bytes Header(std::uint8_t device, std::uint32_t count) { return sim::HistoryHeader(device, count); }

// The session is built on host, so host must be declared before it, because member order fixes
// construction order. Messages the session raises are collected by messages, whose Answer sets the
// reply given to questions.
struct ProbeFixture : ::testing::Test {
    FakeHost host;
    InstrumentSession session{host};
    RecordedMessages messages;
    void Feed(const Bytes& b) { session.OnSerialData(b); }
};

// The wire carries inclination plus 90 and temperature in tenths, so 95.5 − 90 = 5.5 and 235 / 10
// = 23.5. A processed record has no flag or voltage, so both stay zero.
TEST_F(ProbeFixture, ProcessedRecord_IsDecodedFieldByField) {
    // The record is stored even though no calibration was read, since processed values need no
    // table.
    Feed(Header(kReplyFromProbe, 5));
    Feed(ProcessedRecord(0, 95.5f, 235.0f));
    ASSERT_EQ(host.store.m_probeRecords.size(), 1u);
    const ProbeRecord& r = host.store.m_probeRecords[0];
    EXPECT_FLOAT_EQ(r.inc, 5.5f);
    EXPECT_FLOAT_EQ(r.tmp, 23.5f);
    EXPECT_FLOAT_EQ(r.azi, 181.5f);
    EXPECT_FLOAT_EQ(r.GT, 0.998f);
    EXPECT_FLOAT_EQ(r.MT, 0.51f);
    EXPECT_FLOAT_EQ(r.GTF, 12.5f);
    EXPECT_FLOAT_EQ(r.MTF, 200.0f);
    EXPECT_FLOAT_EQ(r.DIP, 47.0f);
    EXPECT_EQ(FormatOleTime(r.time), "2019-04-28  09:05:07");
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.volt, 0.0f);
}

// The whole table, once, as the probe sends it.
void FeedTable(InstrumentSession& session, const ProbeCalibration& table, std::uint8_t from = kReplyFromProbe) {
    for (int b = 0; b < 32; ++b) session.OnSerialData(sim::CalibrationBlockReply(from, table, b));
}

// In the raw layout, temperature in tenths sits at data byte 4, six signed 16-bit readings at
// 6–17, time at 18–24 and voltage in tenths at 26, so 36 gives 3.6 V.
TEST_F(ProbeFixture, RawRecord_GoesThroughTheConfirmedTableOnly) {
    Bytes d(32, 0);
    d[4] = 0xEB;  // temperature 235 -> 23.5
    const std::int16_t raw[6] = {1350, -1800, -3897, 900, 1350, 1800};
    std::memcpy(d.data() + 6, raw, sizeof raw);
    const std::uint8_t stamp[] = {0x07, 0x05, 0x09, 0x28, 0x00, 0x04, 0x19};
    std::memcpy(d.data() + 18, stamp, sizeof stamp);
    d[26] = 36;  // volt 3.6 at frame bytes 35, 36
    const Bytes record = BuildReply(kReplyFromProbe, DeviceCommand::ReadHistory, d);

    // No table has arrived: the record is not decoded with the default one.
    Feed(Header(kReplyFromProbe, 1));
    Feed(record);
    EXPECT_TRUE(host.store.m_probeRecords.empty());

    const ProbeCalibration table = sim::SimulatorCalibration();
    session.probe().StartHistoryDownload();
    FeedTable(session, table);
    EXPECT_FALSE(session.probe().calibrationConfirmed());  // one copy of each block
    // A second identical copy of every block confirms the table, and after that the same record is
    // decoded and stored.
    FeedTable(session, table);
    ASSERT_TRUE(session.probe().calibrationConfirmed());
    Feed(Header(kReplyFromProbe, 1));
    Feed(record);
    LiveValues expected;
    expected.tmp = 23.5f;
    for (int i = 0; i < 6; ++i) expected.raw[i] = raw[i];
    ComputeAttitude(table, expected);
    ASSERT_EQ(host.store.m_probeRecords.size(), 1u);
    const ProbeRecord& r = host.store.m_probeRecords[0];
    EXPECT_FLOAT_EQ(r.tmp, 23.5f);
    EXPECT_FLOAT_EQ(r.volt, 3.6f);
    // The stored inclination is the table's result minus 90, the same offset a processed record
    // carries.
    EXPECT_FLOAT_EQ(r.inc, expected.inc - 90);
    EXPECT_FLOAT_EQ(r.azi, expected.azi);
    EXPECT_FLOAT_EQ(r.DIP, expected.DIP);
    EXPECT_EQ(FormatOleTime(r.time), "2019-04-28  09:05:07");
}

TEST_F(ProbeFixture, HistoryDownload_RunsCalibrationThenHistoryToCompletion) {
    session.probe().StartHistoryDownload();
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 31 00 76");
    // The first table request arms a 6 s reply time-out.
    EXPECT_EQ(host.Period(DeviceTimer::Reply), 6000);
    const ProbeCalibration table = sim::SimulatorCalibration();
    for (int b = 0; b < 31; ++b) Feed(sim::CalibrationBlockReply(kReplyFromProbe, table, b));
    EXPECT_EQ(host.written.size(), 1u);                            // blocks 0 to 30 move nothing on
    Feed(sim::CalibrationBlockReply(kReplyFromProbe, table, 40));  // out of range: ignored
    Feed(sim::CalibrationBlockReply(kReplyFromProbe, table, 31));
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 31 00 76");  // read twice, to compare
    // A second full read whose blocks all match the first confirms the table, and the history is
    // asked for next.
    FeedTable(session, table);
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 03 00 44");
    EXPECT_EQ(std::memcmp(&session.probe().calibration(), &table, sizeof table), 0);

    Feed(Header(kReplyFromProbe, 3));
    EXPECT_EQ(host.status.back(), "数据读取中....");
    for (std::uint32_t idx : {0u, 1u, 2u}) Feed(ProcessedRecord(idx, 90, 200));
    EXPECT_EQ(host.store.m_probeRecords.size(), 3u);
    // Progress is the integer percent of the announced count: after records 1, 2 and 3 of 3 it
    // reads 33, 66 and 100, following two zeros.
    EXPECT_EQ(host.progress, (std::vector<int>{0, 0, 33, 66, 100}));
    EXPECT_EQ(host.status.back(), "数据读取完成");
    EXPECT_EQ(host.rows, (std::vector<std::string>{"P0", "P1", "P2"}));  // no synchronizer records: no assembly
    EXPECT_EQ(host.Count<DownloadFinished>(), 1);
}

// A block damaged on the line with two bit errors that cancel in its check: the
// copies of two reads disagree and a third read decides. A block that never agrees
// fails the download, naming the block, and no record is read.
TEST_F(ProbeFixture, CalibrationBlocks_AreConfirmedByAgreeingCopies) {
    const ProbeCalibration table = sim::SimulatorCalibration();
    // Flipping the same bit in two bytes leaves the check byte passing. salt moves the flips, so
    // each read's damaged copy differs from every other.
    auto damaged = [&](int salt) {
        Bytes b = sim::CalibrationBlockReply(kReplyFromProbe, table, 5);
        b[12 + salt] ^= 0x04;
        b[20 + salt] ^= 0x04;  // the check byte still passes
        return b;
    };
    session.probe().StartHistoryDownload();
    Feed(damaged(0));
    FeedTable(session, table);  // block 5 arrives right as well: a second copy of this read
    FeedTable(session, table);
    // With good copies of block 5 in both reads, the table is confirmed and equals the one sent;
    // the damaged copy does not end up in it.
    ASSERT_TRUE(session.probe().calibrationConfirmed());
    EXPECT_EQ(std::memcmp(&session.probe().calibration(), &table, sizeof table), 0);

    FakeHost h;
    InstrumentSession s{h};
    s.probe().StartHistoryDownload();
    // Every read brings a differently damaged block 5, so no two copies of it agree within
    // kTableReads reads. The refusal names only that block, and the history is never asked for.
    for (int read = 0; read < ProbeConversation::kTableReads; ++read) {
        for (int b = 0; b < 32; ++b)
            s.OnSerialData(b == 5 ? damaged(read) : sim::CalibrationBlockReply(kReplyFromProbe, table, b));
    }
    EXPECT_FALSE(s.probe().calibrationConfirmed());
    const CalibrationRefused* refused = h.Last<CalibrationRefused>();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->blocks, std::vector<int>{5});
    EXPECT_EQ(h.LastWrittenHex(), "FF FF FF FF FF FF 01 46 31 00 76");  // never the history
    EXPECT_FALSE(s.DownloadPending());
    EXPECT_EQ(h.status.back(), "任务失败");
}

// Bytes that arrive before a download's header is in keep its time-out running: a lost
// last calibration block is read again, a header damaged on the line ends in a
// time-out rather than a download that waits for good.
TEST(ProbeDownload, HeaderThatNeverArrives_TimesOut) {
    const ProbeCalibration table = sim::SimulatorCalibration();
    const auto block = [&](int b) { return sim::CalibrationBlockReply(kReplyFromProbe, table, b); };
    Bytes damagedHeader = Header(kReplyFromProbe, 3);
    damagedHeader.back() ^= 0x01;  // its check byte
    FakeHost host;
    InstrumentSession session{host};
    session.probe().StartHistoryDownload();
    for (int read = 0; read < 2; ++read)
        for (int b = 0; b < 32; ++b) session.OnSerialData(block(b));
    // A header whose check byte fails is not taken as a header. The download stays pending with
    // the reply time-out armed, and the expiry ends it with exactly one Failed event.
    session.OnSerialData(damagedHeader);
    ASSERT_TRUE(session.DownloadPending());
    EXPECT_EQ(host.Period(DeviceTimer::Reply), 6000);
    session.OnTimer(DeviceTimer::Reply);
    EXPECT_FALSE(session.DownloadPending());
    EXPECT_EQ(host.Count<Failed>(), 1);
}

TEST(ProbeDownload, TableWhoseLastBlockIsLost_IsReadAgain) {
    const ProbeCalibration table = sim::SimulatorCalibration();
    FakeHost host;
    InstrumentSession session{host};
    session.probe().StartHistoryDownload();
    // Each read brings only block 0, and every expiry before the last asks for the table again, so
    // the writes count 2, 3 and so on up to kTableReads. The last expiry refuses the table instead
    // of reporting Failed.
    for (int read = 0; read < ProbeConversation::kTableReads; ++read) {
        session.OnSerialData(sim::CalibrationBlockReply(kReplyFromProbe, table, 0));  // blocks 1 to 31 lost
        ASSERT_EQ(host.Period(DeviceTimer::Reply), 6000);
        session.OnTimer(DeviceTimer::Reply);
        EXPECT_EQ(host.written.size(), std::size_t(std::min(read + 2, ProbeConversation::kTableReads)));
    }
    EXPECT_FALSE(session.DownloadPending());
    ASSERT_NE(host.Last<CalibrationRefused>(), nullptr);
    EXPECT_EQ(host.Last<CalibrationRefused>()->blocks.size(), DownloadFinished::kMissingListed);
    EXPECT_EQ(host.Count<Failed>(), 0);
}

TEST_F(ProbeFixture, CompletionWithSyncRecords_AssemblesAndRefillsTheTable) {
    // Because synchronizer records are already stored, completing the probe history assembles the
    // records into holes: two here, each shown as a row.
    const sim::SimSurvey survey = sim::GenerateSurvey(4, 4, 2);
    host.store.m_syncRecords = survey.sync;
    Feed(Header(kReplyFromProbe, 4));
    for (std::uint32_t i = 0; i < 4; ++i) Feed(sim::ProcessedProbeRecordFrame(survey.probe[i], i));
    EXPECT_EQ(host.store.m_holes.size(), 2u);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"H2", "H2"}));
}

TEST_F(ProbeFixture, HeaderOfNoRecords_SaysSo) {
    // A count of zero brings a message and leaves nothing to complete, so a later record, even
    // with the largest index, finishes no download.
    Feed(Header(kReplyFromProbe, 0));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "探管中没有存储数据");
    EXPECT_EQ(messages.messages()[0].caption, "设备回复信息");
    Feed(ProcessedRecord(0xFFFFFFFF, 90, 200));  // nothing announced: nothing completes
    EXPECT_EQ(host.Count<DownloadFinished>(), 0);
}

TEST_F(ProbeFixture, RealTimeOutput_PollsAfterTheTableAndStopsWithTheDisplay) {
    session.probe().StartRealTime();
    session.probe().StartRealTime();  // the display is open: nothing more is sent
    EXPECT_EQ(host.written.size(), 1u);
    EXPECT_EQ(host.liveDisplays, 1);
    const ProbeCalibration table = sim::SimulatorCalibration();
    // Polling waits for the confirmed table; once it is confirmed, the real-time timer runs at 1 s
    // and each tick sends a poll.
    FeedTable(session, table);
    FeedTable(session, table);
    EXPECT_EQ(host.Period(DeviceTimer::RealTime), 1000);
    session.OnTimer(DeviceTimer::RealTime);
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 19 00 5E");

    const ProbeRecord reading = sim::LiveReadingAt(2);
    // A processed live frame gives the probe's values directly, with no table involved.
    Feed(sim::ProcessedLiveFrame(reading, table));
    ASSERT_EQ(host.live.size(), 1u);
    EXPECT_FLOAT_EQ(host.live[0].inc, reading.inc);
    EXPECT_FLOAT_EQ(host.live[0].tmp, reading.tmp);
    EXPECT_FLOAT_EQ(host.live[0].MT, reading.MT);

    // A raw live frame goes through the confirmed table like a raw record: temperature from
    // tenths, inclination minus 90, and voltage 3.6.
    Feed(sim::RawLiveFrame(reading));
    ASSERT_EQ(host.live.size(), 2u);
    LiveValues expected;
    const sim::RawReadings raw = sim::RawReadingsFor(reading);
    expected.tmp = static_cast<float>(raw.tmp10 * 0.1);
    for (int i = 0; i < 6; ++i) expected.raw[i] = raw.raw[i];
    ComputeAttitude(table, expected);
    EXPECT_FLOAT_EQ(host.live[1].inc, expected.inc - 90);
    EXPECT_FLOAT_EQ(host.live[1].azi, expected.azi);
    EXPECT_FLOAT_EQ(host.live[1].volt, 3.6f);

    // Stopping halts both the poll timer and the reply time-out.
    session.probe().StopRealTime();
    EXPECT_FALSE(host.Running(DeviceTimer::RealTime));
    EXPECT_FALSE(host.Running(DeviceTimer::Reply));
    session.probe().StartRealTime();  // reopening reads the table again
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 31 00 76");
}

TEST_F(ProbeFixture, RealTimeDuringADownload_TakesOverTheLastCalibrationBlock) {
    session.probe().StartHistoryDownload();
    // Starting real time while a download waits for its table lets that table read serve real
    // time. Once the blocks, here from the synchronizer, are confirmed, polling runs and no
    // history request is ever written.
    session.probe().StartRealTime();
    // Synchronizer blocks: the same handling.
    FeedTable(session, DefaultCalibration(), kReplyFromSync);
    FeedTable(session, DefaultCalibration(), kReplyFromSync);
    EXPECT_TRUE(host.Running(DeviceTimer::RealTime));
    for (const Bytes& w : host.written) EXPECT_NE(Hex(w), "FF FF FF FF FF FF 01 46 03 00 44");  // no ReadHistory
}

TEST_F(ProbeFixture, Clearing_AsksFirstAndItsReplyLeavesTheRecords) {
    // The window asks before it sends.
    auto clear = [&] {
        if (ConfirmClearMemory(Instrument::Probe)) session.probe().ClearMemory();
    };
    // Cancel sends nothing. Ok sends the clear command, and the question is the first message
    // recorded.
    messages.Answer(MessageAnswer::Cancel);
    clear();
    EXPECT_TRUE(host.written.empty());
    messages.Answer(MessageAnswer::Ok);
    clear();
    EXPECT_EQ(messages.messages()[0].text, "将会清空探管中所有数据，是否继续?");
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 02 00 45");

    host.store.m_probeRecords.resize(2);
    host.rows = {"P0", "P1"};
    // The clear reply empties the displayed rows but keeps the stored records.
    Feed(sim::ClearReply(kReplyFromProbe));
    EXPECT_TRUE(host.rows.empty());
    EXPECT_EQ(host.store.m_probeRecords.size(), 2u);
    EXPECT_EQ(host.status.back(), "任务完成");
    EXPECT_EQ(messages.messages().back().text, "数据已清空");
}

TEST_F(ProbeFixture, TestAndClockReplies_ReachTheirDisplays) {
    const int hw[3] = {2, 1, 0}, sw[3] = {3, 4, 1};
    // The test reply's version triples are shown in a message. Clock replies, from reading or
    // setting and from either instrument, reach the clock display as calendar times.
    Feed(sim::TestReply(kReplyFromProbe, hw, sw));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "设备连接正常!\n硬件版本：2.1.0; 软件版本：3.4.1");
    EXPECT_EQ(messages.messages()[0].caption, "设备回复信息");
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Information);

    Feed(sim::ClockReply(kReplyFromSync, DeviceCommand::ReadClock, {2019, 4, 28, 9, 5, 7}));
    Feed(sim::ClockReply(kReplyFromProbe, DeviceCommand::SetClock, {2024, 12, 31, 23, 59, 58}));
    ASSERT_EQ(host.clocks.size(), 2u);
    EXPECT_EQ(FormatInstrumentClock(host.clocks[0]), "2019-04-28  09:05:07");
    EXPECT_EQ(host.clocks[1], (CalendarTime{2024, 12, 31, 23, 59, 58}));
}

TEST_F(ProbeFixture, ClosedLink_WarnsAndStopsThePolling) {
    // With the link closed, a poll tick writes nothing, stops the poll timer and warns once.
    host.linkOpen = false;
    host.running[DeviceTimer::RealTime] = 1000;
    session.OnTimer(DeviceTimer::RealTime);
    EXPECT_TRUE(host.written.empty());
    EXPECT_FALSE(host.Running(DeviceTimer::RealTime));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "串口没有打开");
    EXPECT_EQ(messages.messages()[0].caption, "警告！");
}

TEST_F(ProbeFixture, ReceivedBytes_StopTheTimeOutWhoseExpiryReportsFailure) {
    session.probe().TestConnection();
    // Any received chunk, even an empty one, stops the reply time-out.
    session.OnSerialData({});
    EXPECT_FALSE(host.Running(DeviceTimer::Reply));

    session.SendReadClock(Instrument::Probe);
    EXPECT_EQ(host.LastWrittenHex(), "FF FF FF FF FF FF 01 46 21 00 66");
    // Sending a request leaves the status at ready. Only the expiry reports failure and resets
    // progress to 0.
    EXPECT_EQ(host.status.back(), "程序准备就绪");
    session.OnTimer(DeviceTimer::Reply);
    EXPECT_FALSE(host.Running(DeviceTimer::Reply));
    EXPECT_EQ(messages.messages().back().text, "超时，无返回数据");
    EXPECT_EQ(messages.messages().back().caption, "警告");
    EXPECT_EQ(host.status.back(), "任务失败");
    EXPECT_EQ(host.progress.back(), 0);
}

}  // namespace
}  // namespace sondara
