// The study documents' descriptions as read from "info.txt": the fields, their defaults, the
// limits, paths that leave the document's folder, and bytes that are no text at all.
#include "startup/study_docs.h"

#include "startup_fixture.h"

#include <gtest/gtest.h>

namespace {

// A literal with its NUL bytes, without the closing one.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the closing NUL: "T\0x" has N = 4 and gives 3 bytes. Without the explicit length
    // QByteArray would stop at the first NUL.
    return QByteArray(text, N - 1);
}

// Hands back the document even when reading failed, so a caller that cares has to pass found.
StudyDoc Read(const QByteArray& bytes, bool* found = nullptr)
{
    StudyDoc doc;
    const bool ok = ReadStudyDocInfo(bytes, doc);
    if (found)
        *found = ok;
    return doc;
}

TEST(StudyDocInfo, FieldsAndTheirDefaults)
{
    const StudyDoc doc =
        Read("Tutorial\r\nPDF Video\r\nignored\r\nFirst line\r\n  second  \r\n\r\n"
             "guide.pdf\r\nclip.mp4, The clip\r\nnotes.txt , Notes , Read the notes\r\n\r\nafter.txt\r\n");
    EXPECT_EQ(doc.Title, "Tutorial");
    EXPECT_EQ(doc.Types, (std::vector<QString>{"pdf", "video"}));
    // Each line is followed by one blank. That blank and the two leading ones of the second line
    // make three in the middle, while the two trailing ones shrink to one.
    EXPECT_EQ(doc.Description, "First line   second ");
    ASSERT_EQ(doc.Files.size(), 3u);
    // Only a name: the title is its extension and the button shows the name.
    EXPECT_EQ(doc.FileTitles[0], "pdf");
    EXPECT_EQ(doc.FileCaptions[0], "guide.pdf");
    // A name and a title without a caption: the button shows the name as well.
    EXPECT_EQ(doc.FileTitles[1], "The clip");
    EXPECT_EQ(doc.FileCaptions[1], "clip.mp4");
    EXPECT_EQ(doc.Files[2], "notes.txt");
    EXPECT_EQ(doc.FileCaptions[2], "Read the notes");
}

TEST(StudyDocInfo, LimitsPathsAndDamagedText)
{
    // Eight type words and 30 files, both above the limits of 6 and 17, so the counts show the
    // cut.
    QByteArray many = "Many\na b c d e f g h\n\ndesc\n\n";
    for (int i = 0; i < 30; ++i)
        many += "f" + QByteArray::number(i) + ".txt\n";
    // In the path case four of the five names are dropped: two climb out with "..", one is
    // absolute and one uses a backslash. In the case with NUL bytes "f\0.pdf" is dropped and
    // "ok.pdf" stays.
    const struct {
        const char* what;
        QByteArray bytes;
        bool found;
        size_t types;
        size_t files;
    } cases[] = {
        {"at most six types and 17 files", many, true, 6, 17},
        {"a file outside the folder is skipped",
         "T\npdf\n\nd\n\n../../secret.txt\n/etc/passwd\nsub/../../x\nsub/ok.pdf\n..\\up.txt\n", true, 1, 1},
        {"two blanks give an empty type word", "T\npdf  video\n\nd\n", true, 3, 0},
        {"no line ends", "Only a title", true, 0, 0},
        {"ends before the empty line after the description", "T\ndb\n\nd1\nd2", true, 1, 0},
        {"an empty file has no title", "", false, 0, 0},
        {"NUL bytes and bad UTF-8", Bytes("T\0x\xff\xfe\npdf\n\nd\xc3\n\nf\0.pdf\nok.pdf\n"), true, 1, 1},
        {"a line of 10 MB", QByteArray("T\npdf\n\n") + QByteArray(10 * 1024 * 1024, 'w') + "\n\nf.pdf\n",
         true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool found = false;
        const StudyDoc doc = Read(c.bytes, &found);
        EXPECT_EQ(found, c.found);
        if (!found)
            continue;
        EXPECT_EQ(doc.Types.size(), c.types);
        EXPECT_EQ(doc.Files.size(), c.files);
        // This holds for "Only a title" too, which has no description line at all.
        EXPECT_TRUE(doc.Description.endsWith(' '));
        EXPECT_EQ(doc.Files.size(), doc.FileCaptions.size());
    }
    // The counts above do not say which file survived; this pins that it is the one inside the
    // folder.
    EXPECT_EQ(Read("T\npdf\n\nd\n\nsub/../../x\nsub/ok.pdf\n").Files[0], "sub/ok.pdf");
}

class StudyDocsReading : public StartupFixture {};

TEST_F(StudyDocsReading, FoldersWithoutInfoAndPlainFilesAreSkippedAndAtMost129Read)
{
    const QString docs = prog + QStringLiteral("KRX_QV_ENGINE/docs/");
    QDir().mkpath(docs + QStringLiteral("no-info"));
    WriteFile(docs + QStringLiteral("plain.txt"), "Plain\n");
    // A folder bearing the name "info.txt" exists but cannot be read as a file, so a check for
    // existence alone would not be enough.
    QDir().mkpath(docs + QStringLiteral("info-is-a-folder/info.txt"));
    for (int i = 0; i < 140; ++i) {
        // The number is padded to three digits, so 7 gives "d007/".
        const QString folder = docs + QStringLiteral("d%1/").arg(i, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        WriteFile(folder + QStringLiteral("info.txt"), "Doc " + QByteArray::number(i) + "\npdf\n\nText\n");
    }
    EXPECT_EQ(StudyDocsFolder(), docs);
    const std::vector<StudyDoc> read = ReadStudyDocs(docs);
    ASSERT_EQ(read.size(), 129u);
    // The entries to be skipped begin with "n", "p" and "i", so a first letter of "d" proves that
    // none of them was read. Which 129 of the 140 folders are taken is left open.
    for (const StudyDoc& d : read)
        EXPECT_TRUE(d.Folder.startsWith('d')) << d.Folder.toStdString();
    EXPECT_TRUE(ReadStudyDocs(docs + QStringLiteral("missing/")).empty());
}

}  // namespace
