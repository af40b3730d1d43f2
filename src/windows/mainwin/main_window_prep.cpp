// The main window readied once at start, and its fixed captions in the current language.
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/menu_table.h"
#include "windows/mainwin/main_window.h"
#include "engine/model/model_types.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/small_launchers.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "windows/startup/font_windows.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"

#include <QFileInfo>

#include <cmath>

namespace {

void CharSetMenuFromList(MainForm& w)
{
    const std::vector<CharSetMenuItem>& items = FontSettings().CharSetMenu;
    // Without a usable list the design-time entry stays.
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = static_cast<int>(k);
        if (i > 0 && !w.mnuCharSet2.Exists(i))
            w.mnuCharSet2.Load(i);
        w.mnuCharSet2(i).SetCaption(items[k].Caption);
        w.mnuCharSet2(i).SetTag(items[k].Tag);
        w.mnuCharSet2(i).SetChecked(items[k].Checked);
    }
}

}  // namespace

void LoadMainWindowHidden()
{
    MainForm& w = MainWindow();
    MainWindowFonts().MainWindow = w.Widget();
}

void PrepareMainWindow()
{
    MainForm& w = MainWindow();
    const StartupGlobals& g = Globals();
    const ProductDefinition& p = Product();
    w.mnuElPopup.SetVisible(false);
    // The record pane loads its element controls as forms need them.
    w.MainStatus.SetHeight(330);
    for (int i : w.StatusLab.Indexes()) {
        ui::Label& lab = w.StatusLab(i);
        lab.SetBackColor(w.GetButtonFaceColor());
        lab.SetTop(4 * g.TwipsY);
        lab.SetHeight(w.MainStatus.Height() - 6 * g.TwipsY);
    }
    w.RecLinkPic.SetMouseIcon(g.AppPath + QStringLiteral("icons/www.ico"));
    ApplyMainFormTexts();
    CharSetMenuFromList(w);
    w.mnuDesigner(0).SetVisible(true);
    w.mnuFile2(0).SetVisible(!p.AbilityOff15 && !p.EngineMode);
    w.mnuNewDBWizard->SetVisible(w.mnuFile2(0).Visible());
    w.mnuFile2(1).SetVisible(!p.EngineMode);
    w.mnuFile2(2).SetVisible(p.ShareAllowed && !p.EngineMode);
    w.mnuFile2(3).SetVisible(false);
    w.mnuQuit(1).SetVisible(!p.EngineMode);
    w.mnuFile2(4).SetVisible(p.ShareAllowed && !p.ProductLockSaving && !p.EngineMode);
    w.mnuFile2(6).SetVisible(false);
    const QFileInfo basics(g.AppPath + g.EngineDir + QStringLiteral("basics.pdf"));
    w.mnuHelp2(1).SetVisible(basics.isFile() && !basics.isHidden());
    w.mnuHelp2(2).SetVisible(false);
    w.mnuDBOpt(2).SetVisible(false);
    w.mnPic.SetVisible(false);
    if (p.ProductLockRecords) {
        for (ui::Menu* m : {&w.mnuAddFiles, &w.mnuAddLink, &w.mnuLine6302, &w.mnuLine0285, &w.mnuLine54123,
                            &w.mnuMainField, &w.mnuRecLinkDel, &w.mnuLine345})
            m->SetVisible(false);
    }
    w.mnuLang.SetVisible(false);
    // The special folders have no command yet: their entries are not offered.
    w.mnuAddFolder(1).SetVisible(false);
    w.mnuSpecFolderMenu.SetVisible(false);
    w.mnuHelp2(5).SetVisible(false);
    w.mnuHelp2(6).SetVisible(false);
    // The packaging items get their visibility from nothing that is ever set: hidden.
    for (int i = 8; i <= 11; ++i)
        w.mnuDesigner(i).SetVisible(false);
    // The text outputs and parsers are offered by their sub-menus.
    w.mnuDesigner(5).SetVisible(false);
    w.mnuDesigner(6).SetVisible(false);
    w.PopUpRecordMenu(0, true);
    RecentFiles().Quit0Visible = w.mnuQuit(0).Visible();
    RecentFiles().Quit1Visible = w.mnuQuit(1).Visible();
    RefreshRecentFilesMenu();
    ShowRecentFilesMenu(w, RecentFiles().Menu);
    ShowLanguageMenu(w, TextTables().LanguageMenu);
    w.mnuFile2(5).SetVisible((w.mnuFile2(4).Visible() || w.mnuFile2(6).Visible() || w.mnuImEx(0).Visible() ||
                              w.mnuPrint.Visible()) &&
                             !p.EngineMode);
    w.PleaseWaitPic.SetWidth(ui::ScreenWidth());
    w.PleaseWaitPic.SetAutoRedraw(true);
    w.DrawBar(w.PleaseWaitPic, w.GetButtonFaceColor());
    ui::ComboBox& intervals = w.RootChartCombo(0);
    intervals.Clear();
    for (int i = 0; i <= 9; ++i)
        intervals.AddItem(GetText(3445, i));
    intervals.SetListIndex(0);
    w.mnuHelp2(3).SetVisible(w.mnuHelp2(0).Visible() || w.mnuHelp2(1).Visible() || w.mnuHelp2(2).Visible());
    w.mnuHelp2(6).SetVisible(w.mnuHelp2(4).Visible() || w.mnuHelp2(5).Visible());
    w.MainStatus.SetWidth(ui::ScreenWidth());
    w.DrawBar(w.MainStatus, w.GetButtonFaceColor());
}

