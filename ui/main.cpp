#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QSettings>

#include <clocale>
#include <cstdio>

#include "device/termination_watch.h"
#include "ui/common/document.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/fonts.h"
#include "ui/common/language.h"
#include "ui/common/message_box_sink.h"
#include "ui/mainwindow/main_frame.h"

int main(int argc, char* argv[]) {
    // The language comes before everything the user reads, the usage text too.
    const sondara::LanguageArgument lang = sondara::TakeLanguageArgument(argc, argv);
    if (!lang.ok()) {
        std::fprintf(stderr, "sondara: --lang takes zh or en\n");
        return 2;
    }
    sondara::UseLanguage(sondara::ChooseLanguage(lang.language, sondara::SavedLanguage(QSettings("Sondara", "Sondara")),
                                                 QLocale::system()));
    QApplication app(argc, argv);
    // Qt takes the user's locale for the C library too; numbers are always written
    // and read with a '.'.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Sondara");
    QApplication::setOrganizationName("Sondara");
    InstallFontSubstitutions();

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "煤矿钻孔测斜数据处理"));
    parser.addHelpOption();
    parser.addPositionalArgument("file",
                                 QCoreApplication::translate("main", "要打开的测量数据文件 (.bhx) 或 JSON 文件"));
    parser.process(app);

    SurveyDocument document;
    CMainFrame frame(document, {});
    InstallMessageBoxSink(&frame);
    CurrentFileDialogSink() = QtFileDialogSink(&frame);
    frame.resize(1100, 720);
    frame.show();
    if (!parser.positionalArguments().isEmpty()) frame.OpenPaths(parser.positionalArguments());
    // Asked to stop from outside: leave the event loop, so that the window and its
    // serial link close normally and the port's lock is released.
    sondara::TerminationWatch termination;
    QObject::connect(&termination, &sondara::TerminationWatch::terminationRequested, &app,
                     [] { QApplication::exit(0); });
    return app.exec();
}
