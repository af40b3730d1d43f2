/*
 * Checks fetching files and texts from the web: which addresses are accepted, which result comes
 * back, and what lies on the disk afterwards. The fixture answers from a canned server and gives
 * each test its own limits and temporary directory, so a test fetches a path to a target there and
 * then looks at both the result and the file. Two tests go one level higher, through the service,
 * whose limits and event hooks outlive a test and are therefore put back at its end. The WebText
 * tests need no server: they hand bytes and addresses straight to the decoder and the address
 * check.
 */
#include "net/web_download.h"

#include "common/number_text_helpers.h"
#include "net/canned_server.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using nettest::CannedServer;
using nettest::Reply;

namespace {

class WebDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The body is 18 bytes long, the number the progress test compares with.
        server_.Replies["/file.txt"] = Reply("200 OK", "hello from the web");
        server_.Replies["/missing"] = Reply("404 Not Found", "no");
        // The body is a single byte, far below the limit, so the TooLarge expected for this path
        // has to come from the 5000 given beside it.
        server_.Replies["/announced-large"] = Reply("200 OK", "x", true, "5000");
        // Here the bytes themselves pass the limit: 3000 are sent where 1000 are allowed.
        server_.Replies["/arrives-large"] = Reply("200 OK", QByteArray(3000, 'y'), false);
        server_.Replies["/script.sh"] = Reply("200 OK", "#!/bin/sh\necho hi\n");
        server_.Replies["/empty"] = Reply("200 OK", "");
        // Short on purpose: the /silent case has to wait this time out in full.
        limits_.TimeoutMs = 400;
        limits_.MaxBytes = 1000;
    }
    // Nothing exists at this path until a test or a download makes it, so a test can tell by its
    // mere presence whether a download wrote.
    QString Target() const { return dir_.filePath(QStringLiteral("web.txt")); }

    CannedServer server_;
    DownloadLimits limits_;
    QTemporaryDir dir_;
};

