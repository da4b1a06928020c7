#pragma once
// Excel export: one worksheet per named hole with one row per survey station, then
// the worksheet "初始参数" (in the words given) with the parameters of every hole. Numbers are numeric
// cells whose number format shows exactly the decimals of the exported text; names,
// "有效" and times are text; an undefined value is a blank cell. Written with
// libxlsxwriter in its constant-memory mode (rows go to disk as they are written),
// which always writes the Office Open XML format (.xlsx).
//
// Nothing here talks to the user: the outcome is a FileResult. The store is not
// changed.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/records.h"
#include "core/station_columns.h"
#include "file_result.h"

namespace sondara {

// The words a workbook is written with, in the language of whoever reads it; ui/
// words them. The station titles follow HoleSheetQuantities().
struct WorkbookWords {
    std::string valid;                       // title of the first column: the station is used
    std::string row;                         // title of the row counter
    std::string yes;                         // what the first column holds
    std::vector<std::string> stationTitles;  // one per HoleSheetQuantities() entry
    std::string paramsSheet;                 // the worksheet of the parameters
    std::vector<std::string> paramColumns;   // its 6 column titles
};
// Hands out the worksheet names of one workbook. A hole name the workbook cannot
// take keeps its rows on a sheet whose name is the hole's name made acceptable: the
// characters []:*?/\, control characters and U+FFFE, U+FFFF become "_", an
// apostrophe at either end becomes "_", it is cut to 31 characters, and a name
// already taken (compared without regard to ASCII case; "History" and "初始参数"
// count as taken from the start: `paramsSheet` is the parameter sheet's name) gets
// " (2)", " (3)" ... appended.
class SheetNames {
public:
    explicit SheetNames(const std::string& paramsSheet);
    std::string Take(const std::u16string& holeName);

private:
    bool IsTaken(const std::string& name) const;
    std::unordered_set<std::string> taken_;            // lower-cased
    std::unordered_map<std::string, int> nextSuffix_;  // by lower-cased wanted name
};

// The headers of the 18 columns of a hole's sheet.
std::vector<std::string> HoleColumnTitles(const WorkbookWords& words);

// The station quantities of a hole's sheet, after its columns "有效" and "序号".
const std::vector<StationQuantity>& HoleSheetQuantities();

// The 18 texts of a hole row for station `r` of hole `h`, with row counter `row`:
// what the cells show.
std::vector<std::string> HoleRowTexts(const HoleSurvey& h, const ProbeRecord& r, int row, const WorkbookWords& words);

// The 6 texts of the parameter row of hole `h`.
std::vector<std::string> ParamsRowTexts(const HoleSurvey& h);

// The number a numeric cell of a column with `decimals` decimals (0 to 4) holds for a
// finite `value`: the one its text "%.{decimals}f" reads as, worked out without the text.
double CellNumber(double value, int decimals);

// Told that `done` of `total` stations are written; returns false to stop the export.
// Called on the exporting thread now and then, with the total once every row is
// written and once more when the workbook is complete.
using ExportProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Writes the workbook to `path`, whatever its extension says (a name ending in .xls
// gets an .xlsx workbook under that very name: no other file is touched). The old
// workbook is replaced only once the new one is complete. A hole whose name could
// not be a worksheet name has its rows on the sheet SheetNames gives (SheetRenamed,
// once for it); rows beyond a sheet's limit are RowsLost. A workbook that could not
// be written is ExportFailed (or ReadOnlyTarget, ForeignLink); the old file then
// stays as it was. An export `progress` stops is Cancelled and leaves no file either.
FileResult ExportExcel(const SurveyStore& store, const std::string& path, const WorkbookWords& words,
                       const ExportProgress& progress = {});

}  // namespace sondara
