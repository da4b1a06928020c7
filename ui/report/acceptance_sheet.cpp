/*
 * Turns per-hole acceptance verdicts into an acceptance sheet and paints it. AcceptanceTable
 * builds a SheetTable with a title, notes (labels, the limits in force, optional seam coverage),
 * nine headers, one row per verdict, and closing lines naming the holes to redrill plus signature
 * lines. AcceptancePageCount splits the rows into pages of kAcceptanceRowsPerPage.
 * PaintAcceptancePage draws one page in report units, and WriteAcceptancePdf draws all pages into
 * a landscape A4 PDF; ReasonText words one failed rule.
 */
#include "ui/report/acceptance_sheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/report/report.h"

namespace {

using sondara::AcceptanceFault;
using sondara::SheetCell;

// QString::toStdString yields UTF-8, which QString::fromStdString decodes again when the sheet is
// painted.
std::string Utf8(const QString& s) { return s.toStdString(); }

// Three decimals plus the unit: 1.5 gives "1.500 m".
QString Metres(double v) { return QString::number(v, 'f', 3) + " m"; }

// Lists only the limits that are set, in a fixed order, joined by a full-width semicolon; with
// none set, the note says so. The depth fraction is shown as a percentage, so 0.95 gives 95.0%.
QString LimitsText(const sondara::AcceptanceRules& r) {
    QStringList parts;
    if (r.maxLeftRight)
        parts << QCoreApplication::translate("AcceptanceSheet", "终孔左右偏差 ≤ ") + Metres(*r.maxLeftRight);
    if (r.maxUpDown) parts << QCoreApplication::translate("AcceptanceSheet", "终孔上下偏差 ≤ ") + Metres(*r.maxUpDown);
    if (r.maxTotal) parts << QCoreApplication::translate("AcceptanceSheet", "终孔总偏差 ≤ ") + Metres(*r.maxTotal);
    if (r.minDepthFraction)
        parts << QCoreApplication::translate("AcceptanceSheet", "孔深 ≥ 设计孔深的 %1%")
                     .arg(*r.minDepthFraction * 100, 0, 'f', 1);
    if (r.maxCollarInclination)
        parts << QCoreApplication::translate("AcceptanceSheet", "开孔倾角偏差 ≤ %1°")
                     .arg(*r.maxCollarInclination, 0, 'f', 2);
    if (r.maxCollarAzimuth)
        parts
            << QCoreApplication::translate("AcceptanceSheet", "开孔方位偏差 ≤ %1°").arg(*r.maxCollarAzimuth, 0, 'f', 2);
    if (r.maxCollarOffset)
        parts << QCoreApplication::translate("AcceptanceSheet", "开孔位置偏差 ≤ ") + Metres(*r.maxCollarOffset);
    return parts.isEmpty() ? QCoreApplication::translate("AcceptanceSheet", "验收标准：未设定")
                           : QCoreApplication::translate("AcceptanceSheet", "验收标准：") + parts.join("；");
}

// A numeric cell has empty text and its decimals; a text cell has no number, and
// PaintAcceptancePage checks the number to pick the form.
SheetCell Number(double v, int decimals) { return SheetCell{{}, v, decimals}; }
SheetCell Text(const QString& s) { return SheetCell{Utf8(s), std::nullopt, 0}; }

// The report's Song face at `points` (see ReportFont).
QFont SheetFont(const QPainter& p, int points, bool bold = false) { return ReportFont(p, "宋体", points, bold); }

}  // namespace

// Lengths go through Metres, while the two collar angles are printed in degrees with two decimals;
// a fault outside the listed cases gives an empty string.
QString ReasonText(const sondara::AcceptanceReason& r) {
    switch (r.fault) {
        case AcceptanceFault::NotComputed:
            return QCoreApplication::translate("AcceptanceSheet", "无轨迹数据");
        case AcceptanceFault::LeftRight:
            return QCoreApplication::translate("AcceptanceSheet", "左右偏差%1超限%2")
                .arg(Metres(r.measure), Metres(r.limit));
        case AcceptanceFault::UpDown:
            return QCoreApplication::translate("AcceptanceSheet", "上下偏差%1超限%2")
                .arg(Metres(r.measure), Metres(r.limit));
        case AcceptanceFault::Total:
            return QCoreApplication::translate("AcceptanceSheet", "总偏差%1超限%2")
                .arg(Metres(r.measure), Metres(r.limit));
        case AcceptanceFault::DesignDepthUnknown:
            return QCoreApplication::translate("AcceptanceSheet", "无设计孔深");
        case AcceptanceFault::TooShallow:
            return QCoreApplication::translate("AcceptanceSheet", "孔深%1不足%2")
                .arg(Metres(r.measure), Metres(r.limit));
        case AcceptanceFault::CollarInclination:
            return QCoreApplication::translate("AcceptanceSheet", "开孔倾角偏差%1°超限%2°")
                .arg(r.measure, 0, 'f', 2)
                .arg(r.limit, 0, 'f', 2);
        case AcceptanceFault::CollarAzimuth:
            return QCoreApplication::translate("AcceptanceSheet", "开孔方位偏差%1°超限%2°")
                .arg(r.measure, 0, 'f', 2)
                .arg(r.limit, 0, 'f', 2);
        case AcceptanceFault::CollarOffset:
            return QCoreApplication::translate("AcceptanceSheet", "开孔位置偏差%1超限%2")
                .arg(Metres(r.measure), Metres(r.limit));
    }
    return {};
}

