/*
 * Builds the quality findings tree for one hole. Show counts the hole's missed and extra rod keys
 * and each kind of flagged station, adds one top-level line for each kind with a non-zero count,
 * and tags it with its kind in kKindRole. A method-comparison line is added last and has no expand
 * indicator. Child lines are built by Fill, only on the first expansion of a line, from the
 * report, options, store and hole that Show kept. FitHeight runs after Show, after each expansion
 * and after each collapse, so the fixed height follows the lines that are shown.
 */
#include "ui/table/hole_findings_list.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "ui/common/quality_text.h"

namespace {

// What a kind line stands for: rod keys missed or extra, or a station flag.
enum Kind { kMissedRods = -1, kExtraRods = -2, kMethod = -3 };
// Holds either a negative Kind or, for a station kind, the flag bit itself as an int; Fill tells
// them apart by sign. kFilledRole marks a line whose children are already added.
constexpr int kKindRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

struct StationKind {
    unsigned flag;
    const char* text;
};
// The kinds appear in the list in this order. Each text's %n takes the station count through tr's
// plural form.
constexpr StationKind kStationKinds[] = {
    {sondara::kFlagGravity, QT_TRANSLATE_N_NOOP("HoleFindingsList", "总重力超限 %n 个测点")},
    {sondara::kFlagField, QT_TRANSLATE_N_NOOP("HoleFindingsList", "总磁场异常 %n 个测点")},
    {sondara::kFlagDip, QT_TRANSLATE_N_NOOP("HoleFindingsList", "磁倾角异常 %n 个测点")},
    {sondara::kFlagDogleg, QT_TRANSLATE_N_NOOP("HoleFindingsList", "狗腿度超限 %n 个测点")},
};

// A linear search that returns nullptr when the report has no entry for the hole. Show and Fill
// then add no station kinds.
const sondara::HoleQuality* HoleOf(const sondara::QualityReport& report, int hole) {
    for (const sondara::HoleQuality& h : report.holes)
        if (h.hole == hole) return &h;
    return nullptr;
}

}  // namespace

HoleFindingsList::HoleFindingsList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setStyleSheet("QTreeWidget { color: rgb(140, 80, 0); }");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fill must run before FitHeight so that the children it has just added are counted.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* kind) {
        Fill(kind);
        FitHeight();
    });
    connect(this, &QTreeWidget::itemCollapsed, this, &HoleFindingsList::FitHeight);
}

// As tall as its lines, at most kMaxLines: the station rows below keep the room, and
// more lines scroll.
void HoleFindingsList::FitHeight() {
    int lines = 0;
    // The iterator also visits children of collapsed lines. Only top-level lines and children of
    // expanded lines are counted, and counting stops at kMaxLines.
    for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::NotHidden); *it && lines < kMaxLines; ++it) {
        const QTreeWidgetItem* parent = (*it)->parent();
        if (parent == nullptr || parent->isExpanded()) ++lines;
    }
    const int row = fontMetrics().height() + 4;
    // With a font 16 high and a frame of 1, three lines give 3 × 20 + 2 + 2 = 64. An empty list
    // stays one row high.
    setFixedHeight(std::max(lines, 1) * row + 2 * frameWidth() + 2);
}

void HoleFindingsList::Show(const sondara::QualityReport& report, const sondara::QualityOptions& options,
                            const sondara::SurveyStore& store, int hole) {
    // Wraps a copy in a shared pointer, so Fill can still read the report after the caller's
    // object is gone.
    Show(std::make_shared<const sondara::QualityReport>(report), options, store, hole);
}

void HoleFindingsList::Show(std::shared_ptr<const sondara::QualityReport> shared,
                            const sondara::QualityOptions& options, const sondara::SurveyStore& store, int hole) {
    // The list is cleared before the early return, so hole −1 leaves it empty, though the report,
    // options and store are still kept.
    clear();
    report_ = std::move(shared);
    const sondara::QualityReport& report = *report_;
    options_ = options;
    store_ = &store;
    hole_ = hole;
    if (hole < 0) return;
    const auto addKind = [this](int kind, const QString& text, bool opens) {
        auto* item = new QTreeWidgetItem(this, {text});
        item->setData(0, kKindRole, kind);
        if (opens) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    };
    int missed = 0, extra = 0;
    for (const sondara::RodKeyFinding& f : report.rodKeys) {
        if (f.hole != hole) continue;
        (f.fault == sondara::RodKeyFault::Missed ? missed : extra) += 1;
    }
    // The rod-key lines come first and are added even when the report has no quality entry for the
    // hole.
    if (missed) addKind(kMissedRods, tr("漏记钻杆 %1 处").arg(missed), true);
    if (extra) addKind(kExtraRods, tr("多记钻杆 %1 处").arg(extra), true);
    const sondara::HoleQuality* h = HoleOf(report, hole);
    if (h == nullptr) return;
    for (const StationKind& k : kStationKinds) {
        int count = 0;
        // A station carrying several flags is counted once under each of its kinds.
        for (const sondara::StationQuality& s : h->stations) count += (s.flags & k.flag) != 0;
        if (count) addKind(int(k.flag), tr(k.text, nullptr, count), true);
    }
    // Fill adds nothing under kMethod, because it is negative but not a rod kind, so this line has
    // no children.
    if (h->method) addKind(kMethod, QString::fromStdString(sondara::MethodComparisonText(*h, store)), false);
    FitHeight();
}

void HoleFindingsList::Fill(QTreeWidgetItem* kind) {
    // Without the filled mark, expanding a line a second time would add its children again.
    if (kind->data(0, kFilledRole).toBool() || store_ == nullptr || !report_) return;
    kind->setData(0, kFilledRole, true);
    const int which = kind->data(0, kKindRole).toInt();
    int shown = 0, rest = 0;
    // Lines past kMaxShownPerKind are counted instead of added. For example, 620 findings give 500
    // lines and then "另有 120 项".
    const auto add = [&](const std::string& line) {
        if (shown < kMaxShownPerKind) {
            new QTreeWidgetItem(kind, {QString::fromStdString(line)});
            ++shown;
        } else {
            ++rest;
        }
    };
    if (which == kMissedRods || which == kExtraRods) {
        const auto fault = which == kMissedRods ? sondara::RodKeyFault::Missed : sondara::RodKeyFault::Extra;
        for (const sondara::RodKeyFinding& f : report_->rodKeys)
            if (f.hole == hole_ && f.fault == fault) add(sondara::RodKeyFindingText(*store_, f));
    } else if (const sondara::HoleQuality* h = HoleOf(*report_, hole_); h && which > 0) {
        for (const sondara::StationQuality& s : h->stations)
            if (s.flags & unsigned(which)) add(sondara::StationFindingText(*store_, *h, s, options_));
    }
    if (rest) new QTreeWidgetItem(kind, {tr("……另有 %1 项").arg(rest)});
}

// Only the top-level kind lines are joined; opened findings under them are left out.
QString HoleFindingsList::Text() const {
    QStringList lines;
    for (int i = 0; i < topLevelItemCount(); ++i) lines << topLevelItem(i)->text(0);
    return lines.join('\n');
}
