// The web actions of scripts against a web server the test starts: what each code asks the
// server for, on which route, and what becomes its result or its records. The browser of the
// windows tier stands in as a plain fetch of what it is handed, noting each call.
#include "exchange/web_actions.h"

#include "exchange/exchange_install.h"
#include "exchange/import_fixture.h"
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/page_server.h"

#include <QFile>
#include <QRegularExpression>

#include "startup/options_file.h"

#include <QTemporaryDir>

namespace {

using pagetest::PageServer;
using pagetest::Reply;

constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;

class WebActions : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // A small catalogue with the actions these tests run, so they do not depend on the
        // delivered data file.
        ASSERT_TRUE(LoadActionCatalogueText(
            "test catalogue\r\n***\r\n"
            "0,b,act_import_outlook,import_outlook,\"DBI: Import mails from Outlook\",0\r\n\r\n"
            "0,b,act_import_web,import_web,\"DBI: Import a web page\",0\r\n\r\n"
            "0,b,act_get_web,get_web,\"NET: Fetch a web page\",0\r\n\r\n"
            "0,b,act_http_request,http_request,\"NET: Send an HTTP request\",0\r\n"));
        InstallExchangeServices();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            // Debug lines are dropped, leaving events_ with what matters to the checks.
            if (kind != QLatin1String("debug"))
                events_ << kind + ": " + text;
        };
        StartupHooks start = StartupCalls();
        start.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(start);
        ImportWindowCalls().FetchRenderedPage = [this](const QString& address, const QByteArray* body,
                                                       const WebTextLimits& limits,
                                                       const std::function<void(int)>& waiting) {
            browsed_ << address;
            RenderedPage page;
            page.Page = FetchWebText(address, body, limits, waiting);
            page.Page.Text = PageBodyText(page.Page.Text);
            return page;
        };
        target_ = MakeDatabase(QStringLiteral("web.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Contact"), {{kName, kElementText, QStringLiteral("Name")}});
        });
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
        // Forgets what making and loading the database reported, so each test starts with an empty
        // list.
        events_.clear();
    }
    void TearDown() override
    {
        // One test lowers the time and size limits; they must not reach the next test.
        ResetWebDownload();
        ResetActionArms();
        ResetEventReport();
        ResetActionCatalogue();
        ImportTest::TearDown();
    }

    // Returns the action's result text. The same context_ goes into each call, so a variable set
    // with SetVariable is seen by the actions run after it.
    QString Run(const QString& code, const ActionParams& pars)
    {
        bool debug = false;
        return ExecuteAction(code, pars, Model().RecordNow, nullptr, context_, debug, false);
    }
    // The parameters by position: for these web actions the address comes first, then "txt" or the
    // form data, then "wb1" for the browser.
    static ActionParams Pars(const QString& p1, const QString& p2 = QString(), const QString& p3 = QString())
    {
        ActionParams pars;
        pars[0] = p1;
        pars[1] = p2;
        pars[2] = p3;
        return pars;
    }
    // A template for handed-in texts with the keyword: a record for each line after "Name: ".
    void AddNameTemplate()
    {
        QString t;
        InitParseTemplate(t, kForm);
        SetPar(t, QStringLiteral("name"), QStringLiteral("Names"));
        // The keyword decides whether the template fits a text, so a page without "Name: " yields
        // no record through it.
        SetPar(t, QStringLiteral("kw_good"), QStringLiteral("Name: "));
        SetPar(t, QStringLiteral("sep"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(kSingleRootID));
        // The field's value starts behind "Name: "; with new_rec set above, "Name: Ann" and "Name:
        // Bob" give two records.
        AddParseField(t, kName, QStringLiteral("Name: "), QStringLiteral("[END]"));
        // Setting the count to zero first makes the template added next the first in the list.
        Model().DatabaseNow.ParserCount = 0;
        ASSERT_TRUE(AddParseTemplate(kForm, t));
    }
    // Reads the names back from the database into local data and not from Model(), so a test sees
    // what was really stored, in the order of the root's record list.
    static QStringList Names()
    {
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
    QStringList Errors() const
    {
        // The pattern is anchored at the start, so it goes by the kind in front and not by the
        // word "error" somewhere in a message.
        return events_.filter(QRegularExpression(QStringLiteral("^(error|warning): ")));
    }

    PageServer server_;
    ActionContext context_;
    QStringList events_;
    QStringList browsed_;
};

const QByteArray kBoldPage = "<html><body>a <b>bold</b> word</body></html>";

struct RouteCase {
    const char* what;
    const char* code;
    const char* p2;
    const char* p3;
    const char* result;
    bool browser;
};

TEST_F(WebActions, EachCodeTakesItsRouteAndGivesItsText)
{
    server_.Replies["/page"] = Reply(kBoldPage);
    // Options are compared by how they begin and with regard to case: "txtx" and "wb1-page" count,
    // while "TXT", "tx" and "wb" do not. Stripping leaves a blank for the tags at either end,
    // hence " a bold word ". http_request takes the browser without being asked to, and import_web
    // gives "0" where the others give text.
    const RouteCase cases[] = {
        {"the page as sent", "get_web", "", "", "<html><body>a <b>bold</b> word</body></html>", false},
        {"tags stripped", "get_web", "txt", "", " a bold word ", false},
        {"tags stripped, more after txt", "get_web", "txtx", "", " a bold word ", false},
        {"txt is exact", "get_web", "TXT", "", "<html><body>a <b>bold</b> word</body></html>", false},
        {"tx is no option", "get_web", "tx", "", "<html><body>a <b>bold</b> word</body></html>", false},
        {"the browser's body", "get_web", "", "wb1", "a <b>bold</b> word", true},
        {"the browser, more after wb1", "get_web", "txt", "wb1-page", " a bold word ", true},
        {"wb is no option", "get_web", "", "wb", "<html><body>a <b>bold</b> word</body></html>", false},
        {"a request goes through the browser", "http_request", "", "", "a <b>bold</b> word", true},
        {"import_web leaves its result", "import_web", "", "wb1", "0", true},
    };
    for (const RouteCase& c : cases) {
        // Both lists are emptied for each case, because the counts below are meant for one call.
        server_.Requests.clear();
        browsed_.clear();
        EXPECT_EQ(Run(QString::fromLatin1(c.code),
                      Pars(server_.Url("/page"), QString::fromLatin1(c.p2), QString::fromLatin1(c.p3))),
                  QString::fromLatin1(c.result))
            << c.what;
        // Exactly one request also shows that the browser route does not fetch the page a second
        // time directly.
        ASSERT_EQ(server_.Requests.size(), 1u) << c.what;
        EXPECT_EQ(server_.Requests[0].Method, "GET") << c.what;
        EXPECT_EQ(server_.Requests[0].Body, QByteArray()) << c.what;
        EXPECT_EQ(browsed_.size(), c.browser ? 1 : 0) << c.what;
    }
    EXPECT_EQ(Errors(), QStringList{}) << Errors().join(u'\n').toStdString();
}

TEST_F(WebActions, ARequestWithFormDataPostsItWithTheFormContentType)
{
    // The query is part of the key, so the reply is found just when the address arrives with its
    // "?x=1" intact.
    server_.Replies["/form?x=1"] = Reply("<html><body>Thanks</body></html>");
    // Set here because the body is sent in this code page: ü must become the single byte FC, where
    // UTF-8 would give two.
    vb::SetAnsiCodePage(QStringLiteral("windows-1252"));
    SetVariable(context_, QStringLiteral("who"), QStringLiteral("J\u00fcrg"));
    EXPECT_EQ(Run(QStringLiteral("http_request"),
                  Pars(server_.Url("/form?x=1"), QStringLiteral("name=[$who]&a=b"))),
              QStringLiteral("Thanks"));
    ASSERT_EQ(server_.Requests.size(), 1u);
    // Giving form data is what turns the request into a POST; in the route cases above, where it
    // is empty, the same action sends a GET.
    EXPECT_EQ(server_.Requests[0].Method, "POST");
    EXPECT_EQ(server_.Requests[0].Path, "/form?x=1");
    // Posted as given: expanded, not encoded again.
    EXPECT_EQ(server_.Requests[0].Body, QByteArray("name=J\xfcrg&a=b"));
    EXPECT_EQ(server_.Requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(browsed_, QStringList{server_.Url("/form?x=1")});
}

TEST_F(WebActions, AFilledValueStaysOneComponentOfTheAddressAndOneValueOfTheForm)
{
    // A variable's value, the address and form text with [$v] in them, and the path and body that
    // must reach the server.
    struct Case {
        const char* value;
        const char* address;  // after the server's root
        const char* form;
        const char* path;  // what the server was asked for
        const char* body;
    };
    // Just the filled-in value is escaped, not the text around it. In the first row the value's &
    // becomes %26, while the & before n=1 still separates two parameters. In a path the slashes
    // become %2F, so "../../secret" stays one component. In form data "50% + 1" becomes "50%25 %2B
    // 1": the percent and plus signs are encoded and the blanks stay.
    const std::vector<Case> cases = {
        {"a&admin=1#x", "/find?q=[$v]&n=1", "", "/find?q=a%26admin%3D1%23x&n=1", ""},
        {"../../secret", "/people/[$v]", "", "/people/..%2F..%2Fsecret", ""},
        {"Ann Lee?x=1", "/people/[$v]", "", "/people/Ann%20Lee%3Fx%3D1", ""},
        {"ann", "/people/[$v]", "", "/people/ann", ""},
        {"x&admin=1", "/form", "name=[$v]&a=b", "/form", "name=x%26admin%3D1&a=b"},
        {"50% + 1", "/form", "n=[$v]", "/form", "n=50%25 %2B 1"},
        {"plain", "/form", "n=[$v]", "/form", "n=plain"},
    };
    for (const Case& c : cases) {
        server_.Requests.clear();
        SetVariable(context_, QStringLiteral("v"), QString::fromUtf8(c.value));
        // Form text present means http_request, which posts it; otherwise get_web fetches the
        // address.
        const QString code = *c.form ? QStringLiteral("http_request") : QStringLiteral("get_web");
        Run(code, Pars(server_.Url("") + QString::fromLatin1(c.address), QString::fromLatin1(c.form)));
        // No reply is set up for these paths, and the result is ignored: what counts is the
        // request that arrived.
        ASSERT_EQ(server_.Requests.size(), 1u) << c.value;
        EXPECT_EQ(server_.Requests[0].Path, c.path) << c.value;
        EXPECT_EQ(server_.Requests[0].Body, QByteArray(c.body)) << c.value;
    }
    // An address that is one placeholder alone is the whole address.
    server_.Requests.clear();
    // Escaping here would ruin the address, as its own colon, slashes and question mark have to
    // keep their meaning.
    SetVariable(context_, QStringLiteral("v"), server_.Url("/find?q=1&n=2"));
    Run(QStringLiteral("get_web"), Pars(QStringLiteral("[$v]")));
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Path, "/find?q=1&n=2");
}

TEST_F(WebActions, TheAddressIsExpandedForTheVariables)
{
    server_.Replies["/people/ann"] = Reply("Ann's page", "text/plain");
    SetVariable(context_, QStringLiteral("who"), QStringLiteral("ann"));
    // The placeholder is filled before the request goes out, so the server is asked for
    // /people/ann, the one path that has a reply.
    EXPECT_EQ(Run(QStringLiteral("get_web"), Pars(server_.Url("/people/") + QStringLiteral("[$who]"))),
              QStringLiteral("Ann's page"));
}

TEST_F(WebActions, AnImportedPageBecomesRecordsThroughTheTemplateThatFitsIt)
{
    AddNameTemplate();
    server_.Replies["/names"] = Reply("<html><body><p>Name: Ann</p>\n<p>Name: Bob</p></body></html>");
    // "txt" strips the tags before the template reads the text, so the values come out without
    // markup. The result is "0" even though records were made, so it says nothing about success.
    EXPECT_EQ(Run(QStringLiteral("import_web"), Pars(server_.Url("/names"), QStringLiteral("txt"))),
              QStringLiteral("0"));
    // Stripping leaves a blank where the last tag was.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob ")}));
    // The browser route, its body only.
    server_.Replies["/more"] =
        Reply("<html><head><title>Name: Head</title></head><body>Name: Cy</body></html>");
    // The title also holds the keyword. If the head of the page came through, a record "Head"
    // would turn up beside "Cy". The names add up over both imports, as the first two records stay
    // in the database.
    Run(QStringLiteral("import_web"), Pars(server_.Url("/more"), QString(), QStringLiteral("wb1")));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob "), QStringLiteral("Cy")}));
    EXPECT_EQ(Errors(), QStringList{});
}

// An answer that brings nothing, with the one report expected for it; an empty event means that
// nothing may be reported.
struct EmptyCase {
    const char* what;
    const char* path;
    const char* p3;
    QString event;  // "<address>" stands for the address
};

TEST_F(WebActions, AnEmptyOrFailedAnswerEndsWithZeroAndImportsNothing)
{
    AddNameTemplate();
    // Short limits keep the test quick: the silent page is given up after 300 ms, and the endless
    // one is cut off once it passes 100000 bytes.
    WebDownload().TextLimits.TimeoutMs = 300;
    WebDownload().TextLimits.MaxBytes = 100000;
    server_.Replies["/empty"] = Reply("", "text/html");
    // A web server must not be able to send the fetch on to a local file.
    server_.Replies["/away"] = pagetest::Redirect("file:///etc/passwd");
    const EmptyCase cases[] = {
        {"an empty page", "/empty", "", QString()},
        {"an empty page in the browser", "/empty", "wb1", QString()},
        {"a page that never answers", "/silent", "",
         QStringLiteral("error: Import HTML Request Timeout: <address>")},
        {"a page that never answers the browser", "/silent", "wb1",
         QStringLiteral("error: Import HTML Request Timeout: <address>")},
        {"an endless page", "/endless", "", QStringLiteral("error: ") + GetText(3706, 2)},
        {"a redirect to a file", "/away", "", QStringLiteral("error: ") + GetText(3706, 3)},
        {"a missing page", "/nothing", "", QStringLiteral("error: ") + GetText(3706, 1)},
    };
    for (const EmptyCase& c : cases)
        for (const char* code : {"get_web", "import_web"}) {
            // Both actions run for each case, so the list is emptied for each run and not just for
            // each row.
            events_.clear();
            const QString address = server_.Url(c.path);
            EXPECT_EQ(Run(QString::fromLatin1(code), Pars(address, QString(), QString::fromLatin1(c.p3))),
                      QStringLiteral("0"))
                << c.what << " " << code;
            QString event = c.event;
            event.replace(QStringLiteral("<address>"), address);
            // The texts from GetText mark the place of the address with [*], while the timeout
            // rows above use <address>; one of the two replacements finds nothing to do.
            event.replace(QStringLiteral("[*]"), address);
            EXPECT_EQ(Errors(), event.isEmpty() ? QStringList{} : QStringList{event})
                << c.what << " " << code;
            // Checked after each run against the same database, so a record made by mistake would
            // show at once.
            EXPECT_EQ(Names(), QStringList{}) << c.what << " " << code;
        }
    // A request ends with the empty text.
    events_.clear();
    // http_request ends with an empty text where the two actions above give "0", so a script has
    // to test for a different value.
    EXPECT_EQ(Run(QStringLiteral("http_request"), Pars(server_.Url("/silent"))), QString());
    EXPECT_EQ(Errors(),
              QStringList{QStringLiteral("error: Import HTML Request Timeout: ") + server_.Url("/silent")});
}

TEST_F(WebActions, ARefusedDownloadIsReportedAndImportsNothing)
{
    AddNameTemplate();
    ImportWindowCalls().FetchRenderedPage = [](const QString&, const QByteArray*, const WebTextLimits&,
                                               const std::function<void(int)>&) {
        RenderedPage page;
        page.DownloadRefused = true;
        return page;
    };
    const QString address = server_.Url("/file.zip");
    EXPECT_EQ(Run(QStringLiteral("import_web"), Pars(address, QString(), QStringLiteral("wb1"))),
              QStringLiteral("0"));
    // The expected text is built from the same table and filled with the address, so rewording the
    // message does not break the test.
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("error: ") + ReplaceStar(GetText(8500, 0), address)});
    EXPECT_EQ(Names(), QStringList{});
}

