/*
 * Edits the survey's hole parameter table in a grid, together with the declination, coordinate
 * system and trajectory method, and leaves the result in saved_; the store itself is only read.
 * Setup fills the grid from ParameterTable(store_) and tags each numeric cell with its exact value
 * and the text it showed, so unedited cells save at full precision. Each edit sets modified_ and
 * reruns CheckCells, which colours cells that break a rule and names the first one in the status
 * line. filling_ keeps the dialog's own changes from counting as edits. SaveParams repeats the
 * checks strictly before building the rows.
 */
#include "ui/dialogs/well_set_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyledItemDelegate>

#include <QComboBox>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "core/derived.h"
#include "core/grid_convergence.h"
#include "core/number_text.h"
#include "core/parameter_table.h"
#include "core/survey_bounds.h"
#include "core/text.h"
#include "io/survey_file.h"
#include "ui/common/messages.h"
#include "ui/common/number_text.h"
#include "ui/dialogs/dialog_units.h"

using ui_text::LeadingFloat;

namespace {

// Indexed by the column enum. The entries are QT_TRANSLATE_NOOP markers so that Header() can
// translate them at run time; the coordinate names stay untranslated.
const char* const kHeaders[CWellSetDlg::kColumnCount] = {QT_TRANSLATE_NOOP("CWellSetDlg", "序号"),
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "钻孔名称"),
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "钻杆长度(m)"),
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "设计倾角(°)"),
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "设计坐标方位(°)"),
                                                         "X0",
                                                         "Y0",
                                                         "Z0",
                                                         "E0",
                                                         "N0",
                                                         "D0",
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "设计孔深(m)"),
                                                         QT_TRANSLATE_NOOP("CWellSetDlg", "收敛角(°)")};
// A column's header in the language the program speaks.
QString Header(int column) { return CWellSetDlg::tr(kHeaders[column]); }
// Starting widths in pixels, in the same column order as kHeaders.
constexpr int kWidths[CWellSetDlg::kColumnCount] = {45, 75, 95, 90, 120, 60, 60, 60, 120, 110, 80, 95, 80};

// The size the user last gave the dialog, kept between runs.
const char kSizeKey[] = "parameterEditor/size";

// A cell keeps the exact value it was filled with and the text it showed, so that a
// save without an edit stores what was there rather than the text read back.
constexpr int kExactRole = Qt::UserRole;
constexpr int kShownRole = Qt::UserRole + 1;
constexpr int kStoredAzimuthRole = Qt::UserRole + 2;  // the design cell: dPos as stored

// One decimal where that is the whole value, as the editor has always shown it;
// otherwise the shortest text that reads back as the same number, so that national-grid
// collars (39512345.678) show every digit.
template <class Number>
QString ShownText(Number value) {
    // For example, 1.5 prints as "1.5" and reads back equal, so that text is used. 39512345.678
    // prints as "39512345.7" and does not read back equal, so to_chars gives the shortest exact
    // text instead. The comparison is made in Number, so a float cell is compared at float
    // precision.
    const std::string oneDecimal = sondara::FixedText(value, 1);
    if (Number(ui_text::LeadingNumber(QString::fromStdString(oneDecimal))) == value)
        return QString::fromStdString(oneDecimal);
    // 64 characters is more than the shortest round-trip form of a double needs.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

// The typed columns of a row, in column order from the name on, with their numbers.
struct RowContent {
    QStringList texts;
    std::vector<double> numbers;  // from kRodLength on
};

// The numbers are the exact values behind the texts, in the same order from rod length to design
// depth. The design azimuth column holds DesignGridAzimuth(p) rather than the stored dPos, which
// InsertRow keeps separately.
RowContent RowOf(const sondara::HoleParams& p) {
    const double numbers[] = {p.pbLen, p.dDip,       sondara::DesignGridAzimuth(p), p.x0, p.y0, p.z0, p.e0, p.n0,
                              p.d0,    p.designDepth};
    RowContent row{{QString::fromStdU16String(p.name), ShownText(p.pbLen), ShownText(p.dDip),
                    ShownText(sondara::DesignGridAzimuth(p)), ShownText(p.x0), ShownText(p.y0), ShownText(p.z0),
                    ShownText(p.e0), ShownText(p.n0), ShownText(p.d0), ShownText(p.designDepth)},
                   {std::begin(numbers), std::end(numbers)}};
    return row;
}

// A local grid has no convergence and shows a dash. A system or collar that cannot be placed shows
// the invalid word, and CollarProblem explains it in the status line.
QString ConvergenceText(const sondara::GridConvergence& c) {
    switch (c.status) {
        case sondara::GridConvergence::Status::LocalGrid:
            return "—";
        case sondara::GridConvergence::Status::Ok:
            return QString::number(c.degrees, 'f', 4);
        case sondara::GridConvergence::Status::UnknownSystem:
        case sondara::GridConvergence::Status::OutsideArea:
            return CWellSetDlg::tr("无效");
    }
    return {};
}

void ParamsError(const QString& text) {
    sondara::ShowMessage(text.toStdString(), CWellSetDlg::tr("错误！").toStdString(), sondara::MessageIcon::Error);
}

// Cells that break a rule the save enforces, and cells the save reads only in part.
const QColor kRefusedCell(255, 190, 190);
const QColor kDoubtfulCell(255, 235, 170);

// The grid's in-place editor: the name column takes no more units than the survey
// file keeps, and every keystroke is reported so the cell is checked as it is typed.
class CheckedCellDelegate : public QStyledItemDelegate {
public:
    using Typed = std::function<void(int row, int column, const QString& text)>;
    CheckedCellDelegate(Typed typed, QObject* parent) : QStyledItemDelegate(parent), typed_(std::move(typed)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The limit stops typing past the name length the file keeps; other columns are not
            // limited here.
            if (index.column() == CWellSetDlg::kName) line->setMaxLength(kMaxHoleNameUnits);
            const int row = index.row(), column = index.column();
            // textEdited fires only for user keystrokes, not for setText, so the check runs while
            // typing, before the cell is committed. Because the editor is the connection's
            // context, the connection ends when the editor closes.
            QObject::connect(line, &QLineEdit::textEdited, line,
                             [this, row, column](const QString& text) { typed_(row, column, text); });
        }
        return editor;
    }

private:
    Typed typed_;
};

