// sondara-sim: the survey probe and/or the depth synchronizer on a pseudo-terminal,
// so that every conversation of Sondara can be tried without instruments.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include <QLocale>

#include "core/time_seam.h"
#include "device/port_map.h"
#include "sim_stream.h"
#include "sim_survey.h"
#include "ui/common/language.h"

namespace {

using namespace sondara;
using Clock = std::chrono::steady_clock;

// The text printed for --help; ParseOptions prints it and exits with status 0.
const char kHelp[] = R"(usage: sondara-sim [--lang en|zh] [OPTIONS]

Plays the survey probe, the depth synchronizer, or both on one line, on a
pseudo-terminal. It prints the device it serves and registers it as a COM port
(COM1 unless --com says otherwise) in Sondara's port folder, so that the desktop
program's start-up scan and `sondara-cli --port COMn` reach it. Runs until
interrupted (Ctrl+C); the port link is removed on exit.

Instruments:
  --role probe|sync|both   which instruments answer (default both)
  --json FILE              stored records from a JSON survey file (import format):
                           every "probe" element, every sample of every "sampler"
  --records N              generate N probe and N synchronizer records (default 200)
  --probe-records N        generate N probe records
  --sync-records N         generate N synchronizer records
  --holes K                holes the generated records fall into (default 3)
  --raw                    the probe sends raw records and raw live samples
                           (decoded by Sondara through the calibration table)
  --hw-version A.B.C       hardware version in the test answer (default 2.1.0)
  --sw-version A.B.C       software version in the test answer (default 3.4.1)
  --clear-delay SECONDS    how long the synchronizer takes to clear (default 8)

A probe stream (for the quality checks; any of these implies --stream):
  --stream                 the probe samples every 2 s, shaken while a rod is drilled
                           and standing still while the next is added, when the rod
                           key is pressed; --holes holes of --rods rods
  --rods N                 rods per hole (default 30)
  --clock-offset SECONDS   the probe clock runs this much ahead of the synchronizer's
                           (negative: behind)
  --miss-key N             the key press of rod N (counted over the run from 0) is
                           not recorded (repeatable)
  --extra-key N            the key of rod N is pressed twice (repeatable)
  --noisy-station N        the stop at rod N is near steel: total gravity, total field
                           and dip are off
  --stream-seed N          random seed of the stream (default 1)

The line:
  --pace                   pace output at the line rate: 10 bits a byte at --baud
  --baud B                 line rate for --pace (default 9600)
  --noise N                N random noise bytes before every frame (see --noise-every)
  --noise-every K          noise before every K-th frame only (default 1)
  --corrupt K              every K-th record is preceded by a broken copy of itself
                           (wrong check byte, or cut short), which must be skipped
  --split N                write at most N bytes at a time, 2 ms apart
  --drop IDX               never send history record IDX (repeatable); dropping
                           the last one leaves the download incomplete
  --drop-once IDX          leave out history record IDX only the first time the
                           history is asked for (repeatable), so that a second
                           download can fill it in
  --bit-errors RATE        flip one random bit of a sent byte with probability
                           RATE (such as 0.001); two flips in one frame can pass
                           its check byte
  --seed S                 seed of the random bit errors and noise (default 7)
  --hangup-after N         hang up (close the terminal and end) after N history
                           records
  --stray-header K         send the history header again after K records
  --impossible K           every K-th record is preceded by a copy whose check
                           byte is right but whose contents no instrument sends
  --collide K              about one history record frame in K (at random, by
                           --seed) carries two bit errors at the same bit position
                           of two data bytes: its check byte still passes
  --damage-calibration B   the first time the calibration table is asked for,
                           block B carries two bit errors that cancel in its check
  --damage-calibration-always B
                           block B is damaged so every time, differently each time
  --damage-header          the first history header sent arrives with a broken
                           check byte; the records behind it arrive whole
  --silent                 read commands but never answer (for time-outs)

The port:
  --com N                  register as COMn (default 1)
  --no-link                do not register a COM port; use the printed device path
  --port-dir DIR           port folder (default $SONDARA_PORT_DIR, else
                           /tmp/sondara-<uid>/ports)
  --verbose                log every command received to stderr
  --help                   this text
)";

