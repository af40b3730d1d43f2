/*
 * Checks how lists of linked records inside a shown record are filled and changed: choosing,
 * unlinking, deleting, moving and creating records, and the plain record links held in one field.
 * The fixture builds an order form with three lists and a second form for the items, then shows
 * one order, which becomes the model's current record. Tests replace dialogs with hooks, run a
 * list action on that record, and read the outcome from the stored relation, the grid rows, the
 * noted messages and the marks left by the lists' change actions. Forms must exist before records,
 * and the order must be shown before a grid is used.
 */
#include "windows/records/record_show_fixture.h"

#include "windows/records/element_actions_fixture.h"
#include "windows/records/related_lists.h"

#include "windows/render/render_install.h"

#include "actions/action_context.h"
#include "common/id_list.h"
#include "common/number_text_helpers.h"
#include "data/record_commands.h"
#include "data/record_op_hooks.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/root_element.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "windows/render/render_hooks.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>

using namespace recordtest;

namespace {

// Element IDs count per form, so kOrderName and kItemName can both be 1: the first belongs to the
// order form, the second to the items' form.
enum : int32_t { kOrderName = 1, kLines, kOthers, kSameSet, kItemName = 1 };

// Holds one shown order and three items spread over two folders. Each list's change action leaves
// a mark with the list's name, so marks_ tells which lists had their change handled, and in what
// order.
class RelatedListsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the folders and forms made below build on the model
        // it prepares.
        RecordShowTest::SetUp();
        // Tests assign answer_ later and expect the next question to get that reply, so the member
        // itself is handed over here, not a fixed answer.
        NoteMessageBoxes(messages_, answer_);
        InstallMarkAction(marks_);
        // Only the folders are made now, paired with the number of records they are to get; the
        // records have to wait until their form exists.
        itemsA_ = FolderWith(2);
        itemsB_ = FolderWith(1);
        // The items' form comes second; its ID is known before it is added.
        const int32_t itemForm = 101;
        // Builds one related list over the items' form. All three lists name the first folder as
        // rel_root, even though the third item lives in the second folder, and they differ in link
        // set, name and position.
        auto list = [&](int32_t id, const char* name, int linkSet, int row,
                        const QString& extra = QString()) {
            QString params = Pars({{"rel_rectype", QString::number(itemForm)},
                                   {"link_id", QString::number(linkSet)},
                                   {"rel_root", QString::number(itemsA_.first)},
                                   {"ts_form_id", QString::number(itemForm)},
                                   {"onchange_use", "1"},
                                   {"onchange", MarkAction(QString::fromLatin1(name))}});
            return El(id, 9, QString::fromLatin1(name), 100, 600 + row * 1300, 5000, 1200, params + extra);
        };
        // Lines and Same share link set 1, while Others uses set 2. A move from Lines to Others
        // therefore changes two relations, and a move from Lines to Same has nothing to change.
        MakeForm({El(kOrderName, 2, "Name", 100, 100, 2500, 400), list(kLines, "Lines", 1, 0),
                  list(kOthers, "Others", 2, 1), list(kSameSet, "Same", 1, 2)});
        // The lists above already carry 101 as their form ID, so the new form must land right
        // after the order form and receive exactly that ID. A fatal failure here keeps the test
        // body from running.
        ASSERT_EQ(formtest::AddForm({El(kItemName, 2, "Item", 100, 100, 2500, 400)}), formIndex_ + 1);
        ASSERT_EQ(Model().Forms[formIndex_ + 1].ID, itemForm);
        itemForm_ = itemForm;
        for (int32_t& id : items_)
            id = 0;
        // Needs itemForm_, which is set just above, since the items are created on that form.
        CreateItems();
        order_ = NewRecord(folder_, {{kOrderName, "Order"}}, Model().Forms[formIndex_].ID);
        ASSERT_TRUE(Show(order_));
    }
    // Hooks set by the tests capture test locals by reference, and those locals are gone by now,
    // so the hooks are reset before the base class takes down the rest.
    void TearDown() override
    {
        ResetRelatedListHooks();
        ResetRelatedLists();
        ResetRecordOpHooks();
        ResetActionArms();
        ResetMessageBoxHooks();
        ResetTextTable();
        RecordShowTest::TearDown();
    }

    // A folder under the top folder; its records are made by CreateItems.
    std::pair<int32_t, int> FolderWith(int n) { return {NewFolder(), n}; }
    void CreateItems()
    {
        // k runs on across both folders: with counts 2 and 1, items_[0] and items_[1] go to the
        // first folder and items_[2] to the second. The sum of the counts must not exceed the
        // three places in items_.
        int k = 0;
        for (const auto& [folder, n] : {itemsA_, itemsB_}) {
            std::vector<int32_t> listed;
            for (int i = 0; i < n; ++i, ++k) {
                items_[k] = NewRecord(folder, {{kItemName, QStringLiteral("Item %1").arg(k)}}, itemForm_);
                listed.push_back(items_[k]);
            }
            ListRecords(folder, listed);
        }
    }

    // Looks up the current record at each call, so it still gives the right one after a test has
    // replaced RecordNow and shown the order again.
    RecordData& Order() { return Model().RecordNow; }
    ui::Grid& Grid(int32_t list) { return Host().SomeMR2(C(list)); }
    // The record IDs the list shows, in row order.
    std::vector<int32_t> Rows(int32_t list)
    {
        std::vector<int32_t> ids;
        ui::Grid& g = Grid(list);
        // Walks display positions, not row indexes, and skips those without a positive record ID,
        // so an empty list gives an empty vector.
        for (int p = 0; p < g.PositionCount(); ++p)
            if (const int32_t id = GetRecordIdAtPosition(g, p); id > 0)
                ids.push_back(id);
        return ids;
    }
    void Refill(int32_t list)
    {
        RefillMultiRecordList(Host(), Order(), formIndex_, C(list),
                              GetElementIndex(list, Model().Forms[formIndex_]));
    }
    // Links straight through the relation, without the list's own action, and then fills the grid.
    // A failed assertion leaves only this helper; the calling test goes on.
    void Link(int32_t list, std::vector<int32_t> ids)
    {
        ASSERT_TRUE(SetRecRelation(true, Order(), static_cast<int32_t>(ids.size()), ids, list));
        Refill(list);
    }
    // Selects the rows of the records.
    void Select(int32_t list, std::initializer_list<int32_t> ids)
    {
        // Earlier selections are dropped first. The row found for a record is an index, which has
        // to be turned into a display position before it is added as a range of one. The records
        // must already be in the grid.
        ui::Grid& g = Grid(list);
        g.ClearSelection();
        for (const int32_t id : ids) {
            const int p = g.PositionOfIndex(FindGridRowByRecordId(g, id));
            g.AddSelectedRange(p, p);
        }
    }
    // Reads the stored relation, not the grid, so it also shows changes that no refill has
    // followed. Only the first count entries are kept. Sorting makes the result independent of
    // link order; expected lists name the items in creation order, which relies on later records
    // having higher IDs.
    std::vector<int32_t> Linked(int32_t linkSet)
    {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetLinkedRecIds(Order(), itemForm_, count, ids, linkSet, false);
        ids.resize(static_cast<size_t>(count));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool InFolder(int32_t folder, int32_t id)
    {
        // Loads the folder anew for each question and searches only the first RecordCount entries,
        // as the vector may be longer than the number in use.
        RootData root;
        LoadRootEl(folder, root, 0, true);
        return std::find(root.RecordIDs.begin(), root.RecordIDs.begin() + root.RecordCount, id) !=
               root.RecordIDs.begin() + root.RecordCount;
    }

    std::pair<int32_t, int> itemsA_, itemsB_;
    int32_t items_[3] = {};
    int32_t itemForm_ = 0;
    int32_t order_ = 0;
    int32_t answer_ = kMsgYes;
    QStringList messages_;
    QStringList marks_;
};

