/*
 * Parses the command-line form of an export and paints one site view into a file without a window.
 * ParseRequest fills an ExportRequest and returns an error text. RunHeadlessExport then loads the
 * site, picks the section azimuth and calls ExportSiteView. It stops at the first stage that
 * leaves a non-empty text and prints that text. An empty input path means the group-plot exchange
 * file, and a missing azimuth means the site's mean design azimuth.
 */
#include "gpv_export.h"

#include <QCoreApplication>

#include "io/group_plot_file.h"
#include "ui/common/local_path.h"
#include "ui/drillsite/site_export.h"
#include "ui/drillsite/site_loading.h"

namespace {

// Defaults apply when an option is not given: plan view, 1600x1200 pixels, no azimuth and empty
// paths.
struct ExportRequest {
    SiteViewKind kind = SiteViewKind::Plan;
    QSize size{1600, 1200};
    std::optional<double> azimuth;
    QString out, in;
};

// The request, or the reason it cannot be carried out.
QString ParseRequest(const QStringList& args, ExportRequest& r) {
    bool haveKind = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Copies the argument after the option into v and moves i past it, so the loop does not
        // read that value again as an option; returns false when the option is the last argument.
        const auto value = [&](QString& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        QString v;
        if (a == "--export") {
            if (!value(v))
                return QCoreApplication::translate("GpvExport",
                                                   "--export 后缺少视图名（plan、section、3d 或 deviation）");
            if (v == "plan")
                r.kind = SiteViewKind::Plan;
            else if (v == "section")
                r.kind = SiteViewKind::Section;
            else if (v == "3d")
                r.kind = SiteViewKind::ThreeD;
            else if (v == "deviation")
                r.kind = SiteViewKind::Deviation;
            else
                return QCoreApplication::translate("GpvExport", "未知的视图：%1（可用 plan、section、3d、deviation）")
                    .arg(v);
            haveKind = true;
        } else if (a == "--size") {
            if (!value(v)) return QCoreApplication::translate("GpvExport", "--size 后缺少尺寸（宽x高）");
            const std::optional<QSize> size = ParseExportSize(v);
            if (!size) return QCoreApplication::translate("GpvExport", "尺寸应写作 宽x高，例如 1600x1200：%1").arg(v);
            r.size = *size;
            // The size is stored before this range check, but a failing check returns an error, so
            // the request is never used.
            if (!ExportSizeAllowed(r.size))
                return QCoreApplication::translate("GpvExport", "尺寸超出范围（100 至 20000 像素）：%1").arg(v);
        } else if (a == "--azimuth") {
            bool ok = false;
            if (!value(v)) return QCoreApplication::translate("GpvExport", "--azimuth 后缺少方位角");
            const double deg = v.toDouble(&ok);
            if (!ok || !std::isfinite(deg))
                return QCoreApplication::translate("GpvExport", "方位角应为数字：%1").arg(v);
            r.azimuth = deg;
        } else if (a == "-o") {
            if (!value(r.out)) return QCoreApplication::translate("GpvExport", "-o 后缺少输出文件名");
        } else if (a.startsWith('-') && a != "-") {
            return QCoreApplication::translate("GpvExport", "未知的选项：%1").arg(a);
        } else if (r.in.isEmpty()) {
            r.in = a;
        } else {
            return QCoreApplication::translate("GpvExport", "只能读取一个文件：%1").arg(a);
        }
    }
    // These checks run after the loop so options may come in any order; an empty return means the
    // request can be carried out.
    if (!haveKind) return QCoreApplication::translate("GpvExport", "缺少 --export");
    if (r.out.isEmpty()) return QCoreApplication::translate("GpvExport", "缺少 -o 输出文件");
    if (!ExportFormatFor(r.out))
        return QCoreApplication::translate("GpvExport", "输出文件应以 .png、.svg、.pdf 或 .dxf 结尾：%1").arg(r.out);
    // Only plan and section views can be written as DXF, the same limit the window applies to its
    // export filters.
    if (ExportFormatFor(r.out) == ExportFormat::Dxf && r.kind != SiteViewKind::Plan && r.kind != SiteViewKind::Section)
        return QCoreApplication::translate("GpvExport", "DXF 只能导出平面图（plan）和剖面图（section）");
    return {};
}

}  // namespace

int RunHeadlessExport(const QStringList& args, QTextStream& errors) {
    ExportRequest r;
    QString problem = ParseRequest(args, r);
    DrillSite site;
    if (problem.isEmpty()) {
        // Each stage runs only if every stage before it left problem empty.
        const QString in = r.in.isEmpty() ? QtPath(sondara::GroupPlotFilePath()) : r.in;
        problem = LoadDrillSite(in, site);
    }
    if (problem.isEmpty()) {
        SiteViewOptions options;
        options.sectionAzimuth = r.azimuth.value_or(MeanDesignAzimuth(site));
        problem = ExportSiteView(site, r.kind, options, r.size, r.out);
    }
    if (problem.isEmpty()) return 0;
    // Any problem from parsing, loading or exporting is printed here with the "gpv: " prefix, and
    // the exit status is 1.
    errors << "gpv: " << problem << Qt::endl;
    return 1;
}
