// The scripts' outside-database actions run through the executor on an SQLite file: the
// connection's start, SQL and end, the row cursor with its pending change, and the saved
// definitions handed to the import window.
#include "actions/action_fixture.h"

#include "exchange/outside_databases.h"
#include "exchange/script_outside_actions.h"

#include <sqlite3.h>

namespace {

// Each test starts from a catalogue holding just the outside-database codes, all bound to
// RunScriptOutsideActions, and from a database file with two rows. The script side works through
// the shared ExternalDbConnection, while Sql and Rows open handles of their own, so what they see
// is what really reached the file.
class ScriptOutsideActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        // This one list feeds both the catalogue text and the arm installation below, so a code
        // added here is known and runnable together.
        const char* codes[] = {"export", "export_start", "export_sql", "export_end", "export_op", "import"};
        // Entries are parted by CRLF and the last one gets none, so the text does not end in an
        // empty entry.
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "EXP: Outside") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        for (const char* code : codes)
            InstallActionArm(QString::fromLatin1(code), RunScriptOutsideActions);
        // Message boxes are answered with kMsgOk at once, so a reported error cannot hold up a
        // test run.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgOk);
        };
        ASSERT_TRUE(outside_.isValid());
        file_ = outside_.filePath("shop.db");
        // The column types matter to the expected texts. DOUBLE gives SQLite's REAL affinity, so
        // the 4 inserted for Jam reads back as "4.0"; INTEGER turns a text such as "030" into 30.
        // UNIQUE on stock is what makes the write fail in
        // AFailedLastUpdateIsReportedAndTheConnectionCloses.
        Sql("CREATE TABLE items (name TEXT, price DOUBLE, stock INTEGER UNIQUE);"
            "INSERT INTO items VALUES ('Tea', 2.5, 10), ('Jam', 4, 20);");
        // The parameters [$file] and [$x] in the tests are filled from these two variables.
        SetVariable(ctx_, "file", file_);
        SetVariable(ctx_, "x", "filled");
    }
    void TearDown() override
    {
        // The connection is shared state that outlives the fixture object, so it is closed here,
        // while the temporary folder with its file still exists.
        ResetExternalDbConnection();
        ResetExportDefinitionHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }
    void Sql(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file_).constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // On success sqlite3_exec leaves the message null, and sqlite3_free accepts null.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The rows of the file as another program reads them, one "name|price|stock" each.
    QStringList Rows()
    {
        QStringList rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(file_).constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // Sorting by rowid gives the order of insertion, so a row added by a test comes last.
        sqlite3_prepare_v2(db, "SELECT name, price, stock FROM items ORDER BY rowid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList cells;
            // SQLite converts the numbers to text here, which is why the expected rows say "2.5"
            // and "4.0" for prices and "10" for stock.
            for (int c = 0; c < 3; ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            rows << cells.join('|');
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }
    QString Op(const QString& sub, const QString& column = QString(), const QString& value = QString())
    {
        // The third parameter of export_op stays empty throughout; the value to set is the fourth.
        return Run(ActStr("export_op", {sub, column, "", value}));
    }
    QString EditState() const { return ExternalDbConnection().EditState; }

    QTemporaryDir outside_;
    QString file_;
};

TEST_F(ScriptOutsideActions, StartSqlAndEnd)
{
    // The file comes from a variable, and the table name is accepted with spaces around it and in
    // another letter case.
    EXPECT_EQ(Run(ActStr("export_start", {"[$file]", "  ITEMS "})), "1");
    // Without separators given, rows are parted by CRLF and cells by ", ", and the first row holds
    // the column names.
    EXPECT_EQ(Run(ActStr("export_sql", {"SELECT name, stock FROM items ORDER BY name"})),
              "name, stock\r\nJam, 20\r\nTea, 10");
    // The second parameter parts the rows. The third parts cells, so with a single column its ";"
    // does not show up.
    EXPECT_EQ(Run(ActStr("export_sql", {"select name FROM items ORDER BY name", "|", ";"})), "name|Jam|Tea");
    // A statement that yields no rows answers an empty text, just as a failed one does; the error
    // list tells the two apart.
    EXPECT_EQ(Run(ActStr("export_sql", {"UPDATE items SET stock = stock + 1"})), "");
    Run(ActStr("export_end"));
    EXPECT_FALSE(ExternalDbConnection().Connected);
    EXPECT_EQ(Rows(), (QStringList{"Tea|2.5|11", "Jam|4.0|21"}));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    // With the connection ended, the query answers nothing and adds exactly one error.
    EXPECT_EQ(Run(ActStr("export_sql", {"SELECT 1"})), "");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Cannot execute SQL query: no connection to external db."));
    // Ending twice, or without a start, says nothing.
    Run(ActStr("export_end"));
    EXPECT_EQ(Errors().size(), 1);
    // sqlite3_open by itself would create an absent file, yet the start has to answer empty and
    // leave no connection.
    EXPECT_EQ(Run(ActStr("export_start", {outside_.filePath("missing.db"), "items"})), "");
    EXPECT_FALSE(ExternalDbConnection().Connected);
}

TEST_F(ScriptOutsideActions, ValuesFilledIntoSqlNeverChangeTheStatement)
{
    ASSERT_EQ(Run(ActStr("export_start", {file_, "items"})), "1");
    struct Case {
        const char* value;
        const char* sql;
        const char* result;  // rows and values separated by "|"
    };
    // A result of "name" alone is the heading row without matches. Pasted into the quoted form, x'
    // OR '1'='1 would make the condition true for both rows and give "name|Jam|Tea". In the case
    // with value a, 'J' || name is 'JTea' or 'JJam' and never equals 'Ja', while 'Jam' matches the
    // second comparison. The text "20" still equals the integer 20 in the stock column.
    const std::vector<Case> cases = {
        {"x' OR '1'='1", "SELECT name FROM items WHERE name = [$v] ORDER BY name", "name"},
        {"x' OR '1'='1", "SELECT name FROM items WHERE name = '[$v]' ORDER BY name", "name"},
        {"Tea", "SELECT name FROM items WHERE name = '[$v]'", "name|Tea"},
        {"Tea", "SELECT name FROM items WHERE name = [$v]", "name|Tea"},
        {"%' OR '1'='1", "SELECT name FROM items WHERE name LIKE '%[$v]%' ORDER BY name", "name"},
        {"e", "SELECT name FROM items WHERE name LIKE '%[$v]%'", "name|Tea"},
        {"a", "SELECT name FROM items WHERE 'J' || name = 'J[$v]' OR name = 'J[$v]m'", "name|Jam"},
        {"1 OR 1=1", "SELECT name FROM items WHERE stock = [$v]", "name"},
        {"20", "SELECT name FROM items WHERE stock = [$v]", "name|Jam"},
        // The whole statement in one variable is the author's.
        {"SELECT name FROM items WHERE stock = 10", "[$v]", "name|Tea"},
    };
    for (const Case& c : cases) {
        SetVariable(ctx_, "v", QString::fromUtf8(c.value));
        // Rows and cells use the same separator, so a single expected text covers both.
        EXPECT_EQ(Run(ActStr("export_sql", {c.sql, "|", "|"})), c.result) << c.sql << " with " << c.value;
    }
    // Pasted as it stands, this value would close the quoted text and start a second statement.
    // Stored whole as Tea's new name, it proves that it travelled as data.
    const QString hostile = "O'Brien'); DROP TABLE items; --";
    SetVariable(ctx_, "v", hostile);
    EXPECT_EQ(Run(ActStr("export_sql", {"UPDATE items SET name = '[$v]' WHERE stock = 10"})), "");
    Run(ActStr("export_end"));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    EXPECT_EQ(Rows(), (QStringList{hostile + "|2.5|10", "Jam|4.0|20"}));
}

// A value ending in a backslash would end a quoted text early on a server that reads
// backslashes as escapes: inside a longer text it is bound with the text, and a quoted name,
// which cannot be bound, refuses it.
TEST_F(ScriptOutsideActions, ValuesWithBackslashesAreBoundOrRefused)
{
    ASSERT_EQ(Run(ActStr("export_start", {file_, "items"})), "1");
    SetVariable(ctx_, "v", "Jam\\");
    // The doubled quote is an escaped quote inside one literal, so the text continues up to the
    // last quote. The name becomes Jam\' OR 1=1 -- and only the row with stock 20 changes.
    EXPECT_EQ(Run(ActStr("export_sql", {"UPDATE items SET name = '[$v]'' OR 1=1 --' WHERE stock = 20"})), "");
    EXPECT_EQ(Run(ActStr("export_sql", {"SELECT stock FROM items WHERE name LIKE '[$v]%'", "|", "|"})),
              "stock|20");
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    SetVariable(ctx_, "c", "stock");
    // A name in double quotes can still be filled from a variable: the heading and the value show
    // that the column stock was read.
    EXPECT_EQ(Run(ActStr("export_sql", {"SELECT \"[$c]\" FROM items WHERE name = 'Tea'", "|", "|"})),
              "stock|10");
    SetVariable(ctx_, "c", "stock\\");
    // The refusal has to come before anything is written: Tea still has stock 10 in the final
    // rows.
    EXPECT_EQ(Run(ActStr("export_sql", {"UPDATE items SET \"[$c]\" = 0 WHERE name = 'Tea'"})), "");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(
        "The value of [$c] holds a backslash, so it cannot go into a quoted name of the SQL statement."))
        << Errors()[0].toStdString();
    Run(ActStr("export_end"));
    EXPECT_EQ(Rows(), (QStringList{"Tea|2.5|10", "Jam\\' OR 1=1 --|4.0|20"}));
}

