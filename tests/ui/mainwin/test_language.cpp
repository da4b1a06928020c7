// The language a program speaks: how --lang, the saved choice and the system locale
// decide it, and what choosing it installs (Qt's own dialogs and Sondara's catalogue).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ui/common/language.h"

namespace {

using sondara::Language;

// Puts the process back into Chinese, the language the other tests read.
struct ChineseAfterwards {
    // Runs on scope exit, so even a failing test leaves the process in Chinese.
    ~ChineseAfterwards() { sondara::UseLanguage(Language::Chinese); }
};

TEST(Language, CodesAndLocales) {
    struct Case {
        const char* code;
        std::optional<Language> language;
    };
    // Codes match case-insensitively, with region suffixes and surrounding blanks allowed; unknown
    // languages, full names and empty text give no language.
    for (const Case& c : std::vector<Case>{{"zh", Language::Chinese},
                                           {"zh_CN", Language::Chinese},
                                           {"ZH-tw", Language::Chinese},
                                           {"en", Language::English},
                                           {" en_GB ", Language::English},
                                           {"de", std::nullopt},
                                           {"english", std::nullopt},
                                           {"", std::nullopt}}) {
        EXPECT_EQ(sondara::LanguageFromCode(c.code), c.language) << c.code;
    }
    EXPECT_EQ(sondara::LanguageCode(Language::Chinese), "zh");
    EXPECT_EQ(sondara::LanguageCode(Language::English), "en");

    struct LocaleCase {
        QLocale locale;
        Language language;
    };
    // Every Chinese locale listed, and the C locale, map to Chinese; every other locale listed
    // falls back to English.
    for (const LocaleCase& c :
         std::vector<LocaleCase>{{QLocale(QLocale::Chinese, QLocale::China), Language::Chinese},
                                 {QLocale(QLocale::Chinese, QLocale::Taiwan), Language::Chinese},
                                 {QLocale::c(), Language::Chinese},  // LANG=C or POSIX: no language chosen
                                 {QLocale(QLocale::English, QLocale::UnitedStates), Language::English},
                                 {QLocale(QLocale::Russian, QLocale::Russia), Language::English},
                                 {QLocale(QLocale::Polish, QLocale::Poland), Language::English}}) {
        EXPECT_EQ(sondara::SystemLanguage(c.locale), c.language) << c.locale.name().toStdString();
    }
}

TEST(Language, ArgumentIsTakenOutBeforeParsing) {
    struct Case {
        std::vector<std::string> args;  // after the program name
        std::vector<std::string> left;
        std::optional<Language> language;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{"a.bhx"}, {"a.bhx"}, std::nullopt, true},
        {{"--lang", "en", "a.bhx"}, {"a.bhx"}, Language::English, true},
        {{"a.bhx", "--lang=zh"}, {"a.bhx"}, Language::Chinese, true},
        {{"export", "--lang", "en", "-o", "x"}, {"export", "-o", "x"}, Language::English, true},
        // The last one counts.
        {{"--lang", "zh", "--lang=en"}, {}, Language::English, true},
        {{"--lang", "fr", "a"}, {"a"}, std::nullopt, false},
        {{"a", "--lang"}, {"a"}, std::nullopt, false},
        // Only the option itself: a longer one that starts alike is the program's.
        {{"--language", "en"}, {"--language", "en"}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // argv points into strings that outlive the call, and the trailing nullptr terminates it
        // as a real argv is.
        std::vector<std::string> storage = {"prog"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        // The option and its value are removed from argv in place, and argc is lowered to match.
        const sondara::LanguageArgument got = sondara::TakeLanguageArgument(argc, argv.data());
        // What remains after the program name, up to the new argc.
        std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left) << testing::PrintToString(c.args);
        // The array stays null-terminated at the new argc.
        EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
        EXPECT_EQ(std::string(argv[0]), "prog");
        EXPECT_EQ(got.language, c.language) << testing::PrintToString(c.args);
        // ok is false for an unknown language or a missing value, yet the option is still removed
        // from argv.
        EXPECT_EQ(got.ok(), c.ok) << testing::PrintToString(c.args);
    }
}

TEST(Language, ArgumentBeatsSavedChoiceBeatsSystem) {
    // A temporary INI file keeps the test away from any real settings.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(sondara::SavedLanguage(settings), std::nullopt);
    sondara::SaveLanguage(settings, Language::English);
    EXPECT_EQ(sondara::SavedLanguage(settings), Language::English);
    sondara::SaveLanguage(settings, std::nullopt);  // follow the system again
    EXPECT_EQ(sondara::SavedLanguage(settings), std::nullopt);
    // Clearing the choice removes the key rather than storing an empty value.
    EXPECT_FALSE(settings.contains("language"));

    const QLocale russian(QLocale::Russian), chinese(QLocale::Chinese);
    // Priority runs command-line argument first, then saved choice, then locale.
    EXPECT_EQ(sondara::ChooseLanguage(Language::Chinese, Language::English, russian), Language::Chinese);
    EXPECT_EQ(sondara::ChooseLanguage(std::nullopt, Language::Chinese, russian), Language::Chinese);
    EXPECT_EQ(sondara::ChooseLanguage(std::nullopt, std::nullopt, russian), Language::English);
    EXPECT_EQ(sondara::ChooseLanguage(std::nullopt, Language::English, chinese), Language::English);
    EXPECT_EQ(sondara::ChooseLanguage(std::nullopt, std::nullopt, chinese), Language::Chinese);
}

TEST(Language, EnglishInstallsTheCatalogueAndChineseRemovesIt) {
    const ChineseAfterwards restore;
    sondara::UseLanguage(Language::English);
    EXPECT_EQ(sondara::CurrentLanguage(), Language::English);
    EXPECT_TRUE(sondara::EnglishCatalogueLoaded());
    // With English, the installed catalogue translates the Chinese source text in context "main".
    EXPECT_EQ(QCoreApplication::translate("main", "煤矿钻孔测斜数据处理"),
              "Borehole survey processing for coal mines");
    sondara::UseLanguage(Language::Chinese);
    // With the catalogue removed, the source text comes back unchanged.
    EXPECT_EQ(QCoreApplication::translate("main", "煤矿钻孔测斜数据处理"), "煤矿钻孔测斜数据处理");
    EXPECT_EQ(sondara::CurrentLanguage(), Language::Chinese);
    EXPECT_FALSE(sondara::EnglishCatalogueLoaded());
}

TEST(Language, StandardDialogsSpeakChinese) {
    // Skipped where Qt's base translation file for zh_CN is not installed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "qt6-translations-l10n missing";
    const ChineseAfterwards restore;
    sondara::UseLanguage(Language::Chinese);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains("是"))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains("否"));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains("取消"));
    EXPECT_TRUE(box.button(QMessageBox::Ok)->text().contains("确定"));

    QFileDialog files(nullptr, QString(), QString(), "*.bhx");
    // Qt's own file dialog is forced so that its label texts can be read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    // Only checks that the labels differ from Qt's English defaults, not their Chinese wording.
    EXPECT_NE(files.labelText(QFileDialog::Accept), "&Open");
    EXPECT_NE(files.labelText(QFileDialog::FileName), "File &name:");

    QPrintPreviewDialog preview;
    EXPECT_NE(preview.windowTitle(), "Print Preview");

    // In English Qt's own texts are its English ones again.
    sondara::UseLanguage(Language::English);
    // Switching to English must also drop Qt's Chinese translation.
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Yes);
    EXPECT_FALSE(english.button(QMessageBox::Yes)->text().contains("是"));
}

}  // namespace
