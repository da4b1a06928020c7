/*
 * Maps the program's COM port numbers to device paths and registers new mappings. MapComPort first
 * looks for a symbolic link COMn in the port folder, which counts only when CheckPortFolder finds
 * the folder Usable and the link's pid file is absent or names a running process; otherwise it
 * falls back to the fixed table. AllPortMappings maps every number, and ComNumberOfDevice searches
 * those mappings in reverse by comparing canonical paths. WritePortLink puts the pid file in place
 * before the link, and RemovePortLink deletes both.
 */
#include "device/port_map.h"

#include "device/runtime_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sondara {

namespace fs = std::filesystem;

namespace {

struct TableRange {
    int first, last;
    const char* prefix;
};
// Worked example: COM6 falls in {5, 16}, so it maps to "/dev/ttyUSB" plus 6 - 5, giving
// /dev/ttyUSB1; COM29 is in no range and keeps an empty device.
constexpr TableRange kTable[] = {
    {1, 4, "/dev/ttyS"},
    {5, 16, "/dev/ttyUSB"},
    {17, 28, "/dev/ttyACM"},
};

std::string LinkPath(const std::string& folder, int number) { return folder + "/COM" + std::to_string(number); }

bool FolderIsOurs(const std::string& folder) { return CheckPortFolder(folder) == PortFolderState::Usable; }

// A link registered by a process that has ended is stale.
bool LinkIsLive(const std::string& link) {
    std::ifstream pidFile(link + ".pid");
    // A link with no pid file beside it is taken to be the user's own and stays live.
    if (!pidFile) return true;
    long pid = 0;
    if (!(pidFile >> pid) || pid <= 0) return false;
    // Signal 0 sends nothing and only checks that the process exists; EPERM means it exists but
    // belongs to another user, so the link still counts.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path c = fs::canonical(path, ec);
    // A path that cannot be resolved, such as a link to a missing device, is returned as given, so
    // callers can still compare it as text.
    return ec ? path : c.string();
}

}  // namespace

PortFolderState CheckPortFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return PortFolderState::Missing;
    if (!S_ISDIR(st.st_mode)) return PortFolderState::NotADirectory;
    if (st.st_uid != ::getuid()) return PortFolderState::OwnedByOther;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return PortFolderState::WritableByOthers;
    // Whoever may rename entries of the folder above may swap this one for another:
    // it must be ours and closed too, or a shared sticky folder such as /tmp.
    const std::string parent = fs::path(folder).lexically_normal().parent_path().string();
    struct stat up {};
    // When the parent cannot be found or stat'ed, only the folder's own checks above apply.
    if (parent.empty() || ::stat(parent.c_str(), &up) != 0) return PortFolderState::Usable;
    // A sticky folder owned by root is the one case where group or other write access to the
    // parent is tolerated.
    const bool sharedSticky = (up.st_mode & S_ISVTX) != 0 && up.st_uid == 0;
    if (up.st_uid != ::getuid() && up.st_uid != 0) return PortFolderState::OwnedByOther;
    if (!sharedSticky && (up.st_mode & (S_IWGRP | S_IWOTH))) return PortFolderState::WritableByOthers;
    return PortFolderState::Usable;
}

std::string PortFolder() {
    if (const char* dir = std::getenv("SONDARA_PORT_DIR"); dir && *dir) return dir;
    if (const std::string runtime = PrivateRuntimeFolder(); !runtime.empty()) return runtime + "/sondara/ports";
    return "/tmp/sondara-" + std::to_string(::getuid()) + "/ports";
}

PortMapping MapComPort(int number, const std::string& folder, bool systemTable) {
    PortMapping m;
    m.number = number;
    if (number < kFirstComPort || number > kLastComPort) return m;
    const std::string link = LinkPath(folder, number);
    std::error_code ec;
    // symlink_status does not follow the link, so a link to an absent device is still found here.
    if (FolderIsOurs(folder) && fs::is_symlink(fs::symlink_status(link, ec)) && LinkIsLive(link)) {
        m.device = Canonical(link);
        m.linked = true;
        return m;
    }
    if (!systemTable) return m;
    for (const TableRange& r : kTable) {
        // The ranges do not overlap, so at most one assigns the device.
        if (number >= r.first && number <= r.last) m.device = r.prefix + std::to_string(number - r.first);
    }
    return m;
}

PortMapping MapComPort(int number) { return MapComPort(number, PortFolder()); }

std::vector<PortMapping> AllPortMappings(const std::string& folder, bool systemTable) {
    std::vector<PortMapping> all;
    for (int n = kFirstComPort; n <= kLastComPort; ++n) all.push_back(MapComPort(n, folder, systemTable));
    return all;
}

std::optional<TypedPort> ParseTypedPort(const std::string& text) {
    // Surrounding whitespace is trimmed first: " com12 " becomes "com12", which skips the three
    // letters and parses 12.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const std::string t = text.substr(b, e - b);
    if (t.empty()) return std::nullopt;
    if (t[0] == '/') return TypedPort{0, t};
    std::size_t digits = 0;
    if (t.size() > 3 && std::toupper(static_cast<unsigned char>(t[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(t[1])) == 'O' && std::toupper(static_cast<unsigned char>(t[2])) == 'M')
        digits = 3;
    // At most four digits are accepted, which keeps stoi from overflowing; "12345" is refused.
    if (digits == t.size() || t.size() - digits > 4) return std::nullopt;
    for (std::size_t i = digits; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    }
    const int number = std::stoi(t.substr(digits));
    if (number == 0) return std::nullopt;
    // A number outside 1..29 such as 99 is still returned, with an empty device.
    return TypedPort{number, MapComPort(number).device};
}

int ComNumberOfDevice(const std::string& device, const std::string& folder, bool systemTable) {
    const std::string wanted = Canonical(device);
    for (const PortMapping& m : AllPortMappings(folder, systemTable)) {
        // The first match wins, so a device reached by two numbers reports the lower one.
        if (!m.device.empty() && Canonical(m.device) == wanted) return m.number;
    }
    return 0;
}

bool WritePortLink(const std::string& folder, int number, const std::string& device, long pid) {
    std::error_code ec;
    // Only a folder made here is closed to others here; one the user made stays as
    // it is and is refused when others may write it.
    const fs::path parent = fs::path(folder).parent_path();
    // Only a parent created by this call is set to 0700; an existing parent is left as it is.
    if (!parent.empty() && !fs::exists(parent, ec) && fs::create_directories(parent, ec)) ::chmod(parent.c_str(), 0700);
    if (fs::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
    if (!FolderIsOurs(folder)) return false;
    const std::string link = LinkPath(folder, number);
    // create_symlink fails on an existing name, so an old link and its pid file must go first.
    RemovePortLink(folder, number);
    // The pid file is whole before the link appears: a reader that finds the link
    // must find its owner, or it would take the link for a dead simulator's.
    const std::string pidPath = link + ".pid";
    {
        // Writing under .new and then renaming means readers see either no pid file or a complete
        // one.
        std::ofstream pidFile(pidPath + ".new");
        pidFile << pid << '\n';
        if (!pidFile.flush()) return false;
    }
    if (::rename((pidPath + ".new").c_str(), pidPath.c_str()) != 0) return false;
    fs::create_symlink(device, link, ec);
    return !ec;
}

void RemovePortLink(const std::string& folder, int number) {
    const std::string link = LinkPath(folder, number);
    ::unlink(link.c_str());
    ::unlink((link + ".pid").c_str());
}

}  // namespace sondara
