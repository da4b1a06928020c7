/*
 * Paints the survey report in report units of 1/600 inch. Each page has a frame with ruled top and
 * bottom, the hole name, the page number, the print time and the column titles. Under them come up
 * to 29 station rows from the hole that the page falls in. Page numbers are mapped to a hole and a
 * page within it by walking the holes and adding up ceil(stations / 29) for each.
 * PaintSurveyReport opens the painter, measures the paper in report units, sets the unit transform
 * once and paints the requested range, starting a new device page between pages. ReportFont
 * corrects point sizes so that text keeps its printed size under that transform.
 */
#include "ui/report/report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "core/station_columns.h"
#include "core/stations.h"
#include "core/text.h"
#include "ui/common/core_texts.h"
#include "ui/common/now_text.h"
#include "ui/common/safe_export.h"

namespace {

int PagesOf(const sondara::HoleSurvey& hole) {
    // Ceiling division: 30 stations give (30 + 28) / 29 = 2 pages, and 0 stations give 0.
    return (sondara::CountStations(hole.records) + kReportRowsPerPage - 1) / kReportRowsPerPage;
}

// Text at (x, y), moved left where needed so it ends at `right`, the end of the rules.
void TextEndingBy(QPainter& p, int x, int y, int right, const QString& text) {
    // Because ReportFont shrank the font by the same factor the painter scales up, this width in
    // untransformed device pixels is already in report units. Example: right 4000, x 3500 and a
    // width of 800 start the text at min(3500, 3200) = 3200.
    const qreal width = QFontMetricsF(p.font(), p.device()).horizontalAdvance(text);
    ReportTextAt(p, std::min(x, int(std::floor(right - width))), y, text);
}

// A station column of the page: where its title and its values start, and the width
// its values are padded to. The first column, "序号", is the station's ordinal.
struct StationColumnPlace {
    // Offsets from the frame's left edge in report units. The titles and values of one column
    // start at different x. width is the padding width handed to PaddedStationText.
    sondara::StationQuantity quantity;
    int titleX;
    int valueX;
    int width;
};

constexpr StationColumnPlace kStationColumns[] = {
    {sondara::StationQuantity::Depth, 350, 280, 5},          {sondara::StationQuantity::MagneticAzimuth, 680, 700, 5},
    {sondara::StationQuantity::Inclination, 1120, 1030, 6},  {sondara::StationQuantity::MagneticDip, 1400, 1450, 5},
    {sondara::StationQuantity::TotalGravity, 1880, 1900, 6}, {sondara::StationQuantity::TotalField, 2360, 2350, 6},
    {sondara::StationQuantity::Temperature, 2800, 2800, 4},  {sondara::StationQuantity::Time, 3500, 3200, 0},
};

void DrawColumnTitles(QPainter& p, const ReportFrame& f) {
    ReportTextAt(p, f.L, f.T + 50, QCoreApplication::translate("Report", "序号"));
    for (const StationColumnPlace& c : kStationColumns)
        ReportTextAt(p, f.L + c.titleX, f.T + 50, sondara::StationTitle(c.quantity));
}

// The values read as in the table: the report shows what the probe measured, none of
// which depends on the declination.
void DrawRow(QPainter& p, const ReportFrame& f, int y, int ordinal, const sondara::ProbeRecord& r) {
    // The station's 0-based ordinal among the hole's stations, zero-padded to three digits.
    ReportTextAt(p, f.L, y, QString::fromStdString(sondara::PaddedInt(ordinal, 3)));
    for (const StationColumnPlace& c : kStationColumns)
        ReportTextAt(
            p, f.L + c.valueX, y,
            QString::fromStdString(sondara::PaddedStationText(c.quantity, r, sondara::HoleReference{}, c.width)));
}

}  // namespace

QFont ReportFont(const QPainter& p, const char* face, int points, bool bold) {
    QFont font(QString::fromUtf8(face));
    // If the device reports no DPI, the fallback of 600 makes the factor 1.
    const int deviceDpi = p.device()->logicalDpiY();
    // Example: on a 1200 dpi printer, 12 points become 12 × 600 / 1200 = 6 points, which is 100
    // device pixels. The painter's ×2 scale then draws them at 200 pixels, which is 12 points at
    // 1200 dpi.
    font.setPointSizeF(points * qreal(kReportUnitsPerInch) / (deviceDpi > 0 ? deviceDpi : kReportUnitsPerInch));
    font.setBold(bold);
    return font;
}

