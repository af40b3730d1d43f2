// Record sets and attachments from the database's own buttons: the user presses a button
// whose script builds a set of a folder's records, sorts it and runs a user function on each
// record, and one whose script attaches a folder's files, deletes some by pattern and saves
// the rest; the file keeps all of it after the program starts again.
#include "user_session.h"

#include "app/install_hooks.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/database/storage_doors.h"
#include "data/attachments.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "data/record_relations.h"
#include "engine/model/element_kinds.h"
#include "grids/record_grid_rows.h"
#include "platform/uitest/ui_driver.h"
#include "session/database_session.h"
#include "support/action_text.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/mainwin/folder_tree.h"

#include <QDir>
#include <QFile>

namespace {

// Builds databases whose form buttons carry scripts, presses those buttons in the started program
// and checks what the file then holds. This function turns action texts into one script, which the
// two fixtures store under a button's "action" parameter. Each fixture's MakeShop makes the form,
// folder and records, keeps their ids in members and closes the database, so it has to run before
// the program start. The tests then click the folder and its first record before they press a
// button. Final checks follow a close and a reopen, so they read the file and not what was left in
// memory.
QString Script(const std::vector<QString>& actions)
{
    ScriptLines script;
    for (const QString& action : actions)
        script.push_back(Line(action, QString()));
    return ScriptAct(script);
}

// The ids outlive the closing and reopening of the database, which is why the tests keep them and
// load the records anew.
class RecordSetButtons : public UserSession {
protected:
    // Makes a form of four elements (name, note and two buttons), the user function, a folder with
    // two records and three files on disk. It returns with the database closed, so a test must
    // open it or start the program before it touches the model.
    QString MakeShop()
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        int32_t formIndex = 0;
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        InitFormFields(formIndex, 1, 2);
        noteID_ = f.Elements[1].ID;
        f.Elements[1].Top = 1000;
        InitFormFields(formIndex, 2, 8);
        InitFormFields(formIndex, 3, 8);
        f.Elements[2].Top = 1500;
        f.Elements[3].Top = 2000;
        f.ElementCount = 4;
        folder_ = AddFolder(3, QStringLiteral("Orders"));
        // A field is named to the script by its own id and its form's id: field 12 of form 3 would
        // be "12 3".
        const QString noteRef = QStringLiteral("%1 %2").arg(noteID_).arg(formID_);
        // The user function writes its parameter into the note of the record it runs on.
        UserFunction mark{5, QStringLiteral("Mark"), Script({Act("textformula", {noteRef, "[V#what]"})}),
                          QString()};
        // The function's single parameter has index 0, and its name is the one the script above
        // reads as [V#what].
        SetPar(mark.Params, QStringLiteral("parn"), QStringLiteral("1"));
        SetPar(mark.Params, QStringLiteral("parname0"), QStringLiteral("what"));
        m.UserFunctions = {mark};
        // The count goes along with the list and must match its length.
        m.UserFunctionCount = 1;
        const QString form = QString::number(formID_);
        // The sets hand over by name: "all" is built from the folder, "kept" is filtered from it
        // and "sorted" is ordered from that. The empty filter lets both records through. The
        // function numbered 5 then runs on each record with the whole sorted set as text: were
        // Beta 1 and Alpha 2, both notes would read "checked 2 1".
        SetPar(f.Elements[2].Params, QStringLiteral("action"),
               Script({Act("var_rset_standart", {"all", form, QStringLiteral("9 F %1").arg(folder_)}),
                       Act("var_rset_filter", {"kept", "all", ""}),
                       Act("var_rset_sort",
                           {"sorted", "kept", QStringLiteral("%1;%2").arg(formID_).arg(nameID_)}),
                       Act("op_on_recs", {"sorted", "5", "checked [V#sorted]"})}));
        // Three files are attached, the pattern takes b.log away again, and a.txt and c.txt are
        // left to be saved.
        SetPar(f.Elements[3].Params, QStringLiteral("action"),
               Script({Act("attach", {files(), "", ""}), Act("attach_del", {"*.log"}),
                       Act("attach_save", {saved(), ""})}));
        // Beta is entered first, so sorting by name has to turn the order round. records_[0] is
        // Beta and records_[1] is Alpha.
        records_ = AddRecords(folder_, formID_,
                              {FieldValues{{nameID_, QStringLiteral("Beta")}},
                               FieldValues{{nameID_, QStringLiteral("Alpha")}}});
        CloseMadeDatabase();
        InstallAllHooks();
        Hooks();
        // The folder has to exist before the files are written, as opening a file does not create
        // its folder.
        QDir().mkpath(files());
        QDir().mkpath(saved());
        for (const char* name : {"a.txt", "b.log", "c.txt"}) {
            QFile file(QDir(files()).filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The content of a file is its own name, so stored bytes can later be told apart by
            // what they say.
            file.write(name);
        }
        return path;
    }
    QString files() const { return dir.filePath(QStringLiteral("in")); }
    QString saved() const { return dir.filePath(QStringLiteral("out")); }

