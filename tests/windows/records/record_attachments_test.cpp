/*
 * Runs the attachment list of a shown record through its whole life: files chosen and added,
 * listed in the manager window, dragged out, opened and deleted. The list is parameter text in one
 * record field that names files held in storage, so the tests check both the text and the stored
 * files. Hooks stand in for the file dialog, the desktop, the message box and the modal run of the
 * manager, and they write into members of the fixture. Hooks, abilities and parameters are
 * program-wide, so they must be set after the base SetUp and put back before the base TearDown.
 */
#include "windows/records/record_show_fixture.h"

#include "windows/records/record_attachments.h"

#include "data/attachments.h"
#include "windows/dialogs/att_form.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_library.h"
#include "platform/uitest/ui_driver.h"
#include "startup/message_box.h"
#include "startup/message_setting.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "support/temp_files.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

using namespace recordtest;

namespace {

class RecordAttachmentsTest : public RecordShowTest {
protected:
    // The base comes first: it resets the shared state and makes folder_, where the record is
    // created. A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        RecordShowTest::SetUp();
        // The box hook keeps references to both members, so a test that assigns answer_ changes
        // the reply of the next box without installing the hook again.
        NoteMessageBoxes(messages_, answer_);
        // Notes the path in place of opening anything on the desktop, and reports success to the
        // caller.
        AttachmentCalls().OpenWithDesktop = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        // Both entries are set for the tests that may edit. Clearing the group's entry alone is
        // enough to take the ability away, as WithoutTheAbilityTheManagerDeletesNothing does.
        Logins().GroupAbilities[48] = 1;
        Product().EngineAbilities[48] = 1;
        const int32_t formID = MakeForm();
        record_ = NewRecord(folder_, {{kText, "Ada"}}, formID);
        ASSERT_TRUE(Show(record_));
    }
    // Undoes SetUp before the base takes the database down. The hooks hold this and references to
    // members, so they have to go while the fixture still exists.
    void TearDown() override
    {
        Product().EngineAbilities[48] = 0;
        Logins().GroupAbilities[48] = 0;
        ResetRecordAttachmentHooks();
        ResetAttachmentHooks();
        ResetMessageBoxHooks();
        ResetTextTable();
        RecordShowTest::TearDown();
    }
    // Only the size matters to the callers: the content is that many letters a. The returned path
    // is what gets attached.
    QString FileWith(const QString& name, int bytes)
    {
        return testfiles::WriteFile(dir_, name, QByteArray(bytes, 'a'));
    }
    // Returns the model's own record, not a copy, so a test that empties Model().RecordNow and
    // shows the record again goes on reading the current one.
    RecordData& Rec() { return Model().RecordNow; }
    // Opens the record's manager and runs body while it is on screen.
    void RunManager(const std::function<void(AttForm&)>& body)
    {
        RecordAttachmentCalls().ShowManager = [&body](AttForm& w) {
            w.Show();
            uitest::Pump();
            body(w);
            w.Hide();
        };
        ShowAttachmentManager(Host(), Rec());
    }
    // The list as text: "filen" holds the count, and each entry has numbered keys from 0, such as
    // file0id, file0size and file0addedfrom.
    QString List() { return zqGetData(Rec(), kFieldAttachments); }
    int32_t Count() { return GetParLong(List(), "filen"); }
    QString Origin(int i) { return GetPar(List(), QStringLiteral("file%1addedfrom").arg(i)); }
    int32_t StoredID(int i) { return GetParLong(List(), QStringLiteral("file%1id").arg(i)); }
    // Asks the storage itself, so a test can tell a deleted file from an entry that merely left
    // the list. The content read is dropped.
    static bool Stored(int32_t id)
    {
        QByteArray content;
        return StorageReadStoredFile(id, content);
    }

