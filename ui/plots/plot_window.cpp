/*
 * Shows one hole of the survey document as a plot and lets the user step through holes, switch
 * mode, save and print. CPlottingView holds the hole index and the 2D/3D flag, and on every
 * repaint it paints from the document's store. CPlottingFrame puts the view in a main window with
 * a file menu and a toolbar holding a CWellShowSelectDlg. It routes the selector's buttons and
 * list choice to StepTo, which moves the view, the selector and the step buttons together. Saving
 * and printing call the view's Paint on another device, so file, page and window show the same
 * picture.
 */
#include "ui/plots/plot_window.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>
#include <QTimer>

#include "core/trajectory.h"
#include "ui/common/core_texts.h"
#include "ui/common/document.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/messages.h"
#include "ui/common/safe_export.h"
#include "ui/common/safe_print.h"
#include "ui/plots/deviation_chart.h"
#include "ui/plots/trajectory_plot.h"

CPlottingView::CPlottingView(SurveyDocument& document, QWidget* parent) : QWidget(parent), document_(document) {
    setMinimumSize(1, 1);
    // Every document update bumps generation_, so a hole without stations that was already
    // reported is reported again once the data has changed.
    connect(&document_, &SurveyDocument::updated, this, [this] {
        ++generation_;
        update();
    });
    // The picture is of one hole: an edit of another leaves it as it is. Settings (the
    // coordinate system, the method) move every hole.
    connect(&document_, &SurveyDocument::changed, this, [this](const SurveyChangeNotice& notice) {
        if (!notice.NamesHole(m_holeIndex) && !notice.Has(SurveyChangeNotice::kSettings)) return;
        ++generation_;
        update();
    });
}

// Only the view moves here; CPlottingFrame::StepTo calls this and keeps the selector and step
// buttons in step.
void CPlottingView::setHoleIndex(int index) {
    m_holeIndex = index;
    update();
}

// Flips between the deviation charts (0) and the 3D drawing (1) and sends the new flag; the frame
// connects that signal to the selector so the mode button's caption follows.
void CPlottingView::OnPlotModeButton() {
    m_show3D = !m_show3D;
    emit plotModeChanged(m_show3D);
    update();
}

// The store is read at call time, so each paint shows the document as it is now; the outcome is
// whatever the chosen drawing returned.
PlotOutcome CPlottingView::Paint(QPainter& painter, const QRect& client) const {
    const sondara::SurveyStore& store = document_.store();
    return m_show3D ? DrawTrajectory3D(painter, QRectF(client), store, m_holeIndex)
                    : DrawDeviationCurves(painter, client, store, m_holeIndex);
}

// The outcome is kept for lastOutcome(); only NoStations leads to a message, and
// ReportMissingStationsOnce decides whether it is a new one.
void CPlottingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    lastOutcome_ = Paint(painter, rect());
    if (lastOutcome_ == PlotOutcome::NoStations) ReportMissingStationsOnce();
}

void CPlottingView::ReportMissingStationsOnce() {
    // The report key is hole, mode and generation: a repaint with all three unchanged, e.g. after
    // a resize, returns here with no second box, while a change in any one lets one more through.
    const Reported now{m_holeIndex, m_show3D, generation_};
    if (now == reported_) return;
    reported_ = now;
    QString why = sondara::HoleRefusalText(document_.store().m_holes[m_holeIndex].refusal);
    // An empty refusal text falls back to the no-records text, so the box never comes up blank.
    if (why.isEmpty()) why = sondara::HoleRefusalText(sondara::HoleRefusal::NoRecords);
    const std::string text = why.toStdString();
    // Outside the paint handler: a modal box inside it would paint-loop.
    const std::string caption = QCoreApplication::translate("PlotWindow", "错误").toStdString();
    // The strings are captured by value because the lambda runs later; with this as the context
    // object, Qt drops the call if the view is gone by then.
    QTimer::singleShot(0, this, [text, caption] { sondara::ShowMessage(text, caption, sondara::MessageIcon::Error); });
}

