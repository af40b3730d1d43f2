// The two states of the main window: work mode with an open database, and the grey
// workspace without one; the menus by rights and the folder tree that work mode fills.
#include "engine/records/record_cache.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/users/abilities.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "engine/database/work_mode_state.h"
#include "windows/mainwin/folder_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/query_results.h"
#include "windows/records/rtf_toolbar.h"
#include "net/net_messages.h"
#include "engine/database/view_state.h"
#include "windows/render/form_menus.h"
#include "windows/render/main_caption.h"
#include "windows/render/record_views.h"
#include "windows/render/root_view.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "windows/startup/font_windows.h"
#include "startup/globals.h"
#include "startup/product_definition.h"

#include <QSet>

namespace {

constexpr int32_t kTopFolder = 3;

void ApplyWorkModeGates(MainForm& w)
{
    const WorkModeGates g = DecideWorkModeGates(w.mnuRepM(0).Visible(), w.mnuRepM(4).Visible());
    w.mnuAdd.SetVisible(g.Add);
    w.mnuHelp2(4).SetVisible(g.Help2_4);
    w.mnuHelp.SetVisible(g.Help);
    w.mnuFile.SetVisible(g.File);
    w.mnuPrint.SetVisible(g.Print);
    w.mnuUpdate.SetVisible(g.Update);
    w.mnuImEx(0).SetVisible(g.ImEx);
    w.mnuImEx(1).SetVisible(g.ImEx);
    w.mnuHelp2(0).SetVisible(g.Help2_0);
    w.mnuLine3.SetVisible(g.Line3);
    w.mnuRepM(1).SetVisible(g.RepM1);
    w.mnuRepM(2).SetVisible(g.RepM2);
    if (g.ReportsNoItems) {
        w.mnuREp.SetVisible(false);
        w.mnuREp.SetTag(kReportsNoItemsTag);
    } else {
        w.mnuREp.SetTag(QString());
        w.mnuREp.SetVisible(g.ReportsVisible);
        w.mnuRepM(3).SetVisible(g.RepM3);
    }
    w.mnuSort.SetVisible(g.Sort);
    w.mnuFind.SetVisible(g.Find);
    w.mnuDesigner(1).SetVisible(g.Designer1);
    w.mnuDesigner(7).SetVisible(g.Designer7);
    w.mnuDesigner(2).SetVisible(g.Designer2);
    w.mnuDesigner(3).SetVisible(g.Designer3);
}

void EnableMainMenus(MainForm& w, bool flag)
{
    for (ui::Menu* m : {&w.mnuFile, &w.mnuAdd, &w.mnuREp, &w.mnuFolder, &w.mnuMyMenu})
        m->SetEnabled(flag);
    w.mnuMod.SetEnabled(flag && Model().NetMode == kNetStandAlone);
    w.mnuRecord.SetEnabled(flag && w.MainGrid.Visible());
}

}  // namespace

void ClearMainRecordGrid()
{
    if (MainWindowLoaded())
        MainWindow().MainGrid.RemoveAllRows();
}

void EnableWorkMenus(bool flag)
{
    MainForm& w = MainWindow();
    const WorkMenuState s = DecideWorkMenus(flag);
    w.mnuDBOpt(0).SetCaption(s.DbOpt0Caption);
    w.mnuDBOpt(0).SetEnabled(s.DbOpt0Enabled);
    w.mnuDBOpt(1).SetEnabled(s.DbOpt1Enabled);
    w.mnuQuit(0).SetEnabled(s.Quit0Enabled);
    w.mnuImEx(0).SetEnabled(s.ImEx0Enabled);
    w.mnuImEx(1).SetEnabled(s.ImEx1Enabled);
    w.mnuPrint.SetEnabled(s.PrintEnabled);
    w.mnuUpdate.SetEnabled(s.UpdateEnabled);
    w.mnuFile2(6).SetEnabled(s.File6Enabled);
    w.mnuFile2(4).SetEnabled(s.File4Enabled);
    w.mnuFile2(3).SetEnabled(s.File3Enabled);
    w.mnuQuit(1).SetEnabled(s.Quit1Enabled);
    w.mnuDBOpt(0).SetVisible(s.DbOpt0Visible);
    w.mnuDBOpt(1).SetVisible(s.DbOpt1Visible);
    w.mnuQuit(0).SetVisible(s.Quit0Visible);
}

void ApplyRightsToMainMenus(bool)
{
    MainForm& w = MainWindow();
    const TopMenuState s = DecideTopMenus(w.mnuREp.Tag());
    w.mnuFile.SetVisible(s.File);
    w.mnuRecord.SetVisible(s.Record);
    w.mnuFolder.SetVisible(s.Folder);
    w.mnuMod.SetVisible(s.Design);
    w.mnuREp.SetVisible(s.Reports);
    w.mnuView.SetVisible(s.View);
    for (int i = 0; i <= 4; ++i)
        w.mnuTS_Conf(i).SetVisible(s.TsConf[i]);
    w.mnuRepM(4).SetVisible(s.RepM4);
    SetStatusLamp();
}

void SetRecordMenuVisibility()
{
    MainForm& w = MainWindow();
    const bool locked = Product().ProductLockRecords;
    const bool bin = Model().RootNow.ID == 5;
    w.mnuAddFiles.SetVisible(!locked && !bin && HasRight(2));
    w.mnuAddLink.SetVisible(!locked && !bin && HasRight(3));
    w.mnuRecLinkDel.SetVisible(!locked && !bin && HasRight(3));
    w.mnuMainField.SetVisible(!locked && HasRight(4));
}

