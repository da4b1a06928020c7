// Probe downloads over a pseudo-terminal against sondara-sim.
//
// Paced: 500 processed records at 9600 baud; the download's time against the line
// time of every byte the probe sends on a clean line (the calibration table twice,
// as it is confirmed by a second read, the header and the records: bytes × 10 /
// 9600 s), reported as `ratio`. The same at one bit error in 1,000 bytes, with the
// confirming reads and fill-ins, against the clean line time (`ratio_to_clean`).
// Unpaced: 100,000 records as fast as the terminal carries them, every record
// checked to have arrived; throughput in MB/s, and the ratio (printed at the end, from
// the medians of the repetitions) against the same bytes merely drained from the
// same terminal in the same run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <optional>
#include <variant>

#include "bench_ratios.h"
#include "device/frames.h"
#include "device/instrument_line.h"
#include "sim_survey.h"
#include "tests/support/recorded_messages.h"

namespace {

using namespace sondara;

constexpr std::size_t kHeaderBytes = 14, kCalibrationBytes = 32 * 44, kRecordBytes = 53;

class Sim {
public:
    explicit Sim(QStringList args) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(SONDARA_SIM_PATH, QStringList{"--no-link", "--role", "probe"} + args);
        while (device_.empty() && process_.waitForReadyRead(10000)) {
            const auto m = QRegularExpression("(/dev/pts/\\d+)").match(QString::fromUtf8(process_.readAll()));
            if (m.hasMatch()) device_ = m.captured(1).toStdString();
        }
    }
    ~Sim() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    const std::string& device() const { return device_; }

private:
    QProcess process_;
    std::string device_;
};

// One full probe download (calibration, then history); seconds, or -1 on failure.
double Download(const std::string& device, std::size_t records) {
    SurveyStore store;
    InstrumentLine line(store);
    if (!line.link().OpenDevice(device)) return -1;
    bool complete = false, finished = false;
    QObject::connect(&line, &InstrumentLine::deviceEvent, [&](const DeviceEvent& e) {
        if (const auto* d = std::get_if<DownloadFinished>(&e)) {
            finished = true;
            complete = d->complete();
        }
    });
    QElapsedTimer clock;
    clock.start();
    line.session().probe().StartHistoryDownload();
    if (!line.RunUntil([&] { return finished; }, 600000) || !complete) return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    return store.m_probeRecords.size() == records ? seconds : -1;
}