QString NumberRule(const QString& header) { return CWellSetDlg::tr("%1：只能含数字、小数点、负号和空格").arg(header); }

// What a hole can have: a rod that has a length, angles on the circle, coordinates and
// lengths within the bounds every reader of survey data holds them to.
struct ValueRange {
    double low, high;
    bool lowIncluded;
    // The wording follows the bounds. An open low end gives "greater than low and at most high"
    // (rod length). A symmetric range gives ±high (inclination, coordinates). Any other range
    // gives a closed from-to form (azimuth, depth).
    QString Rule() const {
        if (!lowIncluded) return CWellSetDlg::tr("必须大于%1且不超过%2").arg(low).arg(high);
        if (low == -high) return CWellSetDlg::tr("应在±%1以内").arg(high, 0, 'f', 0);
        return CWellSetDlg::tr("应在%1到%2之间").arg(low).arg(high);
    }
};

// Columns without a bound (the index, the name and the convergence) get null and are not
// range-checked.
const ValueRange* RangeOf(int column) {
    static const ValueRange kRodLength{0, 100, false};
    static const ValueRange kInclination{-90, 90, true};
    static const ValueRange kAzimuth{0, 360, true};
    static const ValueRange kHoleFrame{-sondara::kMaxLength, sondara::kMaxLength, true};
    static const ValueRange kCoordinate{-sondara::kMaxCoordinate, sondara::kMaxCoordinate, true};
    static const ValueRange kDepth{0, sondara::kMaxLength, true};
    switch (column) {
        case CWellSetDlg::kRodLength:
            return &kRodLength;
        case CWellSetDlg::kDesignInc:
            return &kInclination;
        case CWellSetDlg::kDesignAzi:
            return &kAzimuth;
        case CWellSetDlg::kX0:
        case CWellSetDlg::kY0:
        case CWellSetDlg::kZ0:
            return &kHoleFrame;
        case CWellSetDlg::kE0:
        case CWellSetDlg::kN0:
        case CWellSetDlg::kD0:
            return &kCoordinate;
        case CWellSetDlg::kDesignDepth:
            return &kDepth;
        default:
            return nullptr;
    }
}

bool InRange(const ValueRange& r, double value) {
    // NaN and infinities are refused. A rod length of exactly 0 fails because its low end is open,
    // while 100 passes.
    return std::isfinite(value) && (r.lowIncluded ? value >= r.low : value > r.low) && value <= r.high;
}

// The declination west positive; no place on earth has one beyond ±90.
const ValueRange kDeclinationRange{-90, 90, true};

// The declination the box opened with: that of the last row filled from an entry (a
// proposed row has none of its own).
float OpeningDeclination(const std::vector<sondara::HoleParams>& table, std::size_t holes) {
    // Walks backward from the end. A row past the survey's holes always counts. A row within the
    // holes counts only if it has a name, because unnamed ones are the rows FillRows proposes.
    // This matches FillRows, where each non-proposed row overwrites the box and the last one wins.
    // With no such row the declination is 0.
    for (std::size_t i = table.size(); i-- > 0;) {
        if (i >= holes || !table[i].name.empty()) return table[i].gi;
    }
    return 0;
}

}  // namespace

// Pushes the text of an open cell editor into its item before anything reads the grid, so a value
// still being typed is also checked, moved or saved.
void HoleParamsGrid::CommitOpenEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void HoleParamsGrid::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    // Reports the row under the press, or -1 below the last row; the dialog keeps that as its
    // selection.
    emit rowClicked(indexAt(event->position().toPoint()).row());
}

