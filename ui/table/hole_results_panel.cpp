/*
 * Shows one hole's computed stations in a read-only table, with the hole's parameters, a refusal
 * line and its quality findings above it. HoleResultsModel keeps the record indices of the hole's
 * station records, in record order, and a parallel vector of marks for flagged stations. It reads
 * cell values from the document's store each time they are asked for. HoleResultsPanel drives the
 * model. ShowHole resets the model, then rebuilds the labels and findings. Refresh shows the
 * current hole again after document signals while keeping the selection and scroll position.
 * ShowQuality keeps a shared quality report whose flagged stations are marked in the table and
 * whose findings fill the HoleFindingsList.
 */
#include "ui/table/hole_results_panel.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/number_text.h"
#include "core/station_columns.h"
#include "core/trajectory.h"
#include "io/excel_export.h"
#include "ui/common/core_texts.h"
#include "ui/common/document.h"
#include "ui/common/quality_text.h"
#include "ui/table/hole_findings_list.h"
#include "ui/table/survey_table_model.h"

namespace {

using sondara::kComputedQuantities;
using sondara::StationQuantity;

// The columns after "序号" (the station's row counter, as the workbook counts it): the
// workbook's 孔深, 真方位角, 倾角, then what the trajectory computation gave.
std::vector<StationQuantity> PanelQuantities() {
    // The workbook's three measured columns come first, then every computed quantity in
    // kComputedQuantities order.
    std::vector<StationQuantity> quantities = {StationQuantity::Depth, StationQuantity::TrueAzimuth,
                                               StationQuantity::Inclination};
    quantities.insert(quantities.end(), std::begin(kComputedQuantities), std::end(kComputedQuantities));
    return quantities;
}

// Built once at start-up. kColumnCount adds the 序号 column, so a column c > 0 shows kQuantities[c −
// 1].
const std::vector<StationQuantity> kQuantities = PanelQuantities();
const int kColumnCount = 1 + int(kQuantities.size());

// A pale amber: seen at a glance, with every digit still readable.
QColor FlaggedStationColour() { return QColor(255, 236, 179); }
// Column 1 is Depth because Depth is the first entry of kQuantities.
constexpr int kDepthColumn = 1;

}  // namespace

HoleResultsModel::HoleResultsModel(const SurveyDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

void HoleResultsModel::ShowHole(int hole) {
    beginResetModel();
    const auto& holes = document_.store().m_holes;
    // A hole out of range gives hole_ −1 and an empty model.
    hole_ = hole >= 0 && std::size_t(hole) < holes.size() ? hole : -1;
    stations_.clear();
    marked_.clear();
    if (hole_ >= 0) {
        const auto& records = holes[std::size_t(hole_)].records;
        // Indices are pushed in increasing order, so stations_ stays sorted, which RowOfRecord's
        // binary search needs.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].flag & sondara::kStation) stations_.push_back(int(i));
    }
    // Every hole change drops the marks; the panel sets them again through ShowHoleFindings.
    marked_.assign(stations_.size(), false);
    endResetModel();
}

void HoleResultsModel::MarkStations(const std::vector<int>& records, std::function<QString(int record)> describe) {
    // Records that are not stations of this hole find no row and are ignored, and duplicate
    // records mark the same row twice.
    marked_.assign(stations_.size(), false);
    describe_ = std::move(describe);
    for (int record : records) {
        if (const int row = RowOfRecord(record); row >= 0) marked_[std::size_t(row)] = true;
    }
    // A single dataChanged over the whole table repaints both the cleared and the new backgrounds
    // and tooltips.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

bool HoleResultsModel::RowMarked(int row) const {
    return row >= 0 && std::size_t(row) < marked_.size() && marked_[std::size_t(row)];
}

QString HoleResultsModel::RowFinding(int row) const {
    // describe_ may be empty, for example before MarkStations has been called, and then a marked
    // row has no tooltip text.
    if (!RowMarked(row) || !describe_) return {};
    return describe_(stations_[std::size_t(row)]);
}

int HoleResultsModel::RowOfRecord(int record) const {
    // With stations_ = {2, 5, 9}, record 5 gives row 1. Record 6 lands on 9, which does not match,
    // so the result is −1.
    const auto it = std::lower_bound(stations_.begin(), stations_.end(), record);
    return it != stations_.end() && *it == record ? int(it - stations_.begin()) : -1;
}

int HoleResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(stations_.size()); }
int HoleResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString HoleResultsModel::CellText(int row, int column) const {
    // The counter is the row index, so it starts at 0.
    if (column == 0) return QString::number(row);
    // Rows exist only while hole_ is valid, so indexing the store here relies on being called for
    // existing rows only.
    const sondara::HoleSurvey& h = document_.store().m_holes[std::size_t(hole_)];
    const sondara::ProbeRecord& r = h.records[std::size_t(stations_[std::size_t(row)])];
    return QString::fromStdString(
        sondara::StationText(kQuantities[std::size_t(column - 1)], r, sondara::ReferenceOf(h)));
}

QVariant HoleResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) return {};
    switch (role) {
        case Qt::DisplayRole:
            return CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // A flagged station stands out; it stays in the results, only marked.
            if (!RowMarked(index.row())) return {};
            return QBrush(FlaggedStationColour());
        case Qt::ToolTipRole:
            return RowMarked(index.row()) ? QVariant(RowFinding(index.row())) : QVariant();
        case Qt::ForegroundRole: {
            // A hand-entered depth is coloured only in the depth column; the other cells keep the
            // default text colour.
            if (index.column() != kDepthColumn) return {};
            const auto& h = document_.store().m_holes[std::size_t(hole_)];
            const auto& r = h.records[std::size_t(stations_[std::size_t(index.row())])];
            if (!(r.flag & sondara::kHandDepth)) return {};
            return QBrush(SurveyTableModel::HandDepthColour());
        }
        default:
            return {};
    }
}

