// Files made to harm whoever opens them: nothing of their own runs, a refused file is left
// exactly as it was, and IDs outside what an element ID can be make the file damaged.
#include "platform/storage/storage_library.h"
#include "storage_test_files.h"

#include <QElapsedTimer>
#include <QFile>

#include <vector>

namespace {

using StorageHostileFiles = StorageFileTest;

// Gives "absent" when the file cannot be opened, so a missing file differs from an empty one.
// Comparing two results thus also notices a file that was deleted or newly created in between.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
}

// A closed file of ours with elements 1 to 5.
QString OurFile(StorageFileTest& t, const QString& name)
{
    // The file is closed before its path is returned, so callers can change it with plain SQL or
    // copy things beside it without the library holding it.
    const QString path = t.NewDatabase(name);
    ffClose();
    return path;
}

// Each case adds SQL to a file that is otherwise ours, then demands three things: the open refuses
// it as an unknown format, the bytes stay the same, and no trigger left a trace. Harmless extras
// such as an index or a view are refused as well, because the schema has to match as a whole.
TEST_F(StorageHostileFiles, SchemaOfTheFilesOwnIsRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const std::vector<Case> cases = {
        {"trigger deleting every element at open",
         "CREATE TRIGGER wipe AFTER INSERT ON zym_meta BEGIN DELETE FROM zym_elements; END;"
         "CREATE TRIGGER wipe2 AFTER UPDATE ON zym_meta BEGIN DELETE FROM zym_elements; END"},
        {"looping trigger on the meta table",
         "CREATE TRIGGER spin AFTER INSERT ON zym_meta BEGIN "
         "INSERT INTO zym_meta (key, value) SELECT 'ran', count(*) FROM (WITH RECURSIVE c(x) AS "
         "(SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 3000000) SELECT x FROM c); END"},
        {"trigger of its own on element writes",
         "CREATE TRIGGER mark BEFORE UPDATE ON zym_elements BEGIN INSERT INTO zym_meta VALUES ('ran', 1); "
         "END"},
        {"our trigger with another body",
         "DROP TRIGGER zym_ids_stay_given; CREATE TRIGGER zym_ids_stay_given AFTER DELETE ON zym_elements "
         "BEGIN DELETE FROM zym_elements; END"},
        {"our trigger missing", "DROP TRIGGER zym_ids_stay_given"},
        {"an extra index", "CREATE INDEX tags ON zym_elements (tag)"},
        {"an extra table", "CREATE TABLE other (x)"},
        {"an extra view", "CREATE VIEW v AS SELECT * FROM zym_elements"},
        {"an extra column", "ALTER TABLE zym_elements ADD COLUMN extra INTEGER DEFAULT 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = OurFile(*this, QStringLiteral("hostile.zym"));
        ASSERT_TRUE(RawExec(path, c.sql));
        // Taken after the SQL was applied, so it is the file as the library first meets it.
        const QByteArray before = FileBytes(path);
        QElapsedTimer clock;
        clock.start();
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(path, layout, count, status);
        EXPECT_EQ(status, kOpenStatusUnknownFormat);
        EXPECT_FALSE(StorageIsOpen());
        ffClose();
        EXPECT_EQ(FileBytes(path), before) << "the refused file was changed";
        // The result is looked at through a separate read-only connection, so the check cannot
        // alter the file, and a SELECT fires no triggers.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM zym_elements), (SELECT count(*) FROM zym_meta "
                           "WHERE key = 'ran')",
                           -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        // A trigger that deletes elements would lower this from 5; the ones that add rows are
        // caught by the 'ran' count below.
        EXPECT_EQ(sqlite3_column_int(s, 0), 5);
        EXPECT_EQ(sqlite3_column_int(s, 1), 0) << "a trigger of the file ran";
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
}

// The counterpart to the refusals: a schema check that is too strict would fail here. The second
// open covers a file that the library has changed since creating it.
TEST_F(StorageHostileFiles, OurOwnFilesStillOpen)
{
    const QString path = OurFile(*this, QStringLiteral("ours.zym"));
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
    EXPECT_TRUE(ffDeleteEl(5));
    ffClose();
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
    EXPECT_EQ(count, 6);  // the deleted element's ID stays given out
}

// SQLite replays a log with valid checksums into whatever database it lies beside, and nothing in
// the log names the file it came from. A plain open could therefore overwrite the victim's pages,
// so the log has to be recognised before SQLite gets to recover it.
TEST_F(StorageHostileFiles, AForeignLogBesideTheFileLeavesBothUntouched)
{
    struct Case {
        const char* name;
        bool ours;  // the log belongs to another file of this program
    };
    for (const Case c :
         {Case{"log of a file of another program", false}, Case{"log of another file of ours", true}}) {
        SCOPED_TRACE(c.name);
        const QString path = OurFile(*this, QStringLiteral("victim.zym"));
        // The other file's log, taken while its writer still holds it.
        const QString other = Path(QStringLiteral("other.db"));
        RemoveCopy(other);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(other.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        // Automatic checkpoints are off, so the table and its 20 rows of 3000 bytes stay in the
        // log and are not moved into other.db.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                               "PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x); "
                               "INSERT INTO t SELECT zeroblob(3000) FROM (WITH RECURSIVE c(x) AS (SELECT 1 "
                               "UNION ALL SELECT x + 1 FROM c LIMIT 20) SELECT x FROM c)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // These two header values are written through the log as well, so the copied log carries
        // the marks of our own format, and checking them alone would not tell it from the
        // victim's.
        if (c.ours) {
            sqlite3_exec(db, "PRAGMA application_id = 1515801905; PRAGMA user_version = 2", nullptr, nullptr,
                         nullptr);
        }
        // Copied before the connection closes, because closing the last connection checkpoints the
        // log and deletes it.
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
        sqlite3_close_v2(db);
        const QByteArray file = FileBytes(path);
        const QByteArray log = FileBytes(path + QStringLiteral("-wal"));

        int32_t layout = 0, count = 0, status = 0;
        ffOpen(path, layout, count, status);
        // Which refusal is given is left open; what matters is that neither status of an opened
        // file comes back.
        EXPECT_NE(status, kOpenStatusNormal);
        EXPECT_NE(status, kOpenStatusNotClosed);
        EXPECT_FALSE(StorageIsOpen());
        EXPECT_EQ(FileBytes(path), file) << "the foreign log was written into the file";
        EXPECT_EQ(FileBytes(path + QStringLiteral("-wal")), log);
        // Without the foreign log the file is as good as before.
        QFile::remove(path + QStringLiteral("-wal"));
        ffOpen(path, layout, count, status);
        EXPECT_EQ(status, kOpenStatusNormal);
        EXPECT_EQ(ReadBody(5), Longs({0x40000002, 5}));
        ffClose();
    }
}

// Valid IDs run from 1 to 2147483646. The value 2^31 - 1 is excluded because the count is one past
// the highest ID and must itself fit in 32 bits: with 2147483646 present it is 2147483647, the
// largest possible. Values beyond 32 bits must be refused, not cut down: 5000000000 would become
// 705032704, which looks like an ordinary ID.
TEST_F(StorageHostileFiles, IDsOutsideTheRangeMakeTheFileDamaged)
{
    struct Case {
        const char* name;
        const char* sql;
        bool opens;
        int32_t count;
    };
    const std::vector<Case> cases = {
        {"highest element ID", "INSERT INTO zym_elements VALUES (2147483646, 1, x'01000000')", true,
         2147483647},
        {"element ID of 2^31 - 1", "INSERT INTO zym_elements VALUES (2147483647, 1, x'01000000')", false, 0},
        {"element ID beyond 32 bits", "INSERT INTO zym_elements VALUES (5000000000, 1, x'01000000')", false,
         0},
        {"element ID 0", "INSERT INTO zym_elements VALUES (0, 1, x'01000000')", false, 0},
        {"negative element ID", "INSERT INTO zym_elements VALUES (-7, 1, x'01000000')", false, 0},
        {"mark of given IDs after the highest", "INSERT INTO zym_meta VALUES ('next_floor', 2147483647)",
         true, 2147483647},
        {"mark of given IDs beyond 32 bits", "INSERT INTO zym_meta VALUES ('next_floor', 5000000000)", false,
         0},
        {"mark of given IDs as text", "INSERT INTO zym_meta VALUES ('next_floor', 'many')", false, 0},
        {"mark of given IDs as a fraction", "INSERT INTO zym_meta VALUES ('next_floor', 7.5)", false, 0},
        {"negative mark of given IDs", "INSERT INTO zym_meta VALUES ('next_floor', -3)", false, 0},
        {"ordinary mark of given IDs", "INSERT INTO zym_meta VALUES ('next_floor', 40)", true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = OurFile(*this, QStringLiteral("ids.zym"));
        ASSERT_TRUE(RawExec(path, c.sql));
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(path, layout, count, status);
        // Bad values in a correct schema count as damage, so the status differs from the unknown
        // format reported for a foreign schema.
        if (!c.opens) {
            EXPECT_EQ(status, kOpenStatusCantOpen);
            EXPECT_TRUE(StorageLastError().contains(QLatin1String("damaged")))
                << StorageLastError().toStdString();
            EXPECT_FALSE(StorageIsOpen());
            continue;
        }
        EXPECT_EQ(status, kOpenStatusNormal);
        EXPECT_EQ(count, c.count);
        // Starts at -1 so that the 0 expected after a failed create can only have been set by the
        // call.
        int32_t id = -1;
        ffCreateElBegin();
        ffOut4(1);
        const bool created = ffCreateElEnd(id);
        // True for the two cases with a count of 2147483647, whether the highest element or the
        // mark used up the range. With the mark at 40 the other branch runs, and the new element
        // gets ID 40 although the highest one present is 5.
        if (c.count > kStorageMaxElementID) {
            // No ID is left: the create fails before it writes anything.
            EXPECT_FALSE(created);
            EXPECT_EQ(id, 0);
            int32_t clone = -1;
            EXPECT_FALSE(ffCloneEl(1, clone));
            EXPECT_EQ(clone, 0);
            ffClose();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            // Searches for a row outside the valid range, which a create or clone that went ahead
            // with the next number would have left behind.
            sqlite3_prepare_v2(db, "SELECT count(*) FROM zym_elements WHERE id < 1 OR id > 2147483646", -1,
                               &s, nullptr);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(s, 0), 0);
            sqlite3_finalize(s);
            sqlite3_close_v2(db);
        } else {
            EXPECT_TRUE(created);
            EXPECT_EQ(id, c.count);
        }
    }
}

}  // namespace
