/*
 * Turns each survey edit into one undoable step. SurveyEditCommand runs its edit function and the
 * pipeline once, on the first redo. It then keeps before and after copies of the store parts named
 * in its spec, plus only the holes that came out different. Every later undo or redo writes those
 * copies back and sends a change notice. SurveyReplaceCommand instead keeps the whole store from
 * before and after a change made while it ran. The survey_commands functions fill in a Spec and an
 * Edit for each user action.
 */
#include "ui/commands/survey_commands.h"

#include <QCoreApplication>

#include <utility>

#include "core/parameter_table.h"
#include "ui/common/document.h"
#include "ui/table/survey_table_model.h"

using sondara::HoleSurvey;
using sondara::ProbeRecord;
using sondara::SurveyChange;
using sondara::SurveyStore;

SurveyEditCommand::SurveyEditCommand(SurveyDocument& document, Spec spec, Edit edit)
    : QUndoCommand(spec.text), document_(document), spec_(std::move(spec)), edit_(std::move(edit)) {}

// Copies only the parts whose bit is set in spec_.parts and leaves the rest default. Put writes
// back the same set, so a part the step does not own is never overwritten.
SurveyEditCommand::Parts SurveyEditCommand::Take() const {
    const SurveyStore& store = document_.store();
    Parts parts;
    if (spec_.parts & kProbeRecords) parts.probe = store.m_probeRecords;
    if (spec_.parts & kSyncRecords) parts.sync = store.m_syncRecords;
    if (spec_.parts & kWaitingParams) parts.waiting = store.m_waitingParams;
    if (spec_.parts & kSettings) parts.settings = store.m_settings;
    return parts;
}

void SurveyEditCommand::Put(const Parts& parts) {
    SurveyStore& store = document_.store();
    if (spec_.parts & kProbeRecords) store.m_probeRecords = parts.probe;
    if (spec_.parts & kSyncRecords) store.m_syncRecords = parts.sync;
    if (spec_.parts & kWaitingParams) store.m_waitingParams = parts.waiting;
    if (spec_.parts & kSettings) store.m_settings = parts.settings;
}

// Unselected fields are default in both before_ and after_, so comparing all four only finds
// differences in the owned parts.
bool SurveyEditCommand::SameParts(const Parts& a, const Parts& b) const {
    return sondara::SameRecords(a.probe, b.probe) && sondara::SameRecords(a.sync, b.sync) && a.waiting == b.waiting &&
           a.settings == b.settings;
}

// QUndoStack::push calls redo, so the first call runs the edit. Every later call only replays
// after_ and holesAfter_.
void SurveyEditCommand::redo() {
    if (done_) {
        Restore(after_, holesAfter_, false);
        return;
    }
    SurveyStore& store = document_.store();
    before_ = Take();
    // The holes are copied before the edit, because the edit and Recompute change them in place.
    std::vector<HoleSurvey> holes = store.m_holes;
    // An edit that finds nothing to change marks the step obsolete, and the stack drops it.
    if (!edit_(store)) {
        setObsolete(true);
        return;
    }
    // The pipeline runs before after_ is taken, so the kept state already holds its results and
    // undo or redo need not recompute.
    if (spec_.change) sondara::Recompute(store, *spec_.change);
    after_ = Take();
    // Only the holes that came out different are kept, so a check box in a survey of a
    // million records keeps one hole, not the survey.
    allHoles_ = holes.size() != store.m_holes.size();
    // When the hole count changes, comparing by index means nothing, so both whole vectors are
    // kept; for example, 3 holes becoming 4.
    if (allHoles_) {
        holesBefore_ = std::move(holes);
        holesAfter_ = store.m_holes;
    } else {
        // Example: of 5 holes only hole 2 differs, so changed_ is {2} and each hole vector holds
        // one hole. holesBefore_[i] and holesAfter_[i] always belong to changed_[i].
        for (std::size_t h = 0; h < holes.size(); ++h) {
            if (sondara::SameHole(holes[h], store.m_holes[h])) continue;
            changed_.push_back(int(h));
            holesBefore_.push_back(std::move(holes[h]));
            holesAfter_.push_back(store.m_holes[h]);
        }
    }
    const bool partsChanged = !SameParts(before_, after_);
    if (!partsChanged && !allHoles_ && changed_.empty()) {
        setObsolete(true);  // the survey is as it was: no step to undo
        return;
    }
    done_ = true;
    // The store already holds these values; the call is made for the notice it builds and sends.
    Restore(after_, holesAfter_, false);
}

