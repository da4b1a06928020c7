/*
 * Paints the results report. Page 1 is the drill-site summary: the heading, a plan drawing, one
 * line per hole with its end depth, offsets and verdict, and seam coverage. Each later page
 * tabulates up to kResultsRowsPerPage stations of one hole with derived angles, offsets,
 * coordinates, dogleg severity and a quality mark, and a hole's last page ends with its
 * end-of-hole summary. Page numbers map to holes as in the survey report, but shifted by one for
 * the site page. PaintResultsReport runs the quality checks once and hands them to every page,
 * while PaintResultsPage runs them for its single page. Both draw in the report units and paper
 * size set up by report.h.
 */
#include "ui/report/results_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/acceptance.h"
#include "core/coverage.h"
#include "core/derived.h"
#include "core/grid_convergence.h"
#include "core/quality/method_check.h"
#include "core/quality/survey_quality.h"
#include "core/stations.h"
#include "core/trajectory.h"
#include "ui/drillsite/drill_site.h"
#include "ui/drillsite/site_views.h"
#include "ui/report/report.h"

namespace {

using sondara::HoleSurvey;
using sondara::ProbeRecord;
using sondara::SurveyStore;

int PagesOf(const HoleSurvey& hole) {
    // Ceiling division of the hole's station count. A hole without stations takes no page.
    return (sondara::CountStations(hole.records) + kResultsRowsPerPage - 1) / kResultsRowsPerPage;
}

struct PageRef {
    int hole = -1;  // -1: the site page
    int pageInHole = 0;
};

PageRef Locate(const SurveyStore& store, int page) {
    // Page 1 is the site page, so page 2 is the first hole page. Page 1 and below, and any page
    // past the last hole, yield hole −1, which PaintPage draws as the site page.
    int remaining = page - 2;
    if (remaining < 0) return {};
    for (int h = 0; h < int(store.m_holes.size()); ++h) {
        const int pages = PagesOf(store.m_holes[std::size_t(h)]);
        if (remaining < pages) return {h, remaining};
        remaining -= pages;
    }
    return {};
}

// The report's Song face at `points` (see ReportFont).
QFont Font(const QPainter& p, int points, bool bold = false) { return ReportFont(p, "宋体", points, bold); }

// Right-aligned in a column ending at `right`.
void TextRightAt(QPainter& p, int right, int y, const QString& text) {
    // A 2000-unit box whose right edge is `right`. Right alignment with no clipping lets text
    // wider than the box run further left.
    p.drawText(QRect(right - 2000, y, 2000, 400), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, text);
}

// NaN and infinities print as "—" rather than as numbers.
QString Num(double v, int decimals) { return std::isfinite(v) ? QString::number(v, 'f', decimals) : QString("—"); }

QString Name(const HoleSurvey& h) { return QString::fromStdU16String(h.name); }

QString SystemText(const SurveyStore& s) {
    if (s.m_settings.coordinateSystem.IsLocalGrid()) return QCoreApplication::translate("ResultsReport", "独立坐标系");
    return QString::fromStdString(sondara::CoordinateSystemText(s.m_settings.coordinateSystem));
}

QString MethodText(const SurveyStore& s) {
    // Any method other than minimum curvature is shown as the balanced-angle method.
    return s.m_settings.method == sondara::TrajectoryMethod::MinimumCurvature
               ? QCoreApplication::translate("ResultsReport", "最小曲率法")
               : QCoreApplication::translate("ResultsReport", "均角法");
}

// The labels, then the hole's design collar and the actual collar's offset from it,
// where the design is known.
QString HoleHeadingText(const SurveyStore& store, const HoleSurvey& hole) {
    QString text = ReportLabelsText(store.m_settings.labels);
    // With no design collar known for this hole, the heading is the labels alone, possibly empty.
    if (const sondara::DesignCollar* design = store.m_settings.acceptance.DesignCollarOf(hole.name)) {
        if (!text.isEmpty()) text += "    ";
        text += QCoreApplication::translate("ResultsReport", "设计孔口 E %1  N %2    开孔位置偏差 %3 m")
                    .arg(Num(design->east, 3), Num(design->north, 3),
                         Num(std::hypot(hole.e0 - design->east, hole.n0 - design->north), 3));
    }
    return text;
}

const ProbeRecord* LastStation(const HoleSurvey& h) {
    const ProbeRecord* last = nullptr;
    for (const ProbeRecord& r : h.records)
        if (sondara::IsStation(r)) last = &r;
    return last;
}

void PaintTitle(QPainter& p, int left, int right, int top, const QString& title, int page, int pages,
                const QString& printTime) {
    p.setFont(Font(p, 16, true));
    ReportTextAt(p, left, top, title);
    p.setFont(Font(p, 9));
    TextRightAt(p, right, top + 20, QCoreApplication::translate("ResultsReport", "第%1页/共%2页").arg(page).arg(pages));
    TextRightAt(p, right, top + 130, printTime);
    // The rule closes the title block. Pages start their content below it, at top + 320.
    p.drawLine(left, top + 260, right, top + 260);
}

// ---- the site page ---------------------------------------------------------------

void PaintSitePage(QPainter& p, int W, int H, const SurveyStore& store, int pages, const QString& printTime) {
    // Margins of 1/20 of the page: on A4 landscape (7017 × 4958) this gives left 350, right 6667
    // and top 247.
    const int left = W / 20, right = W - W / 20, top = H / 20;
    PaintTitle(p, left, right, top, QCoreApplication::translate("ResultsReport", "钻孔测斜成果报告 — 钻场汇总"), 1,
               pages, printTime);
    p.setFont(Font(p, 10));
    QString heading = QCoreApplication::translate("ResultsReport", "坐标系：%1    计算方法：%2    钻孔数：%3")
                          .arg(SystemText(store), MethodText(store))
                          .arg(store.m_holes.size());
    if (const QString labels = ReportLabelsText(store.m_settings.labels); !labels.isEmpty())
        heading = labels + "    " + heading;
    ReportTextAt(p, left, top + 320, heading);

    // The plan on the left half, as the group-plot viewer draws it.
    const DrillSite site = SiteFromSurvey(store);
    // On A4 landscape this area is about 3032 × 3984 units: 48 % of the width between the margins,
    // and the height from top + 480 down to the bottom margin.
    const QRectF planArea(left, top + 480, (right - left) * 0.48, H - top - 480 - H / 20);
    // The drawing is laid out in screen pixels: painted as a picture of a quarter of
    // the report's units each way, then placed.
    QImage plan((planArea.size() / 4).toSize(), QImage::Format_RGB32);
    plan.fill(Qt::white);
    {
        // The inner scope ends this painter before the image is drawn onto the page, so the plan
        // is complete when it is used.
        QPainter planPainter(&plan);
        planPainter.setRenderHint(QPainter::Antialiasing);
        PaintSiteView(planPainter, SiteViewKind::Plan, QRectF(plan.rect()), site, {});
    }
    p.drawImage(planArea, plan);

    // The holes table on the right half.
    const int x0 = int(planArea.right()) + 150;
    // Offsets of the six columns from x0. On A4 landscape x0 is about 3532, so the verdict column
    // starts near 5682, inside the right margin at 6667.
    const int xs[] = {0, 420, 800, 1250, 1700, 2150};
    const QString heads[] = {QCoreApplication::translate("ResultsReport", "钻孔"),
                             QCoreApplication::translate("ResultsReport", "测点数"),
                             QCoreApplication::translate("ResultsReport", "终孔孔深(m)"),
                             QCoreApplication::translate("ResultsReport", "左右偏差(m)"),
                             QCoreApplication::translate("ResultsReport", "上下偏差(m)"),
                             QCoreApplication::translate("ResultsReport", "结论")};
    int y = top + 480;
    p.setFont(Font(p, 9, true));
    for (int c = 0; c < 6; ++c) ReportTextAt(p, x0 + xs[c], y, heads[c]);
    y += 140;
    p.drawLine(x0, y, right, y);
    y += 30;
    p.setFont(Font(p, 9));
    // Indexed below by hole position, so the verdicts must come one per hole in m_holes order.
    const std::vector<sondara::HoleVerdict> verdicts = sondara::JudgeSurvey(store);
    // Without acceptance rules the verdict column stays blank.
    const bool judged = !store.m_settings.acceptance.Empty();
    // Rows stop once y reaches H − H/10. On A4 landscape the rows start at 897 and are 130 apart,
    // so at most 28 holes are listed.
    for (std::size_t h = 0; h < store.m_holes.size() && y < H - H / 10; ++h) {
        const HoleSurvey& hole = store.m_holes[h];
        const ProbeRecord* last = LastStation(hole);
        ReportTextAt(p, x0 + xs[0], y, Name(hole));
        ReportTextAt(p, x0 + xs[1], y, QString::number(sondara::CountStations(hole.records)));
        // End values are shown only for a hole that has a station and no refusal. Any other hole
        // shows "未计算" in the depth column and nothing under the offsets.
        if (last != nullptr && hole.refusal == sondara::HoleRefusal::None) {
            ReportTextAt(p, x0 + xs[2], y, Num(last->depth, 2));
            ReportTextAt(p, x0 + xs[3], y, Num(last->dy, 3));
            ReportTextAt(p, x0 + xs[4], y, Num(last->dz, 3));
        } else {
            ReportTextAt(p, x0 + xs[2], y, QCoreApplication::translate("ResultsReport", "未计算"));
        }
        if (judged)
            ReportTextAt(p, x0 + xs[5], y,
                         verdicts[h].pass ? QCoreApplication::translate("ResultsReport", "合格")
                                          : QCoreApplication::translate("ResultsReport", "不合格"));
        y += 130;
    }
    // The coverage line needs a coverage result with a positive control area, which also keeps the
    // percentage below from dividing by zero.
    if (site.coverage && site.coverage->controlArea > 0) {
        const sondara::SeamCoverage& c = *site.coverage;
        y += 100;
        ReportTextAt(p, x0, y,
                     QCoreApplication::translate("ResultsReport",
                                                 "抽采半径 %1 m：控制范围 %2 m²，覆盖率 %3%，空白带 %4 处共 %5 m²")
                         .arg(store.m_settings.drainage.radius, 0, 'f', 2)
                         .arg(c.controlArea, 0, 'f', 1)
                         .arg(100 * c.coveredArea / c.controlArea, 0, 'f', 1)
                         .arg(c.blindZones.size())
                         .arg(c.blindArea, 0, 'f', 1));
    }
}

// ---- a hole's page ---------------------------------------------------------------

struct Column {
    const char* title;
    // Measured from the table's left edge. The title is translated when painted, under the
    // "ResultsReport" context.
    int right;  // where its values end
};

// Right edges in report units. The last, 6300 from left 350, ends at 6650, inside the right margin
// of A4 landscape.
const Column kColumns[] = {
    {QT_TRANSLATE_NOOP("ResultsReport", "序号"), 250},
    {QT_TRANSLATE_NOOP("ResultsReport", "孔深(m)"), 800},
    {QT_TRANSLATE_NOOP("ResultsReport", "倾角(°)"), 1250},
    {QT_TRANSLATE_NOOP("ResultsReport", "真方位(°)"), 1800},
    {QT_TRANSLATE_NOOP("ResultsReport", "坐标方位(°)"), 2400},
    {QT_TRANSLATE_NOOP("ResultsReport", "左右偏差(m)"), 3000},
    {QT_TRANSLATE_NOOP("ResultsReport", "上下偏差(m)"), 3600},
    {QT_TRANSLATE_NOOP("ResultsReport", "东坐标(m)"), 4450},
    {QT_TRANSLATE_NOOP("ResultsReport", "北坐标(m)"), 5250},
    {QT_TRANSLATE_NOOP("ResultsReport", "标高(m)"), 5750},
    {QT_TRANSLATE_NOOP("ResultsReport", "狗腿度(°/30m)"), 6100},
    {QT_TRANSLATE_NOOP("ResultsReport", "质量"), 6300},
};

void PaintHolePage(QPainter& p, int W, int H, const SurveyStore& store, const PageRef& ref, int page, int pages,
                   const QString& printTime, const sondara::QualityReport& quality) {
    // Locate only hands out a hole index of 0 or more for an existing hole, so this index is in
    // range.
    const HoleSurvey& hole = store.m_holes[std::size_t(ref.hole)];
    const int left = W / 20, right = W - W / 20, top = H / 20;
    PaintTitle(p, left, right, top,
               QCoreApplication::translate("ResultsReport", "钻孔测斜成果报告    孔号：") + Name(hole), page, pages,
               printTime);
    // The declination from the hole's reference gives the true azimuth, and the step angles give
    // the grid azimuth for each row.
    const sondara::HoleReference reference = sondara::ReferenceOf(hole);
    const sondara::StepAngles angles = sondara::StepAnglesOf(hole);

    p.setFont(Font(p, 9));
    int y = top + 320;
    // The heading line only where there is something to head with, so that a survey
    // without labels or design collars prints as it always has.
    if (const QString heading = HoleHeadingText(store, hole); !heading.isEmpty()) {
        ReportTextAt(p, left, y, heading);
        y += 140;
    }
    ReportTextAt(p, left, y,
                 QCoreApplication::translate(
                     "ResultsReport",
                     "孔口 E %1  N %2  高程 %3 m    开孔孔深 %4 m    设计倾角 %5°  设计坐标方位 %6°  设计孔深 %7")
                     .arg(Num(hole.e0, 3), Num(hole.n0, 3), Num(hole.d0, 3), Num(hole.x0, 2), Num(hole.dDip, 2),
                          Num(sondara::DesignGridAzimuth(hole), 2),
                          hole.designDepth > 0 ? Num(hole.designDepth, 2) + " m" : QString("—")));
    y += 140;
    ReportTextAt(
        p, left, y,
        QCoreApplication::translate("ResultsReport",
                                    "磁偏角 %1°    收敛角 %2°    坐标系 %3    计算方法 %4    钻杆长度 %5 m")
            .arg(Num(hole.gi, 2), Num(hole.convergence, 4), SystemText(store), MethodText(store), Num(hole.pbLen, 2)));
    y += 200;

    // The station table.
    const int x0 = left;
    p.setFont(Font(p, 8, true));
    for (const Column& c : kColumns)
        TextRightAt(p, x0 + c.right, y, QCoreApplication::translate("ResultsReport", c.title));
    y += 130;
    p.drawLine(left, y, right, y);
    y += 30;
    p.setFont(Font(p, 8));
    // Indexed here by station ordinal. An ordinal past the end, or an empty entry, prints "—".
    const std::vector<std::optional<double>> doglegs = sondara::DoglegSeverities(hole.records);
    const sondara::HoleQuality* holeQuality = nullptr;
    // A linear search for this hole's quality entry. If none matches, no station is flagged.
    for (const sondara::HoleQuality& q : quality.holes)
        if (q.hole == ref.hole) holeQuality = &q;
    const int first = ref.pageInHole * kResultsRowsPerPage;
    int ordinal = 0;
    const ProbeRecord* last = nullptr;
    for (std::size_t i = 0; i < hole.records.size(); ++i) {
        const ProbeRecord& r = hole.records[i];
        if (!sondara::IsStation(r)) continue;
        // `last` follows every station of the hole, not just this page's, so that the summary on
        // the last page reports the end of the hole.
        last = &r;
        const int row = ordinal - first;
        // Stations outside this page still advance the ordinal and `last`, which is why the loop
        // runs over all records instead of stopping after the page's rows.
        if (row >= 0 && row < kResultsRowsPerPage) {
            bool flagged = false;
            if (holeQuality != nullptr) {
                // A station is marked "※" when any quality entry for its ordinal has a non-zero
                // flag.
                for (const sondara::StationQuality& s : holeQuality->stations)
                    if (s.station == ordinal && s.flags != 0) flagged = true;
            }
            const auto& dogleg =
                std::size_t(ordinal) < doglegs.size() ? doglegs[std::size_t(ordinal)] : std::optional<double>();
            const QString values[] = {
                QString::number(ordinal),
                Num(r.depth, 2),
                Num(r.inc, 2),
                Num(sondara::TrueAzimuth(r, reference.declination), 2),
                Num(sondara::GridAzimuth(r.azi, angles), 2),
                Num(r.dy, 3),
                Num(r.dz, 3),
                Num(r.x, 3),
                Num(r.y, 3),
                Num(r.z, 3),
                dogleg ? Num(*dogleg, 2) : QString("—"),
                flagged ? QString("※") : QString(),
            };
            for (std::size_t c = 0; c < std::size(kColumns); ++c) TextRightAt(p, x0 + kColumns[c].right, y, values[c]);
            y += 125;
        }
        ++ordinal;
    }
    // The end-of-hole summary under the hole's last page.
    if (ref.pageInHole == PagesOf(hole) - 1 && last != nullptr) {
        p.drawLine(left, y + 20, right, y + 20);
        y += 80;
        p.setFont(Font(p, 9));
        // Total offset is the hypotenuse of the two offsets: left-right 3 m and up-down 4 m give
        // 5.000 m.
        const double total = std::hypot(last->dy, last->dz);
        QString summary =
            QCoreApplication::translate(
                "ResultsReport",
                "终孔：孔深 %1 m，左右偏差 %2 m，上下偏差 %3 m，总偏差 %4 m，终孔坐标 E %5  N %6  高程 %7")
                .arg(Num(last->depth, 2), Num(last->dy, 3), Num(last->dz, 3), Num(total, 3), Num(last->x, 3),
                     Num(last->y, 3), Num(last->z, 3));
        ReportTextAt(p, left, y, summary);
        if (!store.m_settings.acceptance.Empty()) {
            // The verdict is worked out again for this single hole against the survey's acceptance
            // rules.
            const sondara::HoleVerdict v = sondara::JudgeHole(hole, store.m_settings.acceptance);
            ReportTextAt(p, left, y + 140,
                         QCoreApplication::translate("ResultsReport", "验收结论：%1")
                             .arg(v.pass ? QCoreApplication::translate("ResultsReport", "合格")
                                         : QCoreApplication::translate("ResultsReport", "不合格")));
        }
        // The footnote keeps its place at y + 280 whether or not the verdict line above it is
        // printed.
        ReportTextAt(p, left, y + 280,
                     QCoreApplication::translate("ResultsReport", "※ 质量检查有提示的测点，详见质量检查报告"));
    }
}

}  // namespace

