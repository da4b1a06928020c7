#pragma once
// The quality checks' findings of one hole under its results: one line per kind with
// its count (missed and extra rod keys, each kind of flagged station, the two methods'
// end points), each opening onto its findings. The lines of a kind are worded only
// when it is opened, so a hole with thousands of flagged stations costs no more than a
// few; the list keeps a bounded height and scrolls.

#include <QTreeWidget>

#include <memory>

#include "core/quality/survey_quality.h"

class HoleFindingsList : public QTreeWidget {
    Q_OBJECT

public:
    explicit HoleFindingsList(QWidget* parent = nullptr);

    // Lists what `report` found for hole `hole` of `store`; the report must fit the
    // store (the caller checks). Nothing for hole −1.
    void Show(std::shared_ptr<const sondara::QualityReport> report, const sondara::QualityOptions& options,
              const sondara::SurveyStore& store, int hole);
    // The same with a report of the caller's own, copied.
    void Show(const sondara::QualityReport& report, const sondara::QualityOptions& options,
              const sondara::SurveyStore& store, int hole);

    // The kinds' lines, one per line.
    QString Text() const;

    // At most this many findings open under a kind; a last line counts the rest.
    static constexpr int kMaxShownPerKind = 500;
    // The list is as tall as this many lines at most; more scroll.
    static constexpr int kMaxLines = 6;

private:
    void Fill(QTreeWidgetItem* kind);
    void FitHeight();

    std::shared_ptr<const sondara::QualityReport> report_;
    sondara::QualityOptions options_;
    const sondara::SurveyStore* store_ = nullptr;
    int hole_ = -1;
};
