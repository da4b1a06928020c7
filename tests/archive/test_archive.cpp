// The archive through its interface, the same cases on SQLite and on PostgreSQL.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "archive_fixture.h"
#include "core/acceptance.h"
#include "core/text.h"
#include "io/open_any.h"

namespace sondara::test {
namespace {

const SaveBasis kImport{};

TEST_P(ArchiveTest, ImportedSurvey_OpensAsTheSurveyFileReopens_EveryRecordAndDoubleExact) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SurveyStore survey = Reopened(TwoHoleSurvey(), dir_, "survey.bhx");
    ASSERT_EQ(survey.m_holes.size(), 2u);
    ASSERT_GT(survey.m_holes[0].records.size(), 1u);

    const SaveOutcome saved = archive->ImportFile(dir_ / "survey.bhx", {"N1201", "3号钻场"}, "surveyor", "first");
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.saved.size(), 2u);
    EXPECT_EQ(saved.saved[0].name, "K1");
    EXPECT_EQ(saved.saved[1].name, "孔2");
    EXPECT_EQ(saved.saved[0].revision, 1);

    const ListOutcome listed = archive->List({});
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.holes.size(), 2u);
    const std::int64_t siteId = listed.holes[0].siteId;
    EXPECT_EQ(listed.holes[1].siteId, siteId);
    EXPECT_EQ(listed.holes[0].face, "N1201");
    EXPECT_EQ(listed.holes[0].site, "3号钻场");

    // The whole site: as the file was, and as the file written from it reopens.
    const OpenOutcome site = archive->OpenSite(siteId);
    ASSERT_TRUE(site.ok());
    ExpectSameSurvey(site.store, survey);
    ExpectSameSurvey(Reopened(site.store, dir_), survey);
    EXPECT_EQ(site.store.m_holes[0].e0, 39636937.651);
    EXPECT_EQ(site.store.m_holes[1].e0, 39636940.1 + 1e-7);

    // One hole: its parameters and stations, with the raw records it came from.
    const OpenOutcome hole = archive->OpenHole(saved.saved[1].holeId);
    ASSERT_TRUE(hole.ok());
    ASSERT_EQ(hole.store.m_holes.size(), 1u);
    EXPECT_EQ(hole.store.m_holes[0].params(), survey.m_holes[1].params());
    EXPECT_TRUE(hole.store.m_waitingParams.empty());
    EXPECT_EQ(hole.store.m_probeRecords.size(), survey.m_probeRecords.size());
    ASSERT_EQ(hole.store.m_holes[0].records.size(), survey.m_holes[1].records.size());
    for (std::size_t j = 0; j < survey.m_holes[1].records.size(); ++j) {
        EXPECT_EQ(hole.store.m_holes[0].records[j].x, survey.m_holes[1].records[j].x);
        EXPECT_EQ(hole.store.m_holes[0].records[j].y, survey.m_holes[1].records[j].y);
    }
}

TEST_P(ArchiveTest, SameNameInTheSameSite_IsANewRevision_OtherSitesKeepTheirOwnHole) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SurveyStore survey = TwoHoleSurvey();
    const SaveOutcome first = archive->Save(survey, {"F", "A"}, "a", "one");
    const SaveOutcome again = archive->Save(survey, {"F", "A"}, "b", "two");
    const SaveOutcome elsewhere = archive->Save(survey, {"F", "B"}, "c", "three");
    ASSERT_TRUE(first.ok() && again.ok() && elsewhere.ok());
    EXPECT_EQ(again.saved[0].holeId, first.saved[0].holeId);
    EXPECT_EQ(again.saved[0].revision, 2);
    EXPECT_NE(elsewhere.saved[0].holeId, first.saved[0].holeId);
    EXPECT_EQ(elsewhere.saved[0].revision, 1);

    HoleQuery bySite;
    bySite.site = "B";
    EXPECT_EQ(archive->List(bySite).holes.size(), 2u);
    HoleQuery byName;
    byName.nameContains = "孔";
    const ListOutcome found = archive->List(byName);
    ASSERT_EQ(found.holes.size(), 2u);  // 孔2 in A and in B, by site
    EXPECT_EQ(found.holes[0].site, "A");
    EXPECT_EQ(found.holes[0].revision, 2);
    EXPECT_EQ(found.holes[0].savedBy, "b");
    EXPECT_EQ(found.holes[1].site, "B");
    HoleQuery later;
    later.savedFromMs = found.holes[1].savedAtMs + 1;
    EXPECT_TRUE(archive->List(later).holes.empty());
}

