/*
 * Imports run here from a web address, a text file and a word processor document, and the tests
 * compare the records made, the errors reported and the requests sent. Source writes a parse
 * template, Run hands it to RunImportSource with a fresh context, and Names reads the stored
 * records back. A local page server answers the web requests, while replaced hooks answer the
 * dialogs from answer_ and note each question in asked_. Text clean-up and the check of allowed
 * addresses are tested without a database.
 */
#include "exchange/import_sources.h"

#include "exchange/import_fixture.h"
#include "exchange/parse_templates.h"
#include "exchange/word_document.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "net/web_download.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/page_server.h"

#include <QFile>

namespace {

using pagetest::PageServer;
using pagetest::Reply;

// MakeDatabase creates the form and field under these IDs and Source refers to them, so both have
// to use the same constants.
constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;

TEST(NormalizeLineBreaks, OneKindOfLineBreak)
{
    // LF followed by CR counts as two breaks, a lone LF and then a lone CR, while CR LF counts as
    // one. The bell character is dropped, and the marker [*751*] turns into a line break.
    struct Case {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\ab\a", "ab"},
        {"a[*751*]b", "a\r\nb"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeLineBreaks(QString::fromLatin1(c.text)), QString::fromLatin1(c.normalised))
            << c.text;
}

TEST(PageBodyText, TheInnerHtmlOfTheBody)
{
    // The tag is found in any letter case and with attributes. The body runs to the last closing
    // tag, so an inner one stays in the text. Without an opening tag the whole text is returned,
    // without a closing tag the rest of it, and a closing tag in front of the opening one does not
    // end the body.
    struct Case {
        const char* html;
        const char* body;
    } cases[] = {
        {"<html><head></head><BODY class=\"x\">in <b>it</b></Body></html>", "in <b>it</b>"},
        {"<body>a</body>b</body>", "a</body>b"},
        {"no body at all", "no body at all"},
        {"<body>never closed", "never closed"},
        {"<body", ""},
        {"</body><body>x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageBodyText(QString::fromLatin1(c.html)), QString::fromLatin1(c.body)) << c.html;
}

class ImportSourcesTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The one action the templates here run.
        ASSERT_TRUE(
            LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_readfile,readfile,\"Test\",0\r\n"));
        // Lines of other kinds are left out, so a test can compare events_ with the exact list of
        // errors it expects.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            if (kind == QLatin1String("error"))
                events_ << kind + ": " + text;
        };
        // The hooks in force are copied and three of them replaced, which leaves the rest as they
        // were.
        StartupHooks start = StartupCalls();
        start.ShowProgress = [](const QString&, const QString&, bool) {};
        // An empty answer_ stands for a cancelled dialog: ok becomes false here, and the file
        // dialog below returns "cancel". The prompt or the file filter goes into asked_, so a test
        // can tell which question was shown.
        start.InputText = [this](const QString& prompt, const QString&, bool, bool& ok) {
            asked_ << prompt;
            ok = !answer_.isEmpty();
            return answer_;
        };
        start.AskOpenFile = [this](const QString& filter, const QString&, bool, const QString&) {
            asked_ << filter;
            return answer_.isEmpty() ? QStringLiteral("cancel") : answer_;
        };
        InstallStartupHooks(start);
        // The file action's question is answered once for the database.
        answers_ = {kMsgYes};
        target_ = MakeDatabase(QStringLiteral("sources.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Contact"), {{kName, kElementText, QStringLiteral("Name")}});
        });
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
    }
    void TearDown() override
    {
        // The modules this fixture changed are reset first and the base class cleans up last, the
        // reverse of SetUp.
        ResetWebDownload();
        ResetActionArms();
        ResetEventReport();
        ResetActionCatalogue();
        ImportTest::TearDown();
    }

    // One record per line from the source.
    static QString Source(int type, const QString& url, bool ask = false)
    {
        // The template is one string that InitParseTemplate starts and SetPar adds to, so the
        // initialising call comes first. The field runs from [BEGIN] to [END], which makes the
        // whole line the name: "Ann\nBob" gives the records Ann and Bob.
        QString t;
        InitParseTemplate(t, kForm);
        SetPar(t, QStringLiteral("src_type"), QString::number(type));
        SetPar(t, QStringLiteral("src_url"), url);
        SetPar(t, QStringLiteral("src_ask"), ask ? QStringLiteral("1") : QStringLiteral("0"));
        SetPar(t, QStringLiteral("sep"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(kSingleRootID));
        AddParseField(t, kName, QStringLiteral("[BEGIN]"), QStringLiteral("[END]"));
        return t;
    }
    static QStringList Names()
    {
        // A local root is loaded instead of using Model().RootNow, so the names follow the record
        // list as it is stored, in its own order.
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        QStringList names;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            names << zqGetData(r, kName);
        }
        return names;
    }
    bool Run(QString t)
    {
        // Each run gets its own context, so no variable carries over from one run to the next. A
        // test that needs a variable calls RunImportSource itself.
        ActionContext context;
        return RunImportSource(context, Model().RecordNow, t);
    }

    PageServer server_;
    QStringList events_;
    QStringList asked_;
    QString answer_;
};

