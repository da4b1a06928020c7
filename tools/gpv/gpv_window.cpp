/*
 * Main window of the viewer: four SiteViewWidget tabs drawn from one DrillSite and one
 * SiteSelection, with a hole table and a station table below them. Every view holds pointers to
 * site_ and selection_, so SetSite replaces the site in place and then refreshes the tables and
 * views. A row picked in the hole table goes through selection_, whose changed signal calls
 * ShowSelection to mark the row and fill the station table. ShowSelection blocks the table's
 * signals, so the round trip stops there. Files arrive from the Open dialog, by drag and drop or
 * from main, and the current tab can be exported to PNG, SVG, PDF or DXF.
 */
#include "gpv_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include "io/group_plot_file.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/messages.h"
#include "ui/drillsite/site_export.h"
#include "ui/drillsite/site_loading.h"
#include "ui/viewer/viewer_presence.h"

namespace {

// Tab order. The constructor stores each view at views_[size_t(kind)], and ExportCurrentView turns
// the current tab index straight back into a kind, so this order and those indices must agree.
constexpr SiteViewKind kKinds[] = {SiteViewKind::Plan, SiteViewKind::Section, SiteViewKind::ThreeD,
                                   SiteViewKind::Deviation};

QTableWidgetItem* NumberItem(double v, int decimals = 3) {
    auto* item = new QTableWidgetItem(QString::number(v, 'f', decimals));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Read-only tables in which one whole row at a time can be selected; columns size to their
// contents.
QTableWidget* MakeTable(const QStringList& headers, QWidget* parent) {
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

void ShowError(const QString& text) {
    sondara::ShowMessage(text.toStdString(), QCoreApplication::translate("GpvWindow", "错误").toStdString(),
                         sondara::MessageIcon::Warning);
}

// Only the coal and rock marks have a text; any other mark leaves the cell empty.
QString MarkText(int mark) {
    if (mark == sondara::kMarkCoal) return QCoreApplication::translate("GpvWindow", "遇煤");
    if (mark == sondara::kMarkRock) return QCoreApplication::translate("GpvWindow", "遇岩");
    return {};
}

}  // namespace

GpvWindow::GpvWindow(QWidget* parent) : QMainWindow(parent), presence_(new ViewerPresence(this)) {
    setWindowTitle("Vistrel");
    setAcceptDrops(true);
    resize(1280, 900);

    tabs_ = new QTabWidget(this);
    for (SiteViewKind kind : kKinds) {
        // Each view gets pointers to site_ and selection_, not copies, so it sees every later
        // SetSite and selection change.
        views_[std::size_t(kind)] = new SiteViewWidget(kind, &site_, &selection_, tabs_);
        tabs_->addTab(views_[std::size_t(kind)], SiteViewTitle(kind));
    }
    holeTable_ = MakeTable(
        {QCoreApplication::translate("GpvWindow", "孔号"), QCoreApplication::translate("GpvWindow", "孔深(m)"),
         QCoreApplication::translate("GpvWindow", "终点东(m)"), QCoreApplication::translate("GpvWindow", "终点北(m)"),
         QCoreApplication::translate("GpvWindow", "终点标高(m)"),
         QCoreApplication::translate("GpvWindow", "终点左右偏差(m)"),
         QCoreApplication::translate("GpvWindow", "终点上下偏差(m)"),
         QCoreApplication::translate("GpvWindow", "终点总偏差(m)"),
         QCoreApplication::translate("GpvWindow", "与下一孔终点间距(m)")},
        this);
    stationTable_ = MakeTable(
        {QCoreApplication::translate("GpvWindow", "孔深(m)"), QCoreApplication::translate("GpvWindow", "左右偏差(m)"),
         QCoreApplication::translate("GpvWindow", "上下偏差(m)"), QCoreApplication::translate("GpvWindow", "东(m)"),
         QCoreApplication::translate("GpvWindow", "北(m)"), QCoreApplication::translate("GpvWindow", "标高(m)"),
         QCoreApplication::translate("GpvWindow", "标记")},
        this);

    auto* tables = new QSplitter(Qt::Horizontal, this);
    tables->addWidget(holeTable_);
    tables->addWidget(stationTable_);
    tables->setStretchFactor(0, 3);
    tables->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tabs_);
    split->addWidget(tables);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({640, 220});  // the drawing first; the tables below it
    setCentralWidget(split);

    // A cleared current cell reports row -1, which clears the selection.
    connect(holeTable_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { selection_.Select(row); });
    connect(&selection_, &SiteSelection::changed, this, &GpvWindow::ShowSelection);
    connect(presence_, &ViewerPresence::closeRequested, this, &QWidget::close);
    BuildMenus();
}

void GpvWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QCoreApplication::translate("GpvWindow", "文件(&F)"));
    file->addAction(QCoreApplication::translate("GpvWindow", "打开(&O)..."), QKeySequence::Open, this,
                    &GpvWindow::ChooseAndOpen);
    file->addAction(QCoreApplication::translate("GpvWindow", "导出当前视图(&E)..."), QKeySequence("Ctrl+E"), this,
                    &GpvWindow::ExportCurrentView);
    file->addSeparator();
    file->addAction(QCoreApplication::translate("GpvWindow", "退出(&X)"), QKeySequence::Quit, this, &QWidget::close);

    QToolBar* bar = addToolBar(QCoreApplication::translate("GpvWindow", "剖面"));
    bar->setObjectName("sectionBar");
    bar->addWidget(new QLabel(QCoreApplication::translate("GpvWindow", " 剖面方位(°) "), bar));
    azimuth_ = new QDoubleSpinBox(bar);
    // With wrapping on, stepping past 360 returns to 0; each step is 5 degrees.
    azimuth_->setRange(0, 360);
    azimuth_->setDecimals(1);
    azimuth_->setWrapping(true);
    azimuth_->setSingleStep(5);
    bar->addWidget(azimuth_);
    // Only the section view follows the spin box.
    connect(azimuth_, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { view(SiteViewKind::Section)->setSectionAzimuth(v); });
}