TEST_P(ArchiveTest, History_KeepsEveryRevisionWhole_AndNamesWhatChanged) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    SurveyStore survey = TwoHoleSurvey();
    const SaveOutcome first = archive->Save(survey, {"F", "S"}, "surveyor", "downloaded");
    ASSERT_TRUE(first.ok());
    const std::int64_t id = first.saved[0].holeId;

    // A corrected declination and a hand-set depth.
    SurveyStore corrected = survey;
    corrected.m_holes[0].gi = 3.0f;
    ASSERT_GE(corrected.m_holes[0].records.size(), 2u);
    corrected.m_holes[0].records[1].depth += 0.5f;
    corrected.m_holes[0].records[1].flag |= kHandDepth;
    ASSERT_TRUE(archive->Save(corrected, {"F", "S"}, "checker", "declination 3°, depth by hand").ok());

    // The synchronizer's clock 20 s behind, and the last station dropped.
    SurveyStore shifted = corrected;
    for (SyncRecord& r : shifted.m_syncRecords) r.time.dt += 20.0 / 86400.0;
    shifted.m_holes[0].records.pop_back();
    ASSERT_TRUE(archive->Save(shifted, {"F", "S"}, "checker", "clock").ok());

    const HistoryOutcome history = archive->History(id);
    ASSERT_TRUE(history.ok());
    ASSERT_EQ(history.revisions.size(), 3u);
    EXPECT_EQ(history.revisions[0].revision, 1);
    EXPECT_EQ(history.revisions[0].savedBy, "surveyor");
    EXPECT_EQ(history.revisions[0].comment, "downloaded");
    EXPECT_EQ(history.revisions[1].comment, "declination 3°, depth by hand");
    EXPECT_EQ(history.revisions[2].revision, 3);
    EXPECT_LE(history.revisions[0].savedAtMs, history.revisions[2].savedAtMs);

    // Each revision opens as it was saved.
    const OpenOutcome r1 = archive->OpenHole(id, 1);
    const OpenOutcome r2 = archive->OpenHole(id, 2);
    const OpenOutcome r3 = archive->OpenHole(id, 3);
    ASSERT_TRUE(r1.ok() && r2.ok() && r3.ok());
    EXPECT_EQ(r1.store.m_holes[0].gi, 2.0f);
    EXPECT_EQ(r2.store.m_holes[0].gi, 3.0f);

    const RevisionChanges declination = CompareRevisions(r1.store, r2.store);
    EXPECT_EQ(declination.parameters, std::vector<std::string>{"gi"});
    EXPECT_EQ(declination.depthsChanged, std::vector<int>{1});
    EXPECT_FALSE(declination.rawRecordsChanged);
    EXPECT_EQ(declination.stationsAdded + declination.stationsRemoved, 0);

    const RevisionChanges clock = CompareRevisions(r2.store, r3.store);
    EXPECT_TRUE(clock.parameters.empty());
    EXPECT_TRUE(clock.rawRecordsChanged);
    EXPECT_NEAR(clock.clockOffsetSeconds, 20.0, 1e-6);
    EXPECT_EQ(clock.stationsRemoved, 1);

    EXPECT_TRUE(archive->OpenHole(id, 4).Has(ArchiveProblemKind::NoSuchRevision));
    EXPECT_TRUE(archive->OpenHole(id + 1000).Has(ArchiveProblemKind::NoSuchHole));
    EXPECT_TRUE(archive->History(id + 1000).Has(ArchiveProblemKind::NoSuchHole));
}

TEST_P(ArchiveTest, TwoOffices_TheSecondSaveOnAnOldRevisionIsRefused_NothingOfItStored) {
    const std::unique_ptr<Archive> office1 = Open();
    ASSERT_TRUE(office1);
    const SurveyStore survey = TwoHoleSurvey();
    ASSERT_TRUE(office1->Save(survey, {"F", "S"}, "import", "").ok());
    ArchiveResult connected;
    const std::unique_ptr<Archive> office2 = Archive::Connect(location_, connected);
    ASSERT_TRUE(office2);

    // Both open the site at revision 1.
    const OpenOutcome a = office1->OpenSite(office1->List({}).holes[0].siteId);
    const OpenOutcome b = office2->OpenSite(office2->List({}).holes[0].siteId);
    ASSERT_TRUE(a.ok() && b.ok());
    SaveBasis basis;
    for (const ArchivedHole& h : a.holes) basis.openedRevisions[h.name] = h.revision;

    SurveyStore edited1 = a.store;
    edited1.m_holes[0].records[0].depth = 7.0f;
    const SaveOutcome first = office1->Save(edited1, {"F", "S"}, "survey office", "depth", basis);
    ASSERT_TRUE(first.ok());

    SurveyStore edited2 = b.store;
    edited2.m_holes[1].gi = 5.0f;
    const SaveOutcome second = office2->Save(edited2, {"F", "S"}, "gas drainage", "gi", basis);
    ASSERT_FALSE(second.ok());
    ASSERT_EQ(second.problems.size(), 2u);  // both holes moved on
    const ArchiveConflict& c = second.problems[0].conflict;
    EXPECT_EQ(second.problems[0].kind, ArchiveProblemKind::Conflict);
    EXPECT_EQ(c.hole, "K1");
    EXPECT_EQ(c.openedRevision, 1);
    EXPECT_EQ(c.latestRevision, 2);
    EXPECT_EQ(c.savedBy, "survey office");
    EXPECT_GT(c.savedAtMs, 0);
    EXPECT_TRUE(second.saved.empty());

    // Nothing of the refused save is there; the newer revision opens and saves on top.
    const std::int64_t hole2 = first.saved[1].holeId;
    EXPECT_EQ(office2->History(hole2).revisions.size(), 2u);
    EXPECT_EQ(office2->OpenHole(hole2).store.m_holes[0].gi, 2.0f);
    SaveBasis fresh;
    for (const SavedRevision& r : first.saved) fresh.openedRevisions[r.name] = r.revision;
    const SaveOutcome retried = office2->Save(edited2, {"F", "S"}, "gas drainage", "gi", fresh);
    ASSERT_TRUE(retried.ok());
    EXPECT_EQ(retried.saved[1].revision, 3);
}

TEST_P(ArchiveTest, ServerGoneMidSave_IsAClearErrorAndStoresNothing) {
    if (GetParam() == Db::Sqlite) GTEST_SKIP() << "an embedded archive has no server to lose";
    ASSERT_TRUE(Open());
    const SurveyStore survey = TwoHoleSurvey();
    {
        const std::unique_ptr<Archive> archive = Open();
        ASSERT_TRUE(archive->Save(survey, {"F", "S"}, "a", "").ok());
    }
    // Another session holds the hole's row, so the save stops inside its transaction;
    // then the server ends the saving session.
    QUrl url(QString::fromStdString(location_));
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("holder"));
    holder.setHostName(url.host());
    holder.setPort(url.port());
    holder.setUserName(url.userName());
    holder.setPassword(url.password());
    holder.setDatabaseName(url.path().mid(1));
    ASSERT_TRUE(holder.open());
    ASSERT_TRUE(holder.transaction());
    QSqlQuery lock(holder);
    ASSERT_TRUE(lock.exec(QStringLiteral("SELECT id FROM holes FOR UPDATE")));

    SurveyStore edited = survey;
    edited.m_holes[0].records[0].depth = 9.0f;
    const SurveyStore before = edited;
    SaveOutcome outcome;
    std::thread saver([&] {
        ArchiveResult connected;
        std::unique_ptr<Archive> archive = Archive::Connect(location_, connected);
        if (archive) outcome = archive->Save(edited, {"F", "S"}, "b", "lost");
    });
    QSqlQuery q(holder);
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {  // waits for the saver to block on the lock
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                  "datname = current_database() AND pid <> pg_backend_pid() AND "
                                  "wait_event_type = 'Lock'")));
        ended = q.next() && q.value(0).toBool();
    }
    saver.join();
    holder.rollback();
    q = QSqlQuery();
    lock = QSqlQuery();
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));

    ASSERT_TRUE(ended);
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.Has(ArchiveProblemKind::ConnectionLost)) << outcome.problems[0].detail;
    EXPECT_TRUE(outcome.saved.empty());
    ExpectSameSurvey(edited, before);  // the window keeps what it had
    const std::unique_ptr<Archive> after = Open();
    for (const ArchivedHole& h : after->List({}).holes) EXPECT_EQ(h.revision, 1) << h.name;
}