TEST_F(ScriptOutsideActions, TheRowCursorWritesEachRowOnceAtTheNextMove)
{
    ASSERT_EQ(Run(ActStr("export_start", {file_, "items"})), "1");
    struct Step {
        const char* sub;
        const char* column;
        const char* value;
        const char* result;
        const char* editState;
    };
    // The steps share one cursor, so their order matters. The change to Tea is pending from the
    // first "set" until "nxt" writes it; the row begun by "add" is written by "fst". From the
    // first row, "mov" by 2 then lands on Honey, so the added row has joined the cursor's rows.
    const std::vector<Step> steps = {
        {"get", "0", "", "Tea", ""},
        {"set", "1", "1,5", "0", "in_edit"},  // a Double takes the number of the text
        {"set", "0", "Green tea [$x]", "0", "in_edit"},
        {"set", "7", "ignored", "0", "in_edit"},  // beyond the columns: nothing
        {"upd", "", "", "0", "in_edit"},          // does nothing: the change stays pending
        {"edt", "", "", "0", "in_edit"},
        {"nxt", "", "", "0", ""},  // one Update writes both cells
        {"get", "0", "", "Jam", ""},
        {"add", "", "", "0", "in_edit"},
        {"set", "0", "Honey", "0", "in_edit"},  // no Edit after "add"
        {"set", "1", "1.5", "0", "in_edit"},
        {"set", "2", "030", "0", "in_edit"},  // a whole-number column keeps the text
        {"fst", "", "", "0", ""},
        {"get", "0", "", "Green tea filled", ""},
        {"mov", "2", "", "0", ""},
        {"get", "0", "", "Honey", ""},  // the last row reads
        {"mov", "-9", "", "0", ""},     // a failed move is ignored
        {"lst", "", "", "0", ""},
        {"get", "2", "", "30", ""},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Op(s.sub, s.column, s.value), s.result) << s.sub << " " << s.column;
        EXPECT_EQ(EditState(), s.editState) << s.sub << " " << s.column;
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    // Jam was passed over by the cursor without a "set" and keeps its values.
    EXPECT_EQ(Rows(), (QStringList{"Green tea filled|1.5|10", "Jam|4.0|20", "Honey|1.5|30"}));
}

