#include "archive_schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "core/survey_pipeline.h"
#include "io/survey_file.h"
#include "revision_quality.h"

namespace sondara {
namespace {

// 2 -> 3, the rows: every revision stored before gets its verdict, reasons and
// findings judged from its own image now, as a save of it would have (so a search by
// verdict finds old holes too); revisions of the first schema get their flagged count;
// raw records get the digest this version finds them by.
bool AssessStoredRevisions(ArchiveBackend& backend, QSqlError& error) {
    QSqlQuery read(backend.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT id, image FROM revisions WHERE verdict IS NULL ORDER BY id"))) {
        error = read.lastError();
        return false;
    }
    struct Row {
        qlonglong id;
        RevisionQuality quality;
        bool judged;
    };
    std::vector<Row> rows;
    while (read.next()) {
        const QByteArray image = read.value(1).toByteArray();
        SurveyImage parsed =
            ParseSurveyImage(std::string_view(image.constData(), static_cast<std::size_t>(image.size())));
        Row row{read.value(0).toLongLong(), {}, false};
        if (parsed.status == ImageStatus::Ok && parsed.holes.size() == 1) {
            SurveyStore one;
            one.m_settings = parsed.settings;
            one.m_waitingParams = SettleParameterTable(parsed).waiting;
            one.m_holes = std::move(parsed.holes);
            // Positions come again from the exact collars, as an open of the revision has them.
            if (!Recompute(one, SurveyChange::Loaded)) Recompute(one, SurveyChange::PositionsNarrowed);
            row.quality = AssessHole(one);
            row.judged = true;
        }
        // A damaged image stays damaged (an open refuses it): not judged, nothing counted.
        rows.push_back(std::move(row));
    }
    read.finish();
    // The raw records' digests as this version makes them, so a survey saved again is
    // found stored already.
    std::vector<std::pair<qlonglong, QString>> digests;
    if (!read.exec(QStringLiteral("SELECT id, image FROM sources"))) {
        error = read.lastError();
        return false;
    }
    while (read.next())
        digests.emplace_back(read.value(0).toLongLong(),
                             QString::fromLatin1(SourceDigest(read.value(1).toByteArray())));
    read.finish();
    QSqlQuery write(backend.db());
    write.prepare(QStringLiteral("UPDATE sources SET digest = ? WHERE id = ?"));
    for (const auto& [id, digest] : digests) {
        write.bindValue(0, digest);
        write.bindValue(1, id);
        if (!write.exec()) {
            error = write.lastError();
            return false;
        }
    }
    write.prepare(
        QStringLiteral("UPDATE revisions SET verdict = ?, verdict_reasons = ?, findings = ?, "
                       "flagged_stations = COALESCE(flagged_stations, ?) WHERE id = ?"));
    for (const Row& row : rows) {
        write.bindValue(0, static_cast<int>(row.quality.verdict));
        write.bindValue(1, QString::fromUtf8(row.quality.reasons));
        write.bindValue(2, QString::fromUtf8(row.quality.findings));
        write.bindValue(3, row.judged ? QVariant(row.quality.flagged) : QVariant());
        write.bindValue(4, row.id);
        if (!write.exec()) {
            error = write.lastError();
            return false;
        }
    }
    return true;
}

struct Step {
    std::vector<const char*> statements;
    bool (*rows)(ArchiveBackend&, QSqlError&) = nullptr;  // run after the statements
};

// Each step takes the schema from its index to the next version. %KEY% is the table's
// own key column, %BYTES% a byte string; both differ between the databases. A
// statement starting %PG% is PostgreSQL's alone. Never change a step that has
// shipped: add one.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        // 0 -> 1: the hierarchy, raw records shared by the revisions made from them, the
        // revisions with their searchable columns.
        {{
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
        }},
        // 1 -> 2: the quality checks' flagged stations of each revision's hole; NULL
        // for revisions saved before the archive kept them.
        {{
            "ALTER TABLE revisions ADD COLUMN flagged_stations INTEGER",
        }},
        // 2 -> 3: each revision's acceptance verdict (0 not judged, 1 pass, 2 fail) with
        // the reasons, and its findings, judged for the stored revisions too. Images
        // are stored uncompressed on PostgreSQL: they barely compress (binary doubles
        // and floats) and pglz cost more time at every save and open than it saved.
        {{
             "ALTER TABLE revisions ADD COLUMN verdict INTEGER",
             "ALTER TABLE revisions ADD COLUMN verdict_reasons TEXT",
             "ALTER TABLE revisions ADD COLUMN findings TEXT",
             "%PG%ALTER TABLE revisions ALTER COLUMN image SET STORAGE EXTERNAL",
             "%PG%ALTER TABLE sources ALTER COLUMN image SET STORAGE EXTERNAL",
         },
         AssessStoredRevisions},
    };
    return steps;
}

static_assert(kArchiveSchemaVersion == 3, "a new schema version needs its step");

bool HasMetaTable(ArchiveBackend& backend) {
    if (!backend.metaTableSeen)
        backend.metaTableSeen = backend.db().tables().contains(QStringLiteral("archive_meta"), Qt::CaseInsensitive);
    return backend.metaTableSeen;
}

}  // namespace

QString SchemaVersionStatement() {
    return QStringLiteral("SELECT value FROM archive_meta WHERE name = 'schema_version'");
}

bool HasSchemaTable(ArchiveBackend& backend) { return HasMetaTable(backend); }

int ReadSchemaVersion(ArchiveBackend& backend, ArchiveResult& result) {
    if (!HasMetaTable(backend)) return 0;
    // Asked before every read and write: a statement prepared once.
    bool ok = false;
    ArchiveRows& q = backend.Run(SchemaVersionStatement(), {}, ok);
    if (!ok) {
        result.Fail(backend.Classify(q.lastError()));
        return 0;
    }
    const int version = q.next() ? q.value(0).toString().toInt() : 0;
    q.finish();
    return version;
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
        const Step& s = Steps()[static_cast<std::size_t>(step)];
        for (const char* statement : s.statements) {
            QString sql = QString::fromLatin1(statement);
            if (sql.startsWith(QLatin1String("%PG%"))) {
                if (backend.Kind() != "postgresql") continue;
                sql.remove(0, 4);
            }
            sql.replace(QLatin1String("%KEY%"), backend.KeyColumn());
            sql.replace(QLatin1String("%BYTES%"), backend.BytesType());
            if (!q.exec(sql)) return fail(q.lastError());
        }
        QSqlError error;
        if (s.rows != nullptr && !s.rows(backend, error)) return fail(error);
    }
    if (version != kArchiveSchemaVersion) {
        q.prepare(version == 0 ? QStringLiteral("INSERT INTO archive_meta (name, value) VALUES ('schema_version', ?)")
                               : QStringLiteral("UPDATE archive_meta SET value = ? WHERE name = 'schema_version'"));
        q.addBindValue(QString::number(kArchiveSchemaVersion));
        if (!q.exec()) return fail(q.lastError());
    }
    if (!backend.Commit()) return fail(db.lastError());
    return result;
}

}  // namespace sondara
