/*
 * Presents the survey store as a flat table whose rows are RowRefs. A RowRef is either a hole
 * index with a record index, or a raw kind (kProbeRow, kSyncRow) with an index into the probe or
 * synchronizer records. The Fill and Append calls build the rows, and data reads each cell from
 * the store at paint time, with typed texts overriding computed ones. Checks and edits become undo
 * steps on the document's stack. Their notices come back through OnChanged, which keeps typed
 * texts and repaints only the rows of the holes named.
 */
#include "ui/table/survey_table_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <optional>

#include "core/ole_time.h"
#include "core/station_columns.h"
#include "core/survey_pipeline.h"
#include "ui/commands/survey_commands.h"
#include "ui/common/core_texts.h"
#include "ui/common/document.h"
#include "ui/common/messages.h"
#include "ui/common/number_text.h"

using sondara::ProbeRecord;
using sondara::StationQuantity;

namespace {

// Pixel widths in Column order, one per column, returned by ColumnWidth.
constexpr int kWidths[SurveyTableModel::kColumnCount] = {25, 50, 60, 50, 70, 70, 75, 75, 75, 50, 50, 200, 100, 50};

// The station quantity a value column shows: columns 3 (孔深) to 11 (时间).
std::optional<StationQuantity> QuantityOf(int column) {
    switch (column) {
        case SurveyTableModel::kDepthColumn:
            return StationQuantity::Depth;
        case SurveyTableModel::kAziColumn:
            return StationQuantity::MagneticAzimuth;
        case SurveyTableModel::kIncColumn:
            return StationQuantity::Inclination;
        case SurveyTableModel::kDipColumn:
            return StationQuantity::MagneticDip;
        case SurveyTableModel::kGtColumn:
            return StationQuantity::TotalGravity;
        case SurveyTableModel::kMtColumn:
            return StationQuantity::TotalField;
        case SurveyTableModel::kTmpColumn:
            return StationQuantity::Temperature;
        case SurveyTableModel::kVoltColumn:
            return StationQuantity::Voltage;
        case SurveyTableModel::kTimeColumn:
            return StationQuantity::Time;
        default:
            return std::nullopt;
    }
}

QString HeaderText(int column) {
    switch (column) {
        case SurveyTableModel::kCheckColumn:
            return {};
        case SurveyTableModel::kHoleColumn:
            return SurveyTableModel::tr("孔号");
        case SurveyTableModel::kRowColumn:
            return SurveyTableModel::tr("序号");
        case SurveyTableModel::kRemarkColumn:
            return SurveyTableModel::tr("备注");
        case SurveyTableModel::kMarkColumn:
            return SurveyTableModel::tr("地层");
        default:
            // Only columns kDepthColumn to kTimeColumn reach this default, and QuantityOf maps
            // each of them, so the optional always holds a value.
            return sondara::StationTitle(*QuantityOf(column));
    }
}

// The row goes in the upper bits and the column in the low 8, which hold all 14 columns. For
// example, row 2 and column 5 give 2 * 256 + 5 = 517.
std::uint64_t CellKey(int row, int column) { return (std::uint64_t(unsigned(row)) << 8) | unsigned(column); }

QString MarkText(std::int32_t mark) {
    if (mark == sondara::kMarkCoal) return SurveyTableModel::tr("遇煤");
    if (mark == sondara::kMarkRock) return SurveyTableModel::tr("遇岩");
    return "--";
}

// Columns 3 to 13 of a probe record, as every row kind that shows them formats them.
// The table shows only what the probe measured, none of which depends on the
// declination.
QString ValueText(const ProbeRecord& r, int column) {
    if (const std::optional<StationQuantity> q = QuantityOf(column))
        return QString::fromStdString(sondara::StationText(*q, r, sondara::HoleReference{}));
    if (column == SurveyTableModel::kRemarkColumn)
        return (r.flag & sondara::kSampled) ? SurveyTableModel::tr("采样数据") : "--";
    if (column == SurveyTableModel::kMarkColumn) return MarkText(r.mark);
    return {};
}

}  // namespace

// There is no range check: column must be a Column value below kColumnCount.
int SurveyTableModel::ColumnWidth(int column) { return kWidths[column]; }

QColor SurveyTableModel::HandDepthColour() { return QColor(170, 40, 0); }

SurveyTableModel::SurveyTableModel(SurveyDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), store_(document.store()) {
    connect(&document_, &SurveyDocument::changed, this, &SurveyTableModel::OnChanged);
}

