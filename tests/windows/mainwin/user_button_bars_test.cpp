/*
 * Drives the user button bars through a real main window: it draws them, reads pixels back, and
 * sends mouse and key events. A bar definition goes into the global Toolbars table, drawing fills
 * a hidden buffer with three looks and the slots with the button places, and the events then use
 * those slots. Clicked buttons run the action "press", which the fixture replaces by a function
 * noting the caption, so the list pressed tells what ran. Menu choices and hot keys run later, on
 * the timer tick, which the tests call by hand.
 */
#include "main_window_fixture.h"
#include "session/database_session.h"
#include "user_bars_helpers.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/action_string.h"
#include "common/colours.h"
#include "common/param_string.h"
#include "actions/query_runner.h"
#include "windows/dialogs/progress_line.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/key_names.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/user_button_bars.h"
#include "windows/render/root_view.h"
#include "startup/debug_panel.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "support/log_in.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Window positions count 15 units to a pixel, so a bar 35 pixels high measures 525.
constexpr double kPx = 15;

// Takes a place in window units and cuts it down to the whole pixel: x = 50 reads column 3.
ui::Color PixelAt(const QImage& image, double x, double y)
{
    return ui::FromQColor(QColor(image.pixel(static_cast<int>(x / kPx), static_cast<int>(y / kPx))));
}

// Opens the main window on a fresh database and records what the buttons and the beeper do.
class UserBarsTest : public MainWindowTest {
protected:
    QTemporaryDir dir;
    QStringList pressed;
    int beeps = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Set before the database is created, so that what goes to the user's data folder from
        // here on lands in the temporary one.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toUtf8());
        QString path = dir.filePath(QStringLiteral("bars.zym"));
        CreateNewDB(path);
        ASSERT_FALSE(Globals().NoDatabase);
        LoadKeyNames();
        // The catalogue and the table of arms must both know "press" before a button can run it.
        // The table is replaced whole, and its one arm notes the first parameter, which MakeBar
        // set to the caption.
        ASSERT_TRUE(LoadActionCatalogueText("catalogue\r\n***\r\n0,b,help,press,\"SCR: Press\",0\r\n"));
        ActionArms() = {{QStringLiteral("press"), [this](ArmCall& call) { pressed << call.Pars[0]; }}};
        // The hooks in force are copied and just the beep is replaced, so the other boxes keep
        // their behaviour.
        MessageBoxHooks boxes = MessageBoxes();
        boxes.Beep = [this] { ++beeps; };
        InstallMessageBoxHooks(boxes);
        MainForm& w = MainWindow();
        w.Show();
        w.ubPic(0).SetVisible(true);
        uitest::Pump();
    }

    MainForm& W() { return MainWindow(); }
    const ButtonSlot& Slot(int bar, int i) const
    {
        return UserButtonBars().ButtonLayout[static_cast<size_t>(bar)].Slots[static_cast<size_t>(i)];
    }
    // A point inside entry i of bar 0, clear of its caption.
    double Inside(int i) const { return Slot(0, i).Left + 3 * kPx; }
    // The face colour of entry i on the visible bar 0.
    ui::Color FaceOnBar(int i) { return PixelAt(W().ubPic(0).Image(), Inside(i), 4 * kPx); }
    int32_t Base(int bar) const { return UserButtonBars().BaseColour[static_cast<size_t>(bar)]; }

    // DrawUserButtonBar takes the number of a bar and no definition, so the definition has to be
    // in the table first.
    void Draw(int16_t bar, const ToolbarDef& def)
    {
        Toolbars()[static_cast<size_t>(bar)] = def;
        DrawUserButtonBar(bar);
    }
    // Moves over, presses and releases the left button at x over bar 0.
    void ClickBar(double x)
    {
        // The move comes first, as with a real mouse, so the button is already raised when the
        // press arrives.
        ui::PictureBox& bar = W().ubPic(0);
        uitest::MouseMove(bar, 0, 0, x, 10 * kPx);
        uitest::MouseDown(bar, 1, 0, x, 10 * kPx);
        uitest::MouseUp(bar, 1, 0, x, 10 * kPx);
    }
    void SaveLook(int16_t bar, const char* name)
    {
        QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
        const QImage& look = W().ubBackPic(bar).Image();
        const QString path = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + QLatin1String(name);
        look.save(path + QStringLiteral(".png"));
        // The buttons four times larger, to see the bevels and the etched lines.
        look.copy(0, 0, 200, look.height())
            .scaled(800, 4 * look.height())
            .save(path + QStringLiteral("_zoom.png"));
    }
};

