/*
 * Shows the user manual as HTML read from the program's resources. The English file is used when
 * the program's language is English, the Chinese file otherwise.
 */
#include "ui/dialogs/manual_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/common/language.h"

ManualDialog::ManualDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("使用说明"));
    auto* text = new QTextBrowser;
    text->setHtml(Text());
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(close);
    resize(640, 560);
}

QString ManualDialog::Text() {
    QFile file(sondara::CurrentLanguage() == sondara::Language::English ? ":/manual/manual_en.html"
                                                                        : ":/manual/manual_zh.html");
    // A resource that cannot be opened leaves the browser empty rather than raising an error.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
