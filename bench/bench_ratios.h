#pragma once
// The figures a benchmark program is judged by: ratios between benchmarks of the same
// run, each side the median of its repetitions (--benchmark_repetitions=N; a single
// repetition is its own median), so that neither a lucky nor an unlucky last run
// decides. Printed after the usual table, one tab-separated line each:
//   ratio <TAB> title <TAB> value <TAB> goal <TAB> met | missed | -
// which tools/bench.sh collects from every program.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace sondara::bench {

struct BenchRatio {
    std::string title;
    // A benchmark's name with its arguments ("BM_Open/1"): the median of its real time
    // per iteration. "BM_Name:counter" takes the median of that counter instead.
    std::string numerator;
    // The same for the baseline; empty when the numerator stands alone, in milliseconds.
    std::string denominator;
    double goal = 0;  // the most the figure may be; 0 when it has none
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<BenchRatio> ratios) : ratios_(std::move(ratios)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The median of a name as BenchRatio takes it (seconds for a time), or a negative
    // number when that benchmark did not run.
    double Median(const std::string& name) const;

private:
    std::vector<BenchRatio> ratios_;
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> reportedMedians_;  // when only aggregates are reported
};

// Initializes Google Benchmark, runs what the command line selects and prints the ratios.
int RunWithRatios(int argc, char** argv, std::vector<BenchRatio> ratios);

}  // namespace sondara::bench
