#pragma once
// What core/ and io/ leave as codes, worded in the language in force (the translators
// installed in QCoreApplication; the Chinese source texts without one): the station
// column titles, why a hole was refused, and the words of a workbook. QtCore only, so
// the command-line tool and the file tests word them too.

#include <QString>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/station_columns.h"
#include "io/excel_export.h"

namespace sondara {

QString StationTitle(StationQuantity quantity);

// Why the computation refused a hole; empty for HoleRefusal::None.
QString HoleRefusalText(HoleRefusal why);

// The titles of the parameter sheet's 6 columns (the order of ParamsRowTexts).
std::vector<std::string> ParamsColumnTitles();

// The workbook in the language in force.
WorkbookWords CurrentWorkbookWords();

}  // namespace sondara