// The hidden buffer holds three stripes, one below the other: normal, raised and pressed. The test
// probes the same button in each stripe and compares its colours with the base colour of the bar.
TEST_F(UserBarsTest, EachBarIsDrawnInItsThreeLooks)
{
    const ToolbarDef def = MakeBar({{'b', "Save", 0, "", "<ico>any"},
                                    {'b', "Print"},
                                    {'m', "Preview"},
                                    {'s', ""},
                                    {'b', "Two\r\nlines"}});
    // Bar 1 takes its base colour from the folder, so the folder's colour must be set before the
    // loop draws.
    Model().RootNow.Color = static_cast<int32_t>(ui::RGB(200, 220, 255));
    struct Case {
        int16_t bar;
        double height;
        ui::Color base;  // 0: the button face made lighter
        const char* png;
    } cases[] = {
        {0, 35 * kPx, 0, "user_bar_main"},
        {1, 30 * kPx, ui::RGB(200, 220, 255), "user_bar_folder"},
        {2, 35 * kPx, ui::RGB(240, 240, 240), "user_bar_report"},
    };
    for (const Case& c : cases) {
        // The height of 345 is 23 pixels, unlike the height of either bar. Drawing must leave it
        // alone for bars 1 and 2, while bar 0 sets its own.
        if (c.bar != 0)  // the folder view gives these bars their place
            W().ubPic(c.bar).Move(0, 600, 9000, 345);
        Draw(c.bar, def);
        SaveLook(c.bar, c.png);
        const QImage& buffer = W().ubBackPic(c.bar).Image();
        // For the main bar that is 3 * 35 = 105 pixels.
        EXPECT_EQ(buffer.height() * kPx, 3 * c.height) << c.png;
        EXPECT_EQ(UserButtonBars().BarHeights[static_cast<size_t>(c.bar)], c.height);
        const int32_t base = c.base ? static_cast<int32_t>(c.base) : ButtonFaceTint();
        EXPECT_EQ(Base(c.bar), base) << c.png;
        EXPECT_EQ(W().ubPic(c.bar).Height(), c.bar == 0 ? c.height : 345) << c.png;
        // The buttons of bar 1 start two pixels above their stripe, those of the other bars two
        // pixels below its top.
        const double top = c.bar == 1 ? -2 * kPx : 2 * kPx;
        const double x = Slot(c.bar, 1).Left;
        // Raised is a face 20 lighter with an outline 20 darker; pressed is a face 20 darker with
        // the outline in the base colour. Normal shows no difference from the background.
        struct Look {
            int stripe;
            int32_t face, outline;
        } looks[] = {
            {0, base, base},
            {1, ShiftColor(base, 20), ShiftColor(base, -20)},
            {2, ShiftColor(base, -20), base},
        };
        for (const Look& l : looks) {
            const double y = l.stripe * c.height + top;
            EXPECT_EQ(PixelAt(buffer, x + 3 * kPx, y + 3 * kPx), static_cast<ui::Color>(l.face))
                << c.png << " stripe " << l.stripe;
            if (l.stripe > 0) {
                EXPECT_EQ(PixelAt(buffer, x + 1 * kPx, y + 5 * kPx), static_cast<ui::Color>(l.outline))
                    << c.png << " stripe " << l.stripe;
                // The lower left corner of the button: row 2 + 35 - 6 = 31 of the stripe on the
                // main bar, row -2 + 30 - 6 + 2 = 24 on bar 1.
                EXPECT_EQ(PixelAt(buffer, x, y + c.height - 6 * kPx + (c.bar == 1 ? 2 * kPx : 0)),
                          static_cast<ui::Color>(base))
                    << "the corners take the background: " << c.png;
            }
        }
        EXPECT_EQ(PixelAt(W().ubPic(c.bar).Image(), x + 3 * kPx, top + 3 * kPx), static_cast<ui::Color>(base))
            << "the visible bar shows the normal look";
    }
    // Leaves the mouse over the second button, so the captured window shows it raised beside the
    // normal ones.
    uitest::MouseMove(W().ubPic(0), 0, 0, Slot(0, 1).Left + 3 * kPx, 10 * kPx);
    EXPECT_FALSE(uitest::Capture(W(), QStringLiteral("user_bar_window")).isEmpty());
}

