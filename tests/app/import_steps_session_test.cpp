// The further import steps on the running program: a new database takes the example
// database's button bar, the steps run as the import wizard's buttons will run them, and a
// first-version database comes in from its File menu entry; after a restart all is in the file.
#include "user_session.h"

#include "../exchange/old_database_writer.h"
#include "actions/arm_window_calls.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "engine/report_model/report_model.h"
#include "exchange/database_import.h"
#include "exchange/import_restore.h"
#include "exchange/import_state.h"
#include "exchange/import_steps.h"
#include "exchange/import_windows.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/user_button_bars.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the program as a user would and checks what it shows and what its database then holds.
// Databases needed beforehand are built with the session's helpers and closed again before Start
// opens the one under test. Answers to file dialogs, questions and input boxes are queued before
// the step that asks for them, and the boxes shown are collected in messages. The two import tests
// then quit, start again on the same file and repeat the main checks, so those results come from
// what was saved.
class ImportStepsSession : public UserSession {
protected:
    // The folder's node is there and opened, as the user opens it to see its sub-folders.
    static bool ShowNode(const QString& name)
    {
        // A sub-folder may get its node only once its parent is opened, so callers name folders
        // from the top down. False means the node never appeared.
        if (!WaitFor([&] { return FolderNode(name) != nullptr; }, 3000))
            return false;
        FolderNode(name)->SetExpanded(true);
        uitest::Pump();
        return true;
    }
    // Hands back a copy: changing it leaves the database as it was until SaveRootEl writes it.
    static RootData Folder(int32_t id)
    {
        RootData root;
        LoadRootEl(id, root, 0, true);
        return root;
    }
};

TEST_F(ImportStepsSession, ANewDatabaseFromTheWelcomePageShowsTheExampleDatabasesBar)
{
    const QString path = dir.filePath(QStringLiteral("club.zym"));
    uitest::FileDialogAnswers files({path});
    // Has to be set before Start, because the wizard comes up while Start is still running. The
    // cast relies on the window name matching the form's type.
    WhenShown(QStringLiteral("WizardForm"), [](ui::Window& w) {
        auto& wizard = static_cast<WizardForm&>(w);
        uitest::Click(wizard.WelcomeOpt0);
        uitest::Click(wizard.FinButt);
    });
    ASSERT_TRUE(Start(QString()));
    ASSERT_FALSE(Globals().NoDatabase);
    const ToolbarDef& bar = Toolbars()[0];
    // Stops the test here if the bar is empty, since the next lines read button 0.
    ASSERT_EQ(bar.ButtonCount, 1);
    // The example database's one button, "Show Message".
    EXPECT_EQ(bar.Buttons[0].Caption, QStringLiteral("Show Message"));
    EXPECT_EQ(Model().DatabaseNow.Toolbar.Buttons[0].Caption, QStringLiteral("Show Message"));
    EXPECT_GT(UserButtonBars().BarHeights[0], 0);
    EXPECT_EQ(UserButtonBars().ButtonLayout[0].LaidOut, 1);
    Look(QStringLiteral("session_new_database_bar"));
}