void ApplyMainWindowFonts()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const ProgramOptions& o = Options();
    ApplyFontDescription(Model().DatabaseNow.Font1, w.MainList.Widget());
    ApplyFontDescription(o.Fonts[0], w.MainGrid.Widget());
    // The list draws its cells in the control's font, not in its widget's.
    w.MainGrid.SetFont(w.MainGrid.Widget()->font());
    ApplyFontDescription(o.Fonts[3], w.Pane.FormsSwitch.Widget());
    // The read-only product takes nothing in from other databases.
    if (Product().ProductLockSaving && w.mnuIm2)
        for (int i : {0, 1, 7})
            if (w.mnuIm2->Exists(i))
                (*w.mnuIm2)(i).SetVisible(false);
    RefreshRootView(false);
    w.ccErrPic.SetHeight(24 * Globals().TwipsY);
    // A hidden bar is drawn when it is shown: most starts never show it, and its first text
    // would load its font.
    if (w.ccErrPic.Visible())
        DrawCalcErrorBar();
}

void DrawCalcErrorBar()
{
    if (!MainWindowLoaded())
        return;
    const double tx = Globals().TwipsX;
    ui::PictureBox& bar = MainWindow().ccErrPic;
    bar.SetAutoRedraw(true);
    int32_t top = 0;
    DrawRecordBar(bar, static_cast<int32_t>(std::lround(bar.Height())),
                  static_cast<int32_t>(std::lround(bar.Width())),
                  static_cast<int32_t>(ui::RGB(255, 100, 100)), GetText(1160, 1), QString(),
                  static_cast<int32_t>(std::lround(-18 * tx)), QString(), -1, top);
}

void ApplyMainFormTexts()
{
    MainForm& w = MainWindow();
    // The input dialogs follow the language too.
    SetInputControlTexts(QString());
    const auto t = [](int g, int i) { return GetText(g, i); };
    const QString dots = QStringLiteral("...");
    for (int i = 0; i <= 2; ++i)
        w.RootChartLab(i).SetCaption(t(3455, i));
    w.RootChartButt(0).SetCaption(t(3455, 3));
    for (int i = 0; i <= 4; ++i) {
        w.mnuDesigner2(i).SetCaption(t(3650, i) + dots);
        (*w.mnuEx2)(i + 2).SetCaption(t(3650, i) + dots);
        w.mnuDesigner3(i).SetCaption(t(3700, i + 1) + dots);
        if (i <= 3)
            (*w.mnuIm2)(i + 3).SetCaption(t(3703, 0) + QLatin1Char(' ') + t(3700, i + 1) + dots);
    }
    w.ccErrButt(0).SetCaption(t(1163, 0));
    w.ccErrButt(1).SetCaption(t(1163, 1));
    w.RefreshRepButt(0).SetCaption(t(3040, 0));
    w.RecRefreshLab.SetCaption(t(3041, 0));

    ApplyMenuTableCaptions(w);
    ApplyStandardShortcuts(w);
    for (int i = 0; i <= 2; ++i)
        w.mnuFolderLayout2(i).SetCaption(t(2821, 0) + QStringLiteral(": ") + t(2823, i));
    PrepareRecordMenuAtOpening(w);
}