void HoleParamsGrid::keyPressEvent(QKeyEvent* event) {
    // Insert and Delete act on whole rows and never reach the table's own key handling.
    if (event->key() == Qt::Key_Insert) return emit insertPressed();
    if (event->key() == Qt::Key_Delete) return emit deletePressed();
    QTableWidget::keyPressEvent(event);
}

CWellSetDlg::CWellSetDlg(const sondara::SurveyStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setWindowTitle(tr("矿孔参数设置"));
    setFont(QFont("MS Shell Dlg", 10));
    setSizeGripEnabled(true);

    auto* save = new QPushButton(tr("保  存"));
    save->setDefault(true);
    auto* up = new QPushButton(tr("上移↑"));
    auto* down = new QPushButton(tr("下移↓"));
    auto* remove = new QPushButton(tr("删  除"));
    auto* add = new QPushButton(tr("添  加"));
    coordinateSystem_ = new QComboBox;
    coordinateSystem_->setToolTip(
        tr("孔口坐标E0、N0所在的坐标系。选高斯-克吕格投影带时，各孔按孔口的子午线收敛角"
           "把真方位转为坐标方位：坐标方位 = 磁方位 − 磁偏角 − 收敛角"));
    method_ = new QComboBox;
    method_->addItem(tr("均角法"), int(sondara::TrajectoryMethod::MeanAngle));
    method_->addItem(tr("最小曲率法"), int(sondara::TrajectoryMethod::MinimumCurvature));
    declination_ = new QLineEdit;
    declination_->setToolTip(tr("西磁偏角(°)：西偏为正，东偏为负；真方位 = 磁方位 − 磁偏角"));
    declination_->setMaximumWidth(DialogUnitsRect(*this, 0, 0, 50, 12).width());
    status_ = new QLabel;
    // Starts with no rows; Setup fills it each time exec() runs.
    grid_ = new HoleParamsGrid(0, kColumnCount);

    // Notes and survey settings above the grid, the buttons and the check line below;
    // the grid takes what the window gives.
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(tr("注：X0,Y0,Z0: 首个测点在钻孔坐标系中的坐标")));
    notes->addWidget(new QLabel(tr("E0,N0,D0: 首个测点在地理坐标系中的坐标")));
    auto* settings = new QFormLayout;
    settings->addRow(tr("坐标系"), coordinateSystem_);
    settings->addRow(tr("计算方法"), method_);
    auto* declination = new QHBoxLayout;
    declination->addWidget(new QLabel(tr("磁偏角")));
    declination->addWidget(declination_);
    auto* top = new QHBoxLayout;
    top->addLayout(notes);
    top->addStretch();
    top->addLayout(settings);
    top->addSpacing(DialogUnitsRect(*this, 0, 0, 12, 1).width());
    top->addLayout(declination, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, up, down}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(save);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(grid_, 1);
    page->addLayout(buttons);
    page->addWidget(status_);
    // The size that done() saved last is restored; the first run uses a size given in dialog
    // units.
    resize(QSettings("Sondara", "Sondara").value(kSizeKey, DialogUnitsRect(*this, 0, 0, 600, 255).size()).toSize());

    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a double-click starts editing, so a single click just selects the row that the buttons
    // act on.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked);
    for (int c = 0; c < kColumnCount; ++c) {
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(Header(c)));
        grid_->setColumnWidth(c, kWidths[c]);
    }
    grid_->setItemDelegate(new CheckedCellDelegate(
        [this](int row, int column, const QString& text) { ShowTypedProblem(row, column, text); }, grid_));

    connect(add, &QPushButton::clicked, this, &CWellSetDlg::AddRow);
    connect(remove, &QPushButton::clicked, this, &CWellSetDlg::DeleteRow);
    connect(up, &QPushButton::clicked, this, &CWellSetDlg::MoveUp);
    connect(down, &QPushButton::clicked, this, &CWellSetDlg::MoveDown);
    connect(save, &QPushButton::clicked, this, &CWellSetDlg::SaveAndClose);
    connect(grid_, &HoleParamsGrid::rowClicked, this, &CWellSetDlg::ClickRow);
    connect(grid_, &HoleParamsGrid::insertPressed, this, &CWellSetDlg::AddRow);
    connect(grid_, &HoleParamsGrid::deletePressed, this, &CWellSetDlg::DeleteRow);
    // itemChanged also fires for the dialog's own setText and background changes, hence the
    // filling_ guard.
    connect(grid_, &QTableWidget::itemChanged, this, [this] {
        if (filling_) return;
        modified_ = true;
        CheckCells();
    });
    connect(declination_, &QLineEdit::textChanged, this, [this] {
        modified_ = true;
        CheckCells();
    });
    for (QComboBox* box : {coordinateSystem_, method_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (filling_) return;
            modified_ = true;
            CheckCells();
        });
    }
    grid_->horizontalHeaderItem(kDesignAzi)->setToolTip(tr("设计方位角，在所选坐标系中量取（独立坐标系即真方位）"));
}

