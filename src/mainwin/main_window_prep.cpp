// The main window readied once at start, and its fixed captions in the current language.
#include "mainwin/main_form.h"
#include "mainwin/main_window.h"
#include "engine/model_types.h"
#include "render/root_paint.h"
#include "render/root_view.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/windows/font_windows.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Entry 0 exists by design and is reused; a further index is loaded only if it does not exist yet,
// so the function can run again without loading it twice. Entries beyond the end of a shorter list
// are left as they are.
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

// The order matters: the separate visibilities are set first, and entry 5 of mnuFile2 and entries
// 3 and 6 of mnuHelp2 come late, because they are worked out from the Visible() of their
// neighbours. A new condition for one of those neighbours belongs above these lines.
void PrepareMainWindow()
{
    MainForm& w = MainWindow();
    const StartupGlobals& g = Globals();
    const ProductDefinition& p = Product();
    w.mnuElPopup.SetVisible(false);
    // The record pane loads its element controls as forms need them.
    w.MainStatus.SetHeight(330);
    for (int i : w.StatusLab.Indexes()) {
        // With 15 twips to the pixel the label starts at 60 and is 330 - 90 = 240 high. It ends at
        // 300, two pixels above the lower edge of the status bar.
        ui::Label& lab = w.StatusLab(i);
        lab.SetBackColor(w.GetButtonFaceColor());
        lab.SetTop(4 * g.TwipsY);
        lab.SetHeight(w.MainStatus.Height() - 6 * g.TwipsY);
    }
    w.RecLinkPic.SetMouseIcon(g.AppPath + QStringLiteral("icons/www.ico"));
    ApplyMainFormTexts();
    CharSetMenuFromList(w);
    w.mnuDesigner(0).SetVisible(true);
    // In engine mode the mnuFile2 entries all end up hidden here, whatever the other product
    // switches say: 3 and 6 are switched off outright and the rest test EngineMode.
    w.mnuFile2(0).SetVisible(!p.AbilityOff15 && !p.EngineMode);
    w.mnuFile2(1).SetVisible(!p.EngineMode);
    w.mnuFile2(2).SetVisible(p.ShareAllowed && !p.EngineMode);
    w.mnuFile2(3).SetVisible(false);
    w.mnuQuit(1).SetVisible(!p.EngineMode);
    w.mnuFile2(4).SetVisible(p.ShareAllowed && !p.ProductLockSaving && !p.EngineMode);
    w.mnuFile2(6).SetVisible(false);
    // The path parts are joined without a separator, so they have to bring their own. A hidden
    // file counts as absent, and its help entry then stays away.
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
    w.mnuHelp2(5).SetVisible(false);
    w.mnuHelp2(6).SetVisible(false);
    // The packaging items get their visibility from nothing that is ever set: hidden.
    for (int i = 8; i <= 11; ++i)
        w.mnuDesigner(i).SetVisible(false);
    w.PopUpRecordMenu(0, true);
    // Entry 5 shows when at least one of these four menus does, so it can only be decided after
    // entries 4 and 6 have their values. Engine mode hides it even if the import or print menu is
    // visible.
    w.mnuFile2(5).SetVisible((w.mnuFile2(4).Visible() || w.mnuFile2(6).Visible() || w.mnuImEx(0).Visible() ||
                              w.mnuPrint.Visible()) &&
                             !p.EngineMode);
    // The width is set before the bar is drawn, so that the drawing meets the final size. The
    // status bar below follows the same order.
    w.PleaseWaitPic.SetWidth(ui::ScreenWidth());
    w.PleaseWaitPic.SetAutoRedraw(true);
    w.DrawBar(w.PleaseWaitPic, w.GetButtonFaceColor());
    // The list is emptied before the ten texts 0 to 9 go in, so a second run does not double them.
    // The first interval can be selected only once the entries exist.
    ui::ComboBox& intervals = w.RootChartCombo(0);
    intervals.Clear();
    for (int i = 0; i <= 9; ++i)
        intervals.AddItem(GetText(3445, i));
    intervals.SetListIndex(0);
    w.mnuHelp2(3).SetVisible(w.mnuHelp2(0).Visible() || w.mnuHelp2(1).Visible() || w.mnuHelp2(2).Visible());
    // This replaces the hiding of entry 6 further up. Entry 5 was hidden there too, so entry 4
    // decides unless something has shown entry 5 since.
    w.mnuHelp2(6).SetVisible(w.mnuHelp2(4).Visible() || w.mnuHelp2(5).Visible());
    w.MainStatus.SetWidth(ui::ScreenWidth());
    w.DrawBar(w.MainStatus, w.GetButtonFaceColor());
}