// undoing is true so the typed text of the edited cell is dropped and the cell shows the restored
// value.
void SurveyEditCommand::undo() { Restore(before_, holesBefore_, true); }

void SurveyEditCommand::Restore(const Parts& parts, const std::vector<HoleSurvey>& holes, bool undoing) {
    Put(parts);
    auto& store = document_.store().m_holes;
    if (allHoles_) {
        store = holes;
    } else {
        // Every change of the holes is a step, so the holes are the ones the step left;
        // should one have gone behind the stack's back, nothing is written past the end.
        for (std::size_t i = 0; i < changed_.size(); ++i)
            if (std::size_t(changed_[i]) < store.size()) store[std::size_t(changed_[i])] = holes[i];
    }
    notice_ = {};
    notice_.kinds = spec_.kinds;
    notice_.holes = changed_;
    // Any changed hole means records changed, even when the spec did not name kRecords.
    if (!changed_.empty()) notice_.kinds |= SurveyChangeNotice::kRecords;
    // Raw records replaced or holes cut anew: every hole counts as named.
    if (allHoles_ || !sondara::SameRecords(before_.probe, after_.probe) ||
        !sondara::SameRecords(before_.sync, after_.sync)) {
        notice_.kinds |= SurveyChangeNotice::kStructure;
        // The hole list is cleared because kStructure already makes NamesHole true for every hole.
        notice_.holes.clear();
    }
    if (spec_.cell) {
        notice_.cell = spec_.cell;
        // After an undo the cell shows the value again, not the text that was typed.
        if (undoing) {
            notice_.cell->typed = false;
            notice_.cell->text.clear();
        }
    }
    document_.NotifyChanged(notice_);
}

SurveyReplaceCommand::SurveyReplaceCommand(SurveyDocument& document, const QString& text, SurveyStore before)
    : QUndoCommand(text), document_(document), before_(std::move(before)) {}

namespace {

// Holes are compared one by one with SameHole, then settings, waiting parameters and both record
// lists.
bool SameStore(const SurveyStore& a, const SurveyStore& b) {
    if (a.m_holes.size() != b.m_holes.size()) return false;
    for (std::size_t h = 0; h < a.m_holes.size(); ++h)
        if (!sondara::SameHole(a.m_holes[h], b.m_holes[h])) return false;
    return a.m_settings == b.m_settings && a.m_waitingParams == b.m_waitingParams &&
           sondara::SameRecords(a.m_probeRecords, b.m_probeRecords) &&
           sondara::SameRecords(a.m_syncRecords, b.m_syncRecords);
}

// Names every kind and no holes, for a step that may have changed anything in the store.
SurveyChangeNotice StructureNotice() {
    SurveyChangeNotice notice;
    notice.kinds = SurveyChangeNotice::kStructure | SurveyChangeNotice::kRecords | SurveyChangeNotice::kParameters |
                   SurveyChangeNotice::kSettings | SurveyChangeNotice::kRules;
    return notice;
}

}  // namespace

// The change is in the store already when the step is pushed; the views have shown it.
void SurveyReplaceCommand::redo() {
    if (!done_) {
        after_ = document_.store();
        done_ = true;
        // A download that changed nothing leaves no step.
        if (SameStore(before_, after_)) setObsolete(true);
        return;
    }
    // Later redos copy the whole kept store back, and views refill everything.
    document_.store() = after_;
    document_.NotifyChanged(StructureNotice());
}

void SurveyReplaceCommand::undo() {
    document_.store() = before_;
    document_.NotifyChanged(StructureNotice());
}