TEST_F(ScriptOutsideActions, ReadingPastTheEndOrOutsideTheColumnsIsReported)
{
    ASSERT_EQ(Run(ActStr("export_start", {file_, "items"})), "1");
    Op("lst");
    EXPECT_EQ(Op("get", "0"), "Jam");
    // Stepping past the last row is no error in itself; the reads that follow are what get
    // reported.
    Op("nxt");
    EXPECT_EQ(Op("get", "0"), "");
    EXPECT_EQ(Op("get", "3"), "");
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[0].contains("Can not read cell 0 value from an external db"));
    EXPECT_TRUE(Errors()[1].contains("Can not read cell 3 value from an external db"));
    // No current row: the failed Edit leaves no edit behind for the next move to write.
    events_.clear();
    // The answer is "0" here as for a successful "set"; the failure shows only in the error list
    // and in the empty edit state.
    EXPECT_EQ(Op("set", "0", "x"), "0");
    EXPECT_EQ(EditState(), "");
    EXPECT_EQ(Errors().size(), 1);
    Op("fst");
    Op("nxt");
    // Had the failed edit stayed pending, one of the two moves would have tried to write it and
    // added a second error.
    EXPECT_EQ(Errors().size(), 1) << Errors().join('\n').toStdString();
    EXPECT_EQ(Rows(), (QStringList{"Tea|2.5|10", "Jam|4.0|20"}));
}