    QTemporaryDir dir_;
    int32_t record_ = 0;
    // Yes by default, so a test that deletes without setting an answer gets its deletion
    // confirmed.
    int32_t answer_ = kMsgYes;
    QStringList messages_;
    QStringList opened_;
};

TEST(ChosenFilesTest, TheDialogsAnswerGivesFullPaths)
{
    // The answer to a choice of several files is the folder followed by the names, split by NUL
    // characters. A single file comes as one full path with no NUL.
    const QChar nul(0);
    QString many = QStringLiteral("/d");
    for (int i = 0; i < 600; ++i)
        many += nul + QStringLiteral("f%1").arg(i);
    // The folder case shows that a separator is put in even when the folder already ends in one:
    // "/" and "a.txt" give "//a.txt".
    struct Case {
        const char* what;
        QString answer;
        QStringList paths;
    } cases[] = {
        {"one file", "/home/u/a.txt", {"/home/u/a.txt"}},
        {"several",
         QStringLiteral("/home/u") + nul + "a.txt" + nul + "b.txt",
         {"/home/u/a.txt", "/home/u/b.txt"}},
        {"a folder ending in a separator", QStringLiteral("/") + nul + "a.txt", {"//a.txt"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitChosenFiles(c.answer), c.paths) << c.what;
    // The split is bounded: a folder with 600 names gives 501 paths, and the rest are left out.
    EXPECT_EQ(SplitChosenFiles(many).size(), 501);
}

TEST_F(RecordAttachmentsTest, ChosenFilesAreAttachedInOrder)
{
    FileWith("a.txt", 10);
    FileWith("b.txt", 20);
    QString answer = QStringLiteral("cancel");
    // The lambda reads answer when it is called, so each assignment below decides what the next
    // AddFilesToRecord receives.
    RecordAttachmentCalls().AskFilesToAdd = [&] { return answer; };
    AddFilesToRecord(Host(), Rec());
    EXPECT_EQ(Count(), 0);
    // Folder and names in the form of a choice of several files; the entries must follow the order
    // of the names.
    answer = dir_.path() + QChar(0) + "a.txt" + QChar(0) + "b.txt";
    AddFilesToRecord(Host(), Rec());
    ASSERT_EQ(Count(), 2);
    EXPECT_TRUE(Origin(0).endsWith("/a.txt"));
    EXPECT_TRUE(Origin(1).endsWith("/b.txt"));
    // A single full path this time. It is added to the two entries already there, not put in their
    // place.
    answer = FileWith("c.txt", 5);
    AddFilesToRecord(Host(), Rec());
    EXPECT_EQ(Count(), 3);
}

TEST_F(RecordAttachmentsTest, NoFilesAreAddedWithoutTheRightToEdit)
{
    // SetUp showed the record with full rights. It has to be let go unsaved, the group's level
    // lowered and the levels worked out before forgotten, or the second Show would go on with the
    // old right.
    RecordCacheRelease(Rec(), false, true);
    Model().RecordNow = RecordData();
    Model().Groups[0].AccessLevel = 1;
    ResetAccessLevels();
    ASSERT_TRUE(Show(record_));
    bool asked = false;
    RecordAttachmentCalls().AskFilesToAdd = [&] {
        asked = true;
        return QStringLiteral("cancel");
    };
    AddFilesToRecord(Host(), Rec());
    // The refusal comes before the dialog, so the user never chooses files that could not be
    // added.
    EXPECT_FALSE(asked);
    // Comparing the whole list also proves that this was the only box since SetUp.
    EXPECT_EQ(messages_, QStringList{GetText(1851, 1)});
}

TEST_F(RecordAttachmentsTest, OpeningTheSameAttachmentTwiceKeepsBothCopies)
{
    ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith("same.txt", 4)));
    OpenRecordAttachment(Rec(), 0);
    OpenRecordAttachment(Rec(), 0);
    ASSERT_EQ(opened_.size(), 2);
    // Each opening writes a copy of its own. The first keeps the plain name, and the second must
    // neither overwrite nor remove it, since the first may still be in use.
    EXPECT_NE(opened_[0], opened_[1]);
    EXPECT_EQ(QFileInfo(opened_[0]).fileName(), "same.txt");
    EXPECT_TRUE(QFile::exists(opened_[0]));
    EXPECT_TRUE(QFile::exists(opened_[1]));
}

