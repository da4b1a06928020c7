#include "archive.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "archive_backend.h"
#include "archive_schema.h"
#include "core/quality/survey_quality.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "core/trajectory.h"
#include "io/open_any.h"
#include "io/post_load.h"
#include "io/survey_file.h"
#include "revision_quality.h"

namespace sondara {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }
// The bytes of an image without a copy: it must outlive the statement that sends them.
QByteArray View(const std::string& image) {
    return QByteArray::fromRawData(image.data(), static_cast<qsizetype>(image.size()));
}
SurveyImage ParseStoredImage(const QByteArray& image) {
    return ParseSurveyImage(std::string_view(image.constData(), static_cast<std::size_t>(image.size())));
}

// What one hole of a survey becomes: its revision's image (the hole with its
// parameters and the survey's settings) and its searchable columns.
struct HoleContent {
    std::string name;
    const HoleSurvey* hole = nullptr;
    ArchivePlace place;
    std::string image;
    int epsg = 0;
    int method = 0;
    int stations = 0;
    double endDepth = 0;
    RevisionQuality quality;  // the quality checks' findings and the acceptance verdict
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
    source.digest = SourceDigest(View(source.image)).toStdString();
    source.probeRecords = static_cast<int>(raw.m_probeRecords.size());
    source.syncRecords = static_cast<int>(raw.m_syncRecords.size());
    return source;
}

bool IsStation(const ProbeRecord& r) { return (r.flag & kStation) != 0; }

// The hole alone with its parameters and the survey's settings: its image, its checks
// (the per-station checks and the verdict look at the hole only, so the survey's raw
// records are left out of them) and its searchable columns.
void DescribeHole(const SurveyStore& store, HoleContent& c) {
    SurveyStore one;
    one.m_settings = store.m_settings;
    one.m_holes.push_back(*c.hole);
    c.image = SavedSurveyFileBytes(one);
    c.quality = AssessHole(one);
    c.epsg = store.m_settings.coordinateSystem.epsg;
    c.method = static_cast<int>(store.m_settings.method);
    for (const ProbeRecord& r : c.hole->records) {
        if (!IsStation(r)) continue;
        ++c.stations;
        c.endDepth = r.depth;
    }
}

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

// Fails `result` unless `version` is the schema this program writes.
bool SchemaUsable(int version, ArchiveResult& result) {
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

// Fails `result` unless the archive has the schema this program writes.
bool SchemaReady(ArchiveBackend& backend, ArchiveResult& result) {
    const int version = ReadSchemaVersion(backend, result);
    return result && SchemaUsable(version, result);
}

QVariant Long(std::int64_t v) { return QVariant::fromValue<qlonglong>(v); }

// The id of the row named `name` under `parentId`, made when missing. Looked up first:
// a face or site is made once and found by every later save in one round trip.
bool FindOrMake(ArchiveBackend& backend, const QString& table, const QString& parentColumn, std::int64_t parentId,
                const std::string& name, std::int64_t& id, QSqlError& error) {
    bool ok = false;
    const QString select = QStringLiteral("SELECT id FROM %1 WHERE %2 = ? AND name = ?").arg(table, parentColumn);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ArchiveRows& found = backend.Run(select, {Long(parentId), Q(name)}, ok);
        if (!ok) {
            error = found.lastError();
            return false;
        }
        if (found.next()) {
            id = found.value(0).toLongLong();
            found.finish();
            return true;
        }
        found.finish();
        ArchiveRows& made =
            backend.Run(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (?, ?) ON CONFLICT (%2, name) DO NOTHING")
                            .arg(table, parentColumn),
                        {Long(parentId), Q(name)}, ok);
        if (!ok) {
            error = made.lastError();
            return false;
        }
    }
    error = QSqlError(QStringLiteral("row missing after insert"), {}, QSqlError::UnknownError);
    return false;
}

// The columns of a revision row, in the order Store binds them.
const char kRevisionColumns[] =
    "hole_id, revision, saved_by, saved_at, comment, source_id, epsg, method, has_params, pb_len, e0, n0, d0, x0, y0, "
    "z0, gi, d_pos, d_dip, stations, end_depth, image, flagged_stations, verdict, verdict_reasons, findings";
