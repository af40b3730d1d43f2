/*
 * Builds real controls on one host window, calls a look helper and reads back the properties or
 * the drawn pixels. A container's colour reaches the controls on it through LookParams(), a shared
 * parameter text whose keys are the container's window handle followed by "pic". The fixture
 * supplies the icon pictures and clears the shared state after a test. Places and sizes are in
 * twips, 15 to a pixel.
 */
#include "windows/common/control_look.h"

#include "common/param_string.h"
#include "common/system_helpers.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "startup/text_table.h"
#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ControlLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(LoadEnglishTexts());
        window_.Move(0, 0, 9000, 6000);
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(QColor(0, 0, 255));
        images_.Add("arsel", icon);
        images_.Add("folder", icon);
        SetLookImages([this] { return &images_; });
    }
    void TearDown() override
    {
        // The image source holds this fixture's address, so it must be taken away before the
        // fixture is destroyed.
        SetLookImages(nullptr);
        LookParams().clear();
        ResetTextTable();
    }

    // Declared before images_, which is built with its address and, as members go in reverse
    // order, is destroyed first.
    ui::Window window_{QStringLiteral("LookHost")};
    ui::ImageList images_{&window_, QStringLiteral("MenuIm")};
};

// The label on the panel finds its container's entry: 65280 is 0x00FF00. A stored "0" counts as no
// colour, and a label straight on the window has no entry, so those two keep the 0x123456 they
// began with.
TEST_F(ControlLookTest, ControlsOnAPreparedPanelTakeItsColour)
{
    ui::PictureBox panel(&window_, "Panel");
    ui::PictureBox blank(&window_, "Blank");
    ui::Label onForm(&window_, "OnForm");
    ui::Label onPanel(&panel, "OnPanel");
    ui::Label onBlank(&blank, "OnBlank");
    for (ui::Label* l : {&onForm, &onPanel, &onBlank})
        l->SetBackColor(0x123456);
    SetPar(LookParams(), QString::number(panel.hWnd()) + "pic", "65280");
    SetPar(LookParams(), QString::number(blank.hWnd()) + "pic", "0");
    ApplyControlColors(onForm, "a");
    ApplyControlColors(onPanel, "b");
    ApplyControlColors(onBlank, "c");
    EXPECT_EQ(onForm.BackColor(), 0x123456u);
    EXPECT_EQ(onPanel.BackColor(), 0x00FF00u);
    EXPECT_EQ(onBlank.BackColor(), 0x123456u);
    EXPECT_EQ(onPanel.Caption(), "b");
}

// The panel is inset by 30 from the left and 330 from the top, and is 90 narrower and 395 lower
// than the frame: 2000 gives 1605. A frame of 300 would give -95, which is cut to 0.
TEST_F(ControlLookTest, AFormBackgroundLiesInsideItsFrame)
{
    ui::Frame frame(&window_, "Frame");
    ui::PictureBox panel(&window_, "Panel");
    struct Case {
        double height, panelHeight;
    } cases[] = {{2000, 1605}, {300, 0}};
    for (const Case& c : cases) {
        frame.Move(600, 900, 3000, c.height);
        PrepareFormBackground(panel, frame);
        EXPECT_EQ(panel.Left(), 630);
        EXPECT_EQ(panel.Top(), 1230);
        EXPECT_EQ(panel.Width(), 2910);
        EXPECT_EQ(panel.Height(), c.panelHeight);
        EXPECT_EQ(panel.BackColor(), ThemedBackColor());
        // The colour is also stored under the panel's handle, which is where ApplyControlColors
        // looks for the controls laid on it.
        EXPECT_EQ(GetPar(LookParams(), QString::number(panel.hWnd()) + "pic"),
                  QString::number(ThemedBackColor()));
    }
}

TEST_F(ControlLookTest, AWideIconPreviewSaysWhatItIsFor)
{
    ui::CommandButton button(&window_, "IconButt");
    struct Case {
        double width;
        bool captioned;
    } cases[] = {{250, true}, {200, false}};
    // The caption is set back to "old" for each width, so the narrow button shows that its text
    // was left alone, not merely that no new text came.
    for (const Case& c : cases) {
        button.SetCaption("old");
        button.Move(0, 0, c.width, 100);
        ShowIconPreview(button, "folder");
        EXPECT_EQ(button.Caption(), c.captioned ? GetText(848, 0) : QString("old")) << c.width;
    }
}

TEST_F(ControlLookTest, TheHeadingRuleStartsAfterTheIcon)
{
    ui::PictureBox strip(&window_, "Strip");
    strip.Move(0, 0, 3000, 300);
    strip.SetBackColor(0xFFFFFF);
    struct Case {
        bool noIcon, framed;
        const char* icon;
        int startPx;
    } cases[] = {
        {false, false, "arsel", 14},
        {false, false, "folder", 18},
        {true, false, "", 0},
        {true, true, "", 5},
    };
    // The strip is not cleared between cases, so a case draws over the one before it.
    for (const Case& c : cases) {
        ApplyControlBackground(strip, QString(), false, c.noIcon, c.framed, c.icon, -1);
        const double y = 5 * 15;
        const double x = c.startPx * 15;
        EXPECT_NE(strip.Point(x, y), 0xFFFFFFu) << c.icon << c.startPx;
        // One pixel to the left must look different, which pins the start exactly: for "arsel",
        // pixel 13 against 14. A rule from pixel 0 has no left neighbour, and the framed case is
        // checked for its start pixel alone.
        if (c.startPx > 0 && !c.framed)
            EXPECT_NE(strip.Point(x - 15, y), strip.Point(x, y)) << c.icon;
    }
}

TEST_F(ControlLookTest, AColourButtonIsDrawnAgainOnlyWhenItsFaceWouldChange)
{
    ui::PictureBox button(&window_, "ColPic");
    button.Move(0, 0, 600, 300);
    const double midX = 300, midY = 150;
    DrawColorButton(button, 0x0000FF, true);
    ASSERT_EQ(button.Point(midX, midY), 0x0000FFu);
    struct Case {
        const char* what;
        std::function<void()> before;
        int32_t color;
        bool drawn;
        ui::Color middle;
    } cases[] = {
        {"the same colour, untouched", [] {}, 0x0000FF, false, 0x0000FF},
        {"drawn over", [&] { button.PSet(midX, midY, 0x00FF00); }, 0x0000FF, true, 0x0000FF},
        {"another colour", [] {}, 0x00FF00, true, 0x00FF00},
        {"cleared", [&] { button.Cls(); }, 0x00FF00, true, 0x00FF00},
        {"made larger", [&] { button.Move(0, 0, 900, 300); }, 0x00FF00, true, 0x00FF00},
    };
    // The cases build on each other: "cleared" passes the same 0x00FF00 as the case before, so the
    // redraw can come only from the lost picture. Changing their order changes what they prove.
    for (const Case& c : cases) {
        c.before();
        // Read after before(), so that the test's own PSet, Cls or Move is not taken for a redraw
        // by DrawColorButton.
        const uint64_t stamp = button.Stamp();
        DrawColorButton(button, c.color, true);
        EXPECT_EQ(button.Stamp() != stamp, c.drawn) << c.what;
        EXPECT_EQ(button.Point(midX, midY), c.middle) << c.what;
    }
    // The frame follows the larger size: its right edge is black.
    EXPECT_EQ(button.Point(900 - 15, midY), 0x000000u);
}

}  // namespace
