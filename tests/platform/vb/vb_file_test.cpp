/*
 * Checks file access by number: text reading and writing, raw binary values and fixed-length
 * records. Open ties a number to a file, the other calls name only that number, and Close frees
 * it. Open numbers are shared state, so the fixture resets them around each test. Many tests write
 * with one mode and read back with another, or look at the raw bytes through QFile, to check both
 * directions independently.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "error_of.h"

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_file.h"

using namespace vb;

namespace {

// Tests may end, or fail, with numbers still open. The reset in TearDown runs before dir_ is
// destroyed, so the temporary folder is removed after the files are let go.
class VbFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFileState();
        // Text expectations without a named code page rely on windows-1252.
        ResetCodePageState();
    }
    void TearDown() override { ResetFileState(); }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    void WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(PathOf(name));
        // A failed ASSERT leaves only this helper; the test itself goes on with the file missing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray ReadBytes(const QString& name) const
    {
        QFile f(PathOf(name));
        // A file that can't be opened gives the same empty result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList AllLines(const QString& name, const OpenOptions& options = OpenOptions()) const
    {
        const int n = FreeFile();
        Open(PathOf(name), OpenMode::Input, n, options);
        QStringList lines;
        // Eof has to be asked before each read, because LineInput at the end raises error 62.
        while (!Eof(n))
            lines.append(LineInput(n));
        Close(n);
        return lines;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(VbFile, LineInputReadsEveryLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList want;
    };
    // An end of line closes a line and doesn't start another, so "\r\n" is one empty line and ""
    // is none. In the 4095 rows the CR is byte 4096 and the LF byte 4097: a reader with 4096-byte
    // blocks must look into the next block, or it would report an extra empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR: two ends
        {"last without end", {"last without end"}},
        {"", {}},
        {"\r\n", {""}},
        // Lines longer than the read-ahead block, and a CR LF split across blocks.
        {QByteArray(5000, 'x') + "\r\ny", {QString(5000, u'x'), "y"}},
        {QByteArray(4095, 'x') + "\r\ny", {QString(4095, u'x'), "y"}},
        {QByteArray(4096, 'x') + "\r\ny", {QString(4096, u'x'), "y"}},
        {QByteArray(4095, 'x') + "\r", {QString(4095, u'x')}},
    };
    for (const auto& c : cases) {
        WriteBytes("t.txt", c.bytes);
        EXPECT_EQ(AllLines("t.txt"), c.want) << c.bytes.left(40).toStdString();
    }
}

TEST_F(VbFile, TextIsDecodedWithTheCodePage)
{
    WriteBytes("ansi.txt", "caf\xe9 \x80\r\n");
    EXPECT_EQ(AllLines("ansi.txt"), QStringList{QString::fromUtf8("café €")});
    WriteBytes("utf8.txt", "caf\xc3\xa9\n");
    EXPECT_EQ(AllLines("utf8.txt", OpenOptions().CodePage("UTF-8")), QStringList{QString::fromUtf8("café")});
    Open(PathOf("out.txt"), OpenMode::Output, 1, OpenOptions().CodePage("UTF-8"));
    PrintLine(1, QString::fromUtf8("€"));
    Close(1);
    EXPECT_EQ(ReadBytes("out.txt"), QByteArray("\xe2\x82\xac\r\n"));
    // Output mode empties the existing file, so nothing of the UTF-8 text remains.
    Open(PathOf("out.txt"), OpenMode::Output, 1);
    PrintLine(1, QString::fromUtf8("€") + QChar(0x4E00));  // not in windows-1252
    Close(1);
    EXPECT_EQ(ReadBytes("out.txt"), QByteArray("\x80?\r\n"));
}

TEST_F(VbFile, PrintAppendAndWrite)
{
    Open(PathOf("p.txt"), OpenMode::Output, 1);
    Print(1, "a");
    Print(1, "b");
    PrintLine(1);
    PrintLine(1, "c");
    Close(1);
    Open(PathOf("p.txt"), OpenMode::Append, 1);
    // Print zones are 14 columns wide: "x" is followed by 13 spaces and "yy" by 12.
    PrintZones(1, {"x", "yy", "z"});
    // Strings are quoted with inner quotes doubled, numbers stand bare, Booleans and dates sit
    // between # signs, and an empty QVariant leaves nothing between its commas.
    WriteFields(1, {QString("he said \"hi\""), 12, 2.5, true, QVariant(), QDate(2024, 3, 1)});
    Close(1);
    EXPECT_EQ(ReadBytes("p.txt"), QByteArray("ab\r\nc\r\nx             yy            z\r\n"
                                             "\"he said \"\"hi\"\"\",12,2.5,#TRUE#,,#2024-03-01#\r\n"));
    // Input # reads back what Write # wrote.
    Open(PathOf("p.txt"), OpenMode::Input, 2);
    // Skips the two printed lines and the zones line to reach the written fields.
    LineInput(2);
    LineInput(2);
    LineInput(2);
    // Only the string quoting is undone on reading; the # forms come back as plain text.
    const QStringList want = {"he said \"hi\"", "12", "2.5", "#TRUE#", "", "#2024-03-01#"};
    for (const QString& w : want)
        EXPECT_EQ(InputField(2), w);
    EXPECT_TRUE(Eof(2));
    EXPECT_EQ(ErrorOf([] { InputField(2); }), 62);
}

TEST_F(VbFile, InputFieldAcrossLines)
{
    // Covers blanks around a bare field, a comma inside quotes, a line end acting as a separator,
    // an empty quoted field that still counts, and a last field without a line end.
    WriteBytes("f.txt", "  one , \"two, three\" \r\n4,\"\"\n5");
    Open(PathOf("f.txt"), OpenMode::Input, 1);
    QStringList got;
    while (!Eof(1))
        got.append(InputField(1));
    EXPECT_EQ(got, QStringList({"one", "two, three", "4", "", "5"}));
}

TEST_F(VbFile, InputCharactersAndRest)
{
    WriteBytes("c.txt", "ab\r\ncd");
    Open(PathOf("c.txt"), OpenMode::Input, 1);
    // Input counts line end characters like any others, so it can stop between CR and LF, and
    // InputAll goes on from exactly there.
    EXPECT_EQ(Input(3, 1), "ab\r");
    EXPECT_EQ(InputAll(1), "\ncd");
    EXPECT_TRUE(Eof(1));
    EXPECT_EQ(ErrorOf([] { Input(1, 1); }), 62);
    Close(1);
    WriteBytes("u.txt", "\xc3\xa9\xe2\x82\xac!");
    Open(PathOf("u.txt"), OpenMode::Input, 1, OpenOptions().CodePage("UTF-8"));
    // The count is in characters, not bytes: these two take five bytes.
    EXPECT_EQ(Input(2, 1), QString::fromUtf8("é€"));
}

TEST_F(VbFile, Errors)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        int want;
    };
    const QString missing = PathOf("missing.txt");
    const QString noFolder = PathOf("nofolder/x.txt");
    WriteBytes("e.txt", "x");
    // The rows run in order and depend on each other: numbers 3, 4 and 6 stay open after their own
    // row, and later rows use them. Moving or removing a row can change what the others raise.
    const Case cases[] = {
        {"input of a missing file", [&] { Open(missing, OpenMode::Input, 1); }, 53},
        {"missing folder", [&] { Open(noFolder, OpenMode::Output, 1); }, 76},
        {"binary read-only of a missing file",
         [&] { Open(missing, OpenMode::Binary, 1, OpenOptions().Access(OpenAccess::Read)); }, 53},
        {"number 0", [&] { Open(PathOf("e.txt"), OpenMode::Input, 0); }, 52},
        {"number 512", [&] { Open(PathOf("e.txt"), OpenMode::Input, 512); }, 52},
        {"a folder", [&] { Open(dir_.path(), OpenMode::Input, 1); }, 75},
        {"line input of a closed number", [] { LineInput(9); }, 52},
        {"eof of a closed number", [] { Eof(9); }, 52},
        {"print to an input file",
         [&] {
             // Open succeeds and only the print raises 54, so number 3 is the one in use further
             // down.
             Open(PathOf("e.txt"), OpenMode::Input, 3);
             PrintLine(3, "x");
         },
         54},
        {"line input from an output file",
         [&] {
             // Number 4 keeps o.txt open for writing, which is why the later append to it raises
             // 55.
             Open(PathOf("o.txt"), OpenMode::Output, 4);
             LineInput(4);
         },
         54},
        {"number in use", [&] { Open(PathOf("e.txt"), OpenMode::Input, 3); }, 55},
        {"file open for writing", [&] { Open(PathOf("o.txt"), OpenMode::Append, 5); }, 55},
        {"line input past the end",
         [&] {
             Open(PathOf("e.txt"), OpenMode::Input, 6);
             // The file holds one line, so the first read succeeds and the second raises 62.
             LineInput(6);
             LineInput(6);
         },
         62},
        {"seek to 0", [] { Seek(6, 0); }, 63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.want) << c.what;
    Close(9);  // closing a number that is not open is no error
    // Two readers may share a file.
    Open(PathOf("e.txt"), OpenMode::Input, 7);
    EXPECT_TRUE(IsOpen(7));
}

TEST_F(VbFile, FreeFileAndClose)
{
    EXPECT_EQ(FreeFile(), 1);
    Open(PathOf("a.txt"), OpenMode::Output, 1);
    Open(PathOf("b.txt"), OpenMode::Output, 3);
    // The lowest free number is given, here the gap between 1 and 3.
    EXPECT_EQ(FreeFile(), 2);
    // Argument 1 asks for the upper range, which starts at 256.
    EXPECT_EQ(FreeFile(1), 256);
    Close();
    EXPECT_FALSE(IsOpen(1));
    EXPECT_FALSE(IsOpen(3));
    // Read access lets one file be opened 255 times. With all of the lower range taken, FreeFile
    // raises 67 and doesn't move on to the upper range.
    for (int n = 1; n <= 255; ++n)
        Open(PathOf("a.txt"), OpenMode::Binary, n, OpenOptions().Access(OpenAccess::Read));
    EXPECT_EQ(ErrorOf([] { FreeFile(); }), 67);
}

TEST_F(VbFile, BinaryGetAndPut)
{
    Open(PathOf("b.bin"), OpenMode::Binary, 1);
    PutBytes(1, QByteArray("\x00\x01\xff", 3));
    PutLong(1, -2);
    PutInteger(1, 0x1234);
    PutDouble(1, 2.5);
    PutSingle(1, 1.5f);
    PutString(1, QString::fromUtf8("é€"));
    EXPECT_EQ(Lof(1), 3 + 4 + 2 + 8 + 4 + 2);
    // Loc is the last byte handled and Seek the next one, both counted from 1, so after 23 bytes
    // they give 23 and 24.
    EXPECT_EQ(Loc(1), 23);
    EXPECT_EQ(Seek(1), 24);
    EXPECT_EQ(GetBytes(1, 3, 1), QByteArray("\x00\x01\xff", 3));
    // Without a position each read goes on where the last one ended, so the values must be read in
    // the order and sizes they were written.
    EXPECT_EQ(GetLong(1), -2);
    EXPECT_EQ(GetInteger(1), 0x1234);
    EXPECT_EQ(GetDouble(1), 2.5);
    EXPECT_EQ(GetSingle(1), 1.5f);
    EXPECT_EQ(GetString(1, 2), QString::fromUtf8("é€"));
    // Having read the last byte isn't enough for Eof on a binary file; a read must first run
    // short. Seek then clears it.
    EXPECT_FALSE(Eof(1));
    EXPECT_EQ(GetBytes(1, 5), QByteArray());  // past the end: nothing, and Eof
    EXPECT_TRUE(Eof(1));
    Seek(1, 2);
    EXPECT_FALSE(Eof(1));
    EXPECT_EQ(GetBytes(1, 1), QByteArray("\x01"));
    PutBytes(1, "AB", 1);  // overwrite in place
    Close(1);
    EXPECT_EQ(ReadBytes("b.bin").left(3), QByteArray("AB\xff"));
    // The double starts at offset 9, after 3 raw bytes, a 4-byte Long and a 2-byte Integer.
    EXPECT_EQ(ReadBytes("b.bin").mid(9, 8),
              QByteArray("\x00\x00\x00\x00\x00\x00\x04\x40", 8));  // 2.5 little-endian
}

TEST_F(VbFile, BinaryAccessWriteKeepsTheContent)
{
    WriteBytes("w.bin", "abcdef");
    // QFile empties a file opened with WriteOnly alone, so write access needs care to keep the old
    // bytes: only positions 3 and 4 may change.
    Open(PathOf("w.bin"), OpenMode::Binary, 1, OpenOptions().Access(OpenAccess::Write));
    PutBytes(1, "XY", 3);
    EXPECT_EQ(ErrorOf([] { GetBytes(1, 1); }), 54);  // opened for writing only
    EXPECT_EQ(ErrorOf([&] { Open(PathOf("w.bin"), OpenMode::Input, 2); }), 55);
    Close(1);
    EXPECT_EQ(ReadBytes("w.bin"), QByteArray("abXYef"));
    Open(PathOf("new.bin"), OpenMode::Binary, 1, OpenOptions().Access(OpenAccess::Write));
    PutBytes(1, "n");
    Close(1);
    EXPECT_EQ(ReadBytes("new.bin"), QByteArray("n"));
}

TEST_F(VbFile, LineInputWorksOnBinaryFiles)
{
    WriteBytes("m.txt", "one\r\ntwo");
    Open(PathOf("m.txt"), OpenMode::Binary, 1);
    EXPECT_EQ(LineInput(1), "one");
    // The bytes must start right after the line end, so anything LineInput read ahead may not be
    // lost.
    EXPECT_EQ(GetBytes(1, 3), QByteArray("two"));
}

TEST_F(VbFile, RandomRecords)
{
    Open(PathOf("r.dat"), OpenMode::Random, 1, OpenOptions().RecordLength(4));
    PutRecord(1, "abcd");
    PutRecord(1, "ef");
    // Record 5 starts at byte offset 16, so the file grows to 20 bytes and leaves records 3 and 4
    // as a gap of zeros.
    PutRecord(1, "wxyz", 5);
    EXPECT_EQ(Lof(1), 20);
    EXPECT_EQ(Loc(1), 5);
    // A record shorter than the record length is read back filled up with zero bytes.
    EXPECT_EQ(GetRecord(1, 2), QByteArray("ef\0\0", 4));
    EXPECT_EQ(GetRecord(1), QByteArray(4, '\0'));  // record 3 was never written
    EXPECT_EQ(GetRecord(1, 5), QByteArray("wxyz"));
    EXPECT_FALSE(Eof(1));
    // Reading record 5, the last, leaves Eof false; only this attempt at record 6 sets it.
    GetRecord(1);
    EXPECT_TRUE(Eof(1));
    EXPECT_EQ(ErrorOf([] { PutRecord(1, "toolong"); }), 59);
    EXPECT_EQ(ErrorOf([] { GetRecord(1, 0); }), 63);
}

TEST_F(VbFile, BackslashesAndCaseInPaths)
{
    QDir(dir_.path()).mkdir("Sub");
    WriteBytes("Sub/Data.TXT", "x\r\n");
    // Only the part below the temporary folder differs in case, so the name must be matched
    // against the real entries even where the file system tells cases apart.
    const QString written = dir_.path() + "\\sub\\data.txt";
    Open(written, OpenMode::Input, 1);
    EXPECT_EQ(LineInput(1), "x");
}