void ReportTextAt(QPainter& p, int x, int y, const QString& text) {
    // A 2^20-unit box aligned top-left with no clipping anchors the text's top-left corner at (x,
    // y) whatever its length.
    p.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Fields in L, R, T, B order, with integer division. On A4 portrait (4958 × 7017) this gives L
// 275, R 4557, T 468 and B 6409.
ReportFrame ReportFrameFor(int W, int H) { return {W / 22 + 50, W * 20 / 22 + 50, H / 22 + 150, H * 20 / 22 + 30}; }

int ReportPageCount(const sondara::SurveyStore& store) {
    int pages = 0;
    // Holes without stations add nothing, so a survey with no stations counts 0 pages here.
    for (const sondara::HoleSurvey& hole : store.m_holes) pages += PagesOf(hole);
    return pages;
}

ReportPageRef LocateReportPage(const sondara::SurveyStore& store, int page) {
    int remaining = page - 1;
    // Page 0 or a negative page yields hole −1.
    if (remaining < 0) return {};
    for (int h = 0; h < static_cast<int>(store.m_holes.size()); ++h) {
        const int pages = PagesOf(store.m_holes[h]);
        // Example: for holes of 2 and 1 pages, page 3 leaves remaining 2. That is not below 2, so
        // 2 is subtracted and the second hole is returned as {1, 0}.
        if (remaining < pages) return {h, remaining};
        remaining -= pages;
    }
    // A page past the last hole also yields hole −1.
    return {};
}

QString ReportLabelsText(const sondara::SurveyLabels& labels) {
    QStringList parts;
    const std::pair<const char*, const std::u16string*> fields[] = {
        {QT_TRANSLATE_NOOP("Report", "矿井：%1"), &labels.mine},
        {QT_TRANSLATE_NOOP("Report", "钻场：%1"), &labels.drillSite},
        {QT_TRANSLATE_NOOP("Report", "仪器：%1"), &labels.instrument}};
    for (const auto& [title, text] : fields) {
        // An empty label is left out altogether, rather than printing a bare title.
        if (!text->empty()) parts << QCoreApplication::translate("Report", title).arg(QString::fromStdU16String(*text));
    }
    return parts.join("    ");
}

QString ReportPrintTime() { return QCoreApplication::translate("Report", "打印时间 ") + LocalNowText(); }

void PaintReportPage(QPainter& p, int W, int H, const sondara::SurveyStore& store, int page, int pageCount,
                     const QString& printTime) {
    const ReportFrame f = ReportFrameFor(W, H);
    // save/restore keeps the pens and fonts set here from carrying into the next page, while the
    // report-unit transform set beforehand survives.
    p.save();
    p.setPen(Qt::black);
    p.drawLine(f.L, f.T, f.R, f.T);
    p.setFont(ReportFont(p, "宋体", 16));
    ReportTextAt(p, f.L, f.T - 160, QCoreApplication::translate("Report", "孔号："));
    p.drawLine(f.L, f.B, f.R, f.B);
    p.setFont(ReportFont(p, "楷体_GB2312", 16));
    ReportTextAt(p, f.L, f.B + 30, QCoreApplication::translate("Report", "矿孔测斜数据"));
    // Long page numbers and a wide print time end at the rules' end, not past them.
    TextEndingBy(p, f.R - 700, f.B + 30, f.R,
                 QCoreApplication::translate("Report", "第%1页/共%2页").arg(page).arg(pageCount));
    // The print time starts 2000 units before the right rule, or further left when it is wider
    // than that.
    TextEndingBy(p, f.R - 2000, f.T - 160, f.R, printTime);

    p.setFont(ReportFont(p, "楷体_GB2312", 12));
    DrawColumnTitles(p, f);

    // A page that names no hole still gets its frame, titles and column heads, but no rows.
    const ReportPageRef ref = LocateReportPage(store, page);
    if (ref.hole >= 0) {
        const sondara::HoleSurvey& hole = store.m_holes[ref.hole];
        ReportTextAt(p, f.L + 400, f.T - 140,
                     QString::fromStdString(sondara::PrintableName(sondara::Utf16ToUtf8(hole.name))));
        // The first station ordinal on this page: page 2 of a hole starts at ordinal 29.
        const int first = ref.pageInHole * kReportRowsPerPage;
        int ordinal = 0;
        for (const sondara::ProbeRecord& r : hole.records) {
            // Only stations count toward ordinals and rows. Other records are skipped entirely.
            if (!sondara::IsStation(r)) continue;
            const int j = ordinal - first;
            // Once 29 rows are drawn the rest of the hole belongs to later pages, so the walk
            // stops.
            if (j >= kReportRowsPerPage) break;
            // Rows are 200 units apart: row 28 sits at T + 5800, which is 6268 on A4 portrait,
            // still above the bottom rule at 6409.
            if (j >= 0) DrawRow(p, f, f.T + 200 + 200 * j, ordinal, r);
            ++ordinal;
        }
    }
    p.restore();
}

int SurveyReportPrintedPageCount(const sondara::SurveyStore& store) { return std::max(ReportPageCount(store), 1); }

bool PaintSurveyReport(QPagedPaintDevice& device, const sondara::SurveyStore& store, PrintedPages pages) {
    // Counted once so that every page shows the same "of N".
    const int count = SurveyReportPrintedPageCount(store);
    QPainter painter;
    // If the device cannot be opened, nothing is painted and false is returned.
    if (!painter.begin(&device)) return false;
    const QSize paper = ReportPaperSize(device);
    // One timestamp for the whole run, so that every page shows the same print time.
    const QString printTime = ReportPrintTime();
    // Set once for all pages. PaintReportPage restores the painter to this state after each page.
    ReportUnitsOnDevice(painter, device);
    for (int n = pages.from; n <= pages.to; ++n) {
        // A new page goes in only between pages. A range with from > to, such as the default {1,
        // 0}, paints nothing.
        if (n > pages.from) device.newPage();
        PaintReportPage(painter, paper.width(), paper.height(), store, n, count, printTime);
    }
    return painter.end();
}

QSize ReportPaperSize(const QPagedPaintDevice& device) {
    const QSizeF points = device.pageLayout().fullRect(QPageLayout::Point).size();
    // Points are 1/72 inch. A 595 × 842 pt A4 page gives 4958.3 × 7016.7, which toSize rounds to
    // 4958 × 7017.
    return (points * (kReportUnitsPerInch / 72.0)).toSize();
}

void ReportUnitsOnDevice(QPainter& painter, const QPagedPaintDevice& device) {
    // Device coordinates from the paper corner, whatever the device's margins.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect paper = layout.fullRectPixels(dpi), page = layout.paintRectPixels(dpi);
    painter.resetTransform();
    // A printer's painter starts at the corner of its printable area. Shifting by the difference
    // between the full and printable rects puts report coordinate 0 at the paper's corner instead.
    painter.translate(paper.left() - page.left(), paper.top() - page.top());
    // Example: 1200 dpi gives 2 device pixels per report unit, and 600 dpi gives 1.
    painter.scale(device.logicalDpiX() / qreal(kReportUnitsPerInch), device.logicalDpiY() / qreal(kReportUnitsPerInch));
}

bool WriteA4Pdf(const QString& path, int dpi, QPageLayout::Orientation orientation,
                const std::function<bool(QPagedPaintDevice&)>& paint) {
    return SaveExportFile(path,
                          [&](QIODevice& file) {
                              QPdfWriter pdf(&file);
                              pdf.setResolution(dpi);
                              // The whole sheet: the pages lay out their own margins in report units.
                              QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
                              // Full-page mode with zero margins makes the PDF's paint area the
                              // whole sheet, matching the paper size that ReportPaperSize reports.
                              layout.setMode(QPageLayout::FullPageMode);
                              // If the layout is refused, paint is never called and the save
                              // fails.
                              return pdf.setPageLayout(layout) && paint(pdf);
                          })
        .empty();
}

bool WriteReportPdf(const QString& path, const sondara::SurveyStore& store, int dpi) {
    return WriteA4Pdf(path, dpi, QPageLayout::Portrait, [&](QPagedPaintDevice& pdf) {
        // A PDF always gets every page, at least the single frame-only one.
        return PaintSurveyReport(pdf, store, {1, SurveyReportPrintedPageCount(store)});
    });
}
