/*
 * Ties the main window to the open database: a resize feeds the stored geometry, and closing,
 * logging in again, import, export and the properties start here once their checks pass. Logging
 * in again is built on the same close sequence: save, close, then the window's no-database mode.
 * The calculation-error functions share ccErrPic, whose visibility says that an error is pending
 * and whose tag carries the text shown at a click.
 */
#include "windows/mainwin/main_life.h"

#include "session/database_session.h"
#include "windows/dialogs/database/database_properties.h"
#include "engine/users/abilities.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/menu_table.h"
#include "windows/exchange/im_form.h"
#include "exchange/database_import.h"
#include "formula/calc_fields.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "engine/network_state.h"
#include "windows/render/main_caption.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"

void MainFormResize(MainForm& w)
{
    // Counted before the early returns, so a resize while minimised or hidden also uses up the
    // first-resize exemption below.
    ++w.ResizeCount;
    if (w.WindowState() == ui::vbMinimized)
        return;
    const bool skip = !w.Visible() || Globals().NoDatabase || Model().ImportSourceOpen;
    if (skip)
        return;
    w.DoFormResize();
    // The first resize comes while the window is first shown: the stored geometry stands.
    if (w.ResizeCount > 1)
        w.SetFormSizeToINI();
}

void StoreWindowGeometry(int state, double left, double top, double width, double height)
{
    if (state == ui::vbMinimized)
        return;
    ProgramOptions& o = Options();
    o.WindowState = static_cast<int16_t>(state);
    // A maximised window leaves the last normal place and size stored. The casts drop fractions: a
    // left of 119.9 is kept as 119.
    if (state == ui::vbNormal) {
        o.Height = static_cast<int32_t>(height);
        o.Width = static_cast<int32_t>(width);
        o.Left = static_cast<int32_t>(left);
        o.Top = static_cast<int32_t>(top);
    }
}

bool TryCloseDatabase()
{
    if (!SaveDB())
        return false;
    if (!CloseDB())
        return false;
    if (MainWindowLoaded())
        PrepareNoDatabaseMode();
    return true;
}

bool LogInAgain()
{
    // Copied before the close, so the reopening does not depend on what the model holds
    // afterwards.
    const QString path = Model().DatabaseNow.FilePath;
    // A database that refuses to close stays as it is: opening it again on top would lose it.
    if (!TryCloseDatabase())
        return false;
    // Raised around this one open and lowered whether it succeeds or not, so a later open is not
    // forced to ask.
    Logins().LoginForced = true;
    const bool opened = OpenDatabase(path, false, QString(), QString());
    Logins().LoginForced = false;
    return opened;
}

void ShowCalcErrorIndicator(bool visible, const QString& message)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    if (visible && !w.ccErrPic.Visible()) {
        // Drawing leaves the bar's title in its tag; the message shown at a click stays.
        const QString kept = w.ccErrPic.Tag();
        DrawCalcErrorBar();
        if (!kept.isEmpty())
            w.ccErrPic.SetTag(kept);
    }
    // An empty message keeps the earlier text.
    if (visible && !message.isEmpty())
        w.ccErrPic.SetTag(message);
    w.ccErrPic.SetVisible(visible);
}

void ResetCalcErrors()
{
    if (!MainWindowLoaded() || !MainWindow().ccErrPic.Visible())
        return;
    // Flag and picture are cleared before the folder is shown again, so an error raised by that
    // display can bring the indicator back.
    ClearCalcErrorFlag();
    MainWindow().ccErrPic.SetVisible(false);
    frSetRoot(Model().RootNow.ID, Model().RecordNow.ID, false);
}

void ccErrButt_Click(int index)
{
    if (index == 0) {
        // With an ID of 0 or less the current record stays and only the description is shown.
        const int32_t record = CalcFields().CalcErrorRecordID;
        if (record > 0)
            frSetRecord(record, false, false, false);
        ShowMessage(MainWindow().ccErrPic.Tag(), kMsgInformation, QString());
    } else if (index == 1) {
        ResetCalcErrors();
    }
}

int32_t StartImportDialog(const QString& preset, int32_t mode, bool show)
{
    if (!IsNotNetworked(false) || !HasRight(1))
        return 0;
    // The preset name is the outside file, the mode the preset's ID.
    return RunImportExportDialog(true, preset, mode, show);
}

int32_t StartExportDialog(const QString& preset, int32_t mode, bool show)
{
    // Unlike the import, an export does not depend on the network check.
    if (!HasRight(1))
        return 0;
    return RunImportExportDialog(false, preset, mode, show);
}

void ShowDBProps(int16_t page)
{
    if (!CheckFullAccess(true) || !IsNotNetworked(false))
        return;
    ShowDBPropsWindow(page);
    // Asked after the window call, because the database may no longer be open by then.
    if (!Globals().NoDatabase)
        SetMainCaption();
}

void mnuQuit_Click(int index)
{
    RunMenuEntry(MainWindow(), MainWindow().mnuQuit, index);
}
