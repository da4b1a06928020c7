// Hole assembly on a realistic run: 200,000 probe samples 2 s apart and 4,000
// synchronizer records (one per rod) over 40 holes. The fast assembly against the
// plain scan, after checking that both give the same holes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "bench_ratios.h"
#include "core/assembly.h"
#include "tests/support/assembly_reference.h"

namespace {

using namespace sondara;

// Builds the run once, on first call, and runs both assemblies on copies before any timing; if
// their holes differ, the program exits with status 1, so no benchmark reports figures for an
// assembly that is wrong.
const SurveyStore& RealisticRun() {
    static const SurveyStore store = [] {
        SurveyStore s;
        constexpr double kDay = 45352.0;
        constexpr int kSamples = 200000, kHoles = 40, kRodsPerHole = 100;
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> angle(-2, 2);
        for (int i = 0; i < kSamples; ++i) {
            ProbeRecord r;
            r.idx = i;
            r.inc = static_cast<float>(10 + angle(rng));
            r.azi = static_cast<float>(95 + angle(rng));
            // Times are in days, so each step adds 2 s: sample 50 sits at 100 s after the start of
            // the day.
            r.time = {kDay + i * 2.0 / 86400.0, kTimeValid};
            s.m_probeRecords.push_back(r);
        }
        // A rod every 100 s; the probe sample 1 s later pairs with it.
        for (int k = 0; k < kHoles * kRodsPerHole; ++k) {
            SyncRecord r;
            r.idx = k;
            r.flag = 3;
            // Integer division puts rods 0 to 99 in hole 1 and rod 3999 in hole 40.
            r.hole = 1 + k / kRodsPerHole;
            // Rod 0 falls at 99 s, and sample 50, at 100 s, is the one that follows it.
            r.time = {kDay + (k * 100.0 + 99.0) / 86400.0, kTimeValid};
            s.m_syncRecords.push_back(r);
        }
        // The checks run on copies, so the store returned below has no holes and both benchmarks
        // start from the same input.
        SurveyStore fast = s, reference = s;
        AssembleHoles(fast);
        AssembleHolesReference(reference);
        bool same = fast.m_holes.size() == reference.m_holes.size();
        for (std::size_t h = 0; same && h < fast.m_holes.size(); ++h) {
            const auto& a = fast.m_holes[h].records;
            const auto& b = reference.m_holes[h].records;
            // The records are compared byte for byte, so any field that differs in any record
            // fails the check.
            same = a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ProbeRecord)) == 0;
        }
        if (!same) {
            std::fprintf(stderr, "fast and reference assembly differ\n");
            std::exit(1);
        }
        std::fprintf(stderr, "%zu holes, checked equal\n", fast.m_holes.size());
        return s;
    }();
    return store;
}

void BM_AssembleHoles(benchmark::State& state) {
    // Copies the shared store, because the assembly writes into the store it is given.
    SurveyStore store = RealisticRun();
    for (auto _ : state) benchmark::DoNotOptimize(AssembleHoles(store));
}
BENCHMARK(BM_AssembleHoles)->Unit(benchmark::kMillisecond);

void BM_AssembleHolesReference(benchmark::State& state) {
    SurveyStore store = RealisticRun();
    for (auto _ : state) benchmark::DoNotOptimize(AssembleHolesReference(store));
}
// Only two iterations of the plain scan are run.
BENCHMARK(BM_AssembleHolesReference)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return sondara::bench::RunWithRatios(
        argc, argv, {{"assembly / plain scan", "BM_AssembleHoles", "BM_AssembleHolesReference", 0}});
}
