// An import from another database on the running program, its steps called as the import
// wizard's buttons will call them; after a restart what came over is in the file and in the
// folder tree.
#include "user_session.h"

#include "actions/arm_window_calls.h"
#include "engine/database/database_builder.h"
#include "exchange/database_import.h"
#include "exchange/import_restore.h"
#include "exchange/import_state.h"

namespace {

class DatabaseImportSession : public UserSession {};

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

    // The wizard's start, then its record button in mode "root": the source folder, then the
    // parent of the new folder.
    StartImport();
    ASSERT_TRUE(MatchImportForms(source));
    std::deque<int32_t> picks = {members, kTopRootID};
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

}  // namespace
