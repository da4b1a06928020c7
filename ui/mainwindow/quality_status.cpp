#include "ui/mainwindow/quality_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

#include "core/quality/corrections.h"
#include "ui/commands/survey_commands.h"
#include "ui/common/document.h"
#include "ui/common/quality_text.h"

namespace {

// A tool tip is no place for thousands of lines; the rest is in sondara-cli qa.
constexpr int kTipLines = 25;

QString RodKeyOfferText(const sondara::RodKeyFinding& f) {
    return f.fault == sondara::RodKeyFault::Missed ? QualityStatus::tr("补记漏记的钻杆")
                                                   : QualityStatus::tr("删除多记的钻杆");
}

}  // namespace

QualityStatus::QualityStatus(SurveyDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), label_(new QLabel), offer_(new QToolButton), undo_(new QToolButton) {
    setObjectName("质量检查");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(offer_);
    layout->addWidget(undo_);
    for (QToolButton* b : {offer_, undo_}) {
        b->setAutoRaise(true);
        b->hide();
    }
    connect(offer_, &QToolButton::clicked, this, &QualityStatus::OnOffer);
    connect(undo_, &QToolButton::clicked, this, [this] {
        if (LastStepIsOurs()) document_.undoStack().undo();
    });
    connect(&document_, &SurveyDocument::updated, this, &QualityStatus::RefreshSoon);
    connect(&document_, &SurveyDocument::changed, this, &QualityStatus::RefreshSoon);
    connect(&document_.undoStack(), &QUndoStack::indexChanged, this, &QualityStatus::RefreshSoon);
    Refresh();
}

QString QualityStatus::summary() const { return label_->text(); }

void QualityStatus::RefreshSoon() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        Refresh();
    });
}

bool QualityStatus::LastStepIsOurs() const {
    const QUndoStack& stack = document_.undoStack();
    if (stack.index() == 0) return false;
    // The corrections are the steps that change the synchronizer records.
    const auto* step = dynamic_cast<const SurveyEditCommand*>(stack.command(stack.index() - 1));
    return step && (step->parts() & SurveyEditCommand::kSyncRecords);
}

void QualityStatus::SetOptions(const sondara::QualityOptions& options) {
    options_ = options;
    Refresh();
}

void QualityStatus::Refresh() {
    const sondara::SurveyStore& store = document_.store();
    undo_->setVisible(LastStepIsOurs());
    if (undo_->isVisible()) {
        const QUndoStack& stack = document_.undoStack();
        undo_->setText(tr("撤销"));
        undo_->setToolTip(tr("撤销%1").arg(stack.undoText()));
    }
    // Until there are holes (both downloads in, or a survey loaded) there is nothing to judge.
    if (store.m_holes.empty()) {
        report_ = std::make_shared<const sondara::QualityReport>();
        label_->clear();
        label_->setToolTip({});
        offer_->hide();
        emit checked();
        return;
    }
    report_ = std::make_shared<const sondara::QualityReport>(sondara::CheckSurveyQuality(store, options_));
    const sondara::QualityReport& report = *report_;
    label_->setText(QString::fromStdString(sondara::QualitySummaryText(report, options_)));
    // One line past the tip's is worded, only to know that there are more.
    const std::vector<std::string> lines = sondara::QualityFindingLines(report, store, options_, kTipLines + 1);
    QStringList tip;
    for (const std::string& line : lines) {
        if (tip.size() == kTipLines) {
            tip << "……";
            break;
        }
        tip << QString::fromStdString(line);
    }
    label_->setToolTip(tip.join('\n'));

    if (report.ClockOffsetWorthApplying(options_)) {
        const double seconds = std::round(report.clock.offsetSeconds);
        offer_->setText(tr("应用时钟偏差（%1%2 秒）").arg(seconds > 0 ? "+" : "").arg(seconds));
        offer_->setToolTip(tr("把同步器记录的时间移到探管时钟上，重新配对各孔（可撤销）"));
        offer_->show();
    } else if (!report.rodKeys.empty()) {
        const sondara::RodKeyFinding& f = report.rodKeys.front();
        offer_->setText(RodKeyOfferText(f) + tr("（共 %1 处）").arg(report.rodKeys.size()));
        offer_->setToolTip(QString::fromStdString(sondara::RodKeyFindingText(store, f)) + "\n" +
                           tr("修正后各孔重新配对，深度随之更新（可撤销）"));
        offer_->show();
    } else {
        offer_->hide();
    }
    emit checked();
}

void QualityStatus::OnOffer() {
    QUndoStack& stack = document_.undoStack();
    if (report_->ClockOffsetWorthApplying(options_)) {
        const double seconds = std::round(report_->clock.offsetSeconds);
        stack.push(survey_commands::CorrectSync(document_, tr("应用时钟偏差 %1 秒").arg(seconds),
                                                [seconds](sondara::SurveyStore& store) {
                                                    sondara::ApplyClockOffset(store, seconds);
                                                    return true;
                                                }));
    } else if (!report_->rodKeys.empty()) {
        const sondara::RodKeyFinding f = report_->rodKeys.front();
        stack.push(survey_commands::CorrectSync(document_, RodKeyOfferText(f), [f](sondara::SurveyStore& store) {
            return sondara::ApplyRodKeyFinding(store, f);
        }));
    }
}
