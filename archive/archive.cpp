#include "archive.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <set>

#include "archive_backend.h"
#include "archive_schema.h"
#include "core/quality/survey_quality.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "io/open_any.h"
#include "io/post_load.h"
#include "io/survey_file.h"

namespace sondara {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// What one hole of a survey becomes: its revision's image (the hole with its
// parameters and the survey's settings) and its searchable columns.
struct HoleContent {
    std::string name;
    const HoleSurvey* hole = nullptr;
    const HoleParams* params = nullptr;  // the parameter entry of the same name, if any
    std::string image;
    int flagged = 0;  // stations the quality checks flag
};

// The raw records a survey came from, shared by all revisions made from them.
struct SourceContent {
    std::string image;
    std::string digest;
    int probeRecords = 0;
    int syncRecords = 0;
};

SourceContent SourceOf(const SurveyStore& store) {
    SurveyStore raw;
    raw.m_settings = store.m_settings;
    raw.m_probeRecords = store.m_probeRecords;
    raw.m_syncRecords = store.m_syncRecords;
    SourceContent source;
    source.image = SavedSurveyFileBytes(raw);
    source.digest = QCryptographicHash::hash(Bytes(source.image), QCryptographicHash::Sha256).toHex().toStdString();
    source.probeRecords = static_cast<int>(raw.m_probeRecords.size());
    source.syncRecords = static_cast<int>(raw.m_syncRecords.size());
    return source;
}

// The hole alone with its parameters and the survey's settings: its image, and how many
// of its stations the quality checks flag (the per-station checks look at the hole
// only, so the survey's raw records are left out of them).
void DescribeHole(const SurveyStore& store, HoleContent& c) {
    SurveyStore one;
    one.m_settings = store.m_settings;
    if (c.params != nullptr) one.m_holeParams.push_back(*c.params);
    one.m_holes.push_back(*c.hole);
    c.image = SavedSurveyFileBytes(one);
    const QualityReport report = CheckSurveyQuality(one);
    c.flagged = report.holes.empty() ? 0 : report.holes[0].flagged;
}

bool IsStation(const ProbeRecord& r) { return (r.flag & kStation) != 0; }

// A write in progress: rolls back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(ArchiveBackend& backend) : backend_(backend) { begun_ = backend_.BeginWrite(); }
    ~WriteTransaction() {
        if (begun_ && !done_) backend_.db().rollback();
    }
    bool begun() const { return begun_; }
    bool Commit() {
        done_ = true;
        return backend_.db().commit();
    }

private:
    ArchiveBackend& backend_;
    bool begun_ = false;
    bool done_ = false;
};

}  // namespace

Archive::Archive(std::unique_ptr<ArchiveBackend> backend) : backend_(std::move(backend)) {}
Archive::~Archive() = default;

std::string Archive::Kind() const { return backend_->Kind(); }

std::unique_ptr<Archive> Archive::Connect(const std::string& location, ArchiveResult& result) {
    ArchiveLocation where;
    if (!ParseArchiveLocation(location, where)) {
        result.Fail({ArchiveProblemKind::BadUrl, location});
        return nullptr;
    }
    std::unique_ptr<ArchiveBackend> backend = ArchiveBackend::Make(where);
    ArchiveResult opened = backend->Open();
    if (!opened) {
        result = std::move(opened);
        return nullptr;
    }
    return std::unique_ptr<Archive>(new Archive(std::move(backend)));
}

ArchiveResult Archive::Initialize() { return MigrateSchema(*backend_); }

int Archive::SchemaVersion(ArchiveResult& result) { return ReadSchemaVersion(*backend_, result); }