// The local grid, then every CGCS2000 Gauss-Krüger system, then the survey's own
// system when it is another one (from an import).
void CWellSetDlg::FillSystems() {
    // filling_ is saved and restored rather than cleared, so a caller that is already filling
    // stays in that state. The guard stops clear() and addItem from firing the change handler.
    const bool wasFilling = std::exchange(filling_, true);
    coordinateSystem_->clear();
    coordinateSystem_->addItem(tr("独立坐标系（无收敛角）"), 0);
    // The 3° zones 25 to 45 and the 6° zones 13 to 23 are each listed with and without the zone
    // prefix. Each item's data is the EPSG code the library returns for it.
    for (int zone = 25; zone <= 45; ++zone)
        coordinateSystem_->addItem(tr("CGCS2000 3°带 %1带（加带号）").arg(zone),
                                   sondara::Cgcs2000GaussKruger(3, zone, true)->epsg);
    for (int zone = 25; zone <= 45; ++zone)
        coordinateSystem_->addItem(tr("CGCS2000 3°带 中央经线%1°E（不加带号）").arg(zone * 3),
                                   sondara::Cgcs2000GaussKruger(3, zone, false)->epsg);
    for (int zone = 13; zone <= 23; ++zone)
        coordinateSystem_->addItem(tr("CGCS2000 6°带 %1带（加带号）").arg(zone),
                                   sondara::Cgcs2000GaussKruger(6, zone, true)->epsg);
    for (int zone = 13; zone <= 23; ++zone)
        coordinateSystem_->addItem(tr("CGCS2000 6°带 中央经线%1°E（不加带号）").arg(zone * 6 - 3),
                                   sondara::Cgcs2000GaussKruger(6, zone, false)->epsg);
    // The loop starts at 1, so the local grid keeps its plain label; its data is 0.
    for (int i = 1; i < coordinateSystem_->count(); ++i)
        coordinateSystem_->setItemText(
            i, coordinateSystem_->itemText(i) + QString(" EPSG:%1").arg(coordinateSystem_->itemData(i).toInt()));
    const int epsg = store_.m_settings.coordinateSystem.epsg;
    // A system the lists do not hold, such as one from an import, is appended, so findData below
    // finds the survey's own system.
    if (coordinateSystem_->findData(epsg) < 0) {
        const auto name = sondara::CoordinateSystemName(store_.m_settings.coordinateSystem);
        coordinateSystem_->addItem(QString("EPSG:%1 %2").arg(epsg).arg(QString::fromStdString(name.value_or(""))),
                                   epsg);
    }
    coordinateSystem_->setCurrentIndex(coordinateSystem_->findData(epsg));
    method_->setCurrentIndex(method_->findData(int(store_.m_settings.method)));
    filling_ = wasFilling;
}

sondara::CoordinateSystem CWellSetDlg::ChosenSystem() const {
    // The combo's data is the EPSG code, or 0 for the local grid.
    return sondara::CoordinateSystem{coordinateSystem_->currentData().toInt()};
}

void CWellSetDlg::ShowConvergence(int row) {
    const sondara::GridConvergence c =
        sondara::ConvergenceAt(ChosenSystem(), CellNumber(row, kE0), CellNumber(row, kN0));
    SetCellText(row, kConvergence, ConvergenceText(c));
}

// While the cell still shows the text it was filled with, the exact value behind it is returned
// instead of a value parsed back from the shown text. Once the text is edited, its leading number
// is used. A missing item reads as 0.
double CWellSetDlg::CellNumber(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    if (item == nullptr) return 0;
    if (item->data(kShownRole).isValid() && item->data(kShownRole).toString() == item->text())
        return item->data(kExactRole).toDouble();
    return ui_text::LeadingNumber(item->text());
}

void CWellSetDlg::done(int result) {
    // Every close, accepted or not, saves the window size for the next opening.
    QSettings("Sondara", "Sondara").setValue(kSizeKey, size());
    QDialog::done(result);
}

int CWellSetDlg::exec() {
    Setup();
    return QDialog::exec();
}

void CWellSetDlg::Setup() {
    selected_ = -1;
    // filling_ stays set while the grid and the combo boxes are rebuilt, so none of the rebuilding
    // counts as an edit.
    filling_ = true;
    grid_->setRowCount(0);
    {
        // The blocker keeps the clearing from firing the declination handler and marking the
        // dialog modified.
        const QSignalBlocker quiet(declination_);
        declination_->clear();
    }
    FillSystems();
    // modified_ is cleared only after FillSystems; FillRows may then set it again.
    modified_ = false;
    filling_ = false;
    FillRows();
    // Closing without saving (no edit, or "否") hands back the survey's own.
    saved_ = {openingTable_, store_.m_settings.coordinateSystem, store_.m_settings.method};
    openingDeclination_ = declination_->text();
    // These texts are the baseline that editedSinceOpening, and through it reject, compares
    // against.
    openingTexts_ = GridTexts();
    CheckCells();
}

