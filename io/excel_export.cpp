#include "excel_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "atomic_file.h"
#include "core/derived.h"
#include "core/number_text.h"
#include "core/station_columns.h"
#include "core/text.h"

namespace sondara {
namespace {

constexpr std::size_t kMaxSheetUnits = 31;  // Excel counts UTF-16 units
constexpr lxw_row_t kMaxRows = 1048576;

// A hole sheet: "有效" and the row counter "序号", then these station quantities.
std::vector<StationQuantity> MakeHoleSheetQuantities() {
    std::vector<StationQuantity> quantities = {
        StationQuantity::Depth,       StationQuantity::TrueAzimuth,  StationQuantity::Inclination,
        StationQuantity::MagneticDip, StationQuantity::TotalGravity, StationQuantity::TotalField,
        StationQuantity::Temperature, StationQuantity::Time,
    };
    quantities.insert(quantities.end(), std::begin(kComputedQuantities), std::end(kComputedQuantities));
    return quantities;
}

const std::vector<StationQuantity> kHoleSheetQuantities = MakeHoleSheetQuantities();

constexpr int kText = kTextQuantity;

std::string AsciiLower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The first `units` UTF-16 units, never splitting a surrogate pair.
std::u16string CutUnits(std::u16string s, std::size_t units) {
    if (s.size() <= units) return s;
    if (units > 0 && s[units - 1] >= 0xD800 && s[units - 1] <= 0xDBFF) --units;
    s.resize(units);
    return s;
}

struct Workbook {
    lxw_workbook* book;
    ~Workbook() {
        if (book != nullptr) lxw_workbook_free(book);
    }
    // Writes the file; the workbook is gone afterwards in every case.
    lxw_error Close() {
        const lxw_error err = workbook_close(book);
        book = nullptr;
        return err;
    }
};

// The writer escapes control characters in cells, but U+FFFE and U+FFFF would make
// the workbook's XML unreadable: they become U+FFFD.
std::string CellText(std::string text) {
    for (std::size_t i = 0; (i = text.find("\xEF\xBF", i)) != std::string::npos; i += 2) {
        if (i + 2 < text.size() && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) text[i + 2] = '\xBD';
    }
    return text;
}

// The number formats "0", "0.0" ... "0.0000", made once per workbook.
class NumberFormats {
public:
    explicit NumberFormats(lxw_workbook* book) {
        std::string code = "0";
        for (int decimals = 0; decimals < static_cast<int>(formats_.size()); ++decimals) {
            formats_[decimals] = workbook_add_format(book);
            format_set_num_format(formats_[decimals], code.c_str());
            code += decimals == 0 ? ".0" : "0";
        }
    }
    lxw_format* For(int decimals) const { return formats_.at(static_cast<std::size_t>(decimals)); }

private:
    std::array<lxw_format*, 5> formats_{};
};

// A numeric cell: the value as the number its column's text shows, a blank where the
// column leaves an undefined value blank, or the C library's text where the value is
// no finite number.
lxw_error WriteNumber(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, double value, int decimals,
                      bool blankWhenUndefined, const NumberFormats& formats) {
    if (std::isfinite(value))
        return worksheet_write_number(sheet, row, col, CellNumber(value, decimals), formats.For(decimals));
    if (blankWhenUndefined && std::isnan(value)) return LXW_NO_ERROR;
    return worksheet_write_string(sheet, row, col, FixedText(value, decimals).c_str(), nullptr);
}

lxw_error WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text) {
    return worksheet_write_string(sheet, row, col, CellText(text).c_str(), nullptr);
}

// Returns how many rows could not be written.
int WriteTitles(lxw_worksheet* sheet, const std::vector<std::string>& titles) {
    for (std::size_t col = 0; col < titles.size(); ++col) {
        if (WriteText(sheet, 0, static_cast<lxw_col_t>(col), titles[col]) != LXW_NO_ERROR) return 1;
    }
    return 0;
}

// How the station columns of a hole's sheet are written, worked out once per workbook.
struct StationCell {
    StationQuantity quantity;
    int decimals;  // or kText
    bool blankWhenUndefined;
};

std::vector<StationCell> StationCells() {
    std::vector<StationCell> cells;
    for (StationQuantity q : kHoleSheetQuantities) {
        const StationColumn& c = ColumnOf(q);
        cells.push_back({q, c.decimals, c.blankWhenUndefined});
    }
    return cells;
}

const std::vector<StationCell> kStationCells = StationCells();

// Returns how many rows could not be written (0 or 1).
int WriteStationRow(lxw_worksheet* sheet, lxw_row_t at, const HoleSurvey& h, const ProbeRecord& r, int row,
                    const NumberFormats& formats, const std::string& yes) {
    int failed = WriteText(sheet, at, 0, yes) != LXW_NO_ERROR;
    failed |= worksheet_write_number(sheet, at, 1, row, formats.For(0)) != LXW_NO_ERROR;
    lxw_col_t col = 2;
    const HoleReference reference = ReferenceOf(h);
    for (const StationCell& c : kStationCells) {
        const lxw_error err = c.decimals == kText ? WriteText(sheet, at, col, StationText(c.quantity, r, reference))
                                                  : WriteNumber(sheet, at, col, StationValue(c.quantity, r, reference),
                                                                c.decimals, c.blankWhenUndefined, formats);
        failed |= err != LXW_NO_ERROR;
        ++col;
    }
    return failed;
}

// Returns how many rows could not be written (0 or 1).
int WriteParamsRow(lxw_worksheet* sheet, lxw_row_t at, const HoleSurvey& h, const NumberFormats& formats) {
    int failed = WriteText(sheet, at, 0, Utf16ToUtf8(h.name)) != LXW_NO_ERROR;
    const double values[] = {h.pbLen, h.gi, h.dDip, DesignGridAzimuth(h), h.x0};
    lxw_col_t col = 1;
    for (double value : values) {
        failed |= WriteNumber(sheet, at, col++, value, 3, false, formats) != LXW_NO_ERROR;
    }
    return failed;
}

void NoteLostRows(FileResult& result, const std::string& sheetName, int lost) {
    if (lost > 0) result.Note({FileProblemKind::RowsLost, {}, {}, sheetName, static_cast<std::uint64_t>(lost)});
}

// Tells the progress every so many stations; false when it asks to stop.
class ProgressTicker {
public:
    static constexpr std::uint64_t kStep = 4096;
    ProgressTicker(const ExportProgress& progress, std::uint64_t total) : progress_(progress), total_(total) {}
    bool Station() {
        ++done_;
        return !progress_ || done_ % kStep != 0 || progress_(done_, total_);
    }
    bool End() const { return !progress_ || progress_(done_, total_); }

private:
    const ExportProgress& progress_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

constexpr char kCancelled[] = "cancelled";

std::string WriteHoleSheet(lxw_workbook* book, const HoleSurvey& h, SheetNames& names, const NumberFormats& formats,
                           const WorkbookWords& words, ProgressTicker& ticker, FileResult& result) {
    const std::string wanted = Utf16ToUtf8(h.name);
    const std::string name = names.Take(h.name);
    if (name != wanted) result.Note({FileProblemKind::SheetRenamed, {}, wanted, name});
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) return "worksheet " + name + " cannot be created";
    WriteTitles(sheet, HoleColumnTitles(words));
    int row = 0;
    int lost = 0;
    for (const ProbeRecord& r : h.records) {
        if ((r.flag & kStation) == 0) continue;
        if (static_cast<lxw_row_t>(row) + 1 >= kMaxRows)
            ++lost;
        else
            lost += WriteStationRow(sheet, static_cast<lxw_row_t>(row) + 1, h, r, row, formats, words.yes);
        ++row;
        if (!ticker.Station()) return kCancelled;
    }
    NoteLostRows(result, name, lost);
    return {};
}

std::uint64_t CountExportedStations(const SurveyStore& store) {
    std::uint64_t total = 0;
    for (const HoleSurvey& h : store.m_holes) {
        if (h.name.empty()) continue;
        for (const ProbeRecord& r : h.records) total += (r.flag & kStation) != 0;
    }
    return total;
}

std::string WriteWorkbook(const SurveyStore& store, const std::string& file, const WorkbookWords& words,
                          const ExportProgress& progress, FileResult& result) {
    // Rows go to temporary files beside the workbook (not to a /tmp that may live
    // in memory); the library removes them as it creates them.
    std::string tmpdir = std::filesystem::path(file).parent_path().string();
    if (tmpdir.empty()) tmpdir = ".";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    Workbook wb{workbook_new_opt(file.c_str(), &options)};
    if (wb.book == nullptr) return "the workbook cannot be created";
    const NumberFormats formats(wb.book);
    SheetNames names(words.paramsSheet);
    ProgressTicker ticker(progress, progress ? CountExportedStations(store) : 0);
    for (const HoleSurvey& h : store.m_holes) {
        if (h.name.empty()) continue;
        std::string problem = WriteHoleSheet(wb.book, h, names, formats, words, ticker, result);
        if (!problem.empty()) return problem;
    }
    lxw_worksheet* params = workbook_add_worksheet(wb.book, words.paramsSheet.c_str());
    if (params == nullptr) return "worksheet " + words.paramsSheet + " cannot be created";
    WriteTitles(params, words.paramColumns);
    int lost = 0;
    for (std::size_t i = 0; i < store.m_holes.size(); ++i) {
        if (i + 1 >= kMaxRows)
            ++lost;
        else
            lost += WriteParamsRow(params, static_cast<lxw_row_t>(i + 1), store.m_holes[i], formats);
    }
    NoteLostRows(result, words.paramsSheet, lost);
    // Every row is written; compressing them into the workbook takes a while yet, and a
    // stop asked for meanwhile still leaves no workbook.
    if (!ticker.End()) return kCancelled;
    const lxw_error err = wb.Close();
    if (err != LXW_NO_ERROR) return lxw_strerror(err);
    return ticker.End() ? std::string() : kCancelled;
}

}  // namespace

