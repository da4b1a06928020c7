// The shared archive: a PostgreSQL server that a mine's offices use together.
// Writers lock the rows of the holes they save (SELECT ... FOR UPDATE) for the
// length of one transaction only.
//
// The statements of saving and opening (ArchiveBackend::Run) go through libpq on Qt's
// own connection, with binary parameters and results: Qt's driver writes every byte
// string into the statement as hex text and reads results as text, which doubles the
// bytes of every image on the wire and costs a hex pass at both ends. Qt keeps the
// connection, its transactions and every other statement.

#include <libpq-fe.h>

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <vector>

#include "archive_backend.h"

namespace sondara {
namespace {

// Type oids of the built-in types the archive's columns use (pg_type.h).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kVarchar = 1043;

// `?` placeholders as PostgreSQL's $1, $2, ... (none of the archive's statements has a
// question mark inside a literal, but one would be left alone).
QByteArray NumberedPlaceholders(const QString& sql) {
    QByteArray out;
    const QByteArray in = sql.toUtf8();
    out.reserve(in.size() + in.size() / 4);
    bool quoted = false;
    int n = 0;
    for (char c : in) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) {
            out += '$';
            out += QByteArray::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// The rows of one statement, whole (libpq's default): the connection is free again
// as soon as the statement has run.
class ResultRows final : public ArchiveRows {
public:
    ~ResultRows() override { Clear(); }
    void Set(PGresult* result, QSqlError error) {
        Clear();
        result_ = result;
        error_ = std::move(error);
        row_ = -1;
    }
    bool next() override { return result_ != nullptr && ++row_ < PQntuples(result_); }
    QVariant value(int column) const override {
        if (result_ == nullptr || row_ < 0 || row_ >= PQntuples(result_) || column >= PQnfields(result_)) return {};
        if (PQgetisnull(result_, row_, column)) return {};
        const char* v = PQgetvalue(result_, row_, column);
        const int length = PQgetlength(result_, row_, column);
        switch (PQftype(result_, column)) {
            case kBool:
                return length == 1 && v[0] != 0;
            case kInt2:
                return static_cast<int>(qFromBigEndian<qint16>(v));
            case kInt4:
                return static_cast<int>(qFromBigEndian<qint32>(v));
            case kInt8:
                return QVariant::fromValue<qlonglong>(qFromBigEndian<qint64>(v));
            case kFloat4: {
                const quint32 bits = qFromBigEndian<quint32>(v);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return static_cast<double>(f);
            }
            case kFloat8: {
                const quint64 bits = qFromBigEndian<quint64>(v);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            case kBytea:
                // The bytes where libpq received them: an image is parsed before the next row.
                return QByteArray::fromRawData(v, length);
            default:  // text and its kin arrive as UTF-8
                return QString::fromUtf8(v, length);
        }
    }
    QSqlError lastError() const override { return error_; }
    int numRowsAffected() const override {
        if (result_ == nullptr) return -1;
        const char* n = PQcmdTuples(result_);
        return n[0] == '\0' ? -1 : std::atoi(n);
    }
    void finish() override { Clear(); }

private:
    void Clear() {
        if (result_ != nullptr) PQclear(result_);
        result_ = nullptr;
        row_ = -1;
    }
    PGresult* result_ = nullptr;
    QSqlError error_;
    int row_ = -1;
};

// One bound value in the binary form PostgreSQL takes it, with its type.
struct Parameter {
    Oid type = 0;
    QByteArray bytes;
    bool null = false;
    bool binary = true;
};

Parameter BinaryParameter(const QVariant& v) {
    Parameter p;
    // NULL as Qt's drivers bind it: an invalid value, or a null string or byte string
    // (SQLite's path through Qt stores those as NULL too).
    const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
    const bool nullBytes = v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull();
    if (v.isNull() || nullText || nullBytes) {
        p.null = true;
        return p;
    }
    auto put = [&p](auto value, Oid type) {
        p.type = type;
        p.bytes.resize(sizeof value);
        qToBigEndian(value, p.bytes.data());
    };
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
            put(static_cast<qint32>(v.toInt()), kInt4);
            break;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            put(static_cast<qint64>(v.toLongLong()), kInt8);
            break;
        case QMetaType::Float:
        case QMetaType::Double: {
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            put(bits, kFloat8);
            break;
        }
        case QMetaType::QByteArray:
            p.type = kBytea;
            p.bytes = v.toByteArray();
            break;
        default:
            // Text as text, its type left to the server (a column, a comparison).
            p.binary = false;
            p.bytes = v.toString().toUtf8();
            break;
    }
    return p;
}

class PostgresBackend final : public ArchiveBackend {
public:
    explicit PostgresBackend(const ArchiveLocation& location)
        : ArchiveBackend(QStringLiteral("QPSQL")), location_(location) {}

    std::string Kind() const override { return "postgresql"; }

    ArchiveResult Open() override {
        ArchiveResult result;
        if (!db_.isValid()) {
            result.Fail({ArchiveProblemKind::DriverMissing, "QPSQL"});
            return result;
        }
        db_.setHostName(QString::fromStdString(location_.host));
        db_.setPort(location_.port);
        db_.setUserName(QString::fromStdString(location_.user));
        // Without a password in the location libpq takes PGPASSWORD or ~/.pgpass.
        if (!location_.password.empty()) db_.setPassword(QString::fromStdString(location_.password));
        db_.setDatabaseName(QString::fromStdString(location_.database));
        db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=sondara"));
        if (!db_.open()) {
            result.Fail(ConnectProblem(db_.lastError()));
            return result;
        }
        QSqlQuery(db_).exec(QStringLiteral("SET client_min_messages = warning"));
        return result;
    }

    QString KeyColumn() const override { return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"); }
    QString BytesType() const override { return QStringLiteral("BYTEA"); }
    bool BeginWrite() override { return db_.transaction(); }
    QString LockRows() const override { return QStringLiteral(" FOR UPDATE"); }
    bool LockSchema() override {
        // Two offices running init at once: the second waits, then finds the schema made.
        return QSqlQuery(db_).exec(QStringLiteral("SELECT pg_advisory_xact_lock(53510023)"));
    }
    QString Contains(const QString& column) const override { return QStringLiteral("strpos(%1, ?) > 0").arg(column); }

    ArchiveRows& Run(const QString& sql, const QVariantList& values, bool& ok) override {
        ok = false;
        PGconn* conn = Connection();
        if (conn == nullptr) {
            rows_.Set(nullptr,
                      QSqlError(QStringLiteral("no connection to the server"), {}, QSqlError::ConnectionError));
            return rows_;
        }
        const std::vector<Parameter> parameters = Parameters(values);
        QSqlError error;
        const QByteArray* name = Prepared(conn, sql, parameters, error);
        if (name == nullptr) {
            rows_.Set(nullptr, error);
            return rows_;
        }
        const Bound bound(parameters);
        PGresult* result = PQexecPrepared(conn, name->constData(), bound.count(), bound.pointers.data(),
                                          bound.lengths.data(), bound.formats.data(), 1);
        if (!Succeeded(result)) {
            rows_.Set(nullptr, ErrorOf(conn, result));
            if (result != nullptr) PQclear(result);
            return rows_;
        }
        rows_.Set(result, {});
        ok = true;
        return rows_;
    }

    // Pipelined: every statement is sent before any result is read, and the rows come
    // one at a time (single-row mode) as they arrive, so the caller decodes a row while
    // the server is still reading and sending the next.
    bool RunAll(const std::vector<Statement>& statements, const RowHandler& row, QSqlError& error) override {
        PGconn* conn = Connection();
        if (conn == nullptr) {
            error = QSqlError(QStringLiteral("no connection to the server"), {}, QSqlError::ConnectionError);
            return false;
        }
        // Prepared first, one at a time, each once a connection.
        std::vector<std::vector<Parameter>> parameters;
        std::vector<const QByteArray*> names;
        for (const Statement& statement : statements) {
            parameters.push_back(Parameters(statement.values));
            names.push_back(Prepared(conn, statement.sql, parameters.back(), error));
            if (names.back() == nullptr) return false;
        }
        if (PQenterPipelineMode(conn) != 1) {
            error = ErrorOf(conn, nullptr);
            return false;
        }
        bool sent = true;
        for (std::size_t i = 0; i < statements.size() && sent; ++i) {
            const Bound bound(parameters[i]);
            sent = PQsendQueryPrepared(conn, names[i]->constData(), bound.count(), bound.pointers.data(),
                                       bound.lengths.data(), bound.formats.data(), 1) == 1;
        }
        if (!sent || PQpipelineSync(conn) != 1) {
            error = ErrorOf(conn, nullptr);  // the connection is gone: nothing more to read
            return false;
        }
        bool ok = true, reading = true;
        auto fail = [&](const PGresult* result) {
            if (ok) error = ErrorOf(conn, result);
            ok = false;
        };
        for (std::size_t i = 0; i < statements.size(); ++i) {
            PQsetSingleRowMode(conn);  // when refused, the statement's rows come together
            for (PGresult* result; (result = PQgetResult(conn)) != nullptr;) {
                const ExecStatusType status = PQresultStatus(result);
                if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                    rows_.Set(result, {});
                    while (ok && reading && rows_.next()) reading = row(i, rows_);
                    rows_.finish();
                } else {
                    if (status != PGRES_COMMAND_OK) fail(result);  // an error, or the rest after one
                    PQclear(result);
                }
                if (PQstatus(conn) == CONNECTION_BAD) break;
            }
            if (PQstatus(conn) == CONNECTION_BAD) {
                fail(nullptr);
                return false;
            }
        }
        // The end of the pipeline, then the connection is Qt's again as it was.
        PGresult* end = PQgetResult(conn);
        if (PQresultStatus(end) != PGRES_PIPELINE_SYNC) fail(end);
        if (end != nullptr) PQclear(end);
        if (PQexitPipelineMode(conn) != 1) fail(nullptr);
        return ok;
    }

    ArchiveProblem Classify(const QSqlError& error) const override {
        const QString code = error.nativeErrorCode();
        const QString text = (error.databaseText() + ' ' + error.driverText()).trimmed();
        // Class 08 (connection exception) and 57P (the server shut down or ended us),
        // or libpq's own words when the socket is gone.
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")) ||
            text.contains(QLatin1String("server closed the connection")) ||
            text.contains(QLatin1String("no connection to the server")) ||
            text.contains(QLatin1String("terminating connection")) || !db_.isOpen() ||
            (conn_ != nullptr && PQstatus(conn_) == CONNECTION_BAD))
            return {ArchiveProblemKind::ConnectionLost, error.databaseText().trimmed().toStdString()};
        return ArchiveBackend::Classify(error);
    }

private:
    static std::vector<Parameter> Parameters(const QVariantList& values) {
        std::vector<Parameter> parameters;
        parameters.reserve(static_cast<std::size_t>(values.size()));
        for (const QVariant& v : values) parameters.push_back(BinaryParameter(v));
        return parameters;
    }

    // The parameters as libpq takes them.
    struct Bound {
        explicit Bound(const std::vector<Parameter>& parameters) {
            for (const Parameter& p : parameters) {
                pointers.push_back(p.null ? nullptr : p.bytes.constData());
                lengths.push_back(static_cast<int>(p.bytes.size()));
                formats.push_back(p.binary ? 1 : 0);
            }
        }
        int count() const { return static_cast<int>(pointers.size()); }
        std::vector<const char*> pointers;
        std::vector<int> lengths, formats;
    };

    // The name `sql` is prepared under on this connection: prepared once per connection
    // with the types of its first use (a server plans a statement once, and every later
    // use is one round trip). Null with the error when the server refuses it.
    const QByteArray* Prepared(PGconn* conn, const QString& sql, const std::vector<Parameter>& parameters,
                               QSqlError& error) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            const QByteArray name = "sondara_" + QByteArray::number(static_cast<qulonglong>(statements_.size() + 1));
            std::vector<Oid> types;
            for (const Parameter& p : parameters) types.push_back(p.type);
            PGresult* prepared = PQprepare(conn, name.constData(), NumberedPlaceholders(sql).constData(),
                                           static_cast<int>(types.size()), types.data());
            const bool done = Succeeded(prepared);
            if (!done) error = ErrorOf(conn, prepared);
            if (prepared != nullptr) PQclear(prepared);
            if (!done) return nullptr;
            it = statements_.emplace(sql, name).first;
        }
        return &it->second;
    }

