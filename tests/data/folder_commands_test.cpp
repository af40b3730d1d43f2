/*
 * Runs the folder commands against a real database file, with their dialogs replaced by test
 * hooks. SetUp makes a folder and loads it as the current one in Model().RootNow; a command acts
 * on that folder, and the tests compare its return value, the stored data and what the hooks
 * noted. Body() shows whether the file changed at all, while Stored() reads the folder again after
 * the root cache is dropped. Hooks and text table are shared state, so TearDown resets them before
 * the base fixture ends. The sorting rule for sub-folder names is also tested alone, without a
 * database.
 */
#include "engine/record_db_fixture.h"

#include "common/param_string.h"
#include "data/folder_commands.h"
#include "data/record_commands.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "support/fault_vfs.h"

namespace {

class FolderCommandsTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        LogInUser(20, 2, 3);
        folder = NewFolder();
        LoadRootEl(folder, Model().RootNow, 0, false);
        // The lambda holds this, so the hook must be gone before the fixture is; TearDown resets
        // it for that reason. When cancelled it hands back the default text with ok false, as a
        // dialog would, so a command has to look at ok and not at the text.
        FolderCommandCalls().InputText = [this](const QString& prompt, const QString& def, bool multi,
                                                bool& ok) {
            asked << prompt;
            askedMulti = multi;
            ok = answerOk;
            return ok ? answer : def;
        };
        FolderCommandCalls().UpdateFolderTreeNode = [this](const RootData&) { ++nodeUpdates; };
    }
    void TearDown() override
    {
        ResetFolderCommandHooks();
        ResetTextTable();
        RecordDbTest::TearDown();
    }
    // Dropping the cache first makes LoadRootData go to the file. Without it a change made only in
    // memory could pass for a saved one.
    RootData Stored() const
    {
        ResetRootCache();
        RootData root;
        LoadRootData(folder, root);
        return root;
    }
    int32_t folder = 0;
    QStringList asked;
    bool askedMulti = false;
    bool answerOk = true;
    QString answer;
    int nodeUpdates = 0;
};

TEST_F(FolderCommandsTest, RenameAndDescriptionChangeNothingWhenCancelled)
{
    struct Case {
        const char* name;
        bool description;
        bool ok;
        bool changed;
    };
    const Case cases[] = {
        {"rename confirmed", false, true, true},
        {"rename cancelled", false, false, false},
        {"description confirmed", true, true, true},
        {"description cancelled", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Body(folder);
        // The counter and the answer are set anew for each case because all four run on the same
        // folder. Each answer holds the case's name, so a confirmed edit differs from what is
        // stored and Body() must change.
        nodeUpdates = 0;
        answerOk = c.ok;
        answer = QStringLiteral("New %1").arg(c.name);
        const bool result = c.description ? EditFolderDescription() : RenameCurrentFolder();
        EXPECT_EQ(result, c.changed);
        EXPECT_EQ(askedMulti, c.description);
        EXPECT_EQ(Body(folder) != before, c.changed);
        EXPECT_EQ(nodeUpdates, c.changed ? 1 : 0);
        const RootData stored = Stored();
        if (c.changed && c.description)
            EXPECT_EQ(GetPar(stored.Params, QStringLiteral("info")), answer);
        if (c.changed && !c.description)
            EXPECT_EQ(stored.Name, answer);
    }
}

class FolderCommandsOnAFullDisk : public FolderCommandsTest {
protected:
    void SetUp() override
    {
        // The fault layer goes in before the base SetUp creates the database, so that the file is
        // opened through it.
        faultvfs::Install();
        FolderCommandsTest::SetUp();
    }
    void TearDown() override
    {
        // Disarmed first, so that closing the database in the base TearDown meets no injected
        // error.
        faultvfs::Disarm();
        FolderCommandsTest::TearDown();
    }
};

// A rename the file refused once stayed on screen while the file kept the old name.
TEST_F(FolderCommandsOnAFullDisk, ARenameTheFileRefusedIsTakenBack)
{
    const QString old = Model().RootNow.Name;
    answer = QStringLiteral("Renamed");
    {
        // The error lasts as long as this object lives. Writes fail with SQLITE_FULL inside the
        // braces and work again after them, which the second rename below depends on.
        faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        EXPECT_FALSE(RenameCurrentFolder());
    }
    EXPECT_EQ(Model().RootNow.Name, old);
    EXPECT_EQ(nodeUpdates, 2) << "the tree node shows the new name and then the old one again";
    EXPECT_EQ(Stored().Name, old);
    // Asked again with a disk that takes writes, the same rename is written.
    EXPECT_TRUE(RenameCurrentFolder());
    EXPECT_EQ(Stored().Name, answer);
}

TEST_F(FolderCommandsTest, ChangesNeedLevelTwo)
{
    // A reader's group: level 1 to every folder.
    LogInUser(21, 3, 1);
    // The levels worked out for the user logged in by SetUp must go, or the folder could still
    // count as writable for the new one.
    ResetAccessLevels();
    const QByteArray before = Body(folder);
    answer = QStringLiteral("Other");
    EXPECT_FALSE(RenameCurrentFolder());
    // The level is checked before the dialog opens, so a reader is not asked for a name that could
    // not be saved.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Body(folder), before);
}

TEST_F(FolderCommandsTest, TheRecycleBinItselfIsNotDeleted)
{
    ModelState& m = Model();
    // Naming the current folder as the bin in memory is enough; the refusal returns 0 with one
    // message and leaves the folder stored.
    m.DatabaseNow.RecycleRootID = folder;
    EXPECT_EQ(DeleteCurrentFolder(), 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(520, 0));
    EXPECT_FALSE(Body(folder).isEmpty());
}

TEST_F(FolderCommandsTest, DeletingInsideTheBinAsksFirst)
{
    ModelState& m = Model();
    const int32_t inner = NewFolder(QString(), folder);
    m.DatabaseNow.RecycleRootID = folder;
    LoadRootEl(inner, m.RootNow, 0, false);
    // The fixture answers No.
    EXPECT_EQ(DeleteCurrentFolder(), -1);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(m.RootNow.Name));
    EXPECT_FALSE(Body(inner).isEmpty());
}

