// An import from another database on the running program, its steps called as the import
// wizard's buttons will call them; after a restart what came over is in the file and in the
// folder tree.
#include "user_session.h"

#include "actions/arm_window_calls.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "exchange/database_import.h"
#include "exchange/im_ex.h"
#include "engine/model/form_lookups.h"
#include "exchange/import_restore.h"
#include "exchange/import_state.h"
#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "data/attachments.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "platform/storage/storage_library.h"
#include "startup/text_table.h"
#include "windows/designer/designer_form.h"
#include "windows/mainwin/main_form.h"

#include <QFile>

#include <set>

namespace {

class DatabaseImportSession : public UserSession {
protected:
    // The wizard's start, then its record button in mode "root": the source folder, then the
    // top folder as the parent of the new folder; the restore as the wizard closes.
    static void ImportFolderAsNewFolder(const QString& source, int32_t folder)
    {
        StartImport();
        ASSERT_TRUE(MatchImportForms(source));
        std::deque<int32_t> picks = {folder, kTopRootID};
        ArmWindowHooks arm = ArmWindowCalls();
        const ArmWindowHooks saved = arm;
        arm.SelectRoot = [&picks](int32_t, const QString&) {
            const int32_t id = picks.front();
            picks.pop_front();
            return id;
        };
        InstallArmWindowHooks(arm);
        ImportRecords(source, QStringLiteral("root"));
        InstallArmWindowHooks(saved);
        zymImportRestoreRelations();
    }
};

TEST_F(DatabaseImportSession, ImportedFoldersAndRecordsAreThereAfterARestart)
{
    const QString source = CreateDatabase(QStringLiteral("club.zym"));
    const FormDef& form = Model().Forms[0];
    const int32_t nameField = form.Elements[0].ID;
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    AddRecords(members, form.ID,
               {{{nameField, QStringLiteral("Ann")}},
                {{nameField, QStringLiteral("Bob")}},
                {{nameField, QStringLiteral("Cy")}}});
    CloseMadeDatabase();
    const QString target = CreateDatabase(QStringLiteral("shop.zym"));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(target));

    ImportFolderAsNewFolder(source, members);
    const int32_t made = SortedIdSetFind(ImportNow().ImportRootMap, members, false);
    ASSERT_GT(made, 0);
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_NE(FolderNode(QStringLiteral("Members")), nullptr);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(Model().RootNow.ID, made);
    EXPECT_EQ(Model().RootNow.RecordCount, 3);
}

