// Outside xlsx workbooks through the one layer: workbooks written here with libxlsxwriter
// read back sheet by sheet with their cell texts, moves and SQL; hostile containers made
// here by hand give an error that names the file; texts exported into a workbook, a CSV and an
// SQLite file read back as they went in.
#include "common/number_text_helpers.h"
#include "exchange/outside_db.h"
#include "exchange/outside_xlsx.h"

#include "exchange/outside_table_text.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <cstring>

namespace {

// A zip of stored (not compressed) parts, as hostile files are made.
QByteArray StoredZip(const std::vector<std::pair<QByteArray, QByteArray>>& parts)
{
    // Local headers with their data go into out, while the directory entries gather in dir and
    // follow after the last part. One part named a.txt holding hello gives 40 bytes of part, 51 of
    // directory and 22 of end record: 113 in all.
    QByteArray out, dir;
    // Appends the lowest bytes of v, lowest first, the order a zip asks for. With v 0x04034b50 and
    // 4 bytes it appends 50 4b 03 04.
    const auto le = [](QByteArray& b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    for (const auto& [name, data] : parts) {
        // Taken over the plain data, as zip defines it. The same value goes into the local header
        // and the directory entry, so that a reader which checks it finds no fault other than the
        // one a case means to test.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        // Must be taken before the local header is appended: the directory entry points to the
        // start of that header, not to the data. The first part gives 0, the next one 30 bytes
        // plus the name and data of the first.
        const quint32 offset = quint32(out.size());
        le(out, 0x04034b50, 4);
        le(out, 20, 2);
        le(out, 0, 2);
        le(out, 0, 2);  // stored
        le(out, 0, 4);
        le(out, crc, 4);
        // Packed size and plain size, equal because the part is stored.
        le(out, quint32(data.size()), 4);
        le(out, quint32(data.size()), 4);
        le(out, quint32(name.size()), 2);
        le(out, 0, 2);
        out += name + data;
        le(dir, 0x02014b50, 4);
        le(dir, 20, 2);
        le(dir, 20, 2);
        le(dir, 0, 2);
        le(dir, 0, 2);
        le(dir, 0, 4);
        le(dir, crc, 4);
        le(dir, quint32(data.size()), 4);
        le(dir, quint32(data.size()), 4);
        le(dir, quint32(name.size()), 2);
        le(dir, 0, 2);
        le(dir, 0, 2);
        le(dir, 0, 2);
        le(dir, 0, 2);
        le(dir, 0, 4);
        le(dir, offset, 4);
        dir += name;
    }
    // The end record tells where the directory starts, so the size of out is kept before dir is
    // joined to it.
    const quint32 at = quint32(out.size());
    out += dir;
    le(out, 0x06054b50, 4);
    le(out, 0, 4);
    // Entries on this disk and entries in all: the same number in a zip of one piece, each held in
    // 16 bits.
    le(out, quint32(parts.size()), 2);
    le(out, quint32(parts.size()), 2);
    le(out, quint32(dir.size()), 4);
    le(out, at, 4);
    le(out, 0, 2);
    return out;
}

// Names one sheet, Data, and ties it by rId1 to a part that kRels names. The two must keep the
// same id, or the sheet leads nowhere and the cases would fail for another reason than theirs.
const QByteArray kWorkbook =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The target counts from the folder of the workbook part, so it means xl/worksheets/sheet1.xml,
// the name under which the cases store the sheet.
const QByteArray kRels =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

// Takes rows that are XML already: nothing is escaped here, so the caller must not pass texts with
// bare markup characters.
QByteArray Sheet(const QByteArray& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// Each test gets a fixture and so a temporary folder of its own, removed with it. That is why the
// tests can reuse file names such as shop.xlsx and can check the full list of files in the folder.
class OutsideXlsx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running. The English texts have to be
        // loaded because some tests compare words of the messages.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(LoadEnglishTexts());
    }

    // Two sheets: "Stock" with texts, numbers, dates, times, yes/no and blanks, and "Empty"
    // with its header only.
    QString MakeWorkbook()
    {
        const QString path = dir_.filePath(QStringLiteral("shop.xlsx"));
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* stock = workbook_add_worksheet(wb, "Stock");
        lxw_worksheet* empty = workbook_add_worksheet(wb, "Empty");
        // A workbook stores dates and times as plain numbers, and the format of the cell is what
        // tells them apart. Without these three formats the reader would have to give the bare
        // serials, about 0.5733 for 13:45:30.
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        lxw_format* time = workbook_add_format(wb);
        format_set_num_format(time, "hh:mm:ss");
        lxw_format* both = workbook_add_format(wb);
        format_set_num_format(both, "dd/mm/yyyy hh:mm");
        // Both sheets get the same header, so Empty has seven columns and no row, which sets a
        // sheet without records apart from one without columns.
        const char* head[] = {"Name", "Price", "Since", "At", "Stamp", "Sold", "Note"};
        for (int c = 0; c < 7; ++c) {
            worksheet_write_string(stock, 0, lxw_col_t(c), head[c], nullptr);
            worksheet_write_string(empty, 0, lxw_col_t(c), head[c], nullptr);
        }
        lxw_datetime day = {2024, 3, 15, 0, 0, 0};
        // A time of day without a date: the zero year makes the library write just the fraction of
        // a day.
        lxw_datetime clock = {0, 0, 0, 13, 45, 30};
        lxw_datetime stamp = {2023, 12, 31, 23, 59, 59};
        worksheet_write_string(stock, 1, 0, "Lamp \"Luna\" & <shade>", nullptr);
        worksheet_write_number(stock, 1, 1, 1234.5, nullptr);
        worksheet_write_datetime(stock, 1, 2, &day, date);
        worksheet_write_datetime(stock, 1, 3, &clock, time);
        worksheet_write_datetime(stock, 1, 4, &stamp, both);
        worksheet_write_boolean(stock, 1, 5, 1, nullptr);
        worksheet_write_string(stock, 1, 6, "Grüße", nullptr);
        // Cells not written here are absent from the sheet, not empty texts. Chair leaves out four
        // and Desk five, and the tests expect each of them as no value at the right column, so the
        // reader must place cells by their address.
        worksheet_write_string(stock, 2, 0, "Chair", nullptr);
        worksheet_write_number(stock, 2, 1, 7, nullptr);
        worksheet_write_boolean(stock, 2, 5, 0, nullptr);
        worksheet_write_string(stock, 3, 0, "Desk", nullptr);
        worksheet_write_number(stock, 3, 1, -0.25, nullptr);
        // The file is written at the close, which also frees the workbook with its sheets and
        // formats; nothing can be read from the path before it.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        // Opening for writing empties a file of the same name, so a loop may use one name again.
        // The file is closed when f goes at the return, and the bytes are then there for the next
        // reader.
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        // A file that does not open is noted as a failure and gives an empty array; the test goes
        // on.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir_;
};

TEST_F(OutsideXlsx, SheetsColumnsAndCellTextsFromAFileAndFromMemory)
{
    const QString path = MakeWorkbook();
    OutsideError error;
    // Both databases stay open together and must give the same answers, so one loop checks the two
    // ways in. The one from memory is last, which the check of ReadOnly below relies on.
    std::vector<std::unique_ptr<OutsideDatabase>> dbs;
    dbs.push_back(OpenOutsideDatabase(path, &error));
    dbs.push_back(OpenXlsxBuffer(Read(path), QStringLiteral("held.xlsx"), &error));
    for (auto& db : dbs) {
        ASSERT_TRUE(db) << error.Description.toStdString();
        // A workbook in memory has no file to write to.
        EXPECT_EQ(db->ReadOnly(), db == dbs.back());
        EXPECT_EQ(db->TableNames(), QStringList({"Stock", "Empty"}));
        // The sheet is called Stock: names of tables are found in any case.
        auto t = db->OpenTable(QStringLiteral("stock"));
        ASSERT_TRUE(t);
        QStringList names;
        for (const OutsideColumn& c : t->Columns())
            names << c.Name;
        EXPECT_EQ(names, QStringList({"Name", "Price", "Since", "At", "Stamp", "Sold", "Note"}));
        // Yes and no come back as 1 and 0, and a number without needless digits: 7, not 7.0. The
        // stamp keeps its seconds although its format shows none.
        EXPECT_EQ(Rows(*t),
                  QStringList({
                      "Lamp \"Luna\" & <shade>|1234.5|2024-03-15|13:45:30|2023-12-31 23:59:59|1|Grüße",
                      "Chair|7|<null>|<null>|<null>|0|<null>",
                      "Desk|-0.25|<null>|<null>|<null>|<null>|<null>",
                  }));
        EXPECT_EQ(t->RecordCount(), 3);
        auto e = db->OpenTable(QStringLiteral("Empty"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Columns().size(), 7u);
        // Going to the first row of an empty table succeeds and stands at the end; it is not an
        // error.
        EXPECT_TRUE(e->MoveFirst());
        EXPECT_TRUE(e->Eof());
        // A wrong name gives no table, and the reason is asked from the database, since there is
        // no table to ask.
        EXPECT_FALSE(db->OpenTable(QStringLiteral("Missing")));
        EXPECT_EQ(db->LastError().Number, kOutsideNotFound);
    }
}

TEST_F(OutsideXlsx, MovesGoForwardAndStartOverToGoBack)
{
    OutsideError error;
    auto db = OpenOutsideDatabase(MakeWorkbook(), &error);
    ASSERT_TRUE(db);
    auto t = db->OpenTable(QStringLiteral("Stock"));
    ASSERT_TRUE(t);
    // The walk starts from the far end, so the moves that follow have to go back in a sheet that
    // is read forward.
    ASSERT_TRUE(t->MoveLast());
    EXPECT_EQ(t->Cell(0), QStringLiteral("Desk"));
    EXPECT_EQ(t->RecordCount(), 3);
    ASSERT_TRUE(t->Move(-1));
    EXPECT_EQ(t->Cell(0), QStringLiteral("Chair"));
    // From Chair, the second row, five back lies before the first row. The move still succeeds,
    // but no row is current: Eof tells it, and MoveFirst is needed to go on.
    ASSERT_TRUE(t->Move(-5));
    EXPECT_TRUE(t->Eof());
    ASSERT_TRUE(t->MoveFirst());
    // Counts from the current row: two on from Lamp is Desk.
    ASSERT_TRUE(t->Move(2));
    EXPECT_EQ(t->Cell(0), QStringLiteral("Desk"));
    // Stepping off the last row succeeds too. After it a cell has no value instead of one left
    // over from Desk.
    ASSERT_TRUE(t->MoveNext());
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->Cell(0), std::nullopt);
}

TEST_F(OutsideXlsx, SqlReadsACopyAndEveryWriteIsRefused)
{
    OutsideError error;
    auto db = OpenOutsideDatabase(MakeWorkbook(), &error);
    ASSERT_TRUE(db);
    QStringList got;
    // The parameter is the text 0 and has to match the cell written as false. Lamp has 1 there,
    // and the blank of Desk is NULL, which equals nothing in SQL, so Chair alone is left.
    ASSERT_TRUE(db->Query(QStringLiteral("SELECT Name, Price FROM Stock WHERE Sold = ? ORDER BY Name"),
                          {QStringLiteral("0")},
                          [&](const QStringList& names, const QStringList& row) {
                              got << names.join(u',') + QLatin1Char('=') + row.join(u',');
                              return true;
                          }))
        << db->LastError().Description.toStdString();
    EXPECT_EQ(got, QStringList({"Name,Price=Chair,7"}));
    // This database was opened from a file and so takes new rows through AddNew, yet SQL that
    // writes is refused: a statement would change the copy and not the workbook.
    for (const char* sql :
         {"INSERT INTO Stock (Name) VALUES ('x')", "DELETE FROM Stock", "DROP TABLE Empty"}) {
        EXPECT_FALSE(db->Execute(QLatin1String(sql))) << sql;
        EXPECT_EQ(db->LastError().Number, kOutsideReadOnly) << sql;
        EXPECT_TRUE(db->LastError().Description.contains(QStringLiteral("is read only"))) << sql;
    }
    // MakeWorkbook above left shop.xlsx in the folder. Its bytes are opened under a name without
    // an ending, so the kind of file does not come from the name here.
    auto held =
        OpenXlsxBuffer(Read(dir_.filePath(QStringLiteral("shop.xlsx"))), QStringLiteral("held"), &error);
    ASSERT_TRUE(held);
    auto t = held->OpenTable(QStringLiteral("Stock"));
    // A row is made current first, so that the refusals below come from the read-only database and
    // not from a missing row.
    ASSERT_TRUE(t && t->MoveFirst());
    EXPECT_FALSE(t->AddNew());
    EXPECT_EQ(t->LastError().Number, kOutsideReadOnly);
    EXPECT_FALSE(t->Edit());
    EXPECT_FALSE(t->SetCell(0, QStringLiteral("x")));
    EXPECT_FALSE(t->Update());
    EXPECT_FALSE(t->Delete());
}

TEST_F(OutsideXlsx, NewRowsRewriteTheWorkbookAndKeepTheOldOneBeside)
{
    const QString path = MakeWorkbook();
    const QByteArray before = Read(path);
    // Opens the file anew for each call and closes it at the return, so it shows what is on the
    // disk. A file or sheet that does not open gives one row with the error, which makes the
    // comparison fail with a readable text.
    const auto rowsOf = [](const QString& file, const char* sheet) {
        OutsideError e;
        auto db = OpenOutsideDatabase(file, &e);
        auto t = db ? db->OpenTable(QLatin1String(sheet)) : nullptr;
        return t ? Rows(*t) : QStringList{QStringLiteral("<unread>") + e.Description};
    };
    {
        // The inner block ends the life of the table and the database, and that end is what writes
        // the last row. The checks after it must stay outside.
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        ASSERT_TRUE(db);
        auto t = db->OpenTable(QStringLiteral("Stock"));
        ASSERT_TRUE(t && t->MoveFirst());
        // The rows once written are not found again.
        EXPECT_FALSE(t->Edit());
        EXPECT_EQ(t->LastError().Number, kOutsideReadOnly);
        EXPECT_FALSE(t->Delete());
        // No row is being added or edited yet, so there is nothing to set: another error than the
        // refusal of Edit.
        EXPECT_FALSE(t->SetCell(0, QStringLiteral("x")));
        EXPECT_EQ(t->LastError().Number, kOutsideNoRow);
        ASSERT_TRUE(t->AddNew());
        // The markup characters and quotes must be escaped in the sheet and come back as they are.
        ASSERT_TRUE(t->SetCell(0, QStringLiteral("Shelf <oak> & \"pine\"")));
        ASSERT_TRUE(t->SetCell(1, QStringLiteral("99.5")));
        ASSERT_TRUE(t->SetCell(2, QStringLiteral("2025-01-02")));
        // Has to stay a text: written as a number, it would come back as 7.
        ASSERT_TRUE(t->SetCell(6, QStringLiteral("007")));
        ASSERT_TRUE(t->Update());
        // Update puts the row among those waiting; the file keeps its bytes until the flush.
        EXPECT_EQ(Read(path), before) << "written at the flush";
        ASSERT_TRUE(t->Flush()) << t->LastError().Description.toStdString();
        EXPECT_TRUE(t->Flush()) << "nothing left to write";
        // One more, written when the database goes.
        ASSERT_TRUE(t->AddNew());
        ASSERT_TRUE(t->SetCell(0, QStringLiteral("Stool")));
        ASSERT_TRUE(t->Update());
    }
    const QStringList stock = rowsOf(path, "Stock");
    // Three old rows and two new ones. The count must hold before stock[3] and stock[4] are read.
    ASSERT_EQ(stock.size(), 5) << stock.join(u'\n').toStdString();
    EXPECT_EQ(
        stock[0],
        QStringLiteral("Lamp \"Luna\" & <shade>|1234.5|2024-03-15|13:45:30|2023-12-31 23:59:59|1|Grüße"));
    EXPECT_EQ(stock[3], QStringLiteral("Shelf <oak> & \"pine\"|99.5|2025-01-02|<null>|<null>|<null>|007"));
    EXPECT_EQ(stock[4], QStringLiteral("Stool|<null>|<null>|<null>|<null>|<null>|<null>"));
    EXPECT_EQ(rowsOf(path, "Empty"), QStringList{});
    // The workbook before the first write stays beside it.
    const QString prev = dir_.filePath(QStringLiteral("shop-prev.xlsx"));
    // Four rows are the three of MakeWorkbook and Shelf: this is the workbook as it stood when the
    // second write, the one with Stool, took its place.
    EXPECT_EQ(rowsOf(prev, "Stock").size(), 4);
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"shop-prev.xlsx", "shop.xlsx"}));
}