TEST_F(RecordAttachmentsTest, TheManagersListIsTheRecordsAfterItClosesEvenByCancel)
{
    for (const auto& [name, bytes] : {std::pair{"one.txt", 12800}, {"two.txt", 100}, {"three.txt", 50}})
        ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith(name, bytes)));
    // Taken before the manager runs, because the entries are numbered anew after a deletion and
    // the old positions then mean other files.
    const int32_t first = StoredID(0), second = StoredID(1), third = StoredID(2);
    RecordAttachmentCalls().ShowManager = [&](AttForm& w) {
        ASSERT_EQ(w.AttList2.RowCount(), 3);
        // Sizes are shown in units of 1024 bytes: 12800 / 1024 is 12.5, while 100 bytes is about
        // 0.1 and shows as 0.
        EXPECT_EQ(w.AttList2.CellValue(1, 2).toString(), "12.5");
        EXPECT_EQ(w.AttList2.CellValue(2, 2).toString(), "0");
        // The bytes are added before rounding: 12800 + 100 + 50 = 12950, and 12950 / 1024 is about
        // 12.6. Adding the shown sizes would give 12.5.
        EXPECT_EQ(w.TotalLab.Caption(), GetText(1116, 3) + "12.6 Kb") << "the total of the bytes";
        EXPECT_TRUE(w.CanEdit);
        w.AttList2.ClearSelection();
        w.AttList2.AddSelectedRange(w.AttList2.PositionOfIndex(1), w.AttList2.PositionOfIndex(2));
        w.DelButt_Click();
        EXPECT_EQ(w.AttList2.RowCount(), 1);
        // Cancel does not take the deletion back: the two entries stay gone from the record.
        w.CancelButt.Click();
    };
    ShowAttachmentManager(Host(), Rec());
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(Origin(0).endsWith("three.txt"));
    // The third entry moved from number 2 to number 0 but kept its ID in the storage.
    EXPECT_EQ(StoredID(0), third);
    EXPECT_FALSE(Stored(first));
    EXPECT_FALSE(Stored(second));
    EXPECT_TRUE(Stored(third));
}

TEST_F(RecordAttachmentsTest, WithoutTheAbilityTheManagerDeletesNothing)
{
    // Only the group's entry is cleared; the product's stays at 1. The answer is still Yes, so the
    // ability alone is what keeps the file.
    Logins().GroupAbilities[48] = 0;
    ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith("one.txt", 10)));
    RecordAttachmentCalls().ShowManager = [](AttForm& w) {
        EXPECT_FALSE(w.CanEdit);
        w.AttList2.SelectRow(1);
        // The handler is called directly, so it has to refuse by itself, whatever state the button
        // is in.
        w.DelButt_Click();
    };
    ShowAttachmentManager(Host(), Rec());
    EXPECT_EQ(Count(), 1);
}

