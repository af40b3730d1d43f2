// The shared rich-text box on a record window: its commands on the target's selection, its
// refresh from the selection, and its placement over the element or as a strip.
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/draw/color.h"
#include "platform/draw/rtf_document.h"
#include "platform/ui/dialogs.h"
#include "platform/uitest/ui_driver.h"
#include "startup/globals.h"
#include "support/english_texts.h"
#include "windows/records/record_form.h"
#include "windows/records/rtf_toolbar.h"
#include "windows/reports/slide_form.h"
#include "windows/render/form_host.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Common ground for the record-window tests. SetUp opens a window with one rich-text element and
// makes it the toolbar's target; a test then selects text, presses buttons or calls the toolbar
// functions, and reads the result back from the box or the buttons. The target is module state
// outside the window, so TearDown resets it as well as destroying the window.
class RtfToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadEnglishTexts());
        // Params holds the rtfbox_pos and rtfbox_butt settings that several tests write. Emptying
        // it here and in TearDown keeps one test's layout out of the next.
        Model().DatabaseNow.Params.clear();
        // A record window closes itself a tenth of a second after it finds no database open:
        // a slow run would lose its window in the middle.
        Globals().NoDatabase = false;
        w = std::make_unique<RecordForm>();
        w->Move(0, 0, 9000, 6000);
        w->Show();
        // The box belongs to the window's host, so this plain pointer is good only until w.reset()
        // in TearDown.
        box = &w->Host.SomeRTF(kElementTemplateIndex);
        box->Move(600, 1500, 5000, 1500);
        box->SetVisible(true);
        box->SetText(QStringLiteral("one two three"));
        // The counter starts and the hook is installed after SetText, so filling the box does not
        // count as a change.
        changes = 0;
        box->Change = [this] { ++changes; };
        // The user clicks into the box: it gets the focus and the toolbar.
        box->SetFocus();
        uitest::Pump(5);
        ActivateRTFBox(*box, w->Host);
    }
    void TearDown() override
    {
        // The answerer of TheColourControl holds a reference to a local counter that is gone once
        // the test body ends, so it must not stay installed.
        ui::SetColorDialogAnswerer(nullptr);
        w->Unload();
        w.reset();
        ResetRTFModule();
        Model().DatabaseNow.Params.clear();
        Globals().NoDatabase = true;
    }
    // Positions count characters from 0. In "one two three", (0, 3) is "one", (4, 3) is "two" and
    // (0, 7) is "one two", which the tests use to mix two formats.
    void Select(int start, int length)
    {
        box->SetSelStart(start);
        box->SetSelLength(length);
    }
    ui::ToolbarButton& B(const char* key)
    {
        // The first bar is searched before the second, so a test names a key without knowing which
        // bar carries it.
        ui::ToolbarButton* b = w->RTBoxBar.Button(QString::fromLatin1(key));
        if (!b)
            b = w->RTBoxBar2.Button(QString::fromLatin1(key));
        EXPECT_NE(b, nullptr) << key;
        return *b;
    }
    // Goes through the button as a user's click would. ALockedBoxIgnoresEveryCommand calls
    // RTFToolbarClick directly instead, to get past the button.
    void Press(const char* key) { uitest::Click(B(key)); }
    // The user picks a size from the list.
    void ChooseSize(const QString& size)
    {
        // A size missing from the list selects nothing and reports nothing, so the caller has to
        // check the resulting size itself.
        for (int i = 0; i < w->RTBoxFontSize.ListCount(); ++i)
            if (w->RTBoxFontSize.List(i) == size)
                w->RTBoxFontSize.SetListIndex(i);
    }
    ui::RichTextSelection Sel() const { return box->SelFormat(); }

    std::unique_ptr<RecordForm> w;
    ui::RichTextBox* box = nullptr;
    int changes = 0;
};