constexpr int kRevisionColumnCount = 26;
// Rows per statement: one round trip for many rows, well inside both databases'
// limits on bound values.
constexpr int kRowsPerStatement = 32;
// An import stores this many bytes of images (or this many files) per transaction.
// Every commit waits for the server's log to reach the disk (a few milliseconds even
// for a small transaction), so a chunk is sized by its bytes: a folder of small files
// takes few commits, a large survey is a chunk of its own.
constexpr std::size_t kFilesPerChunk = 100;
constexpr std::size_t kBytesPerChunk = 8u << 20;
// A chunk's files go to its transaction in steps while the next are read: when this
// many bytes are waiting, or this many files and the next is not read yet (a step of a
// file or two would spend its time on round trips).
constexpr std::size_t kBytesPerStep = 1u << 20;
constexpr std::size_t kFilesPerStep = 8;
// Threads that read files ahead of the database work: one on every processor but the
// one the database work runs on, and two at least (reading and preparing a file takes
// more processor time than storing it).
std::size_t ReadAheadThreads() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::max<std::size_t>(2, processors > 1 ? processors - 1 : 0);
}

QString PlaceholderRows(int rows, const QStringList& cells) {
    const QString one = QLatin1Char('(') + cells.join(QLatin1String(", ")) + QLatin1Char(')');
    QStringList all;
    for (int i = 0; i < rows; ++i) all << one;
    return all.join(QLatin1String(", "));
}

}  // namespace

// A survey made ready to store before any database work: each hole's image, checks and
// searchable columns, and the raw records' image and digest.
struct PreparedSurvey {
    std::string file;
    SurveyStore read;  // the survey an import read from `file` (the holes point into it)
    SourceContent source;
    std::vector<HoleContent> holes;
    SaveOutcome outcome;  // the problems found making it ready; the revisions once stored
    std::size_t bytes = 0;
};

namespace {

// Checks the holes' names (one of its own within each place) and describes each hole.
void Prepare(const SurveyStore& store, const std::vector<ArchivePlace>& places, PreparedSurvey& out) {
    SaveOutcome& outcome = out.outcome;
    if (store.m_holes.empty()) {
        outcome.Fail({ArchiveProblemKind::NoHoles, {}, out.file});
        return;
    }
    std::set<std::tuple<std::string, std::string, std::string>> names;
    for (std::size_t i = 0; i < store.m_holes.size(); ++i) {
        HoleContent c;
        c.hole = &store.m_holes[i];
        c.place = places[i];
        c.name = Utf16ToUtf8(c.hole->name);
        if (c.name.empty()) {
            outcome.Fail({ArchiveProblemKind::UnnamedHole, {}, out.file, static_cast<std::int64_t>(i + 1)});
            continue;
        }
        if (!names.insert({c.place.face, c.place.site, c.name}).second) {
            outcome.Fail({ArchiveProblemKind::DuplicateHoleName, c.name, out.file});
            continue;
        }
        DescribeHole(store, c);
        out.bytes += c.image.size();
        out.holes.push_back(std::move(c));
    }
    if (!outcome) return;
    out.source = SourceOf(store);
    out.bytes += out.source.image.size();
}

std::unique_ptr<PreparedSurvey> PrepareFile(const ImportItem& item) {
    auto out = std::make_unique<PreparedSurvey>();
    out->file = item.path;
    FileResult read = OpenAnySurvey(out->read, {item.path});
    if (!read) {
        ArchiveProblem refused{ArchiveProblemKind::SurveyRefused, {}, item.path};
        refused.fileResult = std::move(read);
        out->outcome.Fail(std::move(refused));
        return out;
    }
    Prepare(out->read, std::vector<ArchivePlace>(out->read.m_holes.size(), item.place), *out);
    return out;
}

// Reads, checks and images the files of an import on worker threads, in order of the
// files, while the database work goes on: the workers stay up to a chunk's bytes (or
// two chunks' files) ahead, so a chunk's transaction overlaps the reading of the next
// instead of waiting for it, and memory stays bounded.
class ReadAhead {
public:
    explicit ReadAhead(const std::vector<ImportItem>& files) : files_(files), ready_(files.size()) {
        for (std::size_t w = ReadAheadThreads(); w > 0; --w) workers_.emplace_back([this] { Work(); });
    }
    ~ReadAhead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Whether the file at `index` is read (taking it would not wait).
    bool Ready(std::size_t index) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ready_[index] != nullptr;
    }

    // The file at `index`, once read; files are taken in order.
    std::unique_ptr<PreparedSurvey> Take(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return ready_[index] != nullptr; });
        std::unique_ptr<PreparedSurvey> survey = std::move(ready_[index]);
        taken_ = index + 1;
        aheadBytes_ -= survey->bytes;
        lock.unlock();
        changed_.notify_all();
        return survey;
    }

