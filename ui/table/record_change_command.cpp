/*
 * Builds and replays undoable hand changes to one record of a hole. Each factory reads the
 * record's present flag, field value or mark into a before State and pairs it with the after State
 * the change wants. Undo and redo both go through Apply, which finds the record again by position,
 * checks it is still the same sample, writes the State, runs its recompute and notifies the
 * document.
 */
#include "ui/table/record_change_command.h"

#include <QCoreApplication>
#include <cstring>

#include "ui/common/document.h"
#include "ui/table/survey_table_model.h"

using sondara::ProbeRecord;
using sondara::SurveyChange;

// Maps a table column to the float it edits inside the record. Every other column gets null,
// including the -1 that Check passes, and Apply then leaves the values alone.
float* RecordChangeCommand::Field(ProbeRecord& r, int column) {
    switch (column) {
        case SurveyTableModel::kDepthColumn:
            return &r.depth;
        case SurveyTableModel::kAziColumn:
            return &r.azi;
        case SurveyTableModel::kIncColumn:
            return &r.inc;
        case SurveyTableModel::kDipColumn:
            return &r.DIP;
        case SurveyTableModel::kGtColumn:
            return &r.GT;
        case SurveyTableModel::kMtColumn:
            return &r.MT;
        case SurveyTableModel::kTmpColumn:
            return &r.tmp;
        default:
            return nullptr;
    }
}

namespace {

// The names of the steps in the undo list.
struct RecordChangeTexts {
    Q_DECLARE_TR_FUNCTIONS(RecordChangeTexts)
};

// There are no bounds checks here, so the factories need hole and record to be in range when they
// build a step.
ProbeRecord& RecordAt(SurveyDocument& document, int hole, int record) {
    return document.store().m_holes[std::size_t(hole)].records[std::size_t(record)];
}

}  // namespace

// idx_ and time_ are read now, while the record is known to be the right one, so Target can later
// tell whether the same sample still sits at this place.
RecordChangeCommand::RecordChangeCommand(SurveyDocument& document, int hole, int record, int column, State before,
                                         State after, const QString& text)
    : QUndoCommand(text),
      document_(document),
      hole_(hole),
      record_(record),
      column_(column),
      idx_(RecordAt(document, hole, record).idx),
      time_(RecordAt(document, hole, record).time.dt),
      before_(std::move(before)),
      after_(std::move(after)) {}

RecordChangeCommand* RecordChangeCommand::Check(SurveyDocument& document, int hole, int record, bool checked) {
    const std::int32_t flag = RecordAt(document, hole, record).flag;
    // Only the station bit changes and the other bits are kept. For example, flag 0 checked gives
    // kStation alone, and unchecking that gives back 0.
    const std::int32_t next = checked ? (flag | sondara::kStation) : (flag & ~sondara::kStation);
    // The bit takes effect at the next depth or trajectory pass, in both directions.
    return new RecordChangeCommand(document, hole, record, -1, {flag, {}, {}, {}, {}}, {next, {}, {}, {}, {}},
                                   checked ? RecordChangeTexts::tr("勾选测点") : RecordChangeTexts::tr("取消测点"));
}

RecordChangeCommand* RecordChangeCommand::Correct(SurveyDocument& document, int hole, int record, int column,
                                                  float value, const QString& typed) {
    ProbeRecord& r = RecordAt(document, hole, record);
    const float* field = Field(r, column);
    // A typed depth also sets kHandDepth so the depth pass keeps it. The before State holds the
    // old flag and value and recomputes too, so undo restores the computed survey. Having no typed
    // text, it also clears the cell's typed text.
    const std::int32_t next = column == SurveyTableModel::kDepthColumn ? (r.flag | sondara::kHandDepth) : r.flag;
    return new RecordChangeCommand(
        document, hole, record, column, {r.flag, *field, SurveyChange::StationCorrected, {}, {}},
        {next, value, SurveyChange::StationCorrected, typed, {}}, RecordChangeTexts::tr("修改数据"));
}

RecordChangeCommand* RecordChangeCommand::SetMark(SurveyDocument& document, int hole, int record, std::int32_t mark) {
    const ProbeRecord& r = RecordAt(document, hole, record);
    State before{r.flag, {}, {}, {}, r.mark};
    // Only the mark differs between the two States, and neither State recomputes.
    State after{r.flag, {}, {}, {}, mark};
    return new RecordChangeCommand(document, hole, record, SurveyTableModel::kMarkColumn, before, after,
                                   RecordChangeTexts::tr("修改标记"));
}

RecordChangeCommand* RecordChangeCommand::ClearHandDepth(SurveyDocument& document, int hole, int record) {
    const ProbeRecord& r = RecordAt(document, hole, record);
    // The after State gives no value, so the depth is whatever the HandDepthCleared recompute
    // makes of it. Undo writes the hand depth back together with its flag.
    return new RecordChangeCommand(document, hole, record, SurveyTableModel::kDepthColumn,
                                   {r.flag, r.depth, SurveyChange::StationCorrected, {}, {}},
                                   {r.flag & ~sondara::kHandDepth, {}, SurveyChange::HandDepthCleared, {}, {}},
                                   RecordChangeTexts::tr("恢复计算孔深"));
}

ProbeRecord* RecordChangeCommand::Target() {
    auto& holes = document_.store().m_holes;
    if (hole_ < 0 || std::size_t(hole_) >= holes.size()) return nullptr;
    auto& records = holes[std::size_t(hole_)].records;
    if (record_ < 0 || std::size_t(record_) >= records.size()) return nullptr;
    ProbeRecord& r = records[std::size_t(record_)];
    // The time is compared bit for bit. A record whose index or time differs means the survey was
    // replaced, and the step then does nothing.
    return r.idx == idx_ && std::memcmp(&r.time.dt, &time_, sizeof time_) == 0 ? &r : nullptr;
}

void RecordChangeCommand::Apply(const State& state) {
    ProbeRecord* r = Target();
    if (!r) return;
    r->flag = state.flag;
    // The flag and value are written before the recompute so that it runs on the restored record.
    // A missing value leaves the field to the recompute.
    if (float* field = Field(*r, column_); field && state.value) *field = *state.value;
    if (state.mark) r->mark = *state.mark;
    if (state.recompute) sondara::Recompute(document_.store(), *state.recompute);
    document_.setModified(true);
    document_.NotifyRecordChanged(hole_, record_, column_, state.typedText.has_value(),
                                  state.typedText.value_or(QString()));
}