TEST(SubFolderOrder, NamesAndNumbers)
{
    struct Case {
        const char* name;
        std::vector<QString> names;
        bool ascending;
        std::vector<int32_t> order;  // of ids 1..n
    };
    // In the first case two of three names are numbers, so 9 comes before 10 and the one text name
    // leads. In the second, two of four is not more than half, so "10" sorts before "9" as text.
    const Case cases[] = {
        {"more than half numeric: numbers sort as numbers", {"10", "9", "Alpha"}, true, {3, 2, 1}},
        {"half numeric: text order", {"10", "9", "a", "b"}, true, {1, 2, 3, 4}},
        {"descending text", {"b", "a", "c"}, false, {3, 1, 2}},
        {"case is ignored", {"b", "A", "c"}, true, {2, 1, 3}},
        {"one folder", {"x"}, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> ids;
        for (size_t k = 0; k < c.names.size(); ++k)
            ids.push_back(static_cast<int32_t>(k + 1));
        EXPECT_EQ(SortedSubFolderOrder(ids, c.names, c.ascending), c.order);
    }
}

TEST_F(FolderCommandsTest, SubFoldersSortInMemoryOnly)
{
    ModelState& m = Model();
    const int32_t b = NewFolder(QString(), folder);
    const int32_t a = NewFolder(QString(), folder);
    RootData ra;
    LoadRootData(a, ra);
    ra.Name = QStringLiteral("a");
    SaveRootEl(a, ra, true);
    RootData rb;
    LoadRootData(b, rb);
    rb.Name = QStringLiteral("b");
    SaveRootEl(b, rb, true);
    // The list is entered as b, a, against the order of the names, so an ascending sort has to
    // swap the two.
    m.RootNow.SubRootCount = 2;
    m.RootNow.SubRootID[0] = b;
    m.RootNow.SubRootID[1] = a;
    const QByteArray before = Body(folder);
    SortSubFolders(true);
    EXPECT_EQ(m.RootNow.SubRootID[0], a);
    EXPECT_EQ(m.RootNow.SubRootID[1], b);
    EXPECT_EQ(Body(folder), before);
    ResetRecordCommandHooks();
}

TEST_F(FolderCommandsTest, RecordSortRemembersTheOrderPerForm)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 7;
    m.FormIndexNow = 0;
    // A start value that the command would not pass itself: an empty text seen later proves that
    // the chooser was called with no order.
    QString offered = QStringLiteral("none");
    bool cancel = false;
    FolderCommandCalls().ShowSortChooser = [&](const QString& sort, int32_t, bool, bool& cancelled) {
        offered = sort;
        cancelled = cancel;
        return QStringLiteral("7;5z");
    };
    SortCurrentFolderRecords(QString());
    EXPECT_EQ(offered, QString());
    EXPECT_EQ(LastRecordSort().Order, QStringLiteral("7;5z"));
    SortCurrentFolderRecords(QString());
    EXPECT_EQ(offered, QStringLiteral("7;5z"));
    // Another form starts without the remembered order; a cancel keeps it.
    m.Forms[0].ID = 8;
    cancel = true;
    SortCurrentFolderRecords(QString());
    EXPECT_EQ(offered, QString());
    // The cancelled call for form 8 must leave both the order and its form as they were, so the ID
    // is still 7.
    EXPECT_EQ(LastRecordSort().FormID, 7);
}

}  // namespace
