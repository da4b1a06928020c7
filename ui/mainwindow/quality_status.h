#pragma once
// The quality checks in the main window's status bar: one line saying how many
// findings the survey has (the findings themselves in its tool tip, never a box each),
// one offer at a time for what can be corrected (the clock offset first, then a missed
// or extra rod key), each an undoable edit, and a button that takes the last one back.

#include <QWidget>

#include <memory>

#include "core/quality/survey_quality.h"

class QLabel;
class QToolButton;
class SurveyDocument;

class QualityStatus : public QWidget {
    Q_OBJECT

public:
    explicit QualityStatus(SurveyDocument& document, QWidget* parent = nullptr);

    // Runs the checks on the survey as it is now and shows the outcome.
    void Refresh();
    // The same once control returns to the event loop: after a load the table's first
    // screen comes first (the checks of a million records take a good part of a second),
    // and several changes in a row are checked once.
    void RefreshSoon();

    const sondara::QualityReport& report() const { return *report_; }
    // The same report, for views that keep it (the results panel): shared, never copied.
    std::shared_ptr<const sondara::QualityReport> sharedReport() const { return report_; }
    const sondara::QualityOptions& options() const { return options_; }
    // New tolerances: the checks run again with them.
    void SetOptions(const sondara::QualityOptions& options);
    QString summary() const;
    QToolButton& offerButton() { return *offer_; }
    QToolButton& undoButton() { return *undo_; }

    // Applies what the offer button names: the clock offset, or the first rod key finding.
    void OnOffer();

signals:
    // The checks ran (or found no holes to judge): report() is new.
    void checked();

private:
    bool LastStepIsOurs() const;

    SurveyDocument& document_;
    sondara::QualityOptions options_;
    std::shared_ptr<const sondara::QualityReport> report_ = std::make_shared<const sondara::QualityReport>();
    QLabel* label_;
    QToolButton* offer_;
    QToolButton* undo_;
    bool refreshPending_ = false;
};
