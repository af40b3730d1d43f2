/*
 * Writes records through WriteOutputFiles and checks the bytes, the file names and the side
 * effects that result. The fixture declares one form with a single field and swaps the hooks for
 * opening, clipboard, beep, progress and event lines for lambdas that note what they are handed. A
 * test fills tpl_.Areas with head, record and tail text, then calls Write, which rebuilds the
 * records and settings and hands them over with an output kind. The notes pile up over several
 * Write calls of one test, so a test that compares them whole clears them in between or counts on.
 */
#include "exchange/text_output_write.h"
#include "formula/formula_test_host.h"

#include "engine/record_db_fixture.h"
#include "actions/action_context.h"
#include "data/output_template.h"
#include "exchange/word_document.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "support/english_texts.h"
#include "support/full_disk.h"
#include "support/param_pairs.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kName = 1;

class TextOutputWriteTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the form below is added to the model as that set-up leaves it.
        RecordDbTest::SetUp();
        // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(LoadEnglishTexts());
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = kForm;
        ElementDef el;
        el.ID = kName;
        el.Name = QStringLiteral("Name");
        el.Kind = 2;
        el.Params = Pars({{"ttype", "0"}});
        form.Elements.push_back(el);
        // A separate number that push_back does not raise, so it has to be kept in step by hand.
        form.ElementCount = 1;
        // Filling is a hook too: with this one in place, [Name] in an area is replaced by the
        // value of the record being written.
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        // Starts from a copy of the current calls, so hooks not replaced below keep what they had.
        TextOutputHooks h = TextOutputCalls();
        h.OpenDocument = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        h.SetClipboardText = [this](const QString& text) { clipboard_ = text; };
        h.Beep = [this] { ++beeps_; };
        InstallTextOutputHooks(h);
        StartupHooks s = StartupCalls();
        s.ShowProgress = [this](const QString& value, const QString&, bool) { progress_ << value; };
        InstallStartupHooks(s);
        // The kind is put in front, so a test can tell "warning: ..." from "error: ..." by the
        // start of the line.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
        // The trailing slash lets tests append a bare file name. A subfolder of its own keeps
        // Files() down to what the output itself made.
        out_ = dir_.filePath(QStringLiteral("out")) + u'/';
        QDir().mkpath(out_);
    }
    void TearDown() override
    {
        // The event and progress lambdas hold this, so they must be gone before the fixture is
        // destroyed.
        ResetEventReport();
        ResetStartupHooks();
        // One test switches the code page to UTF-8; without the reset the next test would expect
        // the wrong bytes.
        vb::ResetCodePageState();
        RecordDbTest::TearDown();
    }

    static RecordData Record(const QString& name, int32_t id)
    {
        RecordData r;
        r.ID = id;
        r.FormID = kForm;
        r.RootID = 4;
        PutFieldData(r, kName, name, -1);
        return r;
    }
    // Runs one output. The areas are left as the caller set them, so tpl_.Areas has to be filled
    // first. Record IDs count from 100: {"Ann", "Bob"} gives 100 and 101.
    void Write(const QString& path, std::vector<QString> names, int16_t kind,
               const QString& settings = "noopen=1;", bool testMode = false)
    {
        records_.clear();
        for (size_t i = 0; i < names.size(); ++i)
            records_.push_back(Record(names[i], static_cast<int32_t>(100 + i)));
        tpl_.Kind = kind;
        // Starts from empty settings, so no option of an earlier Write in the same test carries
        // over. The output may itself change tpl_.Settings, which tests can read afterwards.
        tpl_.Settings = Pars({});
        // Cuts each pair at its first equals sign: "noopen=1;ext=html;" sets noopen to 1 and ext
        // to html, and the empty part after the last semicolon is skipped. A value may itself hold
        // equals signs.
        for (const QString& pair : settings.split(u';', Qt::SkipEmptyParts))
            SetPar(tpl_.Settings, pair.section(u'=', 0, 0), pair.section(u'=', 1));
        const ActionContext context;
        WriteOutputFiles(path, records_, static_cast<int32_t>(records_.size()), tpl_, &context, testMode);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that is absent apart from one that is there but empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList Files() const { return QDir(out_).entryList(QDir::Files, QDir::Name); }

    QString out_;
    TextOutTemplate tpl_;
    std::vector<RecordData> records_;
    QStringList opened_, progress_, events_;
    QString clipboard_;
    int beeps_ = 0;
};

