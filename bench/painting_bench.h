#pragma once
// What the painting benchmarks share: the ratios each program names (its entry point
// is painting_bench_main.cpp) and the loop that paints a view into a picture.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QSize>
#include <vector>

#include "bench_ratios.h"

// Each painting benchmark program names its ratios.
std::vector<sondara::bench::BenchRatio> PaintingRatios();

// Paints `paint` into a white picture of `size` once per iteration, as the window
// paints a view afresh.
template <class Paint>
void PaintIntoWhitePicture(benchmark::State& state, QSize size, Paint paint) {
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        paint(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
