/*
 * Turns a drill site into files: a DXF drawing in the stations' metres, or a PNG, SVG or PDF
 * painted by PaintSiteView at the size asked for. ExportSiteView picks the format from the path's
 * suffix. It sends DXF to SiteDxf and WriteDxf before any size check, and otherwise checks the
 * size and paints inside SaveExportFile. Each failure comes back as a translated message, and an
 * empty string means the file was written.
 */
#include "ui/drillsite/site_export.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "ui/common/local_path.h"
#include "ui/common/safe_export.h"

// Only the text after the last dot counts, lower-cased: "site.plan.PNG" gives Png, while
// "site.dxf.bak" or a name without a suffix gives nothing.
std::optional<ExportFormat> ExportFormatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return ExportFormat::Png;
    if (suffix == "svg") return ExportFormat::Svg;
    if (suffix == "pdf") return ExportFormat::Pdf;
    if (suffix == "dxf") return ExportFormat::Dxf;
    return std::nullopt;
}

namespace {

// AutoCAD colour indexes near the window's hole colours, in the same order.
int AciColour(int index) {
    // The double modulo keeps a negative index in range: -1 gives the last entry, and index 12
    // starts the list again, as the hole colours repeat.
    static const int aci[] = {5, 1, 3, 6, 30, 4, 34, 221, 52, 170, 14, 94};
    constexpr int n = sizeof aci / sizeof aci[0];
    return aci[((index % n) + n) % n];
}

QString FormatFailure(const QString& path, const QString& reason) {
    return QCoreApplication::translate("SiteExport", "无法写入文件 %1：%2").arg(path, reason);
}

}  // namespace

QString SiteDxfLayer(int index, const QString& name) {
    // Numbers count from one and are padded to two digits: index 0 gives "HOLE-01", and index 120
    // gives "HOLE-121". When DxfLayerName turns the name into "0", the layer is the numbered base
    // alone.
    const QString base = QString("HOLE-%1").arg(index + 1, 2, 10, QChar('0'));
    const std::string ascii = sondara::DxfLayerName(name.toStdString());
    return ascii == "0" ? base : base + "-" + QString::fromStdString(ascii);
}

namespace {

// A ring as a closed polyline: the first point again at the end.
sondara::DxfPolyline ClosedRing(const char* layer, const std::vector<sondara::PlanPoint>& ring) {
    // The closing point is added only for a non-empty ring, so an empty ring gives a polyline with
    // no points.
    sondara::DxfPolyline line{layer, {}};
    for (const sondara::PlanPoint& p : ring) line.points.push_back({p.east, p.north});
    if (!ring.empty()) line.points.push_back({ring.front().east, ring.front().north});
    return line;
}

// The plan's coverage layers: the control area, the covered area's and the blind
// zones' outlines (holes in them too), and each blind zone's area at its centroid.
void AddCoverage(sondara::DxfDrawing& d, const DrillSite& site, double textHeight) {
    // This reads site.coverage without testing it, so it relies on the caller's check that
    // coverage is set. The four layers are declared even when the control area or the zone lists
    // are empty.
    d.layers.push_back({"CONTROL-AREA", 30});
    d.layers.push_back({"COVERED", 3});
    d.layers.push_back({"BLIND", 1});
    d.layers.push_back({"BLIND-AREA", 1});
    if (!site.controlArea.empty()) d.polylines.push_back(ClosedRing("CONTROL-AREA", site.controlArea));
    for (const sondara::PlanPolygon& covered : site.coverage->covered) {
        d.polylines.push_back(ClosedRing("COVERED", covered.outer));
        for (const auto& inner : covered.inner) d.polylines.push_back(ClosedRing("COVERED", inner));
    }
    for (const sondara::BlindZone& zone : site.coverage->blindZones) {
        d.polylines.push_back(ClosedRing("BLIND", zone.shape.outer));
        for (const auto& inner : zone.shape.inner) d.polylines.push_back(ClosedRing("BLIND", inner));
        d.texts.push_back(
            {"BLIND-AREA",
             {zone.centroid.east, zone.centroid.north},
             textHeight,
             QCoreApplication::translate("SiteExport", "空白带 %1 m²").arg(zone.area, 0, 'f', 1).toStdString()});
    }
}

}  // namespace

