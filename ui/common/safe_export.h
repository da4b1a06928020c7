#pragma once
// Pictures, drawings and printouts are saved as every other file is: through the
// atomic save (io/atomic_file.h), so a symbolic link planted by another user in a
// shared folder is never followed, the old file keeps its mode and is replaced only
// by a whole new one, and a save killed half way leaves nothing in its place.

#include <QString>

#include <functional>
#include <string>

class QIODevice;

// `write` puts the whole file into the device it is given; returns the reason of a
// failure, or an empty text.
std::string SaveExportFile(const QString& path, const std::function<bool(QIODevice&)>& write);
