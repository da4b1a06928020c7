#pragma once
// Runs sondara-cli as a script would: in a folder, its output captured. The test
// target defines SONDARA_CLI as the program's path.

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sondara::test {

struct CliResult {
    int status;  // the exit status, -1 when it did not exit
    std::string out, err;
};

// `args` as a shell reads them, run in `folder` with TZ=UTC (dates print alike
// everywhere). Runs may overlap (writers racing): each has its own output files, which
// are removed again.
inline CliResult RunCli(const std::string& folder, const std::string& args) {
    static std::atomic<int> runs{0};
    const std::filesystem::path dir(folder);
    const std::string tag = ".cli-" + std::to_string(runs++);
    const std::string out = tag + "-stdout.txt", err = tag + "-stderr.txt";
    const std::string command = "cd '" + folder + "' && TZ=UTC " SONDARA_CLI " " + args + " > " + out + " 2> " + err;
    const int raw = std::system(command.c_str());
    const auto read = [&dir](const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::filesystem::remove(dir / name);
        return text.str();
    };
    CliResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ""};
    r.out = read(out);
    r.err = read(err);
    return r;
}

}  // namespace sondara::test