// The main list takes its font from the database that is loaded, the grid and the form switch take
// theirs from the program options. A change of either source shows only after another call. While
// the main window is not loaded the call has no effect.
void ApplyMainWindowFonts()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const ProgramOptions& o = Options();
    ApplyFontDescription(Model().DatabaseNow.Font1, w.MainList.Widget());
    ApplyFontDescription(o.Fonts[0], w.MainGrid.Widget());
    ApplyFontDescription(o.Fonts[3], w.Pane.FormsSwitch.Widget());
    // The read-only product takes nothing in from other databases.
    if (Product().ProductLockSaving && w.mnuIm2)
        for (int i : {0, 1})
            if (w.mnuIm2->Exists(i))
                (*w.mnuIm2)(i).SetVisible(false);
    RefreshRootView(false);
    const double ty = Globals().TwipsY;
    const double tx = Globals().TwipsX;
    // The height is set first because the drawing call below reads it back from the control. That
    // call takes whole numbers, hence the rounding: with 15 twips to the pixel the height is 360
    // and the offset -270.
    ui::PictureBox& bar = w.ccErrPic;
    bar.SetHeight(24 * ty);
    bar.SetAutoRedraw(true);
    int32_t top = 0;
    DrawRecordBar(bar, static_cast<int32_t>(std::lround(bar.Height())),
                  static_cast<int32_t>(std::lround(bar.Width())),
                  static_cast<int32_t>(ui::RGB(255, 100, 100)), GetText(1160, 1), QString(),
                  static_cast<int32_t>(std::lround(-18 * tx)), QString(), -1, top);
}