TEST_P(ArchiveTest, HostileNamesAndDamagedFiles_AreTakenAsTextOrRefusedWhole) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const std::u16string hostile = u"x'); DROP TABLE holes; --";
    const SaveOutcome saved =
        archive->Save(TwoHoleSurvey(hostile, u"100%_孔"), {"面'\"\\", "场;--"}, "o'brien", "' OR 1=1");
    ASSERT_TRUE(saved.ok());
    HoleQuery percent;
    percent.nameContains = "%";  // a character, not a pattern
    const ListOutcome found = archive->List(percent);
    ASSERT_EQ(found.holes.size(), 1u);
    EXPECT_EQ(found.holes[0].name, "100%_孔");
    EXPECT_EQ(found.holes[0].face, "面'\"\\");
    EXPECT_EQ(found.holes[0].savedBy, "o'brien");
    const OpenOutcome opened = archive->OpenHole(saved.saved[0].holeId);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.store.m_holes[0].name, hostile);  // whole, though the file keeps 12 units
    EXPECT_EQ(archive->History(saved.saved[0].holeId).revisions[0].comment, "' OR 1=1");

    // Damaged and truncated files add nothing, as the file readers refuse them.
    std::string bytes = SurveyFileBytes(TwoHoleSurvey());
    WriteBytes(dir_ / "cut.bhx", bytes.substr(0, bytes.size() / 2));
    const SaveOutcome cut = archive->ImportFile(dir_ / "cut.bhx", {"F", "S"}, "a", "");
    ASSERT_FALSE(cut.ok());
    ASSERT_EQ(cut.problems[0].kind, ArchiveProblemKind::SurveyRefused);
    EXPECT_EQ(cut.problems[0].fileResult.problems[0].kind, FileProblemKind::Damaged);
    std::string huge = bytes;
    const std::int32_t promised = 0x7fffffff;  // the probe record count, right after the magic
    std::memcpy(huge.data() + 8, &promised, sizeof promised);
    WriteBytes(dir_ / "huge.bhx", huge);
    EXPECT_TRUE(archive->ImportFile(dir_ / "huge.bhx", {"F", "S"}, "a", "").Has(ArchiveProblemKind::SurveyRefused));

    // A survey whose holes cannot be told apart by name is refused whole.
    SurveyStore twins = TwoHoleSurvey(u"T", u"T");
    EXPECT_TRUE(archive->Save(twins, {"F", "S"}, "a", "").Has(ArchiveProblemKind::DuplicateHoleName));
    twins.m_holes[1].name.clear();
    EXPECT_TRUE(archive->Save(twins, {"F", "S"}, "a", "").Has(ArchiveProblemKind::UnnamedHole));
    EXPECT_EQ(archive->List({}).holes.size(), 2u);
}

TEST_P(ArchiveTest, Schema_InitIsRepeatable_AndANewerArchiveIsRefused) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    ArchiveResult read;
    EXPECT_EQ(archive->SchemaVersion(read), kArchiveSchemaVersion);
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(), {"F", "S"}, "a", "").ok());
    ASSERT_TRUE(archive->Initialize().ok());  // again: nothing lost
    EXPECT_EQ(archive->List({}).holes.size(), 2u);

    ASSERT_TRUE(OnArchive("UPDATE archive_meta SET value = '99' WHERE name = 'schema_version'"));
    const ListOutcome newer = archive->List({});
    ASSERT_TRUE(newer.Has(ArchiveProblemKind::SchemaTooNew));
    EXPECT_EQ(newer.problems[0].number, 99);
    EXPECT_TRUE(archive->Initialize().Has(ArchiveProblemKind::SchemaTooNew));
    EXPECT_TRUE(archive->Save(TwoHoleSurvey(), {"F", "S"}, "a", "").Has(ArchiveProblemKind::SchemaTooNew));

    ArchiveResult connected;
    const std::unique_ptr<Archive> fresh =
        Archive::Connect(GetParam() == Db::Sqlite ? "sqlite:" + dir_ / "other.sqlite" : location_ + "_none", connected);
    if (GetParam() == Db::Sqlite) {
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(fresh->List({}).Has(ArchiveProblemKind::NotInitialized));
    } else {
        EXPECT_FALSE(fresh);
        EXPECT_TRUE(connected.Has(ArchiveProblemKind::NoDatabase));
    }
}