    // Needs the program started on the database. The row just below the header rows is clicked,
    // and the record shown there becomes RecordNow, on which the second button's script acts.
    void ShowFirstRecord()
    {
        MainForm& w = MainWindow();
        uitest::ClickNode(w.MainList, RootNodeKey(folder_));
        uitest::Pump();
        uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
        uitest::Pump();
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    int32_t noteID_ = 0;
    int32_t folder_ = 0;
    std::vector<int32_t> records_;
};

TEST_F(RecordSetButtons, SetsAndAttachmentsFromButtonsStayInTheFile)
{
    const QString path = MakeShop();
    answers = {kMsgYes};  // the database's scripts may run
    ASSERT_TRUE(RunProgramStart(path, prog));
    ShowFirstRecord();
    MainForm& w = MainWindow();
    // Kept for the end of the test: the attachments go to the shown record, which is loaded by
    // this id after the reopening.
    const int32_t shown = Model().RecordNow.ID;
    ASSERT_GT(shown, 0);
    ASSERT_TRUE(w.Pane.SomeRB.Exists(1));

    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    // The set was sorted by name: Alpha before Beta.
    const QString sorted = QStringLiteral("%1 %2").arg(records_[1]).arg(records_[0]);
    answers = {kMsgYes};  // the file actions of the database are allowed
    uitest::Click(w.Pane.SomeRB(1));
    uitest::Pump();
    // b.log is missing here because it was deleted from the record's attachments before the
    // saving; the source folder still has it.
    EXPECT_EQ(QDir(saved()).entryList(QDir::Files), (QStringList{"a.txt", "c.txt"}));
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("record_set_buttons")).isEmpty());

    // Saving, closing and opening again in this order makes the checks below read from the file.
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    for (const int32_t id : records_) {
        RecordData record;
        neLoadZqRec(id, record, true, false);
        // Both records hold the same text, since the parameter was the whole set and not the
        // record being marked.
        EXPECT_EQ(zqGetData(record, noteID_), "checked " + sorted) << id;
    }
    RecordData record;
    neLoadZqRec(shown, record, true, false);
    // Asked for -10, the record gives its attachments as a parameter string: a count in "filen"
    // and entries numbered from 0. After the deletion the numbers close up, so c.txt is entry 1.
    const QString list = zqGetData(record, -10);
    EXPECT_EQ(GetParLong(list, "filen"), 2);
    EXPECT_TRUE(GetPar(list, "file0addedfrom").endsWith("a.txt"));
    EXPECT_TRUE(GetPar(list, "file1addedfrom").endsWith("c.txt"));
}

