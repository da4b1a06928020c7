// A whole history download over a line whose damage the input chooses: every read
// the conversation asks for is served again by a simulated instrument, and the
// input flips bits of what it serves (single errors, and pairs at one bit position
// that the one-byte check cannot see). Whatever the damage, every record stored is
// exactly the record the instrument served under its number, and every announced
// number is stored or named.
//
// The input: one byte choosing the instrument and the number of records, then the
// damage, a list of steps:
//   0 hi lo x   XOR x into byte hi·256+lo of the read being served
//   1 f a b k   two flips of bit k at bytes a and b of frame f of the read (the check
//               byte stays right)
// A read damaged by either also loses its first byte (see Damaged).
//   2           the damage of this read ends; the next step damages the next read

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "core/attitude.h"
#include "device/conversation_host.h"
#include "device/frames.h"
#include "device/instrument_session.h"
#include "device/probe_conversation.h"
#include "device/sync_conversation.h"
#include "sim_survey.h"

namespace {

using namespace sondara;

[[noreturn]] void Broken() { std::abort(); }

enum class Kind { Processed, Raw, Sync };

class Host : public ConversationHost {
public:
    SurveyStore store;
    std::vector<DeviceCommand> asked;
    std::optional<DownloadFinished> finished;
    bool ended = false;