TEST_P(ArchiveTest, AnOpenOfAnArchiveOfAnotherVersion_IsRefusedByItsVersion) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SaveOutcome saved = archive->Save(TwoHoleSurvey(), {"F", "S"}, "a", "");
    ASSERT_TRUE(saved.ok());
    const std::int64_t site = archive->List({}).holes[0].siteId;
    ASSERT_TRUE(archive->OpenSite(site).ok());  // its statements are prepared now
    struct Case {
        const char* change;
        ArchiveProblemKind refused;
        int number;
    };
    // A newer version, an older one, and an older one whose tables lack a column the
    // open asks for: each is refused by its version, never as a failed statement.
    const Case cases[] = {
        {"UPDATE archive_meta SET value = '99' WHERE name = 'schema_version'", ArchiveProblemKind::SchemaTooNew, 99},
        {"UPDATE archive_meta SET value = '2' WHERE name = 'schema_version'", ArchiveProblemKind::NotInitialized, 0},
        {"ALTER TABLE revisions DROP COLUMN findings", ArchiveProblemKind::NotInitialized, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(OnArchive(c.change));
        for (const OpenOutcome& opened : {archive->OpenSite(site), archive->OpenHole(saved.saved[0].holeId)}) {
            ASSERT_EQ(opened.problems.size(), 1u);
            EXPECT_EQ(opened.problems[0].kind, c.refused);
            EXPECT_EQ(opened.problems[0].number, c.number);
            EXPECT_TRUE(opened.holes.empty());
            EXPECT_TRUE(opened.store.m_holes.empty());
        }
    }
}

TEST_P(ArchiveTest, AFaceOfSitesFromSeveralSurveys_OpensWithEachSurveysRawRecordsInTheHolesOrder) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    // Site A, then site B, then A again from a later download: the face opens by site,
    // so A's later raw records come before B's though they were stored after them.
    auto download = [](std::u16string first, std::u16string second, float shift, int dropped) {
        SurveyStore s = TwoHoleSurvey(std::move(first), std::move(second));
        for (ProbeRecord& r : s.m_probeRecords) r.inc += shift;
        s.m_probeRecords.resize(s.m_probeRecords.size() - static_cast<std::size_t>(dropped));
        return s;
    };
    ASSERT_TRUE(archive->Save(download(u"A1", u"A2", 0, 0), {"F", "A"}, "a", "").ok());
    const SurveyStore b = download(u"B1", u"B2", 1, 1);
    ASSERT_TRUE(archive->Save(b, {"F", "B"}, "a", "").ok());
    const SurveyStore later = download(u"A1", u"A2", 2, 2);
    ASSERT_TRUE(archive->Save(later, {"F", "A"}, "a", "").ok());
    const ListOutcome listed = archive->List({});
    ASSERT_EQ(listed.holes.size(), 4u);
    const OpenOutcome face = archive->OpenFace(listed.holes[0].faceId);
    ASSERT_TRUE(face.ok());
    ASSERT_EQ(face.holes.size(), 4u);
    EXPECT_EQ(face.holes[0].name, "A1");
    EXPECT_EQ(face.holes[2].name, "B1");
    ASSERT_EQ(face.store.m_probeRecords.size(), later.m_probeRecords.size() + b.m_probeRecords.size());
    EXPECT_EQ(face.store.m_probeRecords.front().inc, later.m_probeRecords.front().inc);
    EXPECT_EQ(face.store.m_probeRecords.back().inc, b.m_probeRecords.back().inc);
    ASSERT_EQ(face.store.m_syncRecords.size(), later.m_syncRecords.size() + b.m_syncRecords.size());
    // One site alone: its own raw records, as saved.
    const OpenOutcome site = archive->OpenSite(listed.holes[2].siteId);
    ASSERT_TRUE(site.ok());
    ExpectSameSurvey(site.store, Reopened(b, dir_));
}

TEST_P(ArchiveTest, AStoredImageDamagedOutsideTheProgram_IsRefusedNeverOpenedWrong) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SaveOutcome saved = archive->Save(TwoHoleSurvey(), {"F", "S"}, "a", "");
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(OnArchive("UPDATE revisions SET image = substr(image, 1, 100) WHERE revision = 1 AND hole_id = " +
                          std::to_string(saved.saved[1].holeId)));
    EXPECT_TRUE(archive->OpenHole(saved.saved[0].holeId).ok());
    const OpenOutcome damaged = archive->OpenHole(saved.saved[1].holeId);
    ASSERT_TRUE(damaged.Has(ArchiveProblemKind::DamagedRevision));
    EXPECT_EQ(damaged.problems[0].detail, "孔2");
    EXPECT_TRUE(archive->OpenSite(archive->List({}).holes[0].siteId).Has(ArchiveProblemKind::DamagedRevision));
}

// Two holes whose verdicts differ: the limit of total deviation lies between their own
// end deviations.
SurveyStore JudgedSurvey() {
    SurveyStore s = TwoHoleSurvey();
    const std::vector<HoleVerdict> free = JudgeSurvey(s, AcceptanceRules{});
    EXPECT_EQ(free.size(), 2u);
    const double low = std::min(free[0].endTotal, free[1].endTotal);
    const double high = std::max(free[0].endTotal, free[1].endTotal);
    EXPECT_LT(low, high);
    s.m_settings.acceptance.maxTotal = (low + high) / 2;
    return s;
}