void SurveyTableModel::ClearRows() {
    beginResetModel();
    rows_.clear();
    // shrink_to_fit returns the memory of a large previous table, which clear alone would keep.
    rows_.shrink_to_fit();
    typedTexts_.clear();
    endResetModel();
}

// Inserting rather than resetting lets the view keep its state while records arrive one at a time.
// The new row's number is the old row count.
void SurveyTableModel::AppendRow(RowRef ref) {
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back(ref);
    endInsertRows();
}

void SurveyTableModel::AppendProbeRow(std::size_t index) { AppendRow({kProbeRow, std::int32_t(index)}); }
void SurveyTableModel::AppendSyncRow(std::size_t index) { AppendRow({kSyncRow, std::int32_t(index)}); }

void SurveyTableModel::FillHoleRows() {
    beginResetModel();
    rows_.clear();
    typedTexts_.clear();
    // Every record is counted to reserve an upper bound, so the push_backs below never reallocate,
    // even when the filter drops records.
    std::size_t total = 0;
    for (const auto& hole : store_.m_holes) total += hole.records.size();
    rows_.reserve(total);
    // Rows are pushed hole by hole and record by record. This keeps rows_ sorted by hole, as the
    // binary search in RowsOfHole needs.
    for (std::size_t h = 0; h < store_.m_holes.size(); ++h) {
        const auto& records = store_.m_holes[h].records;
        for (std::size_t k = 0; k < records.size(); ++k) {
            if (showAll_ || (records[k].flag & (sondara::kSampled | sondara::kStation)))
                rows_.push_back({std::int32_t(h), std::int32_t(k)});
        }
    }
    endResetModel();
}

void SurveyTableModel::FillRawRows(std::int32_t kind, std::size_t count) {
    beginResetModel();
    rows_.clear();
    typedTexts_.clear();
    rows_.reserve(count);
    // The kind is stored where a hole index would go, which is how data tells raw rows from hole
    // rows.
    for (std::size_t i = 0; i < count; ++i) rows_.push_back({kind, std::int32_t(i)});
    endResetModel();
}

void SurveyTableModel::FillProbeRows() { FillRawRows(kProbeRow, store_.m_probeRecords.size()); }
void SurveyTableModel::FillSyncRows() { FillRawRows(kSyncRow, store_.m_syncRecords.size()); }

SurveyTableModel::HoleRecordRef SurveyTableModel::HoleRecordOfRow(int row) const {
    // Returns {-1, -1} for a row out of range, a raw row, or a hole row whose record is no longer
    // in the store, so callers need only test hole >= 0.
    if (row < 0 || std::size_t(row) >= rows_.size()) return {};
    const RowRef ref = rows_[row];
    if (ref.hole < 0 || std::size_t(ref.hole) >= store_.m_holes.size()) return {};
    if (std::size_t(ref.index) >= store_.m_holes[ref.hole].records.size()) return {};
    return {ref.hole, ref.index};
}

int SurveyTableModel::RowOfRecord(int hole, int record) const {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].hole == hole && rows_[row].index == record) return int(row);
    return -1;
}

int SurveyTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int SurveyTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString SurveyTableModel::HoleRowText(const RowRef& ref, int row, int column) const {
    const auto& holes = store_.m_holes;
    // A reference left behind after the store shrank paints as empty text.
    if (std::size_t(ref.hole) >= holes.size() || std::size_t(ref.index) >= holes[ref.hole].records.size()) return {};
    if (column == kHoleColumn) return QString::number(ref.hole);
    // The 序号 column shows the row's position in the table, not the record's index within its hole.
    if (column == kRowColumn) return QString::number(row);
    return ValueText(holes[ref.hole].records[ref.index], column);
}

QString SurveyTableModel::ProbeRowText(const RowRef& ref, int row, int column) const {
    if (std::size_t(ref.index) >= store_.m_probeRecords.size()) return {};
    if (column == kRowColumn) return QString::number(row);
    // Probe rows have no hole or depth. They show the measured columns from azimuth to time and
    // leave remark and mark empty.
    if (column >= kAziColumn && column <= kTimeColumn) return ValueText(store_.m_probeRecords[ref.index], column);
    return {};
}

QString SurveyTableModel::SyncRowText(const RowRef& ref, int row, int column) const {
    if (std::size_t(ref.index) >= store_.m_syncRecords.size()) return {};
    const sondara::SyncRecord& r = store_.m_syncRecords[ref.index];
    if (column == kHoleColumn) return QString::number(r.hole);
    if (column == kRowColumn) return QString::number(row);
    // A synchronizer row shows only its hole, its row number and its time.
    if (column == kTimeColumn) return QString::fromStdString(sondara::FormatOleTime(r.time));
    return {};
}

