/*
 * Checks the dockable results panel, which follows one hole of the main survey table. A fixture
 * loads three generated holes into the document. Each test then moves the main view's current row
 * and compares the panel's model with the texts and titles from the export helpers. Selecting a
 * table row is how the tests steer the panel, and the model's hole() reports the hole it reads, or
 * -1 when there is none. The tests also cover following edits and undo, copying to the clipboard,
 * and staying on the same hole across table refills.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QTableView>

#include "core/survey_pipeline.h"
#include "core/trajectory.h"
#include "frame_fixture.h"
#include "io/excel_export.h"
#include "ui/common/core_texts.h"
#include "ui/table/hole_results_panel.h"
#include "ui/table/tiltora_view.h"

using namespace sondara;

namespace {

// Two holes with real start coordinates and a declination, so every column differs
// from its neighbours; the third hole has no parameters.
SurveyStore ThreeHoles() {
    // Each hole gets five records, and record 2 is sampled but is no station, so each hole has
    // four stations. In the all-data display, hole h takes table rows 5h to 5h+4, and the row
    // numbers in the tests rely on that.
    SurveyStore s;
    for (int hole = 0; hole < 3; ++hole) {
        HoleSurvey h;
        if (hole < 2) {
            h.name = hole == 0 ? u"K1" : u"K2";
            h.pbLen = 1.5f;
            h.gi = 4.5f;
            h.dPos = 95.3f;
            h.dDip = 2;
            h.x0 = 1;
            h.e0 = 3950.25f;
            h.n0 = 4200;
            h.d0 = -310.5f;
        }
        for (int k = 0; k < 5; ++k) {
            ProbeRecord r;
            r.idx = k;
            r.flag = k == 2 ? kSampled : kSampled | kStation;
            // Inclination rises by 0.7 per record and by 1 per hole, so hole 1 record 3 gives 1.5
            // + 2.1 + 1 = 4.6. No row or hole repeats a value.
            r.inc = 1.5f + float(k) * 0.7f + float(hole);
            r.azi = 93.0f + float(k) * 1.3f;
            // Times step one second per record (k/86400 of a day), and all are marked valid.
            r.time = {45352.5 + k / 86400.0, kTimeValid};
            h.records.push_back(r);
        }
        s.m_holes.push_back(h);
    }
    // Runs the pipeline on the finished store so that the computed columns compared below hold
    // values.
    Recompute(s, SurveyChange::TrajectoryCommand);
    return s;
}

// Base classes are built before members, so FrameFixture has made frame by the time panel and
// results bind to it. The constructor then swaps in the three holes and refreshes every view.
struct ResultsPanelTest : ::testing::Test, test::FrameFixture {
    HoleResultsPanel& panel = frame->resultsPanel();
    HoleResultsModel& results = panel.model();

    ResultsPanelTest() {
        document.store() = ThreeHoles();
        document.UpdateAllViews();
    }
    // Reads a cell's display text, the same string the clipboard lines are compared with.
    QString Cell(int row, int column) { return results.data(results.index(row, column), Qt::DisplayRole).toString(); }
    void SelectTableRow(int row) {
        // Moves the main view's current index, which the panel follows. The column is always the
        // hole column.
        frame->view().setCurrentIndex(frame->view().model().index(row, SurveyTableModel::kHoleColumn));
    }
};

}  // namespace

TEST_F(ResultsPanelTest, ShowsTheExportsTextsForTheHoleOfTheCurrentRow) {
    auto* dock = frame->findChild<QDockWidget*>("钻孔成果");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "钻孔成果");
    EXPECT_EQ(results.hole(), 0);

    SelectTableRow(7);  // all-data mode: record 2 of hole 1
    ASSERT_EQ(results.hole(), 1);
    const HoleSurvey& h = document.store().m_holes[1];
    const WorkbookWords words = CurrentWorkbookWords();
    const std::vector<std::string> titles = HoleColumnTitles(words);
    // Indices into HoleRowTexts and HoleColumnTitles: the panel shows twelve of the export's
    // columns and leaves out 0 and 5 to 9.
    const int exported[] = {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17};
    ASSERT_EQ(results.columnCount(), int(std::size(exported)));
    ASSERT_EQ(results.rowCount(), 4) << "stations only";
    int row = 0;
    for (const ProbeRecord& r : h.records) {
        if (!(r.flag & kStation)) continue;
        // row counts stations only, so it is both r's row in the panel and the sequence number
        // handed to the export helper.
        const std::vector<std::string> texts = HoleRowTexts(h, r, row, words);
        for (int c = 0; c < results.columnCount(); ++c) {
            EXPECT_EQ(Cell(row, c).toStdString(), texts[std::size_t(exported[c])]) << row << "," << c;
            EXPECT_EQ(results.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                      titles[std::size_t(exported[c])]);
        }
        ++row;
    }
    EXPECT_TRUE(panel.paramsText().contains("钻孔名称：K2"));
    EXPECT_TRUE(panel.paramsText().contains("西磁偏角：4.500"));
    EXPECT_EQ(panel.refusalText(), "");
    // Selecting a record that is no station leaves the panel table without a current row.
    EXPECT_EQ(panel.table().currentIndex().row(), -1) << "record 2 is no station";
    SelectTableRow(8);
    // Row 8 is record 3 of hole 1, and the stations are records 0, 1, 3 and 4, so it is panel row
    // 2.
    EXPECT_EQ(panel.table().currentIndex().row(), 2) << "record 3 is the third station";

    // Row 12 is record 2 of hole 2, which has no parameters, so the panel shows the refusal text.
    SelectTableRow(12);  // hole 2, no parameters
    EXPECT_EQ(results.hole(), 2);
    EXPECT_EQ(panel.refusalText(), "无该孔初始参数！");
}

TEST_F(ResultsPanelTest, FollowsEditsUndoAndRecomputes) {
    // Leaves the all-data display and refreshes, so the table rows edited below index the other
    // display's rows.
    frame->view().setShowAll(false);
    document.UpdateAllViews();
    SurveyTableModel& table = frame->view().model();
    const QString eastBefore = Cell(3, 6);
    // Table and panel share the document: the new azimuth is recomputed into the panel's east
    // column (column 6, export column 12).
    ASSERT_TRUE(table.setData(table.index(3, SurveyTableModel::kAziColumn), QString("40"), Qt::EditRole));
    EXPECT_NE(Cell(3, 6), eastBefore) << "east follows the corrected azimuth";
    ASSERT_TRUE(table.setData(table.index(1, SurveyTableModel::kDepthColumn), QString("2.0"), Qt::EditRole));
    EXPECT_EQ(Cell(1, 1), "2.0");
    // A typed depth keeps its text and, in the panel too, is painted in the table's hand-depth
    // colour.
    EXPECT_EQ(results.data(results.index(1, 1), Qt::ForegroundRole).value<QBrush>().color(),
              SurveyTableModel::HandDepthColour());
    // The two undos take back both edits in reverse order, bringing back the computed depth text
    // and the earlier east value.
    document.undoStack().undo();
    document.undoStack().undo();
    EXPECT_EQ(Cell(1, 1), "2.5");
    EXPECT_EQ(Cell(3, 6), eastBefore);

    // A load with fewer holes: the panel goes back to the first hole, or to none.
    SelectTableRow(10);
    // The store is shrunk directly and the views are refilled. The panel's hole is no longer
    // present, so it falls back to hole 0, and to -1 with no rows once the store is empty.
    document.store().m_holes.resize(1);
    document.UpdateAllViews();
    EXPECT_EQ(results.hole(), 0);
    document.store().m_holes.clear();
    document.UpdateAllViews();
    EXPECT_EQ(results.hole(), -1);
    EXPECT_EQ(results.rowCount(), 0);
}

TEST_F(ResultsPanelTest, CopiesTabSeparatedText) {
    panel.CopyToClipboard();
    // SkipEmptyParts drops the empty piece after a trailing newline, so the count is the header
    // plus one line per row.
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + results.rowCount());
    EXPECT_TRUE(lines[0].startsWith("序号\t孔深\t真方位角\t倾角\t左右偏差"));
    for (int row = 0; row < results.rowCount(); ++row) {
        const QStringList cells = lines[row + 1].split('\t');
        ASSERT_EQ(cells.size(), results.columnCount());
        for (int c = 0; c < results.columnCount(); ++c) EXPECT_EQ(cells[c], Cell(row, c));
    }
}

// A refill (a recompute, a display switch, a download's end) keeps the current
// record, so the panel stays on its hole; holes assembled at a download's end are
// shown although no document update comes with them.
TEST_F(ResultsPanelTest, StaysOnItsHoleAcrossRefillsAndReadsNewHoles) {
    SelectTableRow(8);
    document.UpdateAllViews();
    // The refill keeps the current row on record 3 of hole 1.
    EXPECT_EQ(frame->view().model().HoleRecordOfRow(frame->view().currentIndex().row()).record, 3);
    EXPECT_EQ(results.hole(), 1);
    EXPECT_EQ(panel.table().currentIndex().row(), 2);

    // Hole 1 keeps records 0 and 1, both stations. FillHoleRows alone brings the panel down to two
    // rows.
    document.store().m_holes[1].records.resize(2);
    frame->view().FillHoleRows();  // as the conversations do after assembly
    EXPECT_EQ(results.rowCount(), 2);
}