TEST_P(ArchiveTest, AnArchiveOfAnOlderSchema_IsMigratedJudgingItsStoredRevisions) {
    // What each older version lacks, dropped from an archive made now: the archive as
    // that version's program left it.
    const struct {
        int version;
        std::vector<std::string> added;  // columns added after it
    } cases[] = {
        {1, {"flagged_stations", "verdict", "verdict_reasons", "findings"}},
        {2, {"verdict", "verdict_reasons", "findings"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from version " + std::to_string(c.version));
        TearDown();
        SetUp();
        if (GetParam() == Db::Sqlite) location_ = "sqlite:" + dir_ / ("v" + std::to_string(c.version) + ".sqlite");
        const std::unique_ptr<Archive> archive = Open();
        ASSERT_TRUE(archive);
        const SurveyStore survey = JudgedSurvey();
        ASSERT_TRUE(archive->Save(survey, {"F", "S"}, "before", "").ok());
        const ListOutcome judgedNow = archive->List({});
        ASSERT_EQ(judgedNow.holes.size(), 2u);
        for (const std::string& column : c.added) ASSERT_TRUE(OnArchive("ALTER TABLE revisions DROP COLUMN " + column));
        ASSERT_TRUE(OnArchive("UPDATE archive_meta SET value = '" + std::to_string(c.version) +
                              "' WHERE name = 'schema_version'"));
        ArchiveResult connected;
        const std::unique_ptr<Archive> old = Archive::Connect(location_, connected);
        ASSERT_TRUE(old);
        EXPECT_TRUE(old->List({}).Has(ArchiveProblemKind::NotInitialized));  // a write would need the new columns

        ASSERT_TRUE(old->Initialize().ok());
        ArchiveResult read;
        EXPECT_EQ(old->SchemaVersion(read), kArchiveSchemaVersion);
        // The stored revisions are judged from their images as their save judged them.
        const ListOutcome migrated = old->List({});
        ASSERT_EQ(migrated.holes.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(migrated.holes[i].savedBy, "before");
            EXPECT_EQ(migrated.holes[i].verdict, judgedNow.holes[i].verdict) << i;
            EXPECT_EQ(migrated.holes[i].flaggedStations, judgedNow.holes[i].flaggedStations) << i;
            ASSERT_EQ(migrated.holes[i].reasons.size(), judgedNow.holes[i].reasons.size()) << i;
            for (std::size_t k = 0; k < migrated.holes[i].reasons.size(); ++k) {
                EXPECT_EQ(migrated.holes[i].reasons[k].fault, judgedNow.holes[i].reasons[k].fault);
                EXPECT_EQ(migrated.holes[i].reasons[k].measure, judgedNow.holes[i].reasons[k].measure);
            }
        }
        HoleQuery failed;
        failed.verdict = ArchiveVerdict::Fail;
        ASSERT_EQ(old->List(failed).holes.size(), 1u);
        ASSERT_TRUE(old->OpenHole(migrated.holes[0].id).ok());
        const SaveOutcome after = old->Save(survey, {"F", "S"}, "after", "");
        ASSERT_TRUE(after.ok());
        EXPECT_EQ(after.saved[0].revision, 2);
    }
}

TEST_P(ArchiveTest, EachRevisionKeepsItsVerdictAndFindings_TheSearchFindsHolesByVerdict) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SurveyStore judged = JudgedSurvey();
    ASSERT_TRUE(archive->Save(judged, {"F", "judged"}, "a", "").ok());
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(), {"F", "unjudged"}, "a", "").ok());  // no rules: not judged
    const std::vector<HoleVerdict> expected = JudgeSurvey(judged);
    ASSERT_NE(expected[0].pass, expected[1].pass);
    const std::size_t passed = expected[0].pass ? 0 : 1, failed = 1 - passed;

    const struct {
        std::optional<ArchiveVerdict> verdict;
        std::vector<std::string> holes;  // site/name, as listed
    } cases[] = {
        {std::nullopt, {"judged/K1", "judged/孔2", "unjudged/K1", "unjudged/孔2"}},
        {ArchiveVerdict::Pass, {"judged/" + Utf16ToUtf8(judged.m_holes[passed].name)}},
        {ArchiveVerdict::Fail, {"judged/" + Utf16ToUtf8(judged.m_holes[failed].name)}},
        {ArchiveVerdict::NotJudged, {"unjudged/K1", "unjudged/孔2"}},
    };
    for (const auto& c : cases) {
        HoleQuery query;
        query.verdict = c.verdict;
        const ListOutcome found = archive->List(query);
        ASSERT_TRUE(found.ok());
        std::vector<std::string> names;
        for (const ArchivedHole& h : found.holes) names.push_back(h.site + "/" + h.name);
        std::sort(names.begin(), names.end());
        std::vector<std::string> want = c.holes;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names, want) << (c.verdict ? static_cast<int>(*c.verdict) : -1);
    }

    // The failed hole keeps the limit it broke with the measure exactly as judged.
    HoleQuery failing;
    failing.verdict = ArchiveVerdict::Fail;
    const ArchivedHole bad = archive->List(failing).holes.at(0);
    ASSERT_EQ(bad.reasons.size(), expected[failed].reasons.size());
    ASSERT_FALSE(bad.reasons.empty());
    EXPECT_EQ(bad.reasons[0].fault, AcceptanceFault::Total);
    EXPECT_EQ(bad.reasons[0].measure, expected[failed].reasons[0].measure);
    EXPECT_EQ(bad.reasons[0].limit, *judged.m_settings.acceptance.maxTotal);

    // The findings opened are the checks' findings of the hole, station by station.
    SurveyStore kinked = TwoHoleSurvey();
    kinked.m_holes[1].records.at(1).GT = 1.5f;  // total gravity off 1 g at one station
    const SaveOutcome saved = archive->Save(kinked, {"F", "kinked"}, "a", "");
    ASSERT_TRUE(saved.ok());
    const OpenOutcome opened = archive->OpenHole(saved.saved[1].holeId);
    ASSERT_TRUE(opened.ok());
    SurveyStore one;
    one.m_settings = kinked.m_settings;
    one.m_holes = {kinked.m_holes[1]};
    const QualityReport report = CheckSurveyQuality(one);
    std::vector<StationQuality> flagged;
    for (const StationQuality& s : report.holes.at(0).stations) {
        if (s.flags != 0) flagged.push_back(s);
    }
    ASSERT_FALSE(flagged.empty());
    ASSERT_EQ(opened.holes[0].findings.size(), flagged.size());
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        EXPECT_EQ(opened.holes[0].findings[i].station, flagged[i].station);
        EXPECT_EQ(opened.holes[0].findings[i].record, flagged[i].record);
        EXPECT_EQ(opened.holes[0].findings[i].flags, flagged[i].flags);
        EXPECT_EQ(opened.holes[0].findings[i].dogleg, flagged[i].dogleg);
    }
    EXPECT_EQ(opened.holes[0].flaggedStations, static_cast<int>(flagged.size()));
}

