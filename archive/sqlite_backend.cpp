// The embedded archive: one SQLite file in write-ahead-log mode, so that readers
// never wait for a writer and a killed writer leaves the last committed state.

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "archive_backend.h"

namespace sondara {
namespace {

// Copies what the writers committed from the write-ahead log into the database file,
// on a thread and a connection of its own, after each commit of this connection.
// Left to the writer, the commit that fills the log copies some 4 MB back and syncs
// both files before it returns: more than a third of a folder import's time. Here a
// commit returns at once, while the copy overlaps the caller's next work, as the
// server's checkpointer does for PostgreSQL. The copy is passive: it never waits
// for, or holds up, a reader or a writer.
class WalCheckpointer {
public:
    explicit WalCheckpointer(const QString& path) : path_(QFileInfo(path).absoluteFilePath()) {}
    ~WalCheckpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();  // after a copy in progress
    }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // After a commit: one copy follows, however many commits came since the last.
    void Wake() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
        }
        wake_.notify_one();
    }

private:
    void Work() {
        const QString name = QStringLiteral("sondara-checkpoint-%1").arg(reinterpret_cast<quintptr>(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // The archive as it is: never a new, empty one should its file be gone.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            db.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
            if (db.open()) {
                QSqlQuery q(db);
                while (Next()) (void)q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Waits for a commit; false once stopping.
    bool Next() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || pending_; });
        pending_ = false;
        return !stop_;
    }

    QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stop_ = false;
    std::thread thread_;
};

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
        // The writer copies the log back itself only should it grow ten times the usual
        // size: the checkpointer below keeps it short.
        for (const char* pragma :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON",
              "PRAGMA mmap_size=1073741824", "PRAGMA cache_size=-32768", "PRAGMA wal_autocheckpoint=10000"}) {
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
    bool Commit() override {
        if (!db_.commit()) return false;
        checkpointer_.Wake();
        return true;
    }
    QString LockRows() const override { return {}; }
    bool LockSchema() override { return true; }  // BEGIN IMMEDIATE holds the only write lock
    QString Contains(const QString& column) const override { return QStringLiteral("instr(%1, ?) > 0").arg(column); }

private:
    QString path_;
    WalCheckpointer checkpointer_{path_};  // stopped before the connection closes
};

}  // namespace

std::unique_ptr<ArchiveBackend> MakeSqliteBackend(const ArchiveLocation& location) {
    return std::make_unique<SqliteBackend>(location);
}

}  // namespace sondara
