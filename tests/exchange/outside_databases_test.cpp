// The scripts' one outside connection: which table an open chooses, what a failed or empty
// open leaves behind, and the text a SELECT gives back.
#include "actions/action_fixture.h"

#include "actions/action_hooks.h"
#include "exchange/exchange_install.h"
#include "exchange/outside_databases.h"

#include "exchange/odbc_lists.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Gives each test a folder with a small SQLite shop and records the message boxes instead of
// showing them. The connection under test is shared by the whole process, so it has to be dropped
// after each test.
class OutsideConnection : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // Answers OK at once, so no test waits for a user. The function holds this fixture's
        // address and may be called only while the fixture lives.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            shown_ << text;
            return static_cast<int32_t>(kMsgOk);
        };
        ASSERT_TRUE(outside_.isValid());
        // The order of the tables matters. "customers" comes first and is the one taken when no
        // name matches; "Orders" stands before "OldOrders", so "ord", which both names hold, must
        // choose "Orders". Bob's NULL city shows how a null cell is written in a query's text.
        shop_ = MakeSqlite("shop.db", "CREATE TABLE customers (name TEXT, city TEXT);"
                                      "INSERT INTO customers VALUES ('Ann', 'Oslo'), ('Bob', NULL);"
                                      "CREATE TABLE Orders (id INTEGER, item TEXT);"
                                      "CREATE TABLE OldOrders (id INTEGER);"
                                      "CREATE TABLE Empty (id INTEGER);"
                                      "INSERT INTO OldOrders VALUES (0);"
                                      "INSERT INTO Orders VALUES (1, 'Tea');");
    }
    void TearDown() override
    {
        // Goes before the base class's part, and before outside_ removes the folder with the files
        // that the connection may still hold open.
        ResetExternalDbConnection();
        ActionTest::TearDown();
    }
    // Uses EXPECT, as ASSERT cannot stand in a function that returns a value. The handle is closed
    // before the path is handed out, so the test's own open is the only one.
    QString MakeSqlite(const QString& name, const char* sql)
    {
        const QString path = outside_.filePath(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return path;
    }

    QTemporaryDir outside_;
    QString shop_;
    QStringList shown_;
};

TEST_F(OutsideConnection, TheTableTextChoosesTheFirstTableWhoseNameHoldsIt)
{
    struct Case {
        const char* text;
        const char* table;
        bool warned;
    };
    // A text with capitals matches too: both sides are lowered.
    for (const Case& c : std::vector<Case>{{"", "customers", false},
                                           {"ord", "Orders", false},
                                           {"ORD", "Orders", false},
                                           {"oldord", "OldOrders", false},
                                           {"none", "customers", true}}) {
        // The list grows with each box, so it is emptied to count those of this open alone.
        shown_.clear();
        ASSERT_TRUE(OpenExternalDB(shop_, QString::fromLatin1(c.text))) << c.text;
        const ExternalDbState& s = ExternalDbConnection();
        EXPECT_EQ(s.Table, c.table) << c.text;
        EXPECT_TRUE(s.Connected) << c.text;
        // A text that matches no table is no failure: the open goes on with the first table and
        // one box names the text that was not found.
        EXPECT_EQ(shown_.size(), c.warned ? 1 : 0) << c.text;
        if (c.warned) {
            EXPECT_TRUE(shown_[0].contains("\"none\"")) << shown_[0].toStdString();
        }
        ASSERT_TRUE(s.Recordset);
        EXPECT_FALSE(s.Recordset->Eof()) << "on its first row: " << c.text;
    }
}

TEST_F(OutsideConnection, EveryOpenStartsEmptyAndConnectsOnlyOnceTheRowsAreOpen)
{
    // A good connection comes first, so that the failed open has something to clear away.
    ASSERT_TRUE(OpenExternalDB(shop_, "customers"));
    // A failed open leaves nothing of the last connection.
    EXPECT_FALSE(OpenExternalDB(outside_.filePath("missing.db"), "customers"));
    // This is a reference to the shared state, so the checks further down see what the later opens
    // make of it.
    const ExternalDbState& s = ExternalDbConnection();
    EXPECT_FALSE(s.Connected);
    EXPECT_FALSE(s.Recordset);
    EXPECT_TRUE(s.Table.isEmpty());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Connect to External db Error 3024 ")) << Errors()[0].toStdString();

    // A table without rows opens.
    ASSERT_TRUE(OpenExternalDB(shop_, "empty"));
    EXPECT_TRUE(s.Connected);
    EXPECT_TRUE(s.Recordset->Eof());

    // A database without tables says so, answers true and is not connected.
    const QString bare = MakeSqlite("bare.db", "PRAGMA user_version = 1;");
    shown_.clear();
    EXPECT_TRUE(OpenExternalDB(bare, ""));
    EXPECT_FALSE(s.Connected);
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].contains(bare));
    // True from the open did not mean connected: the query gives an empty text and an error line.
    EXPECT_EQ(ExternalSqlQuery("SELECT 1", "", ""), "");
    EXPECT_TRUE(Errors().back().contains("no connection to external db"));
}

