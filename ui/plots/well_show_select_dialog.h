#pragma once
// The plot window's hole selector bar.

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

class SurveyDocument;
namespace sondara {
struct HoleSurvey;
}

// The hole selector bar: "孔号", a list of the holes (typed into, it finds a hole by
// any part of its name), "上一孔", "下一孔" and the mode button, whose caption names the
// mode a click switches to. Holes are told apart by their place: an unnamed hole is
// "第N孔", and two holes of one name stay two entries.
class CWellShowSelectDlg : public QWidget {
    Q_OBJECT

public:
    explicit CWellShowSelectDlg(const SurveyDocument& document, QWidget* parent = nullptr);

    // The name shown for the hole chosen.
    QString holeName() const;
    int holeIndex() const { return holeIndex_; }
    // Chooses hole `index` (its name shown) without telling.
    void setHoleIndex(int index);
    // Reads the holes' names again from the store.
    void Refill();
    QComboBox* holeBox() const { return holeBox_; }

    // The name a hole is listed by: its own, or "第N孔" when it has none.
    static QString DisplayName(const sondara::HoleSurvey& hole, int index);

signals:
    // The user chose hole `index` in the list.
    void holeChosen(int index);

public:
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* modeButton() const { return mode_; }

public slots:
    // The view's new mode: "2D" on the button while 3D is shown, "3D" otherwise.
    void OnPlotMode(int show3D);

private:
    const SurveyDocument& document_;
    int holeIndex_ = 0;
    QComboBox* holeBox_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* mode_;
};
