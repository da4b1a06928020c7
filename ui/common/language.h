#pragma once
// The language Sondara's programs speak: Chinese, the language the texts are written
// in, or English from the translation catalogue (translations/sondara_en.ts). QtCore
// only, so that sondara-cli and sondara-sim choose it as the window and gpv do.
//
// Every program decides once, first thing: `--lang en|zh` on its command line, else
// the choice kept by the window, else the system locale; then UseLanguage().

#include <QString>
#include <optional>

class QLocale;
class QSettings;

namespace sondara {

enum class Language { Chinese, English };

// "zh" or "en": what --lang takes and the settings keep.
QString LanguageCode(Language language);
// "zh", "zh_CN", "zh-TW", "en", "en_GB" (any case); nullopt for anything else.
std::optional<Language> LanguageFromCode(const QString& code);

// Chinese for a Chinese locale and for the C/POSIX locale (no language chosen: the
// program's own language), English for every other language.
Language SystemLanguage(const QLocale& locale);

// The window's choice kept between runs; nullopt follows the system.
std::optional<Language> SavedLanguage(const QSettings& settings);
void SaveLanguage(QSettings& settings, std::optional<Language> language);

// What "--lang" said, taken out of the arguments.
struct LanguageArgument {
    std::optional<Language> language;  // given and understood
    QString invalid;                   // the value given when it names no language
    bool missingValue = false;         // "--lang" was the last argument
    bool ok() const { return invalid.isEmpty() && !missingValue; }
};

// Removes every "--lang X" and "--lang=X" from argv (argc shrinks, argv[argc] stays
// nullptr), so that the program's own parsing never sees it. The last one counts.
LanguageArgument TakeLanguageArgument(int& argc, char** argv);

// The argument if given, else the saved choice, else the system's.
Language ChooseLanguage(std::optional<Language> argument, std::optional<Language> saved, const QLocale& system);

// Makes `language` the language of this process: Sondara's English catalogue (none
// for Chinese) and Qt's own texts (qtbase_zh_CN or qtbase_en) are installed into the
// application object as soon as it is made, or at once when it exists, and again if a
// later one is made. Call it before the first window. Switching back to Chinese
// removes the English catalogue.
void UseLanguage(Language language);
// The language last passed to UseLanguage(); Chinese until then.
Language CurrentLanguage();

// Whether Sondara's English catalogue loaded (false in Chinese, or when the catalogue
// is missing: the texts then stay Chinese).
bool EnglishCatalogueLoaded();

}  // namespace sondara