// Every column the table view shows carries a heading of its own, the folder's too; the list
// view hides the folder and the date with their headings.
TEST_F(RecordAttachmentsTest, EveryShownColumnOfTheManagerHasItsOwnHeading)
{
    ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith("one.txt", 10)));
    RunManager([](AttForm& w) {
        const ui::Grid& list = w.AttList2;
        EXPECT_FALSE(uitest::Capture(w, "attachments_dialog_headings").isEmpty());
        ASSERT_TRUE(w.ViewOpt2.Value()) << "the table view is the first";
        QStringList headings;
        // Grid columns count from 1. A hidden column is skipped, so it may lack a heading or
        // repeat one.
        for (int c = 1; c <= list.ColumnCount(); ++c) {
            if (list.Column(c).Hidden)
                continue;
            EXPECT_FALSE(list.Column(c).Caption.trimmed().isEmpty()) << "column " << c;
            // Looked up before the heading is added, or each column would match itself.
            EXPECT_FALSE(headings.contains(list.Column(c).Caption)) << "column " << c;
            headings << list.Column(c).Caption;
        }
        EXPECT_EQ(headings.size(), 4);
        uitest::Click(w.ViewOpt1);
        int shown = 0;
        for (int c = 1; c <= list.ColumnCount(); ++c)
            shown += list.Column(c).Hidden ? 0 : 1;
        // Of the four columns, the list view leaves two once the folder and the date are hidden.
        EXPECT_EQ(shown, 2);
    });
}

// A drag out of the manager offers the selected attachments as files of the temp folder,
// each holding what was attached and none runnable; a press on a row that is not selected
// starts nothing.
TEST_F(RecordAttachmentsTest, DraggingSelectedAttachmentsOffersTheirFilesAsUrls)
{
    const QByteArray contents[] = {"first", "#!/bin/sh\necho second\n", "third"};
    const char* names[] = {"one.txt", "run.sh", "three.txt"};
    for (int i = 0; i < 3; ++i) {
        const QString path = testfiles::WriteFile(dir_, names[i], contents[i]);
        // Every source file is made runnable, so the check on the copies proves that the
        // permission is dropped when they are written, not that it was missing from the start.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
        ASSERT_TRUE(zqAddFileToRecord(Rec(), path));
    }
    // Rows count from 1 and attachments from 0, so the selected rows 1 and 2 are expected as
    // attachments 0 and 1.
    struct Case {
        const char* what;
        std::vector<int> selected;  // rows (from 1)
        int row;                    // the row pressed on or moved over
        bool press;                 // a press, else a move with the button given
        int button;
        std::vector<int> dragged;  // attachments offered; empty: no drag
    } cases[] = {
        {"a press on a selected row", {1, 2}, 2, true, ui::vbLeftButton, {0, 1}},
        {"a press on a row not selected", {1, 2}, 3, true, ui::vbLeftButton, {}},
        {"a move with the left button", {3}, 3, false, ui::vbLeftButton, {2}},
        {"a move with no button", {3}, 3, false, 0, {}},
    };
    RunManager([&](AttForm& w) {
        ui::Grid& list = w.AttList2;
        EXPECT_FALSE(uitest::Capture(w, "attachments_dialog").isEmpty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            list.ClearSelection();
            for (const int row : c.selected)
                list.AddSelectedRange(list.PositionOfIndex(row), list.PositionOfIndex(row));
            // The -1 is no drop effect, so allowed shows whether the performer ran and what it was
            // given.
            int drags = 0, allowed = -1;
            QList<QUrl> urls;
            // Takes the place of the system's drag, which would wait for a real drop. The
            // addresses are copied out because mime is only lent for the call.
            ui::SetDragPerformer([&](const QMimeData& mime, int effects) {
                ++drags;
                allowed = effects;
                EXPECT_TRUE(mime.hasFormat(QStringLiteral("text/uri-list")));
                urls = mime.urls();
                return int(ui::vbDropEffectCopy);
            });
            const QPointF at = uitest::CellPoint(list, list.PositionOfIndex(c.row), 1);
            if (c.press)
                uitest::MouseDown(list, c.button, 0, at.x(), at.y());
            else
                uitest::MouseMove(list, c.button, 0, at.x(), at.y());
            // The performer refers to variables of this round, so it is removed before they go.
            // The button is then released, so the next case does not start in the middle of a
            // press.
            ui::SetDragPerformer(nullptr);
            uitest::MouseUp(list, ui::vbLeftButton, 0, at.x(), at.y());
            EXPECT_EQ(drags, c.dragged.empty() ? 0 : 1);
            if (c.dragged.empty())
                continue;
            EXPECT_EQ(allowed, int(ui::vbDropEffectCopy)) << "the receiver may only copy";
            ASSERT_EQ(urls.size(), static_cast<qsizetype>(c.dragged.size()));
            for (size_t k = 0; k < c.dragged.size(); ++k) {
                const int i = c.dragged[k];
                ASSERT_TRUE(urls[qsizetype(k)].isLocalFile());
                const QString file = urls[qsizetype(k)].toLocalFile();
                EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(GetTempFolder()).absolutePath());
                EXPECT_EQ(QFileInfo(file).fileName(), QString::fromLatin1(names[i]));
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
                EXPECT_EQ(f.readAll(), contents[i]);
                EXPECT_FALSE(QFileInfo(file).isExecutable()) << file.toStdString();
                // The next drag of the same attachment writes a copy of its own.
                QFile::remove(file);
            }
        }
    });
    // Dragging writes copies but must not open them.
    EXPECT_TRUE(opened_.isEmpty());
}