TEST_F(RelatedListsTest, TheListShowsTheLinkedRecordsThatStillExistWithTheFirstCurrent)
{
    // With nothing linked there are no record rows, and the current row is 0.
    Refill(kLines);
    EXPECT_TRUE(Rows(kLines).empty());
    EXPECT_EQ(Grid(kLines).CurrentRow(), 0);

    Link(kLines, {items_[0], items_[1]});
    // A linked record deleted elsewhere leaves the list.
    RootData folder;
    // DeleteRecords works on a loaded folder, so the one holding the item is read first. The grid
    // is not refilled until the handler below is in place.
    LoadRootEl(itemsA_.first, folder, 0, true);
    ASSERT_TRUE(DeleteRecords(Order(), folder, 1, {items_[1]}, true, false, true));
    bool refillingSeen = false;
    // The handler copies the flag at the moment the row changes, which is the only way to see it
    // set: by the time Refill returns it must be false again.
    Grid(kLines).RowChange = [&] { refillingSeen = RelatedLists().MultiRecordListRefilling; };
    Refill(kLines);
    EXPECT_EQ(Rows(kLines), std::vector<int32_t>{items_[0]});
    EXPECT_EQ(GetGridCurrentRecordId(Grid(kLines)), items_[0]);
    EXPECT_TRUE(refillingSeen) << "the row change during a refill knows it";
    EXPECT_FALSE(RelatedLists().MultiRecordListRefilling);
}