namespace survey_commands {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SurveyCommands", text); }

// The record at `hole`, `record`, or null where there is none.
ProbeRecord* RecordAt(SurveyStore& store, int hole, int record) {
    // Returns null when the hole or record index no longer exists. The edit then returns false and
    // the step is dropped.
    if (hole < 0 || std::size_t(hole) >= store.m_holes.size()) return nullptr;
    auto& records = store.m_holes[std::size_t(hole)].records;
    if (record < 0 || std::size_t(record) >= records.size()) return nullptr;
    return &records[std::size_t(record)];
}

// Builds a step that changes one record. Parts stay 0 because only holes change, and those are
// caught by comparing holes. The record is looked up by index each time the edit runs.
QUndoCommand* RecordEdit(SurveyDocument& document, int hole, int record, int column, const QString& text,
                         std::optional<SurveyChange> change, std::function<void(ProbeRecord&)> edit,
                         const QString& typed = {}, bool showTyped = false) {
    SurveyEditCommand::Spec spec;
    spec.text = text;
    spec.kinds = SurveyChangeNotice::kRecords;
    spec.change = change;
    // showTyped decides whether the cell keeps the typed text until the next refill.
    spec.cell = SurveyChangeNotice::Cell{hole, record, column, showTyped, typed};
    return new SurveyEditCommand(document, std::move(spec), [hole, record, edit = std::move(edit)](SurveyStore& store) {
        ProbeRecord* r = RecordAt(store, hole, record);
        if (!r) return false;
        edit(*r);
        return true;
    });
}

}  // namespace

