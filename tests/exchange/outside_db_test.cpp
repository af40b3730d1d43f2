// Outside SQLite and CSV files through the one layer: what the readers make of the bytes,
// moves, cell texts, writes, and the refusals that keep a script's SQL inside its file.
#include "exchange/outside_db.h"

#include "engine/database/serializer.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "exchange/outside_table_text.h"
#include "support/english_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Gives each test a folder of its own and the helpers that put CSV and SQLite files into it. Tests
// that expect an open to fail call OpenOutsideDatabase themselves, because Open counts a failure
// as an error of the test.
class OutsideDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Many checks look for words of the error messages, so the English texts have to be loaded
        // first.
        ASSERT_TRUE(LoadEnglishTexts());
    }
    // The code page state outlives a test, and some tests here read and write files in the ANSI
    // code page.
    void TearDown() override { vb::ResetCodePageState(); }

    // Replaces a file of the same name, which the tests that write "bad.csv" once per case rely
    // on. The file closes as the function returns, so the bytes are on disk before the path is
    // used.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Opened without text mode, so line ends come back byte for byte and CR LF can be told from
    // LF.
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString MakeSqlite(const QString& name, const char* sql)
    {
        const QString path = dir_.filePath(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        char* message = nullptr;
        // The message is null on success, and streaming a null text is not allowed. When set, it
        // belongs to SQLite and goes back through sqlite3_free, which accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return path;
    }
    std::unique_ptr<OutsideDatabase> Open(const QString& path)
    {
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        EXPECT_TRUE(db) << error.Description.toStdString();
        return db;
    }

    QTemporaryDir dir_;
};

QStringList Names(const OutsideTable& t)
{
    QStringList names;
    for (const OutsideColumn& c : t.Columns())
        names << c.Name;
    return names;
}

// Starts at the first row wherever the table stands, and leaves it past the last. Row joins the
// cells with "|" and writes a null cell as "<null>", so an empty text and a null stay apart. After
// a failed move the loop ends only because the table then reports its end.
QStringList AllRows(OutsideTable& t)
{
    QStringList rows;
    EXPECT_TRUE(t.MoveFirst()) << t.LastError().Description.toStdString();
    while (!t.Eof()) {
        rows << Row(t);
        EXPECT_TRUE(t.MoveNext()) << t.LastError().Description.toStdString();
    }
    return rows;
}

TEST_F(OutsideDb, CsvTextsReadAsTheirFormatWritesThem)
{
    struct Case {
        const char* name;
        // The ending takes part in the reading: in "d.tsv" tabs divide the fields although the
        // header also holds a comma.
        const char* file;
        QByteArray bytes;
        QStringList columns;
        QStringList rows;
    };
    // In the files that are not .tsv, a comma in the header settles the separator: "a;b,c" gives
    // "a;b" and "c", while "a;b" without a comma splits at the semicolon and leaves "2,5" whole.
    // "1," ends in an empty cell, but a row that stops early gets nulls. A single byte FC is not
    // valid UTF-8, so that file is read in the ANSI code page. Some byte texts are written in two
    // pieces because a letter such as "a" right after \xBF would be read as part of the number.
    const std::vector<Case> cases = {
        {"plain with LF", "a.csv", "id,name\n1,Ann\n2,Bob\n", {"id", "name"}, {"1|Ann", "2|Bob"}},
        {"quotes, doubled quotes and CR LF",
         "b.csv",
         "id,\"the, name\"\r\n1,\"say \"\"hi\"\"\"\r\n2,\"x,y\"\r\n",
         {"id", "the, name"},
         {"1|say \"hi\"", "2|x,y"}},
        {"line breaks inside quotes",
         "c.csv",
         "a,b\n\"one\ntwo\",\"3\r\n4\"\n",
         {"a", "b"},
         {"one\ntwo|3\r\n4"}},
        {"tabs in .tsv", "d.tsv", "a\tb,c\n1\t2,3\n", {"a", "b,c"}, {"1|2,3"}},
        {"semicolons without a comma", "e.csv", "a;b\n1;2,5\n", {"a", "b"}, {"1|2,5"}},
        {"a comma wins over semicolons", "f.csv", "a;b,c\n1;2,3\n", {"a;b", "c"}, {"1;2|3"}},
        {"UTF-8 with a byte-order mark",
         "g.csv",
         "\xEF\xBB\xBFname\nM\xC3\xBCller\n",
         {"name"},
         {"M\u00fcller"}},
        {"not UTF-8: the ANSI code page", "h.csv", "name\nM\xFCller\n", {"name"}, {"M\u00fcller"}},
        {"blank lines, an empty last field, no final break",
         "i.csv",
         "a,b\n\n1,\n\r\n2,x",
         {"a", "b"},
         {"1|", "2|x"}},
        {"a short row has null cells", "j.csv", "a,b,c\n1\n", {"a", "b", "c"}, {"1|<null>|<null>"}},
        {"a second byte-order mark is no part of the first name, U+FEFF in a cell is kept",
         "k.csv",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a,b\n1,\xEF\xBB\xBF"
         "x\n",
         {"a", "b"},
         {"1|\uFEFFx"}},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.file), c.bytes);
        // The same bytes go through a file and through memory, and both must give the same columns
        // and rows.
        for (const bool memory : {false, true}) {
            OutsideError error;
            // The buffer gets the file name too, the only hint that "d.tsv" is divided by tabs.
            // The null QChar leaves the separator to the reader.
            auto db = memory ? OpenCsvBuffer(c.bytes, QString::fromLatin1(c.file), QChar(), &error)
                             : OpenOutsideDatabase(path, &error);
            ASSERT_TRUE(db) << c.name << ": " << error.Description.toStdString();
            ASSERT_EQ(db->TableNames().size(), 1) << c.name;
            auto t = db->OpenTable(db->TableNames()[0]);
            ASSERT_TRUE(t) << c.name;
            EXPECT_EQ(Names(*t), c.columns) << c.name << (memory ? " (memory)" : " (file)");
            EXPECT_EQ(AllRows(*t), c.rows) << c.name << (memory ? " (memory)" : " (file)");
            // Only the file can take new rows; a buffer has nothing to append them to.
            EXPECT_EQ(db->ReadOnly(), memory) << c.name;
        }
    }
}

