/*
 * Runs the find dialog over a small tree of records and checks the rows it finds, the texts it
 * shows and what replacing writes. SetUp builds the form, folders and records; Search opens the
 * dialog, sets the sub-folder box and clicks Start, and its rows can be read as soon as it
 * returns. Replacing works on the rows of the last search, so a test has to search first. Message
 * boxes, replace checks and the dialog are reached through global functions, so what a test sets
 * there is shared state.
 */
#include "windows/dialogs/record_db_window_fixture.h"

#include "common/param_string.h"
#include "data/find_search.h"
#include "windows/dialogs/find_form.h"
#include "windows/dialogs/choosers/pickers.h"
#include "grids/table_styles.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"

namespace {

// One form of two text fields; folder F with three records, G inside F with one.
class FindFormTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& f = m.Forms[0];
        f.ID = 7;
        f.Name = QStringLiteral("Note");
        for (const auto& [id, name] : std::vector<std::pair<int32_t, QString>>{{1, "Title"}, {2, "Text"}}) {
            ElementDef e;
            e.ID = id;
            e.Kind = 2;
            e.Name = name;
            f.Elements.push_back(e);
        }
        f.ElementCount = 2;
        QString style;
        InitTableStyle(style, 7, 1002, 0, QStringLiteral("Search Results"));
        m.DatabaseNow.TableStyles[0] = style;
        m.DatabaseNow.TableStyleCount = 1;
        folder = NewFolder();
        inner = NewFolder(QString(), folder);
        SetSubFolders(kTopRootID, {4, 5, folder});
        // The inner folder hangs under the searched one, so its "red hat" turns up only when
        // sub-folders are included: three rows with them, two without.
        SetSubFolders(folder, {inner});
        red1 = AddListedRecord(folder, {{1, "red car"}, {2, "fast"}});
        // This record has no "red" in it and must stay out of those counts; it also has "car"
        // without "red", which tests the AND search.
        AddListedRecord(folder, {{1, "blue car"}});
        red2 = AddListedRecord(folder, {{2, "a red door"}});
        red3 = AddListedRecord(inner, {{1, "red hat"}});
    }
    static QString Stored(int32_t id, int32_t field)
    {
        // The store is reset before loading, so that the value does not rest on what earlier steps
        // left in it.
        ResetRecordStore();
        RecordData r;
        neLoadZqRec(id, r, true, true);
        return zqGetData(r, field);
    }
    FindForm& Search(const QString& text, bool subFolders = true)
    {
        ShowFindDialog(folder, text);
        FindForm& f = FindDialog();
        // The box is set after the dialog is shown and before Start is clicked, because the click
        // runs the search with the state the box has then.
        f.SubDirCheck.SetValue(subFolders ? ui::vbChecked : ui::vbUnchecked);
        uitest::Click(f.StartButt);
        return f;
    }
    int32_t folder = 0, inner = 0, red1 = 0, red2 = 0, red3 = 0;
};

TEST_F(FindFormTest, OneFormListedFillsTheFieldList)
{
    // With "[skip]" as its text the dialog opens without taking over a new search text; a text and
    // rows from an earlier search stay as they were.
    ShowFindDialog(folder, QStringLiteral("[skip]"));
    FindForm& f = FindDialog();
    EXPECT_FALSE(f.FormsCombo.Enabled());
    EXPECT_EQ(f.FormsCombo.ListIndex(), 1);
    // Two fields make three entries. The last one has item data -1 instead of a field ID and is
    // the one selected on opening.
    ASSERT_EQ(f.FieldsCombo.ListCount(), 3);
    EXPECT_EQ(f.FieldsCombo.List(0), QStringLiteral("Title"));
    EXPECT_EQ(f.FieldsCombo.ListIndex(), 2);
    EXPECT_EQ(f.FieldsCombo.ItemData(2), -1);
}