void BM_PacedDownload500(benchmark::State& state) {
    constexpr std::size_t kRecords = 500;
    Sim sim({"--pace", "--probe-records", QString::number(kRecords)});
    const double lineSeconds = (2 * kCalibrationBytes + kHeaderBytes + kRecords * kRecordBytes) * 10.0 / 9600.0;
    double total = 0;
    for (auto _ : state) {
        const double s = Download(sim.device(), kRecords);
        if (s < 0) {
            state.SkipWithError("download failed");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["line_s"] = lineSeconds;
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / lineSeconds;
}
BENCHMARK(BM_PacedDownload500)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

constexpr std::size_t kManyRecords = 100000;

// Baseline: the same history bytes read off the terminal and thrown away.
void BM_DrainHistory100k(benchmark::State& state) {
    Sim sim({"--probe-records", QString::number(kManyRecords)});
    const std::size_t bytes = kHeaderBytes + kManyRecords * kRecordBytes;
    for (auto _ : state) {
        SerialLink link;
        if (!link.OpenDevice(sim.device())) {
            state.SkipWithError("cannot open");
            return;
        }
        std::size_t got = 0;
        QObject::connect(&link, &SerialLink::dataReceived, [&] { got += link.ReadAll().size(); });
        const Bytes command = HexTextToBytes(CommandText(Instrument::Probe, DeviceCommand::ReadHistory));
        QElapsedTimer clock;
        clock.start();
        link.WriteBytes(command.data(), static_cast<int>(command.size()));
        while (got < bytes && clock.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_DrainHistory100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UnpacedDownload100k(benchmark::State& state) {
    Sim sim({"--probe-records", QString::number(kManyRecords)});
    const std::size_t bytes = kCalibrationBytes + kHeaderBytes + kManyRecords * kRecordBytes;
    double total = 0;
    for (auto _ : state) {
        const double s = Download(sim.device(), kManyRecords);
        if (s < 0) {
            state.SkipWithError("records lost or download incomplete");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["MB_per_s"] = bytes / seconds / 1e6;
}
BENCHMARK(BM_UnpacedDownload100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One bit error in 1,000 bytes on the paced line: the whole download, with its
// confirming reads, against the clean line time of the same records. Each repetition
// takes the next seed (1, 2, 3, ...), so the median over repetitions is over lines,
// and the ratio printed at the end is against the clean paced download's median.
void BM_PacedNoisyDownload500(benchmark::State& state) {
    constexpr std::size_t kRecords = 500;
    static int seed = 0;
    ++seed;
    Sim sim({"--pace", "--probe-records", QString::number(kRecords), "--bit-errors", "0.001", "--seed",
             QString::number(seed)});
    const double lineSeconds = (2 * kCalibrationBytes + kHeaderBytes + kRecords * kRecordBytes) * 10.0 / 9600.0;
    for (auto _ : state) {
        SurveyStore store;
        InstrumentLine line(store);
        if (!line.link().OpenDevice(sim.device())) {
            state.SkipWithError("cannot open");
            return;
        }
        std::optional<DownloadFinished> done;
        QObject::connect(&line, &InstrumentLine::deviceEvent, [&](const DeviceEvent& e) {
            if (const auto* d = std::get_if<DownloadFinished>(&e)) done = *d;
        });
        RecordedMessages quiet;
        QElapsedTimer clock;
        clock.start();
        line.session().probe().StartHistoryDownload();
        line.RunUntil([&] { return done.has_value(); }, 600000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["seed"] = seed;
        state.counters["ratio_to_clean"] = seconds / lineSeconds;
        state.counters["reads"] = done ? done->reads : 0;
        state.counters["stored"] = done ? done->stored : 0;
        state.counters["unconfirmed"] = done ? done->unconfirmedCount : 0;
    }
}
BENCHMARK(BM_PacedNoisyDownload500)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// A bad cable: one bit error per `rate` bytes (some frames fail their check and are
// lost, a few pass it with two errors that cancel). One row per instrument, rate and
// seed: what was announced, stored, named unconfirmed and missing by the first
// download (its confirming reads included), stored wrong in the end (must be 0),
// and how many downloads it took to complete by filling in.
void BM_BitErrors(benchmark::State& state) {
    const bool probe = state.range(0) == 0;
    const double rate = 1.0 / static_cast<double>(state.range(1));
    const int seed = static_cast<int>(state.range(2));
    constexpr int kRecords = 2000;
    Sim sim({"--role", probe ? "probe" : "sync", "--records", QString::number(kRecords), "--bit-errors",
             QString::number(rate), "--seed", QString::number(seed)});
    const sim::SimSurvey want = sim::GenerateSurvey(kRecords, kRecords, 3);
    // Records stored in the end that are not what the simulator served.
    auto wrongStored = [&](const SurveyStore& store) {
        int wrong = 0;
        if (probe) {
            for (const ProbeRecord& got : store.m_probeRecords) {
                if (got.idx < 0 || got.idx >= kRecords) {
                    ++wrong;
                    continue;
                }
                ProbeRecord expected = want.probe[static_cast<std::size_t>(got.idx)];
                expected.volt = 0;
                expected.idx = got.idx;
                wrong += std::memcmp(&got, &expected, sizeof got) != 0;
            }
        } else {
            std::size_t at = 0;
            for (const SyncRecord& got : store.m_syncRecords) {
                while (at < want.sync.size() && std::memcmp(&want.sync[at], &got, sizeof got) != 0) ++at;
                if (at == want.sync.size()) {
                    ++wrong;
                    at = 0;
                } else {
                    ++at;
                }
            }
        }
        return wrong;
    };
    for (auto _ : state) {
        SurveyStore store;
        InstrumentLine line(store);
        if (!line.link().OpenDevice(sim.device())) {
            state.SkipWithError("cannot open");
            return;
        }
        int finished = 0, failed = 0, wrong = 0;
        std::optional<DownloadFinished> first, last;
        QObject::connect(&line, &InstrumentLine::deviceEvent, [&](const DeviceEvent& e) {
            if (const auto* d = std::get_if<DownloadFinished>(&e)) {
                ++finished;
                if (!first) first = *d;
                last = *d;
                wrong = std::max(wrong, wrongStored(store));
            } else if (std::holds_alternative<Failed>(e) || std::holds_alternative<CalibrationRefused>(e)) {
                ++failed;
            }
        });
        RecordedMessages quiet;
        int downloads = 0;
        while ((!last || !last->complete()) && downloads < 20) {
            const int before = finished + failed;
            if (probe)
                line.session().probe().StartHistoryDownload(downloads > 0);
            else
                line.session().sync().StartHistoryDownload(downloads > 0);
            ++downloads;
            // A lost calibration block or header stalls or times out that attempt.
            if (!line.RunUntil([&] { return finished + failed > before; }, 30000)) line.session().CancelDownload();
        }
        state.counters["announced"] = first ? first->announced : 0;
        state.counters["stored_first"] = first ? first->stored : 0;
        state.counters["unconfirmed_first"] = first ? first->unconfirmedCount : 0;
        state.counters["missing_named"] = first ? first->missingCount : 0;
        state.counters["reads_first"] = first ? first->reads : 0;
        state.counters["named_ok"] = first && first->stored + first->skipped + first->missingCount == first->announced;
        state.counters["wrong_stored"] = wrong;
        state.counters["downloads"] = downloads;
        state.counters["complete"] = last && last->complete();
    }
}
BENCHMARK(BM_BitErrors)
    ->ArgsProduct({{0, 1}, {1000, 333}, {1, 2, 3}})
    ->ArgNames({"probe0_sync1", "rate_1_in", "seed"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return sondara::bench::RunWithRatios(
        argc, argv,
        {
            {"paced download of 500 records / line time", "BM_PacedDownload500:ratio", "", 0},
            {"paced download at 1 bit error in 1,000 bytes / clean paced download", "BM_PacedNoisyDownload500",
             "BM_PacedDownload500", 1.5},
            {"unpaced download of 100,000 records / drain", "BM_UnpacedDownload100k", "BM_DrainHistory100k", 0},
        });
}
