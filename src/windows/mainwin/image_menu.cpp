/*
 * Lends the main window's picture menu and scan strip to the image fields: the popup hook sets the
 * entries from the field's state, opens the menu at the place asked for and returns the text left
 * in the menu's tag.
 */
#include "windows/mainwin/image_menu.h"

#include "windows/common/window_helpers.h"
#include "windows/mainwin/main_form.h"
#include "windows/records/image_fields.h"
#include "windows/records/scanning.h"

void InstallImageMenu()
{
    ImageFieldCalls().ScannerAvailable = ScannerAvailable;
    // The present hooks are copied and put back with one changed, so the others stay installed.
    ScanningHooks scanning = ScanningCalls();
    scanning.ScanStrip = []() -> ui::PictureBox* {
        return MainWindowLoaded() ? &MainWindow().scanPic : nullptr;
    };
    InstallScanningHooks(scanning);
    ImageFieldCalls().PopupImageMenu = [](FormHost& host, int16_t controlIndex, const ImageMenuState& s,
                                          const QString& where) -> QString {
        ui::Window* window = host.HostWindow();
        if (!MainWindowLoaded() || !window)
            return QString();
        MainForm& w = MainWindow();
        // Delete appears in both loops: a locked field hides it, an empty one greys it.
        for (ui::Menu* m : {&w.mnuPicChange, &w.mnuPicClip, &w.mnuPicScan, &w.mnuPicJPG, &w.mnuPicDelete})
            m->SetVisible(!s.Locked);
        w.mnuPicClip.SetEnabled(s.PasteEnabled);
        w.mnuPicScan.SetEnabled(s.ScanEnabled);
        for (ui::Menu* m : {&w.mnuPicEdit, &w.mnuPicFullsize, &w.mnuPicDelete, &w.mnuPicClipTo})
            m->SetEnabled(s.HasValue);
        w.mnuPicJPG.SetEnabled(s.JpgEnabled);
        // Emptied before the popup, so that the choice of an earlier popup is not returned again.
        w.mnPic.SetTag(QString());
        // "image" opens the menu under the control, a text containing a space is taken as a
        // position, and anything else uses the window's default place.
        if (where == QLatin1String("image") && host.SomeImage.Exists(controlIndex))
            PopupMenuUnderControl(*window, w.mnPic, host.SomeImage(controlIndex));
        else if (where.contains(QLatin1Char(' ')))
            PopupMenuAt(*window, w.mnPic, where);
        else
            window->PopupMenu(w.mnPic);
        return w.mnPic.Tag();
    };
}
