/*
 * Drives the events of a list of related records on a shown record, such as clicks, keys and row
 * changes, and checks which menu, script, record window or link change follows.
 * MultiRecordListTest fills the grid of list A directly, without storing links, and then calls the
 * event handlers or moves the grid's row as a user would. ListOperationsTest adds a stubbed record
 * chooser and real relations, so the outcome of a command can be read back from the stored links.
 * A test shows a list, acts on it, checks the result and calls Leave before it shows the next one.
 */
#include "windows/records/element_popup_fixture.h"

#include "windows/records/column_filters.h"
#include "windows/render/root_view.h"

#include "actions/action_context.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "common/number_text_helpers.h"
#include "platform/uitest/ui_driver.h"
#include "windows/records/multi_record_events.h"
#include "windows/records/related_lists.h"
#include "startup/product_definition.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Opening a record window is replaced by a hook that keeps the IDs and the start record. A test
// can so tell a record opened in its own window from one shown in the main window, which changes
// Model().RecordNow instead.
class MultiRecordListTest : public ElementPopupTest {
protected:
    void SetUp() override
    {
        ElementPopupTest::SetUp();
        MultiRecordEventCalls().OpenRecordWindow = [this](ui::Window*, const std::vector<int32_t>& ids,
                                                          int32_t start) {
            windowIds_ = ids;
            windowStart_ = start;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the object does. Engine mode
        // lives outside the fixture and would reach later tests if a failed assertion ended a test
        // before it was switched back.
        ResetMultiRecordEventHooks();
        ResetMultiRecordEvents();
        Product().EngineMode = false;
        RecordShowTest::TearDown();
    }
    // The shown record's list A holds rows of records of the list form; no row current.
    std::vector<int32_t> ShowList(int rows, std::vector<ElementDef> elements = {})
    {
        std::vector<int32_t> listed;
        const int32_t id = ShowRecord({{kTitle, "shown"}}, std::move(elements));
        // Record i is titled "row i" with i from 0, while grid rows count from 1, so listed[1]
        // stands in grid row 2.
        for (int i = 0; i < rows; ++i)
            listed.push_back(NewRecord(folder_, {{kTitle, QStringLiteral("row %1").arg(i)}}, listFormID_));
        ui::Grid& grid = Grid();
        PrepareRecordListColumns(grid, kTitle);
        // The records go into the grid only and no relation is stored. Tests that need real links
        // add them through LinkAndSelect.
        FillGridAllGroups(grid, listed, static_cast<int32_t>(listed.size()), true);
        // Kept so that a test can check that the main window still shows this record and none from
        // the list.
        shown_ = id;
        return listed;
    }
    // Looked up at each call, so no reference to a grid is carried over from one shown record to
    // the next.
    ui::Grid& Grid() { return Host().SomeMR2(C(kListA)); }
    // The list form with the element's settings of list A.
    static std::vector<ElementDef> ListWith(std::initializer_list<std::pair<const char*, QString>> settings)
    {
        std::vector<ElementDef> els = ActionForm();
        // Only list A gets the settings. The other lists stay as the form defines them, and an
        // empty settings list gives the plain form.
        for (ElementDef& e : els)
            if (e.ID == kListA)
                for (const auto& [k, v] : settings)
                    SetPar(e.Params, QString::fromLatin1(k), v);
        return els;
    }
    QStringList Menus(const uitest::PopupAnswers& a) const
    {
        QStringList names;
        for (const QString& n : a.Shown())
            names << n;
        return names;
    }

    int32_t shown_ = 0;
    std::vector<int32_t> windowIds_;
    int32_t windowStart_ = 0;
};

TEST_F(MultiRecordListTest, RightClickRunsTheListsActionOrShowsItsMenu)
{
    struct Case {
        const char* what;
        bool ownAction;
        bool engine;
        bool menu;
    };
    // Engine mode takes away the menu but not the list's own action, so the last case still leaves
    // a mark.
    const Case cases[] = {
        {"menu", false, false, true},
        {"the list's own action instead of the menu", true, false, false},
        {"engine mode shows no menu", false, true, false},
        {"engine mode still runs the list's action", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks_.clear();
        Product().EngineMode = c.engine;
        // Setting 2 belongs to the right click: onevent_use2 of 1 runs the script in onevent2, and
        // without it the list's menu is due.
        ShowList(2, c.ownAction ? ListWith({{"onevent_use2", "1"}, {"onevent2", MarkAction("two")}})
                                : ListWith({}));
        // Has to exist before the click so that it catches the menu. With no answers given it
        // serves only to count the menus shown.
        uitest::PopupAnswers answers;
        MultiRecordElementMouseUp(Host(), Model().RecordNow, C(kListA), 2, 0, 10, 10);
        EXPECT_EQ(answers.Shown().size(), c.menu ? 1u : 0u);
        EXPECT_EQ(marks_.size(), c.ownAction ? 1 : 0);
        Product().EngineMode = false;
        Leave();
    }
}

TEST_F(MultiRecordListTest, LeftReleaseOnlyRemembersWhere)
{
    ShowList(1);
    uitest::PopupAnswers answers;
    // The position is rounded to whole numbers, not cut off: 123.4 becomes 123 and 56.6 becomes
    // 57. The double click relies on this remembered place later.
    MultiRecordElementMouseUp(Host(), Model().RecordNow, C(kListA), 1, 0, 123.4, 56.6);
    EXPECT_EQ(MultiRecordEvents().LastMultiRecordMouseX, 123);
    EXPECT_EQ(MultiRecordEvents().LastMultiRecordMouseY, 57);
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_TRUE(marks_.isEmpty());
    Leave();
}

TEST_F(MultiRecordListTest, DoubleClickOnARowOpensItsRecord)
{
    struct Case {
        const char* what;
        const char* mode;
        bool inMainWindow, inRecordWindow;
    };
    const Case cases[] = {
        {"mode 0: in the main window", "0", true, false},
        {"mode 2: in a record window at the row", "2", false, true},
        {"other modes: nothing", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windowIds_.clear();
        // onevent_use3 selects what a double click does, and each mode is tried on a list of three
        // rows.
        const std::vector<int32_t> rows = ShowList(3, ListWith({{"onevent_use3", c.mode}}));
        Grid().SetVisible(true);
        // Index 2 is the second row, so the record expected from here on is rows[1].
        const int position = Grid().PositionOfIndex(2);
        // A single click comes before the double click, as it does with a real mouse.
        uitest::ClickCell(Grid(), position, 1);
        uitest::DblClickCell(Grid(), position, 1);
        // Stops the test if another row became current, since the checks below would then say
        // nothing about the mode.
        ASSERT_EQ(GetGridCurrentRecordId(Grid()), rows[1]);
        EXPECT_EQ(Model().RecordNow.ID, c.inMainWindow ? rows[1] : shown_);
        if (c.inRecordWindow) {
            // The record window gets the whole list, not just the clicked record, and starts at
            // the clicked one. With three rows that is three IDs and rows[1] as the start.
            EXPECT_EQ(windowIds_, rows);
            EXPECT_EQ(windowStart_, rows[1]);
        } else {
            EXPECT_TRUE(windowIds_.empty());
        }
        Leave();
    }
}

TEST_F(MultiRecordListTest, DoubleClickOffTheRowsShowsTheMenu)
{
    ShowList(1);
    Grid().SetVisible(true);
    // A row is current on purpose: the menu must still appear, which shows that the place of the
    // click decides and not the current row.
    Grid().SetCurrentRow(1);
    uitest::PopupAnswers answers;
    // Far below the only row.
    MultiRecordElementMouseUp(Host(), Model().RecordNow, C(kListA), 1, 0, 20, 20000);
    // The double click event carries no coordinates, so it depends on those remembered from the
    // release just before. Without that release the handler could not tell that the click was off
    // the rows.
    MultiRecordElementMouse(Host(), Model().RecordNow, C(kListA));
    EXPECT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(Model().RecordNow.ID, shown_);
    Leave();
}

TEST_F(MultiRecordListTest, EnterOpensTheCurrentRowOrShowsTheMenu)
{
    for (int rows : {0, 2}) {
        SCOPED_TRACE(rows);
        const std::vector<int32_t> listed = ShowList(rows);
        if (rows > 0)
            Grid().SetCurrentRow(2);
        uitest::PopupAnswers answers;
        // An empty list has no record to open, so Enter falls back to the menu and the main window
        // keeps its record. With two rows and row 2 current, listed[1] replaces the shown record
        // there.
        MultiRecordElementEnter(Host(), Model().RecordNow, C(kListA), 13);
        EXPECT_EQ(answers.Shown().size(), rows == 0 ? 1u : 0u);
        EXPECT_EQ(Model().RecordNow.ID, rows == 0 ? shown_ : listed[1]);
        Leave();
    }
}

TEST_F(MultiRecordListTest, InsertAndDeleteRunTheListsScriptWithTheKey)
{
    QStringList keys;
    // This arm notes the context value "key" instead of a plain mark, so the test sees the key
    // name handed to the script. A run without that value would appear as "none".
    ActionArms().push_back({QStringLiteral("t_mark"), [&keys](ArmCall& call) {
                                const QString* key = FindContextValue(call.Ctx, QStringLiteral("key"));
                                keys << (key ? *key : QStringLiteral("none"));
                            }});
    ActionArms().erase(ActionArms().begin());
    ShowList(1, ListWith({{"onevent_use4", "1"}, {"onevent4", MarkAction("keys")}}));
    // Codes 45 and 46 are Insert and Delete and reach the script as "ins" and "del". Code 65, the
    // letter A, must not run it, which is why three calls leave two entries.
    for (int key : {45, 46, 65})
        MultiRecordElementKey(Host(), Model().RecordNow, C(kListA), key, 0);
    EXPECT_EQ(keys, QStringList({"ins", "del"}));
    Leave();
}

TEST_F(MultiRecordListTest, RowChangeRunsEventOneExceptWhileRefilling)
{
    for (bool refilling : {false, true}) {
        SCOPED_TRACE(refilling);
        marks_.clear();
        ShowList(2, ListWith({{"onevent_use1", "1"}, {"onevent1", MarkAction("row")}}));
        // Set only around the row change, as during a refill, when the current row moves without
        // the user. It has to be cleared again, or later row changes would stay silent too.
        RelatedLists().MultiRecordListRefilling = refilling;
        Grid().SetCurrentRow(1);
        RelatedLists().MultiRecordListRefilling = false;
        EXPECT_EQ(marks_.size(), refilling ? 0 : 1);
        Leave();
    }
}

TEST_F(MultiRecordListTest, ListMenuByMode)
{
    struct Case {
        const char* what;
        const char* mode;
        const char* blockNew;
        bool newShown, linkShown, deleteShown;
    };
    // onevent_use2 picks the set of commands, and inputrec_blocknew then takes away just the item
    // for a new record. In mode 3 with that block only deleting is left of the commands checked
    // here.
    const Case cases[] = {
        {"mode 0 offers everything", "0", "0", true, true, true},
        {"mode 2 links and unlinks only", "2", "0", false, true, false},
        {"mode 3 makes and deletes only", "3", "0", true, false, true},
        {"no new records in mode 0", "0", "1", false, true, true},
        {"no new records in mode 3", "3", "1", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowList(1, ListWith({{"onevent_use2", c.mode}, {"inputrec_blocknew", c.blockNew}}));
        // Calls the list's action by its name, "mr", so the menu is set up without going through a
        // mouse event.
        RunElementAction(C(kListA), Host(), Model().RecordNow, QStringLiteral("mr"), true, QString());
        EXPECT_EQ(menus_->mnuComboN(0).Visible(), c.newShown);
        EXPECT_EQ(Combo(2).Visible(), c.linkShown);
        EXPECT_EQ(Combo(3).Visible(), c.linkShown);
        EXPECT_EQ(Combo(10).Visible(), c.deleteShown);
        // Items 4, 5, 7 and 11 belong to the column menu, which uses the same item array. They
        // must be hidden here, or sorting and filtering would turn up in the list's menu.
        for (int i : {4, 5, 7, 11})
            EXPECT_FALSE(Combo(i).Visible()) << i;
        EXPECT_FALSE(Butt(0).Visible());
        EXPECT_EQ(Combo(2).Caption(), ReplaceStar(GetText(1455, 0), QStringLiteral("Order")));
        Leave();
    }
}

TEST_F(MultiRecordListTest, RowCommandsNeedACurrentRow)
{
    for (bool current : {false, true}) {
        SCOPED_TRACE(current);
        ShowList(1);
        if (current)
            Grid().SetCurrentRow(1);
        RunElementAction(C(kListA), Host(), Model().RecordNow, QStringLiteral("mr"), true, QString());
        // Unlinking, deleting and moving act on the current row, so without one they are greyed.
        // Linking needs no row and stays enabled in both passes.
        EXPECT_EQ(Combo(3).Enabled(), current);
        EXPECT_EQ(Combo(10).Enabled(), current);
        EXPECT_EQ(menus_->mnuMrMove.Enabled(), current);
        EXPECT_TRUE(Combo(2).Enabled());
        Leave();
    }
}

TEST_F(MultiRecordListTest, MoveTargetsAreTheOtherListsOfTheSameForm)
{
    ShowList(1);
    RunElementAction(C(kListA), Host(), Model().RecordNow, QStringLiteral("mr"), true, QString());
    ASSERT_TRUE(menus_->mnuMrMove.Visible());
    EXPECT_EQ(menus_->mnuMrMove2(0).Caption(), QStringLiteral("Returns"));
    // The tag carries the element ID of the target list, while the item's index only gives its
    // place among the targets.
    EXPECT_EQ(menus_->mnuMrMove2(0).Tag(), QString::number(kListB));
    EXPECT_EQ(menus_->mnuMrMove2(1).Caption(), QStringLiteral("Quotes"));
    EXPECT_TRUE(menus_->mnuMrMove2(1).Visible());
    Leave();

    // With one list of another record form, a later menu lists one target only, and the
    // list with two targets shows both again after it.
    std::vector<ElementDef> els = ActionForm();
    // List C now holds records of another form and no longer fits as a target for list A. Only
    // "Returns" is left, and item 1, visible in the menu before, has to be hidden again.
    for (ElementDef& e : els)
        if (e.ID == kListC)
            SetPar(e.Params, QStringLiteral("ts_form_id"), QStringLiteral("4242"));
    ShowList(1, els);
    RunElementAction(C(kListA), Host(), Model().RecordNow, QStringLiteral("mr"), true, QString());
    EXPECT_EQ(menus_->mnuMrMove2(0).Caption(), QStringLiteral("Returns"));
    EXPECT_FALSE(menus_->mnuMrMove2(1).Visible());
    Leave();
    ShowList(1);
    // Opened from list B, the targets are the two other lists in form order: "Orders" comes first
    // and "Quotes" second. Item 1 must come back although the previous menu hid it.
    RunElementAction(C(kListB), Host(), Model().RecordNow, QStringLiteral("mr"), true, QString());
    EXPECT_EQ(menus_->mnuMrMove2(0).Caption(), QStringLiteral("Orders"));
    EXPECT_EQ(menus_->mnuMrMove2(1).Caption(), QStringLiteral("Quotes"));
    EXPECT_TRUE(menus_->mnuMrMove2(1).Visible());
    Leave();
}

TEST_F(MultiRecordListTest, ColumnMenuOffersFilterItemsByTheFolderFilter)
{
    struct Case {
        const char* what;
        int32_t field;
        int filterOn;  // 0 none, 1 a filter on another column, 2 a filter on this column
        bool filterShown, clearShown, clearAllShown;
    };
    // The first case has a filter set as well, yet offers no filter item, because a column without
    // a field has nothing to filter by.
    const Case cases[] = {
        {"column without field: only sorting", 0, 2, false, false, false},
        {"no filter", kTitle, 0, true, false, false},
        {"filter on another column", kTitle, 1, true, false, true},
        {"filter on this column", kTitle, 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowList(0);
        Model().FormIndexNow = static_cast<int16_t>(formIndex_);
        ResetRootView();
        if (c.filterOn > 0) {
            RuleSet filter;
            filter.FormID = Model().Forms[formIndex_].ID;
            filter.Count = 2;
            filter.Conditions.resize(3);
            // Only the condition at index 1 names a column. With filterOn 2 it is the clicked
            // column, so clearing that one filter is offered; with 1 it is another, and only
            // clearing all of them is.
            filter.Conditions[1].FieldID = c.filterOn == 2 ? kTitle : kMailB;
            filter.Conditions[1].Operator = 3;
            filter.Conditions[1].Value = QStringLiteral("1x");
            AddFolderColumnFilter(Model().RootNow.ID, filter);
        }
        // For the "sort" action the first argument is the field of the clicked column, where the
        // "mr" action takes the index of the list.
        RunElementAction(c.field, Host(), Model().RecordNow, QStringLiteral("sort"), true, QString());
        EXPECT_TRUE(Combo(4).Visible());
        EXPECT_TRUE(Combo(5).Visible());
        EXPECT_EQ(Combo(7).Visible(), c.filterShown);
        EXPECT_EQ(Combo(11).Visible(), c.filterShown);
        EXPECT_EQ(Combo(8).Visible(), c.clearShown);
        EXPECT_EQ(Combo(9).Visible(), c.clearAllShown);
        EXPECT_FALSE(Combo(2).Visible());
        if (c.field > 0)
            EXPECT_EQ(Combo(7).Caption().contains(QStringLiteral("Title")), true);
        Leave();
    }
}

class ListOperationsTest : public MultiRecordListTest {
protected:
    void SetUp() override
    {
        MultiRecordListTest::SetUp();
        // Stands in for the user's choice: it notes the form whose records were asked for and
        // answers with the ID in toLink_ as text. Set toLink_ before the command runs, since the
        // hook returns whatever it holds at that moment.
        RelatedListCalls().ChooseRecordsToLink = [this](RecordData&, int32_t formID, int32_t,
                                                        const QString&) {
            chooserForms_.push_back(formID);
            return QString::number(toLink_);
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture and is removed before the base fixture is taken down.
        ResetRelatedListHooks();
        MultiRecordListTest::TearDown();
    }
    // The records of the list form linked through list n's relation set.
    std::vector<int32_t> Linked(int linkSet)
    {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetLinkedRecIds(Model().RecordNow, listFormID_, count, ids, linkSet, false);
        // The reported count decides the length. A negative count would become a huge size_t, so
        // it is raised to 0 first and gives an empty result.
        ids.resize(static_cast<size_t>(std::max(count, 0)));
        return ids;
    }
    // The list shows the records linked to the shown record, the row of id selected.
    void LinkAndSelect(const std::vector<int32_t>& ids, int32_t id)
    {
        // ShowList stores no links, so they are made here before the grid is filled with the same
        // records.
        ASSERT_TRUE(SetRecRelation(true, Model().RecordNow, static_cast<int32_t>(ids.size()), ids, kListA));
        FillGridAllGroups(Grid(), ids, static_cast<int32_t>(ids.size()), true);
        // The row is looked up after the fill, because only then is it settled in which row a
        // record stands.
        Grid().SelectRow(FindGridRowByRecordId(Grid(), id));
    }

    std::vector<int32_t> chooserForms_;
    int32_t toLink_ = 0;
};

TEST_F(ListOperationsTest, InsertLinksChosenRecordsAndDeleteUnlinksTheSelectedOnes)
{
    // With onevent_use4 at 0 no script takes the keys, so Insert and Delete do their built-in
    // linking and unlinking.
    const std::vector<int32_t> rows = ShowList(2, ListWith({{"onevent_use4", "0"}}));
    toLink_ = rows[0];
    MultiRecordElementKey(Host(), Model().RecordNow, C(kListA), 45, 0);
    EXPECT_EQ(chooserForms_, std::vector<int32_t>{listFormID_});
    EXPECT_EQ(Linked(1), std::vector<int32_t>{rows[0]});
    // Both records are linked now but only the second is selected. That rows[0] survives Delete
    // shows that it goes by the selection and does not empty the list.
    LinkAndSelect({rows[0], rows[1]}, rows[1]);
    MultiRecordElementKey(Host(), Model().RecordNow, C(kListA), 46, 0);
    EXPECT_EQ(Linked(1), std::vector<int32_t>{rows[0]});
    Leave();
}

TEST_F(ListOperationsTest, ListMenuCommandsNeedTheRightToEditTheRecord)
{
    for (int16_t level : {3, 1}) {
        SCOPED_TRACE(level);
        Restart(level);
        chooserForms_.clear();
        const std::vector<int32_t> rows = ShowList(1);
        toLink_ = rows[0];
        // The menu is answered with item 2, the link command. At level 3 the chooser opens once
        // and one link is stored; at level 1 choosing the item must do neither.
        uitest::PopupAnswers answers({{QStringLiteral("mnuCombo"), 2}});
        MultiRecordElementMouseUp(Host(), Model().RecordNow, C(kListA), 2, 0, 10, 10);
        EXPECT_EQ(chooserForms_.size(), level == 3 ? 1u : 0u);
        EXPECT_EQ(Linked(1).size(), level == 3 ? 1u : 0u);
        Leave();
    }
}

TEST_F(ListOperationsTest, MoveItemTakesTheSelectedLinksToTheChosenList)
{
    const std::vector<int32_t> rows = ShowList(2);
    LinkAndSelect(rows, rows[0]);
    // Item 1 is the second target, "Quotes", which is list C. Moving rows[0] therefore takes it
    // out of set 1 and into set 3, while set 2 stays empty.
    uitest::PopupAnswers answers({{QStringLiteral("mnuMrMove2"), 1}});
    MultiRecordElementMouseUp(Host(), Model().RecordNow, C(kListA), 2, 0, 10, 10);
    EXPECT_EQ(Linked(1), std::vector<int32_t>{rows[1]});
    EXPECT_TRUE(Linked(2).empty());
    EXPECT_EQ(Linked(3), std::vector<int32_t>{rows[0]}) << "the second target is the third list";
    Leave();
}

}  // namespace