TEST_F(UserBarsTest, ButtonsSeparatorsAndArrowsTakeTheirPlaces)
{
    // Each kind of entry has its own width, and the slots are checked against sums of those
    // widths. Entry 4 gets an arrow because a menu item follows it; entry 1 is followed by a
    // separator and gets none.
    Draw(0, MakeBar({{'b', ""}, {'b', "A"}, {'s', ""}, {'s', ""}, {'b', "B"}, {'m', "B1"}, {'b', "C"}}));
    EXPECT_EQ(Slot(0, 0).Left, kPx);
    EXPECT_EQ(Slot(0, 0).Width, kPx) << "nothing to draw: only the space after it";
    const double captionA = W().ubBackPic(0).TextWidth(QStringLiteral("A"));
    // The caption, five pixels around it and one pixel of space to the next button.
    EXPECT_EQ(Slot(0, 1).Width, captionA + 5 * kPx + kPx);
    const double afterA = Slot(0, 1).Left + Slot(0, 1).Width;
    EXPECT_EQ(Slot(0, 4).Left, afterA + 14 * kPx) << "two separators, 7 pixels each";
    EXPECT_TRUE(Slot(0, 4).HasMenu);
    // The same sum as for "A", with nine more pixels for the arrow.
    EXPECT_EQ(Slot(0, 4).Width, W().ubBackPic(0).TextWidth(QStringLiteral("B")) + 5 * kPx + 9 * kPx + kPx);
    EXPECT_FALSE(Slot(0, 6).HasMenu) << "the last entry";
    const QImage& buffer = W().ubBackPic(0).Image();
    const int32_t c = Base(0);
    // Each separator is a dark line with a light one to its right, three pixels into its seven.
    // The second starts seven pixels on, so its dark line is at 7 + 3 = 10.
    for (double x : {afterA + 3 * kPx, afterA + 10 * kPx}) {
        EXPECT_EQ(PixelAt(buffer, x, 10 * kPx), static_cast<ui::Color>(ShiftColor(c, -20)));
        EXPECT_EQ(PixelAt(buffer, x + kPx, 10 * kPx), static_cast<ui::Color>(ShiftColor(c, 20)));
    }
}

TEST_F(UserBarsTest, ABarWithoutAVisibleButtonHasNoHeight)
{
    ToolbarDef hidden = MakeBar({{'b', "Staff only"}, {'b', "Staff too"}});
    // The parameter ties the buttons to a group the current user is not in, so the bar has buttons
    // but none to show.
    for (int i = 0; i < 2; ++i)
        SetPar(hidden.Buttons[static_cast<size_t>(i)].ItemParams, QStringLiteral("only_for_groups"),
               QStringLiteral("1"));
    const ToolbarDef cases[] = {hidden, MakeBar({{'s', ""}, {'m', "x"}, {'s', ""}}), ToolbarDef{}};
    for (const ToolbarDef& def : cases) {
        // A bar with a button is drawn before each case. Otherwise a height of 0 could be left
        // from the start, and the hit test could not show that old slots are forgotten.
        Draw(0, MakeBar({{'b', "Shown"}}));
        ASSERT_GT(W().ubPic(0).Height(), 0);
        Draw(0, def);
        EXPECT_EQ(W().ubPic(0).Height(), 0) << def.ButtonCount;
        EXPECT_EQ(HitTestButton(0, 3 * kPx, 10 * kPx), -1);
    }
}

