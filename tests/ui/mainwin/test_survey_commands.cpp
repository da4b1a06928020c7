// Every edit of a survey is one step on the document's undo stack: undone, the survey
// file is the file before it byte for byte; redone, the file after it. Each step's
// change notice names the holes that changed, the table repaints only their rows, and
// only a survey replaced as a whole clears the stack.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "io/survey_file.h"
#include "sim_stream.h"
#include "tests/ui/mainwin/frame_fixture.h"
#include "ui/commands/survey_commands.h"
#include "ui/mainwindow/quality_status.h"
#include "ui/table/tiltora_view.h"

namespace {

using namespace sondara;
using Model = SurveyTableModel;

// A window on a run of three holes (and their parameters), opened from its file, in the sampled display where
// stations can be edited. With the instrument clocks set apart the clock offset is
// offered (and the holes are cut wrongly until it is applied).
struct Survey : test::FrameFixture {
    explicit Survey(double clockOffset = 0) {
        sim::StreamOptions o;
        o.clockOffsetSeconds = clockOffset;
        const sim::StreamSurvey s = sim::GenerateStreamSurvey(o);
        SurveyStore raw;
        raw.m_probeRecords = s.records.probe;
        raw.m_syncRecords = s.records.sync;
        // Parameters for the first three holes: their stations get positions.
        for (const char16_t* name : {u"A1", u"A2", u"A3"}) {
            HoleParams p;
            p.name = name;
            p.pbLen = 1.5f;
            p.dPos = 30;
            p.dDip = 5;
            p.e0 = 1000;
            p.n0 = 2000;
            raw.m_waitingParams.push_back(p);
        }
        const QString file = Path("run.bhx");
        EXPECT_TRUE(SaveSurveyFile(raw, file.toStdString()));
        EXPECT_TRUE(frame->OpenPaths({file}));
        frame->OnShowSampled();
        EXPECT_GE(store().m_holes.size(), 3u);
    }
    SurveyStore& store() { return document.store(); }
    QUndoStack& undo() { return document.undoStack(); }
    Model& model() { return frame->view().model(); }
    std::string Bytes() const { return SavedSurveyFileBytes(document.store()); }

