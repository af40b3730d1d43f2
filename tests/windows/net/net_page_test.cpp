/*
 * Loads pages from a test server into the net window and checks the text it takes from the body,
 * including pages with no body, cut short or not found. A test stores replies by path, navigates
 * the window and then reads the text back; the server's request log shows what was sent.
 */
#include "windows/net/net_form.h"

#include "net/web_download.h"
#include "support/page_server.h"

#include <gtest/gtest.h>

namespace {

class NetPageTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWebDownload(); }
    void TearDown() override
    {
        // NetWindow() gives the same form on repeated calls, so a page left in it would break the
        // check that there is no text before the first load.
        DiscardNetForm();
        ResetWebDownload();
    }
    pagetest::PageServer server_;
};

TEST_F(NetPageTest, ThePageTextIsTheContentOfTheLoadedBody)
{
    struct Case {
        const char* path;
        QByteArray page;
        bool complete;
        QString body;
    } cases[] = {
        {"/plain", "<html><head><title>t</title></head><BODY class=\"x\">Hello <b>you</b></BODY></html>",
         true, "Hello <b>you</b>"},
        {"/nobody", "<html><head></head></html>", true, ""},
        {"/open", "<html><body>cut off", true, "cut off"},
        {"/missing", QByteArray(), false, ""},
    };
    server_.Replies["/plain"] = pagetest::Reply(cases[0].page);
    server_.Replies["/nobody"] = pagetest::Reply(cases[1].page);
    server_.Replies["/open"] = pagetest::Reply(cases[2].page);
    server_.Replies["/missing"] = pagetest::Reply("gone", "text/html", "404 Not Found");
    NetForm& form = NetWindow();
    EXPECT_EQ(form.wbHTML(), QString()) << "no page loaded yet";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One form loads the four pages in turn, so the last case also shows that a failed load
        // drops the text "cut off" of the page before it.
        form.WB1_Navigate(server_.Url(c.path));
        EXPECT_EQ(form.WB1Tag == "complete", c.complete);
        EXPECT_EQ(form.wbHTML(), c.body);
    }
}

TEST_F(NetPageTest, AFormIsPostedWithItsBody)
{
    server_.Replies["/form"] = pagetest::Reply("<body>thanks</body>");
    const QByteArray body = "a=1&b=two";
    NetWindow().WB1_Navigate(server_.Url("/form"), &body);
    EXPECT_EQ(NetWindow().wbHTML(), "thanks");
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Method, "POST");
    EXPECT_EQ(server_.Requests[0].Body, body);
}

}  // namespace