// Wide bars drawn before must not push the buttons of a later bar out of sight.
TEST_F(UserBarsTest, NoBarLosesButtonsToTheBarsDrawnBefore)
{
    // Forty long captions are far more than fit, so laying out has to stop at the edge.
    ToolbarDef wide;
    for (int i = 0; i < 40; ++i)
        wide.Buttons[static_cast<size_t>(wide.ButtonCount++)].Caption =
            QStringLiteral("A long caption %1").arg(i);
    // Drawn four times over, because anything carried from one drawing to the next would add up
    // and show.
    for (int round = 0; round < 4; ++round)
        Draw(0, wide);
    const ButtonBarLayout& layout = UserButtonBars().ButtonLayout[0];
    EXPECT_LT(layout.LaidOut, 40) << "the bar is cut at the screen's width, or a wider window's";
    // The limit is the wider of the two, since a window may reach beyond one screen.
    const double screen = std::max(ui::ScreenWidth(), W().ScaleWidth());
    int crossing = 0;
    for (int i = 0; i < 40; ++i) {
        const ButtonSlot& s = layout.Slots[static_cast<size_t>(i)];
        // Entries that were not laid out have no width and do not count. A second button over the
        // edge would mean the layout went on after the cut.
        if (s.Width > 0 && s.Left + s.Width > screen)
            ++crossing;
    }
    EXPECT_EQ(crossing, 1) << "the button over the edge is drawn cut off; none after it";
    // A short bar after the wide ones, in another slot of the table: all three buttons must find
    // room.
    Draw(2, MakeBar({{'b', "One"}, {'b', "Two"}, {'b', "Three"}}));
    EXPECT_EQ(UserButtonBars().ButtonLayout[2].LaidOut, 3);
    EXPECT_GT(W().ubPic(2).Height(), 0);
}

// Follows one button through normal, raised, pressed and raised again by the colour of its face.
// The action must come with the release, not with the press.
TEST_F(UserBarsTest, TheMouseRaisesAndPressesButtonsAndAReleaseClicksOnce)
{
    Draw(0, MakeBar({{'b', "One"}, {'b', "Two"}}));
    const int32_t c = Base(0);
    ui::PictureBox& bar = W().ubPic(0);
    uitest::MouseMove(bar, 0, 0, Inside(0), 10 * kPx);
    EXPECT_EQ(FaceOnBar(0), static_cast<ui::Color>(ShiftColor(c, 20))) << "raised";
    uitest::MouseMove(bar, 0, 0, Inside(1), 10 * kPx);
    EXPECT_EQ(FaceOnBar(0), static_cast<ui::Color>(c)) << "the first is back to normal";
    EXPECT_EQ(FaceOnBar(1), static_cast<ui::Color>(ShiftColor(c, 20)));
    uitest::MouseDown(bar, 1, 0, Inside(1), 10 * kPx);
    EXPECT_EQ(FaceOnBar(1), static_cast<ui::Color>(ShiftColor(c, -20))) << "pressed";
    EXPECT_TRUE(pressed.isEmpty());
    uitest::MouseUp(bar, 1, 0, Inside(1), 10 * kPx);
    EXPECT_EQ(FaceOnBar(1), static_cast<ui::Color>(ShiftColor(c, 20))) << "raised again";
    EXPECT_EQ(pressed, QStringList{"Two"});

    // Thirty pixels to the right of the last button, still on the bar but over no entry.
    const double past = Slot(0, 1).Left + Slot(0, 1).Width + 30 * kPx;
    uitest::MouseDown(bar, 1, 0, Inside(0), 10 * kPx);
    uitest::MouseUp(bar, 1, 0, past, 10 * kPx);
    // The one entry is still "Two" from the click before; pressing on "One" and releasing
    // elsewhere adds nothing.
    EXPECT_EQ(pressed.size(), 1) << "released outside every button";
    EXPECT_EQ(UserButtonBars().Hover[0].HoverIndex, -1);
    EXPECT_EQ(FaceOnBar(0), static_cast<ui::Color>(c));

    // Having no button under the mouse does not end the hover of the bar. That takes this call,
    // with nullptr for no bar under the mouse.
    ClearHoverOutside(nullptr);
    EXPECT_FALSE(UserButtonBars().Hover[0].HoverActive) << "the mouse has left the bar";
}