TEST_F(RelatedListsTest, ChosenRecordsAreLinkedOnceAndOnlyThroughAnEditableList)
{
    QString chosen;
    RelatedListCalls().ChooseRecordsToLink = [&](RecordData&, int32_t formID, int32_t rootID,
                                                 const QString&) {
        EXPECT_EQ(formID, itemForm_);
        EXPECT_EQ(rootID, itemsA_.first);
        return chosen;
    };
    // The cases run in order on the same order record, so linked is the running total: the two
    // records linked by the second case are still expected in the third and fourth. Two records
    // chosen at once give one change handling, and a choice that adds nothing gives none.
    struct Case {
        const char* what;
        QString chosen;
        bool locked;
        int16_t force;
        std::vector<int32_t> linked;
        int changeHandlings;
    } cases[] = {
        {"nothing chosen", "", false, 0, {}, 0},
        {"two chosen",
         QStringLiteral("%1\r\n%2").arg(items_[0]).arg(items_[1]),
         false,
         0,
         {items_[0], items_[1]},
         1},
        {"already linked", QString::number(items_[0]), false, 0, {items_[0], items_[1]}, 0},
        {"locked list", QString::number(items_[2]), true, 0, {items_[0], items_[1]}, 0},
        {"locked list, by an action",
         QString::number(items_[2]),
         true,
         1,
         {items_[0], items_[1], items_[2]},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosen = c.chosen;
        // edit_i set to 1 locks the list against the user. The last case passes force 1 and links
        // the third item all the same.
        SetPar(Def(kLines).Params, "edit_i", c.locked ? "1" : "0");
        ResetElementRules();
        marks_.clear();
        int16_t force = c.force;
        LinkChosenRecords(C(kLines), Host(), Order(), force);
        EXPECT_EQ(Linked(1), c.linked);
        EXPECT_EQ(marks_.count("Lines"), c.changeHandlings);
    }
    Refill(kLines);
    EXPECT_EQ(Rows(kLines).size(), 3u);
}

TEST_F(RelatedListsTest, UnlinkedRecordsStayInTheDatabase)
{
    // Item 1 is unlinked and item 0 stays. No Refill follows the call, so the row check also
    // proves that the action brings the grid up to date.
    Link(kLines, {items_[0], items_[1]});
    Select(kLines, {items_[1]});
    int16_t force = 0;
    UnlinkSelectedRecords(C(kLines), Host(), Order(), force);
    EXPECT_EQ(Linked(1), std::vector<int32_t>{items_[0]});
    EXPECT_EQ(Rows(kLines), std::vector<int32_t>{items_[0]}) << "the relation refreshes the list";
    EXPECT_TRUE(IsRecAvailable(items_[1]));
    EXPECT_EQ(marks_, QStringList{"Lines"});
}

TEST_F(RelatedListsTest, DeletingSelectedRecordsAsksOnceAndDeletesEachFromItsOwnFolder)
{
    // Items 0 and 2 lie in different folders while the list's rel_root names just the first, so
    // the deletion has to find the folder from the record itself.
    Link(kLines, {items_[0], items_[1], items_[2]});
    Select(kLines, {items_[0], items_[2]});
    int16_t force = 0;

    // A refusal comes after one question for both records and leaves records and marks untouched.
    answer_ = kMsgNo;
    DeleteSelectedRelatedRecords(C(kLines), Host(), Order(), force);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(IsRecAvailable(items_[0]));
    EXPECT_TRUE(IsRecAvailable(items_[2]));
    EXPECT_TRUE(marks_.isEmpty());

    // Clearing the noted messages makes the next count cover the second call alone. The rows are
    // not selected again: the selection survives the refusal.
    messages_.clear();
    answer_ = kMsgYes;
    DeleteSelectedRelatedRecords(C(kLines), Host(), Order(), force);
    ASSERT_EQ(messages_.size(), 1);
    // The question carries the number of selected records, here 2, in place of the star.
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(1456, 1), 2.0));
    EXPECT_FALSE(IsRecAvailable(items_[0]));
    EXPECT_FALSE(IsRecAvailable(items_[2])) << "the record of the second folder went as well";
    EXPECT_FALSE(InFolder(itemsA_.first, items_[0]));
    EXPECT_FALSE(InFolder(itemsB_.first, items_[2]));
    EXPECT_TRUE(InFolder(itemsA_.first, items_[1]));
    EXPECT_EQ(marks_, QStringList{"Lines"});
}

