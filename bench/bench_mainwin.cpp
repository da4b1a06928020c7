// Opening a survey of a million probe records in the main window and painting the
// first screen of the table, against loading the same file without a window; and a
// value corrected as an undoable step (and undone) in that survey, against the one
// trajectory pass the correction calls for.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

#include "bench_ratios.h"
#include "core/survey_pipeline.h"
#include "io/survey_file.h"
#include "tests/support/recorded_messages.h"
#include "ui/commands/survey_commands.h"
#include "ui/common/document.h"
#include "ui/mainwindow/main_frame.h"
#include "ui/mainwindow/quality_status.h"
#include "ui/table/tiltora_view.h"

namespace {

constexpr int kRecords = 1'000'000;
constexpr int kHoles = 10;

// A million probe records, and the same records assembled into ten computed holes.
sondara::SurveyStore MillionRecordSurvey() {
    sondara::SurveyStore store;
    store.m_probeRecords.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        sondara::ProbeRecord r;
        r.idx = i;
        r.flag = (i % 4 == 0) ? 3 : 0;
        r.inc = -5.0f + 0.25f * float(i % 40);
        r.azi = 120.0f + 0.5f * float(i % 60);
        r.tmp = 21.5f;
        r.GT = 1.0f;
        r.MT = 0.5f;
        r.volt = 3.6f;
        r.depth = 1.5f * float(i % (kRecords / kHoles) / 4);
        r.time = {45352.0 + i / 86400.0, sondara::kTimeValid};
        store.m_probeRecords.push_back(r);
    }
    for (int h = 0; h < kHoles; ++h) {
        sondara::HoleSurvey hole;
        hole.name = u"K" + std::u16string(1, char16_t(u'0' + h));
        hole.pbLen = 1.5f;
        const auto first = store.m_probeRecords.begin() + h * (kRecords / kHoles);
        hole.records.assign(first, first + kRecords / kHoles);
        store.m_holes.push_back(std::move(hole));
    }
    return store;
}

const std::string& SurveyPath() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = (dir.path() + "/million.bhx").toStdString();
        if (!sondara::SaveSurveyFile(MillionRecordSurvey(), p)) std::fprintf(stderr, "cannot save %s\n", p.c_str());
        return p;
    }();
    return path;
}

void BM_LoadFileWithoutWindow(benchmark::State& state) {
    const std::string& path = SurveyPath();
    sondara::SurveyStore store;
    for (auto _ : state) {
        // What the window holds while it opens: the survey open before stays alive
        // (to come back to should the file be refused) until the new one has loaded.
        const sondara::SurveyStore previous = std::move(store);
        store = sondara::SurveyStore{};
        if (!sondara::OpenSurveyFiles(store, {path})) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.m_holes.data());
    }
}
BENCHMARK(BM_LoadFileWithoutWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OpenFileAndShowFirstScreen(benchmark::State& state) {
    const QString path = QString::fromStdString(SurveyPath());
    SurveyDocument document;
    CMainFrame frame(document, {false, false, QDir::tempPath() + "/sondara-bench-settings.ini"});
    frame.resize(1200, 800);
    frame.show();
    QApplication::processEvents();
    for (auto _ : state) {
        frame.OpenPaths({path});
        frame.view().viewport()->repaint();  // the first screen, painted now
    }
    state.counters["rows"] = frame.view().model().rowCount();
}
BENCHMARK(BM_OpenFileAndShowFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The million records in ten holes with parameters, computed.
void ComputedSurvey(sondara::SurveyStore& store) {
    store = MillionRecordSurvey();
    sondara::Recompute(store, sondara::SurveyChange::ParamsSaved);
}

// The computed survey as a file: its inclination steps a degree from station to
// station, so the quality checks flag a dogleg at nearly every station.
const std::string& FlaggedSurveyPath() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = (dir.path() + "/flagged.bhx").toStdString();
        sondara::SurveyStore store;
        ComputedSurvey(store);
        if (!sondara::SaveSurveyFile(store, p)) std::fprintf(stderr, "cannot save %s\n", p.c_str());
        return p;
    }();
    return path;
}

void BM_LoadFlaggedWithoutWindow(benchmark::State& state) {
    const std::string& path = FlaggedSurveyPath();
    for (auto _ : state) {
        sondara::SurveyStore store;
        if (!sondara::OpenSurveyFiles(store, {path})) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.m_holes.data());
    }
}
BENCHMARK(BM_LoadFlaggedWithoutWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Opened in the window: the first screen painted, then the quality checks and the
// findings they list, until the window is idle again.
void BM_OpenFlaggedUntilIdle(benchmark::State& state) {
    const QString path = QString::fromStdString(FlaggedSurveyPath());
    SurveyDocument document;
    CMainFrame frame(document, {false, false, QDir::tempPath() + "/sondara-bench-settings.ini"});
    frame.resize(1200, 800);
    frame.show();
    QApplication::processEvents();
    auto* quality = frame.statusBar()->findChild<QualityStatus*>();
    bool checked = false;
    QObject::connect(quality, &QualityStatus::checked, [&checked] { checked = true; });
    for (auto _ : state) {
        checked = false;
        frame.OpenPaths({path});
        frame.view().viewport()->repaint();
        // The checks run once the load's events are through; then what they found shows.
        while (!checked) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        frame.repaint();
    }
    state.counters["rows"] = frame.view().model().rowCount();
}
BENCHMARK(BM_OpenFlaggedUntilIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TrajectoryPassAlone(benchmark::State& state) {
    sondara::SurveyStore store;
    ComputedSurvey(store);
    for (auto _ : state) sondara::Recompute(store, sondara::SurveyChange::StationCorrected);
}
BENCHMARK(BM_TrajectoryPassAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A value typed into the last station of a hole, and Ctrl+Z: the step keeps only the
// hole that changed, but finds it by comparing every hole with a copy.
void BM_CorrectionStepAndUndo(benchmark::State& state) {
    SurveyDocument document;
    ComputedSurvey(document.store());
    const int hole = 3;
    const int record = int(document.store().m_holes[hole].records.size()) - 4;
    for (auto _ : state) {
        document.undoStack().push(
            survey_commands::CorrectValue(document, hole, record, SurveyTableModel::kAziColumn, 10, "10"));
        document.undoStack().undo();
    }
}
BENCHMARK(BM_CorrectionStepAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    sondara::RecordedMessages quiet;
    return sondara::bench::RunWithRatios(
        argc, argv,
        {{"open in the window and paint / load alone", "BM_OpenFileAndShowFirstScreen", "BM_LoadFileWithoutWindow", 0},
         {"a flagged survey opened until the window is idle / load alone", "BM_OpenFlaggedUntilIdle",
          "BM_LoadFlaggedWithoutWindow", 1.2},
         {"a correction as an undoable step, and its undo / the trajectory pass alone", "BM_CorrectionStepAndUndo",
          "BM_TrajectoryPassAlone", 0}});
}