int ResultsPageCount(const SurveyStore& store) {
    // Starts at 1 for the site page. A survey with one hole filling two pages and another without
    // stations has 3 pages.
    int pages = 1;
    for (const HoleSurvey& hole : store.m_holes) pages += PagesOf(hole);
    return pages;
}

namespace {

// One page, with the quality checks run once for every page printed.
void PaintPage(QPainter& p, int W, int H, const SurveyStore& store, int page, const QString& printTime,
               const sondara::QualityReport& quality) {
    const int pages = ResultsPageCount(store);
    // save/restore keeps pen and font changes from carrying into the next page, while the
    // report-unit transform set by the caller survives.
    p.save();
    p.setPen(Qt::black);
    const PageRef ref = Locate(store, page);
    // Hole −1 covers page 1 and any page past the last hole page, and both get the site summary.
    if (ref.hole < 0)
        PaintSitePage(p, W, H, store, pages, printTime);
    else
        PaintHolePage(p, W, H, store, ref, page, pages, printTime, quality);
    p.restore();
}

}  // namespace

void PaintResultsPage(QPainter& p, int W, int H, const SurveyStore& store, int page, const QString& printTime) {
    PaintPage(p, W, H, store, page, printTime, sondara::CheckSurveyQuality(store));
}

bool PaintResultsReport(QPagedPaintDevice& device, const SurveyStore& store, PrintedPages pages) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QSize paper = ReportPaperSize(device);
    const QString printTime = ReportPrintTime();
    ReportUnitsOnDevice(painter, device);
    // Checked once and shared by every page painted in this run.
    const sondara::QualityReport quality = sondara::CheckSurveyQuality(store);
    for (int n = pages.from; n <= pages.to; ++n) {
        // A new page goes in only between pages, so a range with from > to paints nothing.
        if (n > pages.from) device.newPage();
        PaintPage(painter, paper.width(), paper.height(), store, n, printTime, quality);
    }
    return painter.end();
}

bool WriteResultsReportPdf(const QString& path, const SurveyStore& store, int dpi) {
    return WriteA4Pdf(path, dpi, QPageLayout::Landscape, [&](QPagedPaintDevice& pdf) {
        // A PDF always gets the site page and every hole page, on A4 landscape.
        return PaintResultsReport(pdf, store, {1, ResultsPageCount(store)});
    });
}
