// Seam coverage of a 100-hole site (2,000 stations each, R = 5 m) and the plan that
// shows it, against the plain plan of the same holes in the same run (report the
// ratios, not the times).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/coverage.h"
#include "painting_bench.h"
#include "ui/drillsite/site_views.h"

namespace {

constexpr int kHoles = 100, kStations = 2000;
const QRectF kArea(0, 0, 1600, 1200);

// Parallel drainage holes 8 m apart along a panel, one station a metre, each
// wandering a little and leaving the seam for a stretch now and then; the control
// area is the panel.
const sondara::SurveyStore& Store() {
    static const sondara::SurveyStore store = [] {
        sondara::SurveyStore s;
        for (int h = 0; h < kHoles; ++h) {
            sondara::HoleSurvey hole;
            hole.name = u"K" + std::u16string(1, char16_t(u'0' + h % 10));
            hole.e0 = 39500000;
            hole.n0 = 4200000 + 8.0 * h;
            for (int k = 1; k <= kStations; ++k) {
                sondara::ProbeRecord r;
                r.flag = sondara::kSampled | sondara::kStation;
                r.depth = float(k);
                r.x = hole.e0 + k;
                r.y = hole.n0 + 2 * std::sin(k / 150.0 + h);
                r.z = -400;
                if (k % 500 == 0) r.mark = sondara::kMarkRock;
                if (k % 500 == 40) r.mark = sondara::kMarkCoal;
                hole.records.push_back(r);
            }
            s.m_holes.push_back(std::move(hole));
        }
        s.m_settings.drainage.radius = 5;
        s.m_settings.drainage.controlArea = {
            {39500000, 4199990}, {39502000, 4199990}, {39502000, 4200800}, {39500000, 4200800}};
        return s;
    }();
    return store;
}

const DrillSite& PlainSite() {
    static const DrillSite site = [] {
        DrillSite s = SiteFromSurvey(Store());
        s.coverage.reset();
        s.controlArea.clear();
        return s;
    }();
    return site;
}

template <class Paint>
void PaintLoop(benchmark::State& state, Paint paint) {
    PaintIntoWhitePicture(state, kArea.size().toSize(), paint);
}

// The plan without coverage: the reference.
void BM_PlanPlain(benchmark::State& state) {
    PaintLoop(state, [&](QPainter& p) { PaintSiteView(p, SiteViewKind::Plan, kArea, PlainSite(), {}); });
}

// The coverage computed (what opening the site does once).
void BM_Coverage(benchmark::State& state) {
    for (auto _ : state) {
        const sondara::SeamCoverage c = sondara::ComputeCoverage(Store(), Store().m_settings.drainage);
        benchmark::DoNotOptimize(c.blindArea);
    }
}

// A repaint of the plan with its coverage (computed beforehand, as the window keeps it).
void BM_PlanWithCoverage(benchmark::State& state) {
    static const DrillSite site = SiteFromSurvey(Store());
    PaintLoop(state, [&](QPainter& p) { PaintSiteView(p, SiteViewKind::Plan, kArea, site, {}); });
}

BENCHMARK(BM_PlanPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanWithCoverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coverage)->Unit(benchmark::kMillisecond);

}  // namespace

// The coverage and its repaint against the plain plan of the same holes: the goal is
// the coverage computed once and painted once within ten plain plans.
std::vector<sondara::bench::BenchRatio> PaintingRatios() {
    return {
        {"plan with coverage / plain plan", "BM_PlanWithCoverage", "BM_PlanPlain", 0},
        {"coverage computed / plain plan", "BM_Coverage", "BM_PlanPlain", 0},
    };
}