private:
    void Work() {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] {
                    return stop_ || next_ >= files_.size() ||
                           (next_ < taken_ + 2 * kFilesPerChunk && aheadBytes_ < kBytesPerChunk);
                });
                if (stop_ || next_ >= files_.size()) return;
                index = next_++;
            }
            std::unique_ptr<PreparedSurvey> survey = PrepareFile(files_[index]);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                aheadBytes_ += survey->bytes;
                ready_[index] = std::move(survey);
            }
            changed_.notify_all();
        }
    }

    const std::vector<ImportItem>& files_;
    std::vector<std::unique_ptr<PreparedSurvey>> ready_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;   // the next file a worker takes up
    std::size_t taken_ = 0;  // files handed to the database work
    std::size_t aheadBytes_ = 0;
    bool stop_ = false;
};

}  // namespace

namespace {

// One write transaction of the archive, fed surveys in steps: an import hands each
// step the files read so far, so the database stores them while the next are read.
// Each hole's state is kept for the whole transaction (two files of one chunk for one
// hole make successive revisions); at the commit the holes move on, each only from the
// revision its row held.
class StoreSession {
public:
    StoreSession(ArchiveBackend& backend, const std::string& savedBy, const std::string& comment,
                 const SaveBasis& basis)
        : backend_(backend), savedBy_(Q(savedBy)), comment_(Q(comment)), basis_(basis) {}
    ~StoreSession() {
        if (begun_ && !done_) backend_.db().rollback();
    }
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    bool begun() const { return begun_; }
    // Whether the server ended the transaction to break a deadlock with another writer:
    // nothing of it is stored, and it can be made again.
    bool deadlocked() const { return deadlocked_; }

    bool Add(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result);
    bool Commit(ArchiveResult& result);

private:
    // Each hole this transaction writes: the revision its row holds (as read, locked on
    // PostgreSQL, or as made here) and the latest it gets here. A hole is made with the
    // revisions the step that makes it gives it, so it needs no update at the commit
    // unless a later step gives it more.
    struct HoleState {
        std::int64_t id = 0;
        int read = 0;
        int latest = 0;
    };
    using HoleKey = std::pair<std::int64_t, std::string>;

    bool Begin(ArchiveResult& result);
    bool Fail(const QSqlError& error, ArchiveResult& result) {
        deadlocked_ = deadlocked_ || error.nativeErrorCode() == QLatin1String("40P01");
        result.Fail(backend_.Classify(error));
        return false;
    }
    bool StoreSources(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result);
    bool FindHoles(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result);
    bool Flush(ArchiveResult& result);
    // Whether the hole goes in as no new revision (named by id as unchanged since opened).
    bool Unchanged(const HoleContent& c) const {
        const auto byId = basis_.openedHoles.find(c.hole->id);
        return byId != basis_.openedHoles.end() && byId->second.unchanged;
    }

    ArchiveBackend& backend_;
    QString savedBy_;
    QString comment_;
    const SaveBasis& basis_;
    bool begun_ = false;
    bool done_ = false;
    bool deadlocked_ = false;
    std::int64_t savedAt_ = 0;
    std::map<std::string, std::int64_t> faces_, sources_;
    std::map<HoleKey, std::int64_t> sites_;
    std::map<HoleKey, HoleState> holes_;
    std::map<const HoleContent*, std::int64_t> siteOf_;
    QVariantList rows_;
    int rowCount_ = 0;
};

bool StoreSession::Begin(ArchiveResult& result) {
    if (!SchemaReady(backend_, result)) return false;
    savedAt_ = QDateTime::currentMSecsSinceEpoch();
    if (!backend_.BeginWrite()) return Fail(backend_.db().lastError(), result);
    begun_ = true;
    return true;
}

// The raw records first, many to a statement. Those stored already (another survey of
// the same download, a folder imported again) are looked up by their digest before any
// image is sent: an image the server would only throw away is megabytes on the wire.
bool StoreSession::StoreSources(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result) {
    std::vector<const SourceContent*> missing;
    for (PreparedSurvey* survey : surveys) {
        if (sources_.emplace(survey->source.digest, 0).second) missing.push_back(&survey->source);
    }
    bool ok = false;
    auto lookUp = [&](const std::vector<const SourceContent*>& these) {
        QVariantList digests;
        for (const SourceContent* source : these) digests << Q(source->digest);
        ArchiveRows& found =
            backend_.Run(QStringLiteral("SELECT id, digest FROM sources WHERE digest IN (%1)")
                             .arg(PlaceholderRows(static_cast<int>(these.size()), {QStringLiteral("?")})),
                         digests, ok);
        if (!ok) return Fail(found.lastError(), result);
        while (found.next()) sources_[S(found.value(1))] = found.value(0).toLongLong();
        found.finish();
        return true;
    };
    for (std::size_t from = 0; from < missing.size(); from += kRowsPerStatement) {
        const std::vector<const SourceContent*> batch(
            missing.begin() + static_cast<std::ptrdiff_t>(from),
            missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), from + kRowsPerStatement)));
        if (!lookUp(batch)) return false;
        std::vector<const SourceContent*> unknown;
        for (const SourceContent* source : batch) {
            if (sources_[source->digest] == 0) unknown.push_back(source);
        }
        if (unknown.empty()) continue;
        QVariantList values;
        for (const SourceContent* source : unknown)
            values << Q(source->digest) << source->probeRecords << source->syncRecords << View(source->image);
        ArchiveRows& made = backend_.Run(
            QStringLiteral("INSERT INTO sources (digest, probe_records, sync_records, image) VALUES %1 "
                           "ON CONFLICT (digest) DO NOTHING RETURNING id, digest")
                .arg(PlaceholderRows(static_cast<int>(unknown.size()), {QStringLiteral("?"), QStringLiteral("?"),
                                                                        QStringLiteral("?"), QStringLiteral("?")})),
            values, ok);
        if (!ok) return Fail(made.lastError(), result);
        while (made.next()) sources_[S(made.value(1))] = made.value(0).toLongLong();
        made.finish();
        // Another writer may have stored one since the look-up.
        std::vector<const SourceContent*> raced;
        for (const SourceContent* source : unknown) {
            if (sources_[source->digest] == 0) raced.push_back(source);
        }
        if (!raced.empty() && !lookUp(raced)) return false;
    }
    return true;
}

