// The browser route of page imports against a web server the test starts: pages built by their
// scripts come back built, forms are posted with their content type, and hostile pages (moves
// to other schemes, downloads, windows, dialogs, pages that never end or never stop) end with
// the empty text or a clear event and leave nothing on disk.
#include "windows/exchange/browser_route.h"

#include "exchange/import_sources.h"
#include "exchange/import_windows.h"
#include "common/number_text_helpers.h"
#include "net/web_download.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "support/page_server.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDesktopServices>
#include <QDirIterator>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <set>

namespace {

using pagetest::Reply;

class BrowserRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        LoadEnglishTexts();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            if (kind == QLatin1String("error") || kind == QLatin1String("warning"))
                events_ << kind + ": " + text;
        };
        StartupHooks start = StartupCalls();
        start.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(start);
        ImportWindowCalls().FetchRenderedPage = FetchRenderedPage;
        WebDownload().TextLimits.TimeoutMs = 10000;
    }
    void TearDown() override { ResetAllModuleState(); }

    QString Fetch(const char* path, const QString& formData = QString())
    {
        events_.clear();
        return HttpImportRequest(server_.Url(path), true, formData);
    }
    QString Event(int group, int item, const char* path) const
    {
        return QStringLiteral("error: ") + ReplaceStar(GetText(group, item), server_.Url(path));
    }
    bool Asked(const char* path) const
    {
        for (const pagetest::Request& r : server_.Requests)
            if (r.Path == path)
                return true;
        return false;
    }

    pagetest::PageServer server_;
    QStringList events_;
};

// The text a page's script builds once the document is read.
const QByteArray kBuiltPage =
    "<html><head><script>document.addEventListener('DOMContentLoaded', function () {"
    " document.body.innerHTML = '<p>' + ['Built', 'by', 'script'].join(' ') + '</p>'; });"
    "</script></head><body>waiting</body></html>";

TEST_F(BrowserRoute, APageBuiltByItsScriptComesBackBuilt)
{
    server_.Replies["/built"] = Reply(kBuiltPage);
    EXPECT_EQ(Fetch("/built"), QStringLiteral("<p>Built by script</p>"));
    EXPECT_EQ(events_, QStringList{});
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Method, "GET");
    EXPECT_EQ(server_.Requests[0].Body, QByteArray());
    // The second page loads as the first did: nothing of the first is left over.
    server_.Replies["/plain"] = Reply("<html><body>Plain <b>text</b></body></html>");
    EXPECT_EQ(Fetch("/plain"), QStringLiteral("Plain <b>text</b>"));
}

TEST_F(BrowserRoute, FormDataIsPostedWithTheFormContentType)
{
    server_.Replies["/form"] = Reply("<html><body>Thanks</body></html>");
    vb::SetAnsiCodePage(QStringLiteral("windows-1252"));
    EXPECT_EQ(Fetch("/form", QStringLiteral("name=J\u00fcrg&x=1")), QStringLiteral("Thanks"));
    ASSERT_GE(server_.Requests.size(), 1u);
    const pagetest::Request& r = server_.Requests[0];
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Path, "/form");
    EXPECT_EQ(r.Body, QByteArray("name=J\xfcrg&x=1"));
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
}

// Every file below the folders the engine could write to, the download folder among them.
std::set<QString> FilesOnDisk()
{
    std::set<QString> files;
    QStringList folders = {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                           QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                           QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.insert(it.next());
    }
    return files;
}