sondara::DxfDrawing SiteDxf(const DrillSite& site, SiteViewKind kind, double sectionAzimuth) {
    // The frame is built for both views, but only the section uses it. In the plan, DXF x and y
    // are the stations' east and north, unchanged.
    const SectionFrame frame = SectionFor(site, sectionAzimuth);
    const auto toDxf = [&](const SitePoint& p) -> sondara::DxfPoint {
        if (kind == SiteViewKind::Section) return {frame.Along(p), p.z};
        return {p.x, p.y};
    };
    const Extent extent = kind == SiteViewKind::Section ? SectionExtent(site, frame) : PlanExtent(site);
    // Sizes follow the larger span, taken as at least one metre. A 500 m site gets circles of
    // radius 2 and text 6 high. An empty site falls to the floors of 0.05 and 0.1.
    const double span = extent.empty ? 1 : std::max({extent.maxX - extent.minX, extent.maxY - extent.minY, 1.0});
    const double marker = std::max(0.05, span * 0.004);
    const double textHeight = std::max(0.1, span * 0.012);

    sondara::DxfDrawing d;
    // Names are computed once and reused for the layer table and the traces, so each trace names a
    // declared layer.
    std::vector<std::string> layers;
    for (std::size_t h = 0; h < site.holes.size(); ++h)
        layers.push_back(SiteDxfLayer(int(h), site.holes[h].name).toStdString());
    for (std::size_t h = 0; h < site.holes.size(); ++h) d.layers.push_back({layers[h], AciColour(int(h))});
    d.layers.push_back({"DESIGN", 8});
    d.layers.push_back({"COLLAR", 7});
    d.layers.push_back({"END", 7});
    d.layers.push_back({"NAME", 7});
    for (std::size_t h = 0; h < site.holes.size(); ++h) {
        const SiteHole& hole = site.holes[h];
        sondara::DxfPolyline trace{layers[h], {}};
        for (const SiteStation& s : hole.stations) {
            // A damaged station would write "nan" where a reader expects a number.
            const sondara::DxfPoint q = toDxf(s.at);
            if (std::isfinite(q.x) && std::isfinite(q.y)) trace.points.push_back(q);
        }
        d.polylines.push_back(std::move(trace));
        const auto finite = [](const sondara::DxfPoint& q) { return std::isfinite(q.x) && std::isfinite(q.y); };
        // A design line or marker is written only when every point it needs maps to finite
        // numbers, like the stations above.
        if (hole.design && finite(toDxf(hole.design->from)) && finite(toDxf(hole.design->to)))
            d.polylines.push_back({"DESIGN", {toDxf(hole.design->from), toDxf(hole.design->to)}});
        if (const auto collar = hole.Collar(); collar && finite(toDxf(*collar))) {
            const sondara::DxfPoint c = toDxf(*collar);
            d.circles.push_back({"COLLAR", c, marker});
            d.texts.push_back({"NAME", {c.x + marker * 1.5, c.y + marker * 1.5}, textHeight, hole.name.toStdString()});
        }
        if (const SiteStation* end = hole.End(); end && finite(toDxf(end->at)))
            d.circles.push_back({"END", toDxf(end->at), marker});
    }
    // Coverage lies in east and north only, so the section leaves it out.
    if (kind == SiteViewKind::Plan && site.coverage) AddCoverage(d, site, textHeight);
    return d;
}

bool ExportSizeAllowed(const QSize& size) {
    return size.width() >= 100 && size.height() >= 100 && size.width() <= 20000 && size.height() <= 20000;
}

std::optional<QSize> ParseExportSize(const QString& text) {
    // Six digits at most keep toInt in range. The values are not bounded here, so "0x0" parses and
    // ExportSizeAllowed refuses it later.
    static const QRegularExpression pattern(R"(^\s*(\d{1,6})\s*[xX×]\s*(\d{1,6})\s*$)");
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

QString ExportSiteView(const DrillSite& site, SiteViewKind kind, const SiteViewOptions& options, const QSize& size,
                       const QString& path) {
    const std::optional<ExportFormat> format = ExportFormatFor(path);
    if (!format)
        return QCoreApplication::translate("SiteExport", "不支持的文件类型：%1（可用 .png、.svg、.pdf、.dxf）")
            .arg(path);
    // DXF never reaches the size check, because its drawing is in metres and the picture size
    // plays no part.
    if (*format == ExportFormat::Dxf) {
        if (kind != SiteViewKind::Plan && kind != SiteViewKind::Section)
            return QCoreApplication::translate("SiteExport", "DXF 只能导出平面图和剖面图");
        const std::string problem =
            sondara::WriteDxf(SiteDxf(site, kind, options.sectionAzimuth), LocalPath(path), sondara::DxfVersion::R2000);
        return problem.empty() ? QString() : FormatFailure(path, QString::fromStdString(problem));
    }
    if (!ExportSizeAllowed(size))
        return QCoreApplication::translate("SiteExport", "图片尺寸 %1x%2 超出范围（100 至 20000 像素）")
            .arg(size.width())
            .arg(size.height());

    // The whole output in pixels, with its origin at the top left, serves as the image, the SVG
    // view box and the PDF page.
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The callback reports whether painting succeeded. A non-empty result from SaveExportFile is
    // the reason for the failure.
    const std::string problem = SaveExportFile(path, [&](QIODevice& file) {
        bool painted = false;
        if (*format == ExportFormat::Png) {
            QImage image(size, QImage::Format_RGB32);
            // An RGB32 image starts with undefined pixels, so it is filled white to give a defined
            // background.
            image.fill(Qt::white);
            QPainter painter(&image);
            PaintSiteView(painter, kind, area, site, options);
            painter.end();
            painted = image.save(&file, "PNG");
        } else if (*format == ExportFormat::Svg) {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setSize(size);
            svg.setViewBox(area);
            svg.setTitle(SiteViewTitle(kind));
            QPainter painter;
            // When begin fails, nothing is painted and the callback reports failure.
            painted = painter.begin(&svg);
            if (painted) PaintSiteView(painter, kind, area, site, options);
            painter.end();
        } else {
            QPdfWriter pdf(&file);
            pdf.setTitle(SiteViewTitle(kind));
            pdf.setResolution(72);  // one point a pixel: the page is the size asked for
            pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter;
            painted = painter.begin(&pdf);
            if (painted) PaintSiteView(painter, kind, area, site, options);
            painter.end();
        }
        return painted;
    });
    if (!problem.empty()) return FormatFailure(path, QString::fromStdString(problem));
    return {};
}
