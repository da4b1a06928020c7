// The window in English: no Chinese character is left in its menus, actions, tool bars,
// status bar and dialogs once the English catalogue is installed, and the same window
// made in Chinese still reads as it always has.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/records.h"
#include "tests/support/recorded_messages.h"
#include "tests/ui/mainwin/frame_fixture.h"
#include "ui/archive/archive_dialog.h"
#include "ui/common/language.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/acceptance_dialog.h"
#include "ui/dialogs/com_set_dialog.h"
#include "ui/dialogs/manual_dialog.h"
#include "ui/dialogs/quality_settings_dialog.h"
#include "ui/dialogs/real_time_dialog.h"
#include "ui/dialogs/rtc_set_dialog.h"
#include "ui/dialogs/survey_labels_dialog.h"
#include "ui/dialogs/well_set_dialog.h"
#include "ui/mainwindow/command_ids.h"
#include "ui/mainwindow/quality_status.h"
#include "ui/table/hole_results_panel.h"

namespace {

using sondara::Language;

// Han characters and the full-width punctuation that comes with Chinese text.
bool HasChinese(const QString& text) {
    // Tests each UTF-16 unit against three Unicode blocks: CJK symbols and punctuation, CJK
    // ideographs from extension A up through the unified block, and the half-width and full-width
    // forms. For example, "，" (U+FF0C) returns true and "A" returns false.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// Adds an action's text, tip and status tip, each tagged with `where`. For a submenu it adds the
// title and recurses with the path extended, e.g. "QMenuBar > &View", so a report points to the
// nested item.
void AddAction(const QAction* a, const QString& where, QStringList& texts) {
    texts << where + " action: " + a->text() << where + " tip: " + a->toolTip()
          << where + " status tip: " + a->statusTip();
    if (a->menu()) {
        texts << where + " menu: " + a->menu()->title();
        for (const QAction* sub : a->menu()->actions()) AddAction(sub, where + " > " + a->text(), texts);
    }
}

// Every text a user can read in `root` and its children, each with where it is; the
// column titles of item views too when `modelHeaders`.
QStringList ReadableTexts(const QWidget& root, bool modelHeaders = true) {
    // Each entry starts with the widget's class name and the kind of text, so a failing test says
    // where a Chinese string sits. Empty texts are kept too; HasChinese rejects them.
    QStringList texts;
    std::vector<const QWidget*> widgets{&root};
    // `findChildren` searches recursively by default, so nested widgets are covered; the root is
    // added first because it is not its own child.
    for (const QWidget* w : root.findChildren<QWidget*>()) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className());
        texts << where + " title: " + w->windowTitle() << where + " tip: " + w->toolTip();
        for (const QAction* a : w->actions()) AddAction(a, where, texts);
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << where + ": " + label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << where + ": " + button->text();
        if (auto* group = qobject_cast<const QGroupBox*>(w)) texts << where + ": " + group->title();
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            texts << where + ": " + edit->text() << where + " placeholder: " + edit->placeholderText();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            texts << where + " placeholder: " + plain->placeholderText();
        if (auto* browser = qobject_cast<const QTextBrowser*>(w)) texts << where + ": " + browser->toPlainText();
        if (auto* spin = qobject_cast<const QDoubleSpinBox*>(w)) texts << where + " suffix: " + spin->suffix();
        // A combo box's items are only visible when it drops down, so each one is read here.
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << where + " item: " + combo->itemText(i);
        if (auto* table = qobject_cast<const QTableWidget*>(w))
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* h = table->horizontalHeaderItem(c))
                    texts << where + " header: " + h->text() << where + " header tip: " + h->toolTip();
        if (auto* tree = qobject_cast<const QTreeWidget*>(w))
            for (int c = 0; c < tree->columnCount(); ++c) texts << where + " header: " + tree->headerItem()->text(c);
        // A view's model headers are read only when `modelHeaders` is set and the view has a
        // model.
        if (auto* view = qobject_cast<const QAbstractItemView*>(w); modelHeaders && view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                texts << where + " column: " + view->model()->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

QStringList ChineseTexts(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (HasChinese(t)) found << t;
    return found;
}

// The top-level menu titles in menu-bar order, which is the order the cases compare against.
QStringList MenuTitles(const CMainFrame& frame) {
    QStringList titles;
    for (const QAction* m : frame.menuBar()->actions()) titles << m->text();
    return titles;
}

class WindowLanguageTest : public ::testing::Test {
protected:
    // Restores Chinese after each test, so later tests in the same process start in Chinese
    // whatever language a case installed.
    void TearDown() override { sondara::UseLanguage(Language::Chinese); }
};

TEST_F(WindowLanguageTest, MenusReadInTheChosenLanguage) {
    struct Case {
        Language language;
        QStringList menus;
        QString viewItem;  // the language submenu
    };
    const std::vector<Case> cases = {
        {Language::English,
         {"&File", "Port settings", "Probe", "Depth synchronizer", "Processing", "&View", "&Help"},
         "&Language"},
        {Language::Chinese,
         {"文件(&F)", "通信端口设置", "探管", "同步器", "数据处理", "视图(&V)", "帮助(&H)"},
         "语言(&L)"},
    };
    for (const Case& c : cases) {
        // The language is set before the fixture exists, so each window is built in that case's
        // language.
        sondara::UseLanguage(c.language);
        test::FrameFixture f;
        EXPECT_EQ(MenuTitles(*f.frame), c.menus);
        // Index 5 is the sixth title in both lists: "&View" or "视图(&V)".
        const QMenu* view = f.frame->menuBar()->actions()[5]->menu();
        QStringList viewItems;
        for (const QAction* a : view->actions()) viewItems << a->text();
        EXPECT_TRUE(viewItems.contains(c.viewItem)) << viewItems.join('|').toStdString();
    }
}

// 视图 → 语言 keeps the choice in the settings, says it counts from the next start, and
// shows the kept choice checked in the next window.
TEST_F(WindowLanguageTest, LanguageMenuKeepsTheChoiceForTheNextStart) {
    struct Case {
        int command;
        // No value means the system choice stores no language.
        std::optional<Language> saved;
    };
    const std::vector<Case> cases = {{command::kLanguageEnglish, Language::English},
                                     {command::kLanguageChinese, Language::Chinese},
                                     {command::kLanguageSystem, std::nullopt}};
    // One window for all cases, so each command overrides the choice the previous case stored.
    test::FrameFixture f;
    for (const Case& c : cases) {
        sondara::RecordedMessages messages;
        f.Command(c.command).trigger();
        EXPECT_EQ(sondara::SavedLanguage(*f.frame->Settings()), c.saved) << c.command;
        ASSERT_EQ(messages.messages().size(), 1u) << c.command;
        // The notice is still in Chinese because the running window's language does not change
        // until the next start.
        EXPECT_EQ(messages.messages()[0].text, "语言的选择在下次启动程序时生效。");

        // A second window built from the same settings file must check only the command just
        // triggered, e.g. after kLanguageEnglish neither System nor Chinese.
        CMainFrame next(f.document, {false, false, f.Path("settings.ini")});
        for (int id : {command::kLanguageSystem, command::kLanguageChinese, command::kLanguageEnglish})
            EXPECT_EQ(next.action(id)->isChecked(), id == c.command) << c.command << " " << id;
    }
}

TEST_F(WindowLanguageTest, EnglishWindowHasNoChineseLeft) {
    sondara::UseLanguage(Language::English);
    ASSERT_TRUE(sondara::EnglishCatalogueLoaded());
    test::FrameFixture f;
    f.frame->show();
    // Grabbing makes the window paint, so texts that are set during painting are present before
    // they are collected.
    EXPECT_FALSE(f.frame->grab().isNull());  // painted offscreen, as a user would see it
    // Every text, the table's and the results panel's column titles among them.
    QStringList texts = ReadableTexts(*f.frame, true);
    // The status bar's idle text and the results dock's title.
    texts << f.frame->statusBar()->currentMessage() << f.frame->statusText() << f.frame->portStatusText();
    for (const QDockWidget* dock : f.frame->findChildren<QDockWidget*>()) texts << dock->windowTitle();
    for (const QToolBar* bar : f.frame->findChildren<QToolBar*>()) texts << bar->windowTitle();
    // On failure the message lists every Chinese text found, each with the location prefix it was
    // collected with.
    EXPECT_TRUE(ChineseTexts(texts).isEmpty()) << ChineseTexts(texts).join('\n').toStdString();
}

// Counts read as the language counts: one finding, one station; two findings, two
// stations. Chinese has one form for every number.
TEST_F(WindowLanguageTest, FindingsAndStationsAreCountedInTheLanguagesForms) {
    struct Case {
        Language language;
        int flagged;  // stations off 1 g
        QString summary;
        QString kind;  // the results panel's line for the kind
    };
    const std::vector<Case> cases = {
        {Language::English, 1, "Quality checks: 1 finding (1 flagged station)",
         "Total gravity out of tolerance: 1 station"},
        {Language::English, 2, "Quality checks: 2 findings (2 flagged stations)",
         "Total gravity out of tolerance: 2 stations"},
        {Language::Chinese, 1, "质量检查：发现 1 项（异常测点 1 个）", "总重力超限 1 个测点"},
        {Language::Chinese, 2, "质量检查：发现 2 项（异常测点 2 个）", "总重力超限 2 个测点"},
    };
    for (const Case& c : cases) {
        sondara::UseLanguage(c.language);
        test::FrameFixture f;
        sondara::HoleSurvey hole;
        for (int i = 0; i < 5; ++i) {
            sondara::ProbeRecord r;
            r.flag = sondara::kSampled | sondara::kStation;
            r.depth = 1.5f * float(i);
            // Stations before `flagged` get 1.2 instead of 1.0. With `flagged` = 2, records 0 and
            // 1 are out of tolerance and 2 to 4 are not, which gives the "2 stations" lines.
            r.GT = i < c.flagged ? 1.2f : 1.0f;
            r.MT = 0.5f;
            hole.records.push_back(r);
        }
        f.document.store().m_holes = {hole};
        f.document.UpdateAllViews();
        // Without this the quality summary and the panel would still hold their texts from before
        // the update.
        QCoreApplication::processEvents();  // the checks run once the update's events are through
        const auto* quality = f.frame->statusBar()->findChild<QualityStatus*>();
        ASSERT_NE(quality, nullptr);
        EXPECT_EQ(quality->summary(), c.summary);
        EXPECT_EQ(f.frame->resultsPanel().findingsText(), c.kind);
    }
}

TEST_F(WindowLanguageTest, EnglishDialogsHaveNoChineseLeft) {
    sondara::UseLanguage(Language::English);
    ASSERT_TRUE(sondara::EnglishCatalogueLoaded());
    test::FrameFixture f;
    sondara::SurveyStore& store = f.document.store();
    // A hole without parameters: the editor proposes a row for it and says so.
    store.m_holes.resize(1);
    store.m_holes[0].records.resize(3);

    // A stub port control with fixed answers and one listed port, enough for the port dialog to
    // fill its fields.
    const PortControl port{[] { return 0; },
                           [] { return QString(); },
                           [] {},
                           [](int) { return false; },
                           [](const QString&) { return false; },
                           [](int n) { return QString("/dev/ttyS%1").arg(n); },
                           [] { return QString(); },
                           [] {
                               return QList<PortChoice>{{"1", "COM1 = /dev/ttyS0"}};
                           }};
    // Each dialog is made by a factory so that it is built only after the English catalogue is
    // installed, and is destroyed before the next one is made.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"hole parameters",
         [&] {
             auto d = std::make_unique<CWellSetDlg>(store, f.frame.get());
             d->Setup();  // fills the grid and proposes the missing row
             return d;
         }},
        {"port", [&] { return std::make_unique<CComSetDlg>(port, 1, f.frame.get()); }},
        {"quality settings",
         [&] { return std::make_unique<QualitySettingsDialog>(sondara::QualityOptions{}, f.frame.get()); }},
        {"acceptance", [&] { return std::make_unique<AcceptanceDialog>(store, f.frame.get()); }},
        {"survey labels", [&] { return std::make_unique<SurveyLabelsDialog>(store, f.frame.get()); }},
        {"clock",
         [&] {
             return std::make_unique<CRtcSetDlg>(CRtcSetDlg::Instrument{[](int) {}, [](int) {}}, f.frame.get());
         }},
        {"live data", [&] { return std::make_unique<CRealTimeDlg>(f.frame.get()); }},
        {"about", [&] { return std::make_unique<CAboutDlg>(f.frame.get()); }},
        {"user guide", [&] { return std::make_unique<ManualDialog>(f.frame.get()); }},
        {"archive",
         [&] {
             return std::make_unique<ArchiveDialog>(
                 f.document, [] { return true; }, f.frame.get(), f.Path("settings.ini"));
         }},
    };
    for (const auto& [name, make] : dialogs) {
        // The unique_ptr deletes the dialog at the end of the iteration; deleting a QObject also
        // removes it from its parent's children, so the frame keeps no dangling pointer.
        const std::unique_ptr<QDialog> dialog = make();
        const QStringList chinese = ChineseTexts(ReadableTexts(*dialog));
        EXPECT_TRUE(chinese.isEmpty()) << name << ":\n" << chinese.join('\n').toStdString();
        // An empty title could be missed by the Chinese check, so each dialog must also have a
        // title.
        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << name;
        dialog->hide();
    }
}

}  // namespace