TEST_F(ImportStepsSession, TheStepsAsTheWizardRunsThemComeOverReLinkedAndStayAfterARestart)
{
    // The source: a contact form with a report style and a query, a folder tree of two levels
    // whose top names its sub-folder as a record source, and a bar of two buttons.
    const QString source = CreateDatabase(QStringLiteral("club.zym"));
    const int32_t sourceForm = Model().Forms[0].ID;
    const ReportStyle& style =
        ReportTables().Styles[static_cast<size_t>(CreateRS(sourceForm, QStringLiteral("Card")))];
    // Copied out because style refers into the shared table, which serves the target database by
    // the time the ID is used.
    const int32_t styleID = style.ID;
    DatabaseDef& db = Model().DatabaseNow;
    // The old count is the free slot, and the count grows by one in the same step.
    QueryDef& query = db.Queries[static_cast<size_t>(db.QueryCount++)];
    // A fixed ID, so that the ChooseQuery answer further down can name this query after the source
    // is closed.
    query.ID = 40;
    query.Name = QStringLiteral("Friends");
    query.FormID = sourceForm;
    query.RuleSetID = AddRuleSet(sourceForm);
    // One past 40, so the next query made does not get the same ID.
    db.NextQueryID = 41;
    const int32_t clubs = AddFolder(kTopRootID, QStringLiteral("Clubs"));
    const int32_t chess = AddFolder(clubs, QStringLiteral("Chess"));
    AddFolder(chess, QStringLiteral("Juniors"));
    RootData top = Folder(clubs);
    // With Chess as folder 12 this stores "9 F 12". That ID holds only in the source, which makes
    // it the link the import has to rewrite.
    SetPar(top.Params, QStringLiteral("cd_ds_src0"), QStringLiteral("9 F ") + QString::number(chess));
    SaveRootEl(clubs, top, false);
    db.Toolbar.ButtonCount = 2;
    db.Toolbar.Buttons[0].Caption = QStringLiteral("Club news");
    db.Toolbar.Buttons[1].Caption = QStringLiteral("Members");
    CloseMadeDatabase();
    const QString target = CreateDatabase(QStringLiteral("shop.zym"));
    const int32_t ownForm = Model().Forms[0].ID;
    // Also the index at which the imported query is expected, since it is added behind the
    // target's own.
    const int16_t ownQueries = Model().DatabaseNow.QueryCount;
    CloseMadeDatabase();
    ASSERT_TRUE(Start(target));

    // The wizard's start and its buttons: the choosers and questions answered as a user would.
    StartImport();
    // Needed before the steps: the style and the query belong to the source's form and must end up
    // on the target's.
    ASSERT_TRUE(MatchImportForms(source));
    ImportWindowHooks win = ImportWindowCalls();
    // An untouched copy to put back afterwards; win differs from it only in ChooseQuery.
    const ImportWindowHooks saved = win;
    win.ChooseQuery = [](int32_t) { return 40; };
    InstallImportWindowHooks(win);
    // Answers in the order the tree import asks: first the folder to copy, then the folder to put
    // it under. Each call takes one from the front, so there must be as many entries as calls.
    std::deque<int32_t> picks = {clubs, kTopRootID};
    ArmWindowHooks arm = ArmWindowCalls();
    const ArmWindowHooks savedArm = arm;
    // Holds picks by reference, so the saved hooks must be back in place before picks goes out of
    // scope.
    arm.SelectRoot = [&picks](int32_t, const QString&) {
        const int32_t id = picks.front();
        picks.pop_front();
        return id;
    };
    InstallArmWindowHooks(arm);
    EXPECT_TRUE(ImportReportStyles(source, styleID, false, false));
    EXPECT_TRUE(ImportQueries(source));
    int32_t from = -1;
    int32_t into = -1;
    ImportRootTree(source, from, into);
    answers = {kMsgYes};
    ImportToolbar(source, false);
    InstallArmWindowHooks(savedArm);
    InstallImportWindowHooks(saved);
    zymImportRestoreRelations();
    // One box for all the steps together: the styles, queries and folder tree come over without a
    // question.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(1827, 0));
    messages.clear();

    // The new bar is drawn on the main window.
    ASSERT_EQ(Toolbars()[0].ButtonCount, 2);
    EXPECT_EQ(UserButtonBars().ButtonLayout[0].LaidOut, 2);
    for (const char* name : {"Clubs", "Chess", "Juniors"})
        ASSERT_TRUE(ShowNode(QString::fromLatin1(name))) << name;
    Look(QStringLiteral("session_import_steps"));
    const ReportTablesState& rt = ReportTables();
    // An imported style is added at the end of the table.
    const ReportStyle& card = rt.Styles[static_cast<size_t>(rt.StyleCount - 1)];
    EXPECT_EQ(GetParLong(card.Pars, QStringLiteral("formid")), ownForm);
    // The map leads from a folder's ID in the source to the ID of its copy here.
    const int32_t copy = SortedIdSetFind(ImportNow().ImportRootMap, clubs, false);
    const int32_t copyChess = SortedIdSetFind(ImportNow().ImportRootMap, chess, false);
    ASSERT_GT(copyChess, 0);
    // If Chess was 12 in the source and its copy is 31, "9 F 12" must now read "9 F 31".
    EXPECT_EQ(GetPar(Folder(copy).Params, QStringLiteral("cd_ds_src0")),
              QStringLiteral("9 F ") + QString::number(copyChess));
    ASSERT_TRUE(SaveDB());

    ASSERT_TRUE(QuitAndStartAgain(target));
    const DatabaseDef& now = Model().DatabaseNow;
    ASSERT_EQ(now.QueryCount, ownQueries + 1);
    EXPECT_EQ(now.Queries[static_cast<size_t>(ownQueries)].Name, QStringLiteral("Friends"));
    EXPECT_EQ(now.Queries[static_cast<size_t>(ownQueries)].FormID, ownForm);
    EXPECT_EQ(ReportTables().Styles[static_cast<size_t>(ReportTables().StyleCount - 1)].Name,
              QStringLiteral("Card"));
    EXPECT_EQ(Toolbars()[0].Buttons[1].Caption, QStringLiteral("Members"));
    for (const char* name : {"Clubs", "Chess", "Juniors"})
        ASSERT_TRUE(ShowNode(QString::fromLatin1(name))) << name;
}

