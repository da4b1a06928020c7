#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli_text.h"
#include "commands.h"
#include "ui/common/language.h"

namespace {

using sondara::cli::Command;

std::vector<Command> AllCommands() {
    std::vector<Command> all;
    for (auto group : {sondara::cli::FileCommands, sondara::cli::DeviceCommands, sondara::cli::DrawingCommands,
                       sondara::cli::QualityCommands, sondara::cli::OfficeCommands, sondara::cli::ArchiveCommands}) {
        for (Command& c : group()) all.push_back(std::move(c));
    }
    return all;
}

void PrintHelp(const std::vector<Command>& commands) {
    using sondara::cli::Tr;
    std::printf("%s\n       sondara-cli --version\n\n%s\n",
                Tr(QT_TRANSLATE_NOOP("Cli", "用法：sondara-cli [--lang en|zh] COMMAND [ARGS...]")).c_str(),
                Tr(QT_TRANSLATE_NOOP("Cli", "命令：")).c_str());
    for (const Command& c : commands) std::printf("  sondara-cli %s\n      %s\n", c.usage.c_str(), c.summary.c_str());
}

// The run's application object, made before any text is worded: the catalogue is
// installed into it, and without one every text stays Chinese. A run that draws (plot,
// report, and accept or coverage writing a file) paints with Qt's GUI; the others need
// QtCore alone.
std::unique_ptr<QCoreApplication> MakeApplication(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    bool writes = false;
    for (int i = 2; i < argc; ++i) writes = writes || std::string(argv[i]) == "-o";
    if (command == "plot" || command == "report" || ((command == "accept" || command == "coverage") && writes))
        return sondara::cli::StartQt();
    static int appArgc = 1;
    static char name[] = "sondara-cli";
    static char* appArgv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(appArgc, appArgv);
}

}  // namespace

int main(int argc, char* argv[]) {
    // One language for the whole run, taken before the command's own arguments are read.
    const sondara::LanguageArgument lang = sondara::TakeLanguageArgument(argc, argv);
    if (!lang.ok()) {
        std::fprintf(stderr, "sondara-cli: --lang takes zh or en\n");
        return 2;
    }
    sondara::UseLanguage(sondara::ChooseLanguage(lang.language, std::nullopt, QLocale::system()));
    const auto app = MakeApplication(argc, argv);
    const std::vector<Command> commands = AllCommands();
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        PrintHelp(commands);
        return argc < 2 ? 1 : 0;
    }
    if (std::string(argv[1]) == "--version") {
        std::printf("sondara-cli %s\n", SONDARA_VERSION);
        return 0;
    }
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : commands) {
        if (c.name == name) return c.run(args);
    }
    sondara::cli::Complain(
        sondara::cli::Fill(QT_TRANSLATE_NOOP("Cli", "未知的命令“%1”（见 sondara-cli --help）"), name));
    return 1;
}
