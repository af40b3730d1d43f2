// The table-style editor driven through its controls: the pages offered, the column list and
// the preview, the column panel for one and for several columns, grouping, the style buffer,
// print mode, and what OK, Cancel and the close box hand back.
#include "grid_fixture.h"

#include "common/list_keys.h"
#include "engine/model/model_types.h"
#include "windows/grids/ts_form.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gridtest;

namespace {

// Reads ts_col_n as the count and collects ts_col_id for 0 up to count - 1, as text and in stored
// order. Ids stored past the count are not seen, and a gap in the numbering would show up as a
// wrong entry, so comparing this list checks both the order and the renumbering.
QStringList Columns(const QString& style)
{
    QStringList out;
    for (int i = 0; i < GetParLong(style, "ts_col_n"); ++i)
        out << GetPar(style, ColumnKey("ts_col_id", i));
    return out;
}

// The list row of a field.
int RowOf(TsForm& f, int32_t id)
{
    // Row indexes run from 1 to RowCount inclusive. Cell column 2 holds the field's key as text,
    // while cell column 0 holds its tick state.
    for (int index = 1; index <= f.ts_Cols.RowCount(); ++index)
        if (KeyToId(f.ts_Cols.CellValue(index, 2).toString()) == id)
            return index;
    // 0 is no valid row, so it stands for "not listed". Most callers hand the result straight to
    // PositionOfIndex and so rely on the field being in the list.
    return 0;
}

// Replaces the message box, the beep and the colour dialog with scripted ones, so that no test
// waits for a user. The lambdas read the members at the moment they are called, which lets a test
// change answer_ or colour_ between two edits, or even while the editor is open.
class TableStyleEditorTest : public GridDbTest {
protected:
    void SetUp() override
    {
        GridDbTest::SetUp();
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer_;
        };
        MessageBoxes().Beep = [this] { ++beeps_; };
        FontSettings().ColourDialog = [this](uint32_t& colour) {
            // A negative colour_ plays the user cancelling the dialog: false is returned and the
            // caller's colour is left untouched.
            if (colour_ < 0)
                return false;
            colour = static_cast<uint32_t>(colour_);
            return true;
        };
    }

    // Opens the editor on the style and runs body on it while it is shown; body ends it.
    QString Edit(const QString& style, TableStyleEditOptions options,
                 const std::function<void(TsForm&)>& body, bool& cancelled)
    {
        // The body is queued before the editor is opened, because EditTableStyleInWindow comes
        // back only after the editor has been closed; queued after that call, it would have
        // nothing left to work on. If the body returns with the form still visible, whether on
        // purpose or through a failed ASSERT inside it, Cancel is clicked so that the edit still
        // ends.
        uitest::Later([body] {
            TsForm& f = TableStyleForm();
            uitest::Pump();
            body(f);
            if (f.Visible())
                uitest::Click(f.CancelButt);
        });
        return EditTableStyleInWindow(style, options, cancelled);
    }

    QStringList messages_;
    int32_t answer_ = kMsgYes;
    int beeps_ = 0;
    // Signed and 64 bits wide, so that -1 can mean "cancelled" while the full range of uint32_t
    // colours remains usable.
    int64_t colour_ = -1;
};

// Compares the tab keys and three control states with the options given. Both option sets with the
// first flag on gain the ts_sort page; the default options have the other four pages.
TEST_F(TableStyleEditorTest, TheTabsFollowWhatTheOpenerAllows)
{
    struct Case {
        TableStyleEditOptions options;
        QStringList keys;
    } cases[] = {
        {{}, {"ts_cols", "ts_rows", "ts_header", "ts_back"}},
        {{true, true, false, false}, {"ts_cols", "ts_rows", "ts_header", "ts_back", "ts_sort"}},
        {{true, false, true, false}, {"ts_cols", "ts_rows", "ts_header", "ts_back", "ts_sort"}},
    };
    for (const Case& c : cases) {
        QStringList keys;
        bool sortShown = false, printShown = false, groupEnabled = false;
        bool cancelled = false;
        Edit(
            StyleOf({kName, kAmount}), c.options,
            [&](TsForm& f) {
                // Tabs are counted from 1. The keys and states are copied into locals here, while
                // the editor is open, and are compared after it has closed.
                for (int i = 1; i <= f.MainTab.Count(); ++i)
                    keys << f.MainTab.Key(i);
                sortShown = f.SortButt.Visible();
                printShown = f.ts_RecIntCheck.Visible();
                groupEnabled = f.ts_GrCombo0.Enabled();
                EXPECT_TRUE(f.TS_Frame1.Visible()) << "opens on the columns page";
            },
            cancelled);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(sortShown, c.options.SortAllowed);
        EXPECT_EQ(printShown, c.options.ForReport);
        EXPECT_EQ(groupEnabled, c.options.GroupAllowed);
        // The body presses no button, so the fallback in Edit clicks Cancel, and the flag has to
        // change from false to true.
        EXPECT_TRUE(cancelled);
    }
}

