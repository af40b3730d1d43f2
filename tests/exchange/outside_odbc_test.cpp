// ODBC sources through the one layer, on an SQLite file made here behind the SQLite ODBC
// driver, registered in the test's own driver and DSN lists: a connect text, a DSN and a
// file DSN; tables, cells, moves, bound values, writes by key, and errors that never show
// the connect text.
#include "exchange/outside_db.h"

#include "exchange/odbc_lists.h"
#include "exchange/outside_table_text.h"
#include "support/english_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Gives each test a fresh SQLite file with two tables: Items, which has a primary key, and Log,
// which has none. SetUp builds the file through the SQLite API and closes it before the test body
// reaches the same data through ODBC. The tests open it with ConnectText() or another source form
// and read tables back as joined text with Rows(). What one test writes is gone for the next,
// because the file is removed and made again.
class OutsideOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadEnglishTexts());
        // A skip here leaves SetUp at once and the test body does not run, so database_ is never
        // used while it is still empty.
        if (OdbcLists::driver.isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        database_ = OdbcLists::database;
        // The path is the same for each test, so a file left by the one before would make CREATE
        // TABLE fail. The result is not checked because there may be no file yet.
        QFile::remove(database_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(database_).constData(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE Items (id INTEGER PRIMARY KEY, name TEXT, price REAL, since DATE, "
                         "picture BLOB);"
                         "INSERT INTO Items VALUES (1, 'Lamp', 20.5, '2024-03-15', x'00ff');"
                         "INSERT INTO Items VALUES (2, 'Chair', 35, NULL, NULL);"
                         "CREATE TABLE Log (line TEXT);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // The braces are ODBC's way to delimit a driver name, here one with a space in it.
    QString ConnectText() const { return QStringLiteral("DRIVER={SQLite3 test};Database=") + database_; }
    static QString FileDsn() { return OdbcLists::dir->filePath(QStringLiteral("shop.dsn")); }

    QString database_;
};

TEST_F(OutsideOdbc, AConnectTextADsnAndAFileDsnReachTheSameTables)
{
    // Four forms of one source: a full connect text, a bare DSN name, the same DSN as a connect
    // text, and the path of a file DSN.
    for (const QString& source :
         {ConnectText(), QStringLiteral("shop"), QStringLiteral("DSN=shop"), FileDsn()}) {
        SCOPED_TRACE(source.toStdString());
        OutsideError error;
        auto db = OpenOutsideDatabase(source, &error);
        ASSERT_TRUE(db) << error.Description.toStdString();
        EXPECT_FALSE(db->ReadOnly());
        const QStringList tables = db->TableNames();
        EXPECT_TRUE(tables.contains(QStringLiteral("Items"))) << tables.join(u',').toStdString();
        EXPECT_TRUE(tables.contains(QStringLiteral("Log")));
        // The table was created as "Items"; opening it in lower case checks that letter case does
        // not matter.
        auto t = db->OpenTable(QStringLiteral("items"));
        ASSERT_TRUE(t) << db->LastError().Description.toStdString();
        QStringList names;
        for (const OutsideColumn& c : t->Columns())
            names << c.Name + QLatin1Char(':') + c.Type;
        // The types are those reported through ODBC, not the declared words: picture was declared
        // BLOB and comes back as BINARY.
        EXPECT_EQ(names,
                  QStringList({"id:INTEGER", "name:TEXT", "price:REAL", "since:DATE", "picture:BINARY"}));
        // The binary picture is null.
        EXPECT_EQ(Rows(*t), QStringList({"1|Lamp|20.5|2024-03-15|<null>", "2|Chair|35.0|<null>|<null>"}));
        EXPECT_EQ(t->RecordCount(), 2);
        ASSERT_TRUE(t->MoveLast());
        EXPECT_EQ(t->Cell(1), QStringLiteral("Chair"));
        ASSERT_TRUE(t->Move(-1));
        EXPECT_EQ(t->Cell(1), QStringLiteral("Lamp"));
    }
}

TEST_F(OutsideOdbc, ValuesAreBoundAndRowsAreWrittenByTheirKey)
{
    OutsideError error;
    auto db = OpenOutsideDatabase(ConnectText(), &error);
    ASSERT_TRUE(db) << error.Description.toStdString();
    QStringList got;
    // Pasted between quotes into the statement, this text would give name = 'x' OR '1'='1', which
    // is true for both rows. Bound as a value it is just a name that no row has, so the second
    // query adds nothing and got holds only Lamp's id.
    const QString hostile = QStringLiteral("x' OR '1'='1");
    for (const QString& name : {QStringLiteral("Lamp"), hostile})
        ASSERT_TRUE(db->Query(QStringLiteral("SELECT id FROM Items WHERE name = ?"), {name},
                              [&](const QStringList&, const QStringList& row) {
                                  got << row[0];
                                  return true;
                              }))
            << db->LastError().Description.toStdString();
    EXPECT_EQ(got, QStringList{"1"});

    auto t = db->OpenTable(QStringLiteral("Items"));
    ASSERT_TRUE(t);
    // Only id and name are set on the new row; the cells left alone are stored as null, as row 3
    // shows below.
    ASSERT_TRUE(t->AddNew());
    ASSERT_TRUE(t->SetCell(0, QStringLiteral("3")));
    ASSERT_TRUE(t->SetCell(1, QStringLiteral("Desk \"Oak\"")));
    ASSERT_TRUE(t->Update()) << t->LastError().Description.toStdString();
    // The edit and the delete depend on the position: the first row is Lamp, whose price goes from
    // 20.5 to 19.5, and the next is Chair, which is deleted. Rows 1 and 3 remain.
    ASSERT_TRUE(t->MoveFirst());
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->SetCell(2, QStringLiteral("19.5")));
    ASSERT_TRUE(t->Update()) << t->LastError().Description.toStdString();
    ASSERT_TRUE(t->MoveNext());
    ASSERT_TRUE(t->Delete()) << t->LastError().Description.toStdString();
    EXPECT_EQ(Rows(*t),
              QStringList({"1|Lamp|19.5|2024-03-15|<null>", "3|Desk \"Oak\"|<null>|<null>|<null>"}));

    // A table without a key takes new rows, but no row can be found again to edit it.
    auto log = db->OpenTable(QStringLiteral("Log"));
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->AddNew());
    ASSERT_TRUE(log->SetCell(0, QStringLiteral("first")));
    ASSERT_TRUE(log->Update());
    EXPECT_EQ(Rows(*log), QStringList{"first"});
    // Rows() has run to the end, so the table must stand on a row again. Otherwise the refusals
    // below could come from having no current row instead of from the missing key.
    ASSERT_TRUE(log->MoveFirst());
    EXPECT_FALSE(log->Edit());
    EXPECT_EQ(log->LastError().Number, kOutsideReadOnly);
    EXPECT_FALSE(log->Delete());
    EXPECT_TRUE(db->Execute(QStringLiteral("DELETE FROM Log"))) << db->LastError().Description.toStdString();
    // On an empty table MoveFirst() must succeed and leave Eof() true; a failure would give "<no
    // first row>" instead of an empty list.
    EXPECT_EQ(Rows(*log), QStringList{});
}

TEST_F(OutsideOdbc, ErrorsGiveTheDriversWordsButNeverTheConnectText)
{
    // Each source contains the word "secret", twice as a password and once as the whole text, so
    // one search of the description covers all three.
    const struct {
        const char* name;
        QString source;
    } cases[] = {
        {"an unknown driver", QStringLiteral("DRIVER={No such driver};PWD=secret")},
        {"an unknown DSN", QStringLiteral("DSN=nowhere;PWD=secret")},
        {"a bare unknown name", QStringLiteral("secret")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutsideError error;
        EXPECT_FALSE(OpenOutsideDatabase(c.source, &error));
        EXPECT_NE(error.Number, 0);
        EXPECT_TRUE(error.Description.startsWith(QStringLiteral("The ODBC source cannot be connected")))
            << error.Description.toStdString();
        EXPECT_FALSE(error.Description.contains(QStringLiteral("secret"))) << error.Description.toStdString();
    }
    OutsideError error;
    auto db = OpenOutsideDatabase(ConnectText(), &error);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->Execute(QStringLiteral("SELECT nothing FROM nowhere")));
    EXPECT_NE(db->LastError().Number, 0);
    EXPECT_FALSE(db->LastError().Description.isEmpty());
    EXPECT_FALSE(db->OpenTable(QStringLiteral("Missing")));
    EXPECT_EQ(db->LastError().Number, kOutsideNotFound);
    // A quote inside the name is doubled, so a"b becomes "a""b" and does not end the identifier
    // early.
    EXPECT_EQ(db->QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

// Table names chosen by a user or taken from a record type stay one name in the statement,
// also for a driver that reports no quote for names; plain names stay as they are for it.
TEST_F(OutsideOdbc, NamesStayOneNameWhateverTheDriverQuotesWith)
{
    // Adds tables with awkward names to the file SetUp made, again closing it before ODBC opens
    // it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database_).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE \"Items WHERE 0\" (v TEXT);"
                           "INSERT INTO \"Items WHERE 0\" VALUES ('one');"
                           "CREATE TABLE \"odd \"\"name\"\"\" (v TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    OutsideError error;
    auto db = OpenOutsideDatabase(ConnectText(), &error);
    ASSERT_TRUE(db) << error.Description.toStdString();
    // One name, the quote the driver is said to report (empty for none), and the exact text
    // expected back. A null rows means that no such table exists and only the quoting is checked.
    struct Case {
        const char* name;
        const char* driverQuote;
        const char* quoted;
        const char* rows;  // the table's row count through the quoted name
    };
    // "Items WHERE 0" shows the danger: unquoted, the count would run on Items with a false
    // condition and give 0, while the real table holds 1 row. "2nd" and the empty name are quoted
    // even without a driver quote, as neither is a plain name.
    const Case cases[] = {
        {"Items", "", "Items", "2"},
        {"Items WHERE 0", "", "\"Items WHERE 0\"", "1"},
        {"odd \"name\"", "", "\"odd \"\"name\"\"\"", "0"},
        {"Items WHERE 0", "\"", "\"Items WHERE 0\"", "1"},
        {"Items", "\"", "\"Items\"", "2"},
        {"2nd", "", "\"2nd\"", nullptr},
        {"", "", "\"\"", nullptr},
        {"a`b", "`", "`a``b`", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quote is passed in by hand, so several driver answers can be tried over the one
        // SQLite connection.
        const QString quoted = OdbcQuotedName(QString::fromUtf8(c.name), QString::fromUtf8(c.driverQuote));
        EXPECT_EQ(quoted.toStdString(), c.quoted);
        if (!c.rows)
            continue;
        QStringList got;
        ASSERT_TRUE(db->Query(QStringLiteral("SELECT count(*) FROM ") + quoted, {},
                              [&](const QStringList&, const QStringList& row) {
                                  got << row[0];
                                  return true;
                              }))
            << db->LastError().Description.toStdString();
        EXPECT_EQ(got, QStringList{QString::fromUtf8(c.rows)});
    }
    // The table of such a name opens, reads and takes rows.
    auto t = db->OpenTable(QStringLiteral("odd \"name\""));
    ASSERT_TRUE(t) << db->LastError().Description.toStdString();
    ASSERT_TRUE(t->AddNew());
    ASSERT_TRUE(t->SetCell(0, QStringLiteral("new")));
    ASSERT_TRUE(t->Update()) << t->LastError().Description.toStdString();
    // The count above was 0 for this table, so the added row is the only one.
    EXPECT_EQ(Rows(*t), QStringList{"new"});
}

}  // namespace
