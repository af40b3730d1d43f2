/*
 * Gives the progress line its hands on the main window: six callbacks that lock the work area and
 * menus, show, update and hide the panel, and pump messages. Those that touch the window first
 * check that it is loaded, so progress can be reported without one.
 */
#include "windows/mainwin/progress_panel.h"

#include "windows/dialogs/progress_line.h"
#include "windows/mainwin/main_form.h"
#include "platform/ui/ui_core.h"
#include "startup/globals.h"

#include <algorithm>

namespace {

void PlacePanel(MainForm& w)
{
    const double tx = Globals().TwipsX;
    const double ty = Globals().TwipsY;
    ui::PictureBox& panel = w.PleaseWaitPic;
    // Over the status bar, which it covers exactly while it shows.
    const double height = w.MainStatus.Height() > 0 ? w.MainStatus.Height() : 330;
    panel.Move(0, w.ScaleHeight() - height, w.ScaleWidth(), height);
    // Three pixels stay free above and below. At 15 twips per pixel a height of 330 leaves 240 for
    // the bar, starting at 45.
    const double inner = height - 6 * ty;
    w.PleaseWaitBar.Move(4 * tx, 3 * ty, 200 * tx, inner);
    // The bar ends at pixel 204 and the text starts at 212, centred on the bar's height. A window
    // narrower than 220 pixels gives width 0 instead of a negative one.
    w.PleaseWaitText.Move(212 * tx, 3 * ty + (inner - w.PleaseWaitText.Height()) / 2,
                          std::max(0.0, w.ScaleWidth() - 220 * tx), w.PleaseWaitText.Height());
    w.PleaseWaitText.SetBackColor(w.GetButtonFaceColor());
}

}  // namespace

void InstallProgressPanel()
{
    ProgressView& v = ProgressViewHooks();
    v.EnableWorkArea = [](bool enabled) {
        if (!MainWindowLoaded())
            return;
        MainForm& w = MainWindow();
        if (w.ubBackPic.Exists(0))
            w.ubBackPic(0).SetEnabled(enabled);
        w.MainList.SetEnabled(enabled);
        w.MainPic.SetEnabled(enabled);
        w.SetEnabled(enabled);
    };
    v.EnableMenus = [](const std::array<bool, kMainMenuSlots>& on) {
        if (!MainWindowLoaded())
            return;
        MainForm& w = MainWindow();
        // The order here is the meaning of the flags: on[0] is the File menu, on[6] mnuMyMenu. A
        // change of kMainMenuSlots needs a matching list, since a larger count would leave null
        // pointers that the loop dereferences.
        ui::Menu* menus[kMainMenuSlots] = {&w.mnuFile,   &w.mnuAdd,    &w.mnuREp,   &w.mnuMod,
                                           &w.mnuRecord, &w.mnuFolder, &w.mnuMyMenu};
        for (int i = 0; i < kMainMenuSlots; ++i)
            menus[i]->SetEnabled(on[static_cast<size_t>(i)]);
    };
    v.ShowPanel = [] {
        if (!MainWindowLoaded())
            return;
        MainForm& w = MainWindow();
        // Placed anew at each showing, so the panel follows the window's present size.
        PlacePanel(w);
        w.PleaseWaitBar.SetMin(0);
        w.PleaseWaitBar.SetMax(100);
        w.PleaseWaitPic.SetVisible(true);
        w.PleaseWaitBar.SetVisible(true);
        w.PleaseWaitText.SetVisible(true);
        w.PleaseWaitPic.ZOrder(0);
        w.Refresh();
    };
    v.HidePanel = [] {
        if (!MainWindowLoaded())
            return;
        MainForm& w = MainWindow();
        w.PleaseWaitPic.SetVisible(false);
        w.PleaseWaitText.SetVisible(false);
    };
    v.UpdatePanel = [](double percent, const QString& line) {
        if (!MainWindowLoaded())
            return;
        MainForm& w = MainWindow();
        // Held to the range set in ShowPanel, so 130 shows as 100.
        w.PleaseWaitBar.SetValue(std::clamp(percent, 0.0, 100.0));
        w.PleaseWaitText.SetCaption(line);
    };
    v.PumpMessages = [] { ui::DoEvents(); };
}
