// An import from another database on the running program, its steps called as the import
// wizard's buttons will call them; after a restart what came over is in the file and in the
// folder tree.
#include "user_session.h"

#include "actions/arm_window_calls.h"
#include "engine/database/database_builder.h"
#include "exchange/database_import.h"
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

#include <QFile>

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

}  // namespace