// Changes the style in two ways, through a check box and through the column list, and then leaves
// by either exit. The whole string is compared, so a default key added on opening or a changed key
// order would fail as well.
TEST_F(TableStyleEditorTest, CancelAndTheCloseBoxGiveTheStyleBackAsItWas)
{
    const QString style = StyleOf({kName, kAmount});
    for (bool closeBox : {false, true}) {
        bool cancelled = false;
        const QString back = Edit(
            style, {},
            [&](TsForm& f) {
                uitest::Click(f.ts_GridCheck);
                // The tick is written into the cell by code instead of being clicked, so the test
                // itself calls SyncPreviewColumns to carry it over to the preview.
                f.ts_Cols.SetCellValue(RowOf(f, kAmount), 0, 0);
                f.SyncPreviewColumns();
                if (closeBox)
                    uitest::CloseBox(f);
                else
                    uitest::Click(f.CancelButt);
            },
            cancelled);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(back, style);
    }
}

// OK returns the columns as the preview has them: -3 in front, then name (1) and amount (2). The
// stored width of 50 is below the minimum and comes back as at least 120.
TEST_F(TableStyleEditorTest, OkTakesThePreviewsColumnsAndWidths)
{
    QString style = StyleOf({kName, kAmount});
    SetPar(style, ColumnKey("ts_col_width", kAmount), QStringLiteral("50"));
    // Starts as the opposite of the expected result, here and in the other tests that end with OK,
    // so an editor that never wrote the flag would be noticed.
    bool cancelled = true;
    const QString back = Edit(
        style, {}, [](TsForm& f) { uitest::Click(f.OkButt); }, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Columns(back), QStringList({"-3", "1", "2"}));
    EXPECT_GE(GetParLong(back, ColumnKey("ts_col_width", kAmount)), 120)
        << "a width below 120 comes back as 120";
}

TEST_F(TableStyleEditorTest, TickingAndUntickingColumnsRenumbersThem)
{
    bool cancelled = true;
    const QString back = Edit(
        StyleOf({kName, kAmount, kKind}), {},
        [&](TsForm& f) {
            // A click in column 1 toggles the tick, which is read back from cell column 0; the
            // tests click column 2 to choose a row without toggling it. PositionOfIndex is needed
            // because RowOf gives a row index, while ClickCell takes a display position.
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kAmount)), 1);
            EXPECT_EQ(f.ts_Cols.CellValue(RowOf(f, kAmount), 0).toInt(), 0);
            EXPECT_EQ(f.TS_Grid.ColumnCount(), 3 + 3);
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kFixed)), 1);
            uitest::Click(f.OkButt);
        },
        cancelled);
    // Starting from -3, 1, 2, 4, unticking amount (2) leaves -3, 1, 4, and ticking the fixed field
    // (5) puts it last. The ids must again fill the numbers 0 to 3 without a hole where amount
    // was.
    EXPECT_EQ(Columns(back), QStringList({"-3", "1", "4", "5"}));
}

