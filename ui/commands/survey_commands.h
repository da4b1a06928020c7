#pragma once
// Every edit of the survey as one undoable step on the document's stack. A step
// changes the model, runs the pipeline once with what happened, and sends one change
// notice naming what changed; the unsaved mark follows the stack.
//
// Undo and redo are exact: a step keeps the parts of the store it changes as they
// were and as they became (for the holes, only the holes that came out different),
// and puts them back byte for byte, so the survey file written after an undo is the
// file written before the step. Nothing is computed again on undo or redo.

#include <QString>
#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/records.h"
#include "core/survey_pipeline.h"
#include "ui/commands/change_notice.h"

class SurveyDocument;

// A step made of an edit function: the general form every command below takes.
class SurveyEditCommand : public QUndoCommand {
public:
    // The parts of the store besides the holes that the edit may change. The holes'
    // parameters go with the holes; kWaitingParams are the entries no hole has yet.
    enum Part : unsigned { kProbeRecords = 1, kSyncRecords = 2, kWaitingParams = 4, kSettings = 8 };
    // Changes the store; false when there is nothing to change (the step is dropped).
    using Edit = std::function<bool(sondara::SurveyStore&)>;

    struct Spec {
        QString text;                                 // the step's name in the edit menu
        unsigned parts = 0;                           // Part bits
        unsigned kinds = 0;                           // SurveyChangeNotice::Kind bits named always
        std::optional<sondara::SurveyChange> change;  // the pipeline run after the edit
        std::optional<SurveyChangeNotice::Cell> cell;
    };

    SurveyEditCommand(SurveyDocument& document, Spec spec, Edit edit);

    void redo() override;
    void undo() override;

    unsigned parts() const { return spec_.parts; }
    // What the step's last redo or undo told the views.
    const SurveyChangeNotice& notice() const { return notice_; }

private:
    struct Parts {
        std::vector<sondara::ProbeRecord> probe;
        std::vector<sondara::SyncRecord> sync;
        std::vector<sondara::HoleParams> waiting;
        sondara::SurveySettings settings;
    };
    Parts Take() const;
    void Put(const Parts& parts);
    bool SameParts(const Parts& a, const Parts& b) const;
    void Restore(const Parts& parts, const std::vector<sondara::HoleSurvey>& holes, bool undoing);

    SurveyDocument& document_;
    Spec spec_;
    Edit edit_;
    bool done_ = false;
    Parts before_, after_;
    // All holes when their number changed, otherwise the holes at changed_ only.
    bool allHoles_ = false;
    std::vector<int> changed_;
    std::vector<sondara::HoleSurvey> holesBefore_, holesAfter_;
    SurveyChangeNotice notice_;
};

// A step whose change was made outside the stack while it ran (an instrument download
// writes records as they arrive): it keeps the whole store as it was before and as it
// is now.
class SurveyReplaceCommand : public QUndoCommand {
public:
    SurveyReplaceCommand(SurveyDocument& document, const QString& text, sondara::SurveyStore before);
    void redo() override;
    void undo() override;

private:
    SurveyDocument& document_;
    sondara::SurveyStore before_, after_;
    bool done_ = false;
};

namespace survey_commands {

// The record field a survey table column edits, or null.
float* RecordField(sondara::ProbeRecord& record, int column);

// The check box of record `record` of hole `hole` set or cleared; the bit takes effect
// at the next depth or trajectory pass.
QUndoCommand* CheckStation(SurveyDocument& document, int hole, int record, bool checked);
// A value typed into table column `column`; a depth becomes a hand-set depth.
QUndoCommand* CorrectValue(SurveyDocument& document, int hole, int record, int column, float value,
                           const QString& typed);
// The stratum mark (none, coal, rock) of a station set by hand; no pass uses it.
QUndoCommand* SetMark(SurveyDocument& document, int hole, int record, std::int32_t mark);
// The hand-set depth given back to the depth pass.
QUndoCommand* ClearHandDepth(SurveyDocument& document, int hole, int record);

// The hole parameter editor's save: the parameter table (entry i for hole i, the rest
// waiting for holes) and the survey settings it edits.
QUndoCommand* SaveHoleParams(SurveyDocument& document, std::vector<sondara::HoleParams> params,
                             sondara::CoordinateSystem system, sondara::TrajectoryMethod method);
// "验收与抽采设置": the acceptance limits and the drainage setup with its control area.
QUndoCommand* SetAcceptance(SurveyDocument& document, sondara::AcceptanceRules rules, sondara::DrainageSetup drainage);
// "测量信息": the mine, drill site and instrument the survey's papers are headed with.
QUndoCommand* SetLabels(SurveyDocument& document, sondara::SurveyLabels labels);
// A correction of the synchronizer records (the edit rebuilds the holes itself).
QUndoCommand* CorrectSync(SurveyDocument& document, const QString& text, SurveyEditCommand::Edit edit);
// "轨迹计算": the depth and trajectory passes over every hole. A survey they leave as
// it was makes no step.
QUndoCommand* ComputeTrajectories(SurveyDocument& document);
// The sampled-records display: the depth pass over every hole.
QUndoCommand* ComputeSampledDepths(SurveyDocument& document);
// An instrument download into the open survey, ended: the store as it was before it.
QUndoCommand* Download(SurveyDocument& document, sondara::SurveyStore before);

}  // namespace survey_commands
