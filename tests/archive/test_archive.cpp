// The archive through its interface, the same cases on SQLite and on PostgreSQL.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <thread>

#include "archive_fixture.h"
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
    ASSERT_EQ(hole.store.m_holeParams.size(), 1u);
    EXPECT_EQ(hole.store.m_holeParams[0], survey.m_holeParams[1]);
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
    corrected.m_holeParams[0].gi = 3.0f;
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
    EXPECT_EQ(r1.store.m_holeParams[0].gi, 2.0f);
    EXPECT_EQ(r2.store.m_holeParams[0].gi, 3.0f);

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
    edited2.m_holeParams[1].gi = 5.0f;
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
    EXPECT_EQ(office2->OpenHole(hole2).store.m_holeParams[0].gi, 2.0f);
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

TEST_P(ArchiveTest, AnArchiveOfTheFirstSchema_IsMigratedKeepingItsRevisions) {
    const std::unique_ptr<Archive> archive = Open();
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->Save(TwoHoleSurvey(), {"F", "S"}, "before", "").ok());
    // The archive as the first schema left it: no flagged stations, version 1.
    ASSERT_TRUE(OnArchive("ALTER TABLE revisions DROP COLUMN flagged_stations"));
    ASSERT_TRUE(OnArchive("UPDATE archive_meta SET value = '1' WHERE name = 'schema_version'"));
    ArchiveResult connected;
    const std::unique_ptr<Archive> old = Archive::Connect(location_, connected);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->List({}).Has(ArchiveProblemKind::NotInitialized));  // a write would need the new column

    ASSERT_TRUE(old->Initialize().ok());
    ArchiveResult read;
    EXPECT_EQ(old->SchemaVersion(read), kArchiveSchemaVersion);
    const ListOutcome migrated = old->List({});
    ASSERT_EQ(migrated.holes.size(), 2u);
    EXPECT_EQ(migrated.holes[0].flaggedStations, -1);  // not known for what was saved before
    EXPECT_EQ(migrated.holes[0].savedBy, "before");
    ASSERT_TRUE(old->OpenHole(migrated.holes[0].id).ok());
    const SaveOutcome after = old->Save(TwoHoleSurvey(), {"F", "S"}, "after", "");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.saved[0].revision, 2);
    EXPECT_GE(old->List({}).holes[0].flaggedStations, 0);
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
    s.m_holeParams = {ParamsNamed(u"clean"), ParamsNamed(u"off")};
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