// The faces and sites, each looked up once, then the holes not met yet in this
// transaction, many to a statement, in one order (two writers locking the same holes
// queue rather than deadlock): new ones are made with the revision they end at here,
// known ones read with their rows locked until the commit on PostgreSQL (SQLite's
// writer already holds the database), so the revision check stands.
bool StoreSession::FindHoles(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result) {
    QSqlError error;
    std::map<HoleKey, int> fresh;  // holes first met here, with the revisions they get
    for (PreparedSurvey* survey : surveys) {
        for (const HoleContent& c : survey->holes) {
            std::int64_t& faceId = faces_[c.place.face];
            if (faceId == 0 && !FindOrMake(backend_, QStringLiteral("faces"), QStringLiteral("mine_id"), 1,
                                           c.place.face, faceId, error))
                return Fail(error, result);
            std::int64_t& siteId = sites_[{faceId, c.place.site}];
            if (siteId == 0 && !FindOrMake(backend_, QStringLiteral("sites"), QStringLiteral("face_id"), faceId,
                                           c.place.site, siteId, error))
                return Fail(error, result);
            siteOf_[&c] = siteId;
            const HoleKey key{siteId, c.name};
            if (holes_.count(key) != 0) continue;
            int& revisions = fresh[key];
            if (!Unchanged(c)) ++revisions;
        }
    }
    std::vector<const std::pair<const HoleKey, int>*> all;
    for (const auto& entry : fresh) all.push_back(&entry);
    bool ok = false;
    auto take = [&](ArchiveRows& q, bool made) {
        while (q.next()) {
            HoleState& hole = holes_[{q.value(1).toLongLong(), S(q.value(2))}];
            hole.id = q.value(0).toLongLong();
            hole.read = q.value(3).toInt();
            hole.latest = made ? 0 : hole.read;
        }
        q.finish();
    };
    for (std::size_t from = 0; from < all.size(); from += kRowsPerStatement) {
        const std::size_t to = std::min(all.size(), from + kRowsPerStatement);
        QVariantList values;
        for (std::size_t i = from; i < to; ++i)
            values << Long(all[i]->first.first) << Q(all[i]->first.second) << all[i]->second;
        ArchiveRows& made = backend_.Run(
            QStringLiteral("INSERT INTO holes (site_id, name, latest_revision) VALUES %1 ON CONFLICT (site_id, name) "
                           "DO NOTHING RETURNING id, site_id, name, latest_revision")
                .arg(PlaceholderRows(static_cast<int>(to - from),
                                     {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")})),
            values, ok);
        if (!ok) return Fail(made.lastError(), result);
        take(made, true);
        QVariantList known;
        int knownCount = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (holes_.count(all[i]->first) != 0) continue;
            known << Long(all[i]->first.first) << Q(all[i]->first.second);
            ++knownCount;
        }
        if (knownCount == 0) continue;
        ArchiveRows& found =
            backend_.Run(QStringLiteral("SELECT id, site_id, name, latest_revision FROM holes WHERE (site_id, name) IN "
                                        "(VALUES %1) ORDER BY id")
                                 .arg(PlaceholderRows(knownCount, {QStringLiteral("?"), QStringLiteral("?")})) +
                             backend_.LockRows(),
                         known, ok);
        if (!ok) return Fail(found.lastError(), result);
        take(found, false);
        for (std::size_t i = from; i < to; ++i) {
            if (holes_.count(all[i]->first) == 0) {
                result.Fail({ArchiveProblemKind::DatabaseError, "hole row missing after insert"});
                return false;
            }
        }
    }
    return true;
}

bool StoreSession::Flush(ArchiveResult& result) {
    if (rowCount_ == 0) return true;
    QStringList cells;
    for (int i = 0; i < kRevisionColumnCount; ++i) cells << QStringLiteral("?");
    bool ok = false;
    ArchiveRows& q = backend_.Run(QStringLiteral("INSERT INTO revisions (%1) VALUES %2")
                                      .arg(QLatin1String(kRevisionColumns), PlaceholderRows(rowCount_, cells)),
                                  rows_, ok);
    rows_.clear();
    rowCount_ = 0;
    return ok || Fail(q.lastError(), result);
}

bool StoreSession::Add(const std::vector<PreparedSurvey*>& surveys, ArchiveResult& result) {
    if (!begun_ && !Begin(result)) return false;
    if (!StoreSources(surveys, result) || !FindHoles(surveys, result)) return false;
    bool ok = false;
    for (PreparedSurvey* survey : surveys) {
        const std::int64_t sourceId = sources_[survey->source.digest];
        for (const HoleContent& c : survey->holes) {
            HoleState& hole = holes_[{siteOf_[&c], c.name}];
            std::optional<int> opened;
            if (const auto byId = basis_.openedHoles.find(c.hole->id); byId != basis_.openedHoles.end()) {
                opened = byId->second.revision;
            } else if (const auto byName = basis_.openedRevisions.find(c.name);
                       byName != basis_.openedRevisions.end()) {
                opened = byName->second;
            }
            if (opened && hole.latest == 0 && *opened != 0) {
                // Opened from a revision this hole never had: not the hole that was opened.
                result.Fail({ArchiveProblemKind::NoSuchRevision, c.name, survey->file, *opened});
                continue;
            }
            if (opened && *opened != hole.latest) {
                ArchiveProblem conflict{ArchiveProblemKind::Conflict, c.name, survey->file};
                conflict.conflict = {c.name, hole.id, *opened, hole.latest, {}, 0};
                ArchiveRows& q = backend_.Run(
                    QStringLiteral("SELECT saved_by, saved_at FROM revisions WHERE hole_id = ? AND revision = ?"),
                    {Long(hole.id), hole.latest}, ok);
                if (ok && q.next()) {
                    conflict.conflict.savedBy = S(q.value(0));
                    conflict.conflict.savedAtMs = q.value(1).toLongLong();
                }
                q.finish();
                result.Fail(std::move(conflict));
                continue;  // every conflicting hole is named; nothing is stored
            }
            if (Unchanged(c)) {
                survey->outcome.saved.push_back({hole.id, c.name, hole.latest});
                continue;
            }
            const int revision = ++hole.latest;
            // A hole is stored only with its parameters (a nameless one is refused).
            const HoleParams& p = c.hole->params();
            // The image as it is: the row is sent before the survey is let go.
            rows_ << Long(hole.id) << revision << savedBy_ << Long(savedAt_) << comment_ << Long(sourceId) << c.epsg
                  << c.method << 1 << static_cast<double>(p.pbLen) << p.e0 << p.n0 << p.d0 << static_cast<double>(p.x0)
                  << static_cast<double>(p.y0) << static_cast<double>(p.z0) << static_cast<double>(p.gi)
                  << static_cast<double>(p.dPos) << static_cast<double>(p.dDip) << c.stations << c.endDepth
                  << View(c.image) << c.quality.flagged << static_cast<int>(c.quality.verdict)
                  << QString::fromUtf8(c.quality.reasons) << QString::fromUtf8(c.quality.findings);
            survey->outcome.saved.push_back({hole.id, c.name, revision});
            if (++rowCount_ == kRowsPerStatement && !Flush(result)) return false;
        }
    }
    return result.ok() && Flush(result);  // a failure rolls the transaction back
}

bool StoreSession::Commit(ArchiveResult& result) {
    if (!begun_) return result.ok();
    // Moves each hole read here on only from the revision read: a writer that got in
    // between (possible only if the lock above were missing) makes this a conflict.
    std::vector<const HoleState*> moved;
    for (const auto& [key, hole] : holes_) {
        if (hole.latest != hole.read) moved.push_back(&hole);
    }
    bool ok = false;
    for (std::size_t from = 0; from < moved.size(); from += kRowsPerStatement) {
        const std::size_t to = std::min(moved.size(), from + kRowsPerStatement);
        QVariantList values;
        for (std::size_t i = from; i < to; ++i) values << Long(moved[i]->id) << moved[i]->latest << moved[i]->read;
        ArchiveRows& q =
            backend_.Run(QStringLiteral("UPDATE holes SET latest_revision = v.column2 FROM (VALUES %1) AS v "
                                        "WHERE holes.id = v.column1 AND holes.latest_revision = v.column3")
                             .arg(PlaceholderRows(static_cast<int>(to - from), {QStringLiteral("CAST(? AS BIGINT)"),
                                                                                QStringLiteral("CAST(? AS INTEGER)"),
                                                                                QStringLiteral("CAST(? AS INTEGER)")})),
                         values, ok);
        if (!ok) return Fail(q.lastError(), result);
        if (q.numRowsAffected() != static_cast<int>(to - from)) {
            result.Fail(ArchiveProblem{ArchiveProblemKind::Conflict});
            return false;
        }
    }
    done_ = true;
    if (!backend_.Commit()) return Fail(backend_.db().lastError(), result);
    return true;
}

}  // namespace

void Archive::Store(const std::vector<PreparedSurvey*>& surveys, const std::string& savedBy, const std::string& comment,
                    const SaveBasis& basis, ArchiveResult& result) {
    StoreSession session(*backend_, savedBy, comment, basis);
    if (session.Add(surveys, result)) (void)session.Commit(result);
}

SaveOutcome Archive::Save(const SurveyStore& store, const ArchivePlace& place, const std::string& savedBy,
                          const std::string& comment, const SaveBasis& basis, const std::string& file) {
    return SaveToPlaces(store, std::vector<ArchivePlace>(store.m_holes.size(), place), savedBy, comment, basis, file);
}

SaveOutcome Archive::SaveToPlaces(const SurveyStore& store, const std::vector<ArchivePlace>& holePlaces,
                                  const std::string& savedBy, const std::string& comment, const SaveBasis& basis,
                                  const std::string& file) {
    PreparedSurvey survey;
    survey.file = file;
    if (holePlaces.size() != store.m_holes.size()) {
        survey.outcome.Fail({ArchiveProblemKind::NoHoles, {}, file});
        return survey.outcome;
    }
    Prepare(store, holePlaces, survey);
    if (!survey.outcome) return survey.outcome;
    Store({&survey}, savedBy, comment, basis, survey.outcome);
    if (!survey.outcome) survey.outcome.saved.clear();
    return survey.outcome;
}

SaveOutcome Archive::ImportFile(const std::string& path, const ArchivePlace& place, const std::string& savedBy,
                                const std::string& comment) {
    std::unique_ptr<PreparedSurvey> survey = PrepareFile({path, place});
    if (!survey->outcome) return survey->outcome;
    Store({survey.get()}, savedBy, comment, {}, survey->outcome);
    if (!survey->outcome) survey->outcome.saved.clear();
    return survey->outcome;
}

ImportOutcome Archive::ImportFiles(const std::vector<ImportItem>& files, const std::string& savedBy,
                                   const std::string& comment, const ImportProgress& progress) {
    ImportOutcome out;
    out.files.resize(files.size());
    const SaveBasis onTop;  // an import goes on top of whatever is latest
    ReadAhead ahead(files);
    // The chunk in progress: the files of its transaction, those up to `sent` stored in
    // it already.
    std::vector<std::unique_ptr<PreparedSurvey>> chunk;
    std::vector<std::size_t> chunkFiles;
    std::size_t chunkBytes = 0, sent = 0, sentBytes = 0;
    std::unique_ptr<StoreSession> session;
    ArchiveResult stored;
    auto send = [&] {
        if (!stored) return false;
        if (sent == chunk.size()) return true;
        if (!session) session = std::make_unique<StoreSession>(*backend_, savedBy, comment, onTop);
        std::vector<PreparedSurvey*> step;
        for (std::size_t k = sent; k < chunk.size(); ++k) step.push_back(chunk[k].get());
        sent = chunk.size();
        sentBytes = chunkBytes;
        return session->Add(step, stored);
    };
    // Commits the chunk, or refuses every file of it.
    auto finish = [&] {
        if (chunk.empty()) return true;
        if (send()) (void)session->Commit(stored);
        if (!stored && session && session->deadlocked()) {
            // Another writer locked holes this chunk's later steps wanted: the server broke
            // the deadlock by ending this transaction. Stored again in one step, every
            // hole is locked in the one order all writers use.
            session.reset();
            stored = {};
            std::vector<PreparedSurvey*> all;
            for (auto& survey : chunk) {
                survey->outcome.saved.clear();
                all.push_back(survey.get());
            }
            StoreSession again(*backend_, savedBy, comment, onTop);
            if (again.Add(all, stored)) (void)again.Commit(stored);
        }
        session.reset();
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            SaveOutcome& file = out.files[chunkFiles[i]];
            file = std::move(chunk[i]->outcome);
            if (stored) {
                ++out.imported;
                continue;
            }
            file.saved.clear();
            for (const ArchiveProblem& p : stored.problems) {
                ArchiveProblem mine = p;
                mine.file = files[chunkFiles[i]].path;
                file.Fail(std::move(mine));
            }
        }
        const bool ok = stored.ok();
        if (!ok)
            for (const ArchiveProblem& p : stored.problems) out.Fail(p);
        chunk.clear();
        chunkFiles.clear();
        chunkBytes = sent = sentBytes = 0;
        stored = {};
        return ok;
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::unique_ptr<PreparedSurvey> survey = ahead.Take(i);
        if (!survey->outcome) {
            out.files[i] = std::move(survey->outcome);
            for (const ArchiveProblem& p : out.files[i].problems) out.Fail(p);
        } else {
            chunkBytes += survey->bytes;
            chunk.push_back(std::move(survey));
            chunkFiles.push_back(i);
        }
        const bool last = i + 1 == files.size();
        if (chunk.size() >= kFilesPerChunk || chunkBytes >= kBytesPerChunk || last) {
            if (!finish()) break;
        } else if (chunkBytes - sentBytes >= kBytesPerStep ||
                   (chunk.size() - sent >= kFilesPerStep && !ahead.Ready(i + 1))) {
            // The files read so far go to the chunk's transaction while the next are read.
            if (!send()) {
                (void)finish();
                break;
            }
        }
        if (progress && !last && !progress(static_cast<int>(i + 1), static_cast<int>(files.size()))) {
            out.cancelled = true;
            (void)finish();
            break;
        }
    }
    return out;
}

