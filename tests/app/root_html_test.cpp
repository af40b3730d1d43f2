/*
 * Checks how a folder's HTML template becomes a page whose links act on the program, and what such
 * a page is kept from doing. The first tests call the link parsing and page building functions
 * directly and compare strings; the later ones show the page in a real web view and send it mouse
 * and key events. There a click travels from the page through the bridge to the program, so its
 * outcome is awaited on the model's current folder rather than read at once. The database has to
 * be started and the page folder clicked before a test touches the view. Printing of a folder
 * page, with chosen paper and without access, closes the file.
 */
#include "folder_view_fixture.h"
#include "printed_pdf.h"

#include "windows/mainwin/folder_view.h"
#include "engine/records/record_fields.h"
#include "engine/users/access_levels.h"
#include "platform/print/printer.h"
#include "support/pdf_info.h"
#include "support/log_in.h"
#include "windows/render/root_html.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// The web library's browser is a QWebEngineView.
QWebEngineView* EngineOf(const ui::WebView& view)
{
    // The cast gives null when the view has no browser yet, so callers wait for Browser() and its
    // page before they use the result.
    return qobject_cast<QWebEngineView*>(view.Browser());
}

// One marker part with the name and the three parameters it should parse into; parameters that the
// part does not give are expected as empty strings, not as null.
struct LinkCase {
    const char* part;
    const char* name;
    std::array<const char*, 3> params;
};

TEST(FolderPageLinks, PartsGiveTheirNameAndParameters)
{
    // The cases fix where blanks count: those before a brace, around the comma or around a bare
    // name are dropped, while those inside the braces belong to the value, so "{ a }" gives " a ".
    // A fourth parameter is dropped, as "f{1},{2},{3},{4}" keeps 1, 2 and 3.
    const LinkCase cases[] = {
        {"run_query{7}", "run_query", {"7", "", ""}},  {"myfunc {a},{b}", "myfunc", {"a", "b", ""}},
        {"myfunc{a} , {b}", "myfunc", {"a", "b", ""}}, {"myfunc{ a }", "myfunc", {" a ", "", ""}},
        {"  report  ", "report", {"", "", ""}},        {"f{1},{2},{3},{4}", "f", {"1", "2", "3"}},
    };
    for (const LinkCase& c : cases) {
        const HtmlLinkPart p = ParseLinkPart(QString::fromLatin1(c.part));
        EXPECT_EQ(p.Name, QString::fromLatin1(c.name)) << c.part;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(p.Params[i], QString::fromLatin1(c.params[i])) << c.part << " parameter " << i;
    }
}

TEST(FolderPageLinks, AHandlerWritesTheActionAndEachParameter)
{
    // Unused parameters are written as empty strings too, so a value from an earlier click cannot
    // stay in the page and go out with this action. The closing "return false" stops the browser
    // from following the link's empty address.
    EXPECT_EQ(
        BuildLinkHandler(QStringLiteral("run_query{7}")),
        QStringLiteral("zymact.alt='run_query'; zympar1.alt='7'; zympar2.alt=''; zympar3.alt=''; zymSend(); "
                       "return false;"));
}

TEST(FolderPageLinks, ScriptStringsCannotEndTheirStringOrTheAttribute)
{
    // The value holds both quotes, a backslash, a line break, a character entity and a tag. The
    // entity matters because a browser decodes entities in an attribute before it runs the script,
    // so an entity for an apostrophe would end the string just as a plain one does.
    const QString hostile = QStringLiteral("a'b\"c\\d\r\ne&#39;<x>");
    const QString text = ScriptStringText(hostile);
    // No apostrophe without its backslash, no double quote, no entity or tag start left.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\''))
            EXPECT_EQ(text[i - 1], QLatin1Char('\\'));
    EXPECT_FALSE(text.contains(QLatin1Char('"')));
    EXPECT_FALSE(text.contains(QLatin1Char('&')));
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    // A raw line break inside a quoted script string is a syntax error, which would stop the whole
    // handler from running.
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
}

// Builds page text without a browser, using the fixed token "t0". Page() reads the model's current
// record, so a database has to be started first.
class FolderPageTest : public FolderViewTest {
protected:
    QString Page(const QString& templ)
    {
        RecordData& r = Model().RecordNow;
        return BuildRootHtmlText(templ, r, nullptr, QStringLiteral("t0"));
    }
    static int Count(const QString& page, const QString& what) { return static_cast<int>(page.count(what)); }
};

