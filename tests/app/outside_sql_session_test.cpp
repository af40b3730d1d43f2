// A form's button whose script reads an outside database: the script's SQL loop runs over a
// CSV file and an SQLite file and makes one record of each row, and the database file keeps
// them after it is opened again.
#include "program_fixture.h"

#include "app/install_hooks.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/outside_databases.h"
#include "platform/uitest/ui_driver.h"
#include "session/database_session.h"
#include "support/action_text.h"
#include "windows/mainwin/folder_tree.h"

#include <sqlite3.h>

namespace {

class OutsideSqlSession : public ProgramTest {
protected:
    // A form with its name field and one button, a folder with one record.
    QString MakeDatabase()
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        int32_t formIndex = 0;
        InitFormFields(formIndex, 1, 8);
        f.Elements[1].Top = 1500;
        f.ElementCount = 2;
        folder_ = AddFolder(3, QStringLiteral("People"));
        const QString ref = QStringLiteral("%1 %2").arg(nameID_).arg(formID_);
        // "Fetch": a record for each outside row, named by its columns, and the IDs kept.
        ScriptLines lines = {
            {kLineLoop, Act("for_sql", {"r_", "SELECT name, city FROM people ORDER BY name"}), QString()},
            Line(Act("addrec", {QString::number(formID_), QString::number(folder_), "", "nop"}), "newid"),
            Line(Act("lastrec", {})),
            Line(Act("textformula", {ref, "[V#r_name] of [V#r_city]"})),
            Line(Act("var_strn", {"fetched", "[V#fetched] [V#newid]"})),
            {kLineEndLoop, QString(), QString()},
        };
        SetPar(f.Elements[1].Params, QStringLiteral("action"), ScriptAct(lines));
        m.DatabaseNow.SavedVars = QStringLiteral("fetched");
        first_ = AddRecords(folder_, formID_, {FieldValues{{nameID_, QStringLiteral("First")}}})[0];
        CloseMadeDatabase();
        InstallAllHooks();
        Hooks();
        return path;
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    int32_t folder_ = 0;
    int32_t first_ = 0;
};

TEST_F(OutsideSqlSession, AButtonsSqlLoopMakesARecordOfEachOutsideRow)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString csv = outside.filePath(QStringLiteral("people.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,city\r\nBea,\"Oslo, Norway\"\r\nAl,Rome\r\n");
    }
    const QString db = outside.filePath(QStringLiteral("people.db"));
    {
        sqlite3* s = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &s), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      s,
                      "CREATE TABLE people (name TEXT, city TEXT); INSERT INTO people VALUES ('Cy', 'Lima');",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(s);
    }
    const QString path = MakeDatabase();
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    uitest::ClickNode(w.MainList, RootNodeKey(folder_));
    uitest::Pump();
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
    uitest::Pump();
    ASSERT_EQ(Model().RecordNow.ID, first_);
    ASSERT_TRUE(w.Pane.SomeRB.Exists(0));

    // Connected as the export's start connects; then the button, once for each file.
    QStringList want;
    for (const auto& [file, names] : {std::pair{csv, QStringList{"Al of Rome", "Bea of Oslo, Norway"}},
                                      std::pair{db, QStringList{"Cy of Lima"}}}) {
        ASSERT_TRUE(OpenExternalDB(file, QStringLiteral("people")));
        uitest::Click(w.Pane.SomeRB(0));
        uitest::Pump();
        want << names;
    }
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("outside_sql_fetched")).isEmpty());
    const QStringList ids =
        GetPar(Model().DatabaseNow.Params, "svar_fetched").split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 3) << GetPar(Model().DatabaseNow.Params, "svar_fetched").toStdString();

    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ResetExternalDbConnection();
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    QStringList got;
    for (const QString& id : ids) {
        RecordData record;
        neLoadZqRec(id.toInt(), record, true, false);
        EXPECT_EQ(record.RootID, folder_);
        got << zqGetData(record, nameID_);
    }
    EXPECT_EQ(got, want);
}

}  // namespace
