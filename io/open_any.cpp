/*
 * Sends the given paths to one reader: a lone JSON file goes to the JSON import, and otherwise
 * every path goes to the merged survey open. A mix that includes any JSON file is refused.
 */
#include "open_any.h"

#include <algorithm>

#include "file_kind.h"
#include "json_import.h"
#include "survey_file.h"

namespace sondara {

OpenAnyResult OpenAnySurvey(SurveyStore& store, const std::vector<std::string>& paths) {
    const auto isJson = [](const std::string& p) { return FileKindOf(p) == FileKind::Json; };
    const auto jsonCount = std::count_if(paths.begin(), paths.end(), isJson);
    OpenAnyResult result;
    // An empty list fails without recording a problem and leaves the store as it was.
    if (paths.empty()) {
        result.failed = true;
        return result;
    }
    if (jsonCount == 1 && paths.size() == 1) {
        result.Take(ImportJsonFile(store, paths.front()));
        result.opened.mode = kFileModeJson;
        return result;
    }
    // For example, two JSON paths, or one beside a .bhx, end here with JsonNotAlone before the
    // store is touched.
    if (jsonCount > 0) {
        result.Fail({FileProblemKind::JsonNotAlone});
        return result;
    }
    result.Take(OpenSurveyFiles(store, paths));
    result.opened = {kFileModeSurvey, static_cast<int>(paths.size())};
    return result;
}

}  // namespace sondara
