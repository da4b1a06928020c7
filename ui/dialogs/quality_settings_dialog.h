#pragma once
// "质量检查设置": the tolerances of the quality checks, kept between runs in the
// program's settings.

#include <QDialog>

#include "core/quality/survey_quality.h"

class QDoubleSpinBox;
class QSettings;

class QualitySettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit QualitySettingsDialog(const sondara::QualityOptions& options, QWidget* parent = nullptr);

    // The options as the dialog shows them.
    sondara::QualityOptions options() const;

    QDoubleSpinBox& doglegLimitBox() { return *dogleg_; }

    // The options kept in `settings`, the defaults for what is not there.
    static sondara::QualityOptions Load(QSettings& settings);
    static void Store(QSettings& settings, const sondara::QualityOptions& options);

private:
    sondara::QualityOptions base_;
    QDoubleSpinBox* gravity_;
    QDoubleSpinBox* field_;
    QDoubleSpinBox* dip_;
    QDoubleSpinBox* dogleg_;
    QDoubleSpinBox* noise_;
    QDoubleSpinBox* clock_;
};
