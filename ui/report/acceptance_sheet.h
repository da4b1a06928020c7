#pragma once
// The acceptance sheet "钻孔验收单": each hole's end-of-hole measures against the
// limits with its verdict and reasons, the seam coverage when the survey has a drainage
// setup, the holes to drill again, and lines for the signatures. Worded here once, then
// written as a workbook (io/) or painted on any page in report units (1/600 inch).

#include <QString>
#include <vector>

#include "core/acceptance.h"
#include "core/coverage.h"
#include "io/table_workbook.h"

class QPainter;

// The worded sheet. `coverage` may be null (no drainage setup).
sondara::SheetTable AcceptanceTable(const std::vector<sondara::HoleVerdict>& verdicts,
                                    const sondara::AcceptanceRules& rules, const sondara::SurveyLabels& labels,
                                    const sondara::SeamCoverage* coverage);

// What a verdict's reasons are, in words.
QString ReasonText(const sondara::AcceptanceReason& reason);

inline constexpr int kAcceptanceRowsPerPage = 28;
int AcceptancePageCount(const sondara::SheetTable& table);

// Paints page `page` (1-based) on a W × H page in report units.
void PaintAcceptancePage(QPainter& painter, int W, int H, const sondara::SheetTable& table, int page);

// The sheet as a PDF on A4 landscape at `dpi` dots per inch.
bool WriteAcceptancePdf(const QString& path, const sondara::SheetTable& table, int dpi = 600);