TEST_F(RelatedListsTest, MovedLinksAreLinkedToTheTargetBeforeTheyLeaveTheSource)
{
    Link(kLines, {items_[0], items_[1], items_[2]});
    Select(kLines, {items_[0], items_[1]});
    MoveSelectedRecordLinks(C(kLines), Host(), Order(), kOthers);
    EXPECT_EQ(Linked(1), std::vector<int32_t>{items_[2]});
    EXPECT_EQ(Linked(2), (std::vector<int32_t>{items_[0], items_[1]}));
    // The order of the marks is the point: the target's change is handled before the source's.
    EXPECT_EQ(marks_, (QStringList{"Others", "Lines"}));

    // Both lists of one relation set: a warning and no change.
    marks_.clear();
    // The first move took two records out of the list, so it is filled again before the remaining
    // one is selected. The message check below compares the whole list, which also shows that the
    // first move raised no warning.
    Refill(kLines);
    Select(kLines, {items_[2]});
    MoveSelectedRecordLinks(C(kLines), Host(), Order(), kSameSet);
    EXPECT_EQ(messages_, QStringList{GetText(1457, 0)});
    EXPECT_EQ(Linked(1), std::vector<int32_t>{items_[2]});
    EXPECT_TRUE(marks_.isEmpty());

    // The target refuses the link: the records stay where they were.
    Model().Forms[formIndex_ + 1].Params = Pars({{"mmr_relset_onchange2", MarkAction("relation")}});
    // Cancels a relation change only when it adds a link. Removing one would still be allowed, so
    // item 2 would vanish from set 1 if the move unlinked it without heeding the refused link.
    ActionArms() = {{QStringLiteral("t_mark"), [](ArmCall& c) {
                         if (GetSystemValue(&c.Ctx, QStringLiteral("SYS:rel_is_add")) == QLatin1String("1"))
                             SetVariable(c.Ctx, QStringLiteral("SYS:rel_op_cancel"), QStringLiteral("1"));
                     }}};
    MoveSelectedRecordLinks(C(kLines), Host(), Order(), kOthers);
    EXPECT_EQ(Linked(1), std::vector<int32_t>{items_[2]});
    EXPECT_EQ(Linked(2), (std::vector<int32_t>{items_[0], items_[1]}));
    EXPECT_TRUE(marks_.isEmpty());
}