SheetNames::SheetNames(const std::string& paramsSheet) : taken_{AsciiLower(paramsSheet), "history"} {}

bool SheetNames::IsTaken(const std::string& name) const { return taken_.count(AsciiLower(name)) != 0; }

std::string SheetNames::Take(const std::u16string& holeName) {
    std::u16string name = holeName;
    for (char16_t& c : name) {
        // Control characters and U+FFFE, U+FFFF cannot stand in the workbook's XML at all.
        const bool unwritable = c < 0x20 || c == 0xFFFE || c == 0xFFFF;
        if (unwritable || std::u16string_view(u"[]:*?/\\").find(c) != std::u16string_view::npos) c = u'_';
    }
    if (!name.empty() && name.front() == u'\'') name.front() = u'_';
    name = CutUnits(std::move(name), kMaxSheetUnits);
    if (name.empty()) name.push_back(u'_');
    if (name.back() == u'\'') name.back() = u'_';
    std::string candidate = Utf16ToUtf8(name);
    if (IsTaken(candidate)) {
        int& next = nextSuffix_.try_emplace(AsciiLower(candidate), 2).first->second;
        do {
            const std::u16string suffix = Utf8ToUtf16(" (" + std::to_string(next++) + ")");
            candidate = Utf16ToUtf8(CutUnits(name, kMaxSheetUnits - suffix.size()) + suffix);
        } while (IsTaken(candidate));
    }
    taken_.insert(AsciiLower(candidate));
    return candidate;
}

