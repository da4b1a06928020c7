#pragma once
// Replacing a file without ever destroying the old one: the new content is written to
// a hidden file in the same folder and renamed over the target only once it is
// complete and on disk. A failure at any step leaves the old file as it was and no
// temporary file behind; a save killed half way leaves a temporary file that the next
// save into the same folder removes (its name carries the saving process's id). The
// temporary file is created exclusively and written and flushed through the
// descriptor that created it; a writer that can only work by name is checked to have
// written the very file the descriptor holds.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "file_result.h"

namespace sondara {

// Writes the whole new content to `tempPath` (which exists, empty); returns an empty
// text on success, otherwise the reason of the failure.
using TempFileWriter = std::function<std::string(const std::string& tempPath)>;
// The same with the temporary file's open descriptor (write through it; do not close it).
using TempDescriptorWriter = std::function<std::string(int fd, const std::string& tempPath)>;

// Why a save must not replace what the chosen name leads to, when it must not: a
// read-only file (ReadOnlyTarget), or a symbolic link in a world-writable sticky
// folder owned neither by us nor by the folder's owner (ForeignLink: the kernel's
// protected-symlinks rule, which we apply ourselves since we resolve links).
std::optional<FileProblem> SaveTargetProblem(const std::string& chosen);

// Returns an empty text on success, otherwise the reason (for the user's message).
// The new file takes the old file's permissions (and owner, where allowed), or the
// usual ones for a new file. A symbolic link is followed as SaveTargetProblem allows:
// the file it names is replaced and the link stays. A target SaveTargetProblem
// refuses is not touched.
std::string ReplaceFileAtomically(const std::string& target, const TempFileWriter& write);
std::string ReplaceFileAtomically(const std::string& target, const TempDescriptorWriter& write);

// The same for content already in memory.
std::string WriteFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace sondara