TEST_F(UserBarsTest, MovingWithinOneButtonDrawsNothing)
{
    Draw(0, MakeBar({{'b', "Wide button"}}));
    ui::PictureBox& bar = W().ubPic(0);
    uitest::MouseMove(bar, 0, 0, Inside(0), 10 * kPx);
    const ui::Color mark = ui::RGB(255, 0, 0);
    // A red dot on the visible bar, at the very place FaceOnBar reads. Drawing the button again
    // would cover it, so the dot tells whether that happened.
    bar.PSet(Inside(0), 4 * kPx, mark);
    // Twenty pixels on is still the same button, thanks to its long caption.
    uitest::MouseMove(bar, 0, 0, Inside(0) + 20 * kPx, 12 * kPx);
    EXPECT_EQ(FaceOnBar(0), mark) << "the button was not drawn again";
    uitest::MouseDown(bar, 1, 0, Inside(0) + 20 * kPx, 12 * kPx);
    EXPECT_EQ(FaceOnBar(0), static_cast<ui::Color>(ShiftColor(Base(0), -20)))
        << "a new button state is drawn";
}

// The dark ink of a caption in a stripe: its leftmost column and its top row, in pixels.
// Ink is what covers more than half of the face behind it (the face's colour at the point
// given), so that an edge pixel of a glyph counts alike on a light and a darker face, in
// whatever font the machine draws the caption.
QPoint InkCorner(const QImage& image, int top, int bottom, QPoint face)
{
    // The row of the face point counts from the top of the stripe, so one point serves all three
    // stripes. The corner returned counts from the top of the image. With a face of grey 200,
    // pixels darker than 100 are ink.
    const int behind = qGray(image.pixel(face.x(), face.y() + top));
    // Starts at the far corner, so the first ink pixel always replaces it. A stripe without ink
    // gives the image's own size.
    QPoint corner(image.width(), image.height());
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 200 && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) * 2 < behind) {
                corner.setX(std::min(corner.x(), x));
                corner.setY(std::min(corner.y(), y));
            }
    return corner;
}

TEST_F(UserBarsTest, ThePressedLookMovesTheContentOnePixel)
{
    Draw(0, MakeBar({{'b', "Hello"}}));
    const QImage& buffer = W().ubBackPic(0).Image();
    // Row 4 of the stripe, left of the caption, where there is nothing but face.
    const QPoint face(static_cast<int>(Inside(0) / kPx), 4);
    const QPoint raised = InkCorner(buffer, 35, 70, face);
    const QPoint pressed = InkCorner(buffer, 70, 105, face);
    // The stripes are 35 pixels apart, so 35 is taken off the pressed corner before comparing.
    // What remains is the shift of one pixel right and one down.
    EXPECT_EQ(pressed - QPoint(0, 35), raised + QPoint(1, 1));
    EXPECT_EQ(InkCorner(buffer, 0, 35, face), raised - QPoint(0, 35))
        << "normal and raised put it at one place";
}

TEST_F(UserBarsTest, TheTooltipShowsTheHintAndTheHotKey)
{
    // The hot key is a key code with the held keys added on top: 66 is B and 2048 stands for Ctrl.
    // Without a hot key the tip is the hint alone, with no brackets.
    Draw(0, MakeBar({{'b', "Save", 66 + 2048, "Saves"}, {'b', "Open", 0, "Opens"}}));
    struct Case {
        int entry;
        const char* tip;
    } cases[] = {{0, "Saves  (Ctrl+B)"}, {1, "Opens"}, {-1, ""}};
    // The last case needs the others before it: moving off the buttons has to clear a tip that was
    // showing.
    for (const Case& c : cases) {
        const double x = c.entry < 0 ? Slot(0, 1).Left + Slot(0, 1).Width + 40 * kPx : Inside(c.entry);
        uitest::MouseMove(W().ubPic(0), 0, 0, x, 10 * kPx);
        EXPECT_EQ(W().ubPic(0).ToolTipText(), QString::fromLatin1(c.tip));
    }
}