// One row per entry of the survey's table. A hole without parameters (from a
// download) gets a proposed row, "孔N" with the new-row defaults, so the user fills it
// in rather than adding rows one by one; nothing is stored before the save, and the
// proposed rows count as an unsaved change.
void CWellSetDlg::FillRows() {
    // taken holds every name in the table from the start, so a proposed name never collides with a
    // later row. With 孔1 and 孔3 already used, unnamed holes get 孔2 and then 孔4.
    proposal_.clear();
    openingTable_ = sondara::ParameterTable(store_);
    const std::size_t holes = store_.m_holes.size();
    QSet<QString> taken;
    for (const sondara::HoleParams& p : openingTable_) taken.insert(QString::fromStdU16String(p.name));
    int number = 1;
    int proposed = 0;
    for (std::size_t i = 0; i < openingTable_.size(); ++i) {
        const sondara::HoleParams& p = openingTable_[i];
        filling_ = true;
        if (i < holes && p.name.empty()) {
            while (taken.contains(tr("孔%1").arg(number))) ++number;
            const QStringList texts{tr("孔%1").arg(number), "1.5", "0", "0", "0", "0", "0", "0", "0", "0"};
            taken.insert(texts.front());
            // Proposed rows get no exact-value roles, so every one of their cells is read from its
            // text on save.
            InsertRow(int(i), texts);
            ++proposed;
            filling_ = false;
            continue;
        }
        filling_ = false;
        // Filling the declination box counts as a change of it, as typing would.
        declination_->setText(ShownText(p.gi));
        filling_ = true;
        InsertRow(int(i), p);
        filling_ = false;
    }
    // With no proposed rows proposal_ stays empty, and the status line shows nothing once all
    // cells pass.
    if (proposed == 0) return;
    modified_ = true;
    proposal_ = tr("已为%n个没有参数的钻孔建议了参数行，请核对后保存", nullptr, proposed);
}

QStringList CWellSetDlg::GridTexts() const {
    // Collects the declination, both combo texts and every editable cell from name to design
    // depth. The index and convergence columns are left out because the dialog rewrites them
    // itself.
    QStringList texts{declination_->text(), coordinateSystem_->currentText(), method_->currentText()};
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = kName; c < kConvergence; ++c) texts << CellText(r, c);
    return texts;
}

// True when any text differs from the opening texts, so typing a value and then typing it back
// counts as no edit.
bool CWellSetDlg::editedSinceOpening() const { return GridTexts() != openingTexts_; }

QString CWellSetDlg::statusText() const { return status_->text(); }

void CWellSetDlg::ShowTypedProblem(int row, int column, const QString& text) {
    bool blocking = false;
    const QString problem = CellProblem(row, column, text, &blocking);
    // A clean keystroke reruns the full check, so the status line returns to the first remaining
    // problem or to the proposal note.
    if (problem.isEmpty()) return CheckCells();
    // Rows are named by the index column's number, which starts at 0.
    ShowStatus(tr("第%1行 ").arg(row) + problem);
}

void CWellSetDlg::ShowStatus(const QString& problem) {
    status_->setStyleSheet(problem.isEmpty() ? QString() : QString("color: rgb(170, 0, 0);"));
    status_->setText(problem.isEmpty() ? proposal_ : problem);
}

// blocking tells CheckCells which colour to use: refused problems stop a save, while doubtful ones
// only warn that part of the text will be dropped. For example, "12a" in Z0 is doubtful and is
// read as 12, while the same text in the rod-length column is refused.
QString CWellSetDlg::CellProblem(int row, int column, const QString& text, bool* blocking) const {
    *blocking = true;
    if (column == kName) {
        if (text.isEmpty()) return tr("钻孔名称：不能为空");
        if (text.size() > kMaxHoleNameUnits) return tr("钻孔名称：最多%1个字符").arg(kMaxHoleNameUnits);
        // Each row is compared with every other row, so both rows of a duplicate pair get marked.
        for (int other = 0; other < grid_->rowCount(); ++other)
            if (other != row && CellText(other, kName) == text) return tr("钻孔名称：与第%1行重复").arg(other);
        return {};
    }
    if (column < kRodLength || column == kConvergence) return {};
    const bool onlyNumber = ui_text::OnlyNumberCharacters(text, true);
    // Columns read in part are checked on the part that is read.
    if (onlyNumber || column > kY0) {
        if (const QString problem = RangeProblem(row, column, text); !problem.isEmpty()) return problem;
    }
    // The collar is checked only when the typed text is clean. CollarProblem reads E0 and N0 from
    // the items, not from the text still in the editor.
    if ((column == kE0 || column == kN0) && onlyNumber) {
        const QString problem = CollarProblem(row);
        return problem.isEmpty() ? problem : tr("%1：").arg(Header(column)) + problem;
    }
    if (onlyNumber) return {};
    // Z0 to D0 are read as far as they form a number, as they always were.
    *blocking = column <= kY0;
    return *blocking ? NumberRule(Header(column)) : NumberRule(Header(column)) + tr("，保存时只取开头的数字");
}

