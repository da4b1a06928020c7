#pragma once
// The printed survey report "矿孔测斜数据": every hole's stations as rows of measured
// values, 29 to a page, under a fixed frame with the hole name, page number and print
// time. The page is laid out in report units of 1/600 inch, which the painter maps to
// the device's own resolution, so every printer, preview and PDF gets the same page.

#include <QFont>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <functional>

#include "core/records.h"

class QPagedPaintDevice;
class QPainter;

inline constexpr int kReportRowsPerPage = 29;
inline constexpr int kReportUnitsPerInch = 600;

// The page frame for a physical page of W × H report units.
struct ReportFrame {
    int L = 0, R = 0, T = 0, B = 0;
};
ReportFrame ReportFrameFor(int W, int H);

// Pages of the report: each hole with stations takes ceil(stations / 29) pages, a hole
// without stations none. (Counting the stations that are printed, not the sampled
// records, so unticked or extra stations neither add blank pages nor lose pages.)
int ReportPageCount(const sondara::SurveyStore& store);

// The hole and the page within it (both 0-based) of report page `page` (1-based);
// hole −1 when the report has no such page.
struct ReportPageRef {
    int hole = -1;
    int pageInHole = 0;
};
ReportPageRef LocateReportPage(const sondara::SurveyStore& store, int page);

// A font of `points` in report units: the painter's device turns points into its own
// pixels, which the painter's report-unit scale would then scale a second time.
QFont ReportFont(const QPainter& painter, const char* face, int points, bool bold = false);

// Text with its top-left corner at (x, y), never clipped.
void ReportTextAt(QPainter& painter, int x, int y, const QString& text);

// A range of pages, 1-based, both ends included.
struct PrintedPages {
    int from = 1, to = 0;
};

// "打印时间 " and the local time now.
QString ReportPrintTime();

// "矿井：…    钻场：…    仪器：…", the labels the survey has; empty when it has none.
QString ReportLabelsText(const sondara::SurveyLabels& labels);

// Draws page `page` of `pageCount` on a W × H page in report units; the painter maps
// report units to its device (see ReportUnitsOnDevice). A page that names no hole gets
// the frame alone (the report of a survey without stations is that one page).
void PaintReportPage(QPainter& painter, int W, int H, const sondara::SurveyStore& store, int page, int pageCount,
                     const QString& printTime);

// The paper of `device` (a printer or a PDF) in report units: A4 is 4958 × 7017 at any
// resolution.
QSize ReportPaperSize(const QPagedPaintDevice& device);

// Sets `painter`, open on `device`, to draw in report units from the paper corner,
// whatever the device's resolution and margins.
void ReportUnitsOnDevice(QPainter& painter, const QPagedPaintDevice& device);

// Pages the survey report prints: one page of frame alone when there is nothing to print.
int SurveyReportPrintedPageCount(const sondara::SurveyStore& store);

// Paints `pages` of the survey report on `device` (a printer or a PDF). False when the
// device cannot be opened.
bool PaintSurveyReport(QPagedPaintDevice& device, const sondara::SurveyStore& store, PrintedPages pages);

// Writes a PDF of A4 paper at `dpi` through the atomic save (ui/common/safe_export.h):
// `paint` paints every page on the writer. A PDF needs no print system, so the
// command-line tools write reports without a printer library.
bool WriteA4Pdf(const QString& path, int dpi, QPageLayout::Orientation orientation,
                const std::function<bool(QPagedPaintDevice&)>& paint);

// The report as a PDF on A4 at `dpi` dots per inch (the same page at any resolution).
bool WriteReportPdf(const QString& path, const sondara::SurveyStore& store, int dpi = kReportUnitsPerInch);