TEST_F(RtfToolbarTest, UpAndDownOnTwelvePointText)
{
    Select(0, 3);
    box->SetSelFontSize(12);
    Press("up");
    EXPECT_EQ(Sel().Offset, 72);
    EXPECT_EQ(B("up").Value(), 1);
    // Raised text goes straight to lowered, from 72 to -72, without stopping at 0. The same button
    // pressed again then brings it back to the base line.
    Press("down");
    EXPECT_EQ(Sel().Offset, -72);
    EXPECT_EQ(B("up").Value(), 0);
    Press("down");
    EXPECT_EQ(Sel().Offset, 0);
    // More than zero is enough here: how many notifications one command raises is left open.
    EXPECT_GT(changes, 0);
}

TEST_F(RtfToolbarTest, APressedAlignmentStaysPressedAndAnotherReleasesIt)
{
    Select(0, 3);
    Press("c");
    EXPECT_EQ(GetRTFParaAlignment(*box), 3);
    // Alignment buttons work as a group of which one stays down: a second press must not release
    // "c" as it would release a toggle such as "up".
    Press("c");
    EXPECT_EQ(B("c").Value(), 1);
    EXPECT_EQ(GetRTFParaAlignment(*box), 3);
    Press("j");
    EXPECT_EQ(B("c").Value(), 0);
    EXPECT_EQ(B("j").Value(), 1);
    EXPECT_EQ(GetRTFParaAlignment(*box), 4);
}

TEST_F(RtfToolbarTest, IndentLessAndMore)
{
    struct Case {
        int from;
        const char* key;
        int gives;
        bool imEnabled;
    };
    // A step is 300 twips and the result stops at 0: 200 less 300 would be -100 and gives 0, while
    // 900 gives 600. "im" is disabled when less than a full step was left, so 300 gives 0 and
    // still leaves it enabled.
    const Case cases[] = {
        {200, "im", 0, false}, {300, "im", 0, true}, {0, "ip", 300, true}, {900, "im", 600, true}};
    for (const Case& c : cases) {
        box->SetSelIndent(c.from);
        // The first row leaves "im" disabled and the second has to press it, so every row starts
        // with the button enabled.
        B("im").SetEnabled(true);
        Press(c.key);
        EXPECT_EQ(GetRTFSelIndent(*box), c.gives) << c.from << c.key;
        EXPECT_EQ(B("im").Enabled(), c.imEnabled) << c.from << c.key;
    }
    // At 300 the first click leaves "im" enabled; the next disables it.
    box->SetSelIndent(0);
    // With the indent already 0 there is nothing to take away, so this press just disables the
    // button.
    Press("im");
    EXPECT_FALSE(B("im").Enabled());
}

TEST_F(RtfToolbarTest, LineSpacingLessAndMore)
{
    struct Case {
        int from;  // twentieths; -1 an exact spacing of 300 twips
        const char* key;
        int gives;
    };
    // Spacing moves in steps of 5 twentieths and does not go below 20, which is single spacing: 30
    // gives 25, 20 stays 20, 40 gives 45. A paragraph without a set spacing (0) or with an exact
    // height (-1) counts as 20, so "sm" gives 20 and "sp" gives 25.
    const Case cases[] = {{0, "sm", 20},  {20, "sm", 20}, {30, "sm", 25}, {0, "sp", 25},
                          {40, "sp", 45}, {-1, "sm", 20}, {-1, "sp", 25}};
    for (const Case& c : cases) {
        // setBlockFormat replaces the whole paragraph format, so a fresh object per row carries
        // nothing over from the row before.
        QTextBlockFormat f;
        if (c.from < 0)
            f.setLineHeight(draw::TwipsToUnits(300), QTextBlockFormat::FixedHeight);
        else if (c.from > 0)
            draw::SetLineSpacingTwentieths(f, c.from);
        else
            f.setLineHeight(0, QTextBlockFormat::SingleHeight);
        // A margin below the paragraph is planted so that the check after the press can show that
        // the spacing commands set it to 0.
        f.setBottomMargin(draw::TwipsToUnits(120));
        // textCursor() returns a copy, but a format set through it changes the document itself, so
        // the cursor need not be put back into the editor.
        QTextCursor cursor = box->Editor()->textCursor();
        cursor.setBlockFormat(f);
        Press(c.key);
        EXPECT_EQ(GetRTFLineSpacing(*box), c.gives) << c.from << c.key;
        EXPECT_EQ(box->Editor()->textCursor().blockFormat().bottomMargin(), 0) << c.from << c.key;
    }
}

