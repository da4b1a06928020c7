/*
 * Drives the hole-parameter editor dialog against an in-memory SurveyStore and checks what it
 * shows, marks and hands back. Each test fills store.m_waitingParams (and sometimes
 * store.m_holes), then calls Setup, which builds the grid. Cells are edited through Type, and
 * SaveAndClose or reject decides the result. RecordedMessages captures every message box and
 * answers from the queue it is given, so the count and order of recorded messages show which
 * questions and errors appeared. What the dialog hands back is read through saved().table rather
 * than the store, which the tests check stays untouched.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/support/recorded_messages.h"
#include "ui/dialogs/well_set_dialog.h"

using namespace sondara;

namespace {

using Dlg = CWellSetDlg;

// Builds a parameter set with rod length 1.5 and dip 3; only name, x0, dPos and gi vary. The
// defaults dPos 95 and gi 5 show in the grid as azimuth 90.0, because 95 minus 5 is 90.
HoleParams Params(const char16_t* name, float x0 = 0, float dPos = 95, float gi = 5) {
    HoleParams p;
    p.name = name;
    p.pbLen = 1.5f;
    p.dDip = 3;
    p.dPos = dPos;
    p.gi = gi;
    p.x0 = x0;
    return p;
}

// Each test gets a fresh store and a dialog bound to it; the dialog lives for the whole test, so
// loops call Setup again to rebuild the grid from the store's current contents.
struct EditorFixture : ::testing::Test {
    SurveyStore store;
    Dlg dialog{store};

    QString Cell(int row, int column) {
        QTableWidgetItem* item = dialog.grid().item(row, column);
        return item ? item->text() : QString("<none>");
    }
    // Sets the item text directly; the dialog reacts as it does to a typed edit, as the
    // status-line tests show. The cell must exist.
    void Type(int row, int column, const QString& text) { dialog.grid().item(row, column)->setText(text); }
    // The table the dialog hands back on save, not the store's own list.
    const std::vector<HoleParams>& Saved() const { return dialog.saved().table; }
    QStringList Column(int column) {
        QStringList texts;
        for (int r = 0; r < dialog.grid().rowCount(); ++r) texts << Cell(r, column);
        return texts;
    }
    // Sorted so the comparison does not depend on the order in which the selection model reports
    // rows.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& i : dialog.grid().selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

}  // namespace

// With nothing in the store, Setup leaves nothing modified, so saving accepts at once; the
// recorder has no answers and must stay empty.
TEST_F(EditorFixture, EmptyStore_EmptyGridAndSaveClosesAtOnce) {
    RecordedMessages messages;
    dialog.Setup();
    EXPECT_EQ(dialog.grid().rowCount(), 0);
    EXPECT_EQ(dialog.declinationBox().text(), "");
    EXPECT_FALSE(dialog.modified());
    dialog.SaveAndClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages().empty());
}

// One decimal where that is the whole value, every digit where it is not: what is
// shown is what is stored, and saving without an edit stores it unchanged.
TEST_F(EditorFixture, Opening_ShowsTheWholeValueAndGridAzimuthAndCountsAsChange) {
    // x0 2.26 needs two decimals and is shown in full, while values that need at most one decimal,
    // like 1.5 and 90, get exactly one.
    store.m_waitingParams = {Params(u"A", 2.26f), Params(u"B", 0, 95, 5)};
    dialog.Setup();
    EXPECT_EQ(Column(Dlg::kIndex), QStringList({"0", "1"}));
    EXPECT_EQ(Cell(0, Dlg::kDesignAzi), "90.0");
    EXPECT_EQ(Cell(0, Dlg::kX0), "2.26");
    EXPECT_EQ(Cell(0, Dlg::kRodLength), "1.5");
    EXPECT_EQ(dialog.declinationBox().text(), "5.0");
    // Opening alone counts as a change, so even an untouched save asks the save question.
    EXPECT_TRUE(dialog.modified());

    RecordedMessages messages({MessageAnswer::Yes});
    dialog.SaveAndClose();
    // Exactly one message, the question answered Yes; no error box follows.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "数据已更改，是否保存？");
    EXPECT_EQ(messages.messages()[0].caption, "提示");
    EXPECT_EQ(messages.messages()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Saved().size(), 2u);
    // The shown azimuth 90 plus declination 5 gives back dPos 95.
    EXPECT_FLOAT_EQ(Saved()[0].dPos, 95.0f);
    // Exact comparison: an untouched cell must store the same float bits it was opened with.
    EXPECT_EQ(Saved()[0].x0, 2.26f);
    EXPECT_EQ(Saved()[1].name, u"B");
}

TEST_F(EditorFixture, Add_InsertsAtSelectionOrAppends) {
    store.m_waitingParams = {Params(u"A"), Params(u"B"), Params(u"C")};
    dialog.Setup();
    // ClickRow(2) selects the third row; AddRow inserts before it, pushing C down to row 3.
    dialog.ClickRow(2);
    dialog.AddRow();
    EXPECT_EQ(Column(Dlg::kIndex), QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(Column(Dlg::kName), QStringList({"A", "B", "", "C"}));
    EXPECT_EQ(Cell(2, Dlg::kRodLength), "1.5");
    // A new row has zero in every column from kDesignInc through kD0, while rod length defaults to
    // 1.5. The loop relies on those columns being numbered contiguously.
    for (int c = Dlg::kDesignInc; c <= Dlg::kD0; ++c) EXPECT_EQ(Cell(2, c), "0");
    // The inserted row becomes the selection.
    EXPECT_EQ(dialog.selected(), 2);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});

    // ClickRow(-1) clears the selection, so AddRow appends at the end.
    dialog.ClickRow(-1);
    dialog.AddRow();
    EXPECT_EQ(Column(Dlg::kName), QStringList({"A", "B", "", "C", ""}));
}

TEST_F(EditorFixture, DeleteAndMove_KeepIndexColumnCounting) {
    store.m_waitingParams = {Params(u"A"), Params(u"B"), Params(u"C"), Params(u"D")};
    dialog.Setup();
    dialog.ClickRow(0);
    dialog.MoveUp();  // the first row stays where it is
    EXPECT_EQ(Column(Dlg::kName), QStringList({"A", "B", "C", "D"}));
    // Moving down swaps with the next row, and the selection follows the moved row to 1.
    dialog.MoveDown();
    EXPECT_EQ(Column(Dlg::kName), QStringList({"B", "A", "C", "D"}));
    EXPECT_EQ(dialog.selected(), 1);
    dialog.ClickRow(3);
    dialog.MoveDown();  // the last row stays where it is
    EXPECT_EQ(dialog.selected(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    // D at row 3 moves up and swaps with C.
    dialog.MoveUp();
    EXPECT_EQ(Column(Dlg::kName), QStringList({"B", "A", "D", "C"}));
    dialog.ClickRow(1);
    // Row 1 holds A; after the delete the selection stays on row 1.
    dialog.DeleteRow();
    dialog.DeleteRow();  // removes the row that moved up into place
    EXPECT_EQ(Column(Dlg::kName), QStringList({"B", "C"}));
    // The index column is renumbered from 0 after deletions and moves.
    EXPECT_EQ(Column(Dlg::kIndex), QStringList({"0", "1"}));
    EXPECT_EQ(store.m_waitingParams.size(), 4u) << "nothing reaches the store before saving";
}

// Each case spoils one cell of row 1 and expects the save question (answered Yes), followed by an
// error box with this text.
TEST_F(EditorFixture, Validation_RejectsWithMessageAndKeepsStore) {
    const struct {
        int column;
        const char* text;
        const char* message;
    } cases[] = {
        {Dlg::kName, "", "钻孔名称不能为空"},
        {Dlg::kY0, "1x", "输入数据不合法"},
        {Dlg::kRodLength, "a", "输入数据不合法"},
        {Dlg::kName, "A", "钻孔名称重复"},
    };
    for (const auto& c : cases) {
        // Store reset and grid rebuilt per case, because the same dialog serves every iteration.
        store.m_waitingParams = {Params(u"A"), Params(u"B")};
        const auto before = store.m_waitingParams;
        dialog.Setup();
        Type(1, c.column, c.text);
        RecordedMessages messages({MessageAnswer::Yes});
        // Result reset to Rejected first, so a stale Accepted from an earlier iteration cannot
        // make the check pass.
        dialog.setResult(QDialog::Rejected);
        dialog.SaveAndClose();
        ASSERT_EQ(messages.messages().size(), 2u) << c.message;
        EXPECT_EQ(messages.messages()[1].text, c.message);
        EXPECT_EQ(messages.messages()[1].caption, "错误！");
        EXPECT_EQ(messages.messages()[1].icon, MessageIcon::Error);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open";
        EXPECT_EQ(Saved(), before);
        // A duplicate name selects both rows of the pair, 0 and 1; every other fault selects only
        // row 1. The non-empty text check separates the duplicate case from the empty-name case.
        EXPECT_EQ(SelectedRows(), (c.column == Dlg::kName && *c.text ? std::vector<int>{0, 1} : std::vector<int>{1}));
    }
}

// Declination is added to each azimuth on save: an empty azimuth counts as 0, so dPos becomes 0 +
// -2.5 and gi stores the declination itself.
TEST_F(EditorFixture, Save_ConvertsLeadingNumbersAndAddsDeclination) {
    store.m_waitingParams = {Params(u"A")};
    dialog.Setup();
    dialog.declinationBox().setText("-2.5");
    Type(0, Dlg::kZ0, "7.5m");   // not checked: the number before the letter
    Type(0, Dlg::kE0, "x");      // not checked: no number at all
    Type(0, Dlg::kY0, " 1.5 ");  // blanks pass
    Type(0, Dlg::kDesignAzi, "");
    RecordedMessages messages({MessageAnswer::Yes});
    dialog.SaveAndClose();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const HoleParams& p = Saved().at(0);
    EXPECT_FLOAT_EQ(p.z0, 7.5f);
    EXPECT_FLOAT_EQ(p.e0, 0.0f);
    EXPECT_FLOAT_EQ(p.y0, 1.5f);
    EXPECT_FLOAT_EQ(p.gi, -2.5f);
    EXPECT_FLOAT_EQ(p.dPos, -2.5f);
}

// Cancel keeps the dialog open with nothing handed back; No then accepts but returns the table as
// it was before the edit.
TEST_F(EditorFixture, SaveQuestion_NoClosesWithoutWritingCancelStays) {
    store.m_waitingParams = {Params(u"A")};
    const auto before = store.m_waitingParams;
    dialog.Setup();
    Type(0, Dlg::kName, "Z");
    {
        // Scoped so the Cancel recorder is gone before the recorder answering No is created.
        RecordedMessages messages({MessageAnswer::Cancel});
        dialog.setResult(QDialog::Rejected);
        dialog.SaveAndClose();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    RecordedMessages messages({MessageAnswer::No});
    dialog.SaveAndClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Saved(), before) << "the survey's own table is handed back";
}

TEST_F(EditorFixture, Escape_ClosesWithoutAsking) {
    store.m_waitingParams = {Params(u"A")};
    dialog.Setup();
    RecordedMessages messages;
    // reject stands for Escape; with no edit since opening it closes without a question, even
    // though opening counts as modified.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(messages.messages().empty());
}

// The survey data file keeps 12 UTF-16 units of a name: typing stops there.
TEST_F(EditorFixture, NameEditor_TakesTwelveUnits) {
    store.m_waitingParams = {Params(u"K1")};
    dialog.Setup();
    // editItem opens the cell's line edit, which indexWidget then returns.
    dialog.grid().editItem(dialog.grid().item(0, Dlg::kName));
    auto* editor = qobject_cast<QLineEdit*>(dialog.grid().indexWidget(dialog.grid().model()->index(0, Dlg::kName)));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "North-Panel-001");
    // Fifteen characters typed, twelve kept.
    EXPECT_EQ(editor->text(), "North-Panel-");
}

// Row i is hole i's; a hole without parameters (from a download) gets a proposed row
// in its place, and the entries waiting for holes follow.
TEST_F(EditorFixture, HolesWithoutParameters_GetProposedRowsInTheirPlaceThatSaveAsShown) {
    // Holes 1 and 3 have no parameters and become proposed rows; the proposed names avoid 孔2,
    // which hole 0 already has.
    store.m_holes.resize(4);
    store.m_holes[0].params() = Params(u"孔2");
    store.m_holes[2].params() = Params(u"North", 3.0f);
    store.m_waitingParams = {Params(u"W")};
    dialog.Setup();
    EXPECT_EQ(Column(Dlg::kName), QStringList({"孔2", "孔1", "North", "孔3", "W"})) << "no name proposed twice";
    EXPECT_EQ(Column(Dlg::kRodLength), QStringList({"1.5", "1.5", "1.5", "1.5", "1.5"}));
    // Rows from stored parameters format 0 and 3 as 0.0 and 3.0, while proposed rows show a plain
    // 0, as an added row does.
    EXPECT_EQ(Column(Dlg::kX0), QStringList({"0.0", "0", "3.0", "0", "0.0"}));
    EXPECT_EQ(Column(Dlg::kIndex), QStringList({"0", "1", "2", "3", "4"}));
    // The status line counts the two holes lacking parameters.
    EXPECT_TRUE(dialog.statusText().contains("2个没有参数的钻孔"));
    EXPECT_TRUE(dialog.modified());
    // modified is true yet editedSinceOpening is false, which is the state in which closing asks
    // nothing.
    EXPECT_FALSE(dialog.editedSinceOpening()) << "untouched proposals close without a question";

    RecordedMessages messages({MessageAnswer::Yes});
    dialog.SaveAndClose();
    // One entry per hole, followed by the waiting entry: 4 + 1 = 5.
    ASSERT_EQ(Saved().size(), 5u);
    EXPECT_EQ(Saved()[1].name, u"孔1");
    EXPECT_EQ(Saved()[1].pbLen, 1.5f);
    EXPECT_EQ(Saved()[2].x0, 3.0f);
    EXPECT_EQ(Saved()[4].name, u"W");
    EXPECT_TRUE(store.m_holes[1].name.empty()) << "the dialog never writes the survey itself";
}

// Each case types into row 1 and expects that status text, with the cell marked exactly when the
// status is non-empty. It then types a passing value back and expects both to clear.
TEST_F(EditorFixture, Cells_CheckedAsTypedWithColumnAndRuleInTheStatusLine) {
    store.m_waitingParams = {Params(u"A"), Params(u"B")};
    dialog.Setup();
    EXPECT_EQ(dialog.statusText(), "");
    // Row numbers in the messages are the grid's 0-based rows; a duplicate is reported on row 0,
    // naming row 1.
    const struct {
        int column;
        const char* text;
        const char* status;  // empty: the cell passes
    } cases[] = {
        {Dlg::kName, "", "第1行 钻孔名称：不能为空"},
        {Dlg::kName, "A", "第0行 钻孔名称：与第1行重复"},
        {Dlg::kName, "一二三四五六七八九十一二三", "第1行 钻孔名称：最多12个字符"},
        {Dlg::kName, "一二三四五六七八九十一二", ""},
        {Dlg::kRodLength, "1.5m", "第1行 钻杆长度(m)：只能含数字、小数点、负号和空格"},
        {Dlg::kY0, "-2 ", ""},
        {Dlg::kD0, "7x", "第1行 D0：只能含数字、小数点、负号和空格，保存时只取开头的数字"},
    };
    for (const auto& c : cases) {
        Type(1, c.column, c.text);
        EXPECT_EQ(dialog.statusText(), c.status) << c.text;
        EXPECT_EQ(dialog.cellMarked(1, c.column), *c.status != 0) << c.text;
        // The restoring value per column: B for the name, 1.5 for rod length, 0 otherwise.
        Type(1, c.column, c.column == Dlg::kName ? "B" : c.column == Dlg::kRodLength ? "1.5" : "0");
        EXPECT_EQ(dialog.statusText(), "");
        EXPECT_FALSE(dialog.cellMarked(1, c.column));
    }
    // The duplicate is left in place to check that partner row 0 is marked too.
    Type(1, Dlg::kName, "A");
    EXPECT_TRUE(dialog.cellMarked(0, Dlg::kName)) << "both names of a pair are marked";

    // The editor of the name column takes 12 UTF-16 units; a keystroke is checked at once.
    dialog.show();
    // Makes the cell current and opens its editor; returns null if no line edit appears there.
    const auto openEditor = [this](int column) {
        const QModelIndex cell = dialog.grid().model()->index(0, column);
        dialog.grid().setCurrentIndex(cell);
        dialog.grid().edit(cell);
        return qobject_cast<QLineEdit*>(dialog.grid().indexWidget(cell));
    };
    QLineEdit* editor = openEditor(Dlg::kRodLength);
    ASSERT_NE(editor, nullptr);
    // A single keystroke updates the status line before the editor is committed.
    QTest::keyClicks(editor, "x");
    EXPECT_TRUE(dialog.statusText().startsWith("第0行 钻杆长度(m)")) << dialog.statusText().toStdString();
    // The open editor is committed before the next one is opened.
    dialog.grid().CommitOpenEditor();
    editor = openEditor(Dlg::kName);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), kMaxHoleNameUnits);
    dialog.grid().CommitOpenEditor();
}

// A 15-unit name loaded from the store is marked at once and refused on save after the Yes; the
// table comes back unchanged.
TEST_F(EditorFixture, LongNameFromAFile_RefusedAtSave) {
    store.m_waitingParams = {Params(u"North-Panel-001")};
    dialog.Setup();
    EXPECT_TRUE(dialog.cellMarked(0, Dlg::kName));
    RecordedMessages messages({MessageAnswer::Yes});
    dialog.setResult(QDialog::Rejected);
    dialog.SaveAndClose();
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[1].text, "钻孔名称不能超过12个字符");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Saved()[0].name, u"North-Panel-001");
}

// reject on a visible dialog with an edit asks once. Cancel leaves it visible, No rejects without
// writing, and Yes accepts and hands back Z.
TEST_F(EditorFixture, ClosingWithUnsavedEdits_AsksFirst) {
    store.m_waitingParams = {Params(u"A")};
    const auto before = store.m_waitingParams;
    const struct {
        MessageAnswer answer;
        int result;    // -1: stays open
        bool written;  // the store holds the edit
    } cases[] = {
        {MessageAnswer::Cancel, -1, false},
        {MessageAnswer::No, QDialog::Rejected, false},
        {MessageAnswer::Yes, QDialog::Accepted, true},
    };
    for (const auto& c : cases) {
        // Each case starts from the original table, so an earlier Yes cannot leak Z into the next
        // case.
        store.m_waitingParams = before;
        dialog.Setup();
        dialog.show();
        Type(0, Dlg::kName, "Z");
        RecordedMessages messages({c.answer});
        dialog.reject();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, "数据已更改，是否保存？");
        EXPECT_EQ(dialog.isVisible(), c.result == -1);
        if (c.result != -1) {
            EXPECT_EQ(dialog.result(), c.result);
        }
        EXPECT_EQ(Saved()[0].name, c.written ? u"Z" : u"A");
        // Hidden again so the next case starts from a closed dialog.
        dialog.hide();
    }
    // Opened and closed without an edit: no question (the declination fill is no edit).
    dialog.Setup();
    RecordedMessages messages;
    dialog.reject();
    EXPECT_TRUE(messages.messages().empty());
}

// Real mine collars: what the editor opens with is what a save without an edit stores,
// to the last bit, and every digit of them is on screen.
TEST_F(EditorFixture, NationalGridCollars_ShowEveryDigitAndSaveUnchanged) {
    // Collars are doubles, spanning the origin, a local grid and national-grid values whose
    // easting carries a zone prefix.
    struct Case {
        double e0, n0, d0;
        const char* east;
    };
    const Case cases[] = {
        {0, 0, 0, "0.0"},                                      // the origin
        {1234.5, 5678.25, -12.75, "1234.5"},                   // a local mine grid
        {512345.678, 4123456.789, -650.25, "512345.678"},      // 7-digit northing, no zone number
        {39512345.678, 4123456.789, -650.25, "39512345.678"},  // zone 39 in front of the easting
    };
    std::vector<HoleParams> params;
    for (const Case& c : cases) {
        HoleParams p = Params(u"K", 1.25f, 123.4f, 4.3f);  // 123.4 − 4.3 + 4.3 is not 123.4 in float
        // Names K0 to K3, so no two rows clash as duplicates.
        p.name = u"K" + std::u16string(1, char16_t(u'0' + params.size()));
        p.e0 = c.e0;
        p.n0 = c.n0;
        p.d0 = c.d0;
        params.push_back(p);
    }
    store.m_waitingParams = params;
    dialog.Setup();
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Cell(int(i), Dlg::kE0), cases[i].east);
    EXPECT_EQ(Cell(3, Dlg::kN0), "4123456.789");
    EXPECT_EQ(Cell(3, Dlg::kD0), "-650.25");
    // Two Yes answers: one for this save's question and one for the save after the retyping below.
    RecordedMessages messages({MessageAnswer::Yes, MessageAnswer::Yes});
    dialog.SaveAndClose();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Whole-struct equality: every field, including the float dPos 123.4 with gi 4.3, must come
    // back bit for bit.
    EXPECT_EQ(Saved(), params);

    // Typed anew, a collar is read whole.
    dialog.Setup();
    Type(0, Dlg::kE0, "39512345.679");
    dialog.SaveAndClose();
    // 39512345.679 has 11 significant digits, more than a float holds, so exact equality shows the
    // cell is read as a double.
    EXPECT_EQ(Saved()[0].e0, 39512345.679);
}

// With a Gauss-Krüger zone chosen each row shows its collar's convergence, and a
// collar the zone cannot hold (the wrong zone number) is refused with the reason.
TEST_F(EditorFixture, CoordinateSystem_ShowsConvergenceAndRefusesACollarOutsideTheZone) {
    HoleParams p = Params(u"K");
    p.e0 = 39500000 + 136889.0;  // about 118.5° E, 35° N in zone 39
    p.n0 = 3875000.0;
    store.m_waitingParams = {p};
    dialog.Setup();
    EXPECT_EQ(Cell(0, Dlg::kConvergence), "—");  // a local grid has none
    // The coordinate system is chosen through the combo item whose data is 4527, found with
    // findData.
    dialog.coordinateSystemBox().setCurrentIndex(dialog.coordinateSystemBox().findData(4527));
    EXPECT_TRUE(Cell(0, Dlg::kConvergence).startsWith("0.86")) << Cell(0, Dlg::kConvergence).toStdString();
    // Method index 1 is handed back as MinimumCurvature.
    dialog.methodBox().setCurrentIndex(1);
    RecordedMessages messages({MessageAnswer::Yes});
    dialog.SaveAndClose();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.saved().coordinateSystem.epsg, 4527);
    EXPECT_EQ(dialog.saved().method, TrajectoryMethod::MinimumCurvature);
    store.m_settings.coordinateSystem = dialog.saved().coordinateSystem;  // as the main frame's step does

    dialog.Setup();
    // Setup reads the chosen system back from the store's settings.
    EXPECT_EQ(dialog.coordinateSystemBox().currentData().toInt(), 4527);
    dialog.coordinateSystemBox().setCurrentIndex(dialog.coordinateSystemBox().findData(4528));  // zone 40
    // With the other zone chosen, the same easting is out of range: the cell is marked and the
    // status line gives the range.
    EXPECT_TRUE(dialog.cellMarked(0, Dlg::kE0));
    EXPECT_NE(dialog.statusText().indexOf("有效范围"), -1) << dialog.statusText().toStdString();
    dialog.setResult(QDialog::Rejected);
    dialog.SaveAndClose();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The refused save leaves the handed-back coordinate system at the earlier choice.
    EXPECT_EQ(dialog.saved().coordinateSystem.epsg, 4527);
}

// Values no hole can have are marked as typed and refused on save with the reason.
TEST_F(EditorFixture, ImpossibleValues_MarkedAndRefusedWithTheReason) {
    const std::string tooLarge(400, '9');  // digits beyond any double
    const struct {
        int column;
        const char* text;
        const char* reason;  // empty: accepted
    } cases[] = {
        {Dlg::kRodLength, "-1.5", "钻杆长度(m)：必须大于0且不超过100"},
        {Dlg::kRodLength, "0", "钻杆长度(m)：必须大于0且不超过100"},
        {Dlg::kRodLength, "100", ""},
        {Dlg::kDesignInc, "90.5", "设计倾角(°)：应在±90以内"},
        {Dlg::kDesignInc, "-90", ""},
        {Dlg::kDesignAzi, "400", "设计坐标方位(°)：应在0到360之间"},
        {Dlg::kDesignAzi, "-1", "设计坐标方位(°)：应在0到360之间"},
        {Dlg::kDesignAzi, "359.9", ""},
        {Dlg::kE0, tooLarge.c_str(), "E0：不是有效的数字"},
        {Dlg::kN0, "123456789012", "N0：应在±100000000以内"},
        {Dlg::kD0, "-650.25", ""},
        {Dlg::kDesignDepth, "-5", "设计孔深(m)：应在0到100000之间"},
        {Dlg::kDesignDepth, "300", ""},
    };
    // A cell is marked exactly when a reason is given. A passing value accepts; a failing one
    // shows the reason as the second message and hands back the table unchanged.
    for (const auto& c : cases) {
        // Failures are labelled with the typed text.
        SCOPED_TRACE(c.text);
        store.m_waitingParams = {Params(u"A")};
        const auto before = store.m_waitingParams;
        dialog.Setup();
        Type(0, c.column, c.text);
        EXPECT_EQ(dialog.cellMarked(0, c.column), *c.reason != 0);
        RecordedMessages messages({MessageAnswer::Yes});
        dialog.setResult(QDialog::Rejected);
        dialog.SaveAndClose();
        if (*c.reason == 0) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(messages.messages().size(), 2u);
        EXPECT_EQ(messages.messages()[1].text, c.reason);
        EXPECT_EQ(Saved(), before);
    }
}

// The design depth is shown and typed beside the collar, kept whole, and a new row
// starts without one.
TEST_F(EditorFixture, DesignDepth_ShownTypedAndSavedWithTheRow) {
    HoleParams a = Params(u"A");
    a.designDepth = 120.25;
    store.m_waitingParams = {a, Params(u"B")};
    dialog.Setup();
    // 120.25 is shown whole, and B's stored zero shows as 0.0, while an added row shows a plain 0.
    EXPECT_EQ(Column(Dlg::kDesignDepth), (QStringList{"120.25", "0.0"}));
    Type(1, Dlg::kDesignDepth, "85.5");
    dialog.ClickRow(-1);
    dialog.AddRow();
    EXPECT_EQ(Cell(2, Dlg::kDesignDepth), "0");
    // The added row needs a name, or the empty name would refuse the save.
    Type(2, Dlg::kName, "C");
    RecordedMessages messages({MessageAnswer::Yes});
    dialog.SaveAndClose();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Saved().size(), 3u);
    EXPECT_EQ(Saved()[0].designDepth, 120.25);
    EXPECT_EQ(Saved()[1].designDepth, 85.5);
    EXPECT_EQ(Saved()[2].designDepth, 0);
}