namespace {

// Fails `result` unless the archive has the schema this program writes.
bool SchemaReady(ArchiveBackend& backend, ArchiveResult& result) {
    const int version = ReadSchemaVersion(backend, result);
    if (!result) return false;
    if (version > kArchiveSchemaVersion) {
        result.Fail({ArchiveProblemKind::SchemaTooNew, {}, {}, version});
        return false;
    }
    if (version < kArchiveSchemaVersion) {
        result.Fail({ArchiveProblemKind::NotInitialized});
        return false;
    }
    return true;
}

QVariant Long(std::int64_t v) { return QVariant::fromValue<qlonglong>(v); }

// The id of the row named `name` under `parentId`, made when missing.
bool FindOrMake(ArchiveBackend& backend, const QString& table, const QString& parentColumn, std::int64_t parentId,
                const std::string& name, std::int64_t& id, QSqlError& error) {
    bool ok = false;
    QSqlQuery& made =
        backend.Run(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (?, ?) ON CONFLICT (%2, name) DO NOTHING")
                        .arg(table, parentColumn),
                    {Long(parentId), Q(name)}, ok);
    if (!ok) {
        error = made.lastError();
        return false;
    }
    QSqlQuery& found =
        backend.Run(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? AND name = ?").arg(table, parentColumn),
                    {Long(parentId), Q(name)}, ok);
    if (!ok || !found.next()) {
        error = found.lastError();
        return false;
    }
    id = found.value(0).toLongLong();
    found.finish();
    return true;
}

}  // namespace