// A double click opens every selected attachment when it hits a row, and nothing below them.
TEST_F(RecordAttachmentsTest, ADoubleClickOpensTheSelectedOnlyWhenItHitsARow)
{
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith(name, 3)));
    RunManager([&](AttForm& w) {
        ui::Grid& list = w.AttList2;
        const QPointF last = uitest::CellPoint(list, list.PositionOfIndex(3), 1);
        // The double click handler takes no position and goes by where the mouse was last, so each
        // call needs a move before it.
        uitest::MouseMove(list, 0, 0, last.x(), list.Height() - 60);
        // Makes sure the point really lies below the last row; otherwise an empty opened_ would
        // prove nothing.
        ASSERT_EQ(list.HitTest(last.x(), list.Height() - 60).area, ui::sgHitBelowRows);
        list.ClearSelection();
        list.AddSelectedRange(list.PositionOfIndex(1), list.PositionOfIndex(1));
        w.AttList2_DblClick();
        EXPECT_TRUE(opened_.isEmpty());
        // Rows 1 and 3 are now selected and row 2 is not, so exactly one.txt and three.txt must
        // open, in the order of the list.
        list.AddSelectedRange(list.PositionOfIndex(3), list.PositionOfIndex(3));
        uitest::MouseMove(list, 0, 0, last.x(), last.y());
        w.AttList2_DblClick();
    });
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_EQ(QFileInfo(opened_[0]).fileName(), "one.txt");
    EXPECT_EQ(QFileInfo(opened_[1]).fileName(), "three.txt");
}

// Only a Yes to the question deletes; every other answer, a silenced box's too, keeps the list
// and the stored files.
TEST_F(RecordAttachmentsTest, TheDeleteQuestionDeletesOnlyOnYes)
{
    // The silenced case has Yes waiting in the hook, so it fails if that answer is ever used for a
    // box that is not shown.
    struct Case {
        const char* what;
        int32_t answer;
        bool silenced;
        bool deletes;
    } cases[] = {
        {"Yes", kMsgYes, false, true},
        {"No", kMsgNo, false, false},
        {"Cancel", kMsgCancel, false, false},
        {"a box closed with no answer", 0, false, false},
        {"an answer no button gives", 99, false, false},
        {"a silenced box", kMsgYes, true, false},
    };
    QString params;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds a file of its own. Only the first case deletes, so the list grows from
        // then on, and the newest entry is the last row.
        ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith("keep.txt", 10)));
        const int32_t id = StoredID(Count() - 1);
        const int32_t before = Count();
        answer_ = c.answer;
        params.clear();
        SetPar(params, QStringLiteral("nomessages"), c.silenced ? "1" : "0");
        // The parameters are handed over as a pointer to the local text, so they are withdrawn
        // right after the manager closes.
        UseDatabaseParams(&params);
        RecordAttachmentCalls().ShowManager = [](AttForm& w) {
            w.AttList2.ClearSelection();
            w.AttList2.SelectRow(w.AttList2.RowCount());
            w.DelButt_Click();
        };
        ShowAttachmentManager(Host(), Rec());
        UseDatabaseParams(nullptr);
        EXPECT_EQ(Count(), c.deletes ? before - 1 : before);
        // The stored file must share the fate of its entry: gone after Yes, readable after every
        // other answer.
        EXPECT_EQ(Stored(id), !c.deletes);
    }
}

