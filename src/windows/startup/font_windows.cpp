/*
 * Carries the font settings over to widgets and the stored placement over to the main window. The
 * widget versions of the font calls copy the widget's font, let the QFont version change the copy
 * and set it back. The system choosers write to the caller's value only when their dialog was
 * accepted. MainWindowFonts holds the window pointer and the callback that ApplyFontSettings uses,
 * and either may be empty.
 */
#include "windows/startup/font_windows.h"

#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <QFont>
#include <QWidget>
#include "platform/vb/module_reset.h"

namespace {
bool SystemFontDialog(FontDef& font)
{
    QFont chosen(font.Name, font.Size);
    chosen.setBold(font.Bold);
    chosen.setItalic(font.Italic);
    if (!ui::ShowFontDialog(chosen))
        return false;
    font.Name = chosen.family();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    // Sizes are whole points, and halves go to the even neighbour: 10.5 becomes 10, 11.5 becomes
    // 12.
    font.Size = static_cast<int16_t>(vb::RoundHalfEven(chosen.pointSizeF()));
    return true;
}

bool SystemColourDialog(uint32_t& colour)
{
    ui::Color chosen = colour;
    if (!ui::ShowColorDialog(chosen))
        return false;
    colour = chosen;
    return true;
}
}  // namespace

MainWindowFontsState& MainWindowFonts()
{
    static MainWindowFontsState state;
    return state;
}

void ResetMainWindowFonts()
{
    MainWindowFonts() = MainWindowFontsState{};
}

void InstallSystemFontChoosers()
{
    InstallFontChoosers(SystemFontDialog, SystemColourDialog);
}

void ApplyFontDescription(const FontDef& font, QWidget* target, const QString& /*tag*/)
{
    if (!target)
        return;
    QFont f = target->font();
    ApplyFontDescription(font, f, target);
    target->setFont(f);
}

void ApplyFontTextCached(const QString& fontText, QWidget* target, const QString& /*tag*/, int32_t key)
{
    if (!target)
        return;
    QFont f = target->font();
    FontSettingsState& s = FontSettings();
    // Worked out before the call below, which gets the same text and key and may change the
    // remembered pair. A negative key never skips.
    const bool skip = fontText == s.LastFontText && key == s.LastFontKey && key >= 0;
    ApplyFontTextCached(fontText, f, target, key);
    if (!skip)
        target->setFont(f);
}

void ApplyFontSettings(bool fontsOnly)
{
    MainWindowFontsState& s = MainWindowFonts();
    ProgramOptions& o = Options();
    QWidget* w = s.MainWindow;
    // A minimized or maximized window keeps its state and place.
    if (w && !fontsOnly && !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        const ScreenTwips screen = ScreenSizeTwips();
        // The correction is written to the options themselves: with a screen 28800 wide, a Left of
        // 30000 becomes 14400.
        if (o.Left > screen.Width)
            o.Left = screen.Width / 2;
        if (o.Top > screen.Height)
            o.Top = screen.Height / 2;
        const int tx = Globals().TwipsX;
        const int ty = Globals().TwipsY;
        // The saved place is the frame's (what the window reads back), the size the inside's.
        w->resize(o.Width / tx, o.Height / ty);
        w->move(o.Left / tx, o.Top / ty);
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
        // The range check also keeps the index inside the three-element array.
        w->setWindowState(o.WindowState >= 0 && o.WindowState <= 2 ? states[o.WindowState]
                                                                   : Qt::WindowNoState);
    }
    if (s.ApplyMainWindowFonts)
        s.ApplyMainWindowFonts();
}

void ApplyCharSet(QWidget* target)
{
    if (!target)
        return;
    QFont f = target->font();
    GiveCharSet(f, target);
}

ZYM_REGISTER_RESET(kResetWindows, ResetMainWindowFonts)