sondara::SheetTable AcceptanceTable(const std::vector<sondara::HoleVerdict>& verdicts,
                                    const sondara::AcceptanceRules& rules, const sondara::SurveyLabels& labels,
                                    const sondara::SeamCoverage* coverage) {
    sondara::SheetTable t;
    t.title = Utf8(QCoreApplication::translate("AcceptanceSheet", "钻孔验收单"));
    // The labels heading is added only when it is not empty; the limits note is always added.
    if (const QString heading = ReportLabelsText(labels); !heading.isEmpty()) t.notes.push_back(Utf8(heading));
    t.notes.push_back(Utf8(LimitsText(rules)));
    // The coverage note needs a positive control area, which also keeps the percentage from
    // dividing by zero: 150 of 200 m² covered gives 75.0%.
    if (coverage != nullptr && coverage->controlArea > 0) {
        t.notes.push_back(Utf8(
            QCoreApplication::translate("AcceptanceSheet", "控制范围 %1 m²，覆盖 %2 m²（%3%），空白带 %4 处共 %5 m²")
                .arg(coverage->controlArea, 0, 'f', 2)
                .arg(coverage->coveredArea, 0, 'f', 2)
                .arg(100 * coverage->coveredArea / coverage->controlArea, 0, 'f', 1)
                .arg(coverage->blindZones.size())
                .arg(coverage->blindArea, 0, 'f', 2)));
    }
    // QT_TRANSLATE_NOOP only marks the headers for the translation tools; they are translated at
    // run time in the same context. The nine headers match the nine cells of each row below.
    for (const char* header :
         {QT_TRANSLATE_NOOP("AcceptanceSheet", "钻孔名称"), QT_TRANSLATE_NOOP("AcceptanceSheet", "终孔左右偏差(m)"),
          QT_TRANSLATE_NOOP("AcceptanceSheet", "终孔上下偏差(m)"),
          QT_TRANSLATE_NOOP("AcceptanceSheet", "终孔总偏差(m)"), QT_TRANSLATE_NOOP("AcceptanceSheet", "孔深(m)"),
          QT_TRANSLATE_NOOP("AcceptanceSheet", "设计孔深(m)"), QT_TRANSLATE_NOOP("AcceptanceSheet", "开孔位置偏差(m)"),
          QT_TRANSLATE_NOOP("AcceptanceSheet", "结论"), QT_TRANSLATE_NOOP("AcceptanceSheet", "原因")})
        t.headers.push_back(Utf8(QCoreApplication::translate("AcceptanceSheet", header)));
    QStringList redrill;
    for (const sondara::HoleVerdict& v : verdicts) {
        QStringList reasons;
        for (const sondara::AcceptanceReason& r : v.reasons) reasons << ReasonText(r);
        const QString name = QString::fromStdU16String(v.name);
        // A design depth of 0 or less, or a missing collar offset, shows a dash instead of a
        // number.
        t.rows.push_back({Text(name), Number(v.endLeftRight, 3), Number(v.endUpDown, 3), Number(v.endTotal, 3),
                          Number(v.depth, 2), v.designDepth > 0 ? Number(v.designDepth, 2) : Text("—"),
                          v.collarOffset ? Number(*v.collarOffset, 3) : Text("—"),
                          Text(v.pass ? QCoreApplication::translate("AcceptanceSheet", "合格")
                                      : QCoreApplication::translate("AcceptanceSheet", "不合格")),
                          Text(reasons.join("；"))});
        // Failing holes are collected by name for the redrill line; duplicate names stay as
        // separate entries.
        if (!v.pass) redrill << name;
    }
    t.closing.push_back(
        Utf8(QCoreApplication::translate("AcceptanceSheet", "需补打（重新施工）的钻孔：") +
             (redrill.isEmpty() ? QCoreApplication::translate("AcceptanceSheet", "无") : redrill.join("、"))));
    t.closing.push_back(Utf8(
        QCoreApplication::translate("AcceptanceSheet", "施工单位：                    测量人：                    ")));
    t.closing.push_back(Utf8(
        QCoreApplication::translate("AcceptanceSheet", "验收人：                      日期：                      ")));
    return t;
}

