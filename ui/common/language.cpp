#include "ui/common/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <cstring>

namespace sondara {

namespace {

const char kSettingsKey[] = "language";

Language g_language = Language::Chinese;
// The translators installed into the current application object; they are its
// children, so a destroyed application takes them along.
QPointer<QTranslator> g_catalogue;
QPointer<QTranslator> g_qtTexts;
bool g_catalogueLoaded = false;

void RemoveTranslator(QPointer<QTranslator>& translator) {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator);
    delete translator.data();
    translator = nullptr;
}

// Sondara's own English catalogue: the installed copy beside the program (share/
// sondara/translations), else the one built into the program.
bool LoadCatalogue(QTranslator& translator) {
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath("../share/sondara/translations");
    if (QFileInfo::exists(installed + "/sondara_en.qm") && translator.load("sondara_en", installed)) return true;
    return translator.load("sondara_en", ":/translations");
}

void InstallIntoApplication() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    RemoveTranslator(g_catalogue);
    RemoveTranslator(g_qtTexts);
    g_catalogueLoaded = false;

    auto* qtTexts = new QTranslator(app);
    const QString qtName = g_language == Language::Chinese ? "qtbase_zh_CN" : "qtbase_en";
    // Without Debian's qt6-translations-l10n Qt's dialogs keep their English texts.
    if (qtTexts->load(qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qtTexts))
        g_qtTexts = qtTexts;
    else
        delete qtTexts;

    if (g_language == Language::English) {
        auto* catalogue = new QTranslator(app);
        if (LoadCatalogue(*catalogue) && QCoreApplication::installTranslator(catalogue)) {
            g_catalogue = catalogue;
            g_catalogueLoaded = true;
        } else {
            delete catalogue;
        }
    }
}

}  // namespace

QString LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> LanguageFromCode(const QString& code) {
    const QString lower = code.trimmed().toLower();
    const QString base = lower.section('_', 0, 0).section('-', 0, 0);
    if (base == "zh") return Language::Chinese;
    if (base == "en") return Language::English;
    return std::nullopt;
}

Language SystemLanguage(const QLocale& locale) {
    switch (locale.language()) {
        case QLocale::Chinese:
        case QLocale::C:
        case QLocale::AnyLanguage:
            return Language::Chinese;
        default:
            return Language::English;
    }
}

std::optional<Language> SavedLanguage(const QSettings& settings) {
    return LanguageFromCode(settings.value(kSettingsKey).toString());
}

void SaveLanguage(QSettings& settings, std::optional<Language> language) {
    if (language)
        settings.setValue(kSettingsKey, LanguageCode(*language));
    else
        settings.remove(kSettingsKey);
}

LanguageArgument TakeLanguageArgument(int& argc, char** argv) {
    LanguageArgument result;
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        const char* arg = argv[i];
        QString value;
        if (std::strcmp(arg, "--lang") == 0) {
            if (i + 1 >= argc) {
                result.missingValue = true;
                continue;
            }
            value = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strncmp(arg, "--lang=", 7) == 0) {
            value = QString::fromLocal8Bit(arg + 7);
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        result.language = LanguageFromCode(value);
        result.invalid = result.language ? QString() : value;
    }
    argc = kept;
    argv[argc] = nullptr;
    return result;
}

Language ChooseLanguage(std::optional<Language> argument, std::optional<Language> saved, const QLocale& system) {
    if (argument) return *argument;
    if (saved) return *saved;
    return SystemLanguage(system);
}

void UseLanguage(Language language) {
    g_language = language;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Runs now when an application object exists, and whenever one is made.
        qAddPreRoutine(&InstallIntoApplication);
    } else {
        InstallIntoApplication();
    }
}

Language CurrentLanguage() { return g_language; }

bool EnglishCatalogueLoaded() { return g_catalogueLoaded; }

}  // namespace sondara