bool GpvWindow::Open(const QString& path) {
    DrillSite site;
    const QString problem = LoadDrillSite(path, site);
    if (!problem.isEmpty()) {
        ShowError(problem);
        return false;
    }
    SetSite(std::move(site));
    return true;
}

void GpvWindow::SetSite(DrillSite site) {
    site_ = std::move(site);
    // The old selected index may not exist in the new site, so it is cleared before the tables are
    // rebuilt.
    selection_.Select(-1);
    azimuth_->setValue(MeanDesignAzimuth(site_));
    // valueChanged is not emitted when the new mean equals the old value, so the section view is
    // set here directly.
    view(SiteViewKind::Section)->setSectionAzimuth(azimuth_->value());
    // The 3D camera starts from its default for each new site.
    view(SiteViewKind::ThreeD)->setCamera(Camera3D{});
    FillHoleTable();
    ShowSelection(-1);
    for (SiteViewWidget* v : views_) v->update();
    // %n picks the plural form from the hole count; %1 is the source path.
    statusBar()->showMessage(tr("%1：%n 个钻孔", nullptr, static_cast<int>(site_.holes.size())).arg(site_.source));
}

void GpvWindow::FillHoleTable() {
    // Blocks currentCellChanged while rows are rebuilt; otherwise it would call selection_.Select
    // with rows of a half-filled table.
    const QSignalBlocker block(holeTable_);
    const std::vector<HoleSummary> rows = SummariesOf(site_);
    holeTable_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* name = new QTableWidgetItem(site_.holes[std::size_t(i)].name);
        // The name cell carries the hole's colour, chosen by index i, the same index the selection
        // uses.
        name->setData(Qt::DecorationRole, HoleColour(i));
        holeTable_->setItem(i, 0, name);
        const HoleSummary& r = rows[std::size_t(i)];
        // A hole without stations gets empty cells in every other column, so no number is left
        // over from a previous site.
        if (!r.hasStations) {
            for (int c = 1; c < holeTable_->columnCount(); ++c) holeTable_->setItem(i, c, new QTableWidgetItem());
            continue;
        }
        holeTable_->setItem(i, 1, NumberItem(r.length, 2));
        holeTable_->setItem(i, 2, NumberItem(r.end.x));
        holeTable_->setItem(i, 3, NumberItem(r.end.y));
        holeTable_->setItem(i, 4, NumberItem(r.end.z));
        holeTable_->setItem(i, 5, NumberItem(r.dy));
        holeTable_->setItem(i, 6, NumberItem(r.dz));
        holeTable_->setItem(i, 7, NumberItem(r.total));
        // A hole with no spacing value gets an empty cell in the last column.
        holeTable_->setItem(i, 8, r.spacingToNext ? NumberItem(*r.spacingToNext) : new QTableWidgetItem());
    }
}

