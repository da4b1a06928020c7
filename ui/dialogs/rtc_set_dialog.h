#pragma once
// "时钟校准": polls the clock of the probe or of the synchronizer once a second,
// shows the last answer beside the PC's time and how far apart they are, and sets
// the instrument clock to the PC's time on request, after asking, saying afterwards
// how far off the clock was.

#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>

#include "core/ole_time.h"

class QLabel;

class CRtcSetDlg : public QDialog {
    Q_OBJECT

public:
    enum Target { kProbe = 0, kSynchronizer = 1 };
    struct Instrument {
        std::function<void(int target)> readClock;  // sends the clock request
        std::function<void(int target)> setClock;   // sends the PC's local time now
    };

    explicit CRtcSetDlg(Instrument instrument, QWidget* parent = nullptr);

    int m_clockTarget = kProbe;
    int exec() override;

    // A clock reply from either instrument (year already full), beside the PC's time.
    void Display(const sondara::CalendarTime& clock);

    QString instrumentClockText() const;
    QString offsetText() const;
    QString resultText() const;
    // The instrument's clock less the PC's at the last answer, in whole seconds.
    std::optional<qint64> offsetSeconds() const { return offset_; }
    QTimer& pollTimer() { return poll_; }
    void done(int result) override;  // the polling ends with the dialog
    QString pcClockText() const;

public slots:
    void Poll();
    void SetClockClicked();

private:
    QString InstrumentName() const;

    Instrument instrument_;
    std::optional<qint64> offset_;
    // The offset the clock had when it was set, until the next answer shows the result.
    std::optional<qint64> offsetWhenSet_;
    QLabel* instrumentLabel_;
    QLabel* offsetLabel_;
    QLabel* result_;
    QTimer poll_;
    QLabel* instrumentClock_;
    QLabel* pcClock_;
};
