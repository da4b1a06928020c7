// The drawings and printed pages follow the language in force: in English they paint
// no Chinese text, in Chinese their own texts.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <functional>

#include "core/acceptance.h"
#include "plot_fixtures.h"
#include "tests/support/painted_texts.h"
#include "ui/common/document.h"
#include "ui/common/language.h"
#include "ui/plots/deviation_chart.h"
#include "ui/plots/plot_window.h"
#include "ui/plots/trajectory_plot.h"
#include "ui/report/acceptance_sheet.h"
#include "ui/report/report.h"
#include "ui/report/results_report.h"

namespace sondara::test {
namespace {

// Everything one painting draws in words, its runs of one script joined.
QString PaintedWords(const QSize& size, const std::function<void(QPainter&)>& paint) {
    TextRecordingDevice device(size);
    {
        QPainter painter(&device);
        paint(painter);
    }
    QStringList chinese = WithChinese(device.texts());
    return device.texts().join("") + (chinese.isEmpty() ? QString() : "\n[Chinese: " + chinese.join(" | ") + "]");
}

TEST(DrawingLanguage, EnglishDrawingsPaintNoChinese_ChineseOnesTheirOwnTexts) {
    // Hole names are data and stay as they are: ASCII here, so that a Chinese
    // character in English is a text left untranslated.
    SurveyStore store;
    store.m_holes = {RampHole("B", 30), RampHole("C", 12)};
    const SurveyStore empty;
    struct Case {
        const char* what;
        QSize size;
        std::function<void(QPainter&)> paint;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {"survey report",
         {4960, 7016},
         [&](QPainter& p) { PaintReportPage(p, 4960, 7016, store, 1, ReportPageCount(store), ReportPrintTime()); },
         "矿孔测斜数据",
         "Borehole survey data"},
        {"results report, site page",
         {7016, 4960},
         [&](QPainter& p) { PaintResultsPage(p, 7016, 4960, store, 1, ReportPrintTime()); },
         "钻场汇总",
         "Drill Site Summary"},
        {"results report, hole page",
         {7016, 4960},
         [&](QPainter& p) { PaintResultsPage(p, 7016, 4960, store, 2, ReportPrintTime()); },
         "设计坐标方位",
         "design grid azimuth"},
        {"acceptance sheet",
         {7016, 4960},
         [&](QPainter& p) {
             PaintAcceptancePage(p, 7016, 4960,
                                 AcceptanceTable(JudgeSurvey(store), AcceptanceRules{}, SurveyLabels{}, nullptr), 1);
         },
         "钻孔验收单",
         "Hole Acceptance Sheet"},
        {"deviation curves",
         {800, 800},
         [&](QPainter& p) { DrawDeviationCurves(p, QRect(0, 0, 800, 800), store, 0); },
         "左右偏差曲线(右偏为正)",
         "Left-right deviation (right positive)"},
        {"3D drawing",
         {800, 800},
         [&](QPainter& p) { DrawTrajectory3D(p, QRectF(0, 0, 800, 800), store, 0); },
         "钻孔曲线水平投影",
         "Hole trajectory, plan projection"},
        {"a hole without stations",
         {800, 800},
         [&](QPainter& p) { DrawMissingHole(p, QRectF(0, 0, 800, 800)); },
         "无该孔测斜数据！",
         "No survey records for this hole!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseLanguage(Language::English);
        ASSERT_TRUE(EnglishCatalogueLoaded());
        const QString english = PaintedWords(c.size, c.paint);
        UseLanguage(Language::Chinese);
        const QString chinese = PaintedWords(c.size, c.paint);
        EXPECT_FALSE(english.contains("[Chinese: ")) << english.toStdString();
        EXPECT_TRUE(english.contains(c.english)) << english.toStdString();
        EXPECT_TRUE(chinese.contains(QString::fromUtf8(c.chinese))) << chinese.toStdString();
    }
}

// The plot window in English: its title, menu, hole bar and both drawings; unnamed
// holes are "Hole N" there.
TEST(DrawingLanguage, ThePlotWindowInEnglishShowsNoChinese) {
    SurveyDocument doc;
    doc.store().m_holes = {RampHole("B", 30), RampHole("", 12)};
    UseLanguage(Language::English);
    ASSERT_TRUE(EnglishCatalogueLoaded());
    QStringList texts;
    {
        CPlottingFrame frame(doc, nullptr);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        for (bool threeD : {false, true}) {
            if (threeD) QTest::mouseClick(frame.selector()->modeButton(), Qt::LeftButton);
            texts << WidgetTexts(frame) << PaintedTexts(frame);
        }
        for (int i = 0; i < frame.selector()->holeBox()->count(); ++i)
            texts << frame.selector()->holeBox()->itemText(i);
    }
    UseLanguage(Language::Chinese);
    EXPECT_EQ(WithChinese(texts), QStringList()) << texts.join(" | ").toStdString();
    const QString shown = texts.join("");
    for (const char* expected : {"Hole Trajectory", "&Save Picture...", "Previous", "Hole 2", "Left-right deviation"})
        EXPECT_TRUE(shown.contains(expected)) << expected << ": " << texts.join(" | ").toStdString();
}

}  // namespace
}  // namespace sondara::test