TEST_F(FolderPageTest, MarkersBecomeLinksWithTheirClickAndDoubleClickParts)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    // Each case gives a template, the number of links it should make and a piece of the resulting
    // page. In a marker the part before the slash answers the click and the part after it the
    // double click; without a slash the double click does nothing. An empty template still yields
    // the hidden images that carry the action.
    struct Case {
        const char* templ;
        int links;
        const char* expected;
    } cases[] = {
        {"", 0, "<img name='zymact'"},
        {"<!report/select_root{5}!>x</a>", 1,
         "onclick=\"zymact.alt='report'; zympar1.alt=''; zympar2.alt=''; zympar3.alt=''; zymSend(); return "
         "false;\" ondblclick=\"zymact.alt='select_root'; zympar1.alt='5';"},
        // The "/" of the parameter splits the marker; the click part's last parameter loses
        // its last character as every last parameter does.
        {"<!select_root{2024/01}!>", 1, "zymact.alt='select_root'; zympar1.alt='202';"},
        {"<!a!>one</a><!a!>two</a>", 2, "ondblclick=\"return false;\""},
        {"<!run_query{3}", 0, "&lt;!run_query{3}"},
    };
    for (const Case& c : cases) {
        const QString page = Page(QString::fromLatin1(c.templ));
        // The two blanks before the click attribute are part of the searched text, so a change of
        // spacing in the builder makes this count zero.
        EXPECT_EQ(Count(page, QStringLiteral("<a href=\"\"  onclick=\"")), c.links) << c.templ;
        // The number is the same whatever the links: one image for the action and three for the
        // parameters, the four names a link handler assigns.
        EXPECT_EQ(Count(page, QStringLiteral("<img name='zym")), 4) << c.templ;
        // An expectation that starts with an escaped less-than sign chooses another check: the
        // marker that was never closed has to stand in the page just as the template wrote it.
        if (QString::fromLatin1(c.expected).startsWith(QLatin1String("&lt;")))
            EXPECT_TRUE(page.contains(QStringLiteral("<!run_query{3}"))) << c.templ << "\n"
                                                                         << page.toStdString();
        else
            EXPECT_TRUE(page.contains(QString::fromLatin1(c.expected))) << c.templ << "\n"
                                                                        << page.toStdString();
    }
}

TEST_F(FolderPageTest, RecordDataNeverFormsAMarkerAndParametersStayInTheirStrings)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // The stored name holds a complete marker and also a quote and bracket that would close a
    // script call, so one value tries both places where a field can be put.
    SetFieldData(Model().RecordNow, nameField, QStringLiteral("<!select_root{3}!>x'); alert(1); ('"), true,
                 false);
    // The element's name in square brackets is the placeholder that the builder replaces with the
    // record's value.
    const QString field = QLatin1Char('[') + nameElement + QLatin1Char(']');
    // A value put into the page's text comes as text: no marker, no markup.
    const QString text = Page(QStringLiteral("<p>") + field + QStringLiteral("</p>"));
    EXPECT_EQ(Count(text, QStringLiteral("onclick=")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("<p>&lt;!select_root{3}!&gt;x&#39;); alert(1); (&#39;</p>")))
        << text.toStdString();
    // In a marker's parameter the value stays inside its script string.
    const QString param = Page(QStringLiteral("<!myfunc{") + field + QStringLiteral("}!>go</a>"));
    // The single handler comes from the template's own marker; a second one would mean that the
    // marker inside the value had been read as well.
    EXPECT_EQ(Count(param, QStringLiteral("onclick=")), 1);
    EXPECT_FALSE(param.contains(QStringLiteral("x'); alert")));
    EXPECT_TRUE(param.contains(QStringLiteral("x\\'); alert(1); (\\'"))) << param.toStdString();
}

