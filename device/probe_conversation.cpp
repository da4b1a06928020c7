/*
 * Decodes probe reply frames and runs the conversation with the probe through the host.
 * HandleReply dispatches on the command byte at offset 7 and on the frame length. Both
 * StartHistoryDownload and StartRealTime reset the per-block tallies and call ReadTable. Each read
 * ends in EndTableRead, either on block 31 or through CalibrationQuiet. EndTableRead then confirms
 * the table and goes on to its purpose (the history read or the real-time timer), reads the table
 * again, or emits CalibrationRefused. Raw frames are decoded only through a confirmed table, and
 * history records reach the HistoryDownload through HandleRecord.
 */
#include "device/probe_conversation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/common_replies.h"
#include "device/frames.h"
#include "device/record_checks.h"
#include "device/send.h"

namespace sondara {

namespace {

// Reply lengths select the form: a 14-byte ReadHistory reply carries the record count, and 53- or
// 42-byte replies are processed or raw records.
constexpr std::size_t kHeaderLength = 14;
constexpr std::size_t kProcessedRecordLength = 53;
constexpr std::size_t kRawRecordLength = 42;
constexpr std::size_t kProcessedLiveLength = 106;
constexpr std::size_t kRawLiveLength = 34;
constexpr std::size_t kCalibrationBlockLength = 44;  // bytes 11 to 42 are the block
// 32 blocks of 32 bytes fill the table in order, block b landing at byte offset b × 32.
constexpr int kCalibrationBlocks = 32;
constexpr int kCalibrationBlockSize = 32;

// Only the attitude fields reach the record; raw channels and calibrated components stay in
// `live`.
void CopyAttitude(const LiveValues& live, ProbeRecord& r) {
    r.inc = live.inc;
    r.azi = live.azi;
    r.tmp = live.tmp;
    r.GTF = live.GTF;
    r.MTF = live.MTF;
    r.DIP = live.DIP;
    r.GT = live.GT;
    r.MT = live.MT;
    r.volt = live.volt;
}

// Six signed 16-bit channels at consecutive two-byte offsets, e.g. pos 15 reads offsets 15, 17, …,
// 25.
void ReadRawChannels(const std::uint8_t* f, std::size_t pos, LiveValues& live) {
    for (int i = 0; i < 6; ++i) live.raw[i] = ReadI16(f, pos + 2 * i);
}

}  // namespace

// Index at offset 9, then eight floats four bytes apart from 13 to 41. The wire inclination is
// reduced by 90 (wire 90 gives 0) and the temperature is in tenths. The clock bytes are the six
// that IsPossibleProcessedProbeRecord checks, with byte 49 skipped.
ProbeRecord DecodeProcessedProbeRecord(std::span<const std::uint8_t> frame) {
    const std::uint8_t* f = frame.data();
    ProbeRecord r;
    r.idx = static_cast<std::int32_t>(ReadU32(f, 9));
    r.inc = ReadF32(f, 13) - 90;
    r.azi = ReadF32(f, 17);
    r.tmp = ReadF32(f, 21) / 10;
    r.GT = ReadF32(f, 25);
    r.MT = ReadF32(f, 29);
    r.GTF = ReadF32(f, 33);
    r.MTF = ReadF32(f, 37);
    r.DIP = ReadF32(f, 41);
    r.time = OleTimeFromBcd(f[51], f[50], f[48], f[47], f[46], f[45]);
    return r;
}

// Temperature and voltage are signed counts of tenths (235 gives 23.5). The attitude is computed
// into `live`, so the caller's live values are overwritten as a side effect. Clock bytes run from
// 27 to 33, with 31 skipped.
ProbeRecord DecodeRawProbeRecord(std::span<const std::uint8_t> frame, const ProbeCalibration& calibration,
                                 LiveValues& live) {
    const std::uint8_t* f = frame.data();
    live.tmp = static_cast<float>(ReadI16(f, 13) * 0.1);
    ReadRawChannels(f, 15, live);
    live.volt = static_cast<float>(ReadI16(f, 35) * 0.1);
    ComputeAttitude(calibration, live);
    live.inc -= 90;
    ProbeRecord r;
    r.idx = static_cast<std::int32_t>(ReadU32(f, 9));
    CopyAttitude(live, r);
    r.time = OleTimeFromBcd(f[33], f[32], f[30], f[29], f[28], f[27]);
    return r;
}

// Floats four bytes apart: attitude 9 to 37, raw channels 41 to 61, calibrated components 65 to
// 85. `live.volt` is left as it was.
void DecodeProcessedLiveSample(std::span<const std::uint8_t> frame, LiveValues& live) {
    const std::uint8_t* f = frame.data();
    live.inc = ReadF32(f, 9) - 90;
    live.azi = ReadF32(f, 13);
    live.tmp = ReadF32(f, 17) / 10;
    live.GTF = ReadF32(f, 21);
    live.MTF = ReadF32(f, 25);
    live.DIP = ReadF32(f, 29);
    live.GT = ReadF32(f, 33);
    live.MT = ReadF32(f, 37);
    for (int i = 0; i < 6; ++i) live.raw[i] = ReadF32(f, 41 + 4 * i);
    float* calibrated[] = {&live.gx, &live.gy, &live.gz, &live.mx, &live.my, &live.mz};
    for (int i = 0; i < 6; ++i) *calibrated[i] = ReadF32(f, 65 + 4 * i);
}

// Same layout as the raw record shifted four bytes down: temperature at 9, channels 11 to 21,
// voltage at 23.
void DecodeRawLiveSample(std::span<const std::uint8_t> frame, const ProbeCalibration& calibration, LiveValues& live) {
    const std::uint8_t* f = frame.data();
    live.tmp = static_cast<float>(ReadI16(f, 9) * 0.1);
    ReadRawChannels(f, 11, live);
    live.volt = static_cast<float>(ReadI16(f, 23) * 0.1);
    ComputeAttitude(calibration, live);
    live.inc -= 90;
}

// The download gets a callback that resends ReadHistory and the neighbour check for records. The
// default table is held but never decodes raw data, because tableConfirmed_ starts false.
ProbeConversation::ProbeConversation(ConversationHost& host)
    : host_(host),
      calibration_(DefaultCalibration()),
      download_(
          host, Instrument::Probe, &SurveyStore::m_probeRecords,
          [this] { return SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::ReadHistory)); },
          &AreNeighbourlyProbeRecords) {
    // -1 means no copy of that block has been seen in the read under way.
    readCopy_.fill(-1);
}

