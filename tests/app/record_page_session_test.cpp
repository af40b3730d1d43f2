// A record's field that holds a script shows on the record's page (an HTML element of its
// form) as the text it is: no script of it runs, no markup of it becomes part of the page.
#include "app/user_session.h"

#include "engine/database/database_defaults.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"

#include <QLabel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Gives a form an HTML element named Card, starts the program on that database and checks what the
// web view shows for the record Bob. Both tests change the model first, close the made database,
// and only then start the session and show the record. One test questions the live page through
// JavaScript. The other has the engine's start refused and reads the failure text in its place; it
// changes the root check and an environment variable, which it puts back before it asserts.
class RecordPageSession : public UserSession {};

TEST_F(RecordPageSession, AScriptInARecordsFieldShowsAsTextOnItsPage)
{
    const QString hostile = QStringLiteral("<script>document.title='ran';</script>"
                                           "<img id='bad' src='none.png' onerror=\"document.title='ran'\">");
    const QString path = CreateDatabase();
    const QString name = Model().Forms[0].Elements[0].Name;
    const int32_t nameField = Model().Forms[0].Elements[0].ID;
    const int32_t note = AddTextField(QStringLiteral("Note"), 0);
    int32_t first = 0;
    FormDef& form = Model().Forms[first];
    const int16_t e = form.ElementCount;
    // The new element takes the slot just past the last one. The count is raised only after the
    // element is filled in.
    InitFormFields(first, e, 14);
    ElementDef& el = form.Elements[static_cast<size_t>(e)];
    el.Name = QStringLiteral("Card");
    // The place depends on how many elements are there: with one on the form, e is 1 and Top is
    // 1100.
    el.Top = 600 + 500 * e;
    SetPar(el.Params, QStringLiteral("html_text"), QStringLiteral("<p id='field'>[Note]</p>"));
    ++form.ElementCount;
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
               {{{nameField, QStringLiteral("Bob")}, {note, hostile}}});
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    auto* page = dynamic_cast<ui::WebView*>(FieldControl(QStringLiteral("Card")));
    ASSERT_NE(page, nullptr);
    // Looked up again at each call, because the view may not exist yet; until it does the result
    // is null.
    const auto engine = [&] { return qobject_cast<QWebEngineView*>(page->Browser()); };
    ASSERT_TRUE(WaitFor([&] { return engine() && engine()->page(); }));
    // runJavaScript answers later through its callback, so the event loop has to run until done is
    // set. Without an answer in time the result is an invalid QVariant, which reads as an empty
    // string or false.
    const auto ask = [&](const QString& script) {
        QVariant answer;
        bool done = false;
        engine()->page()->runJavaScript(script, [&](const QVariant& v) {
            answer = v;
            done = true;
        });
        WaitFor([&] { return done; }, 2000);
        return answer;
    };
    // The fallbacks give an empty text while the element is missing, so the question can be
    // repeated during loading. The tag itself is found in textContent only if it arrived as text;
    // a parsed script element would give its source without the tag.
    ASSERT_TRUE(WaitFor([&] {
        return ask(QStringLiteral("(document.getElementById('field')||{}).textContent||''"))
            .toString()
            .contains(QLatin1String("<script>"));
    })) << "the field's text shows as it was typed";
    // Asked after the wait, so null means that no such element was made, not that the page is
    // still loading.
    EXPECT_TRUE(ask(QStringLiteral("document.getElementById('bad')===null")).toBool());
    EXPECT_NE(ask(QStringLiteral("document.title")).toString(), QStringLiteral("ran"));
    Look(QStringLiteral("session_record_page_text"));
    ExpectQuietSession();
}

// Started as root without the sandbox switch, the web engine would refuse and end the program:
// the record shows, and the page says in its place why it stays empty.
TEST_F(RecordPageSession, APageWhoseWebEngineCannotStartSaysWhyAndTheRecordStillShows)
{
    const QString path = CreateDatabase();
    const QString name = Model().Forms[0].Elements[0].Name;
    const int32_t nameField = Model().Forms[0].Elements[0].ID;
    int32_t first = 0;
    FormDef& form = Model().Forms[first];
    const int16_t e = form.ElementCount;
    InitFormFields(first, e, 14);
    ElementDef& el = form.Elements[static_cast<size_t>(e)];
    el.Name = QStringLiteral("Card");
    el.Top = 600 + 500 * e;
    SetPar(el.Params, QStringLiteral("html_text"), QStringLiteral("<p>[Name]</p>"));
    ++form.ElementCount;
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
               {{{nameField, QStringLiteral("Bob")}}});
    CloseMadeDatabase();

    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    ui::RunsAsRootCall() = [] { return true; };
    // The outcome is kept in variables, since a failing ASSERT would leave the test before the
    // root check and the variable are put back.
    const bool started =
        Start(path) && ClickFolder(QStringLiteral("Members")) && ShowRecordOf(QStringLiteral("Bob"), name);
    auto* page = dynamic_cast<ui::WebView*>(FieldControl(QStringLiteral("Card")));
    const QString failure = page ? page->StartFailure() : QString();
    const bool browser = page && page->HasBrowser();
    if (started)
        Look(QStringLiteral("session_record_page_no_web_engine"));
    ui::RunsAsRootCall() = [] { return geteuid() == 0; };
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);

    ASSERT_TRUE(started);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(browser);
    EXPECT_TRUE(failure.startsWith(QLatin1String("Running as root without --no-sandbox is not supported")))
        << failure.toStdString();
    auto* line = page->Widget()->findChild<QLabel*>(QStringLiteral("WebViewFailure"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), failure);
    EXPECT_EQ(FieldText(name), QStringLiteral("Bob"));
    EXPECT_FALSE(Globals().NoDatabase);
}

}  // namespace