// Reads the texts afresh on each call, so calling it again after a change of language is enough to
// renew the captions. It touches captions only, never visibility. Both mnuIm2 and mnuEx2 are
// dereferenced here and have to be set before the call.
void ApplyMainFormTexts()
{
    MainForm& w = MainWindow();
    const auto t = [](int g, int i) { return GetText(g, i); };
    const QString dots = QStringLiteral("...");
    for (int i = 0; i <= 2; ++i)
        w.RootChartLab(i).SetCaption(t(3455, i));
    w.RootChartButt(0).SetCaption(t(3455, 3));
    // The control indexes and text items are shifted against each other. For i = 2, text 3650/2
    // goes to mnuDesigner2(2) and mnuEx2(4), and text 3700/3 to mnuDesigner3(2) and, behind the
    // word 3703/0, to mnuIm2(5). The lower entries of mnuEx2 and mnuIm2 get their captions from
    // the table below.
    for (int i = 0; i <= 4; ++i) {
        w.mnuDesigner2(i).SetCaption(t(3650, i) + dots);
        (*w.mnuEx2)(i + 2).SetCaption(t(3650, i) + dots);
        w.mnuDesigner3(i).SetCaption(t(3700, i + 1) + dots);
        // The import menu has one entry fewer than the others in this loop: it fills mnuIm2(3) to
        // mnuIm2(6), and text 3700/5 goes to mnuDesigner3(4) alone.
        if (i <= 3)
            (*w.mnuIm2)(i + 3).SetCaption(t(3703, 0) + QLatin1Char(' ') + t(3700, i + 1) + dots);
    }
    w.ccErrButt(0).SetCaption(t(1163, 0));
    w.ccErrButt(1).SetCaption(t(1163, 1));
    w.RefreshRepButt(0).SetCaption(t(3040, 0));
    w.RecRefreshLab.SetCaption(t(3041, 0));

    // One row of the caption table: the menu, the group and item that GetText looks up, and
    // whether "..." follows the text. The pointer leads into the form, so rows are built on each
    // call and not kept.
    struct Caption {
        ui::Menu* menu;
        int group, item;
        bool dots;
    };
    // Hidden entries have rows as well, such as mnuFile2(3), so that their captions are right if
    // they are shown later. Two menus may share a text: 20/8 serves both mnuFile2(3) and
    // mnuQuit(1). An array index named here has to exist in the form.
    const Caption captions[] = {
        {&w.mnuFile, 20, 0, false},
        {&w.mnuFile2(0), 20, 4, false},
        {&w.mnuFile2(1), 20, 2, true},
        {&w.mnuFile2(2), 1852, 0, false},
        {&w.mnuFile2(3), 20, 8, false},
        {&w.mnuFile2(4), 1850, 0, false},
        {&w.mnuFile2(6), 20, 5, false},
        {&w.mnuImEx(0), 330, 0, false},
        {&w.mnuImEx(1), 330, 4, false},
        {&(*w.mnuIm2)(0), 335, 0, false},
        {&(*w.mnuIm2)(1), 330, 1, false},
        {&(*w.mnuEx2)(0), 330, 2, false},
        {&w.mnuPrint, 20, 7, false},
        {&w.mnuUpdate, 2857, 1, false},
        {&w.mnuDBOpt(1), 2560, 1, false},
        {&w.mnuDBOpt(2), 2120, 1, false},
        {&w.mnuQuit(0), 20, 9, false},
        {&w.mnuQuit(1), 20, 8, false},
        {&w.mnuQuit(3), 20, 1, false},
        {&w.mnuMod, 22, 0, false},
        {&w.mnuDesigner(0), 22, 1, false},
        {&w.mnuDesigner(1), 1403, 0, false},
        {&w.mnuDesigner(2), 2350, 0, false},
        {&w.mnuDesigner(4), 1510, 0, false},
        {&w.mnuDesigner(5), 1750, 3, false},
        {&w.mnuDesigner(6), 2050, 1, false},
        {&w.mnuDesigner(7), 2170, 1, false},
        {&w.mnuDesigner(9), 24, 0, false},
        {&w.mnuDesigner(10), 24, 2, false},
        {&w.mnuDesigner(11), 24, 1, false},
        {&w.mnuAdd, 80, 0, false},
        {&w.mnuAddFolder(0), 60, 5, false},
        {&w.mnuAddFolder(1), 61, 0, false},
        {&w.mnuSpecFolder(0), 3155, 1, false},
        {&w.mnuSpecFolder(1), 3155, 2, false},
        {&w.mnuSpecFolder(2), 3155, 3, false},
        {&w.mnuSpecFolder(3), 3155, 4, false},
        {&w.mnuRecord, 220, 0, false},
        {&w.mnuMainField, 220, 2, false},
        {&w.mnuAddFiles, 1100, 0, false},
        {&w.mnuAtts, 1100, 2, false},
        {&w.mnuAttMan, 1110, 0, true},
        {&w.mnuAddLink, 1182, 0, false},
        {&w.mnuRecLinks, 1180, 1, false},
        {&w.mnuRecLinkDel, 1182, 1, false},
        {&w.mnuRecOp(6), 63, 5, false},
        {&w.mnuFolder, 220, 3, false},
        {&w.mnuListView1, 1058, 0, false},
        {&w.mnuTS_Conf(1), 1059, 3, false},
        {&w.mnuTS_Conf(3), 1059, 1, false},
        {&w.mnuTS_Conf(4), 1059, 2, false},
        {&w.mnuFolderLayout, 2955, 0, false},
        {&w.mnuFolderLayout2(4), 2821, 1, false},
        {&w.mnuFolderLayout2(5), 2821, 2, false},
        {&w.mnuSort, 490, 0, false},
        {&w.mnuFind, 450, 0, false},
        {&w.mnuSubRoot(1), 493, 0, false},
        {&w.mnuSubRootSort(0), 491, 0, false},
        {&w.mnuSubRootSort(1), 491, 1, false},
        {&w.mnuRootAct(1), 25, 0, false},
        {&w.mnuRootAct(2), 26, 0, false},
        {&w.mnuRootAct(4), 25, 4, false},
        {&w.mnuRootAct(6), 3950, 1, false},
        {&w.mnuRootAct(7), 62, 1, false},
        {&w.mnuRootAct(8), 25, 3, false},
        {&w.mnuREp, 1200, 0, false},
        {&w.mnuRepM(1), 1200, 1, false},
        {&w.mnuRepM(2), 1200, 3, false},
        {&w.mnuRepM(4), 1200, 2, false},
        {&w.mnuPicChange, 180, 1, false},
        {&w.mnuPicFullsize, 180, 2, false},
        {&w.mnuPicEdit, 180, 3, false},
        {&w.mnuPicJPG, 180, 4, false},
        {&w.mnuPicDelete, 181, 0, false},
        {&w.mnuPicScan, 181, 1, false},
        {&w.mnuPicClip, 181, 2, false},
        {&w.mnuPicClipTo, 181, 3, false},
        {&w.mnuCombo(0), 207, 4, false},
        {&w.mnuCombo(1), 207, 5, false},
        {&w.mnuCombo(3), 1455, 1, false},
        {&w.mnuCombo(10), 1455, 4, false},
        {&w.mnuMrMove, 1455, 2, false},
        {&w.mnuView, 301, 0, false},
        {&w.mnuView2(0), 302, 0, false},
        {&w.mnuView2(1), 302, 1, false},
        {&w.mnuView2(2), 302, 2, false},
        {&w.mnuView2(3), 300, 5, false},
        {&w.mnuView2(4), 300, 4, false},
        {&w.mnuView2(6), 1063, 0, false},
        {&w.mnuViewAdv(1), 305, 0, false},
        {&w.mnuCharSet, 327, 1, false},
        {&w.mnuHelp, 55, 0, false},
        {&w.mnuHelp2(0), 55, 1, false},
        {&w.mnuHelp2(1), 2900, 2, true},
        {&w.mnuHelp2(4), 57, 1, false},
        {&w.mnuHelp2(5), 57, 0, false},
        {&w.mnuHelp2(8), 55, 2, false},
    };
    // The row of mnuAttMan, for example, gives text 1110/0 followed by the three dots.
    for (const Caption& c : captions)
        c.menu->SetCaption(t(c.group, c.item) + (c.dots ? dots : QString()));
    // These captions join two texts, which a table row cannot hold: entry 1 reads text 2821/0, a
    // colon, then text 2823/1.
    for (int i = 0; i <= 2; ++i)
        w.mnuFolderLayout2(i).SetCaption(t(2821, 0) + QStringLiteral(": ") + t(2823, i));
}
