/*
 * Exercises the import of the toolbar, of one folder's settings and of a whole folder tree, then
 * the restore that re-points references between copied folders. A test builds both databases with
 * MakeBoth, queues folder ids and message replies, runs the step on source_ and reads the target
 * back through the engine. The tree step leaves pairs of source id and copy id in
 * ImportNow().ImportRootMap, which the checks look up. Refusal, cancelling, a loop in the tree and
 * a full disk are covered as well as the plain copy.
 */
#include "import_fixture.h"

#include "actions/arm_window_calls.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/folder_commands.h"
#include "data/record_operations.h"
#include "engine/engine_notices.h"
#include "engine/model/root_element.h"
#include "exchange/import_restore.h"
#include "exchange/import_steps.h"
#include "startup/text_table.h"
#include "support/fault_vfs.h"
#include "support/log_in.h"
#include "engine/users/access_levels.h"

#include <memory>

namespace {

class ImportFoldersTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The base goes first: it resets the module state, and the window hooks read below then
        // already hold its ChooseForm and InputValue.
        ImportTest::SetUp();
        ArmWindowHooks arm = ArmWindowCalls();
        // Ids are handed out in the order they were queued, source folder before target. An empty
        // queue gives -1, which the import steps take as a cancelled choice.
        arm.SelectRoot = [this](int32_t, const QString& caption) {
            captions_ << caption;
            if (folders_.empty())
                return -1;
            const int32_t id = folders_.front();
            folders_.pop_front();
            return id;
        };
        InstallArmWindowHooks(arm);
        ImportWindowHooks win = ImportWindowCalls();
        win.ShowDatabaseToolbar = [this] { ++barsDrawn_; };
        InstallImportWindowHooks(win);
        FolderCommandHooks folders = FolderCommandCalls();
        folders.UpdateFolderTreeNode = [this](const RootData& root) { updated_ << root.Name; };
        InstallFolderCommandHooks(folders);
    }

    static int32_t AddFolder(int32_t parent, const QString& name)
    {
        QString n = name;
        QString icon = QStringLiteral("<ico>root");
        bool noShow = true;
        return NewRoot(parent, Model().UserIndexNow, 0, n, noShow, icon);
    }

    // Gives a separate copy read through the engine; a change to it reaches the database only
    // through SaveRootEl.
    static RootData Folder(int32_t id)
    {
        RootData root;
        LoadRootEl(id, root, 0, true);
        return root;
    }

    static std::vector<QString> SubNames(int32_t id)
    {
        const RootData root = Folder(id);
        std::vector<QString> names;
        for (int32_t i = 0; i < root.SubRootCount; ++i)
            names.push_back(Folder(root.SubRootID[static_cast<size_t>(i)]).Name);
        return names;
    }

    // Captions depend on the index alone, so the bars made for the two databases differ only in
    // their count, and slots from count on are left untouched.
    static void SetBar(int count)
    {
        ToolbarDef& bar = Model().DatabaseNow.Toolbar;
        bar.ButtonCount = static_cast<int16_t>(count);
        for (int b = 0; b < count; ++b) {
            bar.Buttons[static_cast<size_t>(b)].Caption = QStringLiteral("Button %1").arg(b);
            bar.Buttons[static_cast<size_t>(b)].ActionText = QStringLiteral("script");
        }
    }

    std::deque<int32_t> folders_;
    QStringList captions_;
    QStringList updated_;
    int barsDrawn_ = 0;
};