void ProbeConversation::TestConnection() { SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::Test)); }

// Records are not requested here; ReadHistory is sent only once the table is confirmed. Clearing
// the copies keeps blocks from an earlier request from voting.
void ProbeConversation::StartHistoryDownload(bool fillMissing) {
    download_.Request(fillMissing);
    calibrationPurpose_ = kPurposeHistory;
    for (auto& copies : blockCopies_) copies.clear();
    tableReads_ = 0;
    tableConfirmed_ = false;
    ReadTable();
}

// The read is counted before sending, so a failed send still uses up one of the kTableReads
// attempts. On failure, only a history download is abandoned.
void ProbeConversation::ReadTable() {
    ++tableReads_;
    tableReading_ = true;
    readCopy_.fill(-1);
    if (!SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::ReadCalibration))) {
        tableReading_ = false;
        if (calibrationPurpose_ == kPurposeHistory) download_.Abandon();
    }
}

// The real-time timer is not started here; TableConfirmed starts it once the table is confirmed.
void ProbeConversation::StartRealTime() {
    if (realTimeOpen_) return;
    realTimeOpen_ = true;
    host_.Emit(RealTimeStarted{});
    calibrationPurpose_ = kPurposeRealTime;
    for (auto& copies : blockCopies_) copies.clear();
    tableReads_ = 0;
    tableConfirmed_ = false;
    ReadTable();
}

void ProbeConversation::StopRealTime() {
    host_.StopTimer(DeviceTimer::Reply);
    host_.StopTimer(DeviceTimer::RealTime);
    realTimeOpen_ = false;
}

void ProbeConversation::ClearMemory() {
    SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::ClearMemory));
}

void ProbeConversation::OnRealTimeTick() {
    SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::RealTimeSample));
}

void ProbeConversation::HandleReply(std::span<const std::uint8_t> frame) {
    const std::size_t length = frame.size();
    switch (static_cast<DeviceCommand>(frame[7])) {
        case DeviceCommand::Test:
            host_.Emit(DecodeTestAnswer(Instrument::Probe, frame));
            break;
        case DeviceCommand::ClearMemory:
            FinishMemoryClear(host_, Instrument::Probe);
            break;
        case DeviceCommand::ReadHistory:
            // The record count sits at offset 9; lengths other than the three known ones are
            // ignored.
            if (length == kHeaderLength)
                download_.Header(ReadU32(frame.data(), 9));
            else if (length == kProcessedRecordLength) {
                const ProbeRecord r = DecodeProcessedProbeRecord(frame);
                HandleRecord(r, IsPossibleProcessedProbeRecord(r, frame));
            } else if (length == kRawRecordLength) {
                // Never decoded through a table that is not known to be right.
                if (!tableConfirmed_) {
                    // Only the number is taken from the frame, and it is passed as not possible,
                    // so no value decoded through an unconfirmed table is offered.
                    ProbeRecord unread;
                    unread.idx = static_cast<std::int32_t>(ReadU32(frame.data(), 9));
                    HandleRecord(unread, false);
                } else {
                    HandleRecord(DecodeRawProbeRecord(frame, calibration_, live_), IsPossibleRawProbeRecord(frame));
                }
            }
            break;
        case DeviceCommand::SetClock:
        case DeviceCommand::ReadClock:
            ReportClockReply(host_, Instrument::Probe, frame);
            break;
        case DeviceCommand::RealTimeSample:
            // Any other length, or a raw sample before confirmation, reaches the `else` break and
            // emits nothing.
            if (length == kProcessedLiveLength)
                DecodeProcessedLiveSample(frame, live_);
            else if (length == kRawLiveLength && tableConfirmed_)
                DecodeRawLiveSample(frame, calibration_, live_);
            else
                break;
            host_.Emit(LiveSample{live_});
            break;
        case DeviceCommand::ReadCalibration:
            HandleCalibrationBlock(frame);
            break;
        default:
            break;
    }
}