TEST_F(OutsideDb, CsvCellsStartingWithFeffReadBackAsWritten)
{
    // U+FEFF is a byte-order mark only at the start of the text; a cell that starts with it
    // (alone, doubled, quoted) is exported and imported again whole.
    const QString z(QChar(0xFEFF));
    const std::vector<std::vector<OutsideCell>> rows = {
        {z, QStringLiteral("x")},
        {QStringLiteral("a"), z + QStringLiteral("b")},
        {z + z + QStringLiteral("c"), QStringLiteral("d")},
        {z + QStringLiteral("e,f"), z + QStringLiteral("\"g\"")},
    };
    // The text is built with the program's own line writer, so this checks that writer and reader
    // agree. The header starts with a plain "n", so no cell's U+FEFF stands at the start of the
    // text.
    QString text = CsvRecordLine({QStringLiteral("n"), QStringLiteral("m")}, u',', QStringLiteral("\n"));
    QStringList written;
    for (const std::vector<OutsideCell>& r : rows) {
        text += CsvRecordLine(r, u',', QStringLiteral("\n"));
        // Built from the cells in the form that Row gives, not from the CSV text, so quoting has
        // to be undone for the two to match.
        written << *r[0] + u'|' + *r[1];
    }
    // With a mark in front, just that one may be taken off; without one, nothing may be.
    for (const bool mark : {true, false}) {
        OutsideError error;
        auto db = OpenCsvBuffer((mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8(),
                                QStringLiteral("t"), QChar(), &error);
        ASSERT_TRUE(db) << error.Description.toStdString();
        auto t = db->OpenTable(QStringLiteral("t"));
        ASSERT_TRUE(t);
        EXPECT_EQ(Names(*t), (QStringList{"n", "m"})) << (mark ? "with" : "without") << " a mark";
        EXPECT_EQ(AllRows(*t), written) << (mark ? "with" : "without") << " a mark";
    }
}

TEST_F(OutsideDb, DamagedCsvFilesNameTheFileAndTheLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // The open reads no further than the header. Damage in a later row shows only when a move
        // reaches it.
        bool atOpen;  // the header is damaged already
        QString says;
    };
    // A quoted field ten bytes longer than the cap and never closed. The size must be reported,
    // not the missing quote, so the reader has to stop at the cap and not read on to the end.
    QByteArray huge = "a\n\"";
    huge.append(QByteArray(kCsvFieldCap + 10, 'x'));
    const std::vector<Case> cases = {
        {"empty", "", true, "no line of column names"},
        {"unterminated quote", "a,b\n1,2\n3,\"open\nmore\n", false, "line 3 is never closed"},
        {"quote open in the header", "a,\"b\n", true, "line 1 is never closed"},
        {"one field above the cap", huge, false, "larger than the program reads"},
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("bad.csv"), c.bytes);
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        if (c.atOpen) {
            EXPECT_FALSE(db) << c.name;
        } else {
            ASSERT_TRUE(db) << c.name;
            auto t = db->OpenTable(QStringLiteral("bad"));
            ASSERT_TRUE(t) << c.name;
            // Walks until a move fails or the rows end. In the unclosed quote's file the first
            // row, "1,2", is still good, so the failure comes from MoveNext.
            bool failed = !t->MoveFirst();
            while (!failed && !t->Eof())
                failed = !t->MoveNext();
            EXPECT_TRUE(failed) << c.name;
            // A failed table also reports its end, so a loop that asks only for Eof stops. The
            // move's result and LastError tell the failure from a true end.
            EXPECT_TRUE(t->Eof()) << c.name;
            error = t->LastError();
        }
        EXPECT_TRUE(error.Description.startsWith(path)) << c.name << ": " << error.Description.toStdString();
        EXPECT_TRUE(error.Description.contains(c.says)) << c.name << ": " << error.Description.toStdString();
    }
}