TEST_P(ArchiveTest, ASurveyOfSeveralSites_SavesToAllOfThemOrToNone) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(u"A1", u"A2"), {"F", "A"}, "a", "").ok());
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(u"B1", u"B2"), {"F", "B"}, "a", "").ok());
    const OpenOutcome face = archive->OpenFace(archive->List({}).holes[0].faceId);
    ASSERT_TRUE(face.ok());
    ASSERT_EQ(face.holes.size(), 4u);
    SaveBasis basis;
    std::vector<ArchivePlace> places;
    for (const ArchivedHole& h : face.holes) {
        basis.openedRevisions[h.name] = h.revision;
        places.push_back({h.face, h.site});
    }
    // Another office saves B2 meanwhile: the whole save is refused, A's holes too.
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(u"B1", u"B2"), {"F", "B"}, "other", "").ok());
    const SaveOutcome refused = archive->SaveToPlaces(face.store, places, "me", "", basis);
    ASSERT_TRUE(refused.Has(ArchiveProblemKind::Conflict));
    EXPECT_TRUE(refused.saved.empty());
    for (const ArchivedHole& h : archive->List({}).holes) {
        EXPECT_EQ(h.revision, h.site == "A" ? 1 : 2) << h.name;
        EXPECT_NE(h.savedBy, "me");
    }
    // On top of what is there now it goes to every site at once, each hole to its own.
    for (const ArchivedHole& h : archive->List({}).holes) basis.openedRevisions[h.name] = h.revision;
    const SaveOutcome saved = archive->SaveToPlaces(face.store, places, "me", "", basis);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.saved.size(), 4u);
    const ListOutcome after = archive->List({});
    ASSERT_EQ(after.holes.size(), 4u);
    for (const ArchivedHole& h : after.holes) {
        EXPECT_EQ(h.savedBy, "me");
        EXPECT_EQ(h.revision, h.site == "A" ? 2 : 3) << h.name;
        EXPECT_EQ(h.name.substr(0, 1), h.site) << "each hole stays in its own site";
    }
}

TEST_P(ArchiveTest, ImportingManyFiles_StoresEachReadableFile_InOrder) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    const SurveyStore survey = TwoHoleSurvey();
    ASSERT_TRUE(SaveSurveyFile(survey, dir_ / "a.bhx").ok());
    ASSERT_TRUE(SaveSurveyFile(survey, dir_ / "b.bhx").ok());
    {
        std::ofstream broken(dir_ / "broken.bhx", std::ios::binary);
        broken << "not a survey";
    }
    // Two files for one site in a row: successive revisions of the same holes, and a
    // broken file between them refused alone.
    const std::vector<ImportItem> items = {{dir_ / "a.bhx", {"F", "S"}},
                                           {dir_ / "broken.bhx", {"F", "S"}},
                                           {dir_ / "b.bhx", {"F", "S"}},
                                           {dir_ / "a.bhx", {"F", "T"}}};
    const ImportOutcome imported = archive->ImportFiles(items, "a", "");
    EXPECT_EQ(imported.imported, 3);
    ASSERT_EQ(imported.files.size(), 4u);
    EXPECT_TRUE(imported.files[1].Has(ArchiveProblemKind::SurveyRefused));
    const std::vector<int> revisions = {1, 0, 2, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        if (revisions[i] == 0) continue;
        ASSERT_EQ(imported.files[i].saved.size(), 2u);
        EXPECT_EQ(imported.files[i].saved[0].revision, revisions[i]);
    }
    EXPECT_EQ(imported.files[0].saved[0].holeId, imported.files[2].saved[0].holeId);
    EXPECT_EQ(archive->History(imported.files[0].saved[0].holeId).revisions.size(), 2u);
    ExpectSameSurvey(archive->OpenHole(imported.files[3].saved[0].holeId).store,
                     archive->OpenHole(imported.files[0].saved[0].holeId, 1).store);

    // A cancel after the first file stores that one whole and nothing after it.
    const ImportOutcome cancelled = archive->ImportFiles({{dir_ / "a.bhx", {"G", "S"}}, {dir_ / "b.bhx", {"G", "T"}}},
                                                         "a", "", [](int done, int) { return done < 1; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.imported, 1);
    HoleQuery inG;
    inG.face = "G";
    const ListOutcome g = archive->List(inG);
    ASSERT_EQ(g.holes.size(), 2u);
    EXPECT_EQ(g.holes[0].site, "S");
}

// A survey of `count` holes named H<first>... from one set of raw records: enough
// holes that a save takes several statements for them.
SurveyStore ManyHoleSurvey(int first, int count) {
    const SurveyStore two = TwoHoleSurvey();
    SurveyStore s;
    s.m_settings = two.m_settings;
    s.m_probeRecords = two.m_probeRecords;
    s.m_syncRecords = two.m_syncRecords;
    for (int i = first; i < first + count; ++i) {
        HoleSurvey hole = two.m_holes[static_cast<std::size_t>(i % 2)];
        hole.name = Utf8ToUtf16("H" + std::to_string(i));
        hole.e0 += i;  // each hole's own collar, to tell their revisions apart
        for (ProbeRecord& r : hole.records) r.x += i;
        s.m_holes.push_back(std::move(hole));
    }
    return s;
}