QVariant HoleResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
    if (section == 0) return tr("序号");
    return sondara::StationTitle(kQuantities[std::size_t(section - 1)]);
}

// A header line, then one line for each row, built from CellText. The colours and tooltips are not
// copied, and the text ends with a newline.
QString HoleResultsModel::TabSeparatedText() const {
    QStringList lines;
    QStringList cells;
    for (int c = 0; c < kColumnCount; ++c) cells << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << cells.join('\t');
    for (int row = 0; row < rowCount(); ++row) {
        cells.clear();
        for (int c = 0; c < kColumnCount; ++c) cells << CellText(row, c);
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

HoleResultsPanel::HoleResultsPanel(SurveyDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), model_(document) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    params_ = new QLabel(this);
    params_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = new QPushButton(tr("复制"), this);
    copy->setToolTip(tr("以制表符分隔的文本复制本孔成果，可粘贴到表格软件"));
    top->addWidget(params_, 1);
    top->addWidget(copy);
    layout->addLayout(top);
    refusal_ = new QLabel(this);
    refusal_->setStyleSheet("color: rgb(170, 0, 0);");
    refusal_->hide();
    layout->addWidget(refusal_);
    findings_ = new HoleFindingsList(this);
    findings_->hide();
    layout->addWidget(findings_);
    table_ = new QTableView(this);
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    auto* copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    // Because of this shortcut context, Ctrl+C works while the table or any other child of the
    // panel has focus.
    copyKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copyKey);
    connect(copyKey, &QAction::triggered, this, &HoleResultsPanel::CopyToClipboard);
    connect(copy, &QPushButton::clicked, this, &HoleResultsPanel::CopyToClipboard);
    connect(&document_, &SurveyDocument::updated, this, &HoleResultsPanel::Refresh);
    // The panel shows one hole: an edit of another leaves it as it is. Settings (the
    // coordinate system shown with the parameters) concern every hole.
    connect(&document_, &SurveyDocument::changed, this, [this](const SurveyChangeNotice& notice) {
        // When no hole is shown, any change triggers a refresh, so the first hole added to an
        // empty survey gets shown.
        if (notice.NamesHole(model_.hole()) || notice.Has(SurveyChangeNotice::kSettings) || model_.hole() < 0)
            Refresh();
    });
    Refresh();
}

QString HoleResultsPanel::paramsText() const { return params_->text(); }
// An empty string while the label is hidden.
QString HoleResultsPanel::refusalText() const { return refusal_->isHidden() ? QString() : refusal_->text(); }
QString HoleResultsPanel::findingsText() const { return findings_->isHidden() ? QString() : findings_->Text(); }

void HoleResultsPanel::ShowQuality(std::shared_ptr<const sondara::QualityReport> report,
                                   const sondara::QualityOptions& options) {
    quality_ = std::move(report);
    qualityOptions_ = options;
    ShowHoleFindings();
}

void HoleResultsPanel::ShowHoleFindings() {
    const sondara::SurveyStore& store = document_.store();
    const int hole = model_.hole();
    // The report belongs to the survey it was made on; a hole it no longer fits (other
    // records since) shows nothing until the checks run again.
    const auto& holes = quality_->holes;
    const auto it =
        std::find_if(holes.begin(), holes.end(), [hole](const sondara::HoleQuality& h) { return h.hole == hole; });
    // The report fits only when the hole exists in the store, has an entry in the report, and
    // every station's record lies inside the hole's current records.
    bool fits = hole >= 0 && std::size_t(hole) < store.m_holes.size() && it != holes.end();
    if (fits) {
        const auto& records = store.m_holes[std::size_t(hole)].records;
        // For example, if the report was made when the hole had 40 records and the hole now has
        // 30, a station at record 35 makes fits false, and nothing is marked.
        for (const sondara::StationQuality& s : it->stations) fits = fits && std::size_t(s.record) < records.size();
    }
    std::vector<int> flagged;
    if (fits) {
        for (const sondara::StationQuality& s : it->stations)
            if (s.flags) flagged.push_back(s.record);
    }
    // The wording keeps the report it was made from alive, and looks the station up
    // only when asked.
    const sondara::HoleQuality* hq = fits ? &*it : nullptr;
    // The lambda captures the shared report, so hq stays valid even if ShowQuality later replaces
    // quality_. The lower_bound relies on hq->stations being ordered by record.
    model_.MarkStations(flagged, [this, report = quality_, hq](int record) {
        if (hq == nullptr) return QString();
        const auto s =
            std::lower_bound(hq->stations.begin(), hq->stations.end(), record,
                             [](const sondara::StationQuality& station, int r) { return station.record < r; });
        if (s == hq->stations.end() || s->record != record) return QString();
        return QString::fromStdString(sondara::StationFindingText(document_.store(), *hq, *s, qualityOptions_));
    });
    // Passing −1 when the report does not fit leaves the findings list empty, and the next line
    // then hides it.
    findings_->Show(quality_, qualityOptions_, store, fits ? hole : -1);
    findings_->setVisible(findings_->topLevelItemCount() > 0);
}