// Serves its bytes up to a cut; a read from there on fails as a disk that gives out does.
class CutDevice : public QIODevice {
public:
    CutDevice(QByteArray bytes, qint64 cut) : bytes_(std::move(bytes)), cut_(cut)
    {
        // Without QIODevice's own buffer, pos() in readData is the place of the next byte to
        // serve, which the copy below depends on.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // The full length, not the cut: the reader gets no early sign that the bytes will stop.
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The end is tested before the cut, so a cut beyond the bytes, as the 1000 of the first
        // case, never causes a failure.
        if (pos() >= bytes_.size())
            return 0;
        if (pos() >= cut_) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // Stops at the cut, so the bytes before it are still delivered and the next read fails.
        // With a cut of 6, a first large read gives 6 bytes and the second gives -1.
        const qint64 n = std::min({max, cut_ - pos(), bytes_.size() - pos()});
        std::memcpy(data, bytes_.constData() + pos(), static_cast<size_t>(n));
        return n;
    }
    // Must be there because the base class leaves it abstract; the device is opened for reading
    // only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 cut_;
};

TEST_F(OutsideDb, ACsvReadThatFailsMidwayIsAnErrorNotTheEnd)
{
    struct Case {
        const char* name;
        qint64 cut;
        int rows;  // read before the end or the failure
        bool fails;
    };
    // Ten bytes. A cut at 6 leaves "n", "1" and "2" with their line breaks, so two rows are read.
    // A cut at 9 falls after the "4" but before its line break; that row is not handed out, since
    // the rest of it could not be read, and three rows count.
    const QByteArray bytes = "n\n1\n2\n3\n4\n";
    const std::vector<Case> cases = {
        {"whole file", 1000, 4, false},
        {"fails after two rows", 6, 2, true},
        {"fails inside the last row", 9, 3, true},
    };
    for (const Case& c : cases) {
        OutsideError error;
        auto t =
            OpenCsvDeviceTable(std::make_unique<CutDevice>(bytes, c.cut), QStringLiteral("cut.csv"), &error);
        ASSERT_TRUE(t) << c.name << ": " << error.Description.toStdString();
        int rows = 0;
        // A failed move must not count as a row, so the counter goes up only after the result of
        // the move before it has been tested.
        bool failed = !t->MoveFirst();
        while (!failed && !t->Eof()) {
            ++rows;
            failed = !t->MoveNext();
        }
        EXPECT_EQ(failed, c.fails) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
        if (c.fails)
            EXPECT_TRUE(t->LastError().Description.contains(QStringLiteral("Input/output error")))
                << c.name << ": " << t->LastError().Description.toStdString();
    }
}

