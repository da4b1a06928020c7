#include "ui/drillsite/site_loading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

#include "core/stations.h"
#include "core/survey_bounds.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "io/file_kind.h"
#include "io/open_any.h"
#include "ui/common/file_messages.h"
#include "ui/common/local_path.h"

namespace {

QString FaultText(sondara::GroupPlotFault fault) {
    using F = sondara::GroupPlotFault;
    switch (fault) {
        case F::None:
        case F::CannotRead:
        case F::TooLarge:
            return {};
        case F::BadEntryCount:
            return QCoreApplication::translate("SiteLoading", "首行应为参数条数");
        case F::BadNameLine:
            return QCoreApplication::translate("SiteLoading", "孔名行应为“孔名 测点数”");
        case F::BadEncoding:
            return QCoreApplication::translate("SiteLoading", "孔名不是本机字符集的文字");
        case F::MissingLine:
            return QCoreApplication::translate("SiteLoading", "文件在此处提前结束");
        case F::BadStationLine:
            return QCoreApplication::translate("SiteLoading", "测点行应为六个数和一个标记");
        case F::NotFinite:
            return QCoreApplication::translate("SiteLoading", "测点数值不是有限数（NaN 或无穷大）");
        case F::OutOfBounds:
            return QCoreApplication::translate(
                "SiteLoading", "测点数值超出范围：坐标绝对值不超过 100000 km，孔深和偏移绝对值不超过 100 km");
        case F::MissingBlankLine:
            return QCoreApplication::translate("SiteLoading", "测点块后应为空行");
        case F::TrailingText:
            return QCoreApplication::translate("SiteLoading", "最后一个测点块后有多余内容");
    }
    return {};
}

// The first hole whose start or stations lie where no survey can (core/survey_bounds.h),
// worded; empty when every one is possible.
QString SurveyBoundsProblem(const sondara::SurveyStore& store, const QString& path) {
    // An undefined value (an attitude the formulas could not give) is left to the
    // drawing, which skips it; a number beyond the bounds is refused.
    const auto coordinate = [](double v) { return std::isnan(v) || sondara::IsPossibleCoordinate(v); };
    const auto length = [](double v) { return std::isnan(v) || sondara::IsPossibleLength(v); };
    for (const sondara::HoleSurvey& h : store.m_holes) {
        bool possible = length(h.pbLen);
        for (double v : {double(h.x0), double(h.y0), double(h.z0), double(h.e0), double(h.n0), double(h.d0)})
            possible = possible && coordinate(v);
        for (const sondara::ProbeRecord& r : h.records) {
            if (!sondara::IsStation(r)) continue;
            for (double v : {double(r.x), double(r.y), double(r.z)}) possible = possible && coordinate(v);
            for (double v : {double(r.depth), double(r.dx), double(r.dy), double(r.dz)})
                possible = possible && length(v);
        }
        if (!possible) {
            return QCoreApplication::translate("SiteLoading",
                                               "无法绘制 %1：钻孔“%2”的坐标或长度超出范围（坐标绝对值不超过 100000 "
                                               "km，孔深、杆长和偏移绝对值不超过 100 km）")
                .arg(path, QString::fromStdString(sondara::PrintableName(sondara::Utf16ToUtf8(h.name), 64)));
        }
    }
    return {};
}

// Whether two sites hold the same holes: as many, each with as many stations at the
// same places (to the exchange file's precision). Names are not compared: the
// exchange file holds them in another code set.
bool SameStations(const DrillSite& a, const DrillSite& b) {
    if (a.holes.size() != b.holes.size()) return false;
    constexpr double kTolerance = 1e-3;  // metres; the exchange file keeps six decimals
    for (std::size_t h = 0; h < a.holes.size(); ++h) {
        const auto& sa = a.holes[h].stations;
        const auto& sb = b.holes[h].stations;
        if (sa.size() != sb.size()) return false;
        for (std::size_t i = 0; i < sa.size(); ++i) {
            if (std::fabs(sa[i].at.x - sb[i].at.x) > kTolerance || std::fabs(sa[i].at.y - sb[i].at.y) > kTolerance ||
                std::fabs(sa[i].at.z - sb[i].at.z) > kTolerance)
                return false;
        }
    }
    return true;
}

// The window writes the survey beside the exchange file it hands over (same name, the
// survey file's extension): where that survey holds the very stations of the exchange
// file, the site takes it whole, with the holes' collars, design lines and coverage.
// A survey left from another hand-over, or one that does not read, changes nothing.
void TakeCompanionSurvey(const QString& exchangePath, DrillSite& site) {
    const QFileInfo exchange(exchangePath);
    const QString companionPath = exchange.path() + "/" + exchange.completeBaseName() + ".bhx";
    if (!QFileInfo::exists(companionPath)) return;
    DrillSite fromSurvey;
    if (!LoadDrillSite(companionPath, fromSurvey).isEmpty() || !SameStations(site, fromSurvey)) return;
    fromSurvey.source = site.source;
    site = std::move(fromSurvey);
}

}  // namespace

QString GroupPlotReadProblem(const sondara::GroupPlotRead& read, const QString& path) {
    if (read.ok()) return {};
    if (read.fault == sondara::GroupPlotFault::CannotRead)
        return QCoreApplication::translate("SiteLoading", "无法读取群组图数据文件 %1：%2")
            .arg(path, QString::fromStdString(read.detail));
    if (read.fault == sondara::GroupPlotFault::TooLarge)
        return QCoreApplication::translate("SiteLoading",
                                           "无法读取群组图数据文件 %1：文件超过 1 GB，不是群组图数据文件")
            .arg(path);
    return QCoreApplication::translate("SiteLoading", "群组图数据文件 %1 第%2行格式错误：%3")
        .arg(path)
        .arg(read.line)
        .arg(FaultText(read.fault));
}

QString LoadDrillSite(const QString& path, DrillSite& site) {
    const sondara::FileKind kind = sondara::FileKindOf(LocalPath(path));
    if (kind == sondara::FileKind::SurveyFile || kind == sondara::FileKind::Json) {
        sondara::SurveyStore store;
        const sondara::FileResult result = sondara::OpenAnySurvey(store, {LocalPath(path)});
        if (!result) {
            QStringList problems;
            for (const sondara::FileProblem& p : result.problems)
                problems << QString::fromStdString(sondara::FileProblemMessage(p).text);
            return problems.isEmpty() ? QCoreApplication::translate("SiteLoading", "无法打开 %1").arg(path)
                                      : problems.join('\n');
        }
        sondara::Recompute(store, sondara::SurveyChange::TrajectoryCommand);
        if (const QString problem = SurveyBoundsProblem(store, path); !problem.isEmpty()) return problem;
        site = SiteFromSurvey(store);
        site.source = path;
        return {};
    }
    const sondara::GroupPlotRead read = sondara::ReadGroupPlotFile(LocalPath(path));
    if (!read.ok()) return GroupPlotReadProblem(read, path);
    site = SiteFromExchange(read.holes);
    site.source = path;
    TakeCompanionSurvey(path, site);
    return {};
}