QString CWellSetDlg::RangeProblem(int row, int column, const QString& text) const {
    const ValueRange* range = RangeOf(column);
    if (range == nullptr) return {};
    const QTableWidgetItem* item = grid_->item(row, column);
    // When the text equals the text the cell was filled with, the exact value is checked instead
    // of a parsed one, so a value rounded for display cannot fail a bound it meets.
    const bool shown = item && item->data(kShownRole).isValid() && item->data(kShownRole).toString() == text;
    const std::optional<double> value =
        shown ? std::optional<double>(item->data(kExactRole).toDouble()) : ui_text::ParsedLeadingNumber(text);
    if (!value) {
        // An empty cell, or one read in part with no number in front, is 0 as it always
        // was; digits that make no number (too large, a lone sign) are refused.
        if (text.trimmed().isEmpty() || !ui_text::OnlyNumberCharacters(text, true)) return {};
        return tr("%1：不是有效的数字").arg(Header(column));
    }
    // For example, a design inclination of 90 passes while 90.5 gives the ±90 rule.
    if (!InRange(*range, *value)) return tr("%1：%2").arg(Header(column), range->Rule());
    return {};
}

QString CWellSetDlg::CollarProblem(int row) const {
    // Any status other than outside the area or an unknown system passes, including a local grid
    // with no convergence.
    const sondara::GridConvergence c =
        sondara::ConvergenceAt(ChosenSystem(), CellNumber(row, kE0), CellNumber(row, kN0));
    if (c.status == sondara::GridConvergence::Status::OutsideArea)
        return tr("孔口不在所选坐标系的有效范围内（带号或坐标有误？）");
    if (c.status == sondara::GridConvergence::Status::UnknownSystem) return tr("坐标系无法识别");
    return {};
}

bool CWellSetDlg::cellMarked(int row, int column) const {
    // A cell counts as marked when CheckCells gave it a coloured brush; an unmarked cell has the
    // default NoBrush.
    const QTableWidgetItem* item = grid_->item(row, column);
    return item && item->background().style() != Qt::NoBrush;
}

// Marks every cell that breaks its rule and names the first such cell's column and
// rule in the status line.
void CWellSetDlg::CheckCells() {
    // filling_ is set so that the background and tooltip changes do not fire the itemChanged
    // handler back into CheckCells.
    const bool wasFilling = std::exchange(filling_, true);
    QString first;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        for (int c = kName; c < kColumnCount; ++c) {
            bool blocking = false;
            const QString problem = CellProblem(r, c, CellText(r, c), &blocking);
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) continue;
            item->setBackground(problem.isEmpty() ? QBrush() : QBrush(blocking ? kRefusedCell : kDoubtfulCell));
            item->setToolTip(problem);
            if (first.isEmpty() && !problem.isEmpty()) first = tr("第%1行 ").arg(r) + problem;
        }
        // Each row's convergence cell is refreshed from its current E0 and N0 and the chosen
        // system.
        ShowConvergence(r);
    }
    // The declination is reported only when no cell has a problem, and it never colours anything.
    if (first.isEmpty() && !ui_text::OnlyNumberCharacters(declination_->text(), true))
        first = tr("磁偏角：只能含数字、小数点、负号和空格，保存时只取开头的数字");
    if (first.isEmpty() && !InRange(kDeclinationRange, ui_text::LeadingNumber(declination_->text())))
        first = tr("磁偏角：") + kDeclinationRange.Rule();
    filling_ = wasFilling;
    ShowStatus(first);
}

// Escape and the close box come here. An open editor is committed first, so a value being typed
// counts as a change. Unlike SaveAndClose, this compares texts against the opening ones, so edits
// undone by hand close without a question. Cancel keeps the dialog open, and so does a Yes whose
// save fails.
void CWellSetDlg::reject() {
    grid_->CommitOpenEditor();
    if (!editedSinceOpening()) return QDialog::reject();
    const auto answer = sondara::ShowMessage(tr("数据已更改，是否保存？").toStdString(), tr("提示").toStdString(),
                                             sondara::MessageIcon::Question, sondara::MessageButtons::YesNoCancel);
    if (answer == sondara::MessageAnswer::No) return QDialog::reject();
    if (answer == sondara::MessageAnswer::Yes && SaveParams()) accept();
}

QString CWellSetDlg::CellText(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item ? item->text() : QString();
}

// An existing item is reused so that its exact-value roles survive. A new item is centred, and in
// the index and convergence columns it is made read-only.
void CWellSetDlg::SetCellText(int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid_->item(row, column)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (column == kIndex || column == kConvergence) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, column, item);
}

