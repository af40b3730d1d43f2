// The results window as the rich-text editor of a field's value, and its totals view shown
// a second time.
#include "windows/dialogs/unload_windows.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "windows/reports/slide_form.h"
#include "platform/draw/rtf_document.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the one shared results window in its two roles: the editor opened by EditRichTextValue
// and the totals view filled by InitTotals. Editor tests go through Edit, which queues the user's
// actions and then makes the call that shows the window, so the queued actions run while that call
// is still waiting and have to close the window to end it. The same window serves one opening
// after another, so what one leaves behind could show in the next; TearDown discards it.
class SlideFormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadEnglishTexts()); }
    void TearDown() override
    {
        DiscardSlideForm();
        UnloadAllWindows();
        ResetTextTable();
    }
    // The editor on the value; what the user does runs once it is shown.
    static QString Edit(const QString& value, bool& ok, std::function<void(SlideForm&)> user,
                        bool readOnly = false)
    {
        // Queued before the call below, because EditRichTextValue returns only after the window
        // has closed; queued after it, the actions would come too late.
        uitest::Later([user] {
            SlideForm& f = SlideFormWindow();
            EXPECT_TRUE(f.Visible());
            user(f);
        });
        return EditRichTextValue(QStringLiteral("Notes"), value, readOnly, ok);
    }
    // The text a value's rich part shows.
    static QString PlainOfMarkup(const QString& value)
    {
        QTextDocument doc;
        // The markup starts behind the first character 8. Without one, indexOf gives -1 and mid(0)
        // reads the whole value as markup.
        draw::ReadRichPart(value.mid(value.indexOf(QChar(8)) + 1), doc);
        return doc.toPlainText();
    }
};

TEST_F(SlideFormTest, TheEditorGivesBackTextAndMarkup)
{
    struct Case {
        const char* name;
        QString value;
        QString shown;
    };
    // In the rich cases the plain part differs from the markup's text, so the text shown tells
    // which part was used; only the unreadable markup falls back to the plain part.
    const Case cases[] = {
        {"plain text only", QStringLiteral("Hello there"), QStringLiteral("Hello there")},
        {"an empty value", QString(), QString()},
        {"text and RTF", QStringLiteral("old plain") + QChar(8) + QStringLiteral("{\\rtf1 {\\b Rich} text}"),
         QStringLiteral("Rich text")},
        {"the HTML of an earlier build",
         QStringLiteral("old plain") + QChar(8) +
             QStringLiteral("<!DOCTYPE HTML><html><body><p><b>Rich</b> text</p></body></html>"),
         QStringLiteral("Rich text")},
        {"a rich part that cannot be read",
         QStringLiteral("the plain part") + QChar(8) + QStringLiteral("<p>x"),
         QStringLiteral("the plain part")},
    };
    for (const Case& c : cases) {
        bool ok = false;
        QString shown;
        QString caption;
        const QString back = Edit(c.value, ok, [&](SlideForm& f) {
            shown = f.SomeRTF.Text();
            caption = f.Caption();
            // The tag already holds 1 before any button is pressed, the same value the cancel test
            // finds after closing.
            EXPECT_EQ(f.CancelButt.Tag(), QStringLiteral("1"));
            uitest::Click(f.OkButt);
        });
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(caption, QStringLiteral("Notes"));
        // OK without a change still gives the plain text, character 8 and the RTF.
        ASSERT_TRUE(back.contains(QChar(8))) << c.name;
        EXPECT_TRUE(back.section(QChar(8), 1).startsWith(QStringLiteral("{\\rtf1"))) << c.name;
        // The front part is rewritten from the text shown: a value stored with "old plain" comes
        // back with "Rich text" before character 8.
        EXPECT_EQ(back.section(QChar(8), 0, 0), c.shown) << c.name;
        EXPECT_EQ(PlainOfMarkup(back), c.shown) << c.name;
        if (!c.value.isEmpty() && !c.value.contains(QChar(8)))
            EXPECT_NE(back, c.value);
    }
}

TEST_F(SlideFormTest, CancelAndTheCloseBoxStoreNothing)
{
    const QString value = QStringLiteral("keep me");
    for (bool closeBox : {false, true}) {
        // Starts as true, so the false expected below must have been written by the call.
        bool ok = true;
        const QString back = Edit(value, ok, [closeBox](SlideForm& f) {
            f.SomeRTF.SetText(QStringLiteral("changed"));
            if (closeBox)
                uitest::CloseBox(f);
            else
                uitest::Click(f.CancelButt);
        });
        EXPECT_FALSE(ok) << closeBox;
        EXPECT_EQ(back, value) << closeBox;
        EXPECT_EQ(SlideFormWindow().CancelButt.Tag(), QStringLiteral("1"));
        EXPECT_FALSE(SlideFormWindow().Visible());
    }
}

TEST_F(SlideFormTest, AFieldTheUserMayNotChangeOpensLocked)
{
    bool ok = false;
    Edit(
        QStringLiteral("fixed"), ok,
        [](SlideForm& f) {
            EXPECT_TRUE(f.SomeRTF.Locked());
            uitest::Click(f.OkButt);
        },
        true);
    // The next field is editable again.
    Edit(QStringLiteral("free"), ok, [](SlideForm& f) {
        EXPECT_FALSE(f.SomeRTF.Locked());
        uitest::Click(f.CancelButt);
    });
}

TEST_F(SlideFormTest, ASecondTotalsViewKeepsItsPlace)
{
    SlideForm& f = SlideFormWindow();
    f.InitTotals(QStringLiteral("Sum 3"));
    f.Show();
    f.Move(300, 450, 6000, 3000);
    // Called while the window is still shown: the text is replaced, but the place and width set by
    // Move must stay.
    f.InitTotals(QStringLiteral("Sum 9"));
    EXPECT_EQ(f.TotalsText.Text(), QStringLiteral("Sum 9"));
    EXPECT_EQ(f.Left(), 300);
    EXPECT_EQ(f.Top(), 450);
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.Caption(), GetText(6110, 0));
    EXPECT_FALSE(f.SomeRTF.Visible());
}

}  // namespace
