// The embedded archive: one SQLite file in write-ahead-log mode, so that readers
// never wait for a writer and a killed writer leaves the last committed state.

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "archive_backend.h"

namespace sondara {
namespace {

class SqliteBackend final : public ArchiveBackend {
public:
    explicit SqliteBackend(const ArchiveLocation& location)
        : ArchiveBackend(QStringLiteral("QSQLITE")), path_(QString::fromStdString(location.path)) {}

    std::string Kind() const override { return "sqlite"; }

    ArchiveResult Open() override {
        ArchiveResult result;
        if (!db_.isValid()) {
            result.Fail({ArchiveProblemKind::DriverMissing, "QSQLITE"});
            return result;
        }
        QDir().mkpath(QFileInfo(path_).absolutePath());
        db_.setDatabaseName(path_);
        // A second writer waits for the first rather than failing at once.
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db_.open()) {
            result.Fail(
                {ArchiveProblemKind::NoDatabase, path_.toStdString() + ": " + db_.lastError().text().toStdString()});
            return result;
        }
        QSqlQuery q(db_);
        // WAL: readers see the last commit while a writer works; NORMAL syncs at each
        // checkpoint, which a killed process cannot undo (only a power cut might).
        // Images span many pages: read through a memory map rather than a read call
        // and a copy per page, with a cache that holds a drill site's pages.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON",
                                   "PRAGMA mmap_size=1073741824", "PRAGMA cache_size=-32768"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                result.Fail(
                    {ArchiveProblemKind::NoDatabase, path_.toStdString() + ": " + q.lastError().text().toStdString()});
                db_.close();
                return result;
            }
        }
        return result;
    }

    QString KeyColumn() const override { return QStringLiteral("INTEGER PRIMARY KEY"); }
    QString BytesType() const override { return QStringLiteral("BLOB"); }
    bool BeginWrite() override { return QSqlQuery(db_).exec(QStringLiteral("BEGIN IMMEDIATE")); }
    QString LockRows() const override { return {}; }
    bool LockSchema() override { return true; }  // BEGIN IMMEDIATE holds the only write lock
    QString Contains(const QString& column) const override { return QStringLiteral("instr(%1, ?) > 0").arg(column); }

private:
    QString path_;
};

}  // namespace

std::unique_ptr<ArchiveBackend> MakeSqliteBackend(const ArchiveLocation& location) {
    return std::make_unique<SqliteBackend>(location);
}

}  // namespace sondara
