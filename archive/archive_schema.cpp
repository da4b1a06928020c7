#include "archive_schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace sondara {
namespace {

// Each step takes the schema from its index to the next version. %KEY% is the table's
// own key column, %BYTES% a byte string; both differ between the databases. Never
// change a step that has shipped: add one.
const std::vector<std::vector<const char*>>& Steps() {
    static const std::vector<std::vector<const char*>> steps = {
        // 0 -> 1: the hierarchy, raw records shared by the revisions made from them, the
        // revisions with their searchable columns.
        {
            "CREATE TABLE mines (id %KEY%, name TEXT NOT NULL UNIQUE)",
            "INSERT INTO mines (name) VALUES ('')",
            "CREATE TABLE faces (id %KEY%, mine_id BIGINT NOT NULL REFERENCES mines (id), name TEXT NOT NULL, "
            "UNIQUE (mine_id, name))",
            "CREATE TABLE sites (id %KEY%, face_id BIGINT NOT NULL REFERENCES faces (id), name TEXT NOT NULL, "
            "UNIQUE (face_id, name))",
            "CREATE TABLE holes (id %KEY%, site_id BIGINT NOT NULL REFERENCES sites (id), name TEXT NOT NULL, "
            "latest_revision INTEGER NOT NULL DEFAULT 0, UNIQUE (site_id, name))",
            "CREATE INDEX holes_name ON holes (name)",
            "CREATE TABLE sources (id %KEY%, digest TEXT NOT NULL UNIQUE, probe_records INTEGER NOT NULL, "
            "sync_records INTEGER NOT NULL, image %BYTES% NOT NULL)",
            "CREATE TABLE revisions (id %KEY%, hole_id BIGINT NOT NULL REFERENCES holes (id), "
            "revision INTEGER NOT NULL, saved_by TEXT NOT NULL, saved_at BIGINT NOT NULL, comment TEXT NOT NULL, "
            "source_id BIGINT NOT NULL REFERENCES sources (id), epsg INTEGER NOT NULL, method INTEGER NOT NULL, "
            "has_params INTEGER NOT NULL, pb_len DOUBLE PRECISION NOT NULL, "
            "e0 DOUBLE PRECISION NOT NULL, n0 DOUBLE PRECISION NOT NULL, d0 DOUBLE PRECISION NOT NULL, "
            "x0 DOUBLE PRECISION NOT NULL, y0 DOUBLE PRECISION NOT NULL, z0 DOUBLE PRECISION NOT NULL, "
            "gi DOUBLE PRECISION NOT NULL, d_pos DOUBLE PRECISION NOT NULL, d_dip DOUBLE PRECISION NOT NULL, "
            "stations INTEGER NOT NULL, end_depth DOUBLE PRECISION NOT NULL, image %BYTES% NOT NULL, "
            "UNIQUE (hole_id, revision))",
            "CREATE INDEX revisions_saved_at ON revisions (saved_at)",
        },
        // 1 -> 2: the quality checks' flagged stations of each revision's hole; NULL
        // for revisions saved before the archive kept them.
        {
            "ALTER TABLE revisions ADD COLUMN flagged_stations INTEGER",
        },
    };
    return steps;
}

static_assert(kArchiveSchemaVersion == 2, "a new schema version needs its step");

bool HasMetaTable(ArchiveBackend& backend) {
    if (!backend.metaTableSeen)
        backend.metaTableSeen = backend.db().tables().contains(QStringLiteral("archive_meta"), Qt::CaseInsensitive);
    return backend.metaTableSeen;
}

}  // namespace

int ReadSchemaVersion(ArchiveBackend& backend, ArchiveResult& result) {
    if (!HasMetaTable(backend)) return 0;
    QSqlQuery q(backend.db());
    if (!q.exec(QStringLiteral("SELECT value FROM archive_meta WHERE name = 'schema_version'"))) {
        result.Fail(backend.Classify(q.lastError()));
        return 0;
    }
    return q.next() ? q.value(0).toString().toInt() : 0;
}

ArchiveResult MigrateSchema(ArchiveBackend& backend) {
    ArchiveResult result;
    QSqlDatabase& db = backend.db();
    if (!backend.BeginWrite()) {
        result.Fail(backend.Classify(db.lastError()));
        return result;
    }
    QSqlQuery q(db);
    auto fail = [&](const QSqlError& error) {
        result.Fail(backend.Classify(error));
        db.rollback();
        return result;
    };
    if (!backend.LockSchema()) return fail(db.lastError());
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS archive_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)")))
        return fail(q.lastError());
    if (!q.exec(QStringLiteral("SELECT value FROM archive_meta WHERE name = 'schema_version'")))
        return fail(q.lastError());
    const int version = q.next() ? q.value(0).toString().toInt() : 0;
    if (version > kArchiveSchemaVersion) {
        db.rollback();
        result.Fail({ArchiveProblemKind::SchemaTooNew, {}, {}, version});
        return result;
    }
    for (int step = version; step < kArchiveSchemaVersion; ++step) {
        for (const char* statement : Steps()[static_cast<std::size_t>(step)]) {
            QString sql = QString::fromLatin1(statement);
            sql.replace(QLatin1String("%KEY%"), backend.KeyColumn());
            sql.replace(QLatin1String("%BYTES%"), backend.BytesType());
            if (!q.exec(sql)) return fail(q.lastError());
        }
    }
    if (version != kArchiveSchemaVersion) {
        q.prepare(version == 0 ? QStringLiteral("INSERT INTO archive_meta (name, value) VALUES ('schema_version', ?)")
                               : QStringLiteral("UPDATE archive_meta SET value = ? WHERE name = 'schema_version'"));
        q.addBindValue(QString::number(kArchiveSchemaVersion));
        if (!q.exec()) return fail(q.lastError());
    }
    if (!db.commit()) return fail(db.lastError());
    return result;
}

}  // namespace sondara
