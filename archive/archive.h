#pragma once
// The mine's survey archive: working faces, their drill sites and holes, and every
// hole's revisions. A revision is never changed: a correction is a new revision, and
// saving on top of a revision that is no longer the latest is refused as a conflict.
//
// One interface over two databases: SQLite (embedded, the default, a file in the
// user's data folder) and PostgreSQL (one server shared by a mine's offices), both
// through Qt SQL. Nothing here talks to the user: every outcome carries problem
// kinds, worded by ui/ or sondara-cli. docs/archive.md describes the schema.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <functional>
#include <optional>

#include "core/acceptance.h"
#include "core/quality/survey_quality.h"
#include "core/records.h"
#include "io/file_result.h"

namespace sondara {

enum class ArchiveProblemKind {
    BadUrl,             // detail: the location as given
    DriverMissing,      // detail: the Qt SQL driver that is not installed
    Unreachable,        // detail: the server's or the driver's own text
    WrongPassword,      // detail: the user name
    NoDatabase,         // detail: the database (PostgreSQL) or the file (SQLite) that cannot be opened
    NotInitialized,     // the database holds no archive yet (init makes one)
    SchemaTooNew,       // number: the archive's schema version, newer than this program knows
    ConnectionLost,     // detail: the server's text; nothing of the command was stored
    DatabaseError,      // detail: the database's text
    DamagedRevision,    // detail: the hole's name; its stored image does not read back
    NoSuchHole,         // detail: the ID as given
    NoSuchSite,         // detail: the ID as given
    NoSuchRevision,     // detail: the hole's ID, number: the revision asked for
    Conflict,           // conflict: the hole was saved by someone else since it was opened
    UnnamedHole,        // file, number: the hole (from 1) has no name to be found by
    DuplicateHoleName,  // file, detail: two holes of one survey share this name
    NoHoles,            // file: the survey has no holes to store
    SurveyRefused,      // file, fileResult: the survey file could not be read
};

// A save refused because the hole moved on since the survey was opened.
struct ArchiveConflict {
    std::string hole;  // the hole's name
    std::int64_t holeId = 0;
    int openedRevision = 0;      // the revision the save was made on top of
    int latestRevision = 0;      // the revision that is there now
    std::string savedBy;         // who saved the latest revision
    std::int64_t savedAtMs = 0;  // and when (milliseconds since 1970, UTC)
};

struct ArchiveProblem {
    ArchiveProblemKind kind;
    std::string detail;
    std::string file;
    std::int64_t number = 0;
    ArchiveConflict conflict;
    FileResult fileResult;

    ArchiveProblem(ArchiveProblemKind kind_, std::string detail_ = {}, std::string file_ = {}, std::int64_t number_ = 0)
        : kind(kind_), detail(std::move(detail_)), file(std::move(file_)), number(number_) {}
};

struct [[nodiscard]] ArchiveResult {
    bool failed = false;
    std::vector<ArchiveProblem> problems;

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    void Fail(ArchiveProblem p) {
        failed = true;
        problems.push_back(std::move(p));
    }
    bool Has(ArchiveProblemKind kind) const {
        for (const ArchiveProblem& p : problems) {
            if (p.kind == kind) return true;
        }
        return false;
    }
};

// Where a survey's holes go: the working face and the drill site within it.
struct ArchivePlace {
    std::string face;
    std::string site;
};

// A revision's acceptance verdict, as stored: judged against the survey's own rules
// when it has any.
enum class ArchiveVerdict {
    NotJudged = 0,  // the survey has no acceptance rules (未验收)
    Pass = 1,       // 合格
    Fail = 2,       // 不合格: the reasons say which limits
};

// One hole as a list or search shows it, with its latest revision.
struct ArchivedHole {
    std::int64_t id = 0;
    std::string name;
    std::string face;
    std::int64_t faceId = 0;
    std::string site;
    std::int64_t siteId = 0;
    int revision = 0;
    std::string savedBy;
    std::int64_t savedAtMs = 0;
    int stations = 0;
    double endDepth = 0;
    int flaggedStations = -1;  // stations the quality checks flagged; -1: saved before they were kept
    ArchiveVerdict verdict = ArchiveVerdict::NotJudged;
    std::vector<AcceptanceReason> reasons;  // the limits a failed hole broke
    // The quality checks' findings about the revision's stations (filled when opened,
    // not by a list): every flagged station with its flags and dogleg.
    std::vector<StationQuality> findings;
};

struct ArchiveRevision {
    int revision = 0;
    std::string savedBy;
    std::int64_t savedAtMs = 0;
    std::string comment;
};

struct SavedRevision {
    std::int64_t holeId = 0;
    std::string name;
    int revision = 0;
};

// What to look for; empty fields match everything.
struct HoleQuery {
    std::string nameContains;               // a part of the hole's name
    std::string site;                       // the drill site's name, exactly
    std::string face;                       // the working face's name, exactly
    std::int64_t savedFromMs = 0;           // latest revision saved at or after (0: any)
    std::int64_t savedToMs = 0;             // and before (0: any)
    bool flaggedOnly = false;               // only holes whose latest revision has flagged stations
    std::optional<ArchiveVerdict> verdict;  // only holes whose latest revision has this verdict
};

struct [[nodiscard]] SaveOutcome : ArchiveResult {
    std::vector<SavedRevision> saved;  // one per hole, in the survey's order
};

struct [[nodiscard]] ListOutcome : ArchiveResult {
    std::vector<ArchivedHole> holes;  // by face, site and name
};

struct [[nodiscard]] HistoryOutcome : ArchiveResult {
    std::vector<ArchiveRevision> revisions;  // oldest first
};

// What was opened: the survey and, per hole in its order, where it came from (the
// revisions a later save is checked against).
struct [[nodiscard]] OpenOutcome : ArchiveResult {
    SurveyStore store;
    std::vector<ArchivedHole> holes;
};

// One file of an import and where its holes go.
struct ImportItem {
    std::string path;
    ArchivePlace place;
};

// An import of many files: one outcome per file, in their order. Files are stored in
// chunks, each chunk in one transaction (every hole of every file in it, or none).
struct [[nodiscard]] ImportOutcome : ArchiveResult {
    std::vector<SaveOutcome> files;  // one per file given (empty outcomes for files not reached)
    int imported = 0;                // files stored
    bool cancelled = false;
};

// Told how many files are stored so far (and the file being read next); returns false
// to stop: the chunk in progress is still stored whole, nothing after it.
using ImportProgress = std::function<bool(int done, int total)>;

// How a save treats a hole that is archived already.
struct SaveBasis {
    // By hole name: the revision the survey was opened from. A hole named here whose
    // latest revision is another one is a conflict; a hole not named here goes on
    // top of whatever is latest (an import).
    std::map<std::string, int> openedRevisions;
    // By the hole's id in the survey, which a name cannot be (two drill sites may both
    // have a "1号孔"): the revision it was opened from, checked as above and before
    // its name. A hole unchanged since is checked but stored as no new revision; the
    // save reports it at the revision it has.
    struct Opened {
        int revision = 0;
        bool unchanged = false;
    };
    std::map<HoleId, Opened> openedHoles;
};

// The current schema version; Initialize brings an older archive up to it.
inline constexpr int kArchiveSchemaVersion = 3;

class ArchiveBackend;
struct PreparedSurvey;

class Archive {
public:
    // Connects to `location`: "sqlite:PATH", "postgresql://USER[:PASSWORD]@HOST:PORT/DB",
    // or empty for the default SQLite archive (DefaultArchivePath()). A password left
    // out comes from PGPASSWORD or ~/.pgpass, as libpq reads them. Returns null with
    // the problem in `result` when the location is malformed or cannot be reached.
    static std::unique_ptr<Archive> Connect(const std::string& location, ArchiveResult& result);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Creates the schema, or migrates an older one, in one transaction.
    ArchiveResult Initialize();