// Shows the page in a live web view. SetUp only makes the database file; each test starts it
// itself from path_.
class FolderPageBridgeTest : public FolderPageTest {
protected:
    void SetUp() override
    {
        FolderPageTest::SetUp();
        path_ = MakeFolderDatabase([this] {
            // The first link selects Customers on a click; the second marker starts with a slash,
            // so its click part is empty and its double click does the selecting. One arg() call
            // fills both places marked %1. The converted text is a temporary that lives until the
            // SetFolderParams call ends, so its pointer must not be kept beyond that.
            SetFolderParams(
                folders["Page"],
                {{"root_content_type", "1"},
                 {"html_text",
                  QStringLiteral("<h1>Go</h1><!select_root{%1}!><span id='go'>Customers</span></a>"
                                 "<p><!/select_root{%1}!><span id='twice'>Twice</span></a></p>"
                                 "<input id='box' autofocus>")
                      .arg(folders["Customers"])
                      .toUtf8()
                      .constData()}});
        });
    }
    // Runs the script in the page (or in the bridge's own world) and waits for its answer.
    static QVariant RunInPage(ui::WebView& view, const QString& script, bool bridgeWorld = false)
    {
        // The engine answers a script later through a callback, so the call is made to look
        // synchronous by running events until the callback sets done. A script that answers null
        // gives a value that reads as false, an empty list or empty text.
        QVariant answer;
        bool done = false;
        const auto take = [&](const QVariant& v) {
            answer = v;
            done = true;
        };
        // The bridge's world shares the document with the page but not its script variables, so
        // the bridge's own flag can be read only there and the page's variables only in the other
        // branch.
        if (bridgeWorld)
            EngineOf(view)->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, take);
        else
            EngineOf(view)->page()->runJavaScript(script, take);
        WaitFor([&] { return done; }, 2000);
        return answer;
    }
    // The user clicks the element with the mouse once the page and its bridge are there.
    static bool ClickElement(ui::WebView& view, const QString& id, Qt::MouseButton button = Qt::LeftButton)
    {
        if (!WaitFor([&] { return view.Browser() && EngineOf(view)->page(); }))
            return false;
        QVariantList at;
        // The page loads in its own time, so the element is looked for up to 200 times with 50 ms
        // between tries. A missing element answers null, which becomes an empty list; a found one
        // gives the two coordinates of its centre, such as x 30 for a left edge of 10 and a width
        // of 40.
        for (int attempt = 0; attempt < 200 && at.size() != 2; ++attempt) {
            at = RunInPage(view,
                           QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return null;"
                                          "var r=e.getBoundingClientRect();return [r.left+r.width/2,"
                                          "r.top+r.height/2];})()")
                               .arg(id))
                     .toList();
            // A condition that is never true makes WaitFor a plain pause during which events still
            // run.
            if (at.size() != 2)
                WaitFor([] { return false; }, 50);
        }
        if (at.size() != 2)
            return false;
        // The result is not used: if the bridge does not report ready within 3 seconds, the click
        // is sent all the same, which a page without a working bridge needs.
        WaitFor(
            [&] { return RunInPage(view, QStringLiteral("window.zymBridgeReady===true"), true).toBool(); },
            3000);
        // The web view draws and takes input in an inner widget, its focus proxy; events sent to
        // the view itself would not reach the page.
        QWidget* target = view.Browser()->focusProxy() ? view.Browser()->focusProxy() : view.Browser();
        const QPointF p(at[0].toDouble(), at[1].toDouble());
        const QPointF global = target->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // On release the set of held buttons is already empty, as Qt reports it for a real mouse.
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        // True means that the events were sent, not that a link acted; tests wait for the effect
        // themselves.
        return true;
    }
    static bool ClickLink(ui::WebView& view) { return ClickElement(view, QStringLiteral("go")); }
    // Whether the view came to show the page with the element of that id.
    static bool PageShows(ui::WebView& view, const QString& id)
    {
        // The engine is awaited first because RunInPage uses its page without a check.
        return WaitFor([&] { return view.Browser() && EngineOf(view)->page(); }) && WaitFor([&] {
                   return RunInPage(view, QStringLiteral("document.getElementById('%1')!==null").arg(id))
                       .toBool();
               });
    }
    QString path_;
};

TEST_F(FolderPageBridgeTest, ThePagesLinkSelectsItsFolderThroughTheBridge)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    EXPECT_TRUE(w.RootWB.Visible());
    EXPECT_TRUE(RootHtmlPageOf(w.RootWB).Shown);
    ASSERT_TRUE(ClickLink(w.RootWB));
    EXPECT_TRUE(WaitFor([&] { return Model().RootNow.ID == folders["Customers"]; }));
    EXPECT_EQ(GridRecords(w.MainGrid), customers);
}