CPlottingFrame::CPlottingFrame(SurveyDocument& document, QWidget* owner)
    : QMainWindow(owner, Qt::Window), document_(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("PlotWindow", "孔眼轨迹示意图"));
    if (owner) setWindowIcon(owner->windowIcon());
    resize(800, 800);
    QMenu* file = menuBar()->addMenu(QCoreApplication::translate("PlotWindow", "文件"));
    file->addAction(QCoreApplication::translate("PlotWindow", "保存图片(&S)..."), QKeySequence::Save, this,
                    &CPlottingFrame::OnSavePicture);
    file->addAction(QCoreApplication::translate("PlotWindow", "打印(&P)..."), QKeySequence::Print, this,
                    &CPlottingFrame::OnPrint);
    file->addSeparator();
    file->addAction(QCoreApplication::translate("PlotWindow", "关闭(&C)"), this, &QWidget::close);

    selector_ = new CWellShowSelectDlg(document_, this);
    bar_ = new QToolBar(this);
    bar_->setObjectName("holeSelector");
    bar_->setMovable(true);
    bar_->setAllowedAreas(Qt::AllToolBarAreas);
    bar_->addWidget(selector_);
    addToolBar(Qt::TopToolBarArea, bar_);

    view_ = new CPlottingView(document_, this);
    setCentralWidget(view_);

    // Step buttons go to the frame, and the mode button goes to the view, whose plotModeChanged
    // recaptions the selector; a list choice goes through StepTo just like a step does.
    connect(selector_->nextButton(), &QPushButton::clicked, this, &CPlottingFrame::OnNextHole);
    connect(selector_->previousButton(), &QPushButton::clicked, this, &CPlottingFrame::OnPreviousHole);
    connect(selector_->modeButton(), &QPushButton::clicked, view_, &CPlottingView::OnPlotModeButton);
    connect(view_, &CPlottingView::plotModeChanged, selector_, &CWellShowSelectDlg::OnPlotMode);
    connect(selector_, &CWellShowSelectDlg::holeChosen, this, &CPlottingFrame::StepTo);
    // After any update the list is rebuilt from the store and the step buttons are rechecked,
    // since the number of holes may differ.
    connect(&document_, &SurveyDocument::updated, this, [this] {
        selector_->Refill();
        UpdateStepButtons();
    });
    // The hole list shows names: it follows holes added or removed and new parameters.
    connect(&document_, &SurveyDocument::changed, this, [this](const SurveyChangeNotice& notice) {
        if (!notice.Has(SurveyChangeNotice::kStructure) && !notice.Has(SurveyChangeNotice::kParameters)) return;
        selector_->Refill();
        UpdateStepButtons();
    });
    // Sets the buttons for hole 0 before the window is first shown.
    UpdateStepButtons();
}

// With n holes, previous needs current > 0 and next needs current < n − 1; with no holes last is
// −1, so both stay disabled.
void CPlottingFrame::UpdateStepButtons() {
    const int current = CurrentHole();
    const int last = static_cast<int>(document_.store().m_holes.size()) - 1;
    selector_->previousButton()->setEnabled(current > 0);
    selector_->nextButton()->setEnabled(current < last);
}

// The picture replaces an old file of that name only once it is whole.
bool CPlottingFrame::SavePicture(const QString& path) const {
    // The suffix is lower-cased, so "A.SVG" writes SVG; anything other than svg or pdf falls
    // through to PNG in WritePicture.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // SaveExportFile reports an error as text; an empty string means the file was written.
    return SaveExportFile(path, [&](QIODevice& file) { return WritePicture(file, suffix); }).empty();
}

bool CPlottingFrame::WritePicture(QIODevice& file, const QString& suffix) const {
    // Every format is drawn at the view's current pixel size, so the picture matches what the
    // window shows.
    const QSize size = view_->size();
    if (suffix == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        // The view box equals the size, so one SVG unit is one view pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter;
        // If the generator cannot start painting on its device, false goes back through
        // SaveExportFile.
        if (!painter.begin(&svg)) return false;
        view_->Paint(painter, QRect(QPoint(0, 0), size));
        return painter.end();
    }
    if (suffix == "pdf") {
        QPdfWriter pdf(&file);
        pdf.setTitle(windowTitle());
        pdf.setCreator("Sondara");
        // Screen resolution, so fonts and pens keep the sizes they have in the window.
        pdf.setResolution(96);
        // Orientation follows the view's shape: a 900×600 view gives a landscape page.
        pdf.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        return PaintFitted(pdf, pdf.pageLayout().paintRectPixels(pdf.resolution()));
    }
    // RGB32 has no alpha and a new QImage holds undefined pixels, so it is filled white before the
    // plot is drawn over it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view_->Paint(painter, image.rect());
    }
    return image.save(&file, "PNG");
}

bool CPlottingFrame::PaintFitted(QPaintDevice& device, const QRect& page) const {
    const QSize size = view_->size();
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The viewport is the view's size scaled to fit the page with its aspect kept, and the window
    // is the view's own rectangle, so Paint draws in view pixels and the painter scales them: an
    // 800×600 view on a 1000×1400 page is drawn 1000×750.
    painter.setViewport(QRect(QPoint(0, 0), size.scaled(page.size(), Qt::KeepAspectRatio)));
    painter.setWindow(QRect(QPoint(0, 0), size));
    view_->Paint(painter, QRect(QPoint(0, 0), size));
    return painter.end();
}