TEST_F(RtfToolbarTest, TheColourControl)
{
    Select(0, 3);
    // Counts how often the colour dialog is asked for, to tell commands that ask from those that
    // don't.
    int asked = 0;
    ui::SetColorDialogAnswerer([&](ui::Color& c) {
        ++asked;
        c = draw::RGB(0, 0, 200);
        return true;
    });
    // The control is split in the middle: the left half sets the text colour, the right half the
    // highlight. The clicks land 50 twips to either side of that line.
    const double half = w->RTBoxCols.Width() / 2;
    uitest::MouseUp(w->RTBoxCols, ui::vbLeftButton, 0, half - 50, 100);
    EXPECT_EQ(GetRTFSelColor(*box), draw::RGB(0, 0, 200));
    uitest::MouseUp(w->RTBoxCols, ui::vbLeftButton, 0, half + 50, 100);
    EXPECT_EQ(GetRTFSelBackColor(*box), draw::RGB(0, 0, 200));
    // A right click on the right half takes the highlight away.
    uitest::MouseUp(w->RTBoxCols, ui::vbRightButton, 0, half + 50, 100);
    EXPECT_EQ(GetRTFSelBackColor(*box), 0);
    // Two left clicks asked for a colour; the right click cleared the highlight without a dialog,
    // so the count stays at 2.
    EXPECT_EQ(asked, 2);
    // A cancelled dialog applies nothing.
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        // The answerer changes the colour and still returns false, which shows that the return
        // value decides and not the colour left in the variable.
        c = draw::RGB(255, 0, 0);
        return false;
    });
    uitest::MouseUp(w->RTBoxCols, ui::vbLeftButton, 0, half - 50, 100);
    EXPECT_EQ(GetRTFSelColor(*box), draw::RGB(0, 0, 200));
}

TEST_F(RtfToolbarTest, TheRefreshShowsTheSelectionsSizeAndMixedStates)
{
    Select(0, 3);
    // A half size is shown as a whole number, and 10.5 must give 10, not 11.
    box->SetSelFontSize(10.5);
    RefreshRTFToolbar();
    EXPECT_EQ(w->RTBoxFontSize.Text(), QStringLiteral("10"));
    box->SetSelFontSize(7);
    RefreshRTFToolbar();
    EXPECT_EQ(w->RTBoxFontSize.Text(), QStringLiteral("7"));
    // "-" is expected at the last place but one. Refreshing again with the same size must not
    // lengthen the list, or it would grow with every move of the selection.
    const int count = w->RTBoxFontSize.ListCount();
    EXPECT_EQ(w->RTBoxFontSize.List(count - 2), QStringLiteral("-"));
    RefreshRTFToolbar();
    EXPECT_EQ(w->RTBoxFontSize.ListCount(), count);
    // Bold over part of the selection shows released; two sizes show "-".
    box->SetSelBold(true);
    // "one" is now bold at size 7 while " two" is not, so widening the selection mixes both weight
    // and size.
    Select(0, 7);
    RefreshRTFToolbar();
    EXPECT_EQ(B("b").Value(), 0);
    EXPECT_EQ(w->RTBoxFontSize.Text(), QStringLiteral("-"));
    // A font name chosen while the sizes are mixed changes nothing.
    const QString before = box->TextRTF();
    // With fewer than two fonts in the list no choice is made, and the comparison below then holds
    // by itself.
    if (w->RTBoxFontName.ListCount() > 1)
        w->RTBoxFontName.SetListIndex(0);
    EXPECT_EQ(box->TextRTF(), before);
}