// The file is read as the moves go, so RecordCount tells how many rows have been seen, not how
// many there are: 1 after MoveFirst, 3 after Move(2), and the true 4 once MoveLast has been to the
// end.
TEST_F(OutsideDb, CsvMovesCountWhatTheyHaveSeen)
{
    const QString path = Write(QStringLiteral("m.csv"), "n\n1\n2\n3\n4\n");
    auto db = Open(path);
    // The table of "m.csv" is found as "M": case does not matter in its name.
    auto t = db->OpenTable(QStringLiteral("M"));
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->MoveFirst());
    EXPECT_EQ(t->RecordCount(), 1);
    ASSERT_TRUE(t->Move(2));
    EXPECT_EQ(*t->Cell(0), "3");
    EXPECT_EQ(t->RecordCount(), 3);
    ASSERT_TRUE(t->Move(-2));
    EXPECT_EQ(*t->Cell(0), "1");
    ASSERT_TRUE(t->MoveLast());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(*t->Cell(0), "4");
    EXPECT_EQ(t->RecordCount(), 4);
    // Stepping off the last row is a move that works. It leaves the table at its end, where a cell
    // has no value.
    ASSERT_TRUE(t->MoveNext());
    EXPECT_TRUE(t->Eof());
    EXPECT_FALSE(t->Cell(0).has_value());
    ASSERT_TRUE(t->Move(-1));
    EXPECT_EQ(*t->Cell(0), "4") << "back from the end";
    // A move to before the first row also succeeds, and shows in Eof alone; there is no separate
    // sign for the beginning.
    ASSERT_TRUE(t->MoveFirst() && t->Move(-1));
    EXPECT_TRUE(t->Eof()) << "before the first row";
}

TEST_F(OutsideDb, CsvRowsAreAppendedOnlyAndReadBack)
{
    // No final line break, CR LF line ends: the new row starts on a line of its own.
    const QString path = Write(QStringLiteral("app.csv"), "a,b\r\n1,2");
    auto db = Open(path);
    auto t = db->OpenTable(QStringLiteral("app"));
    ASSERT_TRUE(t->AddNew());
    // The comma and the quotes force the cell into quotes, with its own quotes doubled.
    ASSERT_TRUE(t->SetCell(0, QStringLiteral("x,\"y\"")));
    // A null is written as an empty field. CSV cannot tell the two apart, so it reads back as an
    // empty text.
    ASSERT_TRUE(t->SetCell(1, std::nullopt));
    ASSERT_TRUE(t->Update()) << t->LastError().Description.toStdString();
    // Two line breaks are added: one to finish the old last row, one after the new row. Both are
    // CR LF, as in the rest of the file.
    EXPECT_EQ(Read(path), "a,b\r\n1,2\r\n\"x,\"\"y\"\"\",\r\n");
    EXPECT_EQ(AllRows(*t), (QStringList{"1|2", "x,\"y\"|"}));
    // Existing rows of a CSV file stay as they are; only AddNew is open to it.
    EXPECT_FALSE(t->Edit());
    EXPECT_EQ(t->LastError().Number, kOutsideReadOnly);
    EXPECT_FALSE(t->Delete());
    // Update ended the new row, so there is nothing for a cell to go into.
    EXPECT_FALSE(t->SetCell(0, QStringLiteral("z"))) << "no row is being written";

    // A file in the ANSI code page takes its new rows in it.
    const QString ansi = Write(QStringLiteral("ansi.csv"), "n\nM\xFCller\n");
    auto adb = Open(ansi);
    auto at = adb->OpenTable(QStringLiteral("ansi"));
    ASSERT_TRUE(at->AddNew() && at->SetCell(0, QStringLiteral("G\u00f6del")) && at->Update());
    EXPECT_EQ(Read(ansi), "n\nM\xFCller\nG\xF6"
                          "del\n");

    OutsideError error;
    auto memory = OpenCsvBuffer("a\n1\n", QStringLiteral("mem"), QChar(), &error);
    auto mt = memory->OpenTable(QStringLiteral("mem"));
    EXPECT_FALSE(mt->AddNew());
}

