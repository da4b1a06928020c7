#pragma once
// The archive's tables and the steps that bring an archive from one schema version
// to the next. docs/archive.md describes them.

#include "archive_backend.h"

namespace sondara {

// The schema version the archive has: 0 when it has none yet.
int ReadSchemaVersion(ArchiveBackend& backend, ArchiveResult& result);

// What ReadSchemaVersion runs, for a caller that sends it along with other statements
// (its one row's first value is the version), and whether the archive has the table it
// reads (the catalog is asked once a connection).
QString SchemaVersionStatement();
bool HasSchemaTable(ArchiveBackend& backend);

// Runs the steps from the archive's version to kArchiveSchemaVersion in one transaction.
ArchiveResult MigrateSchema(ArchiveBackend& backend);

}  // namespace sondara