// A user who may only read presses the same buttons: no record is marked, no file is
// attached or deleted, and the stored files are still there; saving them out is reading.
TEST_F(RecordSetButtons, AReadOnlyUsersButtonsChangeAndDeleteNothing)
{
    const QString path = MakeShop();
    // Opened with its access still unchanged, to store two files before the groups are cut down to
    // reading.
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    RecordData record;
    neLoadZqRec(records_[0], record, true, false);
    ASSERT_TRUE(zqAddFileToRecord(record, QDir(files()).filePath("a.txt")));
    ASSERT_TRUE(zqAddFileToRecord(record, QDir(files()).filePath("b.log")));
    // The files were added to the loaded record; saving it makes them part of the database.
    SaveRecord(record, true, true);
    // Set on every group, so the result does not depend on which group the session's user is in.
    // The change is made before the close, as the changes in MakeShop are.
    for (GroupDef& group : Model().Groups)
        group.AccessLevel = 1;
    CloseMadeDatabase();
    InstallAllHooks();
    Hooks();

    answers = {kMsgYes};  // the database's scripts may run
    ASSERT_TRUE(RunProgramStart(path, prog));
    ShowFirstRecord();
    MainForm& w = MainWindow();
    // The stored files belong to records_[0], so the second button proves something only if that
    // record is the one shown.
    ASSERT_EQ(Model().RecordNow.ID, records_[0]);
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    // Each of the three refused attachments says so; the file actions of the database are allowed.
    answers = {kMsgOk, kMsgOk, kMsgOk, kMsgYes};
    messages.clear();
    uitest::Click(w.Pane.SomeRB(1));
    uitest::Pump();
    // Both refusals can be read from this list: c.txt is absent because nothing was attached, and
    // b.log is present because nothing was deleted.
    EXPECT_EQ(QDir(saved()).entryList(QDir::Files), (QStringList{"a.txt", "b.log"}));

    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    for (const int32_t id : records_) {
        neLoadZqRec(id, record, true, false);
        // An empty note shows that the user function did not write, for either record.
        EXPECT_EQ(zqGetData(record, noteID_), "") << id;
    }
    neLoadZqRec(records_[0], record, true, false);
    const QString list = zqGetData(record, -10);
    // Asserted, because the two checks below take their file ids from entries 0 and 1.
    ASSERT_EQ(GetParLong(list, "filen"), 2);
    // MakeShop wrote the name as content, so this checks both which file is stored and that its
    // bytes are whole.
    EXPECT_EQ(ReadStoredFileBytes(GetParLong(list, "file0id")), "a.txt");
    EXPECT_EQ(ReadStoredFileBytes(GetParLong(list, "file1id")), "b.log");
}

// The button's script offers the folder's records in the record chooser; the one the user
// clicks is linked in the record's list of related orders, and the new row's cell is open for
// typing.
class ListLinkButton : public UserSession {
protected:
    // Makes a form with a name, a list of linked records and a button, then two records in the
    // folder. As in the other fixture, the database is closed on return and the ids are kept in
    // members.
    QString MakeShop()
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        int32_t formIndex = 0;
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        InitFormFields(formIndex, 1, kElementMultiRecord);
        ElementDef& list = f.Elements[1];
        listID_ = list.ID;
        list.Top = 1000;
        list.Height = 1500;
        // The list points at its own form, so one order is linked to another of the same record
        // type.
        SetPar(list.Params, QStringLiteral("rel_rectype"), QString::number(formID_));
        SetPar(list.Params, QStringLiteral("link_id"), QStringLiteral("1"));
        // One column, the name, typed into in place.
        SetPar(list.Params, QStringLiteral("ts_form_id"), QString::number(formID_));
        SetPar(list.Params, QStringLiteral("ts_edit_allow"), QStringLiteral("1"));
        // The column count goes with the numbered entries after it: one column, so there is just
        // ts_col_id0.
        SetPar(list.Params, QStringLiteral("ts_col_n"), QStringLiteral("1"));
        SetPar(list.Params, QStringLiteral("ts_col_id0"), QString::number(nameID_));
        InitFormFields(formIndex, 2, 8);
        f.Elements[2].Top = 2800;
        f.ElementCount = 3;
        folder_ = AddFolder(3, QStringLiteral("Orders"));
        const QString listRef = QStringLiteral("%1 %2").arg(listID_).arg(formID_);
        // The folder's records form "all", the user's pick from it becomes "chosen", and that set
        // is added to the list. The last action comes after the linking, because the cell it opens
        // is in the row that the linking adds.
        SetPar(f.Elements[2].Params, QStringLiteral("action"),
               Script({Act("var_rset_standart",
                           {"all", QString::number(formID_), QStringLiteral("9 F %1").arg(folder_)}),
                       Act("var_rset_input", {"chosen", "all", "Link which order?", ""}),
                       Act("make_mmr", {listRef, "chosen", "add"}),
                       Act("mmrcell", {listRef, QStringLiteral("%1 %2").arg(nameID_).arg(formID_), "lst"})}));
        records_ = AddRecords(folder_, formID_,
                              {FieldValues{{nameID_, QStringLiteral("Beta")}},
                               FieldValues{{nameID_, QStringLiteral("Alpha")}}});
        CloseMadeDatabase();
        InstallAllHooks();
        Hooks();
        return path;
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    int32_t listID_ = 0;
    int32_t folder_ = 0;
    std::vector<int32_t> records_;
};

