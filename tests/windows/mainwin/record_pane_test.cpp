/*
 * Calls the record pane's handlers directly and checks what they ask for through the hooks of
 * RecordPaneCalls(). The fixture swaps the record menu for a counter and the queries for a list of
 * IDs, so no menu opens and no query runs. The last test also loads the record again, to tell a
 * change that was written from one that is merely held.
 */
#include "windows/records/record_show_fixture.h"

#include "engine/database/view_state.h"
#include "windows/mainwin/record_pane_events.h"
#include "windows/render/record_confirm.h"

using namespace recordtest;

namespace {

class RecordPaneTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        ResetRecordPaneHooks();
        ResetRecordConfirm();
        ResetRecordConfirmHooks();
        RecordPaneCalls().PopUpRecordMenu = [this] { ++menus; };
        RecordPaneCalls().RunQueryByID = [this](int32_t id, RecordData&) { queries.push_back(id); };
    }
    int menus = 0;
    std::vector<int32_t> queries;
};

TEST_F(RecordPaneTest, OnlyCtrlAloneWithBOrUPressesAToolbarButton)
{
    struct Case {
        int key, shift;
        QString button;
    };
    // The shift value is matched as a whole: 3 and 6 also contain the bit 2, yet neither presses a
    // button.
    const Case cases[] = {{66, 2, "b"}, {85, 2, "u"}, {66, 3, ""}, {73, 2, ""}, {66, 0, ""}, {85, 6, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RichTextShortcutButton(c.key, c.shift), c.button) << c.key << "/" << c.shift;
}

TEST_F(RecordPaneTest, CtrlBTwiceReturnsTheBoldButtonToItsState)
{
    int bold = 0;
    RecordPaneCalls().ToolbarButtonValue = [&](const QString&) { return bold; };
    RecordPaneCalls().RTFToolbarClick = [&](const QString& key, int value) {
        EXPECT_EQ(key, "b");
        bold = value;
    };
    RichTextKeyDown(66, 2);
    EXPECT_EQ(bold, 1);
    RichTextKeyDown(66, 2);
    EXPECT_EQ(bold, 0);
    // A value other than 0 and 1 is not taken as pressed: 7 turns to 1, not to 0.
    EXPECT_EQ(ToggledButtonValue(7), 1);
}

TEST_F(RecordPaneTest, RightPressOpensTheRecordMenuOnlyWithACurrentRecord)
{
    struct Case {
        int32_t current;
        int button;
        int menus;
    };
    // Only -1 stands for no current record; the ID 0 still opens the menu on button 2.
    for (const Case c : {Case{-1, 2, 0}, Case{12, 1, 0}, Case{12, 2, 1}, Case{0, 2, 1}}) {
        menus = 0;
        Model().RecordNow.ID = c.current;
        RecordPaneMouseDown(c.button);
        EXPECT_EQ(menus, c.menus) << c.current << " " << c.button;
    }
    Model().RecordNow = RecordData();
}

TEST_F(RecordPaneTest, ReportButtonsAndMenusRunTheirQuery)
{
    RefreshReportButtonClick(QString());
    RefreshReportButtonClick("12.6");
    SavedQueryMenuClick("7");
    // An empty key still runs a query, with ID 0, and "12.6" is rounded to 13, not cut to 12.
    EXPECT_EQ(queries, (std::vector<int32_t>{0, 13, 7}));
    const bool before = MainView().QueryResultsShown;
    ReportListMenuClick(1);
    EXPECT_NE(MainView().QueryResultsShown, before);
    ReportListMenuClick(1);
    EXPECT_EQ(MainView().QueryResultsShown, before);
}

// A click on the empty pane ends the editing: the changed record is written and stays held
// by the main window; a refused check leaves it changed and unwritten.
TEST_F(RecordPaneTest, PaneClickWritesThePassingRecordAndKeepsIt)
{
    MakeForm({El(kText, 2, "Name", 100, 100, 2000, 300, Pars({{"sys_mandatory", "2"}}))});
    const int32_t id = NewRecord(folder_, {{kText, "Ada"}}, Model().Forms[formIndex_].ID);
    ASSERT_TRUE(Show(id));
    struct Case {
        QString value;
        bool written;
    };
    // The refused value must come first: once "Bea" is written, the file no longer holds the "Ada"
    // that the refused case expects.
    for (const Case& c : {Case{"", false}, Case{"Bea", true}}) {
        SetFieldData(Model().RecordNow, kText, c.value, false, true);
        messages_.clear();
        RecordPaneClick();
        RecordData back;
        ResetRecordStore();
        neLoadZqRec(id, back, true, true);
        EXPECT_EQ(zqGetData(back, kText), c.written ? c.value : QStringLiteral("Ada"));
        EXPECT_EQ(messages_.size(), c.written ? 0 : 1);
        EXPECT_NE(FindCachedRecord(id), -1) << "the main window still holds the record";
        EXPECT_EQ(IsRecordChanged(Model().RecordNow), !c.written);
    }
}

}  // namespace