TEST_F(OutsideConnection, AConnectTextIsNeverShown)
{
    // The text names no file and is tried as a connect text. Its failure is reported once, without
    // the password or any other part tested for, and without a box.
    EXPECT_FALSE(OpenExternalDB("DSN=no such shop;UID=ann;PWD=secret", ""));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_FALSE(Errors()[0].contains("secret")) << Errors()[0].toStdString();
    EXPECT_FALSE(Errors()[0].contains("DSN=")) << Errors()[0].toStdString();
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(OutsideConnection, SqlTextsGiveTheRowsOfASelectOnly)
{
    // Has to run before the open below, while there is no connection.
    EXPECT_EQ(ExternalSqlQuery("SELECT * FROM customers", "", ""), "");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Cannot execute SQL query: no connection to external db."));
    ASSERT_TRUE(OpenExternalDB(shop_, ""));
    struct Case {
        const char* sql;
        // Text between rows, then text between fields; empty ones stand for CR LF and ", ".
        const char* rows;
        const char* fields;
        QString result;
    };
    // The cases run in order on one database. The INSERT gives no text but does run, which the
    // last count proves: Ann, Bob and Cy make 3. "select" in small letters gives rows, while a
    // SELECT behind blanks gives an empty text. The first line holds the column names, even when
    // no row follows.
    const std::vector<Case> cases = {
        {"SELECT name, city FROM customers", "", "", "name, city\r\nAnn, Oslo\r\nBob, "},
        {"select name FROM customers", "/", ";", "name/Ann/Bob"},
        {"SELECT name, city FROM customers WHERE 0", "", "", "name, city"},
        {"INSERT INTO customers VALUES ('Cy', 'Rome')", "", "", ""},
        {"  SELECT name FROM customers", "", "", ""},
        {"SELECT count(*) AS n FROM customers", "", "", "n\r\n3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExternalSqlQuery(c.sql, c.rows, c.fields), c.result) << c.sql;
    // Still the one error from before the open: an empty result is not reported as a failure.
    EXPECT_EQ(Errors().size(), 1);
    // The record set stays where it was.
    EXPECT_EQ(*ExternalDbConnection().Recordset->Cell(0), "Ann");

    EXPECT_EQ(ExternalSqlQuery("SELECT x FROM nowhere", "", ""), "");
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains("SQL Error 1: no such table: nowhere")) << Errors()[1].toStdString();
}

TEST_F(OutsideConnection, TheScriptsSqlLoopReadsTheConnectionThroughItsHooks)
{
    // Fills the hooks through which scripts reach the connection; the calls below go through them
    // and not to the exchange functions directly.
    InstallExchangeServices();
    ActionHooks& h = ActionCalls();
    EXPECT_FALSE(h.OutsideConnectionOpen());
    const QString csv = outside_.filePath("people.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,age\r\nAnn,31\r\nBob,40\r\n");
    // Closing writes out the buffered bytes, which the open below reads from disk.
    f.close();
    ASSERT_TRUE(OpenExternalDB(csv, ""));
    EXPECT_TRUE(h.OutsideConnectionOpen());
    QStringList got;
    // The bound 35 lies between the two ages, so only Bob with 40 is left.
    EXPECT_TRUE(h.RunOutsideQuery("SELECT name FROM people WHERE age > ?", {"35"},
                                  [&](const QStringList& names, const QStringList& row) {
                                      got << names[0] + "=" + row[0];
                                      return true;
                                  }));
    EXPECT_EQ(got, QStringList{"name=Bob"});
    EXPECT_FALSE(h.RunOutsideQuery("DELETE FROM people", {}, {}));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("is read only")) << Errors()[0].toStdString();
    // The CSV record set takes no edit, so the edit state stays empty.
    EXPECT_FALSE(EditExternalRow());
    EXPECT_EQ(ExternalDbConnection().EditState, "");
    // The same call on a source that can be written, to show that the refusal came from the CSV
    // file and not from the edit itself.
    ASSERT_TRUE(OpenExternalDB(shop_, ""));
    EXPECT_TRUE(EditExternalRow());
    EXPECT_EQ(ExternalDbConnection().EditState, "in_edit");
    // The hooks are shared by the process and would stay installed for the next test.
    ResetActionHooks();
}

// The same people in every kind of source: the connection's SQL text and the scripts' loop
// with a bound value give the same rows; the read-only kinds refuse a write with its error.
TEST_F(OutsideConnection, EveryKindOfSourceAnswersTheSameSql)
{
    InstallExchangeServices();
    const QString sqlite = MakeSqlite("people.db", "CREATE TABLE people (name TEXT, age INTEGER);"
                                                   "INSERT INTO people VALUES ('Ann', 31), ('Bob', 40);");
    const QString csv = outside_.filePath("people.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,age\r\nAnn,31\r\nBob,40\r\n");
    }
    const QString xlsx = outside_.filePath("people.xlsx");
    {
        // The library writes the file in workbook_close, so its result is checked before the path
        // is used. Row 0 gives the column names, and the ages are stored as numbers, unlike in the
        // CSV file.
        lxw_workbook* wb = workbook_new(QFile::encodeName(xlsx).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "people");
        worksheet_write_string(sheet, 0, 0, "name", nullptr);
        worksheet_write_string(sheet, 0, 1, "age", nullptr);
        worksheet_write_string(sheet, 1, 0, "Ann", nullptr);
        worksheet_write_number(sheet, 1, 1, 31, nullptr);
        worksheet_write_string(sheet, 2, 0, "Bob", nullptr);
        worksheet_write_number(sheet, 2, 1, 40, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    const struct {
        const char* name;
        QString source;
        // Decides whether the UPDATE at the end of the loop must work or be refused with one
        // error.
        bool readOnly;
    } cases[] = {
        {"SQLite", sqlite, false},
        {"CSV", csv, true},
        {"xlsx", xlsx, true},
        {"xls", QStringLiteral(ZYM_TESTS_SOURCE_DIR "/exchange/files/shop.xls"), true},
        {"ODBC", QStringLiteral("DRIVER={SQLite3 test};Database=") + sqlite, false},
    };
    ActionHooks& h = ActionCalls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ODBC case needs a driver that not every machine has. It reads the same SQLite file
        // as the first case, so that case must leave the rows as they were.
        if (QLatin1String(c.name) == QLatin1String("ODBC") && OdbcLists::driver.isEmpty())
            continue;
        // Drops the error lines of the source before, since each pass counts its own.
        events_.clear();
        ASSERT_TRUE(OpenExternalDB(c.source, "PEO")) << Errors().join(u'\n').toStdString();
        EXPECT_EQ(ExternalDbConnection().Table, "people");
        EXPECT_TRUE(h.OutsideConnectionOpen());
        // ORDER BY takes the sources' own row order out of the comparison. The ages must read "31"
        // and "40" whether they are stored as text, integer or floating-point number.
        EXPECT_EQ(ExternalSqlQuery("SELECT name, age FROM people ORDER BY name", "", ""),
                  "name, age\r\nAnn, 31\r\nBob, 40");
        QStringList got;
        EXPECT_TRUE(h.RunOutsideQuery("SELECT name FROM people WHERE age > ? ORDER BY name", {"35"},
                                      [&](const QStringList&, const QStringList& row) {
                                          got << row[0];
                                          return true;
                                      }));
        EXPECT_EQ(got, QStringList{"Bob"});
        // Sets the age to itself: a real write for the sources that allow one, yet the data stays
        // the same for the cases that follow.
        EXPECT_EQ(h.RunOutsideQuery("UPDATE people SET age = age WHERE name = ?", {"Ann"}, {}), !c.readOnly);
        if (c.readOnly) {
            ASSERT_EQ(Errors().size(), 1);
            EXPECT_TRUE(Errors()[0].contains("is read only")) << Errors()[0].toStdString();
        } else {
            EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
        }
    }
    ResetActionHooks();
}

}  // namespace