void HoleResultsPanel::ShowRecord(int hole, int record) {
    if (hole < 0) return;
    // The hole is reloaded only when it differs from the one shown, and the record's row is then
    // selected if it is a station.
    if (hole != model_.hole()) ShowHole(hole);
    const int row = model_.RowOfRecord(record);
    if (row >= 0) table_->selectRow(row);
}

void HoleResultsPanel::Refresh() {
    const auto& holes = document_.store().m_holes;
    // Falls back to hole 0 when the current hole is −1 or out of range, and shows nothing when the
    // store has no holes.
    const int hole = model_.hole() >= 0 && std::size_t(model_.hole()) < holes.size() ? model_.hole() : 0;
    // The scroll position and the selected row are read before ShowHole, because the model reset
    // clears both.
    const int scroll = table_->verticalScrollBar()->value();
    const int selected = table_->currentIndex().row();
    const bool sameHole = hole == model_.hole();
    ShowHole(holes.empty() ? -1 : hole);
    // The previous row is selected again only when the same hole was shown again and that row
    // still exists.
    if (sameHole && selected >= 0 && selected < model_.rowCount()) table_->selectRow(selected);
    table_->verticalScrollBar()->setValue(scroll);
}

namespace {

QString CollarText(const sondara::HoleSurvey& h) {
    // Collar coordinates are shown with three decimals.
    const auto fixed = [](double v) { return QString::fromStdString(sondara::FixedText(v, 3)); };
    return HoleResultsPanel::tr("孔口 E0：%1  N0：%2  D0：%3").arg(fixed(h.e0), fixed(h.n0), fixed(h.d0));
}

// The frame the coordinates are in: the system, the collar's convergence, the method.
QString SystemText(const sondara::SurveySettings& settings, const sondara::HoleSurvey& h) {
    const sondara::CoordinateSystem& system = settings.coordinateSystem;
    const QString method = settings.method == sondara::TrajectoryMethod::MinimumCurvature
                               ? HoleResultsPanel::tr("最小曲率法")
                               : HoleResultsPanel::tr("均角法");
    // A local grid has no convergence, so only the method is shown with it.
    if (system.IsLocalGrid()) return HoleResultsPanel::tr("坐标系：独立坐标系（无收敛角）    计算方法：%1").arg(method);
    return HoleResultsPanel::tr("坐标系：EPSG:%1    收敛角：%2°    计算方法：%3")
        .arg(system.epsg)
        .arg(QString::number(h.convergence, 'f', 4), method);
}

}  // namespace

void HoleResultsPanel::ShowHole(int hole) {
    model_.ShowHole(hole);
    if (model_.hole() < 0) {
        params_->clear();
        refusal_->hide();
        findings_->hide();
        return;
    }
    const sondara::HoleSurvey& h = document_.store().m_holes[std::size_t(model_.hole())];
    // The hole's index in the store is shown as its number.
    QStringList parts{tr("孔号 %1").arg(model_.hole())};
    const auto titles = sondara::ParamsColumnTitles();
    const auto texts = sondara::ParamsRowTexts(h);
    // Titles and texts are paired up to the shorter of the two lists.
    for (std::size_t i = 0; i < titles.size() && i < texts.size(); ++i)
        parts << QString::fromStdString(titles[i]) + tr("：") + QString::fromStdString(texts[i]);
    parts << CollarText(h) << SystemText(document_.store().m_settings, h);
    params_->setText(parts.join("    "));
    sondara::HoleRefusal refusal = h.refusal;
    // A hole with no refusal but an empty name is reported as having no parameters.
    if (refusal == sondara::HoleRefusal::None && h.name.empty()) refusal = sondara::HoleRefusal::NoParams;
    const QString why = sondara::HoleRefusalText(refusal);
    refusal_->setText(why);
    // An empty refusal text hides the line.
    refusal_->setVisible(!why.isEmpty());
    ShowHoleFindings();
}

void HoleResultsPanel::CopyToClipboard() { QApplication::clipboard()->setText(model_.TabSeparatedText()); }