TEST_F(OutsideXlsx, ATextLongerThanACellHoldsIsToldAndTheWorkbookStaysAsItWas)
{
    const QString path = MakeWorkbook();
    const QByteArray before = Read(path);
    {
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        ASSERT_TRUE(db);
        auto t = db->OpenTable(QStringLiteral("Stock"));
        ASSERT_TRUE(t && t->AddNew());
        ASSERT_TRUE(t->SetCell(0, QStringLiteral("Shelf")));
        // Neither SetCell nor Update minds the length; the limit is met when the workbook is
        // written.
        ASSERT_TRUE(t->SetCell(6, QString(40000, u'n')));
        ASSERT_TRUE(t->Update());
        // A workbook cell holds 32767 characters: the cell would be missing from the file.
        EXPECT_FALSE(t->Flush());
        EXPECT_EQ(t->LastError().Number, kOutsideReadOnly);
        // The message names the cell: column 6 counted from 0 is G, and the new row comes after
        // the header and three records, so it is row 5.
        EXPECT_TRUE(t->LastError().Description.contains(QLatin1String("Stock!G5")))
            << t->LastError().Description.toStdString();
    }
    // Read after the database has gone, so this also shows that its end did not write the row
    // which the flush had refused. No earlier copy is left either, since nothing was replaced.
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"shop.xlsx"}));
}