TEST_F(ImportFoldersTest, TheBarIsReplacedAfterAYesAndTheRestoreMayWalkIt)
{
    MakeBoth([] { SetBar(2); }, [] { SetBar(3); });
    // With false as the last argument the step asks first. The No must leave the three buttons,
    // the flag and the screen alone, so the one redraw counted at the end belongs to the Yes.
    answers_ = {kMsgNo};
    ImportToolbar(source_, false);
    EXPECT_EQ(Model().DatabaseNow.Toolbar.ButtonCount, 3);
    EXPECT_FALSE(ImportNow().ImportToolbarDone);
    answers_ = {kMsgYes};
    ImportToolbar(source_, false);
    EXPECT_EQ(messages_, (QStringList{GetText(1827, 0), GetText(1827, 0)}));
    const ToolbarDef& bar = Model().DatabaseNow.Toolbar;
    EXPECT_EQ(bar.ButtonCount, 2);
    EXPECT_EQ(bar.Buttons[1].Caption, QStringLiteral("Button 1"));
    // The slot past the count keeps what it held, unused.
    EXPECT_EQ(bar.Buttons[2].Caption, QStringLiteral("Button 2"));
    EXPECT_TRUE(ImportNow().ImportToolbarDone);
    EXPECT_EQ(barsDrawn_, 1);
}

TEST_F(ImportFoldersTest, ABarWithoutButtonsLeavesNoneAndAMissingSourceNothingAndNoMessage)
{
    MakeBoth([] { SetBar(0); }, [] { SetBar(3); });
    // The missing file is tried first, while the target still has its three buttons; after the
    // real import there would be none left to show that nothing changed. Passing true suppresses
    // the question, so any message would be a failure.
    ImportToolbar(Path(QStringLiteral("missing.krx")), true);
    EXPECT_EQ(Model().DatabaseNow.Toolbar.ButtonCount, 3);
    EXPECT_TRUE(messages_.isEmpty());
    ImportToolbar(source_, true);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(Model().DatabaseNow.Toolbar.ButtonCount, 0);
    EXPECT_EQ(barsDrawn_, 1);
}

TEST_F(ImportFoldersTest, FolderSettingsTakeNameIconColourAndOptionsAndKeepTheRest)
{
    int32_t theirs = 0;
    int32_t ours = 0;
    MakeBoth(
        [&] {
            theirs = AddFolder(kTopRootID, QStringLiteral("Theirs"));
            RootData r = Folder(theirs);
            r.Icon = QStringLiteral("<ico>record");
            r.Color = 0x123456;
            r.TableStyleID = 77;
            SetPar(r.Params, QStringLiteral("root_toolbar"), QString());
            SetPar(r.Params, QStringLiteral("opt"), QStringLiteral("1"));
            SaveRootEl(theirs, r, false);
        },
        [&] {
            ours = AddFolder(kTopRootID, QStringLiteral("Ours"));
            AddFolder(ours, QStringLiteral("Inner"));
        });
    folders_ = {theirs, ours};
    ImportRootSettings(source_);
    EXPECT_EQ(captions_, (QStringList{GetText(2877, 0), GetText(2877, 1)}));
    const RootData r = Folder(ours);
    EXPECT_EQ(r.Name, QStringLiteral("Theirs"));
    EXPECT_EQ(r.Icon, QStringLiteral("<ico>record"));
    EXPECT_EQ(r.Color, 0x123456);
    EXPECT_EQ(r.TableStyleID, 77);
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("opt")), QStringLiteral("1"));
    EXPECT_EQ(SubNames(ours), std::vector<QString>{QStringLiteral("Inner")});
    EXPECT_EQ(updated_, QStringList{QStringLiteral("Theirs")});
    EXPECT_EQ(ImportNow().Roots.count(ours), 1u);
}

TEST_F(ImportFoldersTest, ACancelledTargetChangesNoFolder)
{
    int32_t theirs = 0;
    MakeBoth([&] { theirs = AddFolder(kTopRootID, QStringLiteral("Theirs")); });
    // Only the source pick is queued, so the target pick gets -1.
    folders_ = {theirs};
    const RootData before = Folder(kSingleRootID);
    ImportRootSettings(source_);
    EXPECT_EQ(Folder(kSingleRootID).Name, before.Name);
    EXPECT_TRUE(updated_.isEmpty());
}

