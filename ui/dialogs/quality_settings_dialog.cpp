/*
 * Edits the quality-check tolerances in spin boxes and converts between those boxes, a
 * QualityOptions value and the persistent QSettings keys under "quality/". The dialog keeps a copy
 * of the options it was given. options() overlays the six edited values on that copy, so fields
 * the dialog does not show pass through unchanged. Load and Store are static and need no dialog.
 */
#include "ui/dialogs/quality_settings_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Builds a spin box ranging from 0 to max. Boxes with more than two decimals step by 0.005 and the
// others by 0.1, so the three-decimal gravity box moves in small steps of g.
QDoubleSpinBox* Box(double value, double max, int decimals, const QString& suffix, const QString& tip) {
    auto* box = new QDoubleSpinBox;
    box->setRange(0, max);
    box->setDecimals(decimals);
    box->setSingleStep(decimals > 2 ? 0.005 : 0.1);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setToolTip(tip);
    return box;
}

}  // namespace

QualitySettingsDialog::QualitySettingsDialog(const sondara::QualityOptions& o, QWidget* parent)
    : QDialog(parent), base_(o) {
    setWindowTitle(tr("质量检查设置"));
    gravity_ = Box(o.field.gravity, 1, 3, " g", tr("总重力偏离 1 g 超过此值的测点标出"));
    // The field tolerance is held as a fraction but shown as a percent: a stored 0.02 shows as 2.0
    // %, and options() divides by 100 again.
    field_ = Box(o.field.fieldFraction * 100, 100, 1, " %", tr("总磁场偏离本孔中值超过此比例的测点标出"));
    dip_ = Box(o.field.dipDegrees, 90, 2, " °", tr("磁倾角偏离本孔中值超过此值的测点标出"));
    dogleg_ = Box(o.doglegLimit, 180, 1, " °/30m", tr("钻杆可以弯曲的狗腿度；另加探管角度噪声在测点间距上造成的弯曲"));
    noise_ = Box(o.angleNoiseDegrees, 5, 2, " °", tr("探管角度读数的噪声（一个标准差）"));
    clock_ = Box(o.clockWarnSeconds, 600, 1, tr(" 秒"), tr("时钟偏差超过此值时提示修正"));
    auto* form = new QFormLayout;
    form->addRow(tr("总重力容差"), gravity_);
    form->addRow(tr("总磁场容差"), field_);
    form->addRow(tr("磁倾角容差"), dip_);
    form->addRow(tr("狗腿度限值"), dogleg_);
    form->addRow(tr("探管角度噪声"), noise_);
    form->addRow(tr("时钟偏差提示"), clock_);
    auto* note = new QLabel(tr("测点狗腿度超过 限值 + 3×√2×噪声×30/测点间距 时标出：\n短钻杆上噪声本身就显得弯曲。"));
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this, [this] {
        // A default-constructed QualityOptions supplies the defaults. Only the boxes change; base_
        // is untouched until options() is read.
        const sondara::QualityOptions d;
        gravity_->setValue(d.field.gravity);
        field_->setValue(d.field.fieldFraction * 100);
        dip_->setValue(d.field.dipDegrees);
        dogleg_->setValue(d.doglegLimit);
        noise_->setValue(d.angleNoiseDegrees);
        clock_->setValue(d.clockWarnSeconds);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

sondara::QualityOptions QualitySettingsDialog::options() const {
    sondara::QualityOptions o = base_;
    o.field.gravity = gravity_->value();
    o.field.fieldFraction = field_->value() / 100;
    o.field.dipDegrees = dip_->value();
    o.doglegLimit = dogleg_->value();
    o.angleNoiseDegrees = noise_->value();
    o.clockWarnSeconds = clock_->value();
    return o;
}

sondara::QualityOptions QualitySettingsDialog::Load(QSettings& s) {
    sondara::QualityOptions o;
    // Each key falls back to the value already in o, so a missing key keeps the default that
    // QualityOptions starts with.
    const auto read = [&s](const char* key, double& value) { value = s.value(key, value).toDouble(); };
    read("quality/gravity", o.field.gravity);
    read("quality/fieldFraction", o.field.fieldFraction);
    read("quality/dipDegrees", o.field.dipDegrees);
    read("quality/doglegLimit", o.doglegLimit);
    read("quality/angleNoiseDegrees", o.angleNoiseDegrees);
    read("quality/clockWarnSeconds", o.clockWarnSeconds);
    return o;
}

void QualitySettingsDialog::Store(QSettings& s, const sondara::QualityOptions& o) {
    s.setValue("quality/gravity", o.field.gravity);
    s.setValue("quality/fieldFraction", o.field.fieldFraction);
    s.setValue("quality/dipDegrees", o.field.dipDegrees);
    s.setValue("quality/doglegLimit", o.doglegLimit);
    s.setValue("quality/angleNoiseDegrees", o.angleNoiseDegrees);
    s.setValue("quality/clockWarnSeconds", o.clockWarnSeconds);
}