void CPlottingFrame::PrintPicture(QPrinter& printer) const {
    // The job is named after the window title; the page size comes from the printer's current
    // layout at its own resolution.
    printer.setDocName(windowTitle());
    PaintFitted(printer, printer.pageLayout().paintRectPixels(printer.resolution()));
}

void CPlottingFrame::OnSavePicture() {
    // Beside the survey, named after it and the hole, where the user keeps its pictures.
    QString beside;
    // Only a saved survey gives a suggested name: mine.sdv with the hole K3 shown suggests
    // mine-K3.png in the same folder, while an unsaved survey opens the dialog with no name.
    if (const QFileInfo survey(document_.filePath()); !document_.filePath().isEmpty())
        beside = survey.dir().filePath(survey.completeBaseName() + "-" + selector_->holeName() + ".png");
    FileDialogRequest request{
        FileDialogKind::SaveFile,
        QCoreApplication::translate("PlotWindow",
                                    "PNG 图片 (*.png *.PNG);;SVG 矢量图 (*.svg *.SVG);;PDF 文档 (*.pdf *.PDF)"),
        "png", beside};
    const QStringList paths = AskForFiles(request);
    // An empty list means the user cancelled, so nothing is written or reported.
    if (paths.isEmpty()) return;
    // Only the first chosen path is used.
    if (!SavePicture(paths.front()))
        sondara::ShowMessage(
            (QCoreApplication::translate("PlotWindow", "图片保存失败：") + paths.front()).toStdString(),
            QCoreApplication::translate("PlotWindow", "错误").toStdString(), sondara::MessageIcon::Error);
}

void CPlottingFrame::OnPrint() {
    // Screen resolution, for the same reason as the PDF file.
    QPrinter printer(QPrinter::ScreenResolution);
    // Orientation is preset from the view's shape before the dialog, where the user can still
    // change it.
    printer.setPageOrientation(view_->width() > view_->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Kept alive until the function returns, so it spans both the dialog and the printing.
    const PrintFolderBesideSurvey folder(document_.filePath());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // PrintSafely returns a problem text that is empty when printing went through; the lambda
    // itself always returns true.
    const std::string problem = PrintSafely(printer, [&] {
        PrintPicture(printer);
        return true;
    });
    if (!problem.empty())
        sondara::ShowMessage((QCoreApplication::translate("PlotWindow", "打印失败：") + printer.outputFileName() +
                              "：" + QString::fromStdString(problem))
                                 .toStdString(),
                             QCoreApplication::translate("PlotWindow", "错误").toStdString(),
                             sondara::MessageIcon::Error);
}

// Read from the view, which holds the hole by its place in the store.
int CPlottingFrame::CurrentHole() const { return view_->holeIndex(); }

// Order: the view first, then the selector without a signal (so no second holeChosen), then the
// buttons, and finally a repaint that paints at once instead of queuing an update.
void CPlottingFrame::StepTo(int index) {
    view_->setHoleIndex(index);
    selector_->setHoleIndex(index);
    UpdateStepButtons();
    view_->repaint();
}

// The holes are stepped through by place, so that unnamed holes and holes of one name
// are each reached; either end stays where it is.
void CPlottingFrame::OnNextHole() {
    const int current = CurrentHole();
    // At the last hole, or with no holes, the click does nothing.
    if (current >= static_cast<int>(document_.store().m_holes.size()) - 1) return;
    StepTo(current + 1);
}

void CPlottingFrame::OnPreviousHole() {
    const int current = CurrentHole();
    if (current < 1) return;
    // The min covers an index left past the end after holes were removed: at hole 5 with three
    // holes it steps to 2, the last one.
    StepTo(std::min(current, static_cast<int>(document_.store().m_holes.size())) - 1);
}

// Example: wanted 800×800 on a 1366×768 area with an 8,32,8,8 frame gives room 1350×728 and a size
// of 800×728; the result is never below 200×200, even when the room is smaller.
QSize FittedPlotWindowSize(const QSize& wanted, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(QSize(200, 200));
}

CPlottingFrame* OpenPlotWindow(SurveyDocument& document, QWidget* owner) {
    auto* frame = new CPlottingFrame(document, owner);
    // Without an owner the primary screen is used; with no screen at all the window keeps 800×800
    // at its default place.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // Title bar and borders are not known before the window is shown; leave
        // room for a usual window frame.
        const QMargins decoration(8, 32, 8, 8);
        frame->resize(FittedPlotWindowSize(frame->size(), available, decoration));
        // The window plus the assumed frame is centred on the available area, and the window is
        // then placed inside that by the frame's left and top margins.
        QRect placed(available.topLeft(), frame->size().grownBy(decoration));
        placed.moveCenter(available.center());
        frame->move(placed.topLeft() + QPoint(decoration.left(), decoration.top()));
    }
    frame->show();
    frame->raise();
    frame->activateWindow();
    return frame;
}
