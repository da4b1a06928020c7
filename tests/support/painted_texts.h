#pragma once
// What a widget shows in words: the texts its painting draws (caught by a paint device
// that records each piece of text instead of drawing it) and those of its menus, tab
// bars, labels and tables. For checking that a window in one language shows no text of
// the other.

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QWidget>

namespace sondara::test {

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    QSize size_;
    mutable TextRecordingEngine engine_;
};

// The texts `widget` draws when it paints itself and its children.
inline QStringList PaintedTexts(QWidget& widget) {
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    return device.texts();
}

inline void AddMenuTexts(const QMenu& menu, QStringList& texts) {
    texts << menu.title();
    for (const QAction* a : menu.actions()) {
        texts << a->text() << a->toolTip();
        if (a->menu() != nullptr) AddMenuTexts(*a->menu(), texts);
    }
}

// The words of a window and its children that need no painting to read: title, menus,
// labels, buttons, tabs and table headers and cells.
inline QStringList WidgetTexts(QWidget& window) {
    QStringList texts{window.windowTitle()};
    if (auto* main = qobject_cast<QMainWindow*>(&window); main != nullptr && main->menuBar() != nullptr) {
        for (const QAction* a : main->menuBar()->actions()) {
            texts << a->text();
            if (a->menu() != nullptr) AddMenuTexts(*a->menu(), texts);
        }
    }
    for (const QToolBar* b : window.findChildren<QToolBar*>()) texts << b->windowTitle();
    for (const QLabel* l : window.findChildren<QLabel*>()) texts << l->text();
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (const QTabWidget* t : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    }
    for (const QTableWidget* t : window.findChildren<QTableWidget*>()) {
        for (int c = 0; c < t->columnCount(); ++c) {
            if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) texts << h->text();
            for (int r = 0; r < t->rowCount(); ++r) {
                if (const QTableWidgetItem* item = t->item(r, c)) texts << item->text();
            }
        }
    }
    return texts;
}

// The texts of `texts` that hold a CJK or full-width character.
inline QStringList WithChinese(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts) {
        for (QChar c : t) {
            if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF)) {
                found << t;
                break;
            }
        }
    }
    return found;
}

}  // namespace sondara::test