// Every setting of one run, filled by ParseOptions with the defaults the help text names.
// Simulator keeps a reference to it, so it must outlive the Simulator.
struct Options {
    bool probe = true, sync = true;
    std::string json;
    int probeRecords = 200, syncRecords = 200, holes = 3;
    bool raw = false;
    bool stream = false;
    sim::StreamOptions streamOptions;
    int hardware[3] = {2, 1, 0}, software[3] = {3, 4, 1};
    double clearDelay = 8;
    bool pace = false;
    // Raised to at least 1 by ParseOptions, since LineTimeOf divides by it.
    int baud = 9600;
    // noiseEvery is raised to at least 1 by ParseOptions, since Send takes frames_ modulo it; 0 in
    // the other fields turns that fault off.
    int noise = 0, noiseEvery = 1, corrupt = 0, split = 0;
    std::set<long> drop, dropOnce;
    double bitErrors = 0;
    unsigned seed = 7;
    // A hangupAfter of -1 means never hang up; 0 in the other counts turns that fault off.
    long hangupAfter = -1, strayHeader = 0, impossible = 0, collide = 0;
    // -1 means no calibration block is damaged.
    long damageBlock = -1;
    bool damageBlockAlways = false, damageHeader = false;
    bool silent = false;
    int com = 1;
    bool link = true;
    std::string portDir;
    bool verbose = false;
};

// Every command-line error ends here with exit status 2.
[[noreturn]] void Usage(const std::string& error) {
    std::fprintf(stderr, "sondara-sim: %s (see sondara-sim --help)\n", error.c_str());
    std::exit(2);
}

void ParseVersion(const std::string& text, int out[3]) {
    // Needs three dot-separated integers; anything else, such as "2.1", exits through Usage.
    if (std::sscanf(text.c_str(), "%d.%d.%d", &out[0], &out[1], &out[2]) != 3) Usage("bad version " + text);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    // The default port folder comes from PortFolder and is replaced by --port-dir.
    o.portDir = PortFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns the next argument and advances i; an option given last exits through Usage.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        auto number = [&]() {
            const std::string v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // Rejects an empty value, trailing characters and negatives: "12" passes, while "12x"
            // and "-1" exit.
            if (v.empty() || *end || n < 0) Usage("bad number for " + a + ": " + v);
            return n;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (a == "--role") {
            const std::string r = value();
            if (r != "probe" && r != "sync" && r != "both") Usage("bad role " + r);
            // "both" leaves both flags true; "probe" turns sync off and "sync" turns probe off.
            o.probe = r != "sync";
            o.sync = r != "probe";
        } else if (a == "--json")
            o.json = value();
        else if (a == "--records")
            o.probeRecords = o.syncRecords = static_cast<int>(number());
        else if (a == "--probe-records")
            o.probeRecords = static_cast<int>(number());
        else if (a == "--sync-records")
            o.syncRecords = static_cast<int>(number());
        else if (a == "--holes")
            o.holes = o.streamOptions.holes = static_cast<int>(number());
        else if (a == "--raw")
            o.raw = true;
        else if (std::string error; sim::ParseStreamOption(a, value, o.streamOptions, error)) {
            // ParseStreamOption returns true for a stream option it knows; a non-empty error there
            // is a bad value. Any stream option switches the stream on.
            if (!error.empty()) Usage(error);
            o.stream = true;
        } else if (a == "--hw-version")
            ParseVersion(value(), o.hardware);
        else if (a == "--sw-version")
            ParseVersion(value(), o.software);
        else if (a == "--clear-delay")
            o.clearDelay = std::atof(value().c_str());
        else if (a == "--pace")
            o.pace = true;
        else if (a == "--baud")
            o.baud = static_cast<int>(std::max(1L, number()));
        else if (a == "--noise")
            o.noise = static_cast<int>(number());
        else if (a == "--noise-every")
            o.noiseEvery = static_cast<int>(std::max(1L, number()));
        else if (a == "--corrupt")
            o.corrupt = static_cast<int>(number());
        else if (a == "--split")
            o.split = static_cast<int>(number());
        else if (a == "--drop")
            o.drop.insert(number());
        else if (a == "--drop-once")
            o.dropOnce.insert(number());
        else if (a == "--bit-errors")
            o.bitErrors = std::atof(value().c_str());
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(number());
        else if (a == "--hangup-after")
            o.hangupAfter = number();
        else if (a == "--stray-header")
            o.strayHeader = number();
        else if (a == "--impossible")
            o.impossible = number();
        else if (a == "--collide")
            o.collide = number();
        else if (a == "--damage-calibration" || a == "--damage-calibration-always") {
            // Both spellings share the block number; only the always form damages it on every
            // table request.
            o.damageBlock = number();
            o.damageBlockAlways = a == "--damage-calibration-always";
        } else if (a == "--damage-header")
            o.damageHeader = true;
        else if (a == "--silent")
            o.silent = true;
        else if (a == "--com") {
            o.com = static_cast<int>(number());
            // COM numbers must lie within kFirstComPort to kLastComPort.
            if (o.com < kFirstComPort || o.com > kLastComPort) Usage("--com takes 1 to 29");
        } else if (a == "--no-link")
            o.link = false;
        else if (a == "--port-dir")
            o.portDir = value();
        else if (a == "--verbose")
            o.verbose = true;
        else
            Usage("unknown option " + a);
    }
    return o;
}