void GpvWindow::ShowSelection(int hole) {
    {
        // Blocked so that selecting the row does not emit currentCellChanged and call Select
        // again.
        const QSignalBlocker block(holeTable_);
        if (hole >= 0)
            holeTable_->selectRow(hole);
        else
            holeTable_->clearSelection();
    }
    stationTable_->setRowCount(0);
    // A negative or out-of-range index leaves the station table empty, because it was cleared just
    // above.
    if (hole < 0 || std::size_t(hole) >= site_.holes.size()) return;
    const std::vector<SiteStation>& stations = site_.holes[std::size_t(hole)].stations;
    stationTable_->setRowCount(int(stations.size()));
    for (int i = 0; i < int(stations.size()); ++i) {
        const SiteStation& s = stations[std::size_t(i)];
        stationTable_->setItem(i, 0, NumberItem(s.depth, 2));
        stationTable_->setItem(i, 1, NumberItem(s.dy));
        stationTable_->setItem(i, 2, NumberItem(s.dz));
        stationTable_->setItem(i, 3, NumberItem(s.at.x));
        stationTable_->setItem(i, 4, NumberItem(s.at.y));
        stationTable_->setItem(i, 5, NumberItem(s.at.z));
        stationTable_->setItem(i, 6, new QTableWidgetItem(MarkText(s.mark)));
    }
}

void GpvWindow::ChooseAndOpen() {
    const QStringList paths =
        AskForFiles({FileDialogKind::OpenFile,
                     QCoreApplication::translate(
                         "GpvWindow", "群组图数据或测斜数据 (*.txt *.bhx *.BHX *.json *.JSON);;所有文件 (*)"),
                     {},
                     site_.source});
    // Only the first chosen path is opened; the dialog starts at the current source.
    if (!paths.isEmpty()) Open(paths.front());
}

void GpvWindow::ExportCurrentView() {
    // Relies on the tab order from kKinds; see its comment.
    const auto kind = static_cast<SiteViewKind>(tabs_->currentIndex());
    QString filters =
        QCoreApplication::translate("GpvWindow", "PNG 图片 (*.png);;SVG 矢量图 (*.svg);;PDF 文档 (*.pdf)");
    // DXF is offered only for plan and section, matching what ParseRequest accepts for the
    // headless export.
    if (kind == SiteViewKind::Plan || kind == SiteViewKind::Section)
        filters += QCoreApplication::translate("GpvWindow", ";;DXF 图形 (*.dxf)");
    // Beside the survey or exchange file shown, not in the cache folder the window may
    // have been handed it from.
    FileDialogRequest request{FileDialogKind::SaveFile, filters, "png", {}};
    if (!site_.source.isEmpty()) {
        const QFileInfo shown(site_.source);
        const QFileInfo exchange(QString::fromStdString(sondara::GroupPlotFilePath()));
        // If the shown file sits in the exchange file's folder, the home folder is used instead.
        // For example, a source /x/a.bhx with the exchange file elsewhere gives /x/a-<view
        // title>.png.
        const QString folder =
            shown.absolutePath() == exchange.absolutePath() ? QDir::homePath() : shown.absolutePath();
        request.selectedPath = QDir(folder).filePath(shown.completeBaseName() + "-" + SiteViewTitle(kind) + ".png");
    }
    request.suffixFollowsFilter = true;
    request.title = QCoreApplication::translate("GpvWindow", "导出%1").arg(SiteViewTitle(kind));
    const QStringList paths = AskForFiles(request);
    if (paths.isEmpty()) return;
    const QString path = paths.front();
    QSize size(1600, 1200);
    // DXF skips the size prompt; the default 1600x1200 is still passed on.
    if (ExportFormatFor(path) != ExportFormat::Dxf) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QCoreApplication::translate("GpvWindow", "导出尺寸"),
                                  QCoreApplication::translate("GpvWindow", "宽x高（像素）："), QLineEdit::Normal,
                                  QString("%1x%2").arg(size.width()).arg(size.height()), &ok);
        if (!ok) return;
        const std::optional<QSize> typed = ParseExportSize(text);
        if (!typed) {
            ShowError(QCoreApplication::translate("GpvWindow", "尺寸应写作 宽x高，例如 1600x1200"));
            return;
        }
        size = *typed;
    }
    // The view's own options are exported, so a section comes out at the azimuth shown in the spin
    // box.
    const QString problem = ExportSiteView(site_, kind, view(kind)->options(), size, path);
    if (!problem.isEmpty())
        ShowError(problem);
    else
        statusBar()->showMessage(QCoreApplication::translate("GpvWindow", "已导出 %1").arg(path));
}

void GpvWindow::showEvent(QShowEvent* e) {
    // announced_ stays false while Announce returns false, so a later show tries again; once it is
    // true, no later show announces.
    QMainWindow::showEvent(e);
    // Announced once the window is up: the main program's waiting box closes on it.
    if (!announced_) announced_ = presence_->Announce();
}

void GpvWindow::dragEnterEvent(QDragEnterEvent* e) {
    // A drag is accepted only when its first URL is a local file; any other drag is refused.
    if (e->mimeData()->hasUrls() && e->mimeData()->urls().front().isLocalFile()) e->acceptProposedAction();
}

void GpvWindow::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first URL is opened; Open shows any load error itself.
    if (!urls.isEmpty() && urls.front().isLocalFile()) Open(urls.front().toLocalFile());
}
