#pragma once
// sondara-cli: a headless companion for batch work and scripting, running the same
// code as the desktop program. Each group of commands lives in its own file.

#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

namespace sondara::cli {

struct Command {
    std::string name;
    std::string usage;    // one line: "export IN.bhx -o OUT.xlsx"
    std::string summary;  // what it does
    // Arguments after the command name. Returns the exit status: 0 success, 1 failure
    // (archive: 4 for a conflict).
    int (*run)(const std::vector<std::string>& args);
};

std::vector<Command> FileCommands();     // cli_files.cpp
std::vector<Command> DeviceCommands();   // cli_device.cpp
std::vector<Command> DrawingCommands();  // cli_drawing.cpp
std::vector<Command> QualityCommands();  // cli_quality.cpp
std::vector<Command> OfficeCommands();   // cli_office.cpp
std::vector<Command> ArchiveCommands();  // cli_archive.cpp

// The application object the drawing commands paint with (offscreen, with the
// program's font substitutions): QtGui alone, as the tools never show a window and
// link no widget library. Nothing when main made the run's application object already.
// cli_drawing.cpp.
std::unique_ptr<QGuiApplication> StartQt();

}  // namespace sondara::cli