// Set by SIGINT or SIGTERM and by a hang-up in WriteDue; Run's loop ends on it.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// One write to the line, not before `due`.
struct Chunk {
    Bytes bytes;
    // A default time point means the chunk is due at once.
    Clock::time_point due;
    bool hangup = false;  // close the terminal here
};

class Simulator {
    // Undated chunks are merged while the last one is under this many bytes, so one write may hold
    // a little more than this.
    static constexpr std::size_t kCoalesce = 4096;

public:
    // random_ draws noise bytes. bitRandom_ is seeded from the same seed by a different formula
    // and draws bit errors and collisions, so the two faults do not share one sequence.
    Simulator(const Options& o, sim::SimSurvey survey, int master)
        : o_(o),
          survey_(std::move(survey)),
          master_(master),
          table_(sim::SimulatorCalibration()),
          random_(o.seed),
          bitRandom_(o.seed * 7919u + 1) {}

    // True once a hang-up chunk has closed the terminal; main then does not close master again.
    bool hungUp() const { return hungUp_; }

    // Each pass waits for input or a due write, handles commands, then writes whatever is due. It
    // returns 1 only when poll fails for a reason other than a signal.
    int Run() {
        while (!g_stop) {
            pollfd p{master_, POLLIN, 0};
            // POLLOUT is asked for only when the front chunk is already due, so a full terminal
            // queue is waited on rather than retried at once.
            if (!out_.empty() && out_.front().due <= Clock::now()) p.events |= POLLOUT;
            if (::poll(&p, 1, PollTimeoutMs()) < 0 && errno != EINTR) return 1;
            if (p.revents & POLLIN) ReadCommands();
            // A hang-up is reported by every poll without waiting, so a short sleep keeps the loop
            // from spinning.
            if (p.revents & POLLHUP) ::usleep(10000);
            WriteDue();
        }
        return 0;
    }

private:
    // The wait is at most 100 ms so that g_stop is seen soon after a signal. A chunk due in 30 ms
    // gives 30, one due in 500 ms gives 100, and an overdue or undated one gives 0.
    int PollTimeoutMs() const {
        if (out_.empty()) return 100;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(out_.front().due - Clock::now());
        return static_cast<int>(std::clamp<long>(wait.count(), 0, 100));
    }

    void ReadCommands() {
        std::uint8_t buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return;
        // Bytes accumulate across reads, so a command split over several reads is still found.
        in_.insert(in_.end(), buf, buf + n);
        for (;;) {
            // FF×6 01 D command N data check
            std::size_t i = 0;
            bool found = false;
            // A frame is at least 11 bytes: six FF bytes, 01, device, command, length N, N data
            // bytes and one check byte.
            for (; i + 11 <= in_.size(); ++i) {
                if (!std::all_of(in_.begin() + i, in_.begin() + i + 6, [](std::uint8_t b) { return b == 0xFF; }) ||
                    in_[i + 6] != 0x01)
                    continue;
                // For example, N = 2 gives 13 bytes, and the check at offset 12 covers the 6 bytes
                // from offset 6 to 11.
                const std::size_t length = in_[i + 9] + 11u;
                // A frame that is not yet complete stops the scan until more bytes arrive, even if
                // later bytes hold another frame.
                if (i + length > in_.size()) break;
                // A failed check is treated as noise, and the scan moves on by one byte.
                if (XorCheck(in_.data() + i + 6, length - 7) != in_[i + length - 1]) continue;
                const Bytes frame(in_.begin() + i, in_.begin() + i + length);
                // Bytes in front of the frame are erased with it, so noise before a command is
                // discarded.
                in_.erase(in_.begin(), in_.begin() + i + length);
                Handle(frame);
                found = true;
                break;
            }
            if (!found) {
                // With no frame found, more than 4096 unparsed bytes are thrown away so the buffer
                // cannot grow without end.
                if (in_.size() > 4096) in_.clear();
                return;
            }
        }
    }

