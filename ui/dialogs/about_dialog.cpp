#include "ui/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("软件声明"));
    auto* icon = new QLabel;
    icon->setPixmap(QIcon(":/icons/sondara.svg").pixmap(48, 48));
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr("Sondara，2.4 版")));
    texts->addWidget(new QLabel(tr("Sondara 开发组 · 煤矿钻孔测斜数据处理")));
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
