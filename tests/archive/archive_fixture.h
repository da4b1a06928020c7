/*
 * ArchiveTest gives each parameterized test its own archive location: SetUp picks a SQLite path in
 * the test's temporary folder or creates a uniquely named PostgreSQL database, TearDown drops it,
 * and Open connects and initializes through the archive's interface. Admin and OnArchive go past
 * that interface with named Qt SQL connections, each removed before they return. The free helpers
 * build a computed two-hole survey, compare two stores field by field and byte by byte, and
 * round-trip a store through a saved file.
 */
#pragma once
// One archive per test, on the database the test is run for: a SQLite file in a
// fresh folder, or a fresh database on the test command's PostgreSQL server (dropped
// afterwards). Surveys to store, built from raw records as a download leaves them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <string>

#include "archive/archive.h"
#include "core/survey_pipeline.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"

namespace sondara::test {

enum class Db { Sqlite, Postgres };

inline std::string DbName(const ::testing::TestParamInfo<Db>& info) {
    return info.param == Db::Sqlite ? "Sqlite" : "Postgres";
}

class ArchiveTest : public ::testing::TestWithParam<Db> {
protected:
    void SetUp() override {
        if (GetParam() == Db::Sqlite) {
            // OnArchive strips the 7 characters of "sqlite:" to get back the file path.
            location_ = "sqlite:" + dir_ / "archive.sqlite";
            return;
        }
        const char* url = std::getenv("SONDARA_TEST_PG_URL");
        // A skip in SetUp leaves database_ empty, so TearDown drops nothing.
        if (url == nullptr || url[0] == '\0') GTEST_SKIP() << "no PostgreSQL server given (SONDARA_TEST_PG_URL)";
        static std::atomic<int> count{0};
        // The process id keeps concurrent test processes apart and the counter keeps one process's
        // tests apart, e.g. archive_4211_0, then archive_4211_1.
        database_ = "archive_" + std::to_string(::getpid()) + "_" + std::to_string(count++);
        server_ = QUrl(QString::fromUtf8(url));
        ASSERT_TRUE(Admin("CREATE DATABASE " + database_));
        QUrl mine = server_;
        mine.setPath(QString::fromStdString("/" + database_));
        location_ = mine.toString().toStdString();
    }
    void TearDown() override {
        // WITH (FORCE) ends sessions still connected to the database, which would otherwise block
        // the drop.
        if (!database_.empty()) Admin("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    }

    // Runs one statement on the server's maintenance database.
    bool Admin(const std::string& sql) {
        bool ok = false;
        {
            // A database cannot be created or dropped while you are connected to it, so this
            // connects to the "postgres" maintenance database.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            db.setHostName(server_.host());
            db.setPort(server_.port(5432));
            db.setUserName(server_.userName());
            db.setPassword(server_.password());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QString::fromStdString(sql));
                if (!ok) ADD_FAILURE() << q.lastError().text().toStdString();
            } else {
                ADD_FAILURE() << db.lastError().text().toStdString();
            }
        }
        // Called after the inner scope ends, so no QSqlDatabase handle to the connection is still
        // alive when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        return ok;
    }

    // Runs one statement on this test's archive, past the archive's interface.
    bool OnArchive(const std::string& sql) {
        bool ok = false;
        {
            QSqlDatabase db;
            if (GetParam() == Db::Sqlite) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
                db.setDatabaseName(QString::fromStdString(location_.substr(7)));
            } else {
                const QUrl url(QString::fromStdString(location_));
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("direct"));
                db.setHostName(url.host());
                db.setPort(url.port(5432));
                db.setUserName(url.userName());
                db.setPassword(url.password());
                db.setDatabaseName(url.path().mid(1));
            }
            // A failure only returns false, with no detail reported, unlike Admin.
            ok = db.open() && QSqlQuery(db).exec(QString::fromStdString(sql));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));
        return ok;
    }

    // A connection to this test's archive, initialized.
    std::unique_ptr<Archive> Open() {
        ArchiveResult result;
        std::unique_ptr<Archive> archive = Archive::Connect(location_, result);
        EXPECT_TRUE(archive) << (result.problems.empty() ? "" : result.problems[0].detail);
        if (archive) {
            // EXPECT rather than ASSERT because the function returns a value; callers must check
            // the pointer themselves.
            EXPECT_TRUE(archive->Initialize().ok());
        }
        return archive;
    }

    TempDir dir_;
    std::string location_;
    std::string database_;
    QUrl server_;
};