SaveOutcome Archive::Save(const SurveyStore& store, const ArchivePlace& place, const std::string& savedBy,
                          const std::string& comment, const SaveBasis& basis, const std::string& file) {
    SaveOutcome outcome;
    if (store.m_holes.empty()) {
        outcome.Fail({ArchiveProblemKind::NoHoles, {}, file});
        return outcome;
    }
    // Every hole is found again by its name within the site: it needs one, and one of its own.
    std::vector<HoleContent> holes;
    std::set<std::string> names;
    for (std::size_t i = 0; i < store.m_holes.size(); ++i) {
        HoleContent c;
        c.hole = &store.m_holes[i];
        c.name = Utf16ToUtf8(c.hole->name);
        if (c.name.empty()) {
            outcome.Fail({ArchiveProblemKind::UnnamedHole, {}, file, static_cast<std::int64_t>(i + 1)});
            continue;
        }
        if (!names.insert(c.name).second) {
            outcome.Fail({ArchiveProblemKind::DuplicateHoleName, c.name, file});
            continue;
        }
        for (const HoleParams& p : store.m_holeParams) {
            if (p.name == c.hole->name) {
                c.params = &p;
                break;
            }
        }
        DescribeHole(store, c);
        holes.push_back(std::move(c));
    }
    if (!outcome) return outcome;
    if (!SchemaReady(*backend_, outcome)) return outcome;
    const SourceContent source = SourceOf(store);
    const std::int64_t savedAt = QDateTime::currentMSecsSinceEpoch();

    QSqlDatabase& db = backend_->db();
    WriteTransaction transaction(*backend_);
    if (!transaction.begun()) {
        outcome.Fail(backend_->Classify(db.lastError()));
        return outcome;
    }
    QSqlError error;
    auto failed = [&](const QSqlError& e) {
        outcome.Fail(backend_->Classify(e));
        outcome.saved.clear();
        return outcome;
    };
    std::int64_t faceId = 0, siteId = 0, sourceId = 0;
    if (!FindOrMake(*backend_, QStringLiteral("faces"), QStringLiteral("mine_id"), 1, place.face, faceId, error) ||
        !FindOrMake(*backend_, QStringLiteral("sites"), QStringLiteral("face_id"), faceId, place.site, siteId, error))
        return failed(error);
    bool ok = false;
    QSqlQuery* q = &backend_->Run(
        QStringLiteral("INSERT INTO sources (digest, probe_records, sync_records, image) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (digest) DO NOTHING"),
        {Q(source.digest), source.probeRecords, source.syncRecords, Bytes(source.image)}, ok);
    if (!ok) return failed(q->lastError());
    q = &backend_->Run(QStringLiteral("SELECT id FROM sources WHERE digest = ?"), {Q(source.digest)}, ok);
    if (!ok || !q->next()) return failed(q->lastError());
    sourceId = q->value(0).toLongLong();
    q->finish();

    for (const HoleContent& c : holes) {
        std::int64_t holeId = 0;
        if (!FindOrMake(*backend_, QStringLiteral("holes"), QStringLiteral("site_id"), siteId, c.name, holeId, error))
            return failed(error);
        // The revision check: the hole's row, locked until the commit on PostgreSQL
        // (SQLite's writer already holds the database).
        q = &backend_->Run(QStringLiteral("SELECT latest_revision FROM holes WHERE id = ?") + backend_->LockRows(),
                           {Long(holeId)}, ok);
        if (!ok || !q->next()) return failed(q->lastError());
        const int latest = q->value(0).toInt();
        q->finish();
        const auto opened = basis.openedRevisions.find(c.name);
        if (opened != basis.openedRevisions.end() && latest == 0 && opened->second != 0) {
            // Opened from a revision this hole never had: not the hole that was opened.
            outcome.Fail({ArchiveProblemKind::NoSuchRevision, c.name, file, opened->second});
            continue;
        }
        if (opened != basis.openedRevisions.end() && opened->second != latest) {
            ArchiveProblem conflict{ArchiveProblemKind::Conflict, c.name, file};
            conflict.conflict = {c.name, holeId, opened->second, latest, {}, 0};
            q = &backend_->Run(
                QStringLiteral("SELECT saved_by, saved_at FROM revisions WHERE hole_id = ? AND revision = ?"),
                {Long(holeId), latest}, ok);
            if (ok && q->next()) {
                conflict.conflict.savedBy = S(q->value(0));
                conflict.conflict.savedAtMs = q->value(1).toLongLong();
            }
            q->finish();
            outcome.Fail(std::move(conflict));
            continue;  // every conflicting hole is named; nothing is stored
        }
        const int revision = latest + 1;
        const HoleParams& p = c.params != nullptr ? *c.params : c.hole->params();
        int stations = 0;
        double endDepth = 0;
        for (const ProbeRecord& r : c.hole->records) {
            if (!IsStation(r)) continue;
            ++stations;
            endDepth = r.depth;
        }
        q = &backend_->Run(
            QStringLiteral("INSERT INTO revisions (hole_id, revision, saved_by, saved_at, comment, source_id, epsg, "
                           "method, has_params, pb_len, e0, n0, d0, x0, y0, z0, gi, d_pos, d_dip, stations, end_depth, "
                           "image, flagged_stations) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)"),
            {Long(holeId),
             revision,
             Q(savedBy),
             Long(savedAt),
             Q(comment),
             Long(sourceId),
             store.m_settings.coordinateSystem.epsg,
             static_cast<int>(store.m_settings.method),
             c.params != nullptr ? 1 : 0,
             static_cast<double>(p.pbLen),
             p.e0,
             p.n0,
             p.d0,
             static_cast<double>(p.x0),
             static_cast<double>(p.y0),
             static_cast<double>(p.z0),
             static_cast<double>(p.gi),
             static_cast<double>(p.dPos),
             static_cast<double>(p.dDip),
             stations,
             endDepth,
             Bytes(c.image),
             c.flagged},
            ok);
        if (!ok) return failed(q->lastError());
        // Moves the hole on only from the revision read above: a writer that got in
        // between (possible only if the lock above were missing) makes this a conflict.
        q = &backend_->Run(QStringLiteral("UPDATE holes SET latest_revision = ? WHERE id = ? AND latest_revision = ?"),
                           {revision, Long(holeId), latest}, ok);
        if (!ok) return failed(q->lastError());
        if (q->numRowsAffected() != 1) {
            ArchiveProblem conflict{ArchiveProblemKind::Conflict, c.name, file};
            conflict.conflict = {c.name, holeId, latest, latest + 1, {}, 0};
            outcome.Fail(std::move(conflict));
            continue;
        }
        outcome.saved.push_back({holeId, c.name, revision});
    }
    if (!outcome) {
        outcome.saved.clear();
        return outcome;  // the transaction rolls back
    }
    if (!transaction.Commit()) return failed(db.lastError());
    return outcome;
}