int AcceptancePageCount(const sondara::SheetTable& table) {
    // Ceiling division with a floor of one page: with R rows per page, 2R+1 rows give 3 pages, and
    // an empty table still gives 1.
    return std::max(1, int((table.rows.size() + kAcceptanceRowsPerPage - 1) / kAcceptanceRowsPerPage));
}

// The page number is one-based. W and H are in the units set by ReportUnitsOnDevice, as is every
// offset below; the margins are W/14 on each side.
void PaintAcceptancePage(QPainter& p, int W, int H, const sondara::SheetTable& table, int page) {
    const int left = W / 14, right = W - W / 14;
    int y = H / 18;
    p.save();
    p.setPen(Qt::black);
    p.setFont(SheetFont(p, 18, true));
    ReportTextAt(p, left, y, QString::fromStdString(table.title));
    p.setFont(SheetFont(p, 10));
    const int pages = AcceptancePageCount(table);
    // The page counter sits 900 units left of the right margin, just below the title line.
    ReportTextAt(p, right - 900, y + 40,
                 QCoreApplication::translate("AcceptanceSheet", "第%1页/共%2页").arg(page).arg(pages));
    y += 260;
    for (const std::string& note : table.notes) {
        ReportTextAt(p, left, y, QString::fromStdString(note));
        y += 130;
    }
    y += 40;
    // Column starts: name, the six measures, the verdict, then the reasons to the right edge.
    const int xs[] = {0, 600, 1250, 1900, 2550, 3100, 3700, 4400, 4850};
    const int rowHeight = 150;
    p.drawLine(left, y, right, y);
    p.setFont(SheetFont(p, 9, true));
    // Only as many columns as xs holds are drawn; any further header or cell is dropped.
    for (std::size_t c = 0; c < table.headers.size() && c < std::size(xs); ++c)
        ReportTextAt(p, left + xs[c] + 10, y + 25, QString::fromStdString(table.headers[c]));
    y += rowHeight;
    p.drawLine(left, y, right, y);
    p.setFont(SheetFont(p, 9));
    // Rows of page p start at (p−1)·R, and the loop also stops at the table's end, so the last
    // page may be short.
    const std::size_t first = std::size_t(page - 1) * kAcceptanceRowsPerPage;
    for (std::size_t r = first; r < table.rows.size() && r < first + kAcceptanceRowsPerPage; ++r) {
        const auto& cells = table.rows[r];
        for (std::size_t c = 0; c < cells.size() && c < std::size(xs); ++c) {
            const SheetCell& cell = cells[c];
            // A cell with a number is formatted to its decimals; otherwise its text is shown.
            const QString text =
                cell.number ? QString::number(*cell.number, 'f', cell.decimals) : QString::fromStdString(cell.text);
            ReportTextAt(p, left + xs[c] + 10, y + 25, text);
        }
        y += rowHeight;
        p.drawLine(left, y, right, y);
    }
    // The closing lines appear only on the last page.
    if (page == pages) {
        y += 200;
        p.setFont(SheetFont(p, 11));
        for (const std::string& line : table.closing) {
            ReportTextAt(p, left, y, QString::fromStdString(line));
            y += 260;
        }
    }
    p.restore();
}

bool WriteAcceptancePdf(const QString& path, const sondara::SheetTable& table, int dpi) {
    // Landscape: room for the reasons.
    return WriteA4Pdf(path, dpi, QPageLayout::Landscape, [&](QPagedPaintDevice& pdf) {
        QPainter painter;
        // If painting cannot begin, false goes back to WriteA4Pdf without drawing.
        if (!painter.begin(&pdf)) return false;
        const QSize paper = ReportPaperSize(pdf);
        ReportUnitsOnDevice(painter, pdf);
        const int pages = AcceptancePageCount(table);
        for (int n = 1; n <= pages; ++n) {
            // Every page after the first is started with newPage, so n pages make n−1 calls.
            if (n > 1) pdf.newPage();
            PaintAcceptancePage(painter, paper.width(), paper.height(), table, n);
        }
        return painter.end();
    });
}