TEST_F(ImportFoldersTest, ATreeOfTwoLevelsIsCopiedEmptyUnderTheTargetWithAPairPerFolder)
{
    int32_t a = 0;
    std::vector<int32_t> sources;
    MakeBoth([&] {
        a = AddFolder(kTopRootID, QStringLiteral("A"));
        const int32_t b = AddFolder(a, QStringLiteral("B"));
        const int32_t c = AddFolder(a, QStringLiteral("C"));
        const int32_t d = AddFolder(b, QStringLiteral("D"));
        sources = {a, b, c, d};
        // B gets a record so that the RecordCount of 0 on its copy proves that folders are copied
        // without their contents.
        RecordData r = NewRecord(b, Model().Forms[0].ID, Model().UserIndexNow, true, false, QString(), false);
        ASSERT_GT(r.ID, 0);
    });
    // Starting at -1 makes the step ask for both folders and write the picks back; tests that pass
    // ids instead aren't asked.
    int32_t source = -1;
    int32_t target = -1;
    folders_ = {a, kSingleRootID};
    ImportRootTree(source_, source, target);
    EXPECT_EQ(source, a);
    EXPECT_EQ(target, kSingleRootID);
    EXPECT_EQ(captions_, (QStringList{GetText(2876, 0), GetText(2876, 1)}));
    ASSERT_EQ(SubNames(kSingleRootID), std::vector<QString>{QStringLiteral("A")});
    const int32_t copyA = Folder(kSingleRootID).SubRootID[0];
    EXPECT_EQ(SubNames(copyA), (std::vector<QString>{QStringLiteral("B"), QStringLiteral("C")}));
    const int32_t copyB = Folder(copyA).SubRootID[0];
    EXPECT_EQ(SubNames(copyB), std::vector<QString>{QStringLiteral("D")});
    EXPECT_EQ(Folder(copyB).RecordCount, 0);
    EXPECT_EQ(Folder(copyB).ParentID, copyA);
    for (const int32_t id : sources)
        EXPECT_GT(SortedIdSetFind(ImportNow().ImportRootMap, id, false), 0) << id;
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportRootMap, a, false), copyA);
    EXPECT_TRUE(messages_.isEmpty());
}

// A user who may only read the target folder gets no copy there: the folders below the one
// refused are counted too, rather than left to be found missing.
TEST_F(ImportFoldersTest, AFolderTreeThatCannotBeMadeHereIsCountedAndNamed)
{
    int32_t a = 0;
    MakeBoth([&] {
        a = AddFolder(kTopRootID, QStringLiteral("A"));
        AddFolder(a, QStringLiteral("B"));
    });
    // The login comes after MakeBoth, so both databases are made with the first user's rights; the
    // access levels are then reset so that none found for that user is reused.
    LogInGroupUser(20, 2, 1);
    ResetAccessLevels();
    int32_t source = a;
    int32_t target = kSingleRootID;
    ImportRootTree(source_, source, target);
    // The refusal of the first folder says why; the count says what is missing.
    ASSERT_EQ(messages_.size(), 2);
    // A is refused and B, which has no parent to go under, is counted with it, so both
    // placeholders read 2.
    EXPECT_EQ(messages_[1], ReplaceStar(GetText(2876, 3), QStringLiteral("2"))
                                .replace(QStringLiteral("[*2]"), QStringLiteral("2")));
    EXPECT_EQ(Folder(kSingleRootID).SubRootCount, 0);
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportRootMap, a, false), -1);
}