QVariant SurveyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= rows_.size()) return {};
    const int row = index.row();
    const int column = index.column();
    const RowRef ref = rows_[row];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (column == kCheckColumn) return {};
            // Display and edit share one text, so an editor opens on what the cell shows. A typed
            // text wins over the value the store holds.
            if (auto typed = typedTexts_.find(CellKey(row, column)); typed != typedTexts_.end()) return *typed;
            if (ref.hole >= 0) return HoleRowText(ref, row, column);
            return ref.hole == kProbeRow ? ProbeRowText(ref, row, column) : SyncRowText(ref, row, column);
        }
        case Qt::CheckStateRole: {
            if (column != kCheckColumn) return {};
            // Probe rows keep flag 0 and so always show unchecked, while sync rows show their own
            // kStation bit.
            std::int32_t flag = 0;
            if (ref.hole >= 0) {
                if (const HoleRecordRef r = HoleRecordOfRow(row); r.hole >= 0)
                    flag = store_.m_holes[r.hole].records[r.record].flag;
            } else if (ref.hole == kSyncRow && std::size_t(ref.index) < store_.m_syncRecords.size()) {
                flag = store_.m_syncRecords[ref.index].flag;
            }
            return (flag & sondara::kStation) ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::ForegroundRole: {
            if (column != kDepthColumn) return {};
            const HoleRecordRef r = HoleRecordOfRow(row);
            // Only the depth of a record with kHandDepth is drawn in HandDepthColour.
            if (r.hole < 0 || !(store_.m_holes[r.hole].records[r.record].flag & sondara::kHandDepth)) return {};
            return QBrush(HandDepthColour());
        }
        default:
            return {};
    }
}