// The stored files of deleted attachments go only once the record holding the shorter list
// was saved: a save that fails keeps them, so the record never names a file that is gone.
TEST_F(RecordAttachmentsTest, AFailedSaveKeepsTheFilesOfDeletedAttachments)
{
    for (const char* name : {"one.txt", "two.txt"})
        ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith(name, 10)));
    const int32_t first = StoredID(0), second = StoredID(1);
    RecordAttachmentCalls().ShowManager = [](AttForm& w) {
        w.AttList2.ClearSelection();
        w.AttList2.SelectRow(1);
        w.DelButt_Click();
    };
    // Makes the save fail while the manager still works as usual.
    Product().ProductLockSaving = true;
    ShowAttachmentManager(Host(), Rec());
    Product().ProductLockSaving = false;
    // The list in memory is already shorter although nothing was saved.
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Stored(first)) << "the record was not saved";
    EXPECT_TRUE(Stored(second));
    // The hook still deletes row 1, which is now two.txt. This save succeeds, so the file of this
    // deletion goes, while the one left from the failed run stays.
    ShowAttachmentManager(Host(), Rec());
    EXPECT_FALSE(Stored(second)) << "saved this time";
    EXPECT_TRUE(Stored(first)) << "a file of an earlier deletion is not taken by a later one";
}

// Lists from outside: a count above the entries, sizes out of range, names with separators,
// NUL or thousands of characters are listed, and an opened copy stays in the temp folder.
TEST_F(RecordAttachmentsTest, HostileAttachmentListsAreListedAndOpenedInsideTheTempFolder)
{
    ASSERT_TRUE(zqAddFileToRecord(Rec(), FileWith("real.txt", 10)));
    QString list = List();
    const int32_t id = StoredID(0);
    // Only two entries exist behind this count. A list built by trusting it would try to make a
    // thousand million rows.
    SetPar(list, "filen", "1000000000");
    SetPar(list, "file0size", "-5000");
    SetPar(list, "file0addedfrom", QStringLiteral("C:\\a/../../") + QChar(0) + QString(4000, 'n'));
    // The second entry borrows the ID of the real stored file, so both rows can be opened and the
    // test reaches the making of file names.
    SetPar(list, "file1id", QString::number(id));
    SetPar(list, "file1size", "1e300");
    SetPar(list, "file1addedfrom", "../../..");
    SetFieldData(Rec(), kFieldAttachments, list, false, false);
    RecordAttachmentCalls().ShowManager = [](AttForm& w) {
        EXPECT_GE(w.AttList2.RowCount(), 2);
        EXPECT_LT(w.AttList2.RowCount(), 100) << "the count is bounded by the entries";
        w.AttList2.ClearSelection();
        w.AttList2.AddSelectedRange(w.AttList2.PositionOfIndex(1), w.AttList2.PositionOfIndex(2));
        w.OpenButt_Click();
    };
    ShowAttachmentManager(Host(), Rec());
    ASSERT_EQ(opened_.size(), 2);
    for (const QString& path : opened_)
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(GetTempFolder()).absolutePath())
            << path.left(80).toStdString();
    // "../../.." has no part that can serve as a file name, so the copy gets a fixed one.
    EXPECT_EQ(QFileInfo(opened_[1]).fileName(), "attachment");
}

}  // namespace
