#pragma once
// The archive's tables and the steps that bring an archive from one schema version
// to the next. docs/archive.md describes them.

#include "archive_backend.h"

namespace sondara {

// The schema version the archive has: 0 when it has none yet.
int ReadSchemaVersion(ArchiveBackend& backend, ArchiveResult& result);

// Runs the steps from the archive's version to kArchiveSchemaVersion in one transaction.
ArchiveResult MigrateSchema(ArchiveBackend& backend);

}  // namespace sondara