// The engine makes short-lived files of its own (shared memory, gone at once): what counts is
// a file that is still there a moment later.
std::vector<QString> FilesAddedSince(const std::set<QString>& before)
{
    std::vector<QString> added;
    for (const QString& f : FilesOnDisk())
        if (!before.count(f))
            added.push_back(f);
    for (int i = 0; i < 10 && !added.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::erase_if(added, [](const QString& f) { return !QFileInfo::exists(f); });
    return added;
}

struct HostileCase {
    const char* what;
    const char* path;
    QByteArray reply;
    int group;  // the event's text; 0 the time-out
    int item;
};

TEST_F(BrowserRoute, HostilePagesEndWithTheEmptyTextAndAnEvent)
{
    WebDownload().TextLimits.TimeoutMs = 3000;
    WebDownload().TextLimits.MaxBytes = 100000;
    const std::vector<HostileCase> cases = {
        {"a move to a file", "/to-file", pagetest::Redirect("file:///etc/passwd"), 3706, 3},
        {"a move to a data text", "/to-data", pagetest::Redirect("data:text/html,<body>root:x:0:0</body>"),
         3706, 3},
        {"a move to a script address", "/to-script", pagetest::Redirect("javascript:document.write('root')"),
         3706, 3},
        {"a move to a mail address", "/to-mail", pagetest::Redirect("mailto:someone@example.org"), 3706, 3},
        {"a move to ftp", "/to-ftp", pagetest::Redirect("ftp://127.0.0.1/x"), 3706, 3},
        {"a script moving the page to a mail address", "/script-to-mail",
         Reply(
             "<html><body>here<script>location.href = 'mailto:someone@example.org';</script></body></html>"),
         3706, 3},
        {"a missing page", "/missing", Reply("gone", "text/html", "404 Not Found"), 3706, 1},
        {"a page over the cap", "/large", Reply("<html><body>" + QByteArray(200000, 'x') + "</body></html>"),
         3706, 2},
        {"a page that never ends", "/endless", QByteArray(), 3706, 2},
        {"a page that never answers", "/silent", QByteArray(), 0, 0},
        {"a page that loops in alert()", "/alerts",
         Reply("<html><head><script>for (;;) alert('again');</script></head><body>never</body></html>"), 0,
         0},
        {"a page that is a download", "/download",
         "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n"
         "Content-Disposition: attachment; filename=\"zym-web-test.bin\"\r\nContent-Length: 6\r\n\r\nsecret",
         8500, 0},
    };
    const std::set<QString> before = FilesOnDisk();
    for (const HostileCase& c : cases) {
        if (!c.reply.isEmpty())
            server_.Replies[c.path] = c.reply;
        EXPECT_EQ(Fetch(c.path), QString()) << c.what;
        const QString event =
            c.group ? Event(c.group, c.item, c.path)
                    : QStringLiteral("error: Import HTML Request Timeout: ") + server_.Url(c.path);
        EXPECT_EQ(events_, QStringList{event}) << c.what << ": " << events_.join(u'|').toStdString();
    }
    // The engine may clear files of its own meanwhile; none may be added.
    for (const QString& f : FilesAddedSince(before))
        ADD_FAILURE() << f.toStdString();
    // After all of them a page still loads.
    server_.Replies["/after"] = Reply("<html><body>still here</body></html>");
    EXPECT_EQ(Fetch("/after"), QStringLiteral("still here"));
}

TEST_F(BrowserRoute, WindowsDialogsAndLocalPlacesAreRefusedAndThePageStays)
{
    // What would be handed to another program (a mail address, another scheme) lands here.
    QTextBrowser opened;
    for (const char* scheme : {"mailto", "ftp", "file", "news"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "setSource");
    server_.Replies["/opens"] =
        Reply("<html><head><script>window.open('/popup'); window.open('file:///etc/passwd');</script></head>"
              "<body>Stays</body></html>");
    server_.Replies["/popup"] = Reply("<html><body>popup</body></html>");
    EXPECT_EQ(Fetch("/opens"), QStringLiteral("Stays"));
    EXPECT_EQ(events_, QStringList{});
    EXPECT_FALSE(Asked("/popup"));

    server_.Replies["/asks"] =
        Reply("<html><head><script>document.addEventListener('DOMContentLoaded', function () {"
              " alert('hello'); document.body.textContent = String(confirm('sure?')) + ' ' + "
              "String(prompt('name?'));"
              " });</script></head><body></body></html>");
    EXPECT_EQ(Fetch("/asks"), QStringLiteral("false null"));

    // Frames of a local file or a mail address stay empty, and the page's own move to a local
    // file goes nowhere: the page comes as it was, without any of the file.
    server_.Replies["/framed"] =
        Reply("<html><head><script>document.addEventListener('DOMContentLoaded', function () {"
              " for (const src of ['file:///etc/passwd', 'mailto:someone@example.org', 'news:x']) {"
              "  var f = document.createElement('iframe'); f.src = src; document.body.appendChild(f); }"
              " document.body.appendChild(document.createTextNode('framed'));"
              " location.href = 'file:///etc/passwd'; });</script></head><body></body></html>");
    const QString framed = Fetch("/framed");
    EXPECT_TRUE(framed.endsWith(QStringLiteral("framed"))) << framed.toStdString();
    EXPECT_FALSE(framed.contains(QStringLiteral("root:"))) << framed.toStdString();
    EXPECT_EQ(events_, QStringList{});
    // A moment for anything handed on late.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(opened.source(), QUrl());
    for (const char* scheme : {"mailto", "ftp", "file", "news"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(BrowserRoute, NothingOfAFetchedPageIsWrittenToDisk)
{
    // The engine starts once before the count, so that only what a fetch writes counts.
    server_.Replies["/first"] = Reply("<html><body>first</body></html>");
    EXPECT_EQ(Fetch("/first"), QStringLiteral("first"));
    const std::set<QString> before = FilesOnDisk();
    server_.Replies["/stored"] =
        Reply("<html><head><script>localStorage.setItem('k', 'kept'); document.cookie = 'c=1; max-age=99999';"
              "</script></head><body>stored<a id='d' href='/file.bin' download>d</a>"
              "<script>document.getElementById('d').click();</script></body></html>",
              "text/html");
    server_.Replies["/file.bin"] =
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n"
        "Content-Disposition: attachment; filename=\"zym-web-kept.bin\"\r\nContent-Length: 6\r\n\r\nsecret";
    // The download ends the fetch, or, once the page was read, only goes with a warning; on
    // a busy machine the page may be read before the engine asks for the download at all.
    const QString text = Fetch("/stored");
    EXPECT_TRUE(text.isEmpty() || text.startsWith(QStringLiteral("stored"))) << text.toStdString();
    ASSERT_LE(events_.size(), 1);
    if (text.isEmpty() || !events_.isEmpty()) {
        ASSERT_EQ(events_.size(), 1);
        EXPECT_TRUE(events_[0].endsWith(ReplaceStar(GetText(8500, 0), server_.Url("/stored"))))
            << events_[0].toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    const std::vector<QString> added = FilesAddedSince(before);
    EXPECT_TRUE(added.empty()) << added.front().toStdString();
}

}  // namespace