TEST_F(ImportStepsSession, AFirstVersionDatabaseComesInFromItsMenuEntryAndStays)
{
    const QString target = CreateDatabase(QStringLiteral("shop.zym"));
    // The count before the import is also the index of the form that the import adds.
    const int32_t forms = Model().DatabaseNow.FormCount;
    CloseMadeDatabase();
    // The first-version file: a password, three folder levels (children before parents), a
    // loop of two folders, a picture and a combo.
    const QString oldFolder = dir.filePath(QStringLiteral("v1"));
    QDir().mkpath(oldFolder + QStringLiteral("/pics"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 0));
    // Saved in lower case, while the record below says \PICS\Ann.bmp, so the import has to find
    // the picture despite other case and backslashes.
    picture.save(oldFolder + QStringLiteral("/pics/ann.bmp"), "BMP");
    OldFormSpec form;
    form.Name = QStringLiteral("Pupil");
    form.Kinds[0] = {{QStringLiteral("Photo")}};
    form.Kinds[2] = {{QStringLiteral("Name")}};
    // The record stores the choice as a position counted from 0: "2" picks the third line, "2a".
    form.Kinds[4] = {{QStringLiteral("Class"), QStringLiteral("1a\r\n1b\r\n2a"), 0}};
    OldRecordSpec ann;
    // A position in the folder list written below: 0 is "Class 2a", and Bob's 3 is "Lost A".
    ann.Folder = 0;
    ann.Values[0] = {QStringLiteral("\\PICS\\Ann.bmp")};
    ann.Values[2] = {QStringLiteral("Ann")};
    ann.Values[4] = {QStringLiteral("2")};
    OldRecordSpec bob = ann;
    bob.Folder = 3;
    bob.Values[2] = {QStringLiteral("Bob")};
    const QString file = oldFolder + QStringLiteral("/school.ovk");
    {
        // The inner block closes the file, so its content is on disk before the program reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The number after each folder name is its parent's position, -1 for none. Class 2a (0)
        // points to Year 2 (1), which points to School (2); Lost A (3) and Lost B (4) point to
        // each other.
        f.write(WriteOldFile(22, QStringLiteral("chalk"), {form}, {ann, bob},
                             {{QStringLiteral("Class 2a"), 1, {}},
                              {QStringLiteral("Year 2"), 2, {}},
                              {QStringLiteral("School"), -1, {}},
                              {QStringLiteral("Lost A"), 4, {}},
                              {QStringLiteral("Lost B"), 3, {}}}));
    }
    ASSERT_TRUE(Start(target));
    uitest::FileDialogAnswers files({file});
    // The same password the file was written with.
    AnswerInput(QStringLiteral("chalk"));
    MainForm& w = MainWindow();
    ASSERT_TRUE((*w.mnuIm2)(7).Visible());
    EXPECT_EQ((*w.mnuIm2)(7).Caption(), GetText(336, 0));
    uitest::Click((*w.mnuIm2)(7));
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("School")) != nullptr; }));
    ASSERT_EQ(files.Asked().size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(500, 8), QStringLiteral("2")));
    messages.clear();

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
    EXPECT_EQ(Model().Forms[forms].Name, QStringLiteral("Pupil"));
    // Parents come first, as each must be open to show the next. The two looped folders have no
    // top of their own, yet both must be reachable in the tree.
    for (const char* name : {"School", "Year 2", "Class 2a", "Lost A", "Lost B"})
        ASSERT_TRUE(ShowNode(QString::fromLatin1(name))) << name;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Class 2a")));
    // Ann alone; Bob went to Lost A.
    ASSERT_EQ(Model().RootNow.RecordCount, 1);
    RecordData record;
    neLoadZqRec(Model().RootNow.RecordIDs[0], record, true, true);
    const FormDef& pupil = Model().Forms[forms];
    // Kinds 0, 2 and 4 of the old form become elements 0, 1 and 2, as the unused kinds leave no
    // gap.
    EXPECT_EQ(zqGetData(record, pupil.Elements[1].ID), QStringLiteral("Ann"));
    EXPECT_EQ(zqGetData(record, pupil.Elements[2].ID), QStringLiteral("2a"));
    // The picture must have become a stored file, not stayed the old path as text.
    EXPECT_TRUE(IsFileRecord(zqGetData(record, pupil.Elements[0].ID)));
    Look(QStringLiteral("session_old_database_tree"));
}

}  // namespace
