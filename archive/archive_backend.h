#pragma once
// The two databases behind the archive: what differs between SQLite and PostgreSQL
// (connecting, column types, how a writing transaction starts and locks, which
// errors mean the server is gone). Everything else is the same SQL in archive.cpp.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive.h"

namespace sondara {

// A location as given on the command line or in the settings, taken apart.
struct ArchiveLocation {
    enum class Kind { Sqlite, Postgres } kind = Kind::Sqlite;
    std::string path;  // SQLite
    std::string user, password, host, database;
    int port = 5432;
};

// Parses "sqlite:PATH" or "postgresql://USER[:PASSWORD]@HOST:PORT/DB" (empty: the
// default SQLite archive). False for anything else.
bool ParseArchiveLocation(const std::string& text, ArchiveLocation& location);

// The rows of a statement run by ArchiveBackend::Run (none for a write), read as a
// QSqlQuery is read. A byte string's value may point into the row itself: it is valid
// until the next row, finish() or the next Run, and copied to be kept longer.
class ArchiveRows {
public:
    virtual ~ArchiveRows();
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual QSqlError lastError() const = 0;
    virtual int numRowsAffected() const = 0;
    // Lets the rows go: the connection is free for the next statement.
    virtual void finish() = 0;
};

class ArchiveBackend {
public:
    virtual ~ArchiveBackend();
    ArchiveBackend(const ArchiveBackend&) = delete;
    ArchiveBackend& operator=(const ArchiveBackend&) = delete;

    static std::unique_ptr<ArchiveBackend> Make(const ArchiveLocation& location);

    QSqlDatabase& db() { return db_; }
    virtual std::string Kind() const = 0;

    // Opens the connection; the problem when it cannot.
    virtual ArchiveResult Open() = 0;

    // The column type of a table's own key, and of a byte string.
    virtual QString KeyColumn() const = 0;
    virtual QString BytesType() const = 0;

    // Starts a transaction that will write: SQLite takes the write lock at once (so
    // two writers queue rather than fail half way), PostgreSQL locks rows as it goes.
    virtual bool BeginWrite() = 0;
    // Ends that transaction, keeping what it wrote.
    virtual bool Commit() { return db_.commit(); }
    // Appended to a SELECT of a hole's row that a write depends on.
    virtual QString LockRows() const = 0;
    // Serializes schema changes between processes (inside the write transaction).
    virtual bool LockSchema() = 0;
    // A condition true when `column` contains the bound text, case-sensitively.
    virtual QString Contains(const QString& column) const = 0;

    // The problem an error stands for: the server gone, or the database's own text.
    virtual ArchiveProblem Classify(const QSqlError& error) const;

    // A statement prepared once a connection and kept: a server prepares it once, not
    // at every use (two round trips each). Runs it with `values` bound in order (`?`);
    // byte strings go and come back as they are. The rows stay valid until the next Run.
    ArchiveRows& Run(const QString& sql, std::initializer_list<QVariant> values, bool& ok);
    virtual ArchiveRows& Run(const QString& sql, const QVariantList& values, bool& ok);

    // Several statements, run in their order; `row` is told each row as it comes (the
    // statement's index, the rows positioned on it; false leaves every row after it
    // unread, the statements still run). A server
    // is sent them all at once and each row is handed over as soon as it arrives, so a
    // caller decodes one row while the next are still on their way. False with the
    // error of the first statement that failed; the rows told before it stand.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    using RowHandler = std::function<bool(std::size_t statement, const ArchiveRows& rows)>;
    virtual bool RunAll(const std::vector<Statement>& statements, const RowHandler& row, QSqlError& error);

    // Whether the archive's table of schema versions was seen on this connection: it
    // is never dropped, so the catalog is asked once (a round trip on a server).
    bool metaTableSeen = false;

protected:
    explicit ArchiveBackend(const QString& driver);
    QString connection_;
    QSqlDatabase db_;
    class QueryRows;
    std::map<QString, std::unique_ptr<QueryRows>> prepared_;
    std::unique_ptr<QueryRows> unprepared_;  // the last statement that would not prepare
};

}  // namespace sondara
