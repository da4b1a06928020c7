// Load and save of a survey data file with 1,000,000 probe records (88 MB), each
// against the plain baseline measured in the same run: reading the same file into
// memory (the load checks the integrity trailer on the way), and writing the same
// bytes to a new file (with and without fsync, since the save flushes its temporary
// file before renaming it over the target).
//
// Opening a raw download (the probe samples and rod keys of a 40-hole run, no holes:
// the open assembles and computes them) against opening the same survey saved with
// its holes.
//
// The Excel export of 200,000 stations against libxlsxwriter writing the very same
// cells by itself (the floor any export with that library has), and against the
// survey data file of the same stations.
//
// Memory: the JSON import of a 200,000-record survey and the Excel export of
// 1,000,000 stations each run in a child process whose peak resident size above
// its start is the counter "peak_MB"; "ratio" sets it against the JSON file's size.
//
// The ratios are printed at the end, from the medians of the repetitions.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_ratios.h"
#include "core/station_columns.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "io/excel_export.h"
#include "io/json_import.h"
#include "io/survey_file.h"
#include "sim_stream.h"
#include "ui/common/core_texts.h"

namespace {

using namespace sondara;

constexpr int kProbeRecords = 1000000;

// A survey as a long run leaves it: the probe records, and holes already computed
// (so the load takes them as they are).
const SurveyStore& BigSurvey() {
    static const SurveyStore store = [] {
        SurveyStore s;
        s.m_probeRecords.resize(kProbeRecords);
        for (int i = 0; i < kProbeRecords; ++i) {
            s.m_probeRecords[i].idx = i;
            s.m_probeRecords[i].inc = static_cast<float>(i % 90);
            s.m_probeRecords[i].time = {45352.0 + i / 86400.0, kTimeValid};
        }
        s.m_syncRecords.resize(2000);
        s.m_holes.resize(20);
        for (HoleSurvey& h : s.m_holes) {
            h.name.assign(1, u'K');
            h.records.resize(100);
        }
        return s;
    }();
    return store;
}

std::string ScratchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("sondara-bench-") + name)).string();
}

// The saved survey, removed again when the program ends (it is 88 MB).
struct ScratchFile {
    std::string path;
    ~ScratchFile() { std::filesystem::remove(path); }
};

const std::string& BigFile() {
    static const ScratchFile file{ScratchPath("big.bhx")};
    static const bool saved = SaveSurveyFile(BigSurvey(), file.path).ok();
    (void)saved;
    return file.path;
}