TEST_F(RelatedListsTest, ANewRelatedRecordNeedsAFolderOtherThanTheTop)
{
    // An unsuitable rel_root has to give the warning and leave the links alone. Only the last case
    // makes a record.
    struct Case {
        const char* what;
        QString root;
        bool made;
    } cases[] = {
        {"no folder", "0", false},
        {"the top folder", "3", false},
        {"a record, not a folder", QString::number(items_[0]), false},
        {"the items' folder", QString::number(itemsA_.first), true},
    };
    int windows = 0;
    // Returning false means that the window was not cancelled; true, used further down, means that
    // it was.
    RecordOpCalls().ShowNewRecordWindow = [&](RecordData&) {
        ++windows;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        SetPar(Def(kLines).Params, "rel_root", c.root);
        // Comparing with the count before the call keeps each case independent of what the earlier
        // ones linked.
        const std::vector<int32_t> before = Linked(1);
        int16_t force = 0;
        AddNewRelatedRecord(C(kLines), Host(), Order(), force);
        const std::vector<int32_t> after = Linked(1);
        EXPECT_EQ(after.size(), before.size() + (c.made ? 1 : 0));
        EXPECT_EQ(messages_.contains(GetText(1456, 0)), !c.made);
        if (c.made && !after.empty()) {
            RecordData made;
            // Linked sorts by ID, so the last entry is the newest record. It is loaded from the
            // store to check its form and folder.
            neLoadZqRec(after.back(), made, true, false);
            EXPECT_EQ(made.FormID, itemForm_);
            EXPECT_TRUE(InFolder(itemsA_.first, made.ID));
        }
    }
    EXPECT_EQ(windows, 1) << "the new record is entered in its window";
    // A cancelled window links nothing.
    RecordOpCalls().ShowNewRecordWindow = [](RecordData&) { return true; };
    // The last case left a valid folder in rel_root, so the cancelled window is the only thing
    // that can stop the link.
    const size_t before = Linked(1).size();
    int16_t force = 0;
    AddNewRelatedRecord(C(kLines), Host(), Order(), force);
    EXPECT_EQ(Linked(1).size(), before);
}