TEST_F(TableStyleEditorTest, ALockedColumnDoesNotToggle)
{
    QString style = StyleOf({kName, kAmount});
    // A lock of 1 shows in the list as tick state 2, distinct from the 0 of an unticked column.
    SetPar(style, ColumnKey("ts_col_lock", kAmount), QStringLiteral("1"));
    bool cancelled = true;
    const QString back = Edit(
        style, {},
        [&](TsForm& f) {
            const int row = RowOf(f, kAmount);
            EXPECT_EQ(f.ts_Cols.CellValue(row, 0).toInt(), 2);
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(row), 1);
            // 32 is the space bar. Mouse and keyboard are both tried, since either could toggle
            // the tick, and the state must still be 2 afterwards.
            uitest::PressGridKey(f.ts_Cols, 32);
            EXPECT_EQ(f.ts_Cols.CellValue(row, 0).toInt(), 2);
            // With the locked row chosen, both move buttons are disabled too, so its place is as
            // fixed as its tick.
            EXPECT_FALSE(f.tsMoveButt0.Enabled());
            EXPECT_FALSE(f.tsMoveButt1.Enabled());
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_EQ(Columns(back), QStringList({"-3", "1", "2"}));
}

TEST_F(TableStyleEditorTest, MovingPastEitherEndBeeps)
{
    bool cancelled = true;
    const QString back = Edit(
        StyleOf({kName, kAmount}), {},
        [&](TsForm& f) {
            // The column -3 is first in the list, so moving it up is refused with a beep; amount
            // is last, so moving it down is refused the same way.
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, -3)), 2);
            uitest::Click(f.tsMoveButt0);
            EXPECT_EQ(beeps_, 1);
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kAmount)), 2);
            uitest::Click(f.tsMoveButt1);
            EXPECT_EQ(beeps_, 2);
            // This is the one move that succeeds: amount goes above name, the beep count stays at
            // 2, and the order changes from -3, 1, 2 to -3, 2, 1.
            uitest::Click(f.tsMoveButt0);
            EXPECT_EQ(beeps_, 2);
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_EQ(Columns(back), QStringList({"-3", "2", "1"}));
}

TEST_F(TableStyleEditorTest, ThreeSelectedColumnsTakeOneColour)
{
    colour_ = 255;
    bool cancelled = true;
    QString title;
    bool titleShown = true;
    const QString back = Edit(
        StyleOf({kName, kAmount, kKind}), {},
        [&](TsForm& f) {
            // The plain click chooses one row. The next two pass an extra 2 after the button,
            // which adds their rows to the selection instead of replacing it, and this puts the
            // column panel into its MultiColumns state.
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kName)), 2);
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kAmount)), 2, ui::vbLeftButton,
                              2);
            uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kKind)), 2, ui::vbLeftButton, 2);
            EXPECT_TRUE(f.MultiColumns);
            // The title box has to be hidden while several columns are selected. The local starts
            // as true, so a body that did not run would fail the check below.
            titleShown = f.ts_ColText.Visible();
            uitest::Capture(f, QStringLiteral("ts_editor_three_columns"));
            uitest::Click(f.TS_ColCol0);
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_FALSE(titleShown);
    for (int32_t id : {kName, kAmount, kKind})
        EXPECT_EQ(GetPar(back, ColumnKey("ts_col_colb", id)), "255") << id;
    // The fixed field was not among the three selected rows, so it must not have gained a colour
    // key.
    EXPECT_EQ(GetPar(back, ColumnKey("ts_col_colb", kFixed)), "");
}