    // The `nth` station of hole `hole` (from the end when negative).
    int Station(int hole, int nth) const {
        std::vector<int> stations;
        const auto& records = document.store().m_holes[std::size_t(hole)].records;
        for (std::size_t k = 0; k < records.size(); ++k)
            if (records[k].flag & kStation) stations.push_back(int(k));
        return stations.at(std::size_t(nth >= 0 ? nth : int(stations.size()) + nth));
    }
    int Row(int hole, int record) { return model().RowOfRecord(hole, record); }
    bool Type(int hole, int record, int column, const char* text) {
        return model().setData(model().index(Row(hole, record), column), QString(text), Qt::EditRole);
    }
    bool Uncheck(int hole, int record) {
        return model().setData(model().index(Row(hole, record), Model::kCheckColumn), Qt::Unchecked,
                               Qt::CheckStateRole);
    }
};

constexpr unsigned kRecords = SurveyChangeNotice::kRecords;
constexpr unsigned kParameters = SurveyChangeNotice::kParameters;
constexpr unsigned kSettings = SurveyChangeNotice::kSettings;
constexpr unsigned kStructure = SurveyChangeNotice::kStructure;
constexpr unsigned kRules = SurveyChangeNotice::kRules;

struct Case {
    const char* step;                      // its name in the edit menu
    std::function<void(Survey&)> prepare;  // what is there before it (saved)
    std::function<void(Survey&)> act;      // the edit, as the window makes it
    unsigned kinds;                        // what its notice names
    std::vector<int> holes;                // the holes it changes at least (none with kStructure)
    double clockOffset = 0;                // of the survey it is made on
};

std::vector<Case> Cases() {
    const auto none = [](Survey&) {};
    return {
        {"取消测点", none, [](Survey& s) { ASSERT_TRUE(s.Uncheck(1, s.Station(1, 3))); }, kRecords, {1}},
        {"修改数据",
         none,
         [](Survey& s) { ASSERT_TRUE(s.Type(1, s.Station(1, 4), Model::kDepthColumn, "7.77")); },
         kRecords,
         {1}},
        // The last rows of a hole take their values by hand too.
        {"修改数据",
         none,
         [](Survey& s) { ASSERT_TRUE(s.Type(2, s.Station(2, -1), Model::kAziColumn, "123.4")); },
         kRecords,
         {2}},
        // Hole 1 holds positions the pipeline would not make (a file of another
        // program): the edit of hole 2 recomputes them too, and the undo puts them back.
        {"修改数据",
         [](Survey& s) {
             for (ProbeRecord& r : s.store().m_holes[1].records) r.x += 0.001;
         },
         [](Survey& s) { ASSERT_TRUE(s.Type(2, s.Station(2, 2), Model::kDepthColumn, "5")); },
         kRecords,
         {1, 2}},
        {"修改标记",
         none,
         [](Survey& s) { ASSERT_TRUE(s.Type(1, s.Station(1, 5), Model::kMarkColumn, "煤")); },
         kRecords,
         {1}},
        {"恢复计算孔深",
         [](Survey& s) { ASSERT_TRUE(s.Type(2, s.Station(2, 3), Model::kDepthColumn, "9.5")); },
         [](Survey& s) { s.frame->view().ClearHandDepth(s.Row(2, s.Station(2, 3))); },
         kRecords,
         {2}},
        {"修改钻孔参数",
         none,
         [](Survey& s) {
             std::vector<HoleParams> params(3);
             for (int h = 0; h < 3; ++h) {
                 params[h].name = u"ZK" + std::u16string(1, char16_t(u'1' + h));
                 params[h].pbLen = 1.5f;
                 params[h].dPos = 45;
             }
             s.undo().push(survey_commands::SaveHoleParams(s.document, params, {}, TrajectoryMethod::MinimumCurvature));
         },
         kParameters | kSettings | kRecords,
         {0, 1, 2}},
        {"修改验收与抽采设置",
         none,
         [](Survey& s) {
             AcceptanceRules rules;
             rules.maxLeftRight = 1.5;
             DrainageSetup drainage{2.0, {{0, 0}, {10, 0}, {10, 10}}};
             s.undo().push(survey_commands::SetAcceptance(s.document, rules, drainage));
         },
         kRules,
         {}},
        {"修改测量信息",
         none,
         [](Survey& s) {
             s.undo().push(survey_commands::SetLabels(s.document, {u"平煤十矿", u"3号钻场", u"YHD1-1000"}));
         },
         kSettings,
         {}},
        {"应用时钟偏差 20 秒",
         none,
         [](Survey& s) {
             QCoreApplication::processEvents();  // the checks run after the load
             s.frame->statusBar()->findChild<QualityStatus*>()->OnOffer();
         },
         kRecords | kStructure,
         {},
         20},
        // A correction that takes the last hole away: its parameters come to wait for
        // it, and the undo gives them back to the hole.
        {"删除多余按键",
         [](Survey& s) {
             std::vector<HoleParams> table = ParameterTable(s.store());
             for (std::size_t h = 3; h < table.size(); ++h) {
                 table[h] = table[0];
                 table[h].name = u"B" + std::u16string(1, char16_t(u'0' + h));
             }
             SetParameterTable(s.store(), table);
             Recompute(s.store(), SurveyChange::ParamsSaved);
         },
         [](Survey& s) {
             const std::size_t holes = s.store().m_holes.size();
             s.undo().push(survey_commands::CorrectSync(s.document, "删除多余按键", [](SurveyStore& store) {
                 const std::int32_t last = store.m_syncRecords.back().hole;
                 std::erase_if(store.m_syncRecords, [last](const SyncRecord& r) { return r.hole == last; });
                 Recompute(store, SurveyChange::SyncCorrected);
                 return true;
             }));
             ASSERT_EQ(s.store().m_holes.size(), holes - 1);
             ASSERT_EQ(s.store().m_waitingParams.size(), 1u) << "the last hole's entry waits";
         },
         kRecords | kStructure,
         {}},
        // Positions and depths the passes would not make (a file of another program):
        // "轨迹计算" and the sampled display compute them again.
        {"轨迹计算",
         [](Survey& s) {
             for (ProbeRecord& r : s.store().m_holes[1].records) r.y += 0.5;
         },
         [](Survey& s) { s.undo().push(survey_commands::ComputeTrajectories(s.document)); },
         kRecords,
         {1}},
        {"显示采样数据",
         [](Survey& s) { s.store().m_holes[2].records[std::size_t(s.Station(2, 4))].depth += 1; },
         [](Survey& s) { s.frame->OnShowSampled(); },
         kRecords,
         {2}},
        // A download into the open survey writes its records as they arrive, then
        // becomes the step.
        {"读取仪器数据",
         none,
         [](Survey& s) {
             const SurveyStore before = s.store();
             s.store().m_probeRecords.resize(s.store().m_probeRecords.size() / 2);
             s.store().m_holes.pop_back();
             s.undo().push(survey_commands::Download(s.document, before));
         },
         kStructure | kRecords | kParameters | kSettings | kRules,
         {}},
    };
}

TEST(SurveyCommands, EachKind_UndoGivesTheFileBeforeAndRedoTheFileAfter_ByteForByte) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.step);
        Survey s(c.clockOffset);
        c.prepare(s);
        s.document.setModified(false);  // saved as it is now
        const int steps = s.undo().count();
        const std::string before = s.Bytes();
        const std::vector<HoleSurvey> holesBefore = s.store().m_holes;

        c.act(s);
        ASSERT_EQ(s.undo().count(), steps + 1);
        EXPECT_EQ(s.undo().undoText(), QString(c.step));
        EXPECT_TRUE(s.document.isModified());
        const std::string after = s.Bytes();
        EXPECT_NE(after, before) << "the edit is in the file";
        // What the notice is to name: every hole that came out different (the
        // pipeline may change others than the one edited, such as a refusal text).
        std::vector<int> changed;
        if (holesBefore.size() == s.store().m_holes.size()) {
            for (std::size_t h = 0; h < holesBefore.size(); ++h)
                if (!SameHole(holesBefore[h], s.store().m_holes[h])) changed.push_back(int(h));
        }
        for (int h : c.holes) EXPECT_TRUE(std::count(changed.begin(), changed.end(), h)) << h;

        std::vector<SurveyChangeNotice> notices;
        QObject::connect(&s.document, &SurveyDocument::changed,
                         [&](const SurveyChangeNotice& n) { notices.push_back(n); });
        s.undo().undo();
        EXPECT_TRUE(s.Bytes() == before) << "undo is exact";
        EXPECT_FALSE(s.document.isModified()) << "back at the saved step";
        s.undo().redo();
        EXPECT_TRUE(s.Bytes() == after) << "redo is exact";
        EXPECT_TRUE(s.document.isModified());

        ASSERT_EQ(notices.size(), 2u) << "one notice a direction";
        for (const SurveyChangeNotice& n : notices) {
            EXPECT_EQ(n.kinds, c.kinds);
            EXPECT_EQ(n.holes, n.Has(SurveyChangeNotice::kStructure) ? std::vector<int>{} : changed);
        }
    }
}

