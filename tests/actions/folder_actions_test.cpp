/*
 * Runs the folder actions on folders and records made through the engine and checks what is stored
 * and what the windows are asked to show. The fixture builds a small tree, a parent below the top
 * folder and the current folder below that, and loads the current one into the model, where the
 * actions look for it. Calls to windows and dialogs go to hooks that note their arguments or give
 * a preset answer. Since actions change the stored folders but tests also read the model's loaded
 * copy, several tests load the current folder again between calls.
 */
#include "actions/action_fixture.h"
#include "actions/arm_window_calls.h"
#include "data/condition_builders.h"
#include "data/folder_commands.h"
#include "common/id_list.h"
#include "data/record_op_hooks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/rule_sets.h"

#include "support/qt_printers.h"

#include <tuple>

namespace {

// These are IDs, not positions: the form with ID 7 sits at index 0 of the model's forms.
constexpr int32_t kForm = 7;
constexpr int32_t kCity = 1;

// The real folder arms over folders made through the engine, a user with full rights, and a
// main window that notes what it was asked to show.
class FolderActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"addroot",     "delroot", "moveroot", "selroot", "selrec",
                               "selrec_rule", "selall",  "find",     "sort"};
        // Entries are parted by a line end and the last one has none, so the catalogue does not
        // finish with an empty line.
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "FLD: test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        m.Forms[0].ID = kForm;
        m.FormIndexNow = 0;
        SetVariable(ctx_, "x", "filled");
        RecordOpCalls().ShowRecord = [this](int32_t id) { shownRecords_.push_back(id); };
        RecordOpCalls().SetLampState = [](int16_t) {};
        // The two hooks that note a call only add to their lists; a test can therefore check the
        // order and number of calls as well as their arguments.
        EngineCalls().frSetRoot = [this](int32_t root, int32_t record, bool pageOnly) {
            shownFolders_.emplace_back(root, record, pageOnly);
        };
        parent_ = SubFolder(kTopRootID);
        current_ = SubFolder(parent_);
        LoadRootEl(current_, m.RootNow, 0, false);
    }
    // The hooks hold this fixture and, in some tests, local variables by reference. They must be
    // reset before those calls could reach objects that are gone.
    void TearDown() override
    {
        ResetArmWindowHooks();
        ResetFolderCommandHooks();
        ResetRecordOpHooks();
        ActionTest::TearDown();
    }

    // A folder entered in its parent's list of sub-folders.
    int32_t SubFolder(int32_t parent)
    {
        // NewFolder gives the child its parent, and the lines after it enter the child in the
        // parent's own list; both sides of the link are needed for a complete tree.
        const int32_t id = NewFolder(QString(), parent);
        RootData p;
        LoadRootEl(parent, p, 0, false);
        // The count is also the index of the next free place: with two sub-folders the new ID goes
        // to place 2 and the count becomes 3.
        p.SubRootID[static_cast<size_t>(p.SubRootCount++)] = id;
        SaveRootEl(parent, p, true);
        return id;
    }

    // Reads the folder afresh from the store, so a check sees what was saved and not the copy in
    // RootNow.
    static RootData Folder(int32_t id)
    {
        RootData r;
        LoadRootEl(id, r, 0, false);
        return r;
    }

    int32_t parent_ = 0;
    int32_t current_ = 0;
    std::vector<int32_t> shownRecords_;
    std::vector<std::tuple<int32_t, int32_t, bool>> shownFolders_;
};

