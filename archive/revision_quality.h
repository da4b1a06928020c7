#pragma once
// What the archive keeps of a revision's checks beside its image: the stations the
// quality checks flag and the acceptance verdict with its reasons, as searchable
// columns and compact JSON. A save and the schema step that fills older revisions
// judge alike, from the hole alone with its survey's settings.

#include <QByteArray>
#include <string>
#include <vector>

#include "archive.h"

namespace sondara {

struct RevisionQuality {
    int flagged = 0;
    ArchiveVerdict verdict = ArchiveVerdict::NotJudged;
    QByteArray reasons;   // JSON: [[fault, measure, limit], ...], empty when none
    QByteArray findings;  // JSON: [[station, record, flags, dogleg or null], ...], empty when none
};

// `one`: one computed hole with its parameters and the survey's settings. The per-
// station checks look at the hole only, so raw records are not needed.
RevisionQuality AssessHole(const SurveyStore& one);

// The digest a raw-record image is found again by: BLAKE2b-256 in hex (schema 3; SHA-256
// before, four times slower here and the larger part of an import's own work).
QByteArray SourceDigest(const QByteArray& image);

std::vector<AcceptanceReason> ParseReasons(const QByteArray& json);
std::vector<StationQuality> ParseFindings(const QByteArray& json);

}  // namespace sondara