TEST_F(TextOutputWriteTest, OneFileHoldsHeadRecordsAndTailEachWithALineEnd)
{
    // Kind 0 puts the lot into one file: the head once, the middle area for each record in turn,
    // then the tail, each piece closed with CR LF.
    tpl_.Areas = {"<ul>", "<li>[Name]</li>", "</ul>"};
    Write(out_ + "list.html", {"Ann", "Bob", "Cy"}, 0, "noopen=0;");
    EXPECT_EQ(Read(out_ + "list.html"), "<ul>\r\n<li>Ann</li>\r\n<li>Bob</li>\r\n<li>Cy</li>\r\n</ul>\r\n");
    EXPECT_EQ(opened_, QStringList{out_ + "list.html"});
    EXPECT_EQ(OutputRecordSet().Count, 0);  // reset after the output
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_EQ(progress_.front(), "0");
    EXPECT_EQ(progress_.back(), "200");

    // opened_ still holds the first run's path, so without this the check for noopen=1 would fail.
    opened_.clear();
    Write(out_ + "list.html", {"Ann"}, 0, "noopen=1;");
    EXPECT_TRUE(opened_.isEmpty());
}

// A disk that fills up while the output is written: the file left short is not opened as if
// it were whole, and the user reads that it could not be written.
TEST_F(TextOutputWriteTest, AFileThatCannotBeWrittenWholeIsNotOpened)
{
    // On Linux this device can be opened, but writes to it fail for lack of space. The failure
    // therefore shows up while writing or flushing, not on opening, which is the case wanted here.
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    tpl_.Areas = {"<ul>", "<li>[Name]</li>", "</ul>"};
    Write(full, {"Ann", "Bob"}, 0, "noopen=0;");
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(u' ').toStdString();
    ASSERT_EQ(events_.size(), 1) << events_.join(u'\n').toStdString();
    EXPECT_TRUE(events_[0].startsWith("warning: ")) << events_[0].toStdString();
    EXPECT_TRUE(events_[0].contains(full)) << events_[0].toStdString();
    // The progress reaches its end value even after a failed write, so the display is not left
    // standing halfway.
    EXPECT_EQ(progress_.back(), "200");
    // A file written whole is opened as before.
    events_.clear();
    Write(out_ + "list.html", {"Ann"}, 0, "noopen=0;");
    EXPECT_EQ(opened_, QStringList{out_ + "list.html"});
    EXPECT_TRUE(events_.isEmpty());
}

// The one document of an output, written on a disk that fills up, is not opened in the word
// processor as if it were whole: the user reads that it could not be written.
TEST_F(TextOutputWriteTest, ADocumentThatCannotBeWrittenWholeIsNotOpened)
{
    tpl_.Areas = {"Members:", "[Name]", "."};
    {
        // The block bounds the full disk: when the object goes out of scope there is room again
        // for the second Write.
        testfiles::FullDisk full;
        Write(out_ + "members.odt", {"Ann", "Bob"}, 4);
    }
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(u' ').toStdString();
    ASSERT_EQ(events_.size(), 1) << events_.join(u'\n').toStdString();
    // A document that fails is reported as an error, while the plain file of the test before gives
    // a warning.
    EXPECT_TRUE(events_[0].startsWith("error: ")) << events_[0].toStdString();
    // With room again it is opened.
    events_.clear();
    Write(out_ + "members.odt", {"Ann"}, 4);
    // Write was called with its default noopen=1, and the document is opened all the same: this
    // kind does not heed that setting.
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_TRUE(events_.isEmpty()) << events_.join(u'\n').toStdString();
}

// A document per record on a disk that fills up: the document that could not be written is
// named, and nothing is converted from it.
TEST_F(TextOutputWriteTest, ADocumentPerRecordThatCannotBeWrittenIsNamedAndNotConverted)
{
    OfficeHooks h = OfficeCalls();
    h.FindOffice = [] { return QStringLiteral("/opt/office/soffice"); };
    int runs = 0;
    // Plays the converter: a document of a few bytes from whatever it was given.
    h.Run = [&runs](const QString&, const QStringList& args, int) {
        ++runs;
        // Works out the result's name as a converter would, from the folder after "--outdir" and
        // the last argument: an input record1.odt gives record1.doc in that folder.
        QFile made(args[args.indexOf("--outdir") + 1] + u'/' + QFileInfo(args.back()).completeBaseName() +
                   ".doc");
        return made.open(QIODevice::WriteOnly) && made.write("doc") == 3;
    };
    InstallOfficeHooks(h);
    tpl_.Areas = {"", "[Name]", ""};
    {
        testfiles::FullDisk full;
        Write(out_ + "member", {"Ann"}, 5);
    }
    // Reset ahead of the checks: h.Run refers to the local runs, and a failing ASSERT below would
    // leave the function at once with the hook still installed.
    ResetOfficeHooks();
    EXPECT_EQ(runs, 0);
    // Neither a cut-off .odt nor a .doc may stay behind in the folder.
    EXPECT_EQ(Files(), QStringList());
    ASSERT_EQ(events_.size(), 1) << events_.join(u'\n').toStdString();
    EXPECT_TRUE(events_[0].startsWith("error: ") && events_[0].contains("record1.odt"))
        << events_[0].toStdString();
}