TEST_F(ImportFoldersTest, AFolderMetTwiceInADamagedTreeIsCopiedOnceAndCounted)
{
    int32_t a = 0;
    MakeBoth([&] {
        a = AddFolder(kTopRootID, QStringLiteral("A"));
        const int32_t b = AddFolder(a, QStringLiteral("B"));
        // B names A as its sub-folder too: the tree has a loop.
        RootData r = Folder(b);
        // The id goes in the slot at the old count and the count then grows: from 0, A lands in
        // slot 0 and the count becomes 1. AddFolder would make a new folder instead of a second
        // link.
        r.SubRootID[static_cast<size_t>(r.SubRootCount++)] = a;
        SaveRootEl(b, r, false);
    });
    int32_t source = a;
    int32_t target = kSingleRootID;
    ImportRootTree(source_, source, target);
    // The walk goes A, B, then A again; that second meeting is the 1 in the message, and B's copy
    // ends with no sub-folder.
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(2876, 2), QStringLiteral("1"))});
    const int32_t copyA = Folder(kSingleRootID).SubRootID[0];
    EXPECT_EQ(SubNames(copyA), std::vector<QString>{QStringLiteral("B")});
    EXPECT_EQ(Folder(Folder(copyA).SubRootID[0]).SubRootCount, 0);
}

// The step is rolled back with the database still open: nobody is told it was let go.
TEST_F(ImportFoldersTest, AFailedWriteOfATreeKeepsNoFolderAndSaysSo)
{
    // SQLite ties a connection to its file layer when it opens, so the faulty layer has to be in
    // place before MakeBoth.
    faultvfs::Install();
    int32_t a = 0;
    MakeBoth([&] {
        a = AddFolder(kTopRootID, QStringLiteral("A"));
        AddFolder(a, QStringLiteral("B"));
    });
    // The disk fills up once the source is closed again, when the target folder is chosen.
    std::unique_ptr<faultvfs::Armed> full;
    // Resets are counted only while full is set, so any made while switching to the source and
    // back, before the target is picked, stay out of the count.
    int letGoAfterSwitchBack = 0;
    DatabaseStateResetListeners().Add([&] {
        if (full)
            ++letGoAfterSwitchBack;
    });
    ArmWindowHooks arm = ArmWindowCalls();
    arm.SelectRoot = [&](int32_t, const QString&) {
        full = std::make_unique<faultvfs::Armed>(
            faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        return kSingleRootID;
    };
    InstallArmWindowHooks(arm);
    int32_t source = a;
    int32_t target = -1;
    ImportRootTree(source_, source, target);
    full.reset();
    EXPECT_TRUE(messages_.contains(GetText(1846, 0))) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportRootMap, a, false), -1);
    EXPECT_TRUE(ImportNow().Roots.empty());
    EXPECT_EQ(letGoAfterSwitchBack, 0);
    // Reading the file afresh shows that nothing was kept on disk, beyond what the state in memory
    // says.
    OpenDatabase(target_);
    EXPECT_EQ(Folder(kSingleRootID).SubRootCount, 0);
}

TEST_F(ImportFoldersTest, TheRestoreRePointsAFolderSourceOfACopiedFolder)
{
    int32_t a = 0;
    int32_t b = 0;
    MakeBoth([&] {
        a = AddFolder(kTopRootID, QStringLiteral("A"));
        b = AddFolder(a, QStringLiteral("B"));
        // A is read only after B was added, so saving it back keeps B among its sub-folders.
        RootData r = Folder(a);
        SetPar(r.Params, QStringLiteral("cd_ds_src0"), QStringLiteral("9 F ") + QString::number(b));
        SaveRootEl(a, r, false);
    });
    int32_t source = a;
    int32_t target = kSingleRootID;
    ImportRootTree(source_, source, target);
    // The copied parameter holds the source id of B until the restore looks up its pair: if B were
    // 12 and its copy 15, 9 F 12 would become 9 F 15.
    zymImportRestoreRelations();
    const int32_t copyA = Folder(kSingleRootID).SubRootID[0];
    const int32_t copyB = Folder(copyA).SubRootID[0];
    EXPECT_EQ(GetPar(Folder(copyA).Params, QStringLiteral("cd_ds_src0")),
              QStringLiteral("9 F ") + QString::number(copyB));
}

}  // namespace