void BM_PlainRead(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        struct stat st {};
        ::fstat(::fileno(f), &st);
        std::vector<char> bytes(static_cast<std::size_t>(st.st_size));
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("short read");
        std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_LoadSurveyFile(benchmark::State& state) {
    const std::string& path = BigFile();
    for (auto _ : state) {
        SurveyStore store;
        if (!OpenSurveyFiles(store, {path}).ok() || store.m_probeRecords.size() != kProbeRecords) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(store.m_probeRecords.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void PlainWrite(benchmark::State& state, bool sync) {
    const std::string bytes = SurveyFileBytes(BigSurvey());
    const std::string path = ScratchPath("plain.bhx");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("short write");
        std::fflush(f);
        if (sync) ::fsync(::fileno(f));
        std::fclose(f);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) { PlainWrite(state, false); }
void BM_PlainWriteSynced(benchmark::State& state) { PlainWrite(state, true); }

void BM_SaveSurveyFile(benchmark::State& state) {
    const SurveyStore& store = BigSurvey();
    const std::string path = ScratchPath("saved.bhx");
    for (auto _ : state) {
        if (!SaveSurveyFile(store, path)) state.SkipWithError("save failed");
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SurveyFileBytes(store).size()));
}

// ---- Memory of the JSON import and the Excel export -----------------------------

// A figure of /proc/self/status, in kB.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    }
    return 0;
}

// Runs `work` in a child process; returns how far its resident size rose above
// where it started (MB), or -1 when the work failed.
template <class Work>
double PeakMbInChild(Work work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const long start = StatusKb("VmRSS:");
        const bool ok = work();
        const double peak = ok ? (StatusKb("VmHWM:") - start) / 1024.0 : -1;
        (void)!::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    double peak = -1;
    if (::read(fds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return peak;
}

// A JSON survey of 200,000 probe records and 200,000 synchronizer samples in 20
// holes, written as text straight to the file (so building it costs no memory).
const std::string& JsonFile() {
    static const ScratchFile file{ScratchPath("big.json")};
    static const bool written = [] {
        std::FILE* f = std::fopen(file.path.c_str(), "w");
        constexpr int kRecords = 200000, kHoles = 20;
        std::fprintf(f, "{\"gi\": 4.5, \"probe\": [\n");
        for (int i = 0; i < kRecords; ++i) {
            std::fprintf(f,
                         "%s{\"idx\":%d,\"flag\":0,\"inc\":%.2f,\"azi\":%.2f,\"tmp\":21.5,\"GTF\":12.5,\"MTF\":"
                         "40.25,\"DIP\":52.3,\"GT\":1.0002,\"MT\":0.5487,\"volt\":3.61,\"depth\":0,\"time\":%d,"
                         "\"x\":0,\"y\":0,\"z\":0,\"dx\":0,\"dy\":0,\"dz\":0}\n",
                         i == 0 ? "" : ",", i, 3.0 + (i % 100) * 0.01, 40.0 + (i % 360) * 0.5, 1709251205 + 60 * i);
        }
        std::fprintf(f, "], \"sampler\": [\n");
        for (int h = 0; h < kHoles; ++h) {
            std::fprintf(f,
                         "%s{\"name\":\"K%d\",\"pbLen\":1.5,\"dDip\":3,\"dPos\":45,\"x0\":0,\"y0\":0,\"z0\":0,"
                         "\"e0\":0,\"n0\":0,\"d0\":0,\"samples\":[",
                         h == 0 ? "" : ",", h + 1);
            for (int k = 0; k < kRecords / kHoles; ++k) {
                const int i = h * (kRecords / kHoles) + k;
                std::fprintf(f, "%s{\"t\":%d,\"i\":%d}", k == 0 ? "" : ",", 1709251200 + 60 * i, k % 50 == 0 ? 1 : 0);
            }
            std::fprintf(f, "]}\n");
        }
        std::fprintf(f, "]}\n");
        return std::fclose(f) == 0;
    }();
    (void)written;
    return file.path;
}

void BM_JsonImportMemory(benchmark::State& state) {
    const std::string& path = JsonFile();
    const double fileMb = std::filesystem::file_size(path) / (1024.0 * 1024.0);
    double peak = 0;
    for (auto _ : state) {
        peak = PeakMbInChild([&] {
            SurveyStore store;
            return ImportJsonFile(store, path).ok() && store.m_probeRecords.size() == 200000;
        });
        if (peak < 0) state.SkipWithError("import failed");
    }
    state.counters["file_MB"] = fileMb;
    state.counters["peak_MB"] = peak;
    state.counters["ratio"] = peak / fileMb;
}

// Stations in 10 holes, as computed holes hold them.
SurveyStore MakeStationSurvey(int perHole) {
    SurveyStore s;
    for (int h = 0; h < 10; ++h) {
        HoleSurvey hole;
        hole.name = u"K" + std::u16string(1, char16_t(u'0' + h));
        hole.gi = 4.5f;
        hole.dPos = 49.5f;
        hole.records.resize(perHole);
        for (int i = 0; i < perHole; ++i) {
            ProbeRecord& r = hole.records[i];
            r.flag = kSampled | kStation;
            r.depth = 1.5f * i;
            r.inc = 3.0f + (i % 100) * 0.01f;
            r.azi = 45.0f + (i % 360) * 0.5f;
            r.time = {45352.0 + i / 1440.0, kTimeValid};
            r.x = 0.9f * i;
            r.y = 1.1f * i;
            r.z = -0.05f * i;
            r.dy = 0.01f * (i % 77);
            r.dz = -0.02f * (i % 33);
        }
        s.m_holes.push_back(std::move(hole));
    }
    return s;
}

const SurveyStore& StationSurvey() {
    static const SurveyStore store = MakeStationSurvey(100000);
    return store;
}

const SurveyStore& TimedStationSurvey() {
    static const SurveyStore store = MakeStationSurvey(20000);
    return store;
}

void BM_ExcelExportMemory(benchmark::State& state) {
    const SurveyStore& store = StationSurvey();
    const std::string path = ScratchPath("stations.xlsx");
    const double surveyMb = SurveyFileBytes(store).size() / (1024.0 * 1024.0);
    double peak = 0;
    for (auto _ : state) {
        peak = PeakMbInChild([&] { return ExportExcel(store, path, CurrentWorkbookWords()).ok(); });
        if (peak < 0) state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
    state.counters["survey_MB"] = surveyMb;
    state.counters["peak_MB"] = peak;
    state.counters["limit_MB"] = 3 * surveyMb + 60;
}

void BM_ExcelExport(benchmark::State& state) {
    const SurveyStore& store = TimedStationSurvey();
    const std::string path = ScratchPath("timed.xlsx");
    for (auto _ : state) {
        if (!ExportExcel(store, path, CurrentWorkbookWords()).ok()) state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
}

// The cells of the export, worked out beforehand: libxlsxwriter alone writes them.
struct PlainSheet {
    std::string name;
    std::vector<std::string> times;  // one per row
    std::vector<double> numbers;     // the numeric cells of each row in turn, NaN for a blank
};

std::vector<PlainSheet> PlainCells(const SurveyStore& store) {
    std::vector<PlainSheet> sheets;
    for (const HoleSurvey& h : store.m_holes) {
        PlainSheet sheet{Utf16ToUtf8(h.name), {}, {}};
        int row = 0;
        for (const ProbeRecord& r : h.records) {
            if ((r.flag & kStation) == 0) continue;
            sheet.numbers.push_back(row++);
            for (std::size_t col = 2; col < 2 + HoleSheetQuantities().size(); ++col) {
                const StationQuantity q = HoleSheetQuantities()[col - 2];
                if (ColumnOf(q).decimals == kTextQuantity)
                    sheet.times.push_back(StationText(q, r, ReferenceOf(h)));
                else
                    sheet.numbers.push_back(StationValue(q, r, ReferenceOf(h)));
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

void BM_ExcelLibraryAlone(benchmark::State& state) {
    const std::vector<PlainSheet> sheets = PlainCells(TimedStationSurvey());
    const std::string path = ScratchPath("plain.xlsx");
    const std::string tmpdir = std::filesystem::temp_directory_path().string();
    const WorkbookWords words = CurrentWorkbookWords();
    const auto titles = HoleColumnTitles(words);
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmpdir.c_str());
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        std::array<lxw_format*, 5> formats{};
        const char* codes[] = {"0", "0.0", "0.00", "0.000", "0.0000"};
        for (std::size_t d = 0; d < formats.size(); ++d) {
            formats[d] = workbook_add_format(book);
            format_set_num_format(formats[d], codes[d]);
        }
        std::vector<lxw_format*> columnFormat(titles.size(), nullptr);
        columnFormat[1] = formats[0];
        for (std::size_t col = 2; col < titles.size(); ++col) {
            const int decimals = ColumnOf(HoleSheetQuantities()[col - 2]).decimals;
            if (decimals != kTextQuantity) columnFormat[col] = formats[static_cast<std::size_t>(decimals)];
        }
        for (const PlainSheet& s : sheets) {
            lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.c_str());
            for (std::size_t col = 0; col < titles.size(); ++col)
                worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), titles[col].c_str(), nullptr);
            const double* number = s.numbers.data();
            for (std::size_t row = 0; row < s.times.size(); ++row) {
                const lxw_row_t at = static_cast<lxw_row_t>(row + 1);
                worksheet_write_string(sheet, at, 0, "是", nullptr);
                for (std::size_t col = 1; col < titles.size(); ++col) {
                    if (columnFormat[col] == nullptr) {
                        worksheet_write_string(sheet, at, static_cast<lxw_col_t>(col), s.times[row].c_str(), nullptr);
                    } else {
                        const double v = *number++;
                        if (!std::isnan(v))
                            worksheet_write_number(sheet, at, static_cast<lxw_col_t>(col), v, columnFormat[col]);
                    }
                }
            }
        }
        lxw_worksheet* params = workbook_add_worksheet(book, words.paramsSheet.c_str());
        for (std::size_t col = 0; col < words.paramColumns.size(); ++col)
            worksheet_write_string(params, 0, static_cast<lxw_col_t>(col), words.paramColumns[col].c_str(), nullptr);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            worksheet_write_string(params, static_cast<lxw_row_t>(i + 1), 0, sheets[i].name.c_str(), nullptr);
            for (lxw_col_t col = 1; col < 6; ++col)
                worksheet_write_number(params, static_cast<lxw_row_t>(i + 1), col, 1.5, formats[3]);
        }
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("library failed");
    }
    std::filesystem::remove(path);
}

void BM_SaveStations(benchmark::State& state) {
    const SurveyStore& store = TimedStationSurvey();
    const std::string path = ScratchPath("stations.bhx");
    for (auto _ : state) {
        if (!SaveSurveyFile(store, path)) state.SkipWithError("save failed");
    }
    std::filesystem::remove(path);
}

// ---- Opening a raw download against opening it assembled -------------------------

// A run of 40 holes of 100 rods, one probe sample every 2 s: about 227,000 samples
// and 4,000 rod keys, with parameters for every hole. `assembled`: saved with its
// holes computed; otherwise as the download left it.
const std::string& RunFile(bool assembled) {
    static const auto make = [](bool withHoles, const char* name) {
        sim::StreamOptions o;
        o.holes = 40;
        o.rodsPerHole = 100;
        const sim::StreamSurvey run = sim::GenerateStreamSurvey(o);
        SurveyStore s;
        s.m_probeRecords = run.records.probe;
        s.m_syncRecords = run.records.sync;
        s.m_waitingParams.resize(o.holes + 1);
        for (HoleParams& p : s.m_waitingParams) {
            p.name.assign(1, u'K');
            p.pbLen = 1.5f;
        }
        if (withHoles) Recompute(s, SurveyChange::Loaded);
        static std::vector<std::unique_ptr<ScratchFile>> files;
        files.push_back(std::make_unique<ScratchFile>(ScratchFile{ScratchPath(name)}));
        if (!SaveSurveyFile(s, files.back()->path)) std::fprintf(stderr, "cannot save %s\n", name);
        return files.back()->path;
    };
    static const std::string raw = make(false, "raw-run.bhx");
    static const std::string withHoles = make(true, "assembled-run.bhx");
    return assembled ? withHoles : raw;
}

// Argument 0: the raw download; 1: the same survey with its holes.
void BM_OpenRun(benchmark::State& state) {
    const std::string& path = RunFile(state.range(0) != 0);
    std::size_t holes = 0;
    for (auto _ : state) {
        SurveyStore store;
        if (!OpenSurveyFiles(store, {path}).ok()) state.SkipWithError("open failed");
        holes = store.m_holes.size();
        benchmark::DoNotOptimize(store.m_holes.data());
    }
    state.counters["holes"] = static_cast<double>(holes);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSurveyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveSurveyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JsonImportMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_OpenRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveStations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExcelLibraryAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ExcelExportMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    return sondara::bench::RunWithRatios(
        argc, argv,
        {
            {"load / plain read", "BM_LoadSurveyFile", "BM_PlainRead", 0},
            {"save / plain synced write", "BM_SaveSurveyFile", "BM_PlainWriteSynced", 0},
            {"open raw download / open assembled", "BM_OpenRun/0", "BM_OpenRun/1", 1.2},
            {"Excel export / libxlsxwriter alone", "BM_ExcelExport", "BM_ExcelLibraryAlone", 1.2},
            {"Excel export / survey file save", "BM_ExcelExport", "BM_SaveStations", 0},
            {"JSON import peak memory / file size", "BM_JsonImportMemory:ratio", "", 0},
        });
}
