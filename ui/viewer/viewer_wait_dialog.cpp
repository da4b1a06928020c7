/*
 * Modal box shown while the viewer starts: a timer calls the two given checks every pollMs
 * milliseconds. It closes itself once the window is shown, or marks viewerEnded_ and warns when
 * the process is no longer running; OK closes it earlier.
 */
#include "ui/viewer/viewer_wait_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/messages.h"

ViewerWaitDialog::ViewerWaitDialog(const QString& text, std::function<bool()> viewerShown,
                                   std::function<bool()> viewerRunning, QWidget* parent, int pollMs)
    : QDialog(parent), viewerShown_(std::move(viewerShown)), viewerRunning_(std::move(viewerRunning)) {
    setWindowTitle(tr("稍等"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    connect(&poll_, &QTimer::timeout, this, &ViewerWaitDialog::Poll);
    poll_.start(pollMs);
}

void ViewerWaitDialog::Poll() {
    // Shown is checked first, so a viewer that showed its window and then quit still counts as
    // shown.
    if (viewerShown_()) {
        poll_.stop();
        accept();
    } else if (!viewerRunning_()) {
        poll_.stop();
        viewerEnded_ = true;
        accept();
        // The warning comes after accept, so the wait box is already hidden beneath it.
        sondara::ShowMessage(tr("群组图程序已退出").toStdString(), tr("警告").toStdString(),
                             sondara::MessageIcon::Warning);
    }
}