// Three colour buttons are pressed while the dialog answers "cancelled"; none of the three colour
// keys may take a value from that.
TEST_F(TableStyleEditorTest, ACancelledColourLeavesItsKey)
{
    colour_ = -1;
    const QString style = StyleOf({kName});
    bool cancelled = true;
    const QString back = Edit(
        style, {true, true, false, false},
        [&](TsForm& f) {
            uitest::Click(f.TS_ColCol0);
            uitest::Click(f.ts_grHFBackCol0);
            uitest::Click(f.TS_ColCol8);
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_EQ(GetPar(back, ColumnKey("ts_col_colb", kName)), GetPar(style, ColumnKey("ts_col_colb", kName)));
    EXPECT_EQ(GetPar(back, "ts_back_col"), GetPar(style, "ts_back_col"));
    // This key is compared with a fixed number, not with the style, because opening a style
    // without group fonts fills in group defaults. The default has 230 in each of its three colour
    // bytes, a light grey: 230 + 58880 + 15073280 = 15132390.
    EXPECT_EQ(GetPar(back, "ts_gr_backcol0"), QString::number(230 + 230 * 256 + 230 * 65536));
}

// Follows the first grouping level through being chosen, cleared and chosen again, and checks that
// the second level is enabled exactly while the first one is set. The sort key is read from
// CurTableStyle while the editor is still open.
TEST_F(TableStyleEditorTest, GroupingLeadsTheSortAndItsSecondLevelFollows)
{
    QString style = StyleOf({kName, kAmount}, Pars({{"ts_sort", "7;2"}}));
    bool cancelled = true;
    const QString back = Edit(
        style, {true, true, false, false},
        [&](TsForm& f) {
            EXPECT_FALSE(f.ts_GrCombo1.Enabled());
            EXPECT_EQ(f.ts_GrCombo0.ItemData(0), 0) << "the empty entry first";
            int kind = -1;
            // The entry is looked up by its item data, so the test does not depend on where the
            // kind field stands in the combo.
            for (int i = 0; i < f.ts_GrCombo0.ListCount(); ++i)
                if (f.ts_GrCombo0.ItemData(i) == kKind)
                    kind = i;
            // A failed ASSERT leaves just this lambda; Edit then cancels the form, and the test
            // goes on to the checks after it.
            ASSERT_GE(kind, 0);
            uitest::ChooseItem(f.ts_GrCombo0, kind);
            EXPECT_TRUE(f.ts_GrCombo1.Enabled());
            // The grouping field 4 is inserted ahead of the sort field 2, while the leading 7
            // keeps its place: "7;2" becomes "7;4;2".
            EXPECT_EQ(GetPar(f.CurTableStyle, "ts_sort"), "7;4;2");
            uitest::ChooseItem(f.ts_GrCombo0, 0);
            EXPECT_FALSE(f.ts_GrCombo1.Enabled());
            // Chosen once more, because the empty entry picked just before would otherwise be what
            // OK stores.
            uitest::ChooseItem(f.ts_GrCombo0, kind);
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_EQ(GetPar(back, "ts_group_id0"), "4");
    EXPECT_EQ(GetPar(back, "ts_group_id1"), "0");
}

TEST_F(TableStyleEditorTest, ChecksStoreTheirKeys)
{
    bool cancelled = true;
    const QString back = Edit(
        StyleOf({kName}, Pars({{"ts_header", "1"}, {"ts_nofitlastcol", "0"}})), {},
        [&](TsForm& f) {
            // The header starts switched on, so this click turns it off, and the header button,
            // its colour and the hide-if-empty check must become disabled with it.
            uitest::Click(f.ts_HeaderCheck0);
            EXPECT_FALSE(f.TS_Butt2.Enabled());
            EXPECT_FALSE(f.TS_ColCol2.Enabled());
            EXPECT_FALSE(f.ts_HeaderCheck1.Enabled());
            // The key is the negation of the check box: "0" shows as ticked, so one click unticks
            // it and stores "1".
            uitest::Click(f.ts_FitLastCheck);
            uitest::Click(f.ts_Check0);
            // The entries go in steps of 5, so entry 7 is stored as 35. The row height two lines
            // below is stored as the list index itself, 2 for entry 2.
            uitest::ChooseItem(f.ts_RowsTransp, 7);
            uitest::ChooseItem(f.TS_RowHeightCombo, 2);
            uitest::Click(f.OkButt);
        },
        cancelled);
    EXPECT_EQ(GetPar(back, "ts_header"), "0");
    EXPECT_EQ(GetPar(back, "ts_nofitlastcol"), "1");
    EXPECT_EQ(GetPar(back, "ts_back_col_u"), "1");
    EXPECT_EQ(GetPar(back, "ts_back_pic_u"), "0") << "the three flags are stored together";
    EXPECT_EQ(GetPar(back, "ts_back_rows_transp"), "35");
    EXPECT_EQ(GetPar(back, "ts_row_height"), "2");
}

// In print mode, OK changes the style without a control being touched: the last column is no
// longer fitted, the background colour flag is gone and the transparency of 20 becomes 0. Cancel
// must still give back the stored string, with none of this in it.
TEST_F(TableStyleEditorTest, PrintModeLeavesTheBackgroundOut)
{
    const QString style = StyleOf({kName}, Pars({{"ts_back_col_u", "1"}, {"ts_back_rows_transp", "20"}}));
    bool cancelled = true;
    QString back = Edit(
        style, {true, false, true, false}, [](TsForm& f) { uitest::Click(f.OkButt); }, cancelled);
    EXPECT_EQ(GetPar(back, "ts_nofitlastcol"), "1");
    EXPECT_EQ(GetPar(back, "ts_back_col_u"), "");
    EXPECT_EQ(GetPar(back, "ts_back_rows_transp"), "0");
    back = Edit(
        style, {true, false, true, false}, [](TsForm&) {}, cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(back, style);
}

// Copies the first style in one edit and pastes it in later ones, so the buffer has to outlive the
// editor window, even one closed with Cancel. After that, deletion is tried with and without
// permission.
TEST_F(TableStyleEditorTest, PasteKeepsTheIdentityAndDeleteAsks)
{
    QString first = StyleOf({kName}, Pars({{"ts_id", "11"}, {"ts_grid", "1"}, {"cr_1_n", "0"}}));
    QString second = StyleOf({kAmount}, Pars({{"ts_id", "12"}, {"ts_grid", "0"}, {"cr_2_n", "1"}}));
    bool cancelled = true;
    // The buffer belongs to the record type in the model and not to the form, so it is emptied
    // first; a leftover copy would enable the paste button too early.
    Model().Forms[0].TSBuffer.clear();
    Edit(
        first, {},
        [](TsForm& f) {
            EXPECT_FALSE(f.tsBuffButt2.Enabled()) << "nothing copied yet";
            uitest::Click(f.tsBuffButt1);
            EXPECT_TRUE(f.tsBuffButt2.Enabled());
        },
        cancelled);
    answer_ = kMsgNo;
    QString back = Edit(
        second, {}, [](TsForm& f) { uitest::Click(f.tsBuffButt2); }, cancelled);
    EXPECT_EQ(back, second) << "a paste answered No";
    answer_ = kMsgYes;
    back = Edit(
        second, {},
        [](TsForm& f) {
            uitest::Click(f.tsBuffButt2);
            uitest::Click(f.OkButt);
        },
        cancelled);
    // The paste merges keys: ts_grid changes from 0 to 1 because the copy has it, ts_id stays 12
    // although the copy says 11, and cr_2_n stays because the copy holds just cr_1_n.
    EXPECT_EQ(GetPar(back, "ts_id"), "12");
    EXPECT_EQ(GetPar(back, "ts_grid"), "1");
    EXPECT_EQ(GetPar(back, "cr_2_n"), "1") << "keys the copy lacks stay";

    for (bool deletable : {false, true}) {
        // Starts as the opposite of what is expected, so the body must really have read the
        // button's state.
        bool enabled = !deletable;
        back = Edit(
            second, {false, false, false, deletable},
            [&](TsForm& f) {
                enabled = f.tsBuffButt3.Enabled();
                if (enabled)
                    uitest::Click(f.tsBuffButt3);
            },
            cancelled);
        EXPECT_EQ(enabled, deletable);
        // A confirmed deletion is reported through the returned text, the word "delete", with
        // cancelled false; a caller has to check for it before treating the result as a style.
        // answer_ is still Yes from the paste above.
        EXPECT_EQ(back, deletable ? QStringLiteral("delete") : second);
        EXPECT_EQ(cancelled, !deletable);
    }
}

// The style names a record type, 555, that the model does not have. Two clicks on the grid check
// make the editor handle the style repeatedly, yet the error text may appear exactly once among
// the recorded messages.
TEST_F(TableStyleEditorTest, AStyleOfAMissingRecordTypeIsToldOnce)
{
    QString style = StyleOf({kName});
    SetPar(style, QStringLiteral("ts_form_id"), QStringLiteral("555"));
    bool cancelled = true;
    Edit(
        style, {},
        [](TsForm& f) {
            uitest::Click(f.ts_GridCheck);
            uitest::Click(f.ts_GridCheck);
        },
        cancelled);
    EXPECT_EQ(messages_.count(QStringLiteral("ERROR: tsSet, Incorrect Form ID")), 1)
        << messages_.join('|').toStdString();
}

}  // namespace

// Values no editor writes, as a database from elsewhere may hold them, in every field of the
// pages: the editor opens, shows the state the styled grid draws (or nothing for a list
// position past its list), and OK without a change hands each back as stored. Only the keys
// the opening itself writes come back otherwise: the header and grid flags as the grid reads
// them, a column width below 1 as the default, and the second grouping level without a first.
TEST_F(TableStyleEditorTest, BadStoredValuesInEveryFieldAreShownAndKept)
{
    // Builds the key of a setting for the amount column, so the rows for that column can name the
    // setting alone.
    const auto amount = [](const char* name) { return ColumnKey(name, kAmount).ToString(); };
    const auto checked = [](const ui::CheckBox& box) { return box.Value() == ui::vbChecked; };
    struct Case {
        const char* what;
        QString key, value;
        std::function<bool(TsForm&)> shown;  // what the page shows
        QString back;                        // null: the value as stored; "width": the preview's
    };
    // In the rows below, an empty function means that nothing is checked on the page. A left-out
    // last value is a null string, meaning "as stored", which differs from "0", an expected text
    // like any other.
    const Case cases[] = {
        // The columns page, the amount column chosen.
        {"back colour not a number", amount("ts_col_colb"), "blue", {}},
        {"back colour out of range", amount("ts_col_colb"), "99999999999", {}},
        {"fore colour negative", amount("ts_col_colf"), "-5", {}},
        {"alignment past the list", amount("ts_col_align"), "7",
         [](TsForm& f) { return f.AlignCombo.ListIndex() == -1; }},
        {"alignment negative", amount("ts_col_align"), "-2",
         [](TsForm& f) { return f.AlignCombo.ListIndex() == -1; }},
        {"a font that does not read", amount("ts_col_font"), "\r\r\rno font\r-40", {}},
        {"a lock other than 1", amount("ts_col_lock"), "7",
         [&](TsForm& f) { return checked(f.ts_LockCheck); }},
        {"a title of 5,000 characters", amount("ts_col_title"), QString(5000, QLatin1Char('t')),
         [](TsForm& f) { return f.ts_ColText.Text().size() == 5000; }},
        {"a width below 1", amount("ts_col_width"), "-50", {}, "width"},
        {"a width out of range", amount("ts_col_width"), "99999999999", {}, "width"},
        {"a count far above the columns", "ts_col_n", "999999",
         [](TsForm& f) { return f.ts_Cols.RowCount() < 20; }, "3"},
        // The rows page.
        {"row height past the list", "ts_row_height", "12",
         [](TsForm& f) { return f.TS_RowHeightCombo.ListIndex() == -1; }},
        {"row height negative", "ts_row_height", "-3",
         [](TsForm& f) { return f.TS_RowHeightCombo.ListIndex() == -1; }},
        {"row height not a number", "ts_row_height", "tall",
         [](TsForm& f) { return f.TS_RowHeightCombo.ListIndex() == 0; }},
        {"selection hidden as 2, which the grid takes as off", "ts_sel_hide", "2",
         [&](TsForm& f) { return !checked(f.tsSelHide); }},
        {"gradient not a number", "ts_sel_gradient", "yes",
         [&](TsForm& f) { return !checked(f.tsSelGradCheck); }},
        {"row editing as 9", "ts_edit_allow", "9", [&](TsForm& f) { return checked(f.ts_Check2); }},
        {"fit last column as 5", "ts_nofitlastcol", "5",
         [&](TsForm& f) { return !checked(f.ts_FitLastCheck); }},
        {"selection colour not a number", "ts_sel_colb", "x", {}},
        {"second selection colour huge", "ts_sel_colb2", "1e300", {}},
        // The header page.
        {"header as -2, which the grid takes as no header", "ts_header", "-2",
         [&](TsForm& f) { return !checked(f.ts_HeaderCheck0) && !f.TS_Butt2.Enabled(); }, "0"},
        {"header as 3, one header row for the grid", "ts_header", "3",
         [&](TsForm& f) { return checked(f.ts_HeaderCheck0); }, "1"},
        {"hide an empty header as 4", "ts_header_hide", "4",
         [&](TsForm& f) { return !checked(f.ts_HeaderCheck1); }, "0"},
        {"header colour negative", "ts_header_colb", "-1", {}},
        // The background page.
        {"grid lines as -1", "ts_grid", "-1", [&](TsForm& f) { return checked(f.ts_GridCheck); }, "1"},
        {"grid lines not a number", "ts_grid", "none", [&](TsForm& f) { return !checked(f.ts_GridCheck); },
         "0"},
        {"3D lines as 9", "ts_grid3d", "9", [&](TsForm& f) { return checked(f.tsGrid3DCheck); }},
        {"grid colour huge", "ts_grid_col", "1e20", {}},
        {"back colour used as 2, which the grid takes as off", "ts_back_col_u", "2",
         [&](TsForm& f) { return !checked(f.ts_Check0); }},
        {"back picture used as -1", "ts_back_pic_u", "-1", [&](TsForm& f) { return !checked(f.ts_Check1); }},
        {"transparency no multiple of 5", "ts_back_rows_transp", "33",
         [](TsForm& f) { return f.ts_RowsTransp.ListIndex() == -1; }},
        {"transparency above 100, the preview's rows fully transparent", "ts_back_rows_transp", "500",
         [](TsForm& f) {
             // 500 matches no list entry, so nothing is selected, yet the preview limits it to
             // fully transparent, an opacity of 0, and the stored 500 still comes back.
             return f.ts_RowsTransp.ListIndex() == -1 &&
                    f.TS_Grid.NamedStyle(QStringLiteral("Normal")).Opacity == 0;
         }},
        // The sorting and grouping page.
        {"a sort naming missing fields", "ts_sort", "7;99;abc;-1",
         [](TsForm& f) { return f.SortButt.Visible(); }},
        {"grouping by a missing field", "ts_group_id0", "99",
         [](TsForm& f) { return f.ts_GrCombo0.ListIndex() <= 0; }},
        {"grouping not a number", "ts_group_id0", "kind",
         [](TsForm& f) { return f.ts_GrCombo0.ListIndex() == 0; }},
        {"a second level without a first", "ts_group_id1", "4",
         [](TsForm& f) { return !f.ts_GrCombo1.Enabled(); }, "0"},
        {"collapse as 7", "ts_collapse", "7", [&](TsForm& f) { return !checked(f.ts_GroupCollapse); }},
        {"group colour not a number", "ts_gr_backcol0", "grey", {}},
        {"group font that does not read", "ts_gr_font1", "x\ry", {}},
    };
    // Each row gets its own style and its own run of the editor, so a failure points to a single
    // bad value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With group fonts, the opening writes no group defaults.
        QString style = StyleOf({kName, kAmount}, Pars({{"ts_gr_font0", "False\rFalse\rArial\r10"},
                                                        {"ts_gr_font1", "False\rFalse\rArial\r10"}}));
        // Set after the readable group fonts, so that the row with an unreadable ts_gr_font1
        // replaces the good one.
        SetPar(style, c.key, c.value);
        bool shown = true, cancelled = true;
        // -1 means that the amount column was not found in the preview; the check for at least 120
        // would then fail.
        int previewWidth = -1;
        const QString back = Edit(
            style, {true, true, false, false},
            [&](TsForm& f) {
                ASSERT_GT(RowOf(f, kAmount), 0);
                // The column panel shows the chosen row, so amount must be current before its
                // alignment, lock or title is looked at.
                uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, kAmount)), 2);
                if (c.shown)
                    shown = c.shown(f);
                // The preview column is found by its key, the field id as text, because its
                // position is not the field's number. The width is taken before OK closes the
                // editor.
                for (int col = 1; col <= f.TS_Grid.ColumnCount(); ++col)
                    if (f.TS_Grid.Column(col).Key == QString::number(kAmount))
                        previewWidth = int(f.TS_Grid.ColumnWidth(col));
                uitest::Click(f.OkButt);
            },
            cancelled);
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(shown);
        // For the two width rows, the expected text is what the preview showed, so the stored
        // width must agree with it, whatever default was applied.
        const QString expected = c.back == QLatin1String("width") ? QString::number(previewWidth)
                                 : c.back.isNull()                ? c.value
                                                                  : c.back;
        EXPECT_EQ(GetPar(back, c.key).toStdString(), expected.toStdString());
        if (c.back == QLatin1String("width"))
            EXPECT_GE(previewWidth, 120);
        // No bad value may cost a column, not even the count of 999999, which comes back as the 3
        // columns that exist.
        EXPECT_EQ(Columns(back), QStringList({"-3", "1", "2"}));
    }
}