void CWellSetDlg::InsertRow(int row, const QStringList& texts) {
    grid_->insertRow(row);
    SetCellText(row, kIndex, QString::number(row));
    // texts.value returns an empty string past the list's end, so a short list leaves the
    // remaining cells empty.
    for (int c = kName; c < kColumnCount; ++c) SetCellText(row, c, texts.value(c - kName));
}

void CWellSetDlg::InsertRow(int row, const sondara::HoleParams& p) {
    const RowContent content = RowOf(p);
    InsertRow(row, content.texts);
    // Only the numeric columns get roles. kShownRole records the text each cell shows now; once an
    // edit changes that text, CellNumber and RangeProblem parse the text instead.
    for (int c = kRodLength; c <= kDesignDepth; ++c) {
        QTableWidgetItem* item = grid_->item(row, c);
        item->setData(kExactRole, content.numbers[std::size_t(c - kRodLength)]);
        item->setData(kShownRole, item->text());
    }
    // The stored azimuth is kept separately because the cell shows the grid azimuth. SaveParams
    // writes it back unchanged when neither the cell nor the declination was edited.
    grid_->item(row, kDesignAzi)->setData(kStoredAzimuthRole, double(p.dPos));
}

void CWellSetDlg::RenumberFrom(int row) {
    const bool wasFilling = std::exchange(filling_, true);
    // Index cells are rewritten from row onward after an insert or removal; filling_ keeps that
    // from counting as an edit.
    for (int r = row; r < grid_->rowCount(); ++r) SetCellText(r, kIndex, QString::number(r));
    filling_ = wasFilling;
}

void CWellSetDlg::SelectOnly(int row) {
    grid_->setFocus();
    grid_->clearSelection();
    // An out-of-range row, such as -1 or one past a removed last row, leaves nothing selected.
    if (row < 0 || row >= grid_->rowCount()) return;
    // NoUpdate sets the current cell without touching the selection, which selectRow then sets.
    grid_->setCurrentCell(row, kName, QItemSelectionModel::NoUpdate);
    grid_->selectRow(row);
}

void CWellSetDlg::ClickRow(int row) { selected_ = row; }

