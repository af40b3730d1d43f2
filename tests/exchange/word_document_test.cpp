/*
 * Types tagged text into a Qt text document and reads it back block by block, as runs of equal
 * format, to compare with what the tags should give. The tests then save the document as ODF and
 * pass it on to an office program for conversion. That program is played by lambdas put into the
 * office hooks, so a test can see the arguments and decide the outcome. The fixture supplies the
 * record database, the English texts and a list of reported events, and takes the hooks out again
 * after each test.
 */
#include "exchange/word_document.h"

#include "engine/record_db_fixture.h"
#include "engine/records/stored_files.h"
#include "exchange/text_output_write.h"
#include "startup/event_report.h"
#include "startup/program_folders.h"
#include "support/english_texts.h"
#include "support/full_disk.h"
#include "support/fuzz_run.h"
#include "support/param_pairs.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace {

// A run of typed text and its format.
struct TextRun {
    // The defaults are the format expected of untagged text, so an expected run names just what
    // its tags change.
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    double size = 12;
    QString font = "Times New Roman";
    bool operator==(const TextRun&) const = default;
};
// Lets GoogleTest print a run in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TextRun& r)
{
    return os << '"' << r.text.toStdString() << "\" b" << r.bold << " i" << r.italic << " u" << r.underline
              << " s" << r.strike << ' ' << r.size << ' ' << r.font.toStdString();
}

// The document's blocks, each as its runs.
std::vector<std::vector<TextRun>> Runs(QTextDocument& doc)
{
    std::vector<std::vector<TextRun>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Added before the fragments are visited, so a block without text still shows up as an
        // empty list and the block count stays right.
        out.emplace_back();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            const QStringList fonts = c.fontFamilies().toStringList();
            // The weight must be exactly Bold to count as bold. A format without a font family
            // gives an empty name through value(0), which then fails the comparison instead of
            // reading past the list.
            out.back().push_back({f.text(), c.fontWeight() == QFont::Bold, c.fontItalic(), c.fontUnderline(),
                                  c.fontStrikeOut(), c.fontPointSize(), fonts.value(0)});
        }
    }
    return out;
}

// Builds an expected run from the defaults; the optional callback changes single fields, so plain
// text needs none.
TextRun R(const char* text, std::function<void(TextRun&)> set = nullptr)
{
    TextRun r;
    r.text = QString::fromUtf8(text);
    if (set)
        set(r);
    return r;
}

class WordDocumentTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        // The hook holds a pointer to this fixture and stores lines as "kind: text", the form the
        // tests filter by.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
    }
    void TearDown() override
    {
        // The installed hooks refer to locals of the finished test and to this fixture, so they
        // must go before the fixture does.
        ResetOfficeHooks();
        ResetEventReport();
        RecordDbTest::TearDown();
    }
    // The result is compared with nothing but the typed text, so this relies on GetWordApp(true)
    // giving a document that starts empty.
    std::vector<std::vector<TextRun>> Typed(const QString& text)
    {
        const auto doc = GetWordApp(true);
        TypeTaggedText(*doc, text);
        return Runs(doc->Document());
    }
    QStringList events_;
};