TEST_F(RelatedListsTest, RecordLinksAreAddedOnceAndKeptAsTicked)
{
    int32_t chosen = items_[0];
    // The hook reads chosen at each call. Item 0 is offered twice but linked once, item 1 is added
    // after it, and 0 stands for a cancelled choice that changes nothing.
    RelatedListCalls().ChooseAnyRecord = [&] { return chosen; };
    AddRecordLink(Host(), Order());
    AddRecordLink(Host(), Order());
    chosen = items_[1];
    AddRecordLink(Host(), Order());
    chosen = 0;  // cancelled
    AddRecordLink(Host(), Order());
    EXPECT_EQ(SplitIdList(zqGetData(Order(), kFieldLinks)), (std::vector<int32_t>{items_[0], items_[1]}));

    QString kept;
    bool cancel = false;
    QStringList offered;
    RelatedListCalls().ChooseLinksToKeep = [&](const QStringList& names, QStringList& keys,
                                               const QStringList&, bool& cancelled) {
        // Keeps the keys of the latest call only, for the check after the loop.
        offered = keys;
        EXPECT_TRUE(names.value(0).startsWith(QString(QChar(8)) + "1"));
        cancelled = cancel;
        return kept;
    };
    // Each case starts from the links the previous one left. Cancelling and keeping none both
    // return an empty text; only the cancelled flag tells them apart, so the first keeps both
    // links and the second removes what is left.
    struct Case {
        const char* what;
        bool cancel;
        QString kept;
        std::vector<int32_t> links;
    } cases[] = {
        {"all kept",
         false,
         QStringLiteral("rrrr%1\r\nrrrr%2").arg(items_[0]).arg(items_[1]),
         {items_[0], items_[1]}},
        {"cancelled", true, QString(), {items_[0], items_[1]}},
        {"one kept", false, QStringLiteral("rrrr%1").arg(items_[1]), {items_[1]}},
        {"none kept", false, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cancel = c.cancel;
        kept = c.kept;
        DeleteRecordLink(Host(), Order());
        EXPECT_EQ(SplitIdList(zqGetData(Order(), kFieldLinks)), c.links);
    }
    // The last case was offered just item 1, since the case before it had already dropped item 0.
    EXPECT_EQ(offered, QStringList{QStringLiteral("rrrr%1").arg(items_[1])});
}

TEST_F(RelatedListsTest, ALinkToNoRecordWarns)
{
    // Gives the third text below a well-formed ID whose record is gone. The other two fail
    // earlier: one is no number, and 99999999999 is beyond the 32-bit limit of 2147483647.
    ffDeleteEl(items_[2]);
    ResetRecordStore();
    for (const QString& text :
         {QStringLiteral("abc"), QStringLiteral("99999999999"), QString::number(items_[2])}) {
        messages_.clear();
        OpenRecordLink(text);
        EXPECT_EQ(messages_, QStringList{GetText(1180, 2)}) << text.toStdString();
    }
}

TEST_F(RelatedListsTest, LinksAreNotChangedWithoutTheRightToEditTheRecord)
{
    // The order was shown with full rights in SetUp. It is released and blanked, and the access
    // levels are reset, so that showing it again works out the rights under the lowered group
    // level.
    RecordCacheRelease(Order(), false, true);
    Model().RecordNow = RecordData();
    Model().Groups[0].AccessLevel = 1;
    ResetAccessLevels();
    ASSERT_TRUE(Show(order_));
    // The hook offers an existing item, so the missing link comes from the access level and not
    // from an empty choice.
    RelatedListCalls().ChooseAnyRecord = [&] { return items_[0]; };
    AddRecordLink(Host(), Order());
    EXPECT_TRUE(zqGetData(Order(), kFieldLinks).isEmpty());
    EXPECT_EQ(messages_, QStringList{GetText(1851, 1)});
}

}  // namespace

TEST_F(RelatedListsTest, AShownRecordsListGetsTheColumnsOfItsTableStyle)
{
    InstallRenderCalls();
    // One style column is asked for, column 0, showing the item's name. Others gets no such
    // parameters and serves as the comparison.
    SetPar(Def(kLines).Params, QStringLiteral("ts_col_n"), QStringLiteral("1"));
    SetPar(Def(kLines).Params, QStringLiteral("ts_col_id0"), QString::number(kItemName));
    // What laying out the shown record's form does for each list.
    for (const int32_t list : {kLines, kOthers})
        RenderCalls().ApplyTableStyle(Host(), Grid(list), Def(list).Params);
    ui::Grid& g = Grid(kLines);
    // Style columns start at kFirstStyleColumn, so with one of them the count equals that number;
    // with none, as in Others, it is one less.
    ASSERT_EQ(g.ColumnCount(), kFirstStyleColumn);
    EXPECT_EQ(g.ColumnNumber(QString::number(kItemName)), kFirstStyleColumn);
    // The grid's tag has to carry the items' form ID as well, not just the columns.
    EXPECT_EQ(GetPar(g.GridTag(), QStringLiteral("ts_form_id")), QString::number(itemForm_));
    // Linking after the style is applied checks that a refill still finds the record in a grid
    // with the added column.
    Link(kLines, {items_[0]});
    EXPECT_EQ(Rows(kLines), std::vector<int32_t>{items_[0]});
    // A list of the other link set keeps no columns beyond the system ones.
    EXPECT_EQ(Grid(kOthers).ColumnCount(), kFirstStyleColumn - 1);
}
