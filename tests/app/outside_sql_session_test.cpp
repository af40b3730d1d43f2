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
#include "grids/record_grid_rows.h"
#include "platform/uitest/ui_driver.h"
#include "session/database_session.h"
#include "support/action_text.h"
#include "windows/mainwin/folder_tree.h"

#include <sqlite3.h>

#include <functional>

namespace {

class OutsideSqlSession : public ProgramTest {
protected:
    // A form with its name field and one button, a folder with one record; the button runs
    // the script made by script, else the fetch below.
    QString MakeDatabase(const QStringList& recordNames = {QStringLiteral("First")},
                         const std::function<ScriptLines()>& script = {})
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        nameField_ = f.Elements[0].Name;
        int32_t formIndex = 0;
        InitFormFields(formIndex, 1, 8);
        f.Elements[1].Top = 1500;
        f.ElementCount = 2;
        folder_ = AddFolder(3, QStringLiteral("People"));
        const QString ref = QStringLiteral("%1 %2").arg(nameID_).arg(formID_);
        // "Fetch": a record for each outside row, named by its columns, and the IDs kept.
        ScriptLines lines =
            script ? script()
                   : ScriptLines{
                         {kLineLoop, Act("for_sql", {"r_", "SELECT name, city FROM people ORDER BY name"}),
                          QString()},
                         Line(Act("addrec", {QString::number(formID_), QString::number(folder_), "", "nop"}),
                              "newid"),
                         Line(Act("lastrec", {})),
                         Line(Act("textformula", {ref, "[V#r_name] of [V#r_city]"})),
                         Line(Act("var_strn", {"fetched", "[V#fetched] [V#newid]"})),
                         {kLineEndLoop, QString(), QString()},
                     };
        SetPar(f.Elements[1].Params, QStringLiteral("action"), ScriptAct(lines));
        m.DatabaseNow.SavedVars = QStringLiteral("fetched");
        std::vector<FieldValues> values;
        for (const QString& name : recordNames)
            values.push_back(FieldValues{{nameID_, name}});
        ids_ = AddRecords(folder_, formID_, values);
        first_ = ids_[0];
        CloseMadeDatabase();
        InstallAllHooks();
        Hooks();
        return path;
    }

    static void MakeSqliteFile(const QString& file, const char* sql)
    {
        sqlite3* s = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &s), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(s, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(s);
    }
    // The program started on the database, its folder shown and a record chosen by a click.
    void StartAt(const QString& path, int32_t record)
    {
        ASSERT_TRUE(RunProgramStart(path, prog));
        uitest::ClickNode(MainWindow().MainList, RootNodeKey(folder_));
        uitest::Pump();
        Choose(record);
    }
    void Choose(int32_t record)
    {
        MainForm& w = MainWindow();
        uitest::ClickCell(w.MainGrid, FindGridRowByRecordId(w.MainGrid, record),
                          w.MainGrid.ColumnNumber(QString::number(nameID_)));
        uitest::Pump();
        ASSERT_EQ(Model().RecordNow.ID, record);
        ASSERT_TRUE(w.Pane.SomeRB.Exists(0));
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    QString nameField_;
    std::vector<int32_t> ids_;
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
    MakeSqliteFile(db,
                   "CREATE TABLE people (name TEXT, city TEXT); INSERT INTO people VALUES ('Cy', 'Lima');");
    const QString path = MakeDatabase();
    ASSERT_NO_FATAL_FAILURE(StartAt(path, first_));
    MainForm& w = MainWindow();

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

TEST_F(OutsideSqlSession, ARecordsValueInAButtonsSqlChangesOnlyTheRowItNames)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString db = outside.filePath(QStringLiteral("people.db"));
    auto cities = [&] {
        QStringList rows;
        sqlite3* s = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &s), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, "SELECT name, city FROM people ORDER BY rowid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'|' +
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        sqlite3_close(s);
        return rows;
    };
    MakeSqliteFile(db, "CREATE TABLE people (name TEXT, city TEXT);"
                       "INSERT INTO people VALUES ('Al', 'Rome'), ('Bea', 'Oslo');");
    // A name that came in with an import, written to stand for every row.
    const QString hostile = QStringLiteral("Al' OR '1'='1");
    const QString path = MakeDatabase({hostile, QStringLiteral("Bea")}, [&] {
        return ScriptLines{Line(
            Act("export_sql", {"UPDATE people SET city = 'Moved' WHERE name = '[" + nameField_ + "]'"}))};
    });
    // The button on that record changes no row; on a record of a name that is there, that
    // row alone.
    ASSERT_NO_FATAL_FAILURE(StartAt(path, ids_[0]));
    for (const auto& [record, want] : {std::pair{ids_[0], QStringList{"Al|Rome", "Bea|Oslo"}},
                                       std::pair{ids_[1], QStringList{"Al|Rome", "Bea|Moved"}}}) {
        ASSERT_NO_FATAL_FAILURE(Choose(record));
        ASSERT_TRUE(OpenExternalDB(db, QStringLiteral("people")));
        uitest::Click(MainWindow().Pane.SomeRB(0));
        uitest::Pump();
        ResetExternalDbConnection();
        EXPECT_EQ(cities(), want);
    }
}

}  // namespace
