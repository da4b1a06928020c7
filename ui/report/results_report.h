#pragma once
// The results report "钻孔测斜成果报告", printed beside the survey report: a first page
// for the drill site (its plan and a table of its holes, with the seam coverage when
// the survey has a drainage setup), then per hole a header (collar, design,
// declination, convergence, coordinate system, method) over a table of its stations
// (depth, inclination, true and grid azimuth, left-right, up-down, east, north,
// elevation, dogleg, quality flag) and an end-of-hole summary. A4 landscape in report
// units (1/600 inch), so every printer, preview and PDF gets the same pages.

#include <QString>

#include "core/records.h"
#include "ui/report/report.h"

class QPagedPaintDevice;
class QPainter;

inline constexpr int kResultsRowsPerPage = 24;

// The site page, then each hole with stations on ceil(stations / 24) pages.
int ResultsPageCount(const sondara::SurveyStore& store);

// Page `page` (1-based) of the report on a W × H page in report units.
void PaintResultsPage(QPainter& painter, int W, int H, const sondara::SurveyStore& store, int page,
                      const QString& printTime);

// Paints `pages` of the report on `device` (a printer or a PDF). False when the device
// cannot be opened.
bool PaintResultsReport(QPagedPaintDevice& device, const sondara::SurveyStore& store, PrintedPages pages);

// The report as a PDF on A4 landscape at `dpi` dots per inch.
bool WriteResultsReportPdf(const QString& path, const sondara::SurveyStore& store, int dpi = 600);