TEST_F(WebActions, OnlyWebAddressesReachTheBrowser)
{
    // Each of these asks for the browser with "wb1" but has a scheme that is not for the web. The
    // last one even carries text that would look like a name to import.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,Name: X"}) {
        events_.clear();
        EXPECT_EQ(Run(QStringLiteral("get_web"),
                      Pars(QString::fromLatin1(address), QString(), QStringLiteral("wb1"))),
                  QStringLiteral("0"))
            << address;
        EXPECT_EQ(Errors(), QStringList{QStringLiteral("error: ") +
                                        ReplaceStar(GetText(3706, 0), QString::fromLatin1(address))})
            << address;
    }
    // The refusal has to come before the browser is called; an error after the call would still
    // leave an address noted here.
    EXPECT_EQ(browsed_, QStringList{});
}

// The action editor offers the catalogue's choices; each must be one the arm reads.
TEST(WebActionCatalogue, TheDeliveredChoicesAreTheOptionsTheArmReads)
{
    // Reads the delivered catalogue and not the small one of the fixture, which is why this test
    // stands on its own and resets the catalogue itself.
    QFile file(QStringLiteral(ZYM_SOURCE_DIR "/resources/data/ubact.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LoadActionCatalogueText(file.readAll()));
    for (const char* code : {"get_web", "import_web"}) {
        const int16_t def = FindActionDefNoCase(QString::fromLatin1(code));
        // Must hold before the cast below: a negative index would turn into a huge size_t.
        ASSERT_GE(def, 0) << code;
        const ActionDef& entry = ActionCatalogue().ActionDefs[static_cast<size_t>(def)];
        // ParamChoices counts from zero like the parameters, so entry 1 belongs to the one that
        // takes "txt" and entry 2 to the one that takes "wb1".
        EXPECT_TRUE(entry.ParamChoices[1].contains(QStringLiteral("txt:")))
            << code << ": " << entry.ParamChoices[1].toStdString();
        EXPECT_TRUE(entry.ParamChoices[2].contains(QStringLiteral("wb1:")))
            << code << ": " << entry.ParamChoices[2].toStdString();
    }
    ResetActionCatalogue();
}

TEST_F(WebActions, TheMailImportOfAStoreWithoutFoldersImportsNothing)
{
    QTemporaryDir empty;
    // Points the mail store at a name inside a fresh folder, where nothing of that name exists.
    SetPar(OptionsModule().OptionsParams, QStringLiteral("mail_store"),
           empty.filePath(QStringLiteral("none")));
    EXPECT_EQ(Run(QStringLiteral("import_outlook"), Pars(QStringLiteral("Inbox"))), QStringLiteral("0"));
    // Tells an import that ran and found nothing from an action that is not available, since the
    // result "0" alone would not show the difference.
    EXPECT_FALSE(events_.join(u'\n').contains(QStringLiteral("not available")))
        << events_.join(u'\n').toStdString();
}

}  // namespace
