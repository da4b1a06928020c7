#include "archive_backend.h"

#include <QAtomicInt>
#include <QUrl>
#include <cstdlib>

namespace sondara {

std::unique_ptr<ArchiveBackend> MakeSqliteBackend(const ArchiveLocation& location);    // sqlite_backend.cpp
std::unique_ptr<ArchiveBackend> MakePostgresBackend(const ArchiveLocation& location);  // postgres_backend.cpp

namespace {

QAtomicInt connectionCount;

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string DefaultArchivePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.local/share";
    }
    return base + "/sondara/archive.sqlite";
}

bool ParseArchiveLocation(const std::string& text, ArchiveLocation& location) {
    location = {};
    if (text.empty()) {
        location.path = DefaultArchivePath();
        return true;
    }
    if (StartsWith(text, "sqlite:")) {
        location.path = text.substr(7);
        return !location.path.empty() && location.path.find('\0') == std::string::npos;
    }
    if (!StartsWith(text, "postgresql://") && !StartsWith(text, "postgres://")) return false;
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    QString path = url.path();
    if (!path.startsWith('/') || path.size() < 2 || path.indexOf('/', 1) >= 0) return false;
    location.kind = ArchiveLocation::Kind::Postgres;
    location.user = url.userName(QUrl::FullyDecoded).toStdString();
    location.password = url.password(QUrl::FullyDecoded).toStdString();
    location.host = url.host().toStdString();
    location.port = url.port(5432);
    location.database = QUrl::fromPercentEncoding(path.mid(1).toUtf8()).toStdString();
    return location.port > 0;
}

std::unique_ptr<ArchiveBackend> ArchiveBackend::Make(const ArchiveLocation& location) {
    return location.kind == ArchiveLocation::Kind::Sqlite ? MakeSqliteBackend(location) : MakePostgresBackend(location);
}

ArchiveBackend::ArchiveBackend(const QString& driver)
    : connection_(QStringLiteral("sondara-archive-%1").arg(connectionCount.fetchAndAddRelaxed(1))) {
    if (QSqlDatabase::isDriverAvailable(driver)) db_ = QSqlDatabase::addDatabase(driver, connection_);
}

ArchiveBackend::~ArchiveBackend() {
    prepared_.clear();
    unprepared_.reset();
    const bool added = db_.isValid();
    db_.close();
    db_ = QSqlDatabase();
    if (added) QSqlDatabase::removeDatabase(connection_);
}

ArchiveRows::~ArchiveRows() = default;

// A statement run through Qt SQL, prepared once.
class ArchiveBackend::QueryRows final : public ArchiveRows {
public:
    explicit QueryRows(const QSqlDatabase& db) : query(db) { query.setForwardOnly(true); }
    bool next() override { return query.next(); }
    QVariant value(int column) const override { return query.value(column); }
    QSqlError lastError() const override { return query.lastError(); }
    int numRowsAffected() const override { return query.numRowsAffected(); }
    void finish() override { query.finish(); }
    QSqlQuery query;
};

ArchiveRows& ArchiveBackend::Run(const QString& sql, std::initializer_list<QVariant> values, bool& ok) {
    return Run(sql, QVariantList(values), ok);
}

ArchiveRows& ArchiveBackend::Run(const QString& sql, const QVariantList& values, bool& ok) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        auto q = std::make_unique<QueryRows>(db_);
        if (!q->query.prepare(sql)) {
            unprepared_ = std::move(q);
            ok = false;
            return *unprepared_;
        }
        it = prepared_.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = it->second->query;
    int i = 0;
    for (const QVariant& v : values) q.bindValue(i++, v);
    ok = q.exec();
    return *it->second;
}

bool ArchiveBackend::RunAll(const std::vector<Statement>& statements, const RowHandler& row, QSqlError& error) {
    bool reading = true;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        bool ok = false;
        ArchiveRows& rows = Run(statements[i].sql, statements[i].values, ok);
        if (!ok) {
            error = rows.lastError();
            return false;
        }
        while (reading && rows.next()) reading = row(i, rows);
        rows.finish();
    }
    return true;
}

ArchiveProblem ArchiveBackend::Classify(const QSqlError& error) const {
    QString text = error.databaseText();
    if (text.isEmpty()) text = error.driverText();
    return {ArchiveProblemKind::DatabaseError, text.trimmed().toStdString()};
}

}  // namespace sondara
