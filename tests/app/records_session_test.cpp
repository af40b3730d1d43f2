// A user's work on the records of a folder: a file attached through the Record menu and one
// dropped onto the record, both seen in the attachments dialog and kept over the next start;
// a record dragged onto another folder's node; a record deleted into the recycle bin and
// then for good from there.
#include "user_session.h"
#include "support/temp_files.h"
#include "support/saved_query.h"

#include "data/attachments.h"
#include "data/record_commands.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_fields.h"
#include "windows/dialogs/att_form.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/dialogs/choosers/select_root_form.h"

namespace {

class RecordsSession : public UserSession {
protected:
    QString MakeClub() { return UserSession::MakeClub(name); }

    // The captions of the shown entries of one of the Record menu's lists.
    static QStringList ShownItems(ui::MenuArray& items)
    {
        QStringList captions;
        for (int i : items.Indexes())
            if (items(i).Visible())
                captions << items(i).Caption();
        return captions;
    }
    static QStringList AttachmentItems() { return ShownItems(MainWindow().mnuAtt2); }
    static QStringList LinkItems() { return ShownItems(MainWindow().mnuRecLinks2); }

    // Record > Files > File manager, the dialog's rows read while it is up, then closed.
    QStringList AttachmentsDialogRows()
    {
        QStringList rows;
        WhenShown(QStringLiteral("AttForm"), [&rows](ui::Window& w) {
            auto& dialog = static_cast<AttForm&>(w);
            rows = ListRows(dialog.AttList2);
            uitest::Capture(dialog, QStringLiteral("session_attachments_dialog"));
            uitest::Click(dialog.CancelButt);
        });
        uitest::Click(MainWindow().mnuAttMan);
        return rows;
    }

