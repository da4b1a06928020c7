/*
 * Edits the three header labels of the store's settings: mine, drill site and instrument. kRows
 * pairs each field index with its translatable label and a pointer to the SurveyLabels member it
 * edits, so the constructor, Setup and Save all walk the same table. exec() refills the fields
 * from the store each time. Save builds a fresh SurveyLabels and writes it only when every field
 * fits, so a refused save leaves the store unchanged.
 */
#include "ui/dialogs/survey_labels_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct LabelRow {
    const char* label;
    std::u16string sondara::SurveyLabels::*field;
};

const LabelRow kRows[SurveyLabelsDialog::kFieldCount] = {
    {QT_TRANSLATE_NOOP("SurveyLabelsDialog", "矿井名称"), &sondara::SurveyLabels::mine},
    {QT_TRANSLATE_NOOP("SurveyLabelsDialog", "钻场"), &sondara::SurveyLabels::drillSite},
    {QT_TRANSLATE_NOOP("SurveyLabelsDialog", "测量仪器"), &sondara::SurveyLabels::instrument},
};

}  // namespace

SurveyLabelsDialog::SurveyLabelsDialog(sondara::SurveyStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setWindowTitle(tr("测量信息"));
    auto* form = new QFormLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        fields_[i] = new QLineEdit;
        fields_[i]->setMaxLength(int(sondara::kMaxLabelUnits));
        // Wide enough for 24 wide ideographic characters in the dialog's font.
        fields_[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, QChar(0x4e2d))));
        form->addRow(tr(kRows[i].label), fields_[i]);
    }
    fields_[kInstrument]->setPlaceholderText(tr("型号与编号"));
    problem_ = new QLabel;
    problem_->setStyleSheet("color: #b00000");
    auto* note = new QLabel(tr("成果报告与验收单的表头"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(tr("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SurveyLabelsDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

void SurveyLabelsDialog::Setup() {
    for (int i = 0; i < kFieldCount; ++i)
        fields_[i]->setText(QString::fromStdU16String(store_.m_settings.labels.*(kRows[i].field)));
    // A message left by an earlier refused save is cleared.
    problem_->clear();
}

int SurveyLabelsDialog::exec() {
    Setup();
    return QDialog::exec();
}

QString SurveyLabelsDialog::problemText() const { return problem_->text(); }

void SurveyLabelsDialog::Save() {
    sondara::SurveyLabels labels;
    for (int i = 0; i < kFieldCount; ++i) {
        // Line breaks and tabs would break the report's one-line heading.
        const QString text = fields_[i]->text().simplified();
        // The length is checked on the simplified text in UTF-16 units. The first field over the
        // limit gets the message and the focus, and nothing is written.
        if (text.size() > int(sondara::kMaxLabelUnits)) {
            problem_->setText(tr("%1：不超过%2个字符").arg(tr(kRows[i].label)).arg(sondara::kMaxLabelUnits));
            fields_[i]->setFocus();
            return;
        }
        // The pointer to member writes into the matching member of labels.
        labels.*(kRows[i].field) = text.toStdU16String();
    }
    store_.m_settings.labels = labels;
    accept();
}