TEST_F(RtfToolbarTest, TwoColoursShowTheStripedSwatch)
{
    Select(0, 3);
    box->SetSelColor(draw::RGB(200, 0, 0));
    Select(0, 7);
    // -1 is the answer for a selection with more than one text colour. It is no real colour, so
    // callers must test for it before using the value.
    EXPECT_EQ(GetRTFSelColor(*box), -1);
    RefreshRTFToolbar();
    const QString png = uitest::Capture(*w, QStringLiteral("rtf_box_over_element_mixed"));
    const QImage shot(png);
    // Checks just that the picture was written and can be read; the stripes are compared by pixel
    // in TheSwatchFollowsEachSelectionsColours.
    ASSERT_FALSE(shot.isNull());
}

// The swatch is painted again only when its colours change; each change still shows.
TEST_F(RtfToolbarTest, TheSwatchFollowsEachSelectionsColours)
{
    box->SetText(QStringLiteral("red blu ink"));
    Select(0, 3);
    box->SetSelColor(draw::RGB(200, 0, 0));
    Select(4, 3);
    box->SetSelColor(draw::RGB(0, 0, 200));
    box->SetSelBackColor(draw::RGB(250, 250, 0));
    // The order of the rows matters: coming back to "red" after "blu", and again after the
    // stripes, shows that no earlier painting is left standing. At 150 twips lies the text colour,
    // at 450 the highlight, which is white where none is set.
    const struct Case {
        int start, length;
        double x;  // twips into the swatch
        QColor shown;
    } cases[] = {
        {0, 3, 150, QColor(200, 0, 0)},
        {0, 3, 450, Qt::white},
        {4, 3, 150, QColor(0, 0, 200)},
        {4, 3, 450, QColor(250, 250, 0)},
        {0, 3, 150, QColor(200, 0, 0)},
        {0, 3, 450, Qt::white},
        // Two colours: blue, red and grey stripes.
        {0, 7, 90, QColor(100, 100, 255)},
        {0, 7, 160, QColor(255, 100, 100)},
        {0, 7, 240, QColor(150, 150, 150)},
        {0, 3, 150, QColor(200, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length << " at " << c.x);
        Select(c.start, c.length);
        RefreshRTFToolbar();
        const QImage shot = w->RTBoxCols.Widget()->grab().toImage();
        // Positions are in twips and the grabbed image is in pixels, hence the division: at 15
        // twips to the pixel, 150 and 180 give pixel (10, 12).
        const QColor at = shot.pixelColor(int(c.x / Globals().TwipsX), int(180 / Globals().TwipsY));
        EXPECT_EQ(at.rgb(), c.shown.rgb()) << at.name().toStdString();
    }
}

TEST_F(RtfToolbarTest, ALockedBoxIgnoresEveryCommand)
{
    Select(0, 3);
    // The size is set before the lock and the change count is still expected to be 0 at the end,
    // so formatting set by the program must not raise Change either.
    box->SetSelFontSize(12);
    box->SetLocked(true);
    const QString before = box->TextRTF();
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = draw::RGB(0, 200, 0);
        return true;
    });
    // The handlers are called directly, since a disabled button would stop a click before the
    // command's own test for a locked box is reached.
    for (const char* key : {"b", "i", "u", "up", "down", "c", "r", "j", "ip", "im", "list", "sm", "sp"})
        RTFToolbarClick(QString::fromLatin1(key), 1);
    // 10 twips from the left edge falls in the text colour half and the full width in the
    // highlight half, so both parts of the control are tried.
    RTFColourButton(ui::vbLeftButton, 10);
    RTFColourButton(ui::vbRightButton, w->RTBoxCols.Width());
    ChooseSize(QStringLiteral("36"));
    const int bold = B("b").Value();
    RTFShortcutKey('B', 2);
    EXPECT_EQ(box->TextRTF(), before);
    EXPECT_EQ(changes, 0);
    // Ctrl+B leaves the button as it was.
    EXPECT_EQ(B("b").Value(), bold);
}

