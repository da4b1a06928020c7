/*
 * Returns XDG_RUNTIME_DIR only when it is an absolute path to a directory (not a symlink) owned by
 * the current user with no group or other permissions, else an empty string. OwnedByUser checks a
 * path's owner the same way.
 */
#include "device/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace sondara {

std::string PrivateRuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || *dir != '/') return {};
    struct stat st {};
    if (::lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return {};
    return dir;
}

bool OwnedByUser(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

}  // namespace sondara