namespace {

const char kHoleColumns[] =
    "SELECT h.id, h.name, f.name, f.id, s.name, s.id, r.revision, r.saved_by, r.saved_at, r.stations, r.end_depth, "
    "r.flagged_stations, r.verdict, r.verdict_reasons FROM holes h JOIN sites s ON s.id = h.site_id JOIN faces f ON "
    "f.id = s.face_id "
    "JOIN revisions r ON r.hole_id = h.id ";

ArchivedHole HoleFromRow(const ArchiveRows& q) {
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
    const int verdict = q.value(12).toInt();
    h.verdict = verdict == 1 ? ArchiveVerdict::Pass : verdict == 2 ? ArchiveVerdict::Fail : ArchiveVerdict::NotJudged;
    h.reasons = ParseReasons(q.value(13).toByteArray());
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
    if (query.verdict) {
        sql += QStringLiteral(" AND r.verdict = ?");
        values << static_cast<int>(*query.verdict);
    }
    if (query.savedToMs != 0) {
        sql += QStringLiteral(" AND r.saved_at < ?");
        values << QVariant::fromValue<qlonglong>(query.savedToMs);
    }
    bool ok = false;
    ArchiveRows& q = backend_->Run(sql, values, ok);
    if (!ok) {
        outcome.Fail(backend_->Classify(q.lastError()));
        return outcome;
    }
    while (q.next()) outcome.holes.push_back(HoleFromRow(q));
    q.finish();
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
    if (!HasSchemaTable(*backend_)) {
        outcome.Fail({ArchiveProblemKind::NotInitialized});
        return outcome;
    }
    // The schema version, the revisions and the raw records they came from, asked for
    // together: one round trip, and each image is decoded as it arrives.
    const QString chosen =
        (revision == 0 ? QStringLiteral("AND r.revision = h.latest_revision") : QStringLiteral("AND r.revision = ?")) +
        QStringLiteral(" WHERE ") + Q(where);
    const QString revisions = QString::fromLatin1(kHoleColumns)
                                  .replace(QLatin1String("r.verdict_reasons "),
                                           QLatin1String("r.verdict_reasons, r.image, r.source_id, r.findings ")) +
                              chosen + QStringLiteral(" ORDER BY s.id, h.id");
    const QString rawRecords =
        QStringLiteral(
            "SELECT id, image FROM sources WHERE id IN (SELECT r.source_id FROM holes h JOIN sites s ON s.id = "
            "h.site_id JOIN revisions r ON r.hole_id = h.id ") +
        chosen + QLatin1Char(')');
    QVariantList values;
    if (revision != 0) values << revision;
    for (std::int64_t key : keys) values << Long(key);
    int version = 0;
    std::vector<std::int64_t> sources;        // in the order the holes name them
    std::map<std::int64_t, SurveyImage> raw;  // by id, as they arrived
    auto row = [&](std::size_t statement, const ArchiveRows& q) {
        if (statement == 0) {
            version = q.value(0).toString().toInt();
            return true;
        }
        if (version != kArchiveSchemaVersion) return false;
        if (statement == 2) {
            const QByteArray image = q.value(1).toByteArray();
            raw[q.value(0).toLongLong()] = ParseStoredImage(image);
            return true;
        }
        outcome.holes.push_back(HoleFromRow(q));
        const QByteArray image = q.value(14).toByteArray();
        const std::int64_t sourceId = q.value(15).toLongLong();
        outcome.holes.back().findings = ParseFindings(q.value(16).toByteArray());
        SurveyImage hole = ParseStoredImage(image);
        if (hole.status != ImageStatus::Ok || hole.holes.size() != 1) {
            outcome.Fail({ArchiveProblemKind::DamagedRevision, outcome.holes.back().name});
            return false;
        }
        if (outcome.holes.size() == 1) outcome.store.m_settings = hole.settings;
        SettleParameterTable(hole);
        // The image keeps the file's 12 units of a name; the archive knows it whole.
        const std::u16string fullName = Utf8ToUtf16(outcome.holes.back().name);
        if (hole.holes[0].name == StoredName(fullName)) hole.holes[0].name = fullName;
        outcome.store.m_holes.push_back(std::move(hole.holes[0]));
        // The positions come again from the exact collars, as a survey file's reopen has
        // them (its trajectory pass over holes it brought), a hole at a time: each stands
        // alone, so this one is computed while the server is still sending the next.
        ComputeHoleTrajectory(outcome.store.m_holes.back(), outcome.store.m_settings);
        if (std::find(sources.begin(), sources.end(), sourceId) == sources.end()) sources.push_back(sourceId);
        return true;
    };
    QSqlError error;
    const bool ran =
        backend_->RunAll({{SchemaVersionStatement(), {}}, {revisions, values}, {rawRecords, values}}, row, error);
    if (!outcome) return outcome;
    if (!ran || version != kArchiveSchemaVersion) {
        // An archive of another schema version fails by its version, not by a column
        // this program's statements expected.
        const int known = ran ? version : ReadSchemaVersion(*backend_, outcome);
        if (outcome && SchemaUsable(known, outcome) && !ran) outcome.Fail(backend_->Classify(error));
        if (!outcome) {
            outcome.holes.clear();
            return outcome;
        }
    }
    // Each revision's image numbered its one hole on its own: together they get ids
    // that tell them apart.
    outcome.store.AdoptHoleIds(0);
    bool ok = false;
    for (std::int64_t sourceId : sources) {
        auto found = raw.find(sourceId);
        if (found == raw.end()) {
            // Saved between the statements (each reads what is committed when it starts).
            ArchiveRows& read =
                backend_->Run(QStringLiteral("SELECT image FROM sources WHERE id = ?"), {Long(sourceId)}, ok);
            if (!ok || !read.next()) {
                outcome.Fail(backend_->Classify(read.lastError()));
                return outcome;
            }
            const QByteArray image = read.value(0).toByteArray();
            found = raw.emplace(sourceId, ParseStoredImage(image)).first;
            read.finish();
        }
        SurveyImage& records = found->second;
        if (records.status != ImageStatus::Ok) {
            outcome.Fail({ArchiveProblemKind::DamagedRevision, outcome.holes.front().name});
            return outcome;
        }
        auto append = [](auto& to, auto& from) {
            if (to.empty()) {
                to = std::move(from);
            } else {
                to.insert(to.end(), from.begin(), from.end());
            }
        };
        append(outcome.store.m_probeRecords, records.probeRecords);
        append(outcome.store.m_syncRecords, records.syncRecords);
    }
    // Records from several surveys follow on as a merge numbers them.
    if (sources.size() > 1) RenumberSyncHoles(outcome.store.m_syncRecords);
    return outcome;
}

RevisionChanges CompareRevisions(const SurveyStore& earlier, const SurveyStore& later) {
    RevisionChanges changes;
    changes.settingsChanged = !(earlier.m_settings == later.m_settings);
    const HoleSurvey empty;
    const HoleSurvey& a = earlier.m_holes.empty() ? empty : earlier.m_holes[0];
    const HoleSurvey& b = later.m_holes.empty() ? empty : later.m_holes[0];
    const HoleParams& pa = a.params();
    const HoleParams& pb = b.params();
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