// A record edit repaints the rows of its hole, not the table.
TEST(SurveyCommands, RecordEdit_RepaintsOnlyTheRowsOfTheNamedHole) {
    Survey s;
    int first = s.model().rowCount(), last = -1;
    for (int r = 0; r < s.model().rowCount(); ++r) {
        if (s.model().HoleRecordOfRow(r).hole != 1) continue;
        first = std::min(first, r);
        last = std::max(last, r);
    }
    ASSERT_LT(first, last);
    std::vector<std::pair<int, int>> repainted;
    int resets = 0;
    QObject::connect(&s.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) { repainted.emplace_back(a.row(), b.row()); });
    QObject::connect(&s.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"check", [&] { ASSERT_TRUE(s.Uncheck(1, s.Station(1, 1))); }},
        {"depth", [&] { ASSERT_TRUE(s.Type(1, s.Station(1, 3), Model::kDepthColumn, "4.4")); }},
        {"undo", [&] { s.undo().undo(); }},
        {"redo", [&] { s.undo().redo(); }},
    };
    for (const Edit& e : edits) {
        repainted.clear();
        e.make();
        ASSERT_FALSE(repainted.empty()) << e.what;
        for (const auto& [a, b] : repainted) {
            EXPECT_GE(a, first) << e.what;
            EXPECT_LE(b, last) << e.what;
        }
    }
    EXPECT_EQ(resets, 0) << "no refill for a record edit";
    // The typed depth shows as typed, and again after the redo.
    EXPECT_EQ(
        s.model().data(s.model().index(s.Row(1, s.Station(1, 3)), Model::kDepthColumn), Qt::DisplayRole).toString(),
        "4.4");
}

