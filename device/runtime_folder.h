#pragma once
// Where per-user runtime files (the port folder's links, the group viewer's socket)
// live: in the user's own runtime folder when the session has one, so that another
// user cannot take their names first, as anyone can in /tmp.

#include <string>

namespace sondara {

// $XDG_RUNTIME_DIR when it names a directory owned by the user that nobody else may
// enter (mode 0700, as the session manager makes it); otherwise empty.
std::string PrivateRuntimeFolder();

// Whether `path` exists and is owned by the user (a symbolic link is judged itself,
// not followed).
bool OwnedByUser(const std::string& path);

}  // namespace sondara