TEST_F(RtfToolbarTest, TheBoxStandsOverTheElementOrAtTheTop)
{
    PlaceRTFBox(*w);
    // The box's position is relative to MainPic, which lies in BackPic, while the toolbar lies on
    // the window, so the offsets are added up. Taking off the toolbar's height puts its lower edge
    // on the upper edge of the element.
    const double top = box->Top() + w->Host.MainPic.Top() + w->Host.BackPic.Top() - w->RTBox.Height();
    EXPECT_TRUE(w->RTBox.Visible());
    EXPECT_EQ(w->RTBox.Top(), top);
    EXPECT_EQ(w->RTBox.Left(), box->Left() + w->Host.MainPic.Left() + w->Host.BackPic.Left());
    uitest::Capture(*w, QStringLiteral("rtf_box_over_element"));
    // A locked element shows the box with every control disabled; a hidden one hides it.
    box->SetLocked(true);
    PlaceRTFBox(*w);
    EXPECT_TRUE(w->RTBox.Visible());
    EXPECT_FALSE(B("b").Enabled());
    EXPECT_FALSE(w->RTBoxFontName.Enabled());
    box->SetLocked(false);
    box->SetVisible(false);
    PlaceRTFBox(*w);
    EXPECT_FALSE(w->RTBox.Visible());
    box->SetVisible(true);
    // As a strip across the window.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_pos"), QStringLiteral("1"));
    PlaceRTFBox(*w);
    EXPECT_TRUE(w->RTBox.Visible());
    EXPECT_EQ(w->RTBox.Top(), 0);
    EXPECT_EQ(w->RTBox.Width(), w->ScaleWidth());
    uitest::Capture(*w, QStringLiteral("rtf_box_strip_record_window"));
    // Both values hide the toolbar in a record window, even though the box is visible and
    // unlocked.
    for (const char* never : {"2", "3"}) {
        SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_pos"), QString::fromLatin1(never));
        PlaceRTFBox(*w);
        EXPECT_FALSE(w->RTBox.Visible()) << never;
    }
}

// With the strip on top the form area starts below it, so that the strip covers no element.
TEST_F(RtfToolbarTest, TheStripOnTopPushesTheFormAreaDown)
{
    const struct Case {
        const char* pos;
        bool strip;
    } cases[] = {{"0", false}, {"1", true}, {"2", false}};
    // The height grows for every row, to 6300, 6600 and 6900, because a Move to the same size
    // would cause no resize and so no new layout.
    double height = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_pos"), QString::fromLatin1(c.pos));
        // A resize lays the window out again.
        height += 300;
        w->Move(0, 0, 9000, height);
        uitest::Pump();
        const double top = c.strip ? w->RTBox.Height() : 0;
        EXPECT_EQ(w->Host.BackPic.Top(), top);
        // The form area has to shrink by the strip's height and not just move down, or its end
        // would slide under the buttons. Two pixels are allowed for rounding twips to pixels.
        EXPECT_NEAR(w->Host.BackPic.Top() + w->Host.BackPic.Height(),
                    w->ScaleHeight() - w->ButtonsPic.Height(), 2 * Globals().TwipsY);
        if (c.strip) {
            PlaceRTFBox(*w);
            EXPECT_TRUE(w->RTBox.Visible());
            EXPECT_EQ(w->RTBox.Top() + w->RTBox.Height(), w->Host.BackPic.Top());
            uitest::Capture(*w, QStringLiteral("rtf_strip_above_form_area"));
        }
    }
}

