/*
 * Runs clock calibration. exec() resets the labels and starts a one-second timer whose Poll asks
 * the chosen instrument for its clock through the Instrument callbacks. The owner feeds each reply
 * back into Display, which shows it beside the PC time and keeps the offset in whole seconds.
 * SetClockClicked asks for confirmation, sends the set command and remembers the offset at that
 * moment, so the next reply can report the clock before and after. done() stops the timer however
 * the dialog ends.
 */
#include "ui/dialogs/rtc_set_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "core/time_seam.h"
#include "ui/common/messages.h"
#include "ui/common/now_text.h"

namespace {

// "快 12 秒" / "慢 3 秒" / "一致": how the instrument's clock stands against the PC's.
QString OffsetWords(qint64 seconds) {
    if (seconds == 0) return QCoreApplication::translate("CRtcSetDlg", "一致");
    if (seconds > 0) return QCoreApplication::translate("CRtcSetDlg", "快 %1 秒").arg(seconds);
    // llabs keeps the number positive in the slow case: an offset of -3 reads "慢 3 秒".
    return QCoreApplication::translate("CRtcSetDlg", "慢 %1 秒").arg(std::llabs(seconds));
}

}  // namespace

CRtcSetDlg::CRtcSetDlg(Instrument instrument, QWidget* parent) : QDialog(parent), instrument_(std::move(instrument)) {
    setWindowTitle(tr("时钟校准"));
    auto* set = new QPushButton(tr("校准时钟"));
    // Not auto-default, so pressing Enter in the dialog does not start a calibration.
    set->setAutoDefault(false);
    instrumentLabel_ = new QLabel(tr("仪器时钟"));
    instrumentClock_ = new QLabel;
    pcClock_ = new QLabel;
    offsetLabel_ = new QLabel;
    result_ = new QLabel;
    result_->setWordWrap(true);
    for (QLabel* l : {instrumentClock_, pcClock_, offsetLabel_}) {
        l->setMinimumWidth(200);
        l->setFrameShape(QFrame::StyledPanel);
    }
    auto* grid = new QGridLayout(this);
    grid->addWidget(instrumentLabel_, 0, 0);
    grid->addWidget(instrumentClock_, 0, 1);
    grid->addWidget(new QLabel(tr("当前时间")), 1, 0);
    grid->addWidget(pcClock_, 1, 1);
    grid->addWidget(new QLabel(tr("相差")), 2, 0);
    grid->addWidget(offsetLabel_, 2, 1);
    grid->addWidget(result_, 3, 0, 1, 2);
    grid->addWidget(set, 4, 1, Qt::AlignRight);
    connect(set, &QPushButton::clicked, this, &CRtcSetDlg::SetClockClicked);
    poll_.setInterval(1000);
    connect(&poll_, &QTimer::timeout, this, &CRtcSetDlg::Poll);
}

QString CRtcSetDlg::InstrumentName() const { return m_clockTarget == kProbe ? tr("探管") : tr("同步器"); }

int CRtcSetDlg::exec() {
    // The same dialog serves both instruments: it starts blank for the one asked.
    instrumentLabel_->setText(tr("%1时钟").arg(InstrumentName()));
    for (QLabel* l : {instrumentClock_, pcClock_, offsetLabel_, result_}) l->clear();
    // Offsets from an earlier run, possibly of the other instrument, must not be reported against
    // this one.
    offset_.reset();
    offsetWhenSet_.reset();
    poll_.start();
    return QDialog::exec();
}

void CRtcSetDlg::done(int result) {
    poll_.stop();
    QDialog::done(result);
}

// With the link closed every request answers with a modal "串口没有打开" box. The
// timer rests while a request is out, so only one box shows at a time and polling
// resumes once it is closed, unless the dialog was closed meanwhile.
void CRtcSetDlg::Poll() {
    poll_.stop();
    if (instrument_.readClock) instrument_.readClock(m_clockTarget);
    if (isVisible()) poll_.start();
}

void CRtcSetDlg::SetClockClicked() {
    QString question = tr("将%1的时钟校准为电脑当前时间？").arg(InstrumentName());
    if (offset_) question += "\n" + tr("%1时钟比电脑%2。").arg(InstrumentName(), OffsetWords(*offset_));
    if (sondara::ShowMessage(question.toStdString(), tr("时钟校准").toStdString(), sondara::MessageIcon::Question,
                             sondara::MessageButtons::YesNo) != sondara::MessageAnswer::Yes)
        return;
    if (instrument_.setClock) instrument_.setClock(m_clockTarget);
    // With no reply seen yet, the offset before setting is taken as 0.
    offsetWhenSet_ = offset_.value_or(0);
    result_->setText(tr("已向%1发送校准命令，等待仪器时钟回复…").arg(InstrumentName()));
}

void CRtcSetDlg::Display(const sondara::CalendarTime& c) {
    instrumentClock_->setText(
        QString::asprintf("%.4d-%.2d-%.2d  %.2d:%.2d:%.2d", c.year, c.month, c.day, c.hour, c.minute, c.second));
    pcClock_->setText(LocalNowText());
    const auto now = sondara::LocalNow();
    const sondara::OleTime clock = sondara::OleTimeFromCalendar(c);
    // Without a PC time or with an invalid instrument date there is no offset, so the confirmation
    // question then omits the comparison.
    if (!now || clock.status != sondara::kTimeValid) {
        offset_.reset();
        offsetLabel_->clear();
        return;
    }
    const double days = clock.dt - sondara::OleTimeFromCalendar(*now).dt;
    // OLE times count days, so the difference is scaled by 86400 and rounded: half a second ahead
    // rounds to 1 and shows as "快 1 秒".
    offset_ = qint64(std::llround(days * 86400));
    offsetLabel_->setText(OffsetWords(*offset_));
    // Only the first reply after a set reports the result; resetting offsetWhenSet_ stops later
    // replies from repeating it.
    if (offsetWhenSet_) {
        result_->setText(tr("%1时钟已校准：校准前比电脑%2，现在%3。")
                             .arg(InstrumentName(), OffsetWords(*offsetWhenSet_), OffsetWords(*offset_)));
        offsetWhenSet_.reset();
    }
}

QString CRtcSetDlg::instrumentClockText() const { return instrumentClock_->text(); }
QString CRtcSetDlg::pcClockText() const { return pcClock_->text(); }
QString CRtcSetDlg::offsetText() const { return offsetLabel_->text(); }
QString CRtcSetDlg::resultText() const { return result_->text(); }