QVariant SurveyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return HeaderText(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

bool SurveyTableModel::NearEndOfHole(int row) const {
    // Near the end when the next row or the one after it belongs to another hole
    // (a missing row counts as another hole).
    const auto holeOf = [this](int r) { return std::size_t(r) < rows_.size() ? rows_[r].hole : kProbeRow; };
    // row must be a valid row. Suppose hole 2 is on rows 10 to 14 and hole 3 starts at row 15. Row
    // 13 sees row 15 in hole 3 and is near the end; row 12 sees rows 13 and 14 in hole 2 and is
    // not.
    const std::int32_t hole = rows_[row].hole;
    return holeOf(row + 1) != hole || holeOf(row + 2) != hole;
}

bool SurveyTableModel::MayEdit(int row, int column) const {
    // Nothing is editable while every record is shown, and raw rows are never editable.
    if (showAll_ || HoleRecordOfRow(row).hole < 0) return false;
    if (column == kDepthColumn || column == kMarkColumn) return true;
    // Depth and mark are editable on every station shown. Azimuth through temperature are editable
    // only on a hole's last three rows, as NearEndOfHole finds them.
    return column > kDepthColumn && column <= kTmpColumn && NearEndOfHole(row);
}

Qt::ItemFlags SurveyTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool holeRow = HoleRecordOfRow(index.row()).hole >= 0;
    // Only hole rows offer a check box; raw rows show a check state but cannot be toggled.
    if (index.column() == kCheckColumn && holeRow) f |= Qt::ItemIsUserCheckable;
    if (MayEdit(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool SurveyTableModel::CommitEdit(int row, int column, const QString& text) {
    if (column == kMarkColumn) return CommitMark(row, text);
    // Mark text is handled by CommitMark. Every other column must hold only number characters, or
    // an error message shows and the edit is refused.
    if (!ui_text::OnlyNumberCharacters(text, false)) {
        sondara::ShowMessage(tr("输入数据不合法").toStdString(), tr("错误").toStdString(), sondara::MessageIcon::Error);
        return false;
    }
    const HoleRecordRef ref = HoleRecordOfRow(row);
    if (ref.hole < 0 || !survey_commands::RecordField(store_.m_holes[ref.hole].records[ref.record], column))
        return false;
    // The parsed leading number becomes the value and the whole typed text goes with it, so the
    // cell keeps showing what was typed once the notice arrives.
    document_.undoStack().push(
        survey_commands::CorrectValue(document_, ref.hole, ref.record, column, ui_text::LeadingFloat(text), text));
    return true;
}

// A stratum mark typed as shown ("遇煤", "遇岩"), short ("煤", "岩") or as the import has it
// (1, 2); empty, "无" or 0 clears it. The Chinese words are understood in every language.
bool SurveyTableModel::CommitMark(int row, const QString& text) {
    const QString t = text.trimmed();
    std::int32_t mark = -1;
    // mark stays -1 when no form matches, whether raw Chinese or translated.
    if (t.isEmpty() || t == "无" || t == "0" || t.compare(tr("无"), Qt::CaseInsensitive) == 0)
        mark = sondara::kMarkNone;
    if (t == "遇煤" || t == "煤" || t == "1" || t.compare(tr("遇煤"), Qt::CaseInsensitive) == 0 ||
        t.compare(tr("煤"), Qt::CaseInsensitive) == 0)
        mark = sondara::kMarkCoal;
    if (t == "遇岩" || t == "岩" || t == "2" || t.compare(tr("遇岩"), Qt::CaseInsensitive) == 0 ||
        t.compare(tr("岩"), Qt::CaseInsensitive) == 0)
        mark = sondara::kMarkRock;
    if (mark < 0) {
        sondara::ShowMessage(tr("标记只能为遇煤、遇岩或空").toStdString(), tr("错误").toStdString(),
                             sondara::MessageIcon::Error);
        return false;
    }
    const HoleRecordRef ref = HoleRecordOfRow(row);
    if (ref.hole < 0) return false;
    // An unchanged mark pushes no step, so the undo list never holds a step that changes nothing.
    // The edit still counts as committed.
    if (store_.m_holes[ref.hole].records[ref.record].mark != mark)
        document_.undoStack().push(survey_commands::SetMark(document_, ref.hole, ref.record, mark));
    return true;
}

// The rows of the holes the notice names repaint, and nothing else: a check box in a
// survey of a million rows repaints one hole. A hand correction's cell shows what was
// typed until the next refill. A change of structure refills the table (the view).
void SurveyTableModel::OnChanged(const SurveyChangeNotice& notice) {
    if (notice.Has(SurveyChangeNotice::kStructure)) return;
    // A cell with column -1, as a check box step sends, carries no text to keep.
    if (notice.cell && notice.cell->column >= 0) {
        const SurveyChangeNotice::Cell& cell = *notice.cell;
        // Every row showing that record gets the text set, or cleared when the step was not typed,
        // as happens on undo of a correction.
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].hole != cell.hole || rows_[row].index != cell.record) continue;
            const std::uint64_t key = CellKey(int(row), cell.column);
            if (cell.typed)
                typedTexts_.insert(key, cell.text);
            else
                typedTexts_.remove(key);
        }
    }
    std::vector<int> holes = notice.holes;
    // The changed cell's hole is repainted as well; a hole named twice is simply repainted twice.
    if (notice.cell) holes.push_back(notice.cell->hole);
    for (int hole : holes) {
        const auto [first, last] = RowsOfHole(hole);
        if (first < last) emit dataChanged(index(first, 0), index(last - 1, kColumnCount - 1));
    }
}

// Hole rows stand in the order of their holes, so a hole's rows are one run of them.
std::pair<int, int> SurveyTableModel::RowsOfHole(int hole) const {
    const auto below = [](const RowRef& r, std::int32_t h) { return r.hole < h; };
    const auto above = [](std::int32_t h, const RowRef& r) { return h < r.hole; };
    // A raw table, detected by its first row, or a negative hole gives the empty range.
    if (hole < 0 || rows_.empty() || rows_.front().hole < 0) return {0, 0};
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), std::int32_t(hole), below);
    // For example, rows with holes [0, 0, 1, 1, 1, 2] and hole 1 give first 2 and last 5, which is
    // rows 2 to 4.
    const auto last = std::upper_bound(first, rows_.end(), std::int32_t(hole), above);
    return {int(first - rows_.begin()), int(last - rows_.begin())};
}

bool SurveyTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        const HoleRecordRef ref = HoleRecordOfRow(index.row());
        if (ref.hole < 0) return false;  // raw probe and synchronizer rows stand for no hole record
        const bool checked = value.toInt() == Qt::Checked;
        const bool wasChecked = store_.m_holes[ref.hole].records[ref.record].flag & sondara::kStation;
        // A check that matches the record's present bit pushes no step but still reports success.
        if (checked != wasChecked)
            document_.undoStack().push(survey_commands::CheckStation(document_, ref.hole, ref.record, checked));
        return true;
    }
    if (role == Qt::EditRole && MayEdit(index.row(), index.column()))
        return CommitEdit(index.row(), index.column(), value.toString());
    return false;
}
