/*
 * Picks the writer from the path's kind: a survey data file or an Excel export, while JSON and
 * other kinds are refused.
 */
#include "save_as.h"

#include "excel_export.h"
#include "file_kind.h"

namespace sondara {

FileResult SaveAs(const SurveyStore& store, const std::string& path, const WorkbookWords& words, LongNames longNames,
                  const ExportProgress& exportProgress) {
    switch (FileKindOf(path)) {
        case FileKind::SurveyFile:
            return SaveSurveyFile(store, path, longNames);
        case FileKind::Excel:
            return ExportExcel(store, path, words, exportProgress);
        case FileKind::Json:
        case FileKind::Other:
            break;
    }
    // Reached only for JSON and other kinds: nothing is written, and UnsupportedKind names the
    // path.
    FileResult result;
    result.Fail({FileProblemKind::UnsupportedKind, path});
    return result;
}

}  // namespace sondara