std::vector<std::string> HoleColumnTitles(const WorkbookWords& words) {
    std::vector<std::string> titles = {words.valid, words.row};
    titles.insert(titles.end(), words.stationTitles.begin(), words.stationTitles.end());
    return titles;
}

const std::vector<StationQuantity>& HoleSheetQuantities() { return kHoleSheetQuantities; }

std::vector<std::string> HoleRowTexts(const HoleSurvey& h, const ProbeRecord& r, int row, const WorkbookWords& words) {
    std::vector<std::string> texts = {words.yes, std::to_string(row)};
    texts.reserve(2 + kHoleSheetQuantities.size());
    for (StationQuantity q : kHoleSheetQuantities) texts.push_back(StationText(q, r, ReferenceOf(h)));
    return texts;
}

std::vector<std::string> ParamsRowTexts(const HoleSurvey& h) {
    return {Utf16ToUtf8(h.name),
            FixedText(h.pbLen, 3),
            FixedText(h.gi, 3),
            FixedText(h.dDip, 3),
            FixedText(DesignGridAzimuth(h), 3),
            FixedText(h.x0, 3)};
}

double CellNumber(double value, int decimals) {
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    const double scale = kScales[decimals];
    const double scaled = value * scale;
    // The product is exact, or rounded by at most half a unit in its last place: off a
    // half by more than that, it rounds to the whole number the exact product does.
    const double offHalf = std::abs(scaled - std::floor(scaled) - 0.5);
    const bool plain = std::abs(scaled) < 0x1p52 &&
                       (offHalf > std::abs(scaled) * 0x1p-50 + 0x1p-60 || std::fma(value, scale, -scaled) == 0.0);
    // Rounding half to even, as printf rounds an exact binary value.
    if (plain) return std::nearbyint(scaled) / scale;
    const std::string text = FixedText(value, decimals);
    double number = value;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

FileResult ExportExcel(const SurveyStore& store, const std::string& path, const WorkbookWords& words,
                       const ExportProgress& progress) {
    FileResult result;
    if (auto refused = SaveTargetProblem(path)) {
        result.Fail(std::move(*refused));
        return result;
    }
    const std::string problem =
        ReplaceFileAtomically(path, [&store, &words, &progress, &result](const std::string& temp) {
            return WriteWorkbook(store, temp, words, progress, result);
        });
    if (problem == kCancelled)
        result.Fail({FileProblemKind::Cancelled, path});
    else if (!problem.empty())
        result.Fail({FileProblemKind::ExportFailed, path, problem});
    return result;
}

}  // namespace sondara
