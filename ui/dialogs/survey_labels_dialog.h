#pragma once
// "测量信息": what the survey's papers are headed with (the mine, the drill site and
// the instrument). Saving writes them into the store's settings.

#include <QDialog>

#include "core/records.h"

class QLabel;
class QLineEdit;

class SurveyLabelsDialog : public QDialog {
    Q_OBJECT

public:
    enum Field { kMine, kDrillSite, kInstrument, kFieldCount };

    explicit SurveyLabelsDialog(sondara::SurveyStore& store, QWidget* parent = nullptr);

    // Fills the fields from the store; exec() does this itself.
    void Setup();
    int exec() override;

    QLineEdit& fieldBox(Field field) { return *fields_[field]; }
    QString problemText() const;

public slots:
    // Writes the fields into the store and accepts; a field too long is refused.
    void Save();

private:
    sondara::SurveyStore& store_;
    QLineEdit* fields_[kFieldCount] = {};
    QLabel* problem_ = nullptr;
};
