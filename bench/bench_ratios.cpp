/*
 * Gathers each benchmark's real time per iteration and its counters, keyed by name and arguments,
 * while the runs are reported, then prints one ratio line per BenchRatio after the usual table.
 * Median prefers the gathered samples and falls back to a reported median aggregate. Finalize
 * reads only what ReportRuns collected, so it must come after every run.
 */
#include "bench_ratios.h"

#include <algorithm>
#include <cstdio>

namespace sondara::bench {

namespace {

// Builds the key BenchRatio names use: function "BM_Trajectory3D" with args "0" gives
// "BM_Trajectory3D/0".
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run) {
    const auto& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Sorting a copy leaves the samples untouched; for {3,1,4,2} the sorted middle pair gives (2+3)/2
// = 2.5.
double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // A failed run adds nothing, so a ratio relying on it prints no line.
        if (run.error_occurred) continue;
        const std::string key = KeyOf(run);
        if (run.run_type == Run::RT_Aggregate) {
            // Only the median aggregate is kept; mean and stddev rows are dropped.
            if (run.aggregate_name != "median") continue;
            // At least one iteration avoids dividing by zero; the value is seconds per iteration.
            reportedMedians_[key] =
                run.real_accumulated_time / static_cast<double>(std::max<std::int64_t>(run.iterations, 1));
            for (const auto& [counter, value] : run.counters) reportedMedians_[key + ":" + counter] = value.value;
            continue;
        }
        samples_[key].push_back(run.real_accumulated_time /
                                static_cast<double>(std::max<std::int64_t>(run.iterations, 1)));
        for (const auto& [counter, value] : run.counters) samples_[key + ":" + counter].push_back(value.value);
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::Median(const std::string& name) const {
    if (const auto it = samples_.find(name); it != samples_.end() && !it->second.empty()) return MedianOf(it->second);
    if (const auto it = reportedMedians_.find(name); it != reportedMedians_.end()) return it->second;
    return -1;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    // Flushing puts the console table ahead of the ratio lines.
    std::fflush(stdout);
    for (const BenchRatio& r : ratios_) {
        const double top = Median(r.numerator);
        if (top < 0) continue;  // not selected this time
        // A time alone is in milliseconds, a counter alone as it is, a pair a ratio.
        double value = top;
        std::string unit;
        if (!r.denominator.empty()) {
            const double bottom = Median(r.denominator);
            // A missing or zero baseline skips the line rather than dividing by it.
            if (bottom <= 0) continue;
            value = top / bottom;
            unit = "x";
        } else if (r.numerator.find(':') == std::string::npos) {
            // Seconds become milliseconds: 0.0061 s prints as 6.1 ms.
            value = top * 1e3;
            unit = " ms";
        }
        char goal[32] = "-";
        if (r.goal > 0) std::snprintf(goal, sizeof goal, "<= %.2f%s", r.goal, unit.c_str());
        const char* verdict = r.goal <= 0 ? "-" : value <= r.goal ? "met" : "missed";
        std::printf("ratio\t%s\t%.3g%s\t%s\t%s\n", r.title.c_str(), value, unit.c_str(), goal, verdict);
    }
    std::fflush(stdout);
}

int RunWithRatios(int argc, char** argv, std::vector<BenchRatio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace sondara::bench