    void Handle(const Bytes& f) {
        const auto device = static_cast<Instrument>(f[7]);
        const auto command = static_cast<DeviceCommand>(f[8]);
        const bool probe = device == Instrument::Probe;
        if (o_.verbose) std::fprintf(stderr, "sondara-sim: %s command %02X\n", probe ? "probe" : "sync", f[8]);
        // Commands are read and logged but not answered when the simulator is silent, when the
        // addressed instrument is not played, or when the device byte names neither instrument.
        if (o_.silent || (probe && !o_.probe) || (!probe && (!o_.sync || device != Instrument::Sync))) return;
        const std::uint8_t from = probe ? kReplyFromProbe : kReplyFromSync;
        switch (command) {
            case DeviceCommand::Test:
                Send(sim::TestReply(from, o_.hardware, o_.software));
                break;
            case DeviceCommand::ReadClock:
            case DeviceCommand::SetClock:
                // Only a frame of at least 20 bytes carries the six time bytes read at offsets 13
                // to 18; the reply reports the clock after any change.
                if (command == DeviceCommand::SetClock && f.size() >= 20) SetClock(f);
                Send(sim::ClockReply(from, command, ClockNow()));
                break;
            case DeviceCommand::ReadCalibration:
                if (!probe) break;
                // The table goes out as 32 block replies in a row.
                for (int b = 0; b < 32; ++b) {
                    Bytes block = sim::CalibrationBlockReply(from, table_, b);
                    // tableRuns_ is 0 only for the first request, so without
                    // --damage-calibration-always only the first table is damaged.
                    if (b == o_.damageBlock && (o_.damageBlockAlways || tableRuns_ == 0)) Collide(block);
                    Send(block);
                }
                ++tableRuns_;
                break;
            case DeviceCommand::ReadHistory:
                probe ? SendProbeHistory() : SendSyncHistory();
                break;
            case DeviceCommand::RealTimeSample:
                if (!probe) break;
                // tick_ advances with each sample, so successive live readings come from
                // successive ticks.
                Send(o_.raw ? sim::RawLiveFrame(sim::LiveReadingAt(tick_))
                            : sim::ProcessedLiveFrame(sim::LiveReadingAt(tick_), table_));
                ++tick_;
                break;
            case DeviceCommand::ClearMemory:
                if (probe) {
                    // The probe forgets its records and answers at once.
                    survey_.probe.clear();
                    Send(sim::ClearReply(from));
                } else {
                    // The synchronizer's records are cleared at once too, but its reply is held
                    // back by --clear-delay seconds, 8 by default.
                    survey_.sync.clear();
                    const auto delay =
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o_.clearDelay));
                    Send(sim::ClearReply(from), Clock::now() + delay);
                }
                break;
        }
    }

    void SendProbeHistory() {
        const auto& records = survey_.probe;
        const Bytes header = sim::HistoryHeader(kReplyFromProbe, static_cast<std::uint32_t>(records.size()));
        // probeRuns_++ == 0 is true only on the first history request, which is the one
        // --drop-once applies to.
        SendHistory(records.size(), header, probeRuns_++ == 0, [&](std::size_t i, bool impossible) {
            ProbeRecord r = records[i];
            const auto idx = static_cast<std::uint32_t>(i);
            if (impossible && o_.raw) {
                Bytes f = sim::RawProbeRecordFrame(r, idx);
                f[32] = 0x13;  // month 13
                // The check byte is recomputed after the change, so the frame passes its check and
                // only its contents are impossible.
                f.back() = XorCheck(f.data() + 5, f.size() - 6);
                return f;
            }
            if (impossible) r.inc = 2.06e11f;
            return o_.raw ? sim::RawProbeRecordFrame(r, idx) : sim::ProcessedProbeRecordFrame(r, idx);
        });
    }

    void SendSyncHistory() {
        const auto& records = survey_.sync;
        const Bytes header = sim::HistoryHeader(kReplyFromSync, static_cast<std::uint32_t>(records.size()));
        SendHistory(records.size(), header, syncRuns_++ == 0, [&](std::size_t i, bool impossible) {
            SyncRecord r = records[i];
            if (impossible) r.hole = -32767;
            return sim::SyncRecordFrame(r, static_cast<std::uint16_t>(i));
        });
    }

    // The header, then every record not left out, with the faults asked for.
    template <typename MakeFrame>
    void SendHistory(std::size_t count, const Bytes& header, bool firstTime, MakeFrame frame) {
        // headerDamaged_ is shared by both instruments, so only the first header of the whole run
        // is broken; later headers are whole.
        if (o_.damageHeader && !headerDamaged_) {
            Bytes broken = header;
            broken.back() ^= 0x10;
            Send(broken);
            headerDamaged_ = true;
        } else {
            Send(header);
        }
        long sent = 0;
        if (o_.hangupAfter == 0) {  // gone right after the header
            out_.push_back(Chunk{{}, {}, true});
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const long n = static_cast<long>(i);
            // Dropped records are not sent, not counted toward --stray-header or --hangup-after,
            // and get no impossible copy.
            if (o_.drop.count(n) || (firstTime && o_.dropOnce.count(n))) continue;
            // The impossible copy goes in front of every K-th record by index: with K = 3, records
            // 2, 5, 8 and so on.
            if (o_.impossible > 0 && (n + 1) % o_.impossible == 0) Send(frame(i, true));
            // Only the real record goes through SendRecord, so --collide and --corrupt touch it
            // and not the impossible copy.
            SendRecord(frame(i, false));
            ++sent;
            // The header is repeated once, when exactly K records have been sent.
            if (o_.strayHeader > 0 && sent == o_.strayHeader) Send(header);
            // hangupAfter is -1 when not asked for, so this never matches then; the hang-up chunk
            // is queued after this record's bytes.
            if (sent == o_.hangupAfter) {
                out_.push_back(Chunk{{}, {}, true});
                return;
            }
        }
    }

    // Two bit errors at one bit position of two data bytes: the XOR check cannot see them.
    void Collide(Bytes& frame) {
        // Data bytes run from offset 9 up to the byte before the check byte.
        const std::size_t first = 9, last = frame.size() - 2;  // data bytes
        // Frames with fewer than two data bytes are left whole.
        if (last <= first) return;
        const std::size_t a = first + bitRandom_() % (last - first + 1);
        // b is drawn from one position fewer and moved up past a, so it is never equal to a. With
        // data bytes 9..18 and a = 12, a draw of 14 becomes b = 15.
        std::size_t b = first + bitRandom_() % (last - first);
        if (b >= a) ++b;
        const auto bit = static_cast<std::uint8_t>(1u << (bitRandom_() % 8));
        frame[a] ^= bit;
        frame[b] ^= bit;
    }

    void SendRecord(const Bytes& sent) {
        Bytes frame = sent;
        // About one record in K is collided, chosen by bitRandom_.
        if (o_.collide > 0 && bitRandom_() % static_cast<unsigned long>(o_.collide) == 0) Collide(frame);
        ++records_;
        // records_ counts every record sent over the run, across both instruments and all
        // requests.
        if (o_.corrupt > 0 && records_ % o_.corrupt == 0) {
            Bytes broken = frame;
            // The kind of break alternates. With K = 4, record 4 (4/4 = 1, odd) gets a wrong check
            // byte and record 8 (8/4 = 2, even) gets a copy cut to half its length.
            if (records_ / o_.corrupt % 2)
                broken.back() ^= 0x5A;  // wrong check byte
            else
                broken.resize(broken.size() / 2);  // cut short
            Send(broken);
        }
        Send(frame);
    }

    // Queues one frame, with noise in front when asked, cut into writes.
    void Send(const Bytes& frame, Clock::time_point notBefore = {}) {
        Bytes bytes;
        // frames_ counts only while noise is on; with --noise-every 3, the 3rd, 6th and 9th frames
        // get noise.
        if (o_.noise > 0 && ++frames_ % o_.noiseEvery == 0) {
            for (int i = 0; i < o_.noise; ++i) bytes.push_back(static_cast<std::uint8_t>(random_()));
        }
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        // Bit errors can fall on noise bytes as well as on frame bytes.
        if (o_.bitErrors > 0) {
            std::uniform_real_distribution<double> chance(0.0, 1.0);
            for (std::uint8_t& b : bytes) {
                if (chance(bitRandom_) < o_.bitErrors) b ^= static_cast<std::uint8_t>(1u << (bitRandom_() % 8));
            }
        }
        // Merging happens only with no split, no pacing and no delay, and only onto an undated,
        // non-hang-up last chunk, so timing faults keep their chunks apart.
        if (o_.split == 0 && !o_.pace && notBefore == Clock::time_point{} && !out_.empty() &&
            out_.back().due == Clock::time_point{} && !out_.back().hangup && out_.back().bytes.size() < kCoalesce) {
            // Back-to-back frames go out in large writes, as a driver would pass them on.
            out_.back().bytes.insert(out_.back().bytes.end(), bytes.begin(), bytes.end());
            return;
        }
        std::size_t piece = bytes.size();
        if (o_.split > 0) piece = static_cast<std::size_t>(o_.split);
        // Paced output is cut into writes of at most 16 bytes, so the line time is spread over the
        // frame.
        if (o_.pace) piece = std::min<std::size_t>(piece, 16);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // Only the first piece carries notBefore; the rest follow it in queue order.
            Chunk c{Bytes(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + piece)), notBefore};
            if (o_.pace) c.due = LineTimeOf(c.bytes.size(), notBefore);
            notBefore = {};
            out_.push_back(std::move(c));
        }
    }

    // Paced output: when the last of `n` more bytes has crossed the line. The line
    // clock runs on from the previous write's schedule, not from when that write
    // actually happened, so that wake-up delays do not add up.
    Clock::time_point LineTimeOf(std::size_t n, Clock::time_point notBefore) {
        lineFree_ = std::max({lineFree_, Clock::now(), notBefore});
        // For example, at 9600 baud, 16 bytes take 160 bit times, about 16.7 ms.
        lineFree_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(n * 10.0 / o_.baud));
        return lineFree_;
    }

    // Writes what is due.
    void WriteDue() {
        // Chunks are written in queue order, so one that is not yet due holds back all behind it.
        while (!out_.empty()) {
            Chunk& c = out_.front();
            const auto now = Clock::now();
            if (c.due > now) return;
            if (c.hangup && c.due == Clock::time_point{}) {
                // What was written gets a moment to be read (a terminal's hang-up
                // drops what is still queued), so the far end knows what arrived.
                c.due = now + std::chrono::milliseconds(300);
                // The chunk now has a future due time, so the next pass returns and leaves room
                // for the far end to read.
                continue;
            }
            if (c.hangup) {
                // As a pulled cable or a switched-off instrument: the far end sees the
                // line hang up.
                ::close(master_);
                hungUp_ = true;
                // Ends Run's loop as a signal would; out_ is dropped since nothing more can be
                // written.
                g_stop = 1;
                out_.clear();
                return;
            }
            // Between pieces of split output, a 2 ms gap is inserted: the undated chunk after a
            // completed write gets a due time and wroteSplit_ is reset, so a later pass writes it.
            if (!o_.pace && o_.split > 0 && c.due == Clock::time_point{} && wroteSplit_) {
                c.due = now + std::chrono::milliseconds(2);
                wroteSplit_ = false;
                continue;
            }
            const ssize_t n = ::write(master_, c.bytes.data(), c.bytes.size());
            // The master is non-blocking, so a full queue gives -1 instead of blocking.
            if (n < 0) return;  // the terminal's queue is full: wait for POLLOUT
            if (static_cast<std::size_t>(n) < c.bytes.size()) {
                // After a partial write, the rest stays at the front of the queue for the next
                // pass.
                c.bytes.erase(c.bytes.begin(), c.bytes.begin() + n);
                return;
            }
            out_.pop_front();
            wroteSplit_ = true;
        }
    }

    CalendarTime ClockNow() const {
        const auto now = LocalNow();
        // Without a local time, the default CalendarTime is reported.
        if (!now) return {};
        // The offset left by the last SetClock, in days, is added so the instrument's clock runs
        // on from the time it was set.
        const OleTime t{OleTimeFromCalendar(*now).dt + clockOffsetDays_, kTimeValid};
        // If the shifted time cannot be converted, the unshifted local time is reported.
        return CalendarFromOleTime(t).value_or(*now);
    }

    void SetClock(const Bytes& f) {
        const OleTime set = OleTimeFromBcd(f[13], f[14], f[15], f[16], f[17], f[18]);
        const auto now = LocalNow();
        // An invalid time, or no local time, leaves the offset as it was.
        if (set.status != kTimeValid || !now) return;
        // The difference is stored rather than the time; for example, a clock set one hour ahead
        // gives an offset of 1/24 day.
        clockOffsetDays_ = set.dt - OleTimeFromCalendar(*now).dt;
    }

    const Options& o_;
    sim::SimSurvey survey_;
    int master_;
    ProbeCalibration table_;
    std::minstd_rand random_;
    std::mt19937 bitRandom_;
    // Counts of history and table requests, used to pick out the first request for the once-only
    // faults.
    int probeRuns_ = 0, syncRuns_ = 0, tableRuns_ = 0;
    bool headerDamaged_ = false;
    bool hungUp_ = false;
    // Received bytes not yet parsed into a command.
    Bytes in_;
    // Chunks waiting to be written, oldest first.
    std::deque<Chunk> out_;
    // When the paced line is next free.
    Clock::time_point lineFree_{};
    bool wroteSplit_ = false;
    // records_ drives --corrupt and frames_ drives --noise-every.
    long records_ = 0, frames_ = 0;
    int tick_ = 0;
    double clockOffsetDays_ = 0;
};