    QString name;
};

TEST_F(RecordsSession, FilesAttachedThroughTheMenuAndByADropAreInTheDialogAndStay)
{
    const QString path = MakeClub();
    const QString note = testfiles::WriteFile(dir, QStringLiteral("note.txt"), "hello");
    const QString sheet = testfiles::WriteFile(dir, QStringLiteral("fees.csv"), "a;b\n1;2\n");
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    {
        uitest::FileDialogAnswers files({note});
        uitest::Click(MainWindow().mnuAddFiles);
        EXPECT_EQ(files.Asked().size(), 1u) << "Record > Add files asks for the files";
    }
    EXPECT_EQ(AttachmentItems().filter(QStringLiteral("note.txt")).size(), 1)
        << AttachmentItems().join(' ').toStdString();
    uitest::DropFiles(MainWindow().Pane.BackPic, {sheet}, 300, 300);
    EXPECT_EQ(AttachmentItems().filter(QStringLiteral("fees.csv")).size(), 1)
        << AttachmentItems().join(' ').toStdString();
    Look(QStringLiteral("session_attached"));
    const QStringList rows = AttachmentsDialogRows();
    EXPECT_EQ(rows.filter(QStringLiteral("note.txt")).size(), 1) << Shown(rows);
    EXPECT_EQ(rows.filter(QStringLiteral("fees.csv")).size(), 1) << Shown(rows);

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    EXPECT_EQ(AttachmentItems().size(), 2) << AttachmentItems().join(' ').toStdString();
    EXPECT_EQ(AttachmentsDialogRows().size(), 2);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    EXPECT_TRUE(AttachmentItems().isEmpty()) << AttachmentItems().join(' ').toStdString();
}

TEST_F(RecordsSession, ARecordDraggedOntoAFolderMovesThereAndADeletedOneGoesThroughTheBin)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // Ann is dragged onto the node of "Former".
    const auto [ann, column] = CellWith(w.MainGrid, QStringLiteral("Ann"));
    ASSERT_GE(ann, 0);
    uitest::ClickCell(w.MainGrid, ann, column);
    const QPointF former = uitest::NodePoint(w.MainList, FolderNode(QStringLiteral("Former"))->Key());
    uitest::DragCellOnto(w.MainGrid, ann, column, w.MainList, former.x(), former.y());
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    EXPECT_EQ(ListRows().size(), 2);
    // Bob goes into the recycle bin.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    uitest::Click(w.mnuRecOp(0));
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    Look(QStringLiteral("session_moved_and_deleted"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    const QString bin = QStringLiteral("Recycle Bin");
    ASSERT_TRUE(ClickFolder(bin));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    ExpectQuietSession();

    // From the bin Bob goes for good, after the user said Yes.
    answers = {kMsgYes};
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    uitest::Click(w.mnuRecOp(0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    messages.clear();

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    EXPECT_TRUE(Listed(QStringLiteral("Cy")));
    EXPECT_EQ(ListRows().size(), 1) << Shown(ListRows());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    ASSERT_TRUE(ClickFolder(bin));
    EXPECT_TRUE(ListRows().isEmpty()) << Shown(ListRows());
}

// An attachment opened outside the program and then deleted with its record is no longer
// watched, so that an edit of the old copy can never be stored over a file given its number.
TEST_F(RecordsSession, AnOpenedAttachmentOfARecordDeletedForGoodIsNoLongerWatched)
{
    const QString path = MakeClub();
    const QString note = testfiles::WriteFile(dir, QStringLiteral("note.txt"), "bob's note");
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    QStringList opened;
    AttachmentCalls().OpenWithDesktop = [&opened](const QString& file) {
        opened << file;
        return true;
    };
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    {
        uitest::FileDialogAnswers files({note});
        uitest::Click(w.mnuAddFiles);
    }
    ASSERT_EQ(AttachmentItems().size(), 1) << AttachmentItems().join(' ').toStdString();
    const int32_t bobFile =
        GetParLong(zqGetData(Model().RecordNow, kFieldAttachments), QStringLiteral("file0id"));
    uitest::Click(w.mnuAtt2(0));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(OpenedFiles().OpenedFileCount, 1);

    // Into the bin, then for good from there.
    uitest::Click(w.mnuRecOp(0));
    ASSERT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    answers = {kMsgYes};
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    uitest::Click(w.mnuRecOp(0));
    ASSERT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    messages.clear();
    for (int32_t i = 0; i < OpenedFiles().OpenedFileCount; ++i)
        EXPECT_NE(OpenedFiles().OpenedFileTable[static_cast<size_t>(i)].ElementID, bobFile);
}

TEST_F(RecordsSession, TheDeleteKeyInTheListPutsTheRecordIntoTheBin)
{
    ASSERT_TRUE(Start(MakeClub()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    constexpr int kKeyDelete = 46;
    uitest::PressGridKey(MainWindow().MainGrid, kKeyDelete);
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    ExpectQuietSession();
}

// A folder that blocks deleting takes the delete entry off the record menu, and then the
// list's Delete key deletes nothing.
TEST_F(RecordsSession, TheDeleteKeyDeletesNothingWhereTheRecordMenuOffersNoDelete)
{
    ASSERT_TRUE(Start(MakeClub()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    SetPar(Model().RootNow.Params, QStringLiteral("root_block_delete"), QStringLiteral("1"));
    {
        // The record pop-up decides what the record menu offers; it is closed unchosen.
        uitest::PopupAnswers nothing({{QString(), 0}});
        RecordGridCalls().PopUpRecordMenu();
    }
    ASSERT_FALSE(MainWindow().mnuRecOp(0).Visible());
    constexpr int kKeyDelete = 46;
    uitest::PressGridKey(MainWindow().MainGrid, kKeyDelete);
    uitest::Pump();
    EXPECT_TRUE(Listed(QStringLiteral("Cy"))) << Shown(ListRows());
}

// The user looked at a saved query's results in the report list and then works in the record
// list again: there the Delete key and the Record menu act on the record list's selection.
TEST_F(RecordsSession, TheDeleteKeyDeletesAfterTheReportListHadTheFocus)
{
    const QString path = CreateDatabase();
    const int32_t joined = AddTextField(QStringLiteral("Joined"), 3);
    const FormDef& form = Model().Forms[0];
    name = form.Elements[0].Name;
    const int32_t nameField = form.Elements[0].ID;
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    const QString date = QStringLiteral("2010-02-20");
    AddRecords(members, form.ID,
               {{{nameField, QStringLiteral("Ann")}, {joined, date}},
                {{nameField, QStringLiteral("Bob")}, {joined, date}},
                {{nameField, QStringLiteral("Cy")}, {joined, date}}});
    AddEveryoneQuery(501, form.ID, members, joined, {nameField, joined});
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ui::Grid& grid = w.MainGrid;
    // Reports > Everyone lists the members in the report list; the user clicks a row there.
    const auto lookAtTheReport = [&] {
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Caption() == QLatin1String("Everyone") && w.mnuRep2(i).Visible())
                uitest::Click(w.mnuRep2(i));
        ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() > 0; }));
        ClickRowWith(w.ReportList, QStringLiteral("Ann"));
        uitest::Focus(w.ReportList);
    };
    constexpr int kKeyDelete = 46;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    lookAtTheReport();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    uitest::Focus(grid);
    uitest::PressGridKey(grid, kKeyDelete);
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Cy")); })) << Shown(ListRows());

    // In the bin the records selected there go for good after Yes.
    lookAtTheReport();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    ASSERT_TRUE(ClickRowWith(grid, QStringLiteral("Cy")));
    uitest::Focus(grid);
    messages.clear();
    answers = {kMsgYes};
    uitest::PressGridKey(grid, kKeyDelete);
    EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(520, 1));
    messages.clear();

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Recycle Bin")));
    EXPECT_FALSE(Listed(QStringLiteral("Cy"))) << Shown(ListRows());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_FALSE(Listed(QStringLiteral("Cy"))) << Shown(ListRows());
    EXPECT_TRUE(Listed(QStringLiteral("Bob"))) << Shown(ListRows());
}

TEST_F(RecordsSession, ALinkAddedThroughTheRecordMenuIsListedAndStays)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    bool chosen = false;
    WhenShown(QStringLiteral("SelectRootForm"), [&chosen](ui::Window& w) {
        auto& chooser = static_cast<SelectRootForm&>(w);
        for (ui::TreeNode* n : chooser.RootList.Nodes())
            if (n->Text().startsWith(QLatin1String("Members")))
                uitest::ClickNode(chooser.RootList, n->Key());
        uitest::Pump();
        chosen = ClickRowWith(chooser.RecordList, QStringLiteral("Cy"));
        uitest::Capture(chooser, QStringLiteral("session_link_chooser"));
        uitest::Click(chooser.OkButt);
        if (chooser.Visible())
            uitest::Click(chooser.CancelButt);
    });
    uitest::Click(MainWindow().mnuAddLink);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(LinkItems().filter(QStringLiteral("Cy")).size(), 1) << LinkItems().join(' ').toStdString();

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    EXPECT_EQ(LinkItems().filter(QStringLiteral("Cy")).size(), 1) << LinkItems().join(' ').toStdString();
}

}  // namespace

// The record pane's menu is for the record shown: in the bin it deletes that record alone,
// though more rows are selected in the list, and its question claims no selection.
TEST_F(RecordsSession, TheRecordPaneMenuInTheBinDeletesTheShownRecordAloneAndSaysNoSelection)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    for (const QString& who : {QStringLiteral("Bob"), QStringLiteral("Cy")}) {
        ASSERT_TRUE(ShowRecordOf(who, name));
        uitest::Click(w.mnuRecOp(0));
        ASSERT_TRUE(WaitFor([&] { return !Listed(who); })) << Shown(ListRows());
    }
    const QString bin = QStringLiteral("Recycle Bin");
    ASSERT_TRUE(ClickFolder(bin));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    const auto [cy, column] = CellWith(w.MainGrid, QStringLiteral("Cy"));
    ASSERT_GE(cy, 0);
    uitest::ClickCell(w.MainGrid, cy, column, ui::vbLeftButton, 1);
    uitest::Pump();
    ASSERT_EQ(RecordCommandCalls().SelectedRecordIds().size(), 2u);
    const QString shown = FieldText(name);
    ASSERT_TRUE(shown == QStringLiteral("Bob") || shown == QStringLiteral("Cy")) << shown.toStdString();
    const QString other = shown == QStringLiteral("Bob") ? QStringLiteral("Cy") : QStringLiteral("Bob");

    answers = {kMsgYes};
    {
        uitest::PopupAnswers menu({{QStringLiteral("mnuRecOp"), 0}});
        uitest::MouseDown(w.Pane.MainPic, ui::vbRightButton, 0, 300, 300);
        uitest::Pump();
        ASSERT_EQ(menu.Shown().size(), 1u);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].Text.contains(QStringLiteral("selected"), Qt::CaseInsensitive))
        << messages[0].Text.toStdString();
    EXPECT_TRUE(WaitFor([&] { return !Listed(shown); })) << Shown(ListRows());
    EXPECT_TRUE(Listed(other)) << Shown(ListRows());
    messages.clear();

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(ClickFolder(bin));
    EXPECT_TRUE(WaitFor([&] { return Listed(other); })) << Shown(ListRows());
    EXPECT_FALSE(Listed(shown)) << Shown(ListRows());
}