// Only the numeric columns listed here give a field. Any other column gives null, and CorrectValue
// then writes nothing.
float* RecordField(ProbeRecord& r, int column) {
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

QUndoCommand* CheckStation(SurveyDocument& document, int hole, int record, bool checked) {
    return RecordEdit(document, hole, record, SurveyTableModel::kCheckColumn,
                      checked ? Tr(QT_TRANSLATE_NOOP("SurveyCommands", "勾选测点"))
                              : Tr(QT_TRANSLATE_NOOP("SurveyCommands", "取消测点")),
                      {}, [checked](ProbeRecord& r) {
                          // Only the kStation bit is set or cleared; the other flag bits are kept.
                          r.flag = checked ? (r.flag | sondara::kStation) : (r.flag & ~sondara::kStation);
                      });
}

QUndoCommand* CorrectValue(SurveyDocument& document, int hole, int record, int column, float value,
                           const QString& typed) {
    return RecordEdit(
        document, hole, record, column, Tr(QT_TRANSLATE_NOOP("SurveyCommands", "修改数据")),
        SurveyChange::StationCorrected,
        [column, value](ProbeRecord& r) {
            if (float* field = RecordField(r, column)) *field = value;
            // A depth typed by hand is flagged so the depth pass keeps it, until ClearHandDepth
            // removes the flag.
            if (column == SurveyTableModel::kDepthColumn) r.flag |= sondara::kHandDepth;
        },
        typed, true);
}

QUndoCommand* SetMark(SurveyDocument& document, int hole, int record, std::int32_t mark) {
    return RecordEdit(document, hole, record, SurveyTableModel::kMarkColumn,
                      Tr(QT_TRANSLATE_NOOP("SurveyCommands", "修改标记")), {},
                      [mark](ProbeRecord& r) { r.mark = mark; });
}

QUndoCommand* ClearHandDepth(SurveyDocument& document, int hole, int record) {
    return RecordEdit(document, hole, record, SurveyTableModel::kDepthColumn,
                      Tr(QT_TRANSLATE_NOOP("SurveyCommands", "恢复计算孔深")), SurveyChange::HandDepthCleared,
                      [](ProbeRecord& r) { r.flag &= ~sondara::kHandDepth; });
}

QUndoCommand* SaveHoleParams(SurveyDocument& document, std::vector<sondara::HoleParams> params,
                             sondara::CoordinateSystem system, sondara::TrajectoryMethod method) {
    SurveyEditCommand::Spec spec;
    spec.text = Tr(QT_TRANSLATE_NOOP("SurveyCommands", "修改钻孔参数"));
    // Waiting entries are owned here because the table may hold more entries than there are holes.
    // Parameters of existing holes change with the holes themselves.
    spec.parts = SurveyEditCommand::kWaitingParams | SurveyEditCommand::kSettings;
    spec.kinds = SurveyChangeNotice::kParameters | SurveyChangeNotice::kSettings;
    // The save computes again even when nothing was edited, as it always has: holes
    // that came in without positions get them.
    spec.change = SurveyChange::ParamsSaved;
    return new SurveyEditCommand(document, std::move(spec),
                                 [params = std::move(params), system, method](SurveyStore& store) {
                                     // Entry i goes to hole i; entries beyond the hole count wait
                                     // for holes.
                                     sondara::SetParameterTable(store, params);
                                     store.m_settings.coordinateSystem = system;
                                     store.m_settings.method = method;
                                     return true;
                                 });
}

// No pipeline change is given, so only the settings and the rules notice change.
QUndoCommand* SetAcceptance(SurveyDocument& document, sondara::AcceptanceRules rules, sondara::DrainageSetup drainage) {
    SurveyEditCommand::Spec spec;
    spec.text = Tr(QT_TRANSLATE_NOOP("SurveyCommands", "修改验收与抽采设置"));
    spec.parts = SurveyEditCommand::kSettings;
    spec.kinds = SurveyChangeNotice::kRules;
    return new SurveyEditCommand(document, std::move(spec), [rules, drainage](SurveyStore& store) {
        store.m_settings.acceptance = rules;
        store.m_settings.drainage = drainage;
        return true;
    });
}

QUndoCommand* SetLabels(SurveyDocument& document, sondara::SurveyLabels labels) {
    SurveyEditCommand::Spec spec;
    spec.text = Tr(QT_TRANSLATE_NOOP("SurveyCommands", "修改测量信息"));
    spec.parts = SurveyEditCommand::kSettings;
    spec.kinds = SurveyChangeNotice::kSettings;
    return new SurveyEditCommand(document, std::move(spec), [labels](SurveyStore& store) {
        store.m_settings.labels = labels;
        return true;
    });
}

QUndoCommand* CorrectSync(SurveyDocument& document, const QString& text, SurveyEditCommand::Edit edit) {
    SurveyEditCommand::Spec spec;
    spec.text = text;
    // A rebuild hands the parameter table on by position: entries may come to wait, or
    // waiting ones reach a hole.
    spec.parts = SurveyEditCommand::kSyncRecords | SurveyEditCommand::kWaitingParams;
    spec.kinds = SurveyChangeNotice::kRecords;
    // The corrections of core/quality run the rebuild of the holes themselves.
    return new SurveyEditCommand(document, std::move(spec), std::move(edit));
}

namespace {

// The edit does nothing, so the step lives only if the pipeline run changes something; otherwise
// redo marks it obsolete.
QUndoCommand* Pass(SurveyDocument& document, const QString& text, SurveyChange change) {
    SurveyEditCommand::Spec spec;
    spec.text = text;
    spec.kinds = SurveyChangeNotice::kRecords;
    spec.change = change;
    return new SurveyEditCommand(document, std::move(spec), [](SurveyStore&) { return true; });
}

}  // namespace

QUndoCommand* ComputeTrajectories(SurveyDocument& document) {
    return Pass(document, Tr(QT_TRANSLATE_NOOP("SurveyCommands", "轨迹计算")), SurveyChange::TrajectoryCommand);
}

QUndoCommand* ComputeSampledDepths(SurveyDocument& document) {
    return Pass(document, Tr(QT_TRANSLATE_NOOP("SurveyCommands", "显示采样数据")), SurveyChange::SampledDisplay);
}

// `before` is the store from before the download. The pushed step takes the store as it is now as
// its after state.
QUndoCommand* Download(SurveyDocument& document, sondara::SurveyStore before) {
    return new SurveyReplaceCommand(document, Tr(QT_TRANSLATE_NOOP("SurveyCommands", "读取仪器数据")),
                                    std::move(before));
}

}  // namespace survey_commands