TEST_F(FindFormTest, FindsUnderTheFolderWithAndWithoutSubFolders)
{
    struct Case {
        const char* name;
        QString text;
        bool subFolders;
        int rows;
    };
    // "red AND car" wants both words in the same field: "red car" has them, while "red hat" and
    // "blue car" have one each, so one row is left.
    const Case cases[] = {
        {"with sub-folders", "red", true, 3},
        {"the folder alone", "red", false, 2},
        {"both words in one field", "red AND car", true, 1},
        {"nothing", "green", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindForm& f = Search(c.text, c.subFolders);
        EXPECT_EQ(f.FindGrid.RowCount(), c.rows);
        EXPECT_EQ(f.ReportButt.Enabled(), c.rows > 0);
        EXPECT_EQ(f.StartButt.Caption(), GetText(465, 0));
    }
    // The last case above found nothing, so the search is run again before the result texts are
    // read. A result names the field and puts the match between underscores.
    Search(QStringLiteral("red"));
    EXPECT_EQ(FindResultText(red1), QStringLiteral("Title: _red_ car"));
    EXPECT_EQ(FindResultText(red2), QStringLiteral("Text: a _red_ door"));
    EXPECT_FALSE(uitest::Capture(FindDialog(), QStringLiteral("find_results")).isEmpty());
}

TEST_F(FindFormTest, OperatorAtTheCaretAndTheAllButton)
{
    ShowFindDialog(folder, QStringLiteral("red"));
    FindForm& f = FindDialog();
    // The caret stands at the end of "red", where the operator goes in with a space on each side.
    f.WhatText.SetSelStart(3);
    uitest::Click(f.AndOrItem(0));
    EXPECT_EQ(f.WhatText.Text(), QStringLiteral("red AND "));
    // The box is cleared first, so that the button can be seen to switch it on again.
    f.SubDirCheck.SetValue(ui::vbUnchecked);
    uitest::Click(f.FolderButt2);
    EXPECT_EQ(f.FolderButt.Tag(), QStringLiteral("3"));
    EXPECT_EQ(f.SubDirCheck.Value(), ui::vbChecked);
}

TEST_F(FindFormTest, ReplaceAsksOnceAndOnlyYesChanges)
{
    FindForm& f = Search(QStringLiteral("red"));
    f.ReplaceCheck.SetValue(ui::vbChecked);
    f.SetElements();
    f.ReplaceText.SetText(QStringLiteral("green"));
    // The fixture's boxes answer No.
    uitest::Click(f.ReplaceItem(0));
    // Three records match, yet there is one question, which names the searched text and the number
    // of records.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"red\"")));
    EXPECT_TRUE(messages_[0].contains(QStringLiteral(" 3 ")));
    EXPECT_EQ(Stored(red1, 1), QStringLiteral("red car"));
    // Yes: each record changes once its checks pass.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgYes);
    };
    // Both hooks are replaced for the replacing run: the first lets each record pass, the second
    // does nothing on a changed field. They stay set until ResetReplaceChecks, so the checks in
    // between are EXPECT, which lets a failing test still reach that call.
    ReplaceRecordChecks().CheckRecordBeforeSave = [](RecordData&) { return true; };
    ReplaceRecordChecks().FieldOnChange = [](RecordData&, int32_t) {};
    uitest::Click(f.ReplaceItem(0));
    EXPECT_EQ(Stored(red1, 1), QStringLiteral("green car"));
    EXPECT_EQ(Stored(red2, 2), QStringLiteral("a green door"));
    // A replaced row no longer shows its match but a fixed text.
    EXPECT_EQ(FindResultText(red1), GetText(453, 1));
    ResetReplaceChecks();
}

TEST_F(FindFormTest, ReplaceCollectsOnlyRecordsTheUserMayEdit)
{
    // red2 may only be read by the user's group.
    RecordData r;
    neLoadZqRec(red2, r, true, true);
    LogInUser(20, 2, 2);
    // The resets follow the login, so that access is worked out anew for this user.
    ResetAccessLevels();
    ResetRecordStore();
    RootData root;
    LoadRootData(folder, root);
    const int32_t readOnly =
        NewRecord(folder, {{1, "red bike"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 2, "1"}});
    // The new record is added to the folder's own list by hand. RecordCount is set from the list's
    // size, since the two must agree when the folder is saved.
    root.RecordIDs.push_back(readOnly);
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
    SaveRootEl(folder, root, true);
    FindForm& f = Search(QStringLiteral("red"), false);
    // The search shows what may be read: "red car", "a red door" and "red bike". The question
    // below counts 2, because "red bike" may not be edited.
    ASSERT_EQ(f.FindGrid.RowCount(), 3);
    f.ReplaceText.SetText(QStringLiteral("x"));
    uitest::Click(f.ReplaceItem(0));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral(" 2 "))) << messages_[0].toStdString();
}

TEST_F(FindFormTest, HiddenNotUnloadedAndTheSameSize)
{
    FindForm& f = Search(QStringLiteral("red"));
    const double width = f.Width();
    uitest::CloseBox(f);
    EXPECT_FALSE(f.Visible());
    ShowFindDialog(folder, QStringLiteral("[skip]"));
    FindForm& again = FindDialog();
    // The same address shows that closing only hid the window, which is why its rows, text and
    // width are still there.
    EXPECT_EQ(&again, &f);
    EXPECT_EQ(again.FindGrid.RowCount(), 3);
    EXPECT_EQ(again.WhatText.Text(), QStringLiteral("red"));
    EXPECT_EQ(again.Width(), width);
}

TEST_F(FindFormTest, ReplaceLineMovesTheConditions)
{
    ShowFindDialog(folder, QStringLiteral("red"));
    FindForm& f = FindDialog();
    f.ReplaceCheck.SetValue(ui::vbUnchecked);
    // After the box is set from code, SetElements is called to lay the window out for the new
    // state. The conditions then sit 100 below the lowest visible text box.
    f.SetElements();
    EXPECT_EQ(f.FindFrame1.Top(), f.WhatText.Top() + f.WhatText.Height() + 100);
    f.ReplaceCheck.SetValue(ui::vbChecked);
    f.SetElements();
    EXPECT_EQ(f.FindFrame1.Top(), f.ReplaceText.Top() + f.ReplaceText.Height() + 100);
    EXPECT_TRUE(f.ReplaceButt.Visible());
    EXPECT_FALSE(uitest::Capture(f, QStringLiteral("find_replace")).isEmpty());
}

}  // namespace