TEST_F(TextOutputWriteTest, NoRecordsWritesHeadAndTailForABlankRecord)
{
    // With no records the head and tail are filled from a blank record, so "head [Name]" becomes
    // "head " with its space kept, and the record area is not written.
    tpl_.Areas = {"head [Name]", "rec", "tail"};
    Write(out_ + "none.txt", {}, 2);
    EXPECT_EQ(Read(out_ + "none.txt"), "head \r\ntail\r\n");
}

TEST_F(TextOutputWriteTest, KindsOtherThanHtmlLoseTheHtmlSettings)
{
    tpl_.Areas = {"", "[Name]", ""};
    Write(out_ + "a.txt", {"x"}, 2, "noopen=1;htmlrep=1;brreturn=1;");
    // The output removes the settings from the template it was handed, so they are read back from
    // tpl_ itself. Kind 2 loses both; kind 0 below keeps htmlrep.
    EXPECT_EQ(GetPar(tpl_.Settings, "htmlrep"), "");
    EXPECT_EQ(GetPar(tpl_.Settings, "brreturn"), "");
    Write(out_ + "a.html", {"x"}, 0, "noopen=1;htmlrep=1;");
    EXPECT_EQ(GetPar(tpl_.Settings, "htmlrep"), "1");
}

TEST_F(TextOutputWriteTest, FilePerRecordNumbersTheFilesBesideTheIndexPage)
{
    // Kind 1 writes a file for each record, rec1 and rec2 with the ending from ext, and uses the
    // given path for a page of links. That page is what gets opened, not the record files.
    tpl_.Areas = {"<p>[Name]</p>"};
    Write(out_ + "list.html", {"Ann", "Bob"}, 1, "noopen=0;ext=html;");
    EXPECT_EQ(Files(), QStringList({"list.html", "rec1.html", "rec2.html"}));
    EXPECT_EQ(Read(out_ + "rec2.html"), "<p>Bob</p>\r\n");
    EXPECT_EQ(Read(out_ + "list.html"), "<H2>2 File(s) Created:</H2>\r\n"
                                        "<a href=\"rec1.html\" target=_blank>rec1</a><br>\r\n"
                                        "<a href=\"rec2.html\" target=_blank>rec2</a><br>\r\n");
    EXPECT_EQ(opened_, QStringList{out_ + "list.html"});
}

TEST_F(TextOutputWriteTest, TextFilesPerRecordStillGetAnHtmlIndexPage)
{
    tpl_.Areas = {"[Name]"};
    // The index page is HTML even for text output, so the path list.txt yields list.html, while
    // the record files take their ending from ext.
    Write(out_ + "list.txt", {"Ann", "Bob"}, 3, "noopen=1;ext=txt;");
    EXPECT_EQ(Files(), QStringList({"list.html", "rec1.txt", "rec2.txt"}));
}