SaveOutcome Archive::ImportFile(const std::string& path, const ArchivePlace& place, const std::string& savedBy,
                                const std::string& comment) {
    SurveyStore store;
    FileResult read = OpenAnySurvey(store, {path});
    if (!read) {
        SaveOutcome outcome;
        ArchiveProblem refused{ArchiveProblemKind::SurveyRefused, {}, path};
        refused.fileResult = std::move(read);
        outcome.Fail(std::move(refused));
        return outcome;
    }
    return Save(store, place, savedBy, comment, {}, path);
}

namespace {

const char kHoleColumns[] =
    "SELECT h.id, h.name, f.name, f.id, s.name, s.id, r.revision, r.saved_by, r.saved_at, r.stations, r.end_depth, "
    "r.flagged_stations FROM holes h JOIN sites s ON s.id = h.site_id JOIN faces f ON f.id = s.face_id "
    "JOIN revisions r ON r.hole_id = h.id ";

ArchivedHole HoleFromRow(const QSqlQuery& q) {
    ArchivedHole h;
    h.id = q.value(0).toLongLong();
    h.name = S(q.value(1));
    h.face = S(q.value(2));
    h.faceId = q.value(3).toLongLong();
    h.site = S(q.value(4));
    h.siteId = q.value(5).toLongLong();
    h.revision = q.value(6).toInt();
    h.savedBy = S(q.value(7));
    h.savedAtMs = q.value(8).toLongLong();
    h.stations = q.value(9).toInt();
    h.endDepth = q.value(10).toDouble();
    h.flaggedStations = q.value(11).isNull() ? -1 : q.value(11).toInt();
    return h;
}

}  // namespace

ListOutcome Archive::List(const HoleQuery& query) {
    ListOutcome outcome;
    if (!SchemaReady(*backend_, outcome)) return outcome;
    QString sql = QString::fromLatin1(kHoleColumns) + QStringLiteral("AND r.revision = h.latest_revision WHERE 1 = 1");
    QVariantList values;
    if (!query.nameContains.empty()) {
        sql += QStringLiteral(" AND ") + backend_->Contains(QStringLiteral("h.name"));
        values << Q(query.nameContains);
    }
    if (!query.site.empty()) {
        sql += QStringLiteral(" AND s.name = ?");
        values << Q(query.site);
    }
    if (!query.face.empty()) {
        sql += QStringLiteral(" AND f.name = ?");
        values << Q(query.face);
    }
    if (query.savedFromMs != 0) {
        sql += QStringLiteral(" AND r.saved_at >= ?");
        values << QVariant::fromValue<qlonglong>(query.savedFromMs);
    }
    if (query.flaggedOnly) sql += QStringLiteral(" AND r.flagged_stations > 0");
    if (query.savedToMs != 0) {
        sql += QStringLiteral(" AND r.saved_at < ?");
        values << QVariant::fromValue<qlonglong>(query.savedToMs);
    }
    QSqlQuery q(backend_->db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        outcome.Fail(backend_->Classify(q.lastError()));
        return outcome;
    }
    while (q.next()) outcome.holes.push_back(HoleFromRow(q));
    // Ordered here, byte by byte, so that both databases list alike whatever their collation.
    std::sort(outcome.holes.begin(), outcome.holes.end(), [](const ArchivedHole& a, const ArchivedHole& b) {
        return std::tie(a.face, a.site, a.name, a.id) < std::tie(b.face, b.site, b.name, b.id);
    });
    return outcome;
}

HistoryOutcome Archive::History(std::int64_t holeId) {
    HistoryOutcome outcome;
    if (!SchemaReady(*backend_, outcome)) return outcome;
    QSqlQuery q(backend_->db());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT revision, saved_by, saved_at, comment FROM revisions WHERE hole_id = ? "
                       "ORDER BY revision"));
    q.addBindValue(QVariant::fromValue<qlonglong>(holeId));
    if (!q.exec()) {
        outcome.Fail(backend_->Classify(q.lastError()));
        return outcome;
    }
    while (q.next())
        outcome.revisions.push_back({q.value(0).toInt(), S(q.value(1)), q.value(2).toLongLong(), S(q.value(3))});
    if (outcome.revisions.empty()) outcome.Fail({ArchiveProblemKind::NoSuchHole, std::to_string(holeId)});
    return outcome;
}