// Two holes from raw records, national-grid-sized collars whose last bits matter,
// assembled and computed as a download and the editor leave them.
inline SurveyStore TwoHoleSurvey(std::u16string first = u"K1", std::u16string second = u"孔2") {
    SurveyStore s = RawTwoHoleSurvey();
    s.m_waitingParams[0].name = std::move(first);
    s.m_waitingParams[1].name = std::move(second);
    // These collars need more significant digits than a float holds, so a single-precision round
    // trip would not give them back equal.
    s.m_waitingParams[0].e0 = 39636937.651;
    s.m_waitingParams[0].n0 = 3875621.1823;
    s.m_waitingParams[0].d0 = -412.0000001;
    s.m_waitingParams[1].e0 = 39636940.1 + 1e-7;
    s.m_waitingParams[1].n0 = 3875625.3;
    // Recomputing as a load carries the edited names and collars into the holes and their
    // stations.
    Recompute(s, SurveyChange::Loaded);
    return s;
}

// Everything of two stores, records byte for byte.
inline void ExpectSameSurvey(const SurveyStore& a, const SurveyStore& b) {
    EXPECT_EQ(a.m_settings, b.m_settings);
    ASSERT_EQ(a.m_probeRecords.size(), b.m_probeRecords.size());
    ASSERT_EQ(a.m_syncRecords.size(), b.m_syncRecords.size());
    // memcmp compares bytes, so a NaN matches itself and -0.0 differs from 0.0, unlike ==.
    EXPECT_EQ(0, std::memcmp(a.m_probeRecords.data(), b.m_probeRecords.data(),
                             a.m_probeRecords.size() * sizeof(ProbeRecord)));
    EXPECT_EQ(0,
              std::memcmp(a.m_syncRecords.data(), b.m_syncRecords.data(), a.m_syncRecords.size() * sizeof(SyncRecord)));
    EXPECT_EQ(a.m_waitingParams, b.m_waitingParams);
    ASSERT_EQ(a.m_holes.size(), b.m_holes.size());
    for (std::size_t i = 0; i < a.m_holes.size(); ++i) {
        EXPECT_EQ(a.m_holes[i].params(), b.m_holes[i].params()) << "hole " << i;
        EXPECT_EQ(a.m_holes[i].refusal, b.m_holes[i].refusal);
        ASSERT_EQ(a.m_holes[i].records.size(), b.m_holes[i].records.size()) << "hole " << i;
        for (std::size_t j = 0; j < a.m_holes[i].records.size(); ++j) {
            const ProbeRecord& x = a.m_holes[i].records[j];
            const ProbeRecord& y = b.m_holes[i].records[j];
            EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x))
                << "hole " << i << " record " << j << " x " << x.x << "/" << y.x;
        }
    }
}

// The survey as a save and reopen of a survey file leaves it.
inline SurveyStore Reopened(const SurveyStore& store, const TempDir& dir, const std::string& name = "reopened.bhx") {
    // Shorten lets names longer than 12 units through, so they come back cut short.
    EXPECT_TRUE(SaveSurveyFile(store, dir / name, LongNames::Shorten).ok());
    SurveyStore back;
    // A failed open only records a failure, and the empty store is still returned.
    EXPECT_TRUE(OpenSurveyFiles(back, {dir / name}).ok());
    return back;
}

}  // namespace sondara::test