TEST_F(ListLinkButton, TheChosenRecordIsLinkedAndTheFileKeepsIt)
{
    const QString path = MakeShop();
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    uitest::ClickNode(w.MainList, RootNodeKey(folder_));
    uitest::Pump();
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
    uitest::Pump();
    const int32_t shown = Model().RecordNow.ID;
    // The shown record is Beta, so picking Alpha links a different record and not the shown one to
    // itself.
    ASSERT_EQ(shown, records_[0]);
    ASSERT_TRUE(w.Pane.SomeRB.Exists(0));
    QStringList listed;
    // Registered before the button is clicked, since the chooser comes up while the button's
    // script runs.
    WhenShown(QStringLiteral("SelectFieldForm"), [&listed](ui::Window& win) {
        auto& chooser = static_cast<SelectFieldForm&>(win);
        int row = -1;
        // The loop goes on after the match, so that listed holds the text of each row and the test
        // can check that Alpha is offered exactly once. row keeps the first match.
        for (int p = 0; p < chooser.lv2.PositionCount(); ++p) {
            listed << uitest::CellText(chooser.lv2, p, 3);
            if (row < 0 && listed.back().contains(QLatin1String("Alpha")))
                row = p;
        }
        uitest::Capture(chooser, QStringLiteral("record_set_chooser"));
        // A failure here leaves just this handler; the test itself goes on after the click.
        ASSERT_GE(row, 0);
        uitest::ClickCell(chooser.lv2, row, 3);
        uitest::Click(chooser.OkButt);
    });
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    EXPECT_EQ(listed.filter(QStringLiteral("Alpha")).size(), 1) << listed.join('|').toStdString();
    ASSERT_TRUE(w.Pane.SomeMR2.Exists(0));
    ui::Grid& grid = w.Pane.SomeMR2(0);
    EXPECT_EQ(grid.RowCount(), 1);
    // Rows are counted from 1 here, so with a single linked record the current row is 1.
    EXPECT_EQ(grid.CurrentRow(), grid.RowCount()) << "the last row";
    ASSERT_GT(grid.CurrentColumn(), 0);
    // A column's key is the id of its field as text, which shows that the open cell belongs to the
    // name.
    EXPECT_EQ(grid.Column(grid.CurrentColumn()).Key, QString::number(nameID_));
    EXPECT_TRUE(grid.EditMode()) << "the new row's cell is open for typing";
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("record_set_list_linked")).isEmpty());

    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    RecordData record;
    neLoadZqRec(shown, record, true, false);
    int32_t count = 0;
    std::vector<int32_t> ids;
    // count and ids are filled by the call. One id is expected, that of Alpha, which is
    // records_[1].
    GetLinkedRecIds(record, formID_, count, ids, 1, true);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], records_[1]);
}

}  // namespace