void CWellSetDlg::AddRow() {
    // Each row command commits an open editor first, so the typed text is checked or moved
    // together with its row.
    grid_->CommitOpenEditor();
    modified_ = true;
    // With no row clicked, the new row is appended. Otherwise it goes above the clicked row, which
    // moves down one; selected_ keeps its index, so the new row becomes the selected one.
    const int at = selected_ == -1 ? grid_->rowCount() : selected_;
    filling_ = true;
    InsertRow(at, {"", "1.5", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    filling_ = false;
    RenumberFrom(at);
    CheckCells();
    SelectOnly(selected_);
    // Only an appended row can be out of view, so only then is the grid scrolled to it.
    if (selected_ == -1) grid_->scrollToItem(grid_->item(at, kName));
}

void CWellSetDlg::DeleteRow() {
    grid_->CommitOpenEditor();
    // selected_ keeps its index after the removal, so the next row down becomes selected. Removing
    // the last row leaves selected_ past the end and nothing selected.
    if (selected_ != -1 && selected_ < grid_->rowCount()) {
        grid_->removeRow(selected_);
        RenumberFrom(selected_);
        CheckCells();
        modified_ = true;
    }
    SelectOnly(selected_);
}

void CWellSetDlg::SwapRows(int a, int b) {
    // Whole items change places, with the exact values they carry.
    for (int c = kName; c < kColumnCount; ++c) {
        QTableWidgetItem* itemA = grid_->takeItem(a, c);
        QTableWidgetItem* itemB = grid_->takeItem(b, c);
        grid_->setItem(a, c, itemB);
        grid_->setItem(b, c, itemA);
    }
}

void CWellSetDlg::MoveDown() {
    grid_->CommitOpenEditor();
    // A selected_ left past the end by a delete is ignored.
    if (selected_ == -1 || selected_ >= grid_->rowCount()) return;
    if (selected_ < grid_->rowCount() - 1) {
        SwapRows(selected_, selected_ + 1);
        modified_ = true;
        ++selected_;
    }
    SelectOnly(selected_);
}

void CWellSetDlg::MoveUp() {
    grid_->CommitOpenEditor();
    if (selected_ == -1 || selected_ >= grid_->rowCount()) return;
    if (selected_ > 0) {
        SwapRows(selected_, selected_ - 1);
        modified_ = true;
        --selected_;
    }
    SelectOnly(selected_);
}

void CWellSetDlg::SaveAndClose() {
    grid_->CommitOpenEditor();
    // Here modified_ decides rather than a text comparison. Any edit, even one undone, or a table
    // with proposed rows, asks before closing. No closes without saving and leaves saved_ as Setup
    // set it.
    if (!modified_) return accept();
    const auto answer = sondara::ShowMessage(tr("数据已更改，是否保存？").toStdString(), tr("提示").toStdString(),
                                             sondara::MessageIcon::Question, sondara::MessageButtons::YesNoCancel);
    if (answer == sondara::MessageAnswer::No) return accept();
    // A failed save has already shown its error and selected the row, so the dialog stays open.
    if (answer == sondara::MessageAnswer::Yes && SaveParams()) accept();
}

// Repeats the CellProblem rules strictly and stops at the first failure: an empty or too-long
// name, any non-number character from rod length through Y0, an out-of-range number in any column
// up to design depth, or a collar outside the chosen system. Unlike CheckCells, a partly numeric
// text in Z0 to D0 passes here, because its leading number is what is saved.
bool CWellSetDlg::ValidateRow(int row) {
    if (row >= grid_->rowCount()) return false;
    if (CellText(row, kName).isEmpty()) {
        ParamsError(tr("钻孔名称不能为空"));
        return false;
    }
    if (CellText(row, kName).size() > kMaxHoleNameUnits) {
        ParamsError(tr("钻孔名称不能超过12个字符"));
        return false;
    }
    for (int c = kRodLength; c <= kY0; ++c) {
        if (!ui_text::OnlyNumberCharacters(CellText(row, c), true)) {
            ParamsError(tr("输入数据不合法"));
            return false;
        }
    }
    for (int c = kRodLength; c <= kDesignDepth; ++c) {
        if (const QString problem = RangeProblem(row, c, CellText(row, c)); !problem.isEmpty()) {
            ParamsError(problem);
            return false;
        }
    }
    // A collar the chosen coordinate system cannot place would leave the hole uncomputed.
    if (const QString problem = CollarProblem(row); !problem.isEmpty()) {
        ParamsError(tr("孔口坐标E0、N0：%1").arg(problem));
        return false;
    }
    return true;
}

bool CWellSetDlg::SaveParams() {
    grid_->CommitOpenEditor();
    const int rows = grid_->rowCount();
    // Every row is validated before anything is built, so a refused save leaves saved_ as it was.
    for (int r = 0; r < rows; ++r) {
        if (!ValidateRow(r)) {
            SelectOnly(r);
            return false;
        }
    }
    // Every pair of rows is compared; for the first duplicate pair found, both rows are selected.
    for (int i = 0; i < rows; ++i) {
        for (int j = i + 1; j < rows; ++j) {
            if (CellText(i, kName) != CellText(j, kName)) continue;
            ParamsError(tr("钻孔名称重复"));
            SelectOnly(i);
            grid_->selectionModel()->select(grid_->model()->index(j, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return false;
        }
    }
    // The declination's leading number is range-checked; trailing characters are dropped, as in
    // the build below.
    if (!InRange(kDeclinationRange, ui_text::LeadingNumber(declination_->text()))) {
        ParamsError(tr("磁偏角：") + kDeclinationRange.Rule());
        return false;
    }
    std::vector<sondara::HoleParams> params;
    params.reserve(rows);
    // An untouched declination box uses the exact declination of the opening table rather than its
    // shown text, so an unedited save keeps every digit.
    const bool declinationKept = declination_->text() == openingDeclination_;
    const float declination =
        declinationKept ? OpeningDeclination(openingTable_, store_.m_holes.size()) : LeadingFloat(declination_->text());
    for (int r = 0; r < rows; ++r) {
        sondara::HoleParams p;
        // Every row gets the same single declination, whatever each hole had before.
        p.gi = declination;
        p.name = CellText(r, kName).toStdU16String();
        p.pbLen = float(CellNumber(r, kRodLength));
        p.dDip = float(CellNumber(r, kDesignInc));
        p.x0 = float(CellNumber(r, kX0));
        p.y0 = float(CellNumber(r, kY0));
        p.z0 = float(CellNumber(r, kZ0));
        p.e0 = CellNumber(r, kE0);
        p.n0 = CellNumber(r, kN0);
        p.d0 = CellNumber(r, kD0);
        p.designDepth = std::max(0.0, CellNumber(r, kDesignDepth));
        const QTableWidgetItem* design = grid_->item(r, kDesignAzi);
        // The stored azimuth is reused only when both the declination and the cell are unchanged.
        // Otherwise StoredDesignAzimuth converts the shown grid azimuth back with the new
        // declination. A proposed or added row has no shown text recorded, so its typed azimuth is
        // converted.
        const bool designKept = declinationKept && design->data(kShownRole).toString() == design->text();
        p.dPos = designKept ? float(design->data(kStoredAzimuthRole).toDouble())
                            : sondara::StoredDesignAzimuth(float(CellNumber(r, kDesignAzi)), p.gi);
        params.push_back(std::move(p));
    }
    // Only saved_ changes; store_ is a const reference and is not written here.
    saved_.table = std::move(params);
    saved_.coordinateSystem = ChosenSystem();
    saved_.method = sondara::TrajectoryMethod(method_->currentData().toInt());
    modified_ = false;
    return true;
}