    PGconn* Connection() {
        if (!db_.isOpen() || db_.driver() == nullptr) return nullptr;
        const QVariant handle = db_.driver()->handle();
        // Qt names the type by libpq's struct (pg_conn*), or by its typedef in older builds.
        if (!handle.isValid() ||
            (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
            return nullptr;
        PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
        if (conn != conn_) {
            // Another connection (opened again): its session knows none of the statements.
            statements_.clear();
            conn_ = conn;
        }
        return conn;
    }

    static bool Succeeded(const PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        return result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    }

    // The error as Qt's driver would report it: the server's text and its SQLSTATE, or
    // libpq's words when the connection failed.
    static QSqlError ErrorOf(PGconn* conn, const PGresult* result) {
        QString text = QString::fromUtf8(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn));
        if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn));
        const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        return QSqlError(QStringLiteral("statement failed"), text.trimmed(), QSqlError::StatementError,
                         QString::fromLatin1(state != nullptr ? state : ""));
    }

    ArchiveProblem ConnectProblem(const QSqlError& error) const {
        const QString code = error.nativeErrorCode();
        const QString text = error.databaseText().trimmed();
        if (code == QLatin1String("28P01") || text.contains(QLatin1String("password authentication failed")) ||
            text.contains(QLatin1String("no password supplied")))
            return {ArchiveProblemKind::WrongPassword, location_.user};
        if (code == QLatin1String("3D000") ||
            (text.contains(QLatin1String("database")) && text.contains(QLatin1String("does not exist"))))
            return {ArchiveProblemKind::NoDatabase, location_.database};
        return {ArchiveProblemKind::Unreachable, (text.isEmpty() ? error.text() : text).toStdString()};
    }

    ArchiveLocation location_;
    PGconn* conn_ = nullptr;
    std::map<QString, QByteArray> statements_;  // SQL -> the name it is prepared under
    ResultRows rows_;
};

}  // namespace

std::unique_ptr<ArchiveBackend> MakePostgresBackend(const ArchiveLocation& location) {
    return std::make_unique<PostgresBackend>(location);
}

}  // namespace sondara