TEST_F(OutsideXlsx, DamagedAndHostileWorkbooksNameTheFile)
{
    const QByteArray good = Read(MakeWorkbook());
    // Entity a has 10 characters, b ten times a and c eight times b: 800 in all. That is small
    // enough to do no harm here, so the error has to come from refusing the entities, not from
    // running out of room.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&c;</t></is></c></row>"
        "</sheetData></worksheet>";
    // A fault in the zip or in the workbook part stops the open; a fault in a sheet part is met
    // when that sheet is used. The first case loses the end of the zip, where its directory is.
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;  // the workbook opens and the fault shows on its sheet
    } cases[] = {
        {"cut in half", good.left(good.size() / 2), false},
        {"no workbook part", StoredZip({{"a.txt", "hello"}}), false},
        {"a sheet part missing",
         StoredZip({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels}}), true},
        {"a sheet that never ends",
         StoredZip(
             {{"xl/workbook.xml", kWorkbook},
              {"xl/_rels/workbook.xml.rels", kRels},
              {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c><v>1</v></c></row><row><c><v>2"}}),
         true},
        {"entities that expand",
         StoredZip({{"xl/workbook.xml", kWorkbook},
                    {"xl/_rels/workbook.xml.rels", kRels},
                    {"xl/worksheets/sheet1.xml", bomb}}),
         true},
        {"a broken workbook part",
         StoredZip({{"xl/workbook.xml", "<workbook><sheets><sheet"}, {"xl/_rels/workbook.xml.rels", kRels}}),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One name serves all cases: the database and table of a round are gone at its end, and
        // Write empties the file.
        const QString path = Write(QStringLiteral("bad.xlsx"), c.bytes);
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        if (!c.opens) {
            EXPECT_FALSE(db);
            EXPECT_EQ(error.Number, kOutsideDamaged);
            EXPECT_TRUE(error.Description.startsWith(path)) << error.Description.toStdString();
            continue;
        }
        ASSERT_TRUE(db) << error.Description.toStdString();
        auto t = db->OpenTable(QStringLiteral("Data"));
        // Opening the table may already meet the fault, or a later move may; both are right as
        // long as the error is told.
        if (t) {
            // A move that fails ends the loop just as the end of the sheet does, so the error
            // number checked next is what tells a broken sheet from a complete one.
            if (t->MoveFirst())
                while (!t->Eof() && t->MoveNext()) {
                }
            EXPECT_EQ(t->LastError().Number, kOutsideDamaged);
            EXPECT_TRUE(t->LastError().Description.startsWith(path))
                << t->LastError().Description.toStdString();
        } else {
            EXPECT_EQ(db->LastError().Number, kOutsideDamaged);
            EXPECT_TRUE(db->LastError().Description.startsWith(path))
                << db->LastError().Description.toStdString();
        }
    }
}

TEST(SheetNumbers, SerialsAndFormatsGiveDatesAndTimes)
{
    // Kind 1 gives a date, 2 a time, 3 both. Whole days count from 1899-12-30, or from 1904-01-01
    // with date1904, and the fraction is the part of a day. 45291.999988426 is 86399 seconds into
    // 2023-12-31; 0.99999999 rounds up to a full day and so wraps to 00:00:00.
    const struct {
        double serial;
        int kind;
        bool date1904;
        const char* text;
    } serials[] = {
        {45366, 1, false, "2024-03-15"},
        {45366.5, 2, false, "12:00:00"},
        {45291.999988426, 3, false, "2023-12-31 23:59:59"},
        {0.99999999, 2, false, "00:00:00"},
        {0, 1, true, "1904-01-01"},
        {1, 1, false, "1899-12-31"},
    };
    for (const auto& s : serials)
        EXPECT_EQ(SheetSerialText(s.serial, s.kind, s.date1904), QLatin1String(s.text)) << s.serial;
    // With an empty code the id alone decides. In a code, letters inside quotes or a colour name,
    // as the d in [Red], count for nothing, while [h] is a time. The m goes with its neighbours:
    // minutes beside h, a month alone or between d and y.
    const struct {
        int id;
        const char* code;
        int kind;
    } formats[] = {
        {14, "", 1},
        {22, "", 3},
        {20, "", 2},
        {2, "", 0},
        {164, "yyyy-mm-dd", 1},
        {165, "[h]:mm", 2},
        {166, "0.00\"d\"", 0},
        {167, "[Red]0.0", 0},
        {168, "mmm", 1},
        {169, "d/m/yy h:mm", 3},
        {170, "#,##0", 0},
    };
    for (const auto& f : formats)
        EXPECT_EQ(SheetFormatKind(f.id, QLatin1String(f.code)), f.kind) << f.id << " " << f.code;
}

}  // namespace

namespace {

// Serves its bytes, but a read that starts in [from, to) fails as a bad stretch of a disk does.
class BadStretchDevice : public QIODevice {
public:
    BadStretchDevice(QByteArray bytes, qint64 from, qint64 to)
        : bytes_(std::move(bytes)), from_(from), to_(to)
    {
        // Without a buffer of the device itself, reads come to readData from the place the reader
        // asked for. Reading ahead could touch the bad stretch too early.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A zip is opened from the directory at its end, so the reader has to know where the end is.
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 at = pos();
        if (at >= bytes_.size())
            return 0;
        if (at >= from_ && at < to_) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // A read that starts before the bad stretch is cut at its edge: with from_ 1000, a read of
        // 500 at 900 gives 100 bytes, and the next one fails. From to_ on, everything is readable
        // again.
        const qint64 end = at < from_ ? std::min(from_, bytes_.size()) : bytes_.size();
        const qint64 n = std::min(max, end - at);
        std::memcpy(data, bytes_.constData() + at, static_cast<size_t>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 from_;
    qint64 to_;
};

// A sheet the file stops giving midway ends with the file's read error, not as if the sheet
// ended there, nor as a damaged part.
TEST_F(OutsideXlsx, ASheetThatCannotBeReadMidwayEndsWithTheReadError)
{
    // The header lies far before the bad stretch, so opening the sheet has to succeed.
    QByteArray rows = "<row><c t=\"inlineStr\"><is><t>Name</t></is></c></row>";
    for (int i = 0; i < 5000; ++i)
        rows += "<row><c t=\"inlineStr\"><is><t>row " + QByteArray::number(i) + "</t></is></c></row>";
    const QByteArray zip = StoredZip({{"xl/workbook.xml", kWorkbook},
                                      {"xl/_rels/workbook.xml.rels", kRels},
                                      {"xl/worksheets/sheet1.xml", Sheet(rows)}});
    // The parts are stored, so the text of a row can be found in the zip itself. A row here takes
    // 56 bytes: 70000 bytes cover about 1250 of them, and the good bytes after them hold the rest
    // of the sheet and the directory.
    const qint64 middle = zip.indexOf("row 2500");
    ASSERT_GT(middle, 0);
    QString error;
    auto reader = OpenXlsxDeviceReader(std::make_unique<BadStretchDevice>(zip, middle, middle + 70000),
                                       QStringLiteral("bad.xlsx"), &error);
    ASSERT_TRUE(reader) << error.toStdString();
    QStringList names, types;
    ASSERT_TRUE(reader->OpenSheet(0, names, types, error)) << error.toStdString();
    EXPECT_EQ(names, QStringList{QStringLiteral("Name")});
    int read = 0;
    std::vector<std::optional<QString>> cells;
    // NextRow gives false both at the end of a sheet and at an error; error tells which.
    while (reader->NextRow(cells, error))
        ++read;
    EXPECT_LT(read, 5000);
    // The words of the device have to reach the message, after the name given to the reader.
    EXPECT_EQ(error, QStringLiteral("bad.xlsx: ") +
                         ReplaceStar(GetText(3610, 21), QStringLiteral("Input/output error")));
}

// Texts a record may hold, each in a row of its own.
const std::vector<std::pair<const char*, QString>> kTexts = {
    {"plain", QStringLiteral("Ann Baker")},
    {"separators", QStringLiteral("a, b; c\td")},
    {"quotes", QStringLiteral("say \"hi\" and 'bye'")},
    {"a line feed", QStringLiteral("two\nlines")},
    {"CR LF", QStringLiteral("two\r\nlines")},
    {"markup", QStringLiteral("<b>bold</b> & &amp; ]]>")},
    {"non-Latin",
     QStringLiteral("Gr\u00fc\u00dfe \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u65e5\u672c \U0001F600")},
    {"blanks around", QStringLiteral("  lead and trail  ")},
    {"a long text", QString(20000, u'x') + QStringLiteral(",\"\n") + QString(10000, u'y')},
    {"control characters", QStringLiteral("bell\x07 and\x01start")},
    {"a text that looks like a workbook's escape", QStringLiteral("_x0041_ and _x000D_")},
    {"an empty text", QString()},
};

// An empty cell and no value are the same to an import: neither fills a field.
QString Text(const OutsideCell& cell)
{
    return cell.value_or(QString());
}

// What an export writes into an outside file is what an import reads out of it again, in every
// format that takes new rows.
TEST_F(OutsideXlsx, EveryFormatReadsBackTheTextsAnExportGaveIt)
{
    const QString sqlite = dir_.filePath(QStringLiteral("out.sqlite"));
    {
        // The table is made with SQLite itself, since the layer is to add rows to what exists. It
        // is closed before the layer opens the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(sqlite).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t (text TEXT, more TEXT);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QString workbook = dir_.filePath(QStringLiteral("out.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(workbook).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Data");
        worksheet_write_string(sheet, 0, 0, "text", nullptr);
        worksheet_write_string(sheet, 0, 1, "more", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    // The table of a text file is its name without the ending. The files of one column have no
    // second cell to write or check, and there an empty text makes a line with nothing between its
    // ends.
    struct Format {
        const char* name;
        QString path;
        QString table;
        int columns;
    };
    const std::vector<Format> formats = {
        {"CSV", Write(QStringLiteral("out.csv"), "text,more\n"), QStringLiteral("out"), 2},
        {"CSV of one column", Write(QStringLiteral("one.csv"), "text\n"), QStringLiteral("one"), 1},
        {"tab-separated", Write(QStringLiteral("out.tsv"), "text\tmore\n"), QStringLiteral("out"), 2},
        {"SQLite", sqlite, QStringLiteral("t"), 2},
        {"xlsx", workbook, QStringLiteral("Data"), 2},
    };
    for (const Format& f : formats) {
        {
            OutsideError error;
            auto db = OpenOutsideDatabase(f.path, &error);
            ASSERT_TRUE(db) << f.name << ": " << error.Description.toStdString();
            auto t = db->OpenTable(f.table);
            ASSERT_TRUE(t) << f.name << ": " << db->LastError().Description.toStdString();
            for (const auto& [what, text] : kTexts) {
                ASSERT_TRUE(t->AddNew()) << f.name;
                // The longest text has 30003 characters, below the 32767 that a workbook cell
                // holds, so all formats can take it.
                ASSERT_TRUE(t->SetCell(0, text)) << f.name << ", " << what;
                if (f.columns > 1) {
                    // A mark behind the text: a separator, quote or line break that was not
                    // written properly would push it out of its column.
                    ASSERT_TRUE(t->SetCell(1, QStringLiteral("after"))) << f.name << ", " << what;
                }
                ASSERT_TRUE(t->Update())
                    << f.name << ", " << what << ": " << t->LastError().Description.toStdString();
            }
            // Flushed by hand so that a failure can be reported; the block then closes the file,
            // and the second open reads what is stored.
            ASSERT_TRUE(t->Flush()) << f.name << ": " << t->LastError().Description.toStdString();
        }
        OutsideError error;
        auto db = OpenOutsideDatabase(f.path, &error);
        ASSERT_TRUE(db) << f.name << ": " << error.Description.toStdString();
        auto t = db->OpenTable(f.table);
        ASSERT_TRUE(t && t->MoveFirst()) << f.name;
        for (const auto& [what, text] : kTexts) {
            ASSERT_FALSE(t->Eof()) << f.name << ": no row for " << what;
            // Hard for a workbook: XML cannot hold the characters 07 and 01, so they need its
            // _xHHHH_ escape, and a text that already looks like one, _x0041_, must not come back
            // as A.
            EXPECT_EQ(Text(t->Cell(0)), text) << f.name << ", " << what;
            if (f.columns > 1) {
                EXPECT_EQ(Text(t->Cell(1)), QStringLiteral("after")) << f.name << ", " << what;
            }
            ASSERT_TRUE(t->MoveNext()) << f.name;
        }
        // A text split at its line breaks would leave rows over here.
        EXPECT_TRUE(t->Eof()) << f.name << ": more rows than were written";
    }
}

}  // namespace