OpenOutcome Archive::OpenHole(std::int64_t holeId, int revision) {
    OpenOutcome outcome = OpenRevisions(QStringLiteral("h.id = ?").toStdString(), {holeId}, revision);
    if (outcome.ok() && outcome.holes.empty()) {
        if (revision != 0 && !OpenRevisions("h.id = ?", {holeId}, 0).holes.empty())
            outcome.Fail({ArchiveProblemKind::NoSuchRevision, std::to_string(holeId), {}, revision});
        else
            outcome.Fail({ArchiveProblemKind::NoSuchHole, std::to_string(holeId)});
    }
    return outcome;
}

OpenOutcome Archive::OpenSite(std::int64_t siteId) {
    OpenOutcome outcome = OpenRevisions("h.site_id = ?", {siteId}, 0);
    if (outcome.ok() && outcome.holes.empty()) outcome.Fail({ArchiveProblemKind::NoSuchSite, std::to_string(siteId)});
    return outcome;
}

OpenOutcome Archive::OpenFace(std::int64_t faceId) { return OpenRevisions("s.face_id = ?", {faceId}, 0); }

OpenOutcome Archive::OpenRevisions(const std::string& where, const std::vector<std::int64_t>& keys, int revision) {
    OpenOutcome outcome;
    if (!SchemaReady(*backend_, outcome)) return outcome;
    QSqlQuery q(backend_->db());
    q.setForwardOnly(true);
    QString sql =
        QString::fromLatin1(kHoleColumns)
            .replace(QLatin1String("r.flagged_stations "), QLatin1String("r.flagged_stations, r.image, r.source_id "));
    sql += revision == 0 ? QStringLiteral("AND r.revision = h.latest_revision") : QStringLiteral("AND r.revision = ?");
    sql += QStringLiteral(" WHERE ") + Q(where) + QStringLiteral(" ORDER BY s.id, h.id");
    q.prepare(sql);
    if (revision != 0) q.addBindValue(revision);
    for (std::int64_t key : keys) q.addBindValue(QVariant::fromValue<qlonglong>(key));
    if (!q.exec()) {
        outcome.Fail(backend_->Classify(q.lastError()));
        return outcome;
    }
    std::vector<std::int64_t> sources;
    bool first = true;
    while (q.next()) {
        outcome.holes.push_back(HoleFromRow(q));
        const QByteArray image = q.value(12).toByteArray();
        const std::int64_t sourceId = q.value(13).toLongLong();
        SurveyImage hole =
            ParseSurveyImage(std::string_view(image.constData(), static_cast<std::size_t>(image.size())));
        if (hole.status != ImageStatus::Ok || hole.holes.size() != 1) {
            outcome.Fail({ArchiveProblemKind::DamagedRevision, outcome.holes.back().name});
            return outcome;
        }
        if (first) outcome.store.m_settings = hole.settings;
        first = false;
        // The image keeps the file's 12 units of a name; the archive knows it whole.
        const std::u16string fullName = Utf8ToUtf16(outcome.holes.back().name);
        for (HoleParams& p : hole.holeParams) {
            if (p.name == StoredName(fullName)) p.name = fullName;
        }
        if (hole.holes[0].name == StoredName(fullName)) hole.holes[0].name = fullName;
        for (HoleParams& p : hole.holeParams) outcome.store.m_holeParams.push_back(std::move(p));
        outcome.store.m_holes.push_back(std::move(hole.holes[0]));
        if (std::find(sources.begin(), sources.end(), sourceId) == sources.end()) sources.push_back(sourceId);
    }
    q.finish();
    for (std::int64_t sourceId : sources) {
        bool ok = false;
        QSqlQuery& read = backend_->Run(QStringLiteral("SELECT image FROM sources WHERE id = ?"), {Long(sourceId)}, ok);
        if (!ok || !read.next()) {
            outcome.Fail(backend_->Classify(read.lastError()));
            return outcome;
        }
        const QByteArray image = read.value(0).toByteArray();
        read.finish();
        SurveyImage raw = ParseSurveyImage(std::string_view(image.constData(), static_cast<std::size_t>(image.size())));
        if (raw.status != ImageStatus::Ok) {
            outcome.Fail({ArchiveProblemKind::DamagedRevision, outcome.holes.front().name});
            return outcome;
        }
        outcome.store.m_probeRecords.insert(outcome.store.m_probeRecords.end(), raw.probeRecords.begin(),
                                            raw.probeRecords.end());
        outcome.store.m_syncRecords.insert(outcome.store.m_syncRecords.end(), raw.syncRecords.begin(),
                                           raw.syncRecords.end());
    }
    // Records from several surveys follow on as a merge numbers them; then the
    // positions come again from the exact collars, as a survey file's reopen has them.
    if (sources.size() > 1) RenumberSyncHoles(outcome.store.m_syncRecords);
    if (!outcome.store.m_holes.empty() && !Recompute(outcome.store, SurveyChange::Loaded))
        Recompute(outcome.store, SurveyChange::PositionsNarrowed);
    return outcome;
}