// A pseudo-terminal in raw mode; its far end is held open here as well, so that the
// line survives clients coming and going.
int OpenPseudoTerminal(std::string& slaveName, int& slave) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // grantpt and unlockpt must succeed before ptsname gives a name that can be opened.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
    slaveName = ::ptsname(master);
    slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) return -1;
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B9600);
    ::tcsetattr(slave, TCSANOW, &t);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering makes each printed line reach a reader on a pipe at once; the first line
    // names the device.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const LanguageArgument lang = TakeLanguageArgument(argc, argv);
    if (!lang.ok()) {
        std::fprintf(stderr, "sondara-sim: --lang takes zh or en\n");
        return 2;
    }
    // No saved setting is passed here, so --lang or the system locale decides.
    UseLanguage(ChooseLanguage(lang.language, std::nullopt, QLocale::system()));
    const Options o = ParseOptions(argc, argv);
    sim::SimSurvey survey;
    try {
        // A JSON file takes precedence over --stream, which takes precedence over generated
        // records. A load or generation that throws ends the program with status 1.
        survey = !o.json.empty() ? sim::LoadJsonSurvey(o.json)
                 : o.stream      ? sim::GenerateStreamSurvey(o.streamOptions).records
                                 : sim::GenerateSurvey(o.probeRecords, o.syncRecords, o.holes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sondara-sim: %s\n", e.what());
        return 1;
    }
    std::string device;
    int slave = -1;
    const int master = OpenPseudoTerminal(device, slave);
    if (master < 0) {
        std::fprintf(stderr, "sondara-sim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Both signals only set g_stop, so Run returns and the port link is still removed. SIGPIPE is
    // ignored, so a write to a closed line fails instead of ending the process.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // The port is registered before anything is printed: whoever reads the first
    // line may open it at once.
    const bool linked = o.link && WritePortLink(o.portDir, o.com, device, static_cast<long>(::getpid()));
    // Names the instruments played, for the start-up line.
    const char* who = o.probe && o.sync ? "probe and synchronizer" : o.probe ? "probe" : "synchronizer";
    std::printf("sondara-sim: %s on %s (%zu probe records, %zu synchronizer records%s%s)\n", who, device.c_str(),
                survey.probe.size(), survey.sync.size(), o.raw ? ", raw" : "", o.pace ? ", paced" : "");
    if (linked)
        std::printf("sondara-sim: reachable as COM%d (串口%d): %s/COM%d -> %s\n", o.com, o.com, o.portDir.c_str(),
                    o.com, device.c_str());
    else if (o.link)
        std::fprintf(stderr, "sondara-sim: cannot register COM%d in %s; use %s\n", o.com, o.portDir.c_str(),
                     device.c_str());
    Simulator sim(o, std::move(survey), master);
    const int status = sim.Run();
    if (linked) RemovePortLink(o.portDir, o.com);
    ::close(slave);
    // After a hang-up, WriteDue has already closed master.
    if (!sim.hungUp()) ::close(master);
    return status;
}