// The source has lost the stored file of one of Ann's two attachments. Its ID names another
// file in this database, or none: the copy of Ann keeps only the attachment that came over,
// and the user is told which one did not.
TEST_F(DatabaseImportSession, AnAttachmentTheSourceLostIsLeftOutAndNamed)
{
    const QString source = CreateDatabase(QStringLiteral("club.zym"));
    const FormDef& form = Model().Forms[0];
    const int32_t nameField = form.Elements[0].ID;
    QString list;
    int i = 0;
    int32_t lostID = 0;
    for (const char* name : {"photo.jpg", "minutes.txt"}) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
        f.close();
        int32_t id = 0;
        ASSERT_TRUE(StoreFileEl(kStoreFileAdd, file, id, false));
        if (i == 0)
            lostID = id;
        SetPar(list, QStringLiteral("file%1id").arg(i), QString::number(id));
        SetPar(list, QStringLiteral("file%1addedfrom").arg(i), file);
        ++i;
    }
    SetPar(list, QStringLiteral("filen"), QStringLiteral("2"));
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    AddRecords(members, form.ID, {{{kFieldAttachments, list}, {nameField, QStringLiteral("Ann")}}});
    ASSERT_TRUE(ffDeleteEl(lostID));
    CloseMadeDatabase();
    const QString target = CreateDatabase(QStringLiteral("shop.zym"));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(target));

    ImportFolderAsNewFolder(source, members);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(2885, 0), QStringLiteral("1")) + QStringLiteral("\r\n") +
                                    ReplaceStar(GetText(2885, 6), QStringLiteral("1"))
                                        .replace(QStringLiteral("[*2]"), QStringLiteral("photo.jpg")));
    messages.clear();

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
    Look(QStringLiteral("database_import_lost_attachment"));
    RecordData ann;
    neLoadZqRec(Model().RootNow.RecordIDs[0], ann, true, true);
    const std::vector<AttachmentEntry> files = ReadAttachmentList(zqGetData(ann, kFieldAttachments));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(QFileInfo(files[0].AddedFrom).fileName(), QStringLiteral("minutes.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(ffInFile(files[0].ID, out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("minutes.txt"));
}

// Forms 3, 4 and 5 were made and deleted again; a form that comes in keeps its free ID 3. A form
// made afterwards gets an ID this database never handed out, not that of a deleted form, which
// a saved preset or a script may still name.
TEST_F(DatabaseImportSession, AFormMadeAfterAnImportGetsAnIdNeverHandedOut)
{
    const QString source = CreateDatabase(QStringLiteral("garage.zym"));
    for (int32_t index = 1; index <= 2; ++index) {
        CreateDefaultForms(index);
        ++Model().DatabaseNow.FormCount;
    }
    Model().Forms[2].Name = QStringLiteral("Cars");
    ASSERT_EQ(Model().Forms[2].ID, 3);
    CloseMadeDatabase();
    const QString target = CreateDatabase(QStringLiteral("shop.zym"));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(target));

    const auto inDesigner = [](const std::function<void(DesignerForm&)>& work) {
        bool shown = false;
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
            shown = true;
            auto& w = static_cast<DesignerForm&>(window);
            work(w);
            uitest::Click(w.mnuDBMode);
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
        EXPECT_TRUE(shown);
    };
    const auto press = [](DesignerForm& w, const char* key) {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                uitest::Pump();
                return;
            }
        ADD_FAILURE() << key;
    };
    inDesigner([&](DesignerForm& w) {
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        for (int i = 0; i < 4; ++i)
            press(w, "fclone");
        ASSERT_EQ(Model().DatabaseNow.FormCount, 5);
        ASSERT_EQ(Model().Forms[4].ID, 5);
        // An import saved for the last of them, as the dialog's Save keeps it.
        ImExSetup preset;
        preset.File = dir.filePath(QStringLiteral("notes.csv"));
        preset.Table = QStringLiteral("notes");
        preset.FormID = 5;
        preset.FieldMap = {Model().Forms[4].Elements[0].ID};
        preset.Where = QString::number(kTopRootID);
        ASSERT_GT(AddImportDefinition(preset, QStringLiteral("Notes in"), 1), 0);
        for (int index = 4; index >= 2; --index) {
            uitest::ClickNode(w.FormsList, QStringLiteral("form") + QString::number(index));
            uitest::Pump();
            answers = {kMsgYes};
            press(w, "fdel");
        }
        ASSERT_EQ(Model().DatabaseNow.FormCount, 2);
    });
    messages.clear();

    StartImport();
    ASSERT_TRUE(MatchImportForms(source));
    EXPECT_TRUE(ImportForms(source, 3, true, false, false, false));
    ASSERT_EQ(Model().DatabaseNow.FormCount, 3);
    EXPECT_EQ(Model().Forms[2].Name, QStringLiteral("Cars"));
    EXPECT_EQ(Model().Forms[2].ID, 3);
    zymImportRestoreRelations();
    messages.clear();

    inDesigner([&](DesignerForm& w) {
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        press(w, "fclone");
        ASSERT_EQ(Model().DatabaseNow.FormCount, 4);
    });
    messages.clear();

    ASSERT_TRUE(QuitAndStartAgain(target));
    const ModelState& m = Model();
    ASSERT_EQ(m.DatabaseNow.FormCount, 4);
    std::set<int32_t> ids;
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i)
        ids.insert(m.Forms[i].ID);
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_GT(m.Forms[3].ID, 5) << "the ID of a deleted form was handed out again";
    EXPECT_GT(m.DatabaseNow.NextFormID, m.Forms[3].ID);
    // The saved import still names the deleted form, and no form claims its ID.
    ASSERT_EQ(m.DatabaseNow.ImExCount, 1);
    EXPECT_EQ(GetParLong(m.DatabaseNow.ImExDefs[0], QStringLiteral("form")), 5);
    EXPECT_EQ(GetFormIndex(5), -1);
}

}  // namespace
