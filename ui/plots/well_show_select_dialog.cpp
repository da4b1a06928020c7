/*
 * Builds the hole selector bar: an editable combo box listing every hole of the document by
 * display name, plus previous, next and mode buttons that the owning window wires up. Entries are
 * identified by position, and holeIndex_ mirrors the chosen position. Programmatic changes go
 * through setHoleIndex and Refill with the box's signals blocked, so only a user's choice emits
 * holeChosen.
 */
#include "ui/plots/well_show_select_dialog.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

#include "core/records.h"
#include "ui/common/document.h"

namespace {

// Dialog units of the bar's 12-point font, about two pixels each way.
constexpr int kDlu = 2;

}  // namespace

CWellShowSelectDlg::CWellShowSelectDlg(const SurveyDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setFont(QFont("新宋体", 12));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3 * kDlu, 2 * kDlu, 2 * kDlu, 1 * kDlu);
    layout->setSpacing(2 * kDlu);
    layout->addWidget(new QLabel(QCoreApplication::translate("PlotWindow", "孔号"), this));
    holeBox_ = new QComboBox(this);
    holeBox_->setEditable(true);
    // NoInsert keeps typed text from adding entries; typing only filters through the completer,
    // which matches any part of a name.
    holeBox_->setInsertPolicy(QComboBox::NoInsert);
    holeBox_->setMinimumWidth(53 * kDlu);
    holeBox_->setToolTip(QCoreApplication::translate("PlotWindow", "输入孔名的任一部分查找钻孔"));
    holeBox_->completer()->setFilterMode(Qt::MatchContains);
    holeBox_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    layout->addWidget(holeBox_);
    previous_ = new QPushButton(QCoreApplication::translate("PlotWindow", "上一孔"), this);
    next_ = new QPushButton(QCoreApplication::translate("PlotWindow", "下一孔"), this);
    mode_ = new QPushButton("3D", this);
    for (QPushButton* b : {previous_, next_, mode_}) {
        // Each button is 31×15 dialog units, that is 62×30 pixels.
        b->setFixedSize(31 * kDlu, 15 * kDlu);
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    layout->addStretch();
    connect(holeBox_, &QComboBox::activated, this, [this](int index) {
        holeIndex_ = index;
        emit holeChosen(index);
    });
    Refill();
}

QString CWellShowSelectDlg::DisplayName(const sondara::HoleSurvey& hole, int index) {
    // The fallback number is one-based: index 0 reads as hole 1.
    return hole.name.empty() ? QCoreApplication::translate("PlotWindow", "第%1孔").arg(index + 1)
                             : QString::fromStdU16String(hole.name);
}

QString CWellShowSelectDlg::holeName() const { return holeBox_->currentText(); }

void CWellShowSelectDlg::setHoleIndex(int index) {
    holeIndex_ = index;
    const QSignalBlocker quiet(holeBox_);
    // An index past the list leaves the box with no current entry and empty text, while holeIndex_
    // still keeps that index.
    holeBox_->setCurrentIndex(index < holeBox_->count() ? index : -1);
}

void CWellShowSelectDlg::Refill() {
    const QSignalBlocker quiet(holeBox_);
    // Rebuilds the whole list and restores the choice by position, not by name, so a renamed hole
    // stays chosen.
    holeBox_->clear();
    const auto& holes = document_.store().m_holes;
    for (std::size_t i = 0; i < holes.size(); ++i) holeBox_->addItem(DisplayName(holes[i], int(i)));
    holeBox_->setCurrentIndex(holeIndex_ < holeBox_->count() ? holeIndex_ : -1);
}

void CWellShowSelectDlg::OnPlotMode(int show3D) { mode_->setText(show3D ? "2D" : "3D"); }