TEST_F(FolderActions, AddFolder)
{
    const int32_t other = SubFolder(kTopRootID);
    struct Case {
        QStringList pars;
        bool ask;        // the name is asked for
        bool answer;     // the question is answered
        int32_t parent;  // 0: no folder made
        QString name;
    };
    // A given name is filled in and used without a question; an empty one opens the input box.
    // When the box is cancelled the result is "0", otherwise it is the ID of the new folder.
    const std::vector<Case> cases = {
        {{QString::number(other), "New [$x]"}, false, true, other, "New filled"},
        // A parent that is no folder: beside the current folder.
        {{"0", "Sibling"}, false, true, parent_, "Sibling"},
        {{QString::number(other), ""}, true, true, other, "Typed"},
        {{QString::number(other), ""}, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        int asked = 0;
        FolderCommandCalls().InputText = [&](const QString&, const QString&, bool, bool& ok) {
            ++asked;
            ok = c.answer;
            // The text comes back even when the answer is a cancel, so the last case shows that
            // the ok flag decides and not the text.
            return QStringLiteral("Typed");
        };
        const QString result = Run(ActStr("addroot", c.pars));
        EXPECT_EQ(asked, c.ask ? 1 : 0);
        if (c.parent == 0) {
            EXPECT_EQ(result, "0");
            continue;
        }
        ASSERT_GT(result.toInt(), 0) << result.toStdString();
        const RootData made = Folder(result.toInt());
        EXPECT_EQ(made.ParentID, c.parent);
        EXPECT_EQ(made.Name, c.name);
    }
}

TEST_F(FolderActions, DeleteFolder)
{
    ModelState& m = Model();
    // Into the recycle bin, without a question.
    EXPECT_EQ(Run(ActStr("delroot")), "1");
    EXPECT_EQ(Folder(current_).ParentID, kRecycleRootID);
    EXPECT_TRUE(messages_.isEmpty());
    // Inside the bin, answered No: it stays.
    LoadRootEl(current_, m.RootNow, 0, false);
    // RootNow was loaded again just before, because its old copy still named the former parent.
    // Now the folder lies in the bin, and the one message is the question.
    EXPECT_EQ(Run(ActStr("delroot")), "0");
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(IsRootEl(current_));
    // The bin itself: only the message.
    LoadRootEl(kRecycleRootID, m.RootNow, 0, false);
    messages_.clear();
    EXPECT_EQ(Run(ActStr("delroot")), "0");
    // Comparing the whole list also proves that no question came along with the message.
    EXPECT_EQ(messages_, QStringList{GetText(520, 0)});
}

TEST_F(FolderActions, MoveFolder)
{
    const int32_t target = SubFolder(kTopRootID);
    const int32_t inside = SubFolder(current_);
    struct Case {
        QString par;
        int32_t picked;  // the picker's answer; 0: no picker
        QString result;
        int32_t parent;
    };
    // The cases build on each other, since one folder is moved throughout: refused, it stays under
    // parent_; then it goes to target, and the last case brings it back.
    const std::vector<Case> cases = {
        {QString::number(inside), 0, "0", parent_},  // not into its own sub-folder
        {QString::number(target), 0, "1", target},
        {QString::number(parent_), 0, "1", parent_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par.toStdString());
        // Each pass needs the folder as the pass before left it, with its present parent.
        LoadRootEl(current_, Model().RootNow, 0, false);
        EXPECT_EQ(Run(ActStr("moveroot", {c.par})), c.result);
        EXPECT_EQ(Folder(current_).ParentID, c.parent);
    }
    // The current folder is no folder: the picker asks; a cancel ends it.
    Model().RootNow.ID = 424242;
    std::vector<QString> captions;
    ArmWindowCalls().SelectRoot = [&](int32_t, const QString& caption) {
        captions.push_back(caption);
        // The picker's answer -1 stands for a cancel, which ends the move with "0".
        return int32_t{-1};
    };
    EXPECT_EQ(Run(ActStr("moveroot", {"0"})), "0");
    EXPECT_EQ(captions, std::vector<QString>{GetText(610, 1)});
}

TEST_F(FolderActions, ShowFolderAndRecord)
{
    SetVariable(ctx_, "rec", "15");
    SetVariable(ctx_, "none", "0");
    struct Case {
        QStringList pars;
        std::vector<int32_t> records;
    };
    // The first parameter is a record number, and 12.5 gives record 12. When it is zero or
    // negative, the second names a variable holding the number: rec gives 15, while none holds 0
    // and nothing is shown.
    const std::vector<Case> cases = {
        {{"12.5"}, {12}},
        {{"0", "rec"}, {15}},
        {{"-3", "rec"}, {15}},
        {{"0", "none"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        shownRecords_.clear();
        Run(ActStr("selrec", c.pars));
        EXPECT_EQ(shownRecords_, c.records);
    }
    Run(ActStr("selroot", {QString::number(parent_)}));
    Run(ActStr("selroot", {"424242"}));  // no folder: the current one
    using Shown = std::tuple<int32_t, int32_t, bool>;
    EXPECT_EQ(shownFolders_, (std::vector<Shown>{{parent_, 0, false}, {current_, 0, false}}));
}

TEST_F(FolderActions, SelectByConditions)
{
    std::vector<int32_t> ids;
    RootData& root = Model().RootNow;
    for (const char* city : {"Rome", "Oslo", "Rome", "Rome"}) {
        ids.push_back(NewRecord(current_, {{kCity, city}}, kForm));
        root.RecordIDs.push_back(ids.back());
    }
    // The count is kept apart from the list and must agree with it. Saving then brings the stored
    // folder, which the action is given by its ID, in line with the model.
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
    SaveRootEl(current_, root, true);
    const QString rome = ConditionsToString(ListOfForm(kForm, {Cond(kCity, 3, "1Rome")}));
    QString opening;
    // Opens a bracket that no condition closes, which makes the rule invalid as a whole.
    SetPar(opening, "br_o", "1");
    const QString unbalanced = ConditionsToString(ListOfForm(kForm, {Cond(kCity, 3, "1Rome", opening)}));
    const QString allRome = JoinIdList({ids[0], ids[2], ids[3]}, 3);
    struct Case {
        QString valid;
        QString result;
        std::vector<int32_t> shown;
    };
    // The result lists the IDs of the three Rome records, and the first of them is shown. An empty
    // third parameter sets no further condition; the unbalanced one gives "0" and shows nothing,
    // though the main rule still fits three records.
    const std::vector<Case> cases = {
        {"", allRome, {ids[0]}},
        {rome, allRome, {ids[0]}},
        {unbalanced, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valid.toStdString());
        shownRecords_.clear();
        EXPECT_EQ(Run(ActStr("selrec_rule", {QString::number(current_), rome, c.valid})), c.result);
        EXPECT_EQ(shownRecords_, c.shown);
    }
    const QString nobody = ConditionsToString(ListOfForm(kForm, {Cond(kCity, 3, "1Paris")}));
    // No record fits, and the third parameter is left out altogether; the result is "0" and not an
    // empty list.
    EXPECT_EQ(Run(ActStr("selrec_rule", {QString::number(current_), nobody})), "0");
}

TEST_F(FolderActions, SelectAllAndFind)
{
    int selected = 0;
    ArmWindowCalls().SelectAllGridRows = [&] { ++selected; };
    std::vector<std::pair<int32_t, QString>> finds;
    ArmWindowCalls().ShowFindDialog = [&](int32_t root, const QString& text) {
        finds.emplace_back(root, text);
    };
    // Two effects belong to this action: the named folder is shown, and its rows are selected
    // once.
    Run(ActStr("selall", {QString::number(parent_)}));
    EXPECT_EQ(selected, 1);
    using Shown = std::tuple<int32_t, int32_t, bool>;
    EXPECT_EQ(shownFolders_, (std::vector<Shown>{{parent_, 0, false}}));
    // The number is no folder, so the dialog opens for the current one, and the search text has
    // its variable filled in before it arrives there.
    Run(ActStr("find", {"424242", "a [$x]"}));
    Run(ActStr("find", {QString::number(parent_), "plain text"}));
    EXPECT_EQ(finds,
              (std::vector<std::pair<int32_t, QString>>{{current_, "a filled"}, {parent_, "plain text"}}));
}

TEST_F(FolderActions, SortAsksOnlyWhenAFolderShowsRecords)
{
    int asked = 0;
    FolderCommandCalls().ShowSortChooser = [&](const QString&, int32_t, bool, bool& cancelled) {
        ++asked;
        // The chooser always cancels, so the test can count the questions without any sort order
        // being set; the last check confirms that the order stayed empty.
        cancelled = true;
        return QString();
    };
    // A folder that shows only its page has no record list to sort, so the chooser must not open.
    Model().RootNow.PageOnly = true;
    Run(ActStr("sort"));
    EXPECT_EQ(asked, 0);
    Model().RootNow.PageOnly = false;
    Run(ActStr("sort"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(LastRecordSort().Order.isEmpty());
}

}  // namespace