TEST_F(FolderPageBridgeTest, AForeignPageWithTheSameLinkRunsNothing)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    ASSERT_TRUE(WaitFor([&] { return w.RootWB.Browser() && EngineOf(w.RootWB)->page(); }));
    // The same markup, token and all, reached as another page.
    RecordData& r = Model().RecordNow;
    // The page is built with the token of the page now shown, so the copy differs from the real
    // one by where it is loaded from and not by its content.
    const QString page = BuildRootHtmlText(GetPar(Model().RootNow.Params, QStringLiteral("html_text")), r,
                                           nullptr, RootHtmlPageOf(w.RootWB).Token);
    const QString file = dir.filePath(QStringLiteral("foreign.html"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(page.toUtf8());
    f.close();
    w.RootWB.Navigate(file);
    ASSERT_TRUE(ClickLink(w.RootWB));
    EXPECT_FALSE(RootHtmlPageOf(w.RootWB).Shown);
    // This wait is expected to run out: a wrongly accepted click would arrive late, and an
    // immediate check would miss it.
    EXPECT_FALSE(WaitFor([&] { return Model().RootNow.ID == folders["Customers"]; }, 1500));
    EXPECT_EQ(Model().RootNow.ID, folders["Page"]);
}

// The page's own scripts hold no token, and a click they fake on the page's link sends
// nothing: only the user's own click reaches the bridge.
TEST_F(FolderPageBridgeTest, ThePagesScriptsCannotSendThroughTheBridge)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    const QString token = RootHtmlPageOf(w.RootWB).Token;
    ASSERT_FALSE(token.isEmpty());
    const QString text = BuildRootHtmlText(GetPar(Model().RootNow.Params, QStringLiteral("html_text")),
                                           Model().RecordNow, nullptr, token);
    EXPECT_FALSE(text.contains(token));
    // Without this wait the document could be read before the page has loaded, and the search for
    // the token would pass on an empty page.
    ASSERT_TRUE(PageShows(w.RootWB, QStringLiteral("go")));
    EXPECT_FALSE(
        RunInPage(w.RootWB, QStringLiteral("document.documentElement.outerHTML")).toString().contains(token));
    // The span sits inside the link, so its parent is the anchor. A click() made by script raises
    // an event that the browser marks as not coming from the user.
    RunInPage(w.RootWB, QStringLiteral("document.getElementById('go').parentNode.click();"));
    EXPECT_FALSE(WaitFor([&] { return Model().RootNow.ID == folders["Customers"]; }, 1500));
    EXPECT_EQ(Model().RootNow.ID, folders["Page"]);
    // The user's own click on the same link does.
    ASSERT_TRUE(ClickLink(w.RootWB));
    EXPECT_TRUE(WaitFor([&] { return Model().RootNow.ID == folders["Customers"]; }));
}

// A right click on a link does what its double click does, and keys typed into the page
// change nothing in it.
TEST_F(FolderPageBridgeTest, ARightClickIsTheDoubleClickAndKeysAreCancelled)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    ASSERT_TRUE(PageShows(w.RootWB, QStringLiteral("box")));
    RunInPage(w.RootWB, QStringLiteral("document.getElementById('box').focus();"));
    QWidget* target =
        w.RootWB.Browser()->focusProxy() ? w.RootWB.Browser()->focusProxy() : w.RootWB.Browser();
    for (const char c : {'a', 'b'}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(target, &up);
    }
    // Gives the engine time to handle the keys, since it takes them in asynchronously and an early
    // look would find the box empty in any case.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(RunInPage(w.RootWB, QStringLiteral("document.getElementById('box').value")).toString(),
              QString());
    // The link's click part is empty: only the double click's part can select the folder.
    ASSERT_TRUE(ClickElement(w.RootWB, QStringLiteral("twice"), Qt::RightButton));
    EXPECT_TRUE(WaitFor([&] { return Model().RootNow.ID == folders["Customers"]; }));
}