    // Stores every hole of `store` as a new revision in `place`, each hole found by its
    // name within the site, all of them in one transaction (every hole or none).
    // `file` names the survey for problems only.
    SaveOutcome Save(const SurveyStore& store, const ArchivePlace& place, const std::string& savedBy,
                     const std::string& comment, const SaveBasis& basis = {}, const std::string& file = {});

    // Stores each hole in its own place (`holePlaces`, one per hole of `store`, in its
    // order): a survey opened from several drill sites goes back to them in one
    // transaction, every hole checked against `basis`, all of them or none.
    SaveOutcome SaveToPlaces(const SurveyStore& store, const std::vector<ArchivePlace>& holePlaces,
                             const std::string& savedBy, const std::string& comment, const SaveBasis& basis = {},
                             const std::string& file = {});

    // Reads a survey file (.bhx or .json) and stores it as Save does.
    SaveOutcome ImportFile(const std::string& path, const ArchivePlace& place, const std::string& savedBy,
                           const std::string& comment);

    // Reads and stores many files (a folder), reading ahead of the database work. A file
    // that cannot be read is refused alone; a database failure refuses its whole chunk
    // and stops the import.
    ImportOutcome ImportFiles(const std::vector<ImportItem>& files, const std::string& savedBy,
                              const std::string& comment, const ImportProgress& progress = {});

    ListOutcome List(const HoleQuery& query);
    HistoryOutcome History(std::int64_t holeId);

    // One hole at its latest revision (revision 0) or the one named; every hole of a
    // drill site or of a working face at their latest revisions. The store is as an
    // open of the same holes from a survey file leaves it.
    OpenOutcome OpenHole(std::int64_t holeId, int revision = 0);
    OpenOutcome OpenSite(std::int64_t siteId);
    OpenOutcome OpenFace(std::int64_t faceId);

    // The schema version the archive has (0: none yet).
    int SchemaVersion(ArchiveResult& result);

    // The back end's name: "sqlite" or "postgresql".
    std::string Kind() const;

private:
    explicit Archive(std::unique_ptr<ArchiveBackend> backend);
    // Stores prepared surveys in one transaction: all of them or none.
    void Store(const std::vector<PreparedSurvey*>& surveys, const std::string& savedBy, const std::string& comment,
               const SaveBasis& basis, ArchiveResult& result);
    OpenOutcome OpenRevisions(const std::string& where, const std::vector<std::int64_t>& keys, int revision);
    std::unique_ptr<ArchiveBackend> backend_;
};

// The default SQLite archive: $XDG_DATA_HOME/sondara/archive.sqlite (by default
// ~/.local/share/sondara/archive.sqlite).
std::string DefaultArchivePath();

// What changed from one revision of a hole to another.
struct RevisionChanges {
    std::vector<std::string> parameters;  // the names of parameters that differ ("pbLen", "e0", "gi", ...)
    bool settingsChanged = false;         // coordinate system or trajectory method
    int stationsAdded = 0;                // stations in the later revision beyond the earlier's
    int stationsRemoved = 0;
    std::vector<int> depthsChanged;  // station numbers (from 0) whose depth differs
    double clockOffsetSeconds = 0;   // how far the synchronizer times moved (median)
    bool rawRecordsChanged = false;  // the probe or synchronizer records differ
};

// Compares two opened revisions of one hole (each a store of that hole alone, as
// OpenHole gives it).
RevisionChanges CompareRevisions(const SurveyStore& earlier, const SurveyStore& later);

}  // namespace sondara