// The menu of a button is the run of entries up to the next button. A click opens it and stores
// the choice, and the action itself waits for the tick.
TEST_F(UserBarsTest, ADropDownMenuListsItsEntriesAndTheNextTickRunsTheChoice)
{
    // A line is the caption, a tab and the name of the hot key; 37 is the left arrow key, hence
    // "Left" twice. The tab stays when there is no key. A separator inside the menu takes up an
    // index, so choosing item 2 means "Right".
    struct Case {
        const char* what;
        ToolbarDef bar;
        QStringList lines;
        int choose;  // item of the menu, -1 none
        const char* runs;
    } cases[] = {
        {"item, separator, item",
         MakeBar({{'b', "Go"}, {'m', "Left", 37}, {'s', ""}, {'m', "Right"}, {'s', ""}, {'b', "Next"}}),
         {"Left\tLeft", "-", "Right\t"},
         2,
         "Right"},
        {"a separator at the end is no line",
         MakeBar({{'b', "Go"}, {'m', "Only"}, {'s', ""}}),
         {"Only\t"},
         0,
         "Only"},
        {"nothing chosen", MakeBar({{'b', "Go"}, {'m', "Only"}}), {"Only\t"}, -1, ""},
    };
    for (const Case& c : cases) {
        pressed.clear();
        Draw(0, c.bar);
        ASSERT_TRUE(Slot(0, 0).HasMenu) << c.what;
        std::vector<std::pair<QString, int>> choice;
        if (c.choose >= 0)
            choice.emplace_back(QStringLiteral("ubMenuItem"), c.choose);
        // The answers must be in place before the click, which opens the menu.
        uitest::PopupAnswers answers(choice);
        ClickBar(Inside(0));
        ASSERT_EQ(answers.Shown().size(), 1u) << c.what;
        QStringList lines;
        for (int i : W().ubMenuItem.Indexes())
            lines << W().ubMenuItem(i).Caption();
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_TRUE(pressed.isEmpty()) << "the click does not run the choice itself";
        ksTimer_Timer();
        EXPECT_EQ(pressed.join(','), QString::fromLatin1(c.runs)) << c.what;
        // The tick has to clear the stored choice, or the next one would run it again.
        EXPECT_EQ(MainTimers().PendingMenuButton, 0);
    }
}

TEST_F(UserBarsTest, HiddenMenuEntriesKeepTheChainAndAnEmptyMenuIsNotShown)
{
    ToolbarDef def = MakeBar({{'b', "Go"}, {'m', "Staff"}, {'m', "All"}, {'b', "Back"}, {'m', "Staff only"}});
    // Entry 1 hides one line of the first menu, entry 4 the only line of the second.
    for (int i : {1, 4})
        SetPar(def.Buttons[static_cast<size_t>(i)].ItemParams, QStringLiteral("only_for_groups"),
               QStringLiteral("1"));
    Draw(0, def);
    uitest::PopupAnswers answers({{QStringLiteral("ubMenuItem"), 0}});
    ClickBar(Inside(0));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(W().ubMenuItem.Count(), 1);
    EXPECT_EQ(W().ubMenuItem(0).Tag(), "2");
    ksTimer_Timer();
    EXPECT_EQ(pressed, QStringList{"All"});
    ClickBar(Inside(3));
    EXPECT_EQ(answers.Shown().size(), 1u) << "no line to show";
    // The line "All" is still loaded from the first menu, so this tick shows that no choice was
    // left pending.
    ksTimer_Timer();
    EXPECT_EQ(pressed, QStringList{"All"}) << "the earlier menu's line is not run again";
}

