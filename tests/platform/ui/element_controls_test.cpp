// The controls designed forms need beyond the intrinsic set: image box, icon button,
// rich-text box and web view.
#include "platform/ui/element_boxes.h"
#include "platform/draw/color.h"
#include "platform/draw/rtf_document.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include "support/qt_printers.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTextEdit>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The web library's browser is a QWebEngineView.
QWebEngineView* EngineOf(const ui::WebView& view)
{
    // The cast gives null when there is no browser or it is of another class. The caller below
    // dereferences the result unchecked, so it may ask only after a navigation has made the
    // browser.
    return qobject_cast<QWebEngineView*>(view.Browser());
}

// The controls are built after the window base and destroyed before it, in reverse order. A test
// that adds its own control must declare it after the window, so that it goes first.
struct BoxWindow : ui::Window {
    BoxWindow() : ui::Window("BoxWindow") { Move(0, 0, 6000, 4000); }
    ui::ImageBox Image{this, "Image"};
    ui::IconButton Button{this, "Button"};
    ui::RichTextBox Rich{this, "Rich"};
    ui::WebView Web{this, "Web"};
};

TEST(ElementBoxes, TheImageBoxKeepsItsSizeWhateverThePicture)
{
    BoxWindow w;
    w.Image.Move(0, 0, 1500, 1500);
    QImage pic(400, 300, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    // The box is 100 x 100 pixels at 15 twips a pixel, smaller than the 400 x 300 picture either
    // way. The last pass must be the stretched one: the copy below is expected to take that
    // setting over.
    for (bool stretch : {false, true}) {
        w.Image.SetStretch(stretch);
        w.Image.SetPicture(pic);
        EXPECT_DOUBLE_EQ(w.Image.Width(), 1500);
        EXPECT_DOUBLE_EQ(w.Image.Height(), 1500);
    }
    w.Image.SetCanFocused(0);
    EXPECT_EQ(w.Image.Widget()->focusPolicy(), Qt::NoFocus);
    ui::ImageBox copy(&w, "Copy");
    copy.CopyFrom(w.Image);
    EXPECT_TRUE(copy.Stretch());
    EXPECT_EQ(copy.CanFocused(), 0);
}

TEST(ElementBoxes, TheIconButtonClicksAndKeepsItsPicture)
{
    BoxWindow w;
    w.Show();
    int clicks = 0;
    w.Button.Click = [&] { ++clicks; };
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    w.Button.SetPicture(icon);
    w.Button.SetPictureAlignment(ui::PictureCentred);
    uitest::Click(w.Button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.Button.Picture(), icon);
    EXPECT_FALSE(w.Button.Button()->icon().isNull());
    // A null image is how a picture is taken away, and it must clear the Qt button's icon too, not
    // just the stored picture.
    w.Button.SetPicture(QImage());
    EXPECT_TRUE(w.Button.Button()->icon().isNull());
    w.Unload();
}

TEST(RichTextBox, TextLineEndsAndChangeEvents)
{
    BoxWindow w;
    int changes = 0;
    w.Rich.Change = [&] { ++changes; };
    w.Rich.SetText("one\r\ntwo");
    EXPECT_EQ(w.Rich.Text(), "one\r\ntwo");
    EXPECT_EQ(changes, 1);
    w.Rich.SetText("one\r\ntwo");
    EXPECT_EQ(changes, 1);
    // An empty string counts as an empty document, not as refused text. The content really changes
    // here, so this is the second Change; setting the equal text above added none.
    w.Rich.SetTextRTF(QString());
    EXPECT_EQ(w.Rich.Text(), "");
    EXPECT_EQ(changes, 2);
}

TEST(RichTextBox, TheSelectionFontAppliesToTheSelectionAndWhatIsTypedNext)
{
    BoxWindow w;
    w.Show();
    w.Rich.SetText("plain words");
    w.Rich.SetSelStart(0);
    w.Rich.SetSelLength(5);
    w.Rich.SetSelBold(true);
    w.Rich.SetSelFontSize(20);
    EXPECT_TRUE(w.Rich.SelBold());
    EXPECT_EQ(w.Rich.SelFontSize(), 20);
    // The rest of the text is untouched.
    w.Rich.SetSelStart(7);
    // Characters 7 to 9 are "ord", wholly inside the second word, so bold that spilled past the
    // five selected characters would show here.
    w.Rich.SetSelLength(3);
    EXPECT_FALSE(w.Rich.SelBold());
    // Locked: the user cannot type, code can still set the text.
    w.Rich.SetLocked(true);
    uitest::Type(w.Rich, "xyz");
    EXPECT_EQ(w.Rich.Text(), "plain words");
    EXPECT_TRUE(w.Rich.TextRTF().contains("\\b "));
    w.Unload();
}

TEST(RichTextBox, TheSelectionSaysMixedWhereItsPartsDiffer)
{
    BoxWindow w;
    w.Show();
    w.Rich.SetText("red blue");
    w.Rich.SetSelStart(0);
    w.Rich.SetSelLength(3);
    w.Rich.SetSelColor(draw::RGB(200, 0, 0));
    w.Rich.SetSelUnderline(true);
    w.Rich.SetSelFontSize(14);
    ui::RichTextSelection one = w.Rich.SelFormat();
    EXPECT_EQ(one.Color, int32_t(draw::RGB(200, 0, 0)));
    EXPECT_EQ(one.Underline, true);
    EXPECT_EQ(one.FontSize, 14);
    w.Rich.SetSelStart(0);
    w.Rich.SetSelLength(8);
    // All eight characters take in the formatted "red" and the plain " blue". Each property has
    // its own mark for mixed: -1 for the colour, no value for underline, 0 for the size. Bold is
    // off throughout, so it is a definite false.
    const ui::RichTextSelection both = w.Rich.SelFormat();
    EXPECT_EQ(both.Color, -1);
    EXPECT_FALSE(both.Underline.has_value());
    EXPECT_EQ(both.FontSize, 0);
    EXPECT_EQ(both.Bold, false);
    // A highlight taken away leaves no highlight.
    w.Rich.SetSelBackColor(draw::RGB(0, 255, 0));
    EXPECT_EQ(w.Rich.SelFormat().BackColor, int32_t(draw::RGB(0, 255, 0)));
    // The value for no highlight differs by direction: -1 is passed to remove it, but 0 is read
    // back.
    w.Rich.SetSelBackColor(-1);
    EXPECT_EQ(w.Rich.SelFormat().BackColor, 0);
    w.Unload();
}

TEST(RichTextBox, RtfAndTheHtmlOfEarlierBuildsAreReadAndOtherTextRefused)
{
    BoxWindow w;
    EXPECT_TRUE(w.Rich.SetTextRTF("{\\rtf1 {\\b bold} plain}"));
    EXPECT_EQ(w.Rich.Text(), "bold plain");
    EXPECT_TRUE(w.Rich.SetTextRTF("<!DOCTYPE HTML><html><body><b>old</b></body></html>"));
    EXPECT_EQ(w.Rich.Text(), "old");
    // The box writes RTF even when its content came in as HTML.
    EXPECT_TRUE(w.Rich.TextRTF().startsWith("{\\rtf1"));
    // Refusal is not a no-op: the call returns false and the "old" text read before is gone as
    // well.
    EXPECT_FALSE(w.Rich.SetTextRTF("neither"));
    EXPECT_EQ(w.Rich.Text(), "");
}

// Qt lays out each table in a table several times; a layout made during the parse would lay
// out every level as it is read.
TEST(RichTextBox, HtmlNestedTooDeepIsRefusedBeforeItIsLaidOut)
{
    BoxWindow w;
    w.Show();
    const auto cells = [](int levels) {
        return QStringLiteral("<html>") + QStringLiteral("<td>cell</tr>").repeated(levels);
    };
    // The tables are opened and never closed, so each repeat lies one level deeper, and the single
    // "t" in the innermost cell is the text that shows the document was read.
    const auto tables = [](int levels) {
        return QStringLiteral("<html>") + QStringLiteral("<table><tr><td>").repeated(levels) +
               QStringLiteral("t");
    };
    struct Case {
        const char* what;
        QString html;
        bool read;
    };
    const Case cases[] = {
        {"cells outside tables, as deep as allowed", cells(draw::kRichHtmlTableNestingLimit), true},
        {"cells outside tables, one level more", cells(draw::kRichHtmlTableNestingLimit + 1), false},
        {"cells outside tables, deep enough to take minutes", cells(30), false},
        {"tables in tables, as deep as allowed", tables(draw::kRichHtmlTableNestingLimit), true},
        {"tables in tables, one level more", tables(draw::kRichHtmlTableNestingLimit + 1), false},
        {"markup nested deeper than the parser is given",
         QStringLiteral("<html>") + QStringLiteral("<b>").repeated(5000) + QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Known text goes in first, so each case can tell old content left behind from new. A
        // document that is read replaces it; a refused one leaves the box empty.
        w.Rich.SetText(QStringLiteral("before"));
        EXPECT_EQ(w.Rich.SetTextRTF(c.html), c.read);
        EXPECT_EQ(w.Rich.Text().contains(QStringLiteral("before")), false);
        EXPECT_EQ(!w.Rich.Text().trimmed().isEmpty(), c.read);
    }
}

TEST(WebView, NoBrowserUntilTheFirstNavigation)
{
    BoxWindow w;
    EXPECT_FALSE(w.Web.HasBrowser());
    EXPECT_EQ(w.Web.LocationURL(), "");
    ui::WebView copy(&w, "Copy");
    copy.CopyFrom(w.Web);
    EXPECT_FALSE(copy.HasBrowser());
}

TEST(WebView, LinksPassBeforeNavigateWhichMayCancelThem)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    const QString other = dir.filePath("other.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><a id='go' href='other.html'>go</a></body></html>");
    f.close();
    QFile g(other);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("<html><body>other</body></html>");
    g.close();

    BoxWindow w;
    w.Web.Move(0, 0, 5000, 3000);
    w.Show();
    QStringList asked;
    bool refuse = true;
    // The handler decides afresh for each address: the first page passes and the linked one is
    // cancelled. Both are noted in the list, so its size shows how far the test has come.
    w.Web.BeforeNavigate = [&](const QString& url, bool& cancel) {
        asked << url;
        cancel = refuse && url.endsWith("other.html");
    };
    int loaded = 0;
    w.Web.DocumentComplete = [&](const QString&) { ++loaded; };
    w.Web.Navigate(page);
    ASSERT_TRUE(w.Web.HasBrowser());
    // Loading is asynchronous and needs the event loop, so the test polls, for 300 rounds of at
    // least 10 ms, about three seconds, before it gives up.
    for (int i = 0; i < 300 && loaded == 0; ++i)
        uitest::Pump(), QThread::msleep(10);
    ASSERT_EQ(loaded, 1);
    EXPECT_TRUE(w.Web.LocationURL().endsWith("page.html"));
    // The script runs asynchronously too. The second wait therefore looks for a second entry in
    // the list, the first being the page itself.
    EngineOf(w.Web)->page()->runJavaScript("document.getElementById('go').click();");
    for (int i = 0; i < 300 && asked.size() < 2; ++i)
        uitest::Pump(), QThread::msleep(10);
    ASSERT_GE(asked.size(), 2);
    EXPECT_TRUE(asked.last().endsWith("other.html"));
    // A navigation that was wrongly let through would need time to change the address, so events
    // are pumped before the address is checked.
    uitest::Pump(20);
    EXPECT_TRUE(w.Web.LocationURL().endsWith("page.html"));
    w.Unload();
}

}  // namespace
