/*
 * Turns one computed hole into what the archive stores beside its image, per-station quality
 * findings and an acceptance verdict as compact JSON arrays, and reads those arrays back.
 * AssessHole writes the inner-array layouts that ParseFindings and ParseReasons read by position,
 * so both sides must keep the same element order.
 */
#include "revision_quality.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "core/vector_state.h"

namespace sondara {

RevisionQuality AssessHole(const SurveyStore& one) {
    ClearUpperVectorState();
    RevisionQuality q;
    // The findings are per station: the comparison of trajectory methods, a second
    // trajectory pass, is not kept.
    QualityOptions options;
    options.compareMethods = false;
    const QualityReport report = CheckSurveyQuality(one, options);
    // Only the first hole of the report is read; an empty report leaves flagged at 0 and findings
    // empty.
    if (!report.holes.empty()) {
        q.flagged = report.holes[0].flagged;
        QJsonArray findings;
        for (const StationQuality& s : report.holes[0].stations) {
            // Unflagged stations are dropped, so a clean hole stores an empty findings string
            // rather than "[]".
            if (s.flags == 0) continue;
            findings.append(QJsonArray{s.station, s.record, static_cast<qint64>(s.flags),
                                       s.dogleg ? QJsonValue(*s.dogleg) : QJsonValue()});
        }
        if (!findings.isEmpty()) q.findings = QJsonDocument(findings).toJson(QJsonDocument::Compact);
    }
    const AcceptanceRules& rules = one.m_settings.acceptance;
    // With no rules or no hole, the verdict stays NotJudged and reasons stay empty.
    if (!rules.Empty() && !one.m_holes.empty()) {
        const HoleVerdict verdict = JudgeHole(one.m_holes[0], rules);
        q.verdict = verdict.pass ? ArchiveVerdict::Pass : ArchiveVerdict::Fail;
        QJsonArray reasons;
        for (const AcceptanceReason& r : verdict.reasons)
            reasons.append(QJsonArray{static_cast<int>(r.fault), r.measure, r.limit});
        if (!reasons.isEmpty()) q.reasons = QJsonDocument(reasons).toJson(QJsonDocument::Compact);
    }
    return q;
}

QByteArray SourceDigest(const QByteArray& image) {
    return QCryptographicHash::hash(image, QCryptographicHash::Blake2b_256).toHex();
}

std::vector<AcceptanceReason> ParseReasons(const QByteArray& json) {
    std::vector<AcceptanceReason> reasons;
    if (json.isEmpty()) return reasons;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonArray a = v.toArray();
        // A missing or non-numeric fault reads as -1, which the range check below drops.
        const int fault = a.at(0).toInt(-1);
        // A fault this program does not know (a newer writer's) is left out, not guessed.
        if (fault < 0 || fault > static_cast<int>(AcceptanceFault::CollarAzimuth)) continue;
        reasons.push_back({static_cast<AcceptanceFault>(fault), a.at(1).toDouble(), a.at(2).toDouble()});
    }
    return reasons;
}

std::vector<StationQuality> ParseFindings(const QByteArray& json) {
    std::vector<StationQuality> findings;
    if (json.isEmpty()) return findings;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonArray a = v.toArray();
        StationQuality s;
        s.station = a.at(0).toInt();
        s.record = a.at(1).toInt();
        s.flags = static_cast<unsigned>(a.at(2).toInteger());
        // A stored null dogleg leaves s.dogleg unset rather than zero.
        if (a.at(3).isDouble()) s.dogleg = a.at(3).toDouble();
        findings.push_back(s);
    }
    return findings;
}

}  // namespace sondara