// All ways to an action are tried while the progress line is up: a plain click, a menu choice with
// its tick, and a direct call.
TEST_F(UserBarsTest, WithTheProgressLineShownNoButtonRuns)
{
    Draw(0, MakeBar({{'b', "Plain"}, {'b', "Menu"}, {'m', "Item"}}));
    ProgressLine().ProgressState = true;
    ClickBar(Inside(0));
    uitest::PopupAnswers answers({{QStringLiteral("ubMenuItem"), 0}});
    ClickBar(Inside(1));
    ksTimer_Timer();
    RunMenuButton(0, 2);
    EXPECT_TRUE(pressed.isEmpty());
    ProgressLine().ProgressState = false;
    // The same call as before now runs "Item", so the progress state alone had held it back.
    RunMenuButton(0, 2);
    EXPECT_EQ(pressed, QStringList{"Item"});
}

TEST_F(UserBarsTest, HotKeysRunOnTheTickFromTheBarsInUse)
{
    // The bars are filled in but not drawn; hot keys are looked up in the definitions.
    Toolbars()[0] = MakeBar({{'b', "Main", 66 + 2048}});
    Toolbars()[1] = MakeBar({{'b', "Folder", 67}});
    Toolbars()[2] = MakeBar({{'b', "Report", 68}});
    // Checked first, because the cases send their keys to the main window as the active one.
    ASSERT_EQ(ui::ActiveForm(), &W());
    struct Case {
        const char* what;
        int key, shift;
        bool folderBar, reportBar;
        const char* runs;
    } cases[] = {
        {"Ctrl+B on the main bar", 66, ui::vbCtrlMask, false, false, "Main"},
        {"B alone is another key", 66, 0, false, false, ""},
        {"the folder shows no bar", 67, 0, false, false, ""},
        {"the folder shows its bar", 67, 0, true, false, "Folder"},
        {"the report bar is not in use", 68, 0, true, false, ""},
        {"the report bar in use", 68, 0, true, true, "Report"},
        {"the folder's bar closes the way to the report bar", 68, 0, false, true, ""},
    };
    // The key press and the tick are both needed for a hot key to run. The flags of the folder bar
    // and the report bar are set anew for each row, so the rows do not depend on each other.
    for (const Case& c : cases) {
        pressed.clear();
        RootView().RootToolbarShown = c.folderBar;
        Toolbars()[2].Shown = c.reportBar;
        uitest::PressKey(W(), c.key, c.shift);
        ksTimer_Timer();
        EXPECT_EQ(pressed.join(','), QString::fromLatin1(c.runs)) << c.what;
    }
    // The name of B is removed and the press of the first row repeated, so the missing name is the
    // one difference.
    KeyNames()[66].clear();
    pressed.clear();
    uitest::PressKey(W(), 66, ui::vbCtrlMask);
    ksTimer_Timer();
    EXPECT_TRUE(pressed.isEmpty()) << "a key without a name is no hot key";
}

TEST_F(UserBarsTest, MenuChoicesGoToTheirOwnReaders)
{
    MainForm& w = W();
    // The tag of the first menu line decides who gets the choice. With this word the index goes
    // into the tag of the drop-down; with a number, that number becomes the pending button.
    w.ubMenuItem(0).SetTag(QStringLiteral("ksEnterVarList"));
    // The -1 is a value no choice gives, so a changed tag proves that it was written.
    w.ubDropDown.SetTag(QStringLiteral("-1"));
    MainTimers().PendingMenuButton = 0;
    ubMenuItem_Click(0);
    EXPECT_EQ(w.ubDropDown.Tag(), "0");
    EXPECT_EQ(MainTimers().PendingMenuButton, 0);
    w.ubMenuItem(0).SetTag(QStringLiteral("7"));
    w.ubDropDown.SetTag(QStringLiteral("-1"));
    ubMenuItem_Click(0);
    EXPECT_EQ(MainTimers().PendingMenuButton, 7);
    EXPECT_EQ(w.ubDropDown.Tag(), "-1");
}