TEST_F(OutsideDb, CharactersAFileInTheAnsiCodePageCannotHoldAreSaidOnce)
{
    QStringList events;
    // The hook is shared by the process and keeps a reference to the local list, so it is reset
    // before the list goes away.
    EventHooks().AddLine = [&events](const QString& text, const QString& kind) {
        events << kind.toLower() + QStringLiteral(": ") + text;
    };
    const QString path = Write(QStringLiteral("names.csv"), "n\nM\xFCller\n");
    {
        auto db = Open(path);
        auto t = db->OpenTable(QStringLiteral("names"));
        // The first name fits the code page, the Greek and the Japanese one do not. Two rows with
        // lost characters must still give one warning.
        for (const QString& name :
             {QStringLiteral("G\u00f6del"), QStringLiteral("\u0395\u03bb\u03ad\u03bd\u03b7"),
              QStringLiteral("\u65e5\u672c")})
            ASSERT_TRUE(t->AddNew() && t->SetCell(0, name) && t->Update())
                << t->LastError().Description.toStdString();
        // The old row and the three new ones; a character that cannot be written does not cost the
        // row.
        EXPECT_EQ(AllRows(*t).size(), 4) << "every row is written whole";
    }
    ResetEventReport();
    ASSERT_EQ(events.size(), 1) << events.join(u'\n').toStdString();
    EXPECT_TRUE(events[0].startsWith(QLatin1String("warning: "))) << events[0].toStdString();
    EXPECT_TRUE(events[0].contains(QLatin1String("names.csv"))) << events[0].toStdString();
}

TEST_F(OutsideDb, AFailedAppendCutsTheFileBackToItsRows)
{
    const QByteArray old = "a\n1\n";
    const QString path = Write(QStringLiteral("full.csv"), old);
    auto db = Open(path);
    auto t = db->OpenTable(QStringLiteral("full"));
    // The file may grow by a few bytes only, so that the row is written in part.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises this signal, which by default ends the process. Ignored, it lets
    // the write fail with an error that Update can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The file has 4 bytes and may grow to 7, far too few for a row of 100 letters. Only the soft
    // limit is lowered, so that it can be raised again afterwards.
    small.rlim_cur = static_cast<rlim_t>(old.size() + 3);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(t->AddNew());
    ASSERT_TRUE(t->SetCell(0, QString(100, u'x')));
    const bool written = t->Update();
    // The limit holds for every file the process writes, so it is lifted before any check. That is
    // why the result of Update is kept in a variable and tested later.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(t->LastError().Description.startsWith(path));
    // What had been written of the row must be gone again: the file holds its old 4 bytes.
    EXPECT_EQ(Read(path), old);
}

TEST_F(OutsideDb, SqlOnACsvFileReadsACopyAndRefusesWrites)
{
    const QString path = Write(QStringLiteral("people.csv"), "name,age,\nAnn,31,a\nBob,,b\nCy,40,c\n");
    auto db = Open(path);
    QStringList got;
    QStringList names;
    // Ages are 31, none and 40, so the bound 35 leaves Cy alone. The column names are also handed
    // out apart from the rows, through the last argument.
    ASSERT_TRUE(db->QueryNames(
        "SELECT name, age FROM people WHERE age > ? ORDER BY name", {"35"},
        [&](const QStringList&, const QStringList& row) {
            got << row.join(u'|');
            return true;
        },
        &names))
        << db->LastError().Description.toStdString();
    EXPECT_EQ(got, QStringList{"Cy|40"});
    EXPECT_EQ(names, (QStringList{"name", "age"}));
    // The empty third name is given its number.
    got.clear();
    ASSERT_TRUE(
        db->Query("SELECT Field3 FROM people LIMIT 1", {}, [&](const QStringList&, const QStringList& row) {
            got << row[0];
            // Asking for no more rows is not a failure: the query still answers true.
            return false;
        }));
    EXPECT_EQ(got, QStringList{"a"});
    struct Case {
        const char* sql;
        int32_t number;
    };
    // The numbers tell the refusals apart. Changing rows is refused as read only, ATTACH ends in
    // SQLite's general error, and a second statement behind the first is refused as misuse, even
    // though the first is a plain SELECT.
    for (const Case& c : std::vector<Case>{{"INSERT INTO people VALUES ('Di', 2, 'd')", kOutsideReadOnly},
                                           {"DELETE FROM people", kOutsideReadOnly},
                                           {"ATTACH 'other.db' AS o", SQLITE_ERROR},
                                           {"SELECT 1; DELETE FROM people", SQLITE_MISUSE}}) {
        EXPECT_FALSE(db->Execute(QString::fromLatin1(c.sql))) << c.sql;
        EXPECT_EQ(db->LastError().Number, c.number)
            << c.sql << ": " << db->LastError().Description.toStdString();
    }
    EXPECT_TRUE(db->LastError().Description.size() > 0);
    // Compared byte for byte, to show that no refused statement reached the file.
    EXPECT_EQ(Read(path), "name,age,\nAnn,31,a\nBob,,b\nCy,40,c\n");
}