TEST_P(ArchiveTest, ManyHolesKnownAndNew_EachRevisionGoesToItsOwnHole) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    // 40 holes, then 45 of which 20 are known: more holes than one statement takes,
    // known and new ones mixed in each.
    const SaveOutcome first = archive->Save(ManyHoleSurvey(0, 40), {"F", "S"}, "a", "");
    ASSERT_TRUE(first.ok());
    const SurveyStore second = ManyHoleSurvey(20, 45);
    const SaveOutcome again = archive->Save(second, {"F", "S"}, "b", "");
    ASSERT_TRUE(again.ok()) << again.problems[0].detail;
    ASSERT_EQ(again.saved.size(), 45u);
    std::map<std::string, std::int64_t> idOf;
    for (const SavedRevision& h : first.saved) idOf[h.name] = h.holeId;
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < again.saved.size(); ++i) {
        const SavedRevision& h = again.saved[i];
        SCOPED_TRACE(h.name);
        EXPECT_EQ(h.name, "H" + std::to_string(20 + i));
        const bool known = idOf.count(h.name) != 0;
        EXPECT_EQ(h.revision, known ? 2 : 1);
        if (known) {
            EXPECT_EQ(h.holeId, idOf[h.name]);
        }
        EXPECT_TRUE(ids.insert(h.holeId).second);
        // The revision opened by the hole's id is that hole's own.
        const OpenOutcome opened = archive->OpenHole(h.holeId);
        ASSERT_TRUE(opened.ok());
        ASSERT_EQ(opened.store.m_holes.size(), 1u);
        EXPECT_EQ(opened.store.m_holes[0].e0, second.m_holes[i].e0);
        EXPECT_EQ(opened.store.m_holes[0].records.size(), second.m_holes[i].records.size());
    }
    EXPECT_EQ(archive->List({}).holes.size(), 65u);

    // Files of one download (raw records stored already) in chunks, on top of holes
    // that exist and holes that do not, next files sharing a hole: every file's holes
    // move on by one revision each, and each opens with the raw records.
    std::vector<ImportItem> items;
    for (int f = 0; f < 30; ++f) {
        const std::string name = "f" + std::to_string(f) + ".bhx";
        ASSERT_TRUE(SaveSurveyFile(ManyHoleSurvey(f * 2, 3), dir_ / name, LongNames::Shorten).ok());
        items.push_back({dir_ / name, {"F", "S"}});
    }
    const ImportOutcome imported = archive->ImportFiles(items, "c", "");
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported.imported, 30);
    std::map<std::string, int> latest;
    for (const ArchivedHole& h : archive->List({}).holes) latest[h.name] = h.revision;
    std::map<std::string, int> expected;
    for (int i = 0; i < 40; ++i) expected["H" + std::to_string(i)] = 1;
    for (int i = 20; i < 65; ++i) expected["H" + std::to_string(i)] += 1;
    for (int f = 0; f < 30; ++f)
        for (int i = f * 2; i < f * 2 + 3; ++i) expected["H" + std::to_string(i)] += 1;
    EXPECT_EQ(latest, expected);
    const OpenOutcome last = archive->OpenHole(imported.files.back().saved.back().holeId);
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.store.m_probeRecords.size(), second.m_probeRecords.size());
    EXPECT_EQ(last.store.m_holes[0].e0, ManyHoleSurvey(60, 1).m_holes[0].e0);
}

// A survey file of holes H<first>... big enough (over 1.5 MiB) that an import hands the
// files read after it to its chunk's transaction in a later step.
std::size_t WriteBigSurvey(const std::filesystem::path& path, int first) {
    int count = 256;
    while (SavedSurveyFileBytes(ManyHoleSurvey(first, count)).size() < (3u << 19)) count *= 2;
    EXPECT_TRUE(SaveSurveyFile(ManyHoleSurvey(first, count), path, LongNames::Shorten).ok());
    return static_cast<std::size_t>(count);
}

TEST_P(ArchiveTest, AChunkStoredInSteps_HolesMadeInAnEarlierStepMoveOnInALaterOne) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    // One chunk: a big file first (its holes new, made in the first step), then a small
    // one giving two of them a second revision, and a third file giving one a third.
    const std::size_t big = WriteBigSurvey(dir_ / "big.bhx", 0);
    const SurveyStore second = ManyHoleSurvey(1, 2);
    SurveyStore third = ManyHoleSurvey(2, 1);
    third.m_holes[0].gi = 7.0f;
    ASSERT_TRUE(SaveSurveyFile(second, dir_ / "second.bhx", LongNames::Shorten).ok());
    ASSERT_TRUE(SaveSurveyFile(third, dir_ / "third.bhx", LongNames::Shorten).ok());
    const ImportOutcome imported = archive->ImportFiles(
        {{dir_ / "big.bhx", {"F", "S"}}, {dir_ / "second.bhx", {"F", "S"}}, {dir_ / "third.bhx", {"F", "S"}}}, "a", "");
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported.imported, 3);
    std::map<std::string, int> latest;
    for (const ArchivedHole& h : archive->List({}).holes) latest[h.name] = h.revision;
    EXPECT_EQ(latest.size(), big);
    EXPECT_EQ(latest["H0"], 1);
    EXPECT_EQ(latest["H1"], 2);
    EXPECT_EQ(latest["H2"], 3);
    EXPECT_EQ(latest["H3"], 1);
    ASSERT_EQ(imported.files[2].saved.size(), 1u);
    EXPECT_EQ(imported.files[2].saved[0].revision, 3);
    const std::int64_t h2 = imported.files[2].saved[0].holeId;
    EXPECT_EQ(archive->History(h2).revisions.size(), 3u);
    EXPECT_EQ(archive->OpenHole(h2).store.m_holes[0].gi, 7.0f);
    EXPECT_EQ(archive->OpenHole(h2, 2).store.m_holes[0].gi, second.m_holes[1].gi);

    // The folder again, on top: every hole moves on from the revision it has, and the
    // raw records stored already are found, not stored twice.
    const ImportOutcome again =
        archive->ImportFiles({{dir_ / "big.bhx", {"F", "S"}}, {dir_ / "third.bhx", {"F", "S"}}}, "a", "");
    ASSERT_TRUE(again.ok());
    for (const ArchivedHole& h : archive->List({}).holes) latest[h.name] -= h.revision;
    EXPECT_EQ(latest["H0"], -1);
    EXPECT_EQ(latest["H2"], -2);
    EXPECT_EQ(again.files[1].saved[0].revision, 5);
    EXPECT_EQ(archive->OpenHole(h2).store.m_probeRecords.size(), third.m_probeRecords.size());
}

// A connection of the test's own to its archive on PostgreSQL, past the interface.
class DirectConnection {
public:
    DirectConnection(const std::string& location, const QString& name) : name_(name) {
        const QUrl url(QString::fromStdString(location));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~DirectConnection() { QSqlDatabase::removeDatabase(name_); }
    // The first value of the statement's first row; empty when it failed or gave none.
    QString Value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0).toString();
    }
    bool Exec(const QString& sql) { return QSqlQuery(QSqlDatabase::database(name_)).exec(sql); }