TEST_F(UserBarsTest, ARightClickEditsOnlyABarThatBelongsToTheFolderOrAQuery)
{
    Draw(0, MakeBar({{'b', "Main"}}));
    ToolbarDef folderBar = MakeBar({{'b', "Folder"}});
    Toolbars()[1] = folderBar;
    Toolbars()[2] = MakeBar({{'b', "Report"}});
    // With the value 2 the folder has no bar of its own to edit, although bar 1 holds one.
    SetPar(Model().RootNow.Params, QStringLiteral("root_toolbar_show"), QStringLiteral("2"));
    const QString params = Model().RootNow.Params;
    // The second argument is the mouse button, 2 for the right one. The handler is called
    // directly, at a place over the first entry.
    ubPic_MouseUp(1, 2, 0, 3 * kPx, 10 * kPx);
    EXPECT_EQ(beeps, 1) << "the folder uses its parent's bar";
    EXPECT_EQ(Model().RootNow.Params, params);
    // An id is set, yet the click must end in silence: the beep count stays at the 1 of the folder
    // bar.
    QueryRunModule().ResultListQueryIDs[1] = 987654;
    ubPic_MouseUp(2, 2, 0, 3 * kPx, 10 * kPx);
    EXPECT_EQ(beeps, 1) << "no saved query shown: nothing, not even a beep";
    ubPic_MouseUp(0, 2, 0, 3 * kPx, 10 * kPx);
    EXPECT_TRUE(pressed.isEmpty()) << "a right click never runs a button";
}

class DebugSequenceTest : public UserBarsTest {
protected:
    // Sends the text one letter at a time, since each key is judged on its own against the next
    // letter expected.
    void Type(const QString& text)
    {
        for (QChar ch : text)
            uitest::Type(W().ubPic(0), QString(ch));
    }
};

TEST_F(DebugSequenceTest, TheSequenceTogglesThePanelForDevelopersWithFullAccess)
{
    EXPECT_EQ(DebugSequence(), "qotrev");
    // The setting has to be on before the first letter, as without it the sequence does nothing.
    SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), QStringLiteral("1"));
    // The letters q, o and t fit, X does not and sets the count back. The r, e and v that follow
    // then fail one by one, which makes 1 + 3 = 4 beeps.
    Type(QStringLiteral("qotX"));
    EXPECT_EQ(beeps, 1) << "one wrong letter, one beep";
    Type(QStringLiteral("rev"));
    EXPECT_EQ(beeps, 4) << "the count started again: every key that does not continue it beeps";
    EXPECT_FALSE(W().DebugFrame.Visible());
    Type(QStringLiteral("qotrev"));
    EXPECT_EQ(beeps, 4);
    EXPECT_TRUE(W().DebugFrame.Visible());
    EXPECT_TRUE(Globals().DebugMode);
    // The second q is wrong after the first and resets the count without being taken as a new
    // start. The letters after it fail too, so the panel stays as it was until a full clean try.
    Type(QStringLiteral("qqotrev"));
    EXPECT_TRUE(W().DebugFrame.Visible()) << "the wrong first letter does not start the next try";
    Type(QStringLiteral("qotrev"));
    EXPECT_FALSE(W().DebugFrame.Visible());
    EXPECT_FALSE(Globals().DebugMode);
    Type(QStringLiteral("QOTREV"));
    EXPECT_FALSE(W().DebugFrame.Visible()) << "letters are compared with their case";
}

TEST_F(DebugSequenceTest, ThePanelStaysHiddenWithoutTheSettingOrFullAccess)
{
    LogInGroupUser(5, 1, 2);
    ModelState& m = Model();
    struct Case {
        const char* what;
        bool setting;
        int userIndex;
    } cases[] = {
        {"the developer setting off", false, -1},
        {"a user without full access", true, 0},
    };
    // The first row switches the setting off and keeps index -1; the second switches it on, so it
    // must be the user at index 0 who is refused.
    for (const Case& c : cases) {
        SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), c.setting ? "1" : "0");
        // Set after the login, which would otherwise decide who the current user is.
        m.UserIndexNow = c.userIndex;
        m.GroupIndexNow = c.userIndex;
        Type(QStringLiteral("qotrev"));
        EXPECT_FALSE(W().DebugFrame.Visible()) << c.what;
        EXPECT_FALSE(Globals().DebugMode) << c.what;
    }
}

}  // namespace