TEST_F(ImportSourcesTest, AWebPageBecomesRecords)
{
    server_.Replies["/list"] = Reply("Ann\nBob", "text/plain");
    EXPECT_TRUE(Run(Source(1, server_.Url("/list"))));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    // Exactly one request: the page is not fetched a second time for parsing.
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Method, "GET");
    EXPECT_TRUE(events_.isEmpty()) << events_.join(u'\n').toStdString();
}

TEST_F(ImportSourcesTest, TheAddressGoesOutAsItIsWritten)
{
    // Never encoded a second time: an encoded "&" stays one, a bare "&" stays a separator.
    server_.Replies["/find?q=a%26b&x=1"] = Reply("Ann", "text/plain");
    EXPECT_TRUE(Run(Source(1, server_.Url("/find?q=a%26b&x=1"))));
    ASSERT_EQ(server_.Requests.size(), 1u);
    // Encoding the address again would turn "%26" into "%2526", and the server would have no reply
    // under that path.
    EXPECT_EQ(server_.Requests[0].Path, "/find?q=a%26b&x=1");
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Ann")});
}

TEST_F(ImportSourcesTest, AFilledValueInTheAddressStaysOneComponent)
{
    // The filled value is encoded as it goes in: "&" becomes %26, "=" becomes %3D and "#" becomes
    // %23. Otherwise x=1 would arrive as a parameter of its own and "#top" would be cut off as a
    // fragment. The "&" before n=1 belongs to the template and still separates.
    server_.Replies["/find?q=Ann%26x%3D1%23top&n=1"] = Reply("Ann", "text/plain");
    ActionContext context;
    SetVariable(context, QStringLiteral("who"), QStringLiteral("Ann&x=1#top"));
    QString t = Source(1, server_.Url("/find?q=[$who]&n=1"));
    EXPECT_TRUE(RunImportSource(context, Model().RecordNow, t));
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Path, "/find?q=Ann%26x%3D1%23top&n=1");
}

TEST_F(ImportSourcesTest, APostSendsTheFormDataAloneWithItsContentType)
{
    server_.Replies["/form"] = Reply("<html><body>Ann</body></html>");
    vb::SetAnsiCodePage(QStringLiteral("windows-1252"));
    // The browser of the windows tier stands in as a plain fetch of what it is handed, the
    // body of the page its answer.
    ImportWindowCalls().FetchRenderedPage = [](const QString& address, const QByteArray* body,
                                               const WebTextLimits& limits,
                                               const std::function<void(int)>& waiting) {
        RenderedPage page;
        page.Page = FetchWebText(address, body, limits, waiting);
        page.Page.Text = PageBodyText(page.Page.Text);
        return page;
    };
    // The second argument chooses the rendered page, which here comes back reduced to the text of
    // its body. Form data turns that request into a POST.
    EXPECT_EQ(HttpImportRequest(server_.Url("/form"), true, QStringLiteral("name=J\u00fcrg&x=1")),
              QStringLiteral("Ann"));
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Method, "POST");
    EXPECT_EQ(server_.Requests[0].Body, QByteArray("name=J\xfcrg&x=1"));
    EXPECT_EQ(server_.Requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // Without form data: a plain GET, no content type.
    EXPECT_EQ(HttpImportRequest(server_.Url("/form"), true, QString()), QStringLiteral("Ann"));
    ASSERT_EQ(server_.Requests.size(), 2u);
    EXPECT_EQ(server_.Requests[1].Method, "GET");
    EXPECT_EQ(server_.Requests[1].Header("Content-Type"), QByteArray());
    EXPECT_EQ(server_.Requests[1].Body, QByteArray());
    // The GET of the import returns the answer as sent.
    EXPECT_EQ(HttpImportRequest(server_.Url("/form"), false, QString()),
              QStringLiteral("<html><body>Ann</body></html>"));
}