TEST_F(WordDocumentTest, TagsSetTheFormatOfWhatFollows)
{
    using Blocks = std::vector<std::vector<TextRun>>;
    struct Case {
        const char* text;
        Blocks want;
    };
    // Neighbouring text of equal format comes back as one fragment, hence the single runs "ab" and
    // "yz". In the nested sizes, 30 remembers 20, the first closing tag goes back to 20, and the
    // second finds nothing older, so z does not return to 12.
    const std::vector<Case> cases = {
        {"plain text", {{R("plain text")}}},
        {"<B>bold</B> rest", {{R("bold", [](TextRun& r) { r.bold = true; }), R(" rest")}}},
        {"<I>i</I><U>u</U><STRIKE>s</STRIKE>",
         {{R("i", [](TextRun& r) { r.italic = true; }), R("u", [](TextRun& r) { r.underline = true; }),
           R("s", [](TextRun& r) { r.strike = true; })}}},
        {"<SIZE=20>big</SIZE> after", {{R("big", [](TextRun& r) { r.size = 20; }), R(" after")}}},
        // One remembered level: y and what follows stay at 20.
        {"<SIZE=20><SIZE=30>x</SIZE>y</SIZE>z",
         {{R("x", [](TextRun& r) { r.size = 30; }), R("yz", [](TextRun& r) { r.size = 20; })}}},
        {"<SIZE=10.5>a", {{R("a", [](TextRun& r) { r.size = 10.5; })}}},
        {"<SIZE=99999999>huge<SIZE=junk>", {{R("huge")}}},  // sizes no word processor takes are ignored
        {"<FONT=Nowhere Sans>a</FONT>b", {{R("a", [](TextRun& r) { r.font = "Nowhere Sans"; }), R("b")}}},
        {"one<P>two</P>", {{R("one")}, {R("two")}}},
        {"a</PAGEBREAK>b", {{R("ab")}}},
        {"<b>not a tag</b>", {{R("<b>not a tag</b>")}}},  // tags are matched with their case
        {"before <SIZE=14 and no end", {{R("before <SIZE=14 and no end")}}},
        {"<B><B>x</B>", {{R("x", [](TextRun& r) { r.bold = true; })}}},
        {"<>< B>", {{R("<>< B>")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Typed(QString::fromUtf8(c.text)), c.want);
    }
}

TEST_F(WordDocumentTest, APageBreakStartsABlockOnANewPage)
{
    const auto doc = GetWordApp(true);
    TypeTaggedText(*doc, "one<PAGEBREAK>two");
    QTextBlock second = doc->Document().begin().next();
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(second.text(), "two");
    // The policy is a set of flags, so the bit is tested rather than the whole value.
    EXPECT_TRUE(second.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST_F(WordDocumentTest, AStoredPictureIsPlacedInLineAndANonFileTagVanishes)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString source = dir_.filePath("dot.png");
    ASSERT_TRUE(image.save(source));
    int32_t id = 0;
    // The id is read again below to build the tag, so the file must be stored before the text is
    // typed.
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, source, id, false));
    const auto doc = GetWordApp(true);
    // The second tag carries id 999, under which this test stores nothing; it must leave neither a
    // picture nor its own text.
    TypeTaggedText(*doc, "a<FILE=" + SetFileRecordInfo(source, id) +
                             ">b<FILE=" + SetFileRecordInfo(source, 999) + ">c");
    // Fragments: "a", the picture, "bc".
    const QTextBlock b = doc->Document().begin();
    int pictures = 0;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            ++pictures;
    EXPECT_EQ(pictures, 1);
    // Qt represents an inline picture by an object replacement character in the block's text;
    // without removing it the text would not equal "abc".
    EXPECT_EQ(b.text().remove(QChar::ObjectReplacementCharacter), "abc");
}

TEST_F(WordDocumentTest, DocumentsAreSavedAsOdf)
{
    const auto doc = GetWordApp(true);
    TypeTaggedText(*doc, "<B>Hello</B><P>world");
    const QString path = dir_.filePath("a.odt");
    ASSERT_TRUE(doc->SaveOdt(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // An ODF file is a zip archive, which begins with "PK". Its media type entry is stored
    // uncompressed, so it can be found in the raw bytes.
    EXPECT_TRUE(bytes.startsWith("PK"));
    EXPECT_TRUE(bytes.contains("application/vnd.oasis.opendocument.text"));
}

// A disk that fills up while the document is written: it is not taken for saved, and no
// short document is left.
TEST_F(WordDocumentTest, ADocumentThatCannotBeWrittenWholeIsNotSaved)
{
    const auto doc = GetWordApp(true);
    TypeTaggedText(*doc, "<B>Hello</B><P>world");
    const QString path = dir_.filePath("a.odt");
    {
        // The inner scope ends the full disk before the later checks, so the last save meets a
        // working disk again.
        testfiles::FullDisk full;
        EXPECT_FALSE(doc->SaveOdt(path));
    }
    EXPECT_FALSE(QFile::exists(path));
    // On Linux this device refuses each write for lack of space. The failed save must not remove
    // it while clearing away a partial document.
    if (QFile::exists("/dev/full")) {
        EXPECT_FALSE(doc->SaveOdt("/dev/full"));
        EXPECT_TRUE(QFile::exists("/dev/full"));
    }
    // A failed save must leave the document usable: the same object is saved again without
    // retyping.
    EXPECT_TRUE(doc->SaveOdt(path));
}

TEST_F(WordDocumentTest, WithoutLibreOfficeDocFilesAndReadingSaySoAndMakeNothing)
{
    // Starts from a copy of the current hooks, so those not replaced here keep working.
    OfficeHooks h = OfficeCalls();
    h.FindOffice = [] { return QString(); };
    int runs = 0;
    // Would report success if it were called, so the missing files and the count of 0 show that no
    // program was started.
    h.Run = [&runs](const QString&, const QStringList&, int) { return ++runs > 0; };
    InstallOfficeHooks(h);
    const auto doc = GetWordApp(true);
    TypeTaggedText(*doc, "x");
    const QString odt = dir_.filePath("x.odt");
    ASSERT_TRUE(doc->SaveOdt(odt));
    EXPECT_FALSE(ConvertToDoc(odt, dir_.filePath("x.doc")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("x.doc")));
    EXPECT_EQ(ReadWordDocumentText(odt), "");
    EXPECT_EQ(runs, 0);
    // Two errors are expected, one from the conversion and one from the reading.
    EXPECT_EQ(events_.filter("error: " + GetText(7601, 0)).size(), 2) << events_.join('\n').toStdString();
}

TEST_F(WordDocumentTest, LibreOfficeGetsAnArgumentListAndItsOwnProfile)
{
    OfficeHooks h = OfficeCalls();
    h.FindOffice = [] { return QStringLiteral("/opt/office/soffice"); };
    QStringList given;
    int timeout = 0;
    h.Run = [&](const QString& program, const QStringList& args, int ms) {
        given = QStringList{program} + args;
        timeout = ms;
        // Play the converter: the text of the document with a manual line break.
        const QString out = args[args.indexOf("--outdir") + 1];
        QFile f(out + "/x.txt");
        f.open(QIODevice::WriteOnly);
        // The hex escape ends at the t, which is no hex digit, so the byte is 0x0B, a vertical
        // tab. It and the plain newline must both come back as a carriage return and line feed.
        f.write("one\x0btwo\nthree");
        return true;
    };
    InstallOfficeHooks(h);
    const QString odt = dir_.filePath("x.odt");
    QFile(odt).open(QIODevice::WriteOnly);
    EXPECT_EQ(ReadWordDocumentText(odt), "one\r\ntwo\r\nthree");
    // Stops the test here if the list is too short for the indexed checks below.
    ASSERT_GE(given.size(), 8);
    EXPECT_EQ(given[0], "/opt/office/soffice");
    // With a profile of its own, LibreOffice can run beside an instance the user already has open.
    EXPECT_TRUE(given[1].startsWith("-env:UserInstallation=file://"));
    EXPECT_TRUE(given.contains("--headless"));
    EXPECT_TRUE(given.contains("--norestore"));
    // Were the option missing, indexOf would give -1 and the index 0, the program path, so the
    // comparison would fail.
    EXPECT_EQ(given[given.indexOf("--convert-to") + 1], "txt:Text");
    EXPECT_EQ(given.last(), odt);
    EXPECT_EQ(timeout, kOfficeTimeoutMs);
    for (const QString& a : given)
        EXPECT_FALSE(a.startsWith("macro:"));
}

// The converted document replaces the old one only once it is whole: on another disk it is
// copied, and a disk that fills up during the copy leaves the old document as it was.
TEST_F(WordDocumentTest, AnOldDocIsReplacedOnlyByAWholeNewOne)
{
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/zym_doc_XXXXXX"));
    struct stat here {
    }, there{};
    // Equal device numbers mean one file system, where a rename would do and the copy would not be
    // tested.
    if (!otherDisk.isValid() || stat(QFile::encodeName(GetTempFolder()).constData(), &here) != 0 ||
        stat(QFile::encodeName(otherDisk.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system beside the temp folder";
    // Optional, so that the converter hook can start the full disk in the middle of ConvertToDoc
    // and the loop can end it.
    std::optional<testfiles::FullDisk> full;
    bool fillUp = false;
    OfficeHooks h = OfficeCalls();
    h.FindOffice = [] { return QStringLiteral("/opt/office/soffice"); };
    h.Run = [&](const QString&, const QStringList& args, int) {
        QFile f(args[args.indexOf("--outdir") + 1] + "/x.doc");
        const bool made = f.open(QIODevice::WriteOnly) && f.write("the new document") > 0;
        // Closed before the disk fills up, so the converter's own output is whole and just the
        // step after it can fail.
        f.close();
        if (fillUp)
            full.emplace();
        return made;
    };
    InstallOfficeHooks(h);
    const QString odt = dir_.filePath("x.odt");
    QFile(odt).open(QIODevice::WriteOnly);
    // On the same disk a rename needs no room for the data, so even a full disk ends with the new
    // document. On the other disk the data must be copied, which fails when full, and the old
    // document has to survive.
    struct Case {
        const char* what;
        QString folder;
        bool fillUp;
        bool converted;
        QByteArray left;
    } const cases[] = {
        {"same disk", dir_.path(), false, true, "the new document"},
        {"same disk, full", dir_.path(), true, true, "the new document"},
        {"other disk", otherDisk.path(), false, true, "the new document"},
        {"other disk, full", otherDisk.path(), true, false, "the old document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.folder + "/x.doc";
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old document");
        }
        fillUp = c.fillUp;
        const bool converted = ConvertToDoc(odt, target);
        // The disk must work again before the next case writes its old document.
        full.reset();
        EXPECT_EQ(converted, c.converted);
        QFile left(target);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), c.left);
        // The pattern and the hidden files in the listing would reveal a partial copy left beside
        // the target.
        EXPECT_EQ(QDir(c.folder).entryList({"x.doc*"}, QDir::Files | QDir::Hidden), QStringList{"x.doc"});
        EXPECT_FALSE(QFile::exists(GetTempFolder() + "office/out/x.doc"));
    }
}

// The fuzz target is named by a macro at build time; without it the test counts as skipped, not as
// passed.
TEST(TaggedTextFuzzing, DamagedInputNeverCrashesTheTyping)
{
#ifndef ZYM_TAGGED_TEXT_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_TAGGED_TEXT_FUZZER), QStringLiteral("tagged-text-fuzz"), 4,
                          QStringLiteral(ZYM_TAGGED_TEXT_SEEDS));
#endif
}

}  // namespace