TEST_F(OutsideDb, SqliteTablesColumnsAndCellTexts)
{
    // One column for each kind of value, and a second row with nulls. The view picks the rows with
    // a price below 1, which is only the second.
    const QString path =
        MakeSqlite("shop.db", "CREATE TABLE orders (id INTEGER PRIMARY KEY, item TEXT, price REAL, paid "
                              "BOOLEAN, day DATE, pic BLOB);"
                              "INSERT INTO orders VALUES (1, 'Tea', 1234.5, 1, '2024-02-29', x'00ff');"
                              "INSERT INTO orders VALUES (2, NULL, 0.1, 0, NULL, NULL);"
                              "CREATE TABLE empty (x);"
                              "CREATE VIEW cheap AS SELECT item FROM orders WHERE price < 1;");
    auto db = Open(path);
    // Views are listed with the tables and can be opened like them.
    EXPECT_EQ(db->TableNames(), (QStringList{"orders", "empty", "cheap"}));
    EXPECT_FALSE(db->ReadOnly());
    // A quote inside a name is doubled, so that the name can stand in an SQL text.
    EXPECT_EQ(db->QuoteIdentifier("a\"b"), "\"a\"\"b\"");
    auto t = db->OpenTable(QStringLiteral("orders"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Columns().size(), 6u);
    EXPECT_EQ(t->Columns()[2].Name, "price");
    EXPECT_EQ(t->Columns()[2].Type, "REAL");
    // Numbers come without padding, 1234.5 and 0.1. The BLOB of the first row reads as null, just
    // as the real NULL of the second does.
    EXPECT_EQ(AllRows(*t), (QStringList{"1|Tea|1234.5|1|2024-02-29|<null>", "2|<null>|0.1|0|<null>|<null>"}));
    EXPECT_EQ(t->RecordCount(), 2);
    ASSERT_TRUE(t->MoveLast());
    EXPECT_EQ(*t->Cell(0), "2");
    ASSERT_TRUE(t->Move(-1));
    EXPECT_EQ(*t->Cell(0), "1");

    auto empty = db->OpenTable(QStringLiteral("empty"));
    ASSERT_TRUE(empty && empty->MoveFirst());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
    // A name that is not there gives a null table, and the reason is kept by the database, as
    // there is no table to ask.
    EXPECT_FALSE(db->OpenTable(QStringLiteral("nothing")));
    EXPECT_EQ(db->LastError().Number, kOutsideNotFound);

    auto view = db->OpenTable(QStringLiteral("cheap"));
    ASSERT_TRUE(view);
    EXPECT_EQ(AllRows(*view), QStringList{"<null>"});
    // The database can be written, but this view cannot: the refusal belongs to the table object.
    EXPECT_FALSE(view->AddNew());
    EXPECT_EQ(view->LastError().Number, kOutsideReadOnly);
}

TEST_F(OutsideDb, SqliteRowsAreAddedEditedAndDeletedInTheFile)
{
    const QString path =
        MakeSqlite("w.db", "CREATE TABLE t (n INTEGER, s TEXT); INSERT INTO t VALUES (1, 'a'), "
                           "(2, 'b'), (3, 'c');");
    {
        // The inner block closes the database, so the rows checked after it come from a fresh open
        // of the file.
        auto db = Open(path);
        auto t = db->OpenTable(QStringLiteral("t"));
        ASSERT_TRUE(t->MoveFirst());
        ASSERT_TRUE(t->MoveNext());
        ASSERT_TRUE(t->Edit());
        ASSERT_TRUE(t->SetCell(1, QStringLiteral("B")));
        ASSERT_TRUE(t->Update()) << t->LastError().Description.toStdString();
        // The edited row stays the current one and shows its new value without being read again.
        EXPECT_EQ(*t->Cell(1), "B");
        ASSERT_TRUE(t->MoveNext());
        EXPECT_EQ(*t->Cell(0), "3") << "the moves go on from the edited row";
        ASSERT_TRUE(t->Delete());
        ASSERT_TRUE(t->AddNew());
        // Cells are set as texts, in number columns too.
        ASSERT_TRUE(t->SetCell(0, QStringLiteral("4")));
        ASSERT_TRUE(t->SetCell(1, QStringLiteral("it's")));
        ASSERT_TRUE(t->Update());
        EXPECT_FALSE(t->Update()) << "nothing is being written any more";
        // SQL run on the database sees the rows changed through the table: only the row "a" is
        // touched, and its 1 becomes 10.
        EXPECT_TRUE(db->Execute("UPDATE t SET n = n * 10 WHERE s = 'a'"));
    }
    auto db = Open(path);
    auto t = db->OpenTable(QStringLiteral("t"));
    // Row 3 is gone, and the added row comes last with its apostrophe whole.
    EXPECT_EQ(AllRows(*t), (QStringList{"10|a", "2|B", "4|it's"}));
}

TEST_F(OutsideDb, SqliteStatementsStayInsideTheirFile)
{
    // Serves twice: as the file that ATTACH must not reach, and further down as the database that
    // the program itself has open.
    const QString own = MakeSqlite("own.db", "CREATE TABLE t (x);");
    const QString path = MakeSqlite("other.db", "CREATE TABLE t (x); INSERT INTO t VALUES ('v');");
    auto db = Open(path);
    struct Case {
        QString sql;
        int32_t number;
    };
    for (const Case& c : std::vector<Case>{{"ATTACH '" + own + "' AS o", SQLITE_ERROR},
                                           {"SELECT load_extension('x')", SQLITE_ERROR},
                                           {"SELECT 1; DROP TABLE t", SQLITE_MISUSE}}) {
        EXPECT_FALSE(db->Execute(c.sql)) << c.sql.toStdString();
        EXPECT_EQ(db->LastError().Number, c.number) << c.sql.toStdString();
    }
    // "?" marks take the values as values, never as SQL.
    QStringList got;
    // Joined into the SQL, this value would match the stored "v" and count 1. Bound, it is
    // compared as one long text that equals no row.
    ASSERT_TRUE(db->Query("SELECT count(*) FROM t WHERE x = ?", {"v' OR '1'='1"},
                          [&](const QStringList&, const QStringList& row) {
                              got << row[0];
                              return true;
                          }));
    EXPECT_EQ(got, QStringList{"0"});

    // The program's own open database is never opened beside it.
    SerializerState& s = Serializer();
    // Stands in for the program having this file open. The state is shared by the process and is
    // reset at the end of the test.
    s.DBFileOpen = true;
    s.DBFilePath = own;
    OutsideError error;
    // The path is spelled with "./" on purpose: the same file has to be known again under another
    // spelling.
    EXPECT_FALSE(OpenOutsideDatabase(dir_.filePath("./own.db"), &error));
    EXPECT_TRUE(error.Description.contains("the program has open"));
    ResetSerializerState();
}

TEST_F(OutsideDb, FormatsAreToldByTheirFirstBytes)
{
    struct Case {
        const char* name;
        QString path;
        int32_t number;
        const char* says;
    };
    // The beginnings are right and the rest is missing or nonsense, so each file is sent to the
    // reader of its format and must be refused there as damaged. Bytes that hold a zero are given
    // with their length, as a plain text would end at it. A text that names no file goes to ODBC,
    // and a folder counts as not found.
    const std::vector<Case> cases = {
        {"a text that is no file", "DSN=nowhere at all;PWD=secret", kOutsideOdbcFailed,
         "ODBC source cannot be connected"},
        {"an old spreadsheet cut short",
         Write("a.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest"), kOutsideDamaged,
         "not a database"},
        {"an Access file cut short",
         Write("a.mdb", QByteArray(4, '\0') + "Standard Jet DB" + QByteArray(20, '\0')), kOutsideDamaged,
         "not a database"},
        {"a zip that is no workbook", Write("a.xlsx", "PK\x03\x04rest"), kOutsideDamaged, "not a database"},
        {"unknown bytes", Write("a.bin", "hello"), kOutsideDamaged, "not a database"},
        {"a truncated SQLite file", Write("t.db", QByteArray("SQLite format 3\0", 16) + QByteArray(50, 'z')),
         kOutsideDamaged, "not a database"},
        {"a folder", dir_.path(), kOutsideNotFound, "not found"},
    };
    for (const Case& c : cases) {
        OutsideError error;
        EXPECT_FALSE(OpenOutsideDatabase(c.path, &error)) << c.name;
        EXPECT_EQ(error.Number, c.number) << c.name;
        EXPECT_TRUE(error.Description.contains(c.says)) << c.name << ": " << error.Description.toStdString();
        // Checked for each case, though only the first holds a password: an error may not repeat
        // the connect text.
        EXPECT_FALSE(error.Description.contains("secret")) << c.name;
    }
}

}  // namespace