TEST_F(ImportSourcesTest, AHostileServerEndsWithOneEventAndNothingImported)
{
    // Tight limits keep the test short: the silent page gives up after 300 ms and the endless body
    // is cut off at 100000 bytes.
    WebDownload().TextLimits.TimeoutMs = 300;
    WebDownload().TextLimits.MaxBytes = 100000;
    // The event for a refused redirect names the address that was asked for, not the target the
    // server sent back.
    server_.Replies["/away"] = pagetest::Redirect("file:///etc/passwd");
    server_.Replies["/ftp"] = pagetest::Redirect("ftp://127.0.0.1/x");
    struct Case {
        const char* what;
        QString address;
        QString event;
    };
    // The entries of text 3706 tell the failures apart: 0 for the scheme, 1 for a missing page, 2
    // for a body over the limit and 3 for a refused redirect. The timeout has a wording of its
    // own.
    const std::vector<Case> cases = {
        {"a page that never answers", server_.Url("/silent"),
         QStringLiteral("error: Import HTML Request Timeout: ") + server_.Url("/silent")},
        {"an endless body", server_.Url("/endless"),
         QStringLiteral("error: ") + ReplaceStar(GetText(3706, 2), server_.Url("/endless"))},
        {"a redirect to a file", server_.Url("/away"),
         QStringLiteral("error: ") + ReplaceStar(GetText(3706, 3), server_.Url("/away"))},
        {"a redirect to ftp", server_.Url("/ftp"),
         QStringLiteral("error: ") + ReplaceStar(GetText(3706, 3), server_.Url("/ftp"))},
        {"a missing page", server_.Url("/nothing"),
         QStringLiteral("error: ") + ReplaceStar(GetText(3706, 1), server_.Url("/nothing"))},
        {"another scheme", QStringLiteral("file:///etc/passwd"),
         QStringLiteral("error: ") + ReplaceStar(GetText(3706, 0), QStringLiteral("file:///etc/passwd"))},
    };
    for (const Case& c : cases) {
        // Clearing the list for each case lets the comparison require exactly one event per
        // failure, with no second report from a later step.
        events_.clear();
        EXPECT_FALSE(Run(Source(1, c.address))) << c.what;
        EXPECT_EQ(events_, QStringList{c.event}) << c.what << ": " << events_.join(u'|').toStdString();
        EXPECT_EQ(Names(), QStringList{}) << c.what;
    }
    // Slow to time out, but within the limit: it still comes.
    WebDownload().TextLimits.TimeoutMs = 5000;
    server_.Replies["/slow"] = Reply("Ann", "text/plain");
    EXPECT_TRUE(Run(Source(1, server_.Url("/slow"))));
}