TEST_F(RtfToolbarTest, AnotherWindowIsNotPlaced)
{
    RecordForm other;
    // The toolbar's target is still the box of the fixture's window, so placing for this second
    // window must leave its toolbar where Move put it, and hidden.
    other.Load();
    other.RTBox.Move(10, 20, 300, 400);
    PlaceRTFBox(other);
    EXPECT_EQ(other.RTBox.Top(), 20);
    EXPECT_FALSE(other.RTBox.Visible());
    other.Unload();
}

TEST_F(RtfToolbarTest, TheCompactSetHidesTheSecondBarAndRaiseLower)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_butt"), QStringLiteral("1"));
    LayoutRTFBox(*w);
    EXPECT_FALSE(w->RTBoxBar2.Visible());
    EXPECT_FALSE(B("up").Visible());
    // Without the second bar the toolbar ends 120 twips to the right of the colour control.
    EXPECT_EQ(w->RTBox.Width(), w->RTBoxCols.Left() + w->RTBoxCols.Width() + 120);
    SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_butt"), QStringLiteral("0"));
    LayoutRTFBox(*w);
    EXPECT_TRUE(w->RTBoxBar2.Visible());
    EXPECT_TRUE(B("up").Visible());
}

TEST_F(RtfToolbarTest, TheCompactFirstBarShowsItsThreeButtonsWithinItsWidth)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_butt"), QStringLiteral("1"));
    LayoutRTFBox(*w);
    PlaceRTFBox(*w);
    // Qt lays out a toolbar while handling events, so button geometry read before this would be
    // out of date.
    uitest::Pump(5);
    QToolBar* bar = w->RTBoxBar.Bar();
    EXPECT_EQ(w->RTBoxBar.Width(), 1200);
    for (const char* key : {"b", "i", "u"}) {
        SCOPED_TRACE(key);
        QWidget* button = bar->widgetForAction(B(key).Action());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        // Button geometry is relative to the bar, so it can be compared with the bar's own
        // rectangle. A button that sticks out would be cut off.
        EXPECT_TRUE(bar->rect().contains(button->geometry()));
    }
    // Nothing went behind the overflow button.
    const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(more == nullptr || !more->isVisible());
    uitest::Capture(*w, QStringLiteral("rtf_box_compact_record_window"));
    // The full set gets its room back.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("rtfbox_butt"), QStringLiteral("0"));
    LayoutRTFBox(*w);
    uitest::Pump(5);
    for (const char* key : {"b", "i", "u", "up", "down"})
        EXPECT_TRUE(bar->widgetForAction(B(key).Action())->isVisible()) << key;
}

TEST_F(RtfToolbarTest, WhatTheCommandsMakeReadsBackTheSame)
{
    // The commands add up on one paragraph: "ip" takes the indent from 0 to 300, "sp" the spacing
    // from single to 25, and "c" gives alignment 3. The copy must report the same values.
    Select(4, 3);
    Press("b");
    Press("u");
    Press("c");
    Press("list");
    Press("ip");
    Press("sp");
    ChooseSize(QStringLiteral("18"));
    const QString rtf = box->TextRTF();
    ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    ui::RichTextBox copy(w.get(), QStringLiteral("Copy"));
    ASSERT_TRUE(copy.SetTextRTF(rtf));
    // Reading the text and writing it again must give the same string, so that a value does not
    // drift each time it is loaded and stored.
    EXPECT_EQ(copy.TextRTF(), rtf);
    copy.SetSelStart(4);
    copy.SetSelLength(3);
    const ui::RichTextSelection s = copy.SelFormat();
    EXPECT_EQ(s.Bold, true);
    EXPECT_EQ(s.Underline, true);
    EXPECT_EQ(s.FontSize, 18);
    EXPECT_EQ(s.Alignment, 3);
    EXPECT_EQ(s.Bullet, true);
    EXPECT_EQ(s.Indent, 300);
    EXPECT_EQ(s.LineSpacing, 25);
}

}  // namespace