// Values filled into per-record names: each gives a file inside the folder, none collides
// with another or with the index page, and the index page's links are escaped.
TEST_F(TextOutputWriteTest, RecordValuesInFileNamesStayInTheFolder)
{
    tpl_.Areas = {"[Name]"};
    // Longer than the file name limit, so the name has to be cut.
    const QString longName(300, u'n');
    struct Case {
        QString value;
        QString file;
    };
    // The order counts, since a taken name gets the next free number: the first "plain" gives
    // plain.html, the later ones plain_2 and plain_3. Slashes, backslashes and control characters
    // turn into underscores, so "a/b\c" becomes a_b_c. The long name is cut so that the five
    // characters of ".html" still fit within kMaxFileNameChars.
    const std::vector<Case> cases = {
        {"plain", "plain.html"},
        {"../../evil", "__evil.html"},
        {"a/b\\c", "a_b_c.html"},
        {"tab\there\r\n", "tab_here__.html"},
        {"plain", "plain_2.html"},  // a second record of the same name
        {"plain", "plain_3.html"},
        {"index", "index_2.html"},  // never the index page
        {"R&D <x> \"q\" 'a' #1", "R&D <x> \"q\" 'a' #1.html"},
        {longName, QString(kMaxFileNameChars - 5, u'n') + ".html"},
    };
    std::vector<QString> values;
    for (const Case& c : cases)
        values.push_back(c.value);
    values.push_back("..");  // nothing usable left: left out with a warning
    Write(out_ + "[Name].html", values, 1);
    QStringList want{"index.html"};
    for (const Case& c : cases)
        want << c.file;
    // Files() lists by name, while the cases stand in record order.
    want.sort();
    EXPECT_EQ(Files(), want);
    EXPECT_TRUE(QDir(dir_.path()).entryList({"evil*"}, QDir::Files).isEmpty());
    const QString index = QString::fromLatin1(Read(out_ + "index.html"));
    // The same name is escaped in two ways: percent-encoded in the link, where & is %26, and with
    // HTML entities in the visible text, where it is &amp;.
    EXPECT_TRUE(index.contains("<a href=\"R%26D%20%3Cx%3E%20%22q%22%20%27a%27%20%231.html\" target=_blank>"
                               "R&amp;D &lt;x&gt; &quot;q&quot; &#39;a&#39; #1</a><br>"))
        << index.toStdString();
    EXPECT_TRUE(index.startsWith("<H2>10 File(s) Created:</H2>"));
    EXPECT_EQ(events_.filter("no usable file name").size(), 1) << events_.join('\n').toStdString();
}

TEST_F(TextOutputWriteTest, CharactersOutsideTheCodePageAreReferencedInHtmlAndQuestionedInText)
{
    tpl_.Areas = {"", "[Name]", ""};
    Write(out_ + "a.html", {"Caf\u00e9 \u20ac \u0436\u0436 \U0001F600"}, 0);
    // Characters the code page has keep their single byte: é is E9 and € is 80. The others become
    // decimal references, U+0436 as 1078. The emoji is two UTF-16 units in the QString but must
    // give one reference, 128512. The empty head and tail still write their line ends.
    EXPECT_EQ(Read(out_ + "a.html"), "\r\nCaf\xe9 \x80 &#1078;&#1078; &#128512;\r\n\r\n");
    // One event for the file, although three characters in it fell outside the code page.
    EXPECT_EQ(events_.filter("code page").size(), 1);
    EXPECT_TRUE(events_.filter("code page").front().contains(out_ + "a.html"));
    Write(out_ + "a.txt", {"\u0436 ok"}, 2);
    EXPECT_EQ(Read(out_ + "a.txt"), "\r\n? ok\r\n\r\n");
    EXPECT_EQ(events_.filter("code page").size(), 2);
    ASSERT_TRUE(vb::SetAnsiCodePage("UTF-8"));
    Write(out_ + "b.txt", {"\u0436"}, 2);
    EXPECT_EQ(Read(out_ + "b.txt"), "\r\n\xd0\xb6\r\n\r\n");
    // UTF-8 can hold the letter, as the bytes D0 B6, so no third event is added.
    EXPECT_EQ(events_.filter("code page").size(), 2);
}

TEST_F(TextOutputWriteTest, AnUnwritableTargetEndsTheOutputQuietly)
{
    tpl_.Areas = {"h", "[Name]", "t"};
    // The folder does not exist, so the target cannot be opened. Both the single file and the
    // index page of kind 1 must end without opening anything, although noopen=0 asks for it, and
    // must still reset the record set.
    Write(out_ + "missing/folder/a.html", {"x"}, 0, "noopen=0;");
    Write(out_ + "missing/list.html", {"x"}, 1, "noopen=0;");
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(OutputRecordSet().Count, 0);
}

TEST_F(TextOutputWriteTest, TheClipboardGetsTheJoinedTextAndABeepOrAMessageInTestMode)
{
    tpl_.Areas = {"<", "[Name],", ">"};
    Write(out_ + "x", {"a", "b"}, 6);
    // Kind 6 joins the pieces with no line ends: "<", "a,", "b," and ">" give "<a,b,>". The path
    // is not used, as the empty folder at the end shows.
    EXPECT_EQ(clipboard_, "<a,b,>");
    EXPECT_EQ(beeps_, 1);
    EXPECT_TRUE(messages_.isEmpty());
    Write(out_ + "x", {"a"}, 6, "", true);
    // Still 1 from the first run: in test mode a message takes the place of the beep.
    EXPECT_EQ(beeps_, 1);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(GetText(1760, 0)));
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
