#include <gtest/gtest.h>

#include <QApplication>

#include "core/survey_pipeline.h"
#include "gpv_window.h"
#include "io/group_plot_file.h"
#include "io/group_plot_reader.h"
#include "site_fixtures.h"
#include "tests/support/painted_texts.h"
#include "ui/common/language.h"

namespace sondara::test {
namespace {

// The language of the process for a scope; Chinese again after it.
class InLanguage {
public:
    explicit InLanguage(Language language) { UseLanguage(language); }
    ~InLanguage() { UseLanguage(Language::Chinese); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// Every word the window shows: menus, tool bar, tabs, tables, and what each of its
// four views paints (axis titles, legend, scale, north arrow).
QStringList ShownTexts(const DrillSite& site) {
    GpvWindow window;
    window.SetSite(site);
    window.resize(1200, 900);
    window.holeTable()->setCurrentCell(0, 0);  // the station table fills for the hole
    QStringList texts = WidgetTexts(window);
    for (SiteViewKind kind :
         {SiteViewKind::Plan, SiteViewKind::Section, SiteViewKind::ThreeD, SiteViewKind::Deviation}) {
        SiteViewWidget* view = window.view(kind);
        view->resize(900, 700);
        texts << PaintedTexts(*view);
    }
    return texts;
}

// Hole names are data and stay as they are: these are ASCII, so that a Chinese
// character on the English window is a text left untranslated.
DrillSite AsciiFan() {
    DrillSite site;
    for (int i = 0; i < 3; ++i) site.holes.push_back(FanHole(i, 40, QString("K%1").arg(i + 1)));
    return site;
}

TEST(GpvLanguage, TheEnglishWindowShowsNoChinese_TheChineseOneItsOwnTexts) {
    const DrillSite site = AsciiFan();
    {
        InLanguage english(Language::English);
        ASSERT_TRUE(EnglishCatalogueLoaded());
        const QStringList texts = ShownTexts(site);
        EXPECT_EQ(WithChinese(texts), QStringList()) << texts.join(" | ").toStdString();
        const QString shown = texts.join("");
        for (const char* expected : {"&File", "Plan", "Drilled", "Coal", "East (m)", "Hole depth (m)"})
            EXPECT_TRUE(shown.contains(expected)) << expected << ": " << texts.join(" | ").toStdString();
    }
    // Painted text comes in runs of one script: "左右偏差曲线", "(", "右偏为正", ")".
    const QString shown = ShownTexts(site).join("");
    for (const char* expected : {"文件(&F)", "平面图", "剖面图", "三维图", "偏差曲线", "实钻轨迹", "遇煤", "东(m)",
                                 "孔深(m)", "左右偏差曲线(右偏为正)"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << ": " << shown.toStdString();
}

// Nothing of the exchange file is worded: written in either language it is the same
// file, and gpv's reader takes it whole.
TEST(GpvLanguage, TheExchangeFileWrittenInEitherLanguage_IsTheSameAndGpvReadsIt) {
    SurveyStore store = StationSurvey({"K1", "孔2"});
    Recompute(store, SurveyChange::TrajectoryCommand);
    std::optional<std::string> bytes[2];
    for (Language language : {Language::English, Language::Chinese}) {
        InLanguage in(language);
        bytes[language == Language::English] = GroupPlotFileBytes(store, "UTF-8");
        ASSERT_TRUE(bytes[language == Language::English].has_value());
    }
    EXPECT_EQ(*bytes[0], *bytes[1]);
    const GroupPlotRead read = ParseGroupPlotText(*bytes[1], "UTF-8");
    ASSERT_TRUE(read.ok()) << int(read.fault) << " at line " << read.line;
    ASSERT_EQ(read.holes.size(), 2u);
    EXPECT_EQ(read.holes[0].name, "K1");
    EXPECT_EQ(read.holes[1].name, "孔2");
    EXPECT_EQ(read.holes[0].stations.size(), 6u);
    EXPECT_DOUBLE_EQ(read.holes[0].stations[5].depth, store.m_holes[0].records[5].depth);
}

}  // namespace
}  // namespace sondara::test