void ProbeConversation::HandleCalibrationBlock(std::span<const std::uint8_t> frame) {
    if (frame.size() < kCalibrationBlockLength) return;
    // The block number is at offset 9; numbers 32 and above are dropped without ending a read.
    const int block = ReadU16(frame.data(), 9);
    if (block >= kCalibrationBlocks) return;
    if (!tableReading_) {
        // A table nobody asked for in this request: read as a table read of its own.
        tableReading_ = true;
        readCopy_.fill(-1);
        // Makes an unsolicited read count toward kTableReads when no read was requested.
        if (tableReads_ == 0) tableReads_ = 1;
    }
    Block bytes;
    std::memcpy(bytes.data(), frame.data() + 11, kCalibrationBlockSize);
    auto& copies = blockCopies_[static_cast<std::size_t>(block)];
    int at = -1;
    // Copies are kept distinct, so at most one matches.
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (copies[i].bytes == bytes) at = static_cast<int>(i);
    // At most kTableReads + 1 (7) distinct copies are kept per block; a further variant is neither
    // stored nor counted.
    if (at < 0 && copies.size() < kTableReads + 1u) {
        copies.push_back({bytes, 0});
        at = static_cast<int>(copies.size()) - 1;
    }
    if (at >= 0) {
        // A block twice in one read counts once: copies agree only across reads.
        if (readCopy_[static_cast<std::size_t>(block)] != at) ++copies[static_cast<std::size_t>(at)].count;
        readCopy_[static_cast<std::size_t>(block)] = at;
    }
    // Block 31 ends the read even if earlier blocks are missing; those then lack agreeing copies.
    if (block == kCalibrationBlocks - 1) EndTableRead();
}

void ProbeConversation::LineDamaged() { download_.LineDamaged(); }

// Returns false when no read is under way or no block of this read has arrived, leaving the
// time-out to the caller. Otherwise it stops the reply timer and judges the partial read.
bool ProbeConversation::CalibrationQuiet() {
    if (!tableReading_) return false;
    if (std::all_of(readCopy_.begin(), readCopy_.end(), [](int c) { return c < 0; })) return false;
    host_.StopTimer(DeviceTimer::Reply);
    EndTableRead();
    return true;
}

// A read of the table is over (its last block arrived, or the line went quiet). The
// one-byte check of a block can pass two bit errors, so the table is read at least
// twice: it is confirmed when every block has two agreeing copies from different
// reads. Otherwise it is read again, and after kTableReads reads the request fails
// naming the blocks.
void ProbeConversation::EndTableRead() {
    tableReading_ = false;
    ProbeCalibration table;
    auto* out = reinterpret_cast<std::uint8_t*>(&table);
    std::vector<int> doubtful;
    for (std::size_t b = 0; b < kBlocks; ++b) {
        const BlockCopy* chosen = nullptr;
        for (const BlockCopy& c : blockCopies_[b])
            if (c.count >= 2 && (!chosen || c.count > chosen->count)) chosen = &c;
        if (!chosen) {
            doubtful.push_back(static_cast<int>(b));
            continue;
        }
        std::memcpy(out + b * kCalibrationBlockSize, chosen->bytes.data(), kCalibrationBlockSize);
    }
    if (doubtful.empty()) {
        calibration_ = table;
        tableConfirmed_ = true;
        TableConfirmed();
        return;
    }
    // Reads again only while attempts remain and the link is open. After the sixth read, or with
    // the link closed, the request is refused.
    if (tableReads_ < kTableReads && host_.IsLinkOpen()) {
        ReadTable();
        return;
    }
    CalibrationRefused refused;
    refused.reads = tableReads_;
    for (int b : doubtful)
        if (refused.blocks.size() < DownloadFinished::kMissingListed) refused.blocks.push_back(b);
    if (calibrationPurpose_ == kPurposeHistory) download_.Abandon();
    host_.StopTimer(DeviceTimer::Reply);
    host_.Emit(refused);
}

void ProbeConversation::TableConfirmed() {
    host_.Emit(CalibrationComplete{});
    // The history request continues with the records; real-time output starts polling through the
    // timer.
    if (calibrationPurpose_ == kPurposeHistory)
        SendHexCommand(host_, CommandText(Instrument::Probe, DeviceCommand::ReadHistory));
    else if (calibrationPurpose_ == kPurposeRealTime)
        host_.StartTimer(DeviceTimer::RealTime, kRealTimePeriodMs);
}

void ProbeConversation::HandleRecord(const ProbeRecord& record, bool possible) {
    // The record number serves as the download's key and is also passed as a float.
    const auto idx = static_cast<std::uint32_t>(record.idx);
    download_.Receive(idx, record, possible, true, static_cast<float>(idx));
}

}  // namespace sondara