    bool IsLinkOpen() override { return true; }
    void WriteBytes(const std::uint8_t* d, std::size_t n) override {
        if (n >= 11) asked.push_back(static_cast<DeviceCommand>(d[8]));
    }
    void StartTimer(DeviceTimer, int) override {}
    void StopTimer(DeviceTimer) override {}
    SurveyStore& Store() override { return store; }
    void Emit(const DeviceEvent& e) override {
        if (const auto* d = std::get_if<DownloadFinished>(&e)) finished = *d;
        if (std::holds_alternative<DownloadFinished>(e) || std::holds_alternative<CalibrationRefused>(e) ||
            std::holds_alternative<Failed>(e))
            ended = true;
    }
};

struct Input {
    const std::uint8_t* p;
    std::size_t left;
    bool Byte(std::uint8_t& b) {
        if (left == 0) return false;
        b = *p++;
        --left;
        return true;
    }
};

// The frames of one read, damaged as the input says. Errors on a line are random:
// a frame is never damaged twice in exactly the same way, so a damaged copy that an
// earlier read already carried (`seen`) arrives whole this time.
Bytes Damaged(const std::vector<Bytes>& frames, Input& in, std::set<Bytes>& seen) {
    std::vector<Bytes> out = frames;
    std::uint8_t op = 0, a = 0, b = 0, c = 0, k = 0;
    std::vector<std::pair<std::size_t, std::uint8_t>> xors;
    while (in.Byte(op) && op % 3 != 2) {
        if (op % 3 == 0) {
            if (!in.Byte(a) || !in.Byte(b) || !in.Byte(c)) break;
            xors.push_back({std::size_t(a) * 256 + b, c});
        } else {
            if (!in.Byte(a) || !in.Byte(b) || !in.Byte(c) || !in.Byte(k)) break;
            if (out.empty()) continue;
            Bytes& f = out[a % out.size()];
            if (f.size() < 11) continue;
            // Data bytes only: positions 9 to L-2 (the check covers 5 to L-2).
            const std::size_t span = f.size() - 10, pa = 9 + b % span, pb = 9 + c % span;
            if (pa == pb) continue;
            const auto bit = static_cast<std::uint8_t>(1u << (k % 8));
            f[pa] ^= bit;
            f[pb] ^= bit;
        }
    }
    // The byte offsets of the read, frame by frame.
    std::size_t offset = 0;
    for (Bytes& f : out) {
        for (const auto& [at, x] : xors)
            if (at >= offset && at < offset + f.size()) f[at - offset] ^= x;
        offset += f.size();
    }
    bool damaged = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == frames[i]) continue;
        if (!seen.insert(out[i]).second) {
            out[i] = frames[i];
            continue;
        }
        damaged = true;
    }
    Bytes stream;
    for (const Bytes& f : out) stream.insert(stream.end(), f.begin(), f.end());
    // Errors come one at a time far more often than in cancelling pairs: a damaged
    // read loses a byte as well, the first one, which nothing else can mend. (A pair
    // on an otherwise spotless read cannot be told from the truth without reading
    // everything twice, which a clean line is spared.)
    if (damaged && !stream.empty()) stream.erase(stream.begin());
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    std::uint8_t choice = 0;
    if (!in.Byte(choice)) return 0;
    const Kind kind = static_cast<Kind>(choice % 3);
    const std::size_t count = 1 + (choice / 3) % 24;
    const sim::SimSurvey survey = sim::GenerateSurvey(static_cast<int>(count), static_cast<int>(count), 2);
    const ProbeCalibration table = sim::SimulatorCalibration();

    // What the instrument serves, frame by frame, and what each record must be stored as.
    std::vector<Bytes> table_frames, history;
    for (int b = 0; b < 32; ++b) table_frames.push_back(sim::CalibrationBlockReply(kReplyFromProbe, table, b));
    const std::uint8_t from = kind == Kind::Sync ? kReplyFromSync : kReplyFromProbe;
    history.push_back(sim::HistoryHeader(from, static_cast<std::uint32_t>(count)));
    std::vector<ProbeRecord> wantProbe;
    std::vector<SyncRecord> wantSync;
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        if (kind == Kind::Sync) {
            history.push_back(sim::SyncRecordFrame(survey.sync[i], static_cast<std::uint16_t>(n)));
            wantSync.push_back(DecodeSyncRecord(history.back()).record);
        } else if (kind == Kind::Raw) {
            history.push_back(sim::RawProbeRecordFrame(survey.probe[i], n));
            LiveValues live;
            wantProbe.push_back(DecodeRawProbeRecord(history.back(), table, live));
        } else {
            history.push_back(sim::ProcessedProbeRecordFrame(survey.probe[i], n));
            wantProbe.push_back(DecodeProcessedProbeRecord(history.back()));
        }
    }

    Host host;
    InstrumentSession session(host);
    std::set<Bytes> seen;  // damaged frames served so far
    if (kind == Kind::Sync)
        session.sync().StartHistoryDownload();
    else
        session.probe().StartHistoryDownload();
    // Serve every command the conversation sends, then let the line go quiet.
    for (std::size_t served = 0; served < host.asked.size() && served < 16 && !host.ended; ++served) {
        const DeviceCommand c = host.asked[served];
        const std::vector<Bytes>& frames = c == DeviceCommand::ReadCalibration ? table_frames : history;
        const Bytes stream = Damaged(frames, in, seen);
        for (std::size_t at = 0; at < stream.size(); at += 64)
            session.OnSerialData(std::span(stream).subspan(at, std::min<std::size_t>(64, stream.size() - at)));
        if (!host.ended && served + 1 == host.asked.size()) session.OnTimer(DeviceTimer::Reply);
    }
    if (!host.ended) session.OnTimer(DeviceTimer::Reply);

    // Nothing wrong is stored.
    for (const ProbeRecord& r : host.store.m_probeRecords) {
        if (r.idx < 0 || std::size_t(r.idx) >= wantProbe.size()) Broken();
        if (std::memcmp(&r, &wantProbe[std::size_t(r.idx)], sizeof r) != 0) Broken();
    }
    std::size_t at = 0;
    for (const SyncRecord& r : host.store.m_syncRecords) {
        while (at < wantSync.size() && std::memcmp(&wantSync[at], &r, sizeof r) != 0) ++at;
        if (at == wantSync.size()) Broken();
        ++at;
    }
    // Every announced number stored or named.
    if (host.finished) {
        const DownloadFinished& d = *host.finished;
        const std::size_t stored =
            kind == Kind::Sync ? host.store.m_syncRecords.size() : host.store.m_probeRecords.size();
        if (d.stored != stored || std::uint64_t{d.stored} + d.skipped + d.missingCount != d.announced) Broken();
    }
    return 0;
}