void PrepareDatabaseMode()
{
    MainForm& w = MainWindow();
    Globals().NoDatabase = false;
    // The user's rights were applied before the database counted as open.
    w.mnuMod.SetVisible(DecideTopMenus(w.mnuREp.Tag()).Design);
    w.mnuView.SetEnabled(true);
    w.MainPic.SetEnabled(true);
    w.MainList.SetVisible(true);
    w.MainGrid.SetVisible(true);
    w.BackPic.SetVisible(true);
    w.MainStatus.SetVisible(true);
    EnableMainMenus(w, true);
    EnableWorkMenus(true);
    w.SetBackColor(ui::vbButtonFace);
}

void PrepareWorkMode(bool)
{
    MainForm& w = MainWindow();
    ModelState& m = Model();
    WorkModeState& wm = WorkMode();
    ++wm.CallCount;
    m.PreparingWorkMode = true;
    ReadWorkModeFlags();
    // A record held by a window is left and saved before the cache starts over.
    LeaveRecordCache();
    // The button set of the rich-text box is the database's own.
    LayoutRTFBox(w);
    Toolbars()[2].Shown = false;
    w.FormTreePic.SetVisible(true);
    w.mnuFile.SetEnabled(true);
    Toolbars()[0] = m.DatabaseNow.Toolbar;
    w.DrawUserButtonBar(0);
    if (wm.CallCount == 1)
        w.DrawRecordBarButtons();
    for (int i : w.SomeText.Indexes())
        w.SomeText(i).SetLocked(false);
    for (int i : w.SomeTextM.Indexes())
        w.SomeTextM(i).SetLocked(false);
    for (int i : w.SomeCombo.Indexes())
        w.SomeCombo(i).SetVisible(false);
    for (int i : w.ComboPic.Indexes())
        w.ComboPic(i).SetVisible(false);
    WriteLog(QStringLiteral("Prepare Work Mode, lstUpdateList..."));
    BuildRootTree();
    m.RecordNow.ID = -1;
    m.FormIndexNow = -1;
    ApplyFontDescription(m.DatabaseNow.Font1, w.MainList.Widget());
    w.HScroll1.SetValue(0);
    w.VScroll1.SetValue(0);
    w.ReportList.RemoveAllRows();
    w.MReportList.RemoveAllRows();
    BuildNewRecordMenu();
    BuildUserMenus();
    SetReportView(MainView().QueryResultsShown, true);
    WriteLog(QStringLiteral("Loading Root 3..."));
    LoadRootEl(kTopFolder, m.RootNow, 0, false);
    WriteLog(QStringLiteral("Setting Root RootNow.SubRootID(0)..."));
    if (m.RootNow.SubRootCount > 0)
        frSetRoot(m.RootNow.SubRootID[0], 0, false);
    WriteLog(QStringLiteral("Setting Root - done"));
    w.ubPic(0).SetVisible(true);
    w.RecNLab.SetVisible(true);
    WriteLog(QStringLiteral("frSetReportList..."));
    BuildQueryMenu();
    RefreshListMenuItem();
    WriteLog(QStringLiteral("frSetReport..."));
    w.SetViewMenu();
    ApplyWorkModeGates(w);
    WriteLog(QStringLiteral("OnlyOneRecSelected..."));
    w.RestoreTreeExpansion();
    WriteLog(QStringLiteral("Prepare db mode..."));
    PrepareDatabaseMode();
    WriteLog(QStringLiteral("frSetCaption..."));
    SetMainCaption();
    if (w.Visible()) {
        try {
            SafeSetFocus(w.MainList);
        } catch (...) {
            ReportCaughtError(QStringLiteral("work mode"));
        }
    }
    m.PreparingWorkMode = false;
    w.UpdateStatusLabs();
    DrawNotifyPanel();
    WriteLog(QStringLiteral("Form_OnSize..."));
    w.DoFormResize();
}

void PrepareNoDatabaseMode()
{
    MainForm& w = MainWindow();
    StartupGlobals& g = Globals();
    EndNetBlock();
    g.NoDatabase = true;
    Toolbars()[2].Shown = false;
    Model().UserIndexNow = -1;
    w.mnuView.SetEnabled(false);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&w.ReportList, &w.ReportPic, &w.MainList, &w.TreeWB, &w.MainGrid,
                                             &w.MainGridNewButt, &w.MReportList})
        c->SetVisible(false);
    w.BackPic.SetLeft(-w.BackPic.Width() - 2000);
    w.BackPic.SetVisible(false);
    w.ubPic(0).SetVisible(false);
    w.ccErrPic.SetVisible(false);
    w.RootInfPic.SetVisible(false);
    w.ubPic(1).SetVisible(false);
    w.ubPic(2).SetVisible(false);
    w.MReportPic.SetVisible(false);
    w.HScroll1.SetVisible(false);
    w.VScroll1.SetVisible(false);
    w.RootsPic.SetVisible(false);
    w.PleaseWaitText.SetVisible(false);
    w.FormTreePic.SetVisible(false);
    w.RecordBarPic.SetVisible(false);
    w.RecNLab.SetVisible(false);
    w.SetBackColor(ui::vbApplicationWorkspace);
    w.mnuMyMenu.SetVisible(false);
    EnableMainMenus(w, false);
    ApplyRightsToMainMenus(false);
    w.mnuFile.SetEnabled(true);
    SetMainCaption();
    EnableWorkMenus(false);
    w.MainPic.SetEnabled(false);
    w.MainStatus.SetVisible(false);
    w.UpdateStatusLabs();
    for (int i : w.DragPic.Indexes())
        w.DragPic(i).SetVisible(false);
    w.DoFormResize();
}