TEST_F(ScriptOutsideActions, WithoutAnOpenTableTheCursorAnswersNothing)
{
    EXPECT_EQ(Op("fst"), "");
    EXPECT_EQ(Op("get", "0"), "");
    ASSERT_EQ(Errors().size(), 2);
    // The message points the script's author to export_start.
    EXPECT_TRUE(Errors()[0].contains("export_start")) << Errors()[0].toStdString();
}

TEST_F(ScriptOutsideActions, AFailedLastUpdateIsReportedAndTheConnectionCloses)
{
    ASSERT_EQ(Run(ActStr("export_start", {file_, "items"})), "1");
    Op("add");
    Op("set", "0", "Twin");
    Op("set", "2", "10");  // the stock is unique: the write is refused
    // The end writes the pending row first. Its stock of 10 collides with Tea's, the error is
    // reported, and the connection must close all the same, with the two original rows left in the
    // file.
    Run(ActStr("export_end"));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("SQL Error ")) << Errors()[0].toStdString();
    EXPECT_FALSE(ExternalDbConnection().Connected);
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(ScriptOutsideActions, DefinitionsGoToTheImportWindow)
{
    // Until the window is there, both say so and answer 0.
    EXPECT_EQ(Run(ActStr("export", {"[$file]", "3"})), "0");
    EXPECT_EQ(Run(ActStr("import", {"[$file]", "3", "nop"})), "0");
    EXPECT_EQ(events_.filter("RunExportDefinition is not available yet").size(), 1);
    EXPECT_EQ(events_.filter("RunImportDefinition is not available yet").size(), 1);

    QStringList calls;
    // Starting from the present hooks and replacing two of them keeps the rest as they were.
    ExportDefinitionHooks h = ExportDefinitionCalls();
    // The lambdas refer to the local list calls, so they must not be called after this test;
    // TearDown resets the hooks.
    h.RunExportDefinition = [&](const QString& file, int32_t id, bool show) {
        calls << QStringLiteral("export %1 %2 %3").arg(file).arg(id).arg(show);
        return 7;
    };
    h.RunImportDefinition = [&](const QString& file, int32_t id, bool show) {
        calls << QStringLiteral("import %1 %2 %3").arg(file).arg(id).arg(show);
        return 2;
    };
    InstallExportDefinitionHooks(h);
    // The definition number is rounded, not cut: 2.5 becomes 2 and 3.6 becomes 4, which fits
    // rounding halves to the even number. The third parameter hides the window when it is "nop";
    // "show" and "no" both pass true.
    EXPECT_EQ(Run(ActStr("export", {"[$file]", "2.5", "nop"})), "7");
    EXPECT_EQ(Run(ActStr("import", {"", "3.6", "show"})), "2");
    EXPECT_EQ(Run(ActStr("import", {"x", "1", "no"})), "2");
    // An empty file name is handed on as it is, hence the two spaces in "import  4 1".
    EXPECT_EQ(calls, (QStringList{"export " + file_ + " 2 0", "import  4 1", "import x 1 1"}));
}

}  // namespace
