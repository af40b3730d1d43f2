/*
 * Checks the text form of a toolbar, in which character 5 ends each field: a version, a button
 * count, then a fixed number of fields for each button. ToolbarToText writes version 2, and
 * ToolbarFromText also reads version 1, which has one field fewer per button. Malformed hot keys
 * read as 0, while impossible counts throw.
 */
#include "engine/model/toolbar_def.h"
#include "platform/vb/vb_error.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QChar F(5);

// The character follows each field, the last one included, so it ends fields rather than
// separating them.
QString Fields(const QStringList& fields)
{
    QString s;
    for (const QString& f : fields)
        s += f + F;
    return s;
}

ToolbarDef TwoButtons()
{
    ToolbarDef bar;
    bar.ButtonCount = 2;
    bar.Shown = true;
    ToolbarButton& a = bar.Buttons[0];
    a.Caption = "Say \"hi\"; a=b";
    a.HintText = "with blanks";
    a.IconName = "star";
    a.HotKey = 2048 + 256 + 65;
    a.ItemKind = 1;
    a.ActionText = QString("show") + QChar(7) + "x" + F + "y";  // any text, even character 5
    a.ItemParams = QString(QChar(7)) + QChar(6) + "only_for_groups" + QChar(7) + "1" + QChar(7);
    ToolbarButton& b = bar.Buttons[1];
    b.Caption = "-";
    b.ItemKind = 2;
    b.HotKey = -1;
    return bar;
}

TEST(ToolbarText, RoundTrip)
{
    const ToolbarDef bar = TwoButtons();
    const QString text = ToolbarToText(bar);
    EXPECT_TRUE(text.startsWith(QString("2") + F + "2" + F));
    EXPECT_TRUE(text.endsWith(F));
    // Two leading fields and seven for each of the two buttons make 16. The action text holds a
    // character 5 of its own, so the count also shows that it is not written raw.
    EXPECT_EQ(text.count(F), 2 + 7 * 2);
    const ToolbarDef back = ToolbarFromText(text);
    EXPECT_EQ(back.ButtonCount, 2);
    // Shown was true but is no part of the text, so it comes back with its default.
    EXPECT_FALSE(back.Shown);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ToolbarButton& x = bar.Buttons[i];
        const ToolbarButton& y = back.Buttons[i];
        EXPECT_EQ(y.Caption, x.Caption);
        EXPECT_EQ(y.HintText, x.HintText);
        EXPECT_EQ(y.IconName, x.IconName);
        EXPECT_EQ(y.HotKey, x.HotKey);
        EXPECT_EQ(y.ItemKind, x.ItemKind);
        EXPECT_EQ(y.ActionText, x.ActionText);
        EXPECT_EQ(y.ItemParams, x.ItemParams);
    }
}

TEST(ToolbarText, NoButtonsAndTheEmptyText)
{
    ToolbarDef none;
    EXPECT_EQ(ToolbarToText(none), Fields({"2", "0"}));
    EXPECT_EQ(ToolbarFromText(Fields({"2", "0"})).ButtonCount, 0);
    // An empty text is not the same as a count of 0, which gives no buttons at all.
    EXPECT_EQ(ToolbarFromText(QString()).ButtonCount, 1);  // the default button
}

TEST(ToolbarText, VersionOneHasNoParameters)
{
    // Six fields a button: the caption is second, the hot key third and the kind sixth. Reading
    // seven would take the second button's fields one place off.
    const ToolbarDef bar =
        ToolbarFromText(Fields({"1", "2", "", "A", "65", "i", "h", "0", "", "B", "66", "", "", "1"}));
    ASSERT_EQ(bar.ButtonCount, 2);
    EXPECT_EQ(bar.Buttons[0].Caption, "A");
    EXPECT_EQ(bar.Buttons[1].Caption, "B");
    EXPECT_EQ(bar.Buttons[1].HotKey, 66);
    EXPECT_EQ(bar.Buttons[1].ItemKind, 1);
    EXPECT_EQ(bar.Buttons[0].ItemParams, "");
}

TEST(ToolbarText, HotKeyThatIsNoNumberReadsAsZero)
{
    // A partly numeric text such as 1e gives 0 and not 1, and 99999 is turned down as well. The
    // caption shows that the other fields are still read.
    for (const char* key : {"abc", "", "1e", "99999"}) {
        SCOPED_TRACE(key);
        const ToolbarDef bar = ToolbarFromText(Fields({"2", "1", "", "A", key, "", "", "0", ""}));
        EXPECT_EQ(bar.Buttons[0].HotKey, 0);
        EXPECT_EQ(bar.Buttons[0].Caption, "A");
    }
}

TEST(ToolbarText, CountsTheFormatCannotHoldAreErrors)
{
    ToolbarDef tooMany;
    tooMany.ButtonCount = 130;
    EXPECT_THROW(ToolbarToText(tooMany), vb::VbError);
    EXPECT_THROW(ToolbarFromText(Fields({"2", "130"})), vb::VbError);
    // The count promises two buttons, but the fields end after the first.
    EXPECT_THROW(ToolbarFromText(Fields({"2", "2", "", "A", "0", "", "", "0", ""})), vb::VbError);
}

TEST(ToolbarText, CharacterFiveIsLeftOutOfPlainFields)
{
    ToolbarDef bar;
    bar.ButtonCount = 1;
    // Written as it is, this character would end the caption early and push b into the next field.
    bar.Buttons[0].Caption = QString("a") + F + "b";
    bar.Buttons[0].HotKey = 7;
    const ToolbarDef back = ToolbarFromText(ToolbarToText(bar));
    EXPECT_EQ(back.Buttons[0].Caption, "ab");
    EXPECT_EQ(back.Buttons[0].HotKey, 7);  // the fields after it did not shift
}

}  // namespace