TEST_F(WebDownloadTest, OnlyWebAddressesAreFetched)
{
    struct Case {
        const char* address;
        const char* fetched;
    } cases[] = {
        {"https://example.org/a.png", "https://example.org/a.png"},
        {"http://example.org/a.png", "http://example.org/a.png"},
        {"www.example.org/a.png", "http://www.example.org/a.png"},
        {"ftp://example.org/a.png", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/home/user/a.png", ""},
        {"http:///nohost.png", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebFileAddress(QString::fromLatin1(c.address)), QString::fromLatin1(c.fetched))
            << c.address;
    // The refusal must come before the target is touched, hence the look at the disk after it.
    EXPECT_EQ(FetchWebFile("file:///etc/passwd", Target(), limits_, {}), DownloadResult::BadAddress);
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST_F(WebDownloadTest, TheFileArrivesWhole)
{
    int64_t lastReport = -1;
    ASSERT_EQ(FetchWebFile(server_.Url("/file.txt"), Target(), limits_,
                           [&](int64_t got, int64_t) {
                               // Returning true lets the transfer go on; TheProgressReportCancels
                               // returns false to stop it.
                               lastReport = got;
                               return true;
                           }),
              DownloadResult::Ok);
    QFile f(Target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "hello from the web");
    // The last report may name any count up to the 18 bytes of the body; a final report at full
    // size is not asked for.
    EXPECT_LE(lastReport, 18);
}

TEST_F(WebDownloadTest, AFailedTransferLeavesNoFile)
{
    // No reply is set up for /silent, and the case counts on the server staying quiet there until
    // the 400 ms are over.
    struct Case {
        const char* path;
        DownloadResult result;
    } cases[] = {
        {"/missing", DownloadResult::Failed},
        {"/announced-large", DownloadResult::TooLarge},
        {"/arrives-large", DownloadResult::TooLarge},
        {"/silent", DownloadResult::TimedOut},
        // A file of no byte is no file.
        {"/empty", DownloadResult::Failed},
    };
    // The cases share one target path, so a file left behind by one of them would also show in the
    // checks of those that follow.
    for (const Case& c : cases) {
        EXPECT_EQ(FetchWebFile(server_.Url(c.path), Target(), limits_, {}), c.result) << c.path;
        EXPECT_FALSE(QFile::exists(Target())) << c.path;
    }
}

TEST_F(WebDownloadTest, AnEmptyAnswerLeavesTheTargetAndAFileReplacesItWhole)
{
    {
        // The inner block ends the life of this QFile, which flushes and closes it before the
        // download works on the same path.
        QFile f(Target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These 46 bytes are longer than the 18 that replace them, so writing over the file
        // without cutting it would leave a tail that the last comparison sees.
        f.write("an older and much longer file of the same name");
    }
    EXPECT_EQ(FetchWebFile(server_.Url("/empty"), Target(), limits_, {}), DownloadResult::Failed);
    QFile f(Target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "an older and much longer file of the same name");
    // An open QFile cannot be opened again. Closing and reopening also looks the path up anew, so
    // the content is read even if the download put another file in its place.
    f.close();
    ASSERT_EQ(FetchWebFile(server_.Url("/file.txt"), Target(), limits_, {}), DownloadResult::Ok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "hello from the web");
}

TEST_F(WebDownloadTest, TheProgressReportCancels)
{
    // Raised above the 50000 bytes of the reply, or TooLarge could come before the cancellation.
    limits_.MaxBytes = 100000;
    server_.Replies["/slow"] = Reply("200 OK", QByteArray(50000, 'z'));
    EXPECT_EQ(FetchWebFile(server_.Url("/slow"), Target(), limits_, [](int64_t, int64_t) { return false; }),
              DownloadResult::Cancelled);
    EXPECT_FALSE(QFile::exists(Target()));
    // Also while nothing arrives: the report comes all the same.
    limits_.TimeoutMs = 60000;
    // With the limit at a minute, Cancelled can only come from the report, not from the time
    // running out.
    EXPECT_EQ(FetchWebFile(server_.Url("/silent"), Target(), limits_, [](int64_t, int64_t) { return false; }),
              DownloadResult::Cancelled);
}

TEST_F(WebDownloadTest, AFetchedFileIsNeverRunnable)
{
    // An empty file that is made runnable first, so that permissions taken over from the file
    // being replaced would be noticed.
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile::setPermissions(Target(), QFile::permissions(Target()) | QFile::ExeOwner | QFile::ExeUser);
    ASSERT_EQ(FetchWebFile(server_.Url("/script.sh"), Target(), limits_, {}), DownloadResult::Ok);
    EXPECT_FALSE(QFile::permissions(Target()) &
                 (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
}

TEST_F(WebDownloadTest, TheServiceReportsAFailure)
{
    // The service takes no limits as an argument; it uses the ones stored here, which stay set
    // until ResetWebDownload.
    WebDownload().Limits = limits_;
    EXPECT_FALSE(DownloadWebFile(server_.Url("/missing"), Target(), {}));
    EXPECT_TRUE(DownloadWebFile(server_.Url("/file.txt"), Target(), {}));
    ResetWebDownload();
}

}  // namespace

#include "platform/vb/vb_codepage.h"

namespace {

TEST(WebText, TheAnswerIsDecodedByTheCharsetItNames)
{
    // The code page is state shared beyond this test, and the fallback cases depend on it: in
    // windows-1252 the byte FC is the u with two dots. It is reset at the end.
    vb::SetAnsiCodePage(QStringLiteral("windows-1252"));
    // The same name in two encodings. A lone FC is no valid UTF-8, which is how the unnamed cases
    // are told apart.
    const QByteArray latin = "J\xfcrg";
    const QByteArray utf8 = "J\xc3\xbcrg";
    // Without a charset the bytes are taken as UTF-8 if they are valid, else in the ANSI code
    // page, and an unknown name ends there too. A known but wrong charset is obeyed: FC read as
    // UTF-8 becomes the replacement character U+FFFD.
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        QString text;
    } cases[] = {
        {"named in the header", "text/html; charset=ISO-8859-1", latin, QStringLiteral("J\u00fcrg")},
        {"named in quotes", "text/html; charset=\"utf-8\"", utf8, QStringLiteral("J\u00fcrg")},
        {"named in the page", "text/html", "<meta charset=\"windows-1252\">" + latin,
         QStringLiteral("<meta charset=\"windows-1252\">J\u00fcrg")},
        {"unnamed and valid UTF-8", "text/plain", utf8, QStringLiteral("J\u00fcrg")},
        {"unnamed and no UTF-8: the ANSI code page", "text/plain", latin, QStringLiteral("J\u00fcrg")},
        {"a charset nobody knows", "text/plain; charset=x-nothing-at-all", latin,
         QStringLiteral("J\u00fcrg")},
        {"a wrong charset: its decoder decides", "text/plain; charset=utf-8", latin,
         QStringLiteral("J\ufffdrg")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeWebText(c.contentType, c.body), c.text) << c.what;
    vb::ResetCodePageState();
}

TEST(WebText, OnlyWebAddressesAreFetchedAndAsWritten)
{
    // Spaces around the address go, while the one inside stays and %41 is not turned into A. An
    // address without a scheme is refused, not completed.
    struct Case {
        const char* address;
        const char* fetched;
    } cases[] = {
        {"http://example.org/find?q=a%41&x=1", "http://example.org/find?q=a%41&x=1"},
        {"  https://example.org/a b ", "https://example.org/a b"},
        {"ftp://example.org/a", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"example.org/page", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebTextAddress(QString::fromLatin1(c.address)), QString::fromLatin1(c.fetched))
            << c.address;
    EXPECT_EQ(FetchWebText(QStringLiteral("file:///etc/passwd"), nullptr, WebTextLimits{}, {}).Result,
              WebTextResult::BadAddress);
}

}  // namespace

#include <sys/stat.h>

namespace {

// A download aimed at a device or a pipe (a pipe here: a device needs root to make) leaves
// it as it is and is reported as a file that cannot be written.
TEST_F(WebDownloadTest, ADownloadNeverReplacesAPipe)
{
    const QString pipe = dir_.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The reply itself is good, so NotWritable is owed to the target. Opening a pipe for writing
    // normally blocks until a reader comes, so code that simply opened it would hang here.
    EXPECT_EQ(FetchWebFile(server_.Url("/file.txt"), pipe, limits_, {}), DownloadResult::NotWritable);
    // lstat looks at the entry without opening it; opening the pipe to check it could block.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A failed download leaves one error event: a refused target is named, any other failure
// names the address.
TEST_F(WebDownloadTest, TheServiceReportsEachFailureOnce)
{
    // The first expected event is built from a text looked up by number, so the texts must be
    // loaded before the table is.
    LoadEnglishTexts();
    const QString pipe = dir_.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString missing = server_.Url("/missing");
    const struct {
        QString address;
        QString target;
        QString event;
    } cases[] = {
        {server_.Url("/file.txt"), pipe, ReplaceStar(GetText(523, 0), pipe)},
        {missing, Target(), QStringLiteral("Can not load file from URL: ") + missing},
    };
    const EventReportHooks saved = EventHooks();
    QStringList events;
    // The hook keeps a reference to the local list, so the saved hooks must be back in place
    // before the test returns.
    EventHooks().AddLine = [&events](const QString& text, const QString& kind) {
        events << kind + ": " + text;
    };
    WebDownload().Limits = limits_;
    for (const auto& c : cases) {
        events.clear();
        EXPECT_FALSE(DownloadWebFile(c.address, c.target, {}));
        // The whole list is compared, so a missing event fails as much as a second one.
        EXPECT_EQ(events, QStringList{QStringLiteral("error: ") + c.event}) << c.target.toStdString();
    }
    ResetWebDownload();
    EventHooks() = saved;
}

}  // namespace