TEST_F(ImportSourcesTest, AFileWithLfOnlyLinesGivesARecordPerLine)
{
    QStringList read;
    // The import reads a text file by running the "readfile" action, so this arm sees the path and
    // supplies the text. The catalogue loaded in SetUp has to know that action.
    InstallActionArm(QStringLiteral("readfile"), [&](ArmCall& call) {
        read << call.Pars[0];
        QFile f(call.Pars[0]);
        if (f.open(QIODevice::ReadOnly))
            call.Result = QString::fromUtf8(f.readAll());
    });
    const QString path = Path(QStringLiteral("names.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ann\nBob\nCid");
    // Closing writes out the buffered text, so the arm finds the full file when it opens it again.
    f.close();
    EXPECT_TRUE(Run(Source(2, path)));
    EXPECT_EQ(read, QStringList{path});
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")}));
}

TEST_F(ImportSourcesTest, AskingForTheSource)
{
    server_.Replies["/asked"] = Reply("Ann", "text/plain");
    // The arm answers "Bob" whatever the file holds. The record therefore shows that the text came
    // through the action, and the empty x.txt just has to exist.
    InstallActionArm(QStringLiteral("readfile"), [&](ArmCall& call) { call.Result = QStringLiteral("Bob"); });
    // Only a file that is there is read.
    QFile(Path(QStringLiteral("x.txt"))).open(QIODevice::WriteOnly);
    struct Case {
        const char* what;
        int type;
        QString answer;
        QString asked;
        QStringList names;
    };
    // A web source asks through the text prompt and a file source through the file dialog, so the
    // expected question is a prompt for type 1 and a filter for types 2 and 3.
    const std::vector<Case> cases = {
        {"an address", 1, server_.Url("/asked"), GetText(3705, 0), {QStringLiteral("Ann")}},
        {"an address cancelled", 1, QString(), GetText(3705, 0), {}},
        {"a text file", 2, Path(QStringLiteral("x.txt")), GetText(3705, 2), {QStringLiteral("Bob")}},
        {"a text file cancelled", 2, QString(), GetText(3705, 2), {}},
        {"a document cancelled", 3, QString(), GetText(3705, 3), {}},
    };
    for (const Case& c : cases) {
        asked_.clear();
        answer_ = c.answer;
        // Records pile up over the cases, so each one is measured against the list before it; a
        // cancelled question must add nothing.
        const QStringList before = Names();
        // With src_ask set the answer takes the place of src_url, so the address given here must
        // have no effect.
        Run(Source(c.type, QStringLiteral("never used"), true));
        EXPECT_EQ(asked_, QStringList{c.asked}) << c.what;
        EXPECT_EQ(Names(), before + c.names) << c.what;
    }
    // A mail folder asks nothing here: its import asks for itself.
    asked_.clear();
    EXPECT_FALSE(Run(Source(4, QString(), true)));
    EXPECT_EQ(asked_, QStringList{});
}

TEST_F(ImportSourcesTest, AWordProcessorDocumentBecomesRecords)
{
    // The office program plays its part: the document's text, a manual line break in it.
    OfficeHooks office = OfficeCalls();
    // Any path will do, because Run is replaced as well and no program is started.
    office.FindOffice = [] { return QStringLiteral("/opt/office/soffice"); };
    office.Run = [](const QString&, const QStringList& args, int) {
        // The converted text is looked for in the folder passed after --outdir, under the
        // document's base name: names.odt gives names.txt.
        QFile f(args[args.indexOf(QStringLiteral("--outdir")) + 1] + QStringLiteral("/names.txt"));
        f.open(QIODevice::WriteOnly);
        // The vertical tab is the manual line break and has to separate records as a line feed
        // does. The literal is split because "\x0bB" would read the B as one more hex digit.
        f.write("Ann\x0b"
                "Bob\nCid");
        // The file object is local to this function, so it is closed on return and the text is on
        // disk before the import reads it.
        return true;
    };
    InstallOfficeHooks(office);
    const QString path = Path(QStringLiteral("names.odt"));
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Run(Source(3, path)));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")}));
    // The hooks are global and this fixture's own TearDown does not reset them, so the test does
    // it here.
    ResetOfficeHooks();
}

}  // namespace

namespace {

// The name becomes the suffix of the test name, so it has to be unique and made of letters, digits
// or underscores. The address may hold "<plain>", which the test replaces with the path of a real
// file, since that path is not known when the cases are listed.
struct SourceCase {
    const char* name;
    int type;
    QString address;
    bool allowed;
};

// No database fixture is needed, as the check takes nothing but the source type and the address.
class ImportSourceAddresses : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ImportSourceAddresses, OnlyWebPagesAndPlainLocalFiles)
{
    QString address = GetParam().address;
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    {
        // The block ends the file object's life, so the file is closed before the check looks at
        // it.
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    address.replace(QStringLiteral("<plain>"), plain);
    EXPECT_EQ(ImportSourceAllowed(GetParam().type, address), GetParam().allowed) << address.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportSourceAddresses,
                         ::testing::Values(SourceCase{"Http", 1, "http://example.org/a", true},
                                           SourceCase{"Https", 1, "HTTPS://example.org/", true},
                                           SourceCase{"FileUrlAsPage", 1, "file:///etc/passwd", false},
                                           SourceCase{"NoHost", 1, "http:///x", false},
                                           SourceCase{"PlainFile", 2, "<plain>", true},
                                           SourceCase{"PlainDocument", 3, "<plain>", true},
                                           SourceCase{"Device", 2, "/dev/zero", false},
                                           SourceCase{"Folder", 2, "/tmp", false},
                                           SourceCase{"Missing", 2, "/no/such/file.txt", false},
                                           SourceCase{"UrlAsFile", 2, "http://example.org/a.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