// Only a survey replaced as a whole (new, open) clears the stack; a refill of the table,
// a save or a change of display keeps every step. The unsaved mark follows the stack.
TEST(SurveyCommands, OnlyNewOrOpenClearTheStack_AndTheSavedStepIsClean) {
    Survey s;
    ASSERT_TRUE(s.Uncheck(1, s.Station(1, 1)));
    ASSERT_TRUE(s.Type(1, s.Station(1, 2), Model::kDepthColumn, "3.3"));
    const int steps = s.undo().count();
    ASSERT_GE(steps, 2);
    struct Keeps {
        const char* what;
        std::function<void()> run;
    };
    const Keeps keeps[] = {
        {"rows cleared for a download", [&] { s.frame->view().ClearRows(); }},
        {"raw rows filled", [&] { s.frame->view().FillRecordRows(true); }},
        {"views refilled", [&] { s.document.UpdateAllViews(); }},
        {"all records shown", [&] { s.frame->OnShowAll(); }},
        {"saved",
         [&] {
             s.files.Answer({s.Path("saved.bhx")});
             ASSERT_TRUE(s.frame->OnFileSave());
         }},
    };
    for (const Keeps& k : keeps) {
        k.run();
        EXPECT_EQ(s.undo().count(), steps) << k.what;
    }
    EXPECT_FALSE(s.document.isModified());
    s.undo().undo();
    EXPECT_TRUE(s.document.isModified()) << "a step away from the saved one";
    s.undo().redo();
    EXPECT_FALSE(s.document.isModified()) << "the saved step again";

    ASSERT_TRUE(s.frame->OpenPaths({s.Path("saved.bhx")}));
    EXPECT_EQ(s.undo().count(), 0) << "open";
    EXPECT_FALSE(s.document.isModified());
    ASSERT_TRUE(s.Uncheck(1, s.Station(1, 1)));
    EXPECT_TRUE(s.document.isModified());
    RecordedMessages messages({MessageAnswer::No});  // discard the unsaved check
    ASSERT_TRUE(s.frame->OnFileNew());
    EXPECT_EQ(s.undo().count(), 0) << "new";
    EXPECT_FALSE(s.document.isModified());
}

// An edit that changes nothing is no step (a mark set to what it is, a pass over
// holes it leaves as they are).
TEST(SurveyCommands, AnEditThatChangesNothing_IsNoStep) {
    Survey s;
    s.undo().push(survey_commands::ComputeTrajectories(s.document));  // settles what the load left
    const int steps = s.undo().count();
    s.undo().push(survey_commands::ComputeTrajectories(s.document));
    s.undo().push(survey_commands::SetAcceptance(s.document, {}, {}));
    s.undo().push(survey_commands::SetMark(s.document, 1, s.Station(1, 0), kMarkNone));
    EXPECT_EQ(s.undo().count(), steps);
    // A record that is not there (a stale row) changes nothing either.
    s.undo().push(survey_commands::CheckStation(s.document, 7, 0, true));
    EXPECT_EQ(s.undo().count(), steps);
}

}  // namespace
