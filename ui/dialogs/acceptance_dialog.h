#pragma once
// "验收与抽采设置": the survey's acceptance limits, the holes' design collars and its
// gas-drainage setup (the effective drainage radius and the control area's vertices). A limit left empty is
// not checked. Saving writes them into the store's settings.

#include <QDialog>

#include "core/records.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class AcceptanceDialog : public QDialog {
    Q_OBJECT

public:
    enum Limit {
        kLeftRight,
        kUpDown,
        kTotal,
        kDepthPercent,
        kCollarInclination,
        kCollarAzimuth,
        kCollarOffset,
        kLimitCount
    };

    explicit AcceptanceDialog(sondara::SurveyStore& store, QWidget* parent = nullptr);

    // Fills the fields from the store; exec() does this itself.
    void Setup();
    int exec() override;

    QLineEdit& limitBox(Limit limit) { return *limits_[limit]; }
    QLineEdit& radiusBox() { return *radius_; }
    QPlainTextEdit& areaBox() { return *area_; }
    QPlainTextEdit& designCollarsBox() { return *designCollars_; }
    QString problemText() const;

public slots:
    // Checks every field and, when all read, writes them into the store and accepts.
    void Save();

private:
    sondara::SurveyStore& store_;
    QLineEdit* limits_[kLimitCount] = {};
    QLineEdit* radius_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    QPlainTextEdit* designCollars_ = nullptr;
    QLabel* problem_ = nullptr;
};