private:
    QString name_;
};

TEST_P(ArchiveTest, WhatAnSqliteArchiveCommits_ReachesItsFileWhileItStaysOpen) {
    if (GetParam() != Db::Sqlite) GTEST_SKIP() << "the server keeps its own files";
    // A path that must be escaped to be named to SQLite as a URI.
    const std::filesystem::path file = dir_ / "钻场 #1?.sqlite";
    ArchiveResult connected;
    const std::unique_ptr<Archive> archive = Archive::Connect("sqlite:" + file.string(), connected);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->Initialize().ok());
    const auto before = std::filesystem::file_size(file);
    ASSERT_TRUE(archive->Save(ManyHoleSurvey(0, 40), {"F", "S"}, "a", "", kImport).ok());
    // The commit went to the log; the copy into the file follows in the background,
    // without another write and long before the log is large enough for the writer to
    // copy it itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(file) < before + 64 * 1024 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(std::filesystem::file_size(file), before + 64 * 1024);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "钻场 "));  // no stray file of a misread name
    EXPECT_EQ(archive->OpenHole(archive->List({}).holes.at(0).id).store.m_holes.size(), 1u);
}

TEST_P(ArchiveTest, AnImportCaughtInADeadlock_IsStoredAgainWhole) {
    if (GetParam() != Db::Postgres) GTEST_SKIP() << "row locks are PostgreSQL's";
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    // Holes H0... of a big file and the hole of a small one, all known.
    const std::size_t big = WriteBigSurvey(dir_ / "big.bhx", 0);
    const int last = static_cast<int>(big);
    ASSERT_TRUE(SaveSurveyFile(ManyHoleSurvey(last, 1), dir_ / "small.bhx", LongNames::Shorten).ok());
    ASSERT_TRUE(archive->ImportFiles({{dir_ / "big.bhx", {"F", "S"}}, {dir_ / "small.bhx", {"F", "S"}}}, "a", "").ok());

    // Another writer holds the small file's hole. The import locks the big file's holes
    // in its first step and waits for that hole in its second; the other writer then
    // wants H0: the server ends the import's transaction (the first to wait), which
    // stores the chunk again in one step once the other writer is gone.
    DirectConnection other(location_, QStringLiteral("other"));
    DirectConnection watch(location_, QStringLiteral("watch"));
    ASSERT_TRUE(other.Exec(QStringLiteral("BEGIN")));
    ASSERT_FALSE(other.Value(QStringLiteral("SELECT id FROM holes WHERE name = 'H%1' FOR UPDATE").arg(last)).isEmpty());
    ImportOutcome imported;
    std::thread importing([&] {
        ArchiveResult connected;
        const std::unique_ptr<Archive> second = Archive::Connect(location_, connected);
        ASSERT_TRUE(second);
        imported = second->ImportFiles({{dir_ / "big.bhx", {"F", "S"}}, {dir_ / "small.bhx", {"F", "S"}}}, "b", "");
    });
    bool waiting = false;
    for (int i = 0; i < 3000 && !waiting; ++i) {
        waiting = watch.Value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                                             "'sondara' AND wait_event_type = 'Lock'")) == QLatin1String("1");
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(waiting);
    // Waits until the server has ended the import's transaction, then lets it go.
    EXPECT_FALSE(other.Value(QStringLiteral("SELECT id FROM holes WHERE name = 'H0' FOR UPDATE")).isEmpty());
    EXPECT_TRUE(other.Exec(QStringLiteral("ROLLBACK")));
    importing.join();
    ASSERT_TRUE(imported.ok()) << imported.problems[0].detail;
    EXPECT_EQ(imported.imported, 2);
    for (const ArchivedHole& h : archive->List({}).holes) {
        EXPECT_EQ(h.revision, 2) << h.name;
    }
}

TEST_P(ArchiveTest, StationsTheQualityChecksFlag_AreKeptAndFoundBySearch) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    // Two straight holes of 20 rods, one with a station whose total gravity is off 1 g.
    SurveyStore s;
    for (int i = 0; i < 40; ++i) {
        s.m_syncRecords.push_back(SyncAt(100.0 * i, i < 20 ? 0 : 1));
        s.m_probeRecords.push_back(ProbeAt(100.0 * i + 5, 10.0f, 95.0f));
    }
    s.m_probeRecords[25].GT = 1.5f;
    s.m_waitingParams = {ParamsNamed(u"clean"), ParamsNamed(u"off")};
    Recompute(s, SurveyChange::Loaded);
    ASSERT_EQ(s.m_holes.size(), 2u);
    ASSERT_TRUE(archive->Save(s, {"F", "S"}, "a", "").ok());

    const ListOutcome all = archive->List({});
    ASSERT_EQ(all.holes.size(), 2u);
    EXPECT_EQ(all.holes[0].name, "clean");
    EXPECT_EQ(all.holes[0].flaggedStations, 0);
    EXPECT_EQ(all.holes[1].flaggedStations, 1);
    HoleQuery flagged;
    flagged.flaggedOnly = true;
    const ListOutcome found = archive->List(flagged);
    ASSERT_EQ(found.holes.size(), 1u);
    EXPECT_EQ(found.holes[0].name, "off");
}

INSTANTIATE_TEST_SUITE_P(Both, ArchiveTest, ::testing::Values(Db::Sqlite, Db::Postgres), DbName);

TEST(ArchiveLocation, MalformedLocations_AreRefusedBeforeAnyConnection) {
    for (const char* bad : {"sqlite:", "mysql://u@h/db", "postgresql://host/db", "postgresql://u@/db",
                            "postgresql://u@h:5432/", "postgresql://u@h:5432/a/b", "postgresql://u@h:notaport/db"}) {
        ArchiveResult result;
        EXPECT_FALSE(Archive::Connect(bad, result)) << bad;
        EXPECT_TRUE(result.Has(ArchiveProblemKind::BadUrl)) << bad;
    }
}

}  // namespace
}  // namespace sondara::test