RevisionChanges CompareRevisions(const SurveyStore& earlier, const SurveyStore& later) {
    RevisionChanges changes;
    changes.settingsChanged = !(earlier.m_settings == later.m_settings);
    const HoleSurvey empty;
    const HoleSurvey& a = earlier.m_holes.empty() ? empty : earlier.m_holes[0];
    const HoleSurvey& b = later.m_holes.empty() ? empty : later.m_holes[0];
    const HoleParams& pa = earlier.m_holeParams.empty() ? a.params() : earlier.m_holeParams[0];
    const HoleParams& pb = later.m_holeParams.empty() ? b.params() : later.m_holeParams[0];
    auto compare = [&](const char* name, auto x, auto y) {
        if (!(x == y)) changes.parameters.push_back(name);
    };
    compare("name", pa.name, pb.name);
    compare("pbLen", pa.pbLen, pb.pbLen);
    compare("e0", pa.e0, pb.e0);
    compare("n0", pa.n0, pb.n0);
    compare("d0", pa.d0, pb.d0);
    compare("x0", pa.x0, pb.x0);
    compare("y0", pa.y0, pb.y0);
    compare("z0", pa.z0, pb.z0);
    compare("gi", pa.gi, pb.gi);
    compare("dPos", pa.dPos, pb.dPos);
    compare("dDip", pa.dDip, pb.dDip);
    std::vector<const ProbeRecord*> sa, sb;
    for (const ProbeRecord& r : a.records) {
        if (IsStation(r)) sa.push_back(&r);
    }
    for (const ProbeRecord& r : b.records) {
        if (IsStation(r)) sb.push_back(&r);
    }
    if (sb.size() > sa.size()) changes.stationsAdded = static_cast<int>(sb.size() - sa.size());
    if (sa.size() > sb.size()) changes.stationsRemoved = static_cast<int>(sa.size() - sb.size());
    for (std::size_t i = 0; i < std::min(sa.size(), sb.size()); ++i) {
        if (sa[i]->depth != sb[i]->depth) changes.depthsChanged.push_back(static_cast<int>(i));
    }
    const auto& ya = earlier.m_syncRecords;
    const auto& yb = later.m_syncRecords;
    const auto& xa = earlier.m_probeRecords;
    const auto& xb = later.m_probeRecords;
    changes.rawRecordsChanged = !SameRecords(ya, yb) || !SameRecords(xa, xb);
    if (ya.size() == yb.size() && !ya.empty()) {
        std::vector<double> shifts;
        for (std::size_t i = 0; i < ya.size(); ++i) shifts.push_back((yb[i].time.dt - ya[i].time.dt) * 86400.0);
        std::nth_element(shifts.begin(), shifts.begin() + static_cast<std::ptrdiff_t>(shifts.size() / 2), shifts.end());
        changes.clockOffsetSeconds = shifts[shifts.size() / 2];
    }
    return changes;
}

}  // namespace sondara
