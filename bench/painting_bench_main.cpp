// The entry point of the benchmarks that paint: a Qt application (offscreen unless told
// otherwise) with the program's font substitutions, so they draw what the window draws.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_ratios.h"
#include "ui/common/fonts.h"

// Each painting benchmark program names its ratios.
std::vector<sondara::bench::BenchRatio> PaintingRatios();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    return sondara::bench::RunWithRatios(argc, argv, PaintingRatios());
}