// A page's scripts that ask for alerts, questions and other windows get none: the program
// shows no window of theirs, and the page runs on.
TEST_F(FolderPageBridgeTest, APagesDialogsAndWindowsStayInsideItsView)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    ASSERT_TRUE(WaitFor([&] { return w.RootWB.Browser() && EngineOf(w.RootWB)->page(); }));
    const QString file = dir.filePath(QStringLiteral("pushy.html"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The title is set last, so seeing "done" proves that the script ran past its dialogs, the new
    // window and fifty more alerts. The answers are those of dismissed dialogs: undefined from
    // alert, false from confirm and null from prompt.
    f.write("<html><body><script>var seen=[];seen.push(String(alert('a')));seen.push(confirm('b'));"
            "seen.push(prompt('c','d'));window.open('about:blank');"
            "for(var i=0;i<50;i++)alert(i);document.title='done';</script></body></html>");
    f.close();
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    // A dialog the page got would hold the test: it is counted and closed.
    int dialogs = 0;
    // The timer fires while the waits below run events, also inside a dialog's own event loop, so
    // a dialog fails the count instead of hanging the test.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) {
                ++dialogs;
                d->reject();
            }
    });
    closer.start(50);
    w.RootWB.Navigate(file);
    ASSERT_TRUE(WaitFor(
        [&] { return RunInPage(w.RootWB, QStringLiteral("document.title")).toString() == "done"; }, 5000));
    // The list is declared with var at the top of the page's script, which makes it a global that
    // a later script in the same world can read.
    EXPECT_EQ(RunInPage(w.RootWB, QStringLiteral("JSON.stringify(seen)")).toString(),
              "[\"undefined\",false,null]");
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore);
    EXPECT_TRUE(messages.empty());
}

// File > Print of a folder page writes the page the user sees.
TEST_F(FolderPageBridgeTest, APagePrintsIntoTheChosenFile)
{
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    ASSERT_TRUE(PageShows(w.RootWB, QStringLiteral("go")));
    EXPECT_TRUE(PrintedToPdf(QStringLiteral("folder-page-print")));
    EXPECT_TRUE(messages.empty());
}

// File > Print of a folder page with letter paper in landscape chosen in the print dialog:
// the page comes out so, into a file as on a printer.
TEST_F(FolderPageBridgeTest, APagePrintsOnThePaperChosenInThePrintDialog)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    draw::ResetPrinterForTests();
    // The system's printer list is replaced by a single printer, so the test does not depend on
    // what the machine has installed.
    draw::SystemPrinterNames() = [] { return QStringList{QStringLiteral("Office")}; };
    draw::SystemDefaultPrinter() = [] { return QStringLiteral("Office"); };
    ASSERT_TRUE(Start(path_));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    ASSERT_TRUE(PageShows(w.RootWB, QStringLiteral("go")));
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "into a file" : "on the printer");
        const QString pdf =
            dir.filePath(toFile ? QStringLiteral("page-file.pdf") : QStringLiteral("page-printer.pdf"));
        // The printer's output is sent to a file as well, so both routes can be measured in the
        // same way.
        if (!toFile)
            draw::ThePrinter().SetOutputFile(pdf);
        ASSERT_TRUE(PrintedOnLetterLandscape(pdf, toFile, QStringLiteral("Office")));
        // Letter paper is 8.5 by 11 inches, at 72 points an inch 612 by 792; landscape puts the
        // 792 first.
        EXPECT_EQ(PdfInfoField(PdfInfo(pdf), "Page size").toStdString(), "792 x 612 pts (letter)");
        EXPECT_EQ(PdfPages(pdf), 1);
    }
    EXPECT_TRUE(messages.empty());
    // The replaced printer functions and the shared printer outlive this test, so they are reset
    // for the tests that follow.
    draw::ResetPrinterSystem();
    draw::ResetPrinterForTests();
}

// A page folder the user's group may not see shows the no-access panel, and File > Print
// does not print the page that is not shown.
TEST_F(FolderPageBridgeTest, APageTheUserMayNotSeeIsNotPrinted)
{
    // Makes its own database instead of using path_, because the page folder needs other
    // parameters, set while the file is being made.
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        SetFolderParams(folders["Page"], {{"!c", "1"}, {"!g1", "0"}});
    })));
    LogInGroupUser(31, 1, 2);
    ResetAccessLevels();
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Page")));
    uitest::Pump();
    EXPECT_FALSE(w.RootWB.Visible());
    EXPECT_FALSE(PrintedToPdf(QStringLiteral("folder-page-no-access-print")));
    // Looks for the file itself besides the returned answer, so a page written in spite of a
    // reported refusal would be noticed.
    EXPECT_FALSE(QFile::exists(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/folder-page-no-access-print.pdf")));
}

}  // namespace