namespace {

// The results window's editor of a rich-text value, which uses the same box as a strip.
class RtfEditorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadEnglishTexts()); }
    void TearDown() override
    {
        // The editor window is dropped first and the toolbar's module state after it, in the same
        // order as in RtfToolbarTest.
        DiscardSlideForm();
        ResetRTFModule();
    }
    static QString Edit(const QString& value, bool& ok, std::function<void(SlideForm&)> user,
                        bool readOnly = false)
    {
        // EditRichTextValue returns once its window is closed, so the user's steps are queued
        // beforehand and run while it waits. They have to end with OK or Cancel, or the call would
        // not come back.
        uitest::Later([user] { user(SlideFormWindow()); });
        return EditRichTextValue(QStringLiteral("Notes"), value, readOnly, ok);
    }
};

TEST_F(RtfEditorTest, BoldFromTheStripReachesTheStoredRtf)
{
    bool ok = false;
    const QString back = Edit(QStringLiteral("one two"), ok, [](SlideForm& f) {
        EXPECT_TRUE(f.RTBox.Visible());
        EXPECT_EQ(f.RTBox.Top(), 0);
        EXPECT_EQ(f.SomeRTF.Top(), f.RTBox.Height());
        f.SomeRTF.SetSelStart(4);
        f.SomeRTF.SetSelLength(3);
        uitest::Click(*f.RTBoxBar.Button(QStringLiteral("b")));
        EXPECT_TRUE(f.SomeRTF.SelBold());
        f.SomeRTF.SetSelStart(0);
        f.SomeRTF.SetSelLength(3);
        // Nothing refreshes the toolbar by hand here: moving the selection to "one" must release
        // the button by itself.
        EXPECT_EQ(f.RTBoxBar.Button(QStringLiteral("b"))->Value(), 0);
        f.SomeRTF.SetSelStart(4);
        f.SomeRTF.SetSelLength(3);
        uitest::Capture(f, QStringLiteral("rtf_box_strip_results_window"));
        uitest::Click(f.OkButt);
    });
    ASSERT_TRUE(ok);
    // The stored value is the plain text, then character 8, then the RTF. The first section is
    // compared as text and the rest is read as a document.
    EXPECT_EQ(back.section(QChar(8), 0, 0), QStringLiteral("one two"));
    QTextDocument doc;
    ASSERT_TRUE(draw::ReadRTF(QStringView(back.section(QChar(8), 1)), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one two"));
    QTextCursor cursor(&doc);
    // charFormat() describes the character before the cursor: position 1 looks at the "o" of
    // "one", position 6 at the "w" of "two".
    cursor.setPosition(1);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(6);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(RtfEditorTest, ALockedValueShowsTheStripEnabledButIgnoresIt)
{
    bool ok = false;
    const QString value = QStringLiteral("fixed") + QChar(8) + QStringLiteral("{\\rtf1 fixed}");
    QString before, after;
    Edit(
        value, ok,
        [&](SlideForm& f) {
            // Unlike a locked element on a record window, the strip keeps its buttons enabled
            // here, so the clicks do arrive and the commands themselves must refuse them.
            EXPECT_TRUE(f.RTBoxBar.Button(QStringLiteral("b"))->Enabled());
            f.SomeRTF.SetSelStart(0);
            f.SomeRTF.SetSelLength(5);
            before = f.SomeRTF.TextRTF();
            uitest::Click(*f.RTBoxBar.Button(QStringLiteral("b")));
            uitest::Click(*f.RTBoxBar2.Button(QStringLiteral("c")));
            after = f.SomeRTF.TextRTF();
            uitest::Click(f.CancelButt);
        },
        true);
    EXPECT_EQ(after, before);
}

}  // namespace
