/*
 * Drives the plotting window CPlottingFrame against a SurveyDocument filled with ramp holes. The
 * tests cover the opening state, stepping by index, the hole list and its completer, and the 2D/3D
 * button. They also cover messages for holes without stations, reactions to document updates, and
 * the File menu's save and print. Window shows one frame per test and deletes it when the test
 * ends. Changes to the store reach the window only after UpdateAllViews, so tests edit the store
 * and then call it. RecordedMessages and RecordedFileDialogs record the message boxes and answer
 * the file dialogs. A root-only test checks that each export refuses another user's link planted
 * in a shared sticky folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "plot_fixtures.h"
#include "tests/support/recorded_file_dialogs.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/shared_folder.h"
#include "ui/common/document.h"
#include "ui/common/safe_export.h"
#include "ui/common/safe_print.h"
#include "ui/plots/plot_window.h"
#include "ui/report/acceptance_sheet.h"
#include "ui/report/report.h"
#include "ui/report/results_report.h"

namespace sondara::test {
namespace {

// Clears first, so each call replaces the holes rather than adding to them; an empty name gives an
// unnamed hole.
void Fill(SurveyDocument& doc, const std::vector<std::string>& names) {
    doc.store().m_holes.clear();
    for (const std::string& n : names) doc.store().m_holes.push_back(RampHole(n, 5));
}

// The frame has no parent, so the destructor's delete is its only cleanup. Waiting for exposure
// lets clicks and repaints reach a shown widget.
struct Window {
    explicit Window(SurveyDocument& doc) : frame(new CPlottingFrame(doc, nullptr)) {
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    ~Window() { delete frame; }
    CPlottingFrame* frame;
};

TEST(PlotWindow, OpensOnHoleZeroInDeviationModeAt800By800) {
    SurveyDocument doc;
    Fill(doc, {"A", "B"});
    Window w(doc);
    EXPECT_EQ(w.frame->windowTitle(), "孔眼轨迹示意图");
    EXPECT_EQ(w.frame->size(), QSize(800, 800));
    EXPECT_EQ(w.frame->view()->holeIndex(), 0);
    EXPECT_FALSE(w.frame->view()->show3D());
    EXPECT_EQ(w.frame->selector()->holeName(), "A");
    // The button names the mode it switches to, so in deviation mode it reads "3D".
    EXPECT_EQ(w.frame->selector()->modeButton()->text(), "3D");
}

// Holes are stepped through by place: two holes of one name and unnamed holes are
// each reached, and either end stays put without a word.
TEST(PlotWindow, StepsByPlaceThroughEveryHoleAndStopsSilentlyAtEitherEnd) {
    RecordedMessages messages;
    SurveyDocument doc;
    Fill(doc, {"A", "B", "A"});
    Window w(doc);
    auto* next = w.frame->selector()->nextButton();
    auto* previous = w.frame->selector()->previousButton();
    QTest::mouseClick(previous, Qt::LeftButton);  // first hole: nothing
    EXPECT_EQ(w.frame->view()->holeIndex(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    // Two steps from index 0 reach index 2, the second "A"; a lookup by name would have stopped at
    // the first one.
    EXPECT_EQ(w.frame->view()->holeIndex(), 2);
    EXPECT_EQ(w.frame->selector()->holeName(), "A");
    QTest::mouseClick(next, Qt::LeftButton);  // last hole: nothing
    EXPECT_EQ(w.frame->view()->holeIndex(), 2);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(w.frame->selector()->holeName(), "B");

    // Three unnamed holes are three entries, named by their place.
    Fill(doc, {"", "", ""});
    // Without this call the window would still list A, B, A.
    doc.UpdateAllViews();
    QComboBox* box = w.frame->selector()->holeBox();
    ASSERT_EQ(box->count(), 3);
    // Unnamed holes are listed by place, N = index + 1, so index 2 reads 第3孔.
    EXPECT_EQ(box->itemText(2), "第3孔");
    // The window was on index 1 after the step back, so this click lands on index 2 of the new
    // list.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w.frame->view()->holeIndex(), 2);
    EXPECT_EQ(w.frame->selector()->holeName(), "第3孔");
    EXPECT_TRUE(messages.messages().empty());
}

// A site of dozens of holes: a hole is found by typing part of its name.
TEST(PlotWindow, HoleList_FindsAHoleByPartOfItsName) {
    SurveyDocument doc;
    std::vector<std::string> names;
    for (int i = 1; i <= 40; ++i) names.push_back("N-" + std::to_string(i));
    Fill(doc, names);
    Window w(doc);
    QComboBox* box = w.frame->selector()->holeBox();
    ASSERT_EQ(box->count(), 40);
    QCompleter* completer = box->completer();
    // MatchContains finds "37" anywhere in a name; of N-1 to N-40 only N-37 contains it.
    EXPECT_EQ(completer->filterMode(), Qt::MatchContains);
    completer->setCompletionPrefix("37");
    ASSERT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), "N-37");
    // Emitting activated stands for the user picking the entry; N-37 is the 37th hole, index 36.
    emit box->activated(box->findText("N-37"));
    EXPECT_EQ(w.frame->view()->holeIndex(), 36);
    EXPECT_TRUE(w.frame->selector()->previousButton()->isEnabled());
}

// A hole renamed in the editor is listed by its new name; the window stays on it.
TEST(PlotWindow, RenamedHole_IsListedByItsNewName) {
    RecordedMessages messages;
    SurveyDocument doc;
    Fill(doc, {"A", "B"});
    Window w(doc);
    doc.store().m_holes[0].name = u"A2";
    doc.UpdateAllViews();
    EXPECT_EQ(w.frame->selector()->holeName(), "A2");
    QTest::mouseClick(w.frame->selector()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(w.frame->view()->holeIndex(), 1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST(PlotWindow, ModeButtonTogglesAndEachWindowKeepsItsOwnHoleAndMode) {
    SurveyDocument doc;
    Fill(doc, {"A", "B"});
    // Two windows on one document, each holding its own hole index and mode.
    Window first(doc), second(doc);
    QPushButton* mode = first.frame->selector()->modeButton();
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_TRUE(first.frame->view()->show3D());
    EXPECT_EQ(mode->text(), "2D");
    QTest::mouseClick(second.frame->selector()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(second.frame->view()->holeIndex(), 1);
    EXPECT_FALSE(second.frame->view()->show3D());
    EXPECT_EQ(first.frame->view()->holeIndex(), 0);
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_FALSE(first.frame->view()->show3D());
    EXPECT_EQ(mode->text(), "3D");
    EXPECT_EQ(first.frame->view()->holeIndex(), 0);
}

TEST(PlotWindow, HoleWithoutStations_ToldOncePerHoleAndUpdateNotOnEveryRepaint) {
    RecordedMessages messages;
    SurveyDocument doc;
    Fill(doc, {"A"});
    doc.store().m_holes[0].records.clear();
    doc.store().m_holes[0].refusal = HoleRefusal::NoSampledRecords;
    Window w(doc);
    for (int i = 0; i < 3; ++i) {
        // Three repaints must give a single message, because the window tells about a hole only
        // once.
        w.frame->view()->repaint();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "无有效孔身数据！");
    EXPECT_EQ(messages.messages()[0].caption, "错误");
    // A document update is a new state worth telling.
    doc.UpdateAllViews();
    w.frame->view()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.messages().size(), 2u);
}

TEST(PlotWindow, HoleWithoutStationsOrRefusalText_IsToldItHasNoSurveyData) {
    RecordedMessages messages;
    SurveyDocument doc;
    Fill(doc, {"A"});
    doc.store().m_holes[0].records.clear();
    Window w(doc);
    w.frame->view()->repaint();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.messages().size(), 1u);
    // With no refusal set, the text differs from the one for NoSampledRecords.
    EXPECT_EQ(messages.messages()[0].text, "无该孔测斜数据！");
}

TEST(PlotWindow, DocumentUpdateRepaintsAndAReloadWithFewerHolesShowsTheMissingState) {
    RecordedMessages messages;
    SurveyDocument doc;
    Fill(doc, {"A", "B"});
    Window w(doc);
    QTest::mouseClick(w.frame->selector()->nextButton(), Qt::LeftButton);
    // The window is on index 1 when the document drops to one hole.
    Fill(doc, {"X"});
    doc.UpdateAllViews();
    w.frame->view()->repaint();
    EXPECT_EQ(w.frame->view()->lastOutcome(), PlotOutcome::NoSuchHole);
    // The update does not clamp the index; painting reports NoSuchHole and shows no message.
    EXPECT_EQ(w.frame->view()->holeIndex(), 1);  // not adjusted by the update
    EXPECT_TRUE(messages.messages().empty());
}

TEST(PlotWindow, StepButtons_DisabledWhereAClickCannotStep) {
    SurveyDocument doc;
    Fill(doc, {"A", "B", "C"});
    Window w(doc);
    auto* next = w.frame->selector()->nextButton();
    auto* previous = w.frame->selector()->previousButton();
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w.frame->view()->holeIndex(), 2);
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    // A reload with more holes enables the step again; fewer holes leave the window on
    // a place beyond the last, from where only "上一孔" leads back.
    Fill(doc, {"A", "B", "C", "D"});
    doc.UpdateAllViews();
    EXPECT_TRUE(next->isEnabled());
    Fill(doc, {"X"});
    doc.UpdateAllViews();
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    // From a place past the end, one click lands on the last hole (index 0 here), not on index 1.
    EXPECT_EQ(w.frame->view()->holeIndex(), 0);
    EXPECT_EQ(w.frame->selector()->holeName(), "X");
}

// The picture written is the one shown: same size, same pixels as the window paints.
TEST(PlotWindow, FileMenu_SavesThePictureAsPngSvgAndPdfAndPrints) {
    SurveyDocument doc;
    Fill(doc, {"A", "B"});
    Window w(doc);
    QTemporaryDir dir;
    QStringList menu;
    // Collects the texts of the first menu's actions, skipping separators.
    for (QAction* a : w.frame->menuBar()->actions().front()->menu()->actions())
        if (!a->isSeparator()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"保存图片(&S)...", "打印(&P)...", "关闭(&C)"}));

    RecordedFileDialogs files;
    files.Answer({dir.path() + "/plot.png"});
    // The first action asks for a file name; RecordedFileDialogs answers with plot.png.
    w.frame->menuBar()->actions().front()->menu()->actions().front()->trigger();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::SaveFile);
    QImage saved(dir.path() + "/plot.png");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), w.frame->view()->size());
    // The view is painted into a white RGB32 image and compared pixel for pixel with the saved
    // file.
    QImage shown(w.frame->view()->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        w.frame->view()->Paint(painter, shown.rect());
    }
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown);

    // The file type follows the extension; each file is checked by its first bytes and by a size
    // over 1000 bytes.
    const std::pair<const char*, QByteArray> vectors[] = {{"plot.svg", "<?xml"}, {"plot.pdf", "%PDF"}};
    for (const auto& [name, magic] : vectors) {
        const QString path = dir.path() + "/" + name;
        ASSERT_TRUE(w.frame->SavePicture(path)) << name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(magic)) << name;
        EXPECT_GT(bytes.size(), 1000) << name << ": the drawing is in it";
    }
    // A missing folder makes the save return false.
    EXPECT_FALSE(w.frame->SavePicture(dir.path() + "/missing-folder/plot.png"));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/printed.pdf");
    w.frame->PrintPicture(printer);
    EXPECT_GT(QFileInfo(dir.path() + "/printed.pdf").size(), 1000);
}

// Pictures, print-to-file, the reports and the acceptance sheet go through the save every file takes: a
// link another user planted in a shared sticky folder is not followed.
TEST(PlotWindow, EveryExportKind_RefusesAnotherUsersLinkInASharedFolder) {
    // Planting a link owned by another user needs root, so other users skip the test.
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    SurveyDocument doc;
    Fill(doc, {"K1", "K2"});
    Window w(doc);
    struct Case {
        const char* name;
        std::function<bool(const QString&)> save;
    };
    const Case cases[] = {
        {"plot.png", [&](const QString& p) { return w.frame->SavePicture(p); }},
        {"plot.svg", [&](const QString& p) { return w.frame->SavePicture(p); }},
        {"plot.pdf", [&](const QString& p) { return w.frame->SavePicture(p); }},
        {"printed.pdf",
         [&](const QString& p) {
             QPrinter printer;
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(p);
             // PrintSafely returns an empty result on success, which .empty() turns into true.
             return PrintSafely(printer,
                                [&] {
                                    w.frame->PrintPicture(printer);
                                    return true;
                                })
                 .empty();
         }},
        {"report.pdf", [&](const QString& p) { return WriteReportPdf(p, doc.store()); }},
        {"results.pdf", [&](const QString& p) { return WriteResultsReportPdf(p, doc.store()); }},
        {"sheet.pdf",
         [&](const QString& p) {
             // An empty table is enough here, since the case tests only how the file is written.
             return WriteAcceptancePdf(p, AcceptanceTable({}, AcceptanceRules{}, SurveyLabels{}, nullptr));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // PlantedLink puts a link with the case's name in a shared folder; the link points at
        // another user's file holding "precious".
        PlantedLink planted(dir.path().toStdString(), c.name);
        ASSERT_TRUE(planted.ok);
        EXPECT_FALSE(c.save(QString::fromStdString(planted.link)));
        EXPECT_EQ(planted.VictimBytes(), "precious");
        // The refused save must leave the target's bytes and the link itself in place.
        EXPECT_TRUE(planted.LinkStays());
        // A file of our own there is replaced, keeping its mode, with nothing left beside it.
        const QString own = QString::fromStdString(planted.shared) + "/own-" + c.name;
        QFile(own).open(QIODevice::WriteOnly);
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        EXPECT_TRUE(c.save(own));
        EXPECT_GT(QFileInfo(own).size(), 100);
        // The group read bit must survive the replacement. ReadUser and WriteUser show up because
        // the running user owns the file.
        EXPECT_EQ(QFile::permissions(own), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Two entries remain in the shared folder, so the replacement left no temporary file
        // behind.
        EXPECT_EQ(QDir(QString::fromStdString(planted.shared))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .size(),
                  2);
    }
}

TEST(PlotWindow, OpensInFrontAndFitsTheScreen) {
    // With margins of 8 left, 32 top, 8 right and 8 bottom: 1080 leaves room for 800; 728 − 40
    // gives 688 high; 640 − 16 by 480 − 40 gives 624 by 440.
    EXPECT_EQ(FittedPlotWindowSize({800, 800}, {0, 0, 1920, 1080}, {8, 32, 8, 8}), QSize(800, 800));
    EXPECT_EQ(FittedPlotWindowSize({800, 800}, {0, 0, 1366, 728}, {8, 32, 8, 8}), QSize(800, 688));
    EXPECT_EQ(FittedPlotWindowSize({800, 800}, {0, 0, 640, 480}, {8, 32, 8, 8}), QSize(624, 440));

    SurveyDocument doc;
    Fill(doc, {"A"});
    // OpenPlotWindow returns a frame that is already shown and placed inside the screen's
    // available area; the test deletes it.
    CPlottingFrame* frame = OpenPlotWindow(doc, nullptr);
    EXPECT_TRUE(frame->isVisible());
    const QRect available = frame->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frame->geometry())) << "the window lies inside the screen";
    delete frame;
}

}  // namespace
}  // namespace sondara::test
