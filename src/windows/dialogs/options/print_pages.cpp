/*
 * Places the controls of the three print pages, sets their captions and connects their handlers,
 * which write choices into f.RSPars as text at once. LayOutPrintPages has to run before a control
 * can react; LoadRecordSetPrintPages then brings enabled states in line with the values already
 * put in. The group and sort boxes only switch other controls on or off, and their own state
 * reaches no key here. Printer work goes through two functions held by PrintPages, and either may
 * be empty.
 */
#include "windows/dialogs/options/print_pages.h"

#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/page_frames.h"
#include "windows/dialogs/sort_form.h"
#include "engine/users/help_access.h"
#include "grids/table_styles.h"
#include "platform/vb/vb_number.h"
#include "startup/dialog_results.h"
#include "startup/event_report.h"
#include "startup/measure_units.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// A state other than vbChecked, a greyed box included, is stored as "0".
QString CheckText(const ui::CheckBox& c)
{
    return c.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0");
}

int32_t FormIdOf(const QString& pars)
{
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined: a formid of 3000000000 comes out as 2000000000.
    return static_cast<int32_t>(std::clamp(ValD(GetPar(pars, QStringLiteral("formid"))), -2e9, 2e9));
}

// Clearing the box leaves group_by in RSPars as it is; only the list and the break box are
// disabled, so the earlier grouping is still there when it is ticked again.
void RSGroupCheckClick(OptionsForm& f)
{
    PrintPages& p = f.Print();
    const bool on = p.RSGroupCheck.Value() >= 1;
    p.prnGroupCombo.SetEnabled(on);
    p.RSGroupBreakCheck.SetEnabled(on);
}

void RSSortCheckClick(OptionsForm& f)
{
    f.Print().RSSortButt.SetEnabled(f.Print().RSSortCheck.Value() >= 1);
}

void PrnGroupComboClick(OptionsForm& f)
{
    // With RSLoading at -1 a selection changes nothing, so the list can be set from the stored
    // style without altering group_by or sort.
    if (f.RSLoading == -1)
        return;
    PrintPages& p = f.Print();
    const int at = p.prnGroupCombo.ListIndex();
    if (at < 0)
        return;
    // The previous grouping has to be read before the next line overwrites it:
    // SyncSortWithGrouping takes the old value as an argument and gets the new one through RSPars.
    const int32_t old = static_cast<int32_t>(GetParLong(f.RSPars, QStringLiteral("group_by")));
    SetPar(f.RSPars, QStringLiteral("group_by"), QString::number(p.prnGroupCombo.ItemData(at)));
    p.RSSortButt.SetCaption(SyncSortWithGrouping(f.RSPars, old, QStringLiteral("group_by"),
                                                 QStringLiteral("sort"), FormIdOf(f.RSPars)));
    p.RSSortCheck.SetValue(ui::vbChecked);
}

void RSSortButtClick(OptionsForm& f)
{
    const QString chosen =
        ShowSortChooser(GetPar(f.RSPars, QStringLiteral("sort")), FormIdOf(f.RSPars), false);
    // The result is known only after the chooser closes; "1" leaves both the stored sort and the
    // button's caption as they were.
    if (DialogResults().DialogResult == QLatin1String("1"))
        return;
    SetPar(f.RSPars, QStringLiteral("sort"), chosen);
    f.Print().RSSortButt.SetCaption(DescribeParamValue(130, chosen));
}

void StoreCheck(OptionsForm& f, const ui::CheckBox& box, const char* key)
{
    SetPar(f.RSPars, QLatin1String(key), CheckText(box));
}

void OneRecPageCheckClick(OptionsForm& f)
{
    PrintPages& p = f.Print();
    StoreCheck(f, p.OneRecPageCheck, "one_rec_per_page");
    const bool cleared = p.OneRecPageCheck.Value() == ui::vbUnchecked;
    p.ColOpt0.SetEnabled(cleared);
    p.ColOpt1.SetEnabled(cleared);
    p.RSColCombo.SetEnabled(cleared);
    // Unticking the box opens the column choice again and starts it at the first entry. col_n is
    // written here as well, so the key does not depend on SetListIndex raising Click.
    if (cleared) {
        p.RSColCombo.SetListIndex(0);
        SetPar(f.RSPars, QStringLiteral("col_n"), QStringLiteral("0"));
    }
}

void RSColComboClick(OptionsForm& f)
{
    // The entry's position is the stored value: the four entries give "0" to "3", and -1, no
    // selection, leaves col_n alone.
    const int at = f.Print().RSColCombo.ListIndex();
    if (at >= 0)
        SetPar(f.RSPars, QStringLiteral("col_n"), QString::number(at));
}

void ColOptClick(OptionsForm& f, int k)
{
    // Only a button that is now selected writes, so an event from the one being switched off
    // cannot overwrite col_order.
    if ((k == 0 ? f.Print().ColOpt0 : f.Print().ColOpt1).Value())
        SetPar(f.RSPars, QStringLiteral("col_order"), QString::number(k));
}

// Typed margins are limited to 0..100 units; the opener turns them into twips after OK.
void MarTextChange(OptionsForm& f, int i)
{
    ui::TextBox& box = f.Print().marText(i);
    // The filter runs before the text is read, so the key, margin0 to margin3, gets the number
    // left in the box after filtering.
    FilterNumberKey(box, false, 0, 100);
    SetPar(f.RSPars, QStringLiteral("margin") + QString::number(i), vb::CStr(ValD(box.Text())));
}

void PrnInfoButtClick(OptionsForm& f)
{
    PrintPages& p = f.Print();
    // Without ReadPrinter the default facts apply, whose Present is false, so the box shows the
    // no-printer text.
    const PrinterFacts facts = p.ReadPrinter ? p.ReadPrinter(f.RSPars) : PrinterFacts();
    p.prnInfoText.SetText(PrinterInfoText(facts));
}

void PrinterButtClick(OptionsForm& f)
{
    PrintPages& p = f.Print();
    if (!p.ChoosePrinter) {
        ReportEvent(QStringLiteral("The printer set-up is not available here"), QStringLiteral("warning"));
        return;
    }
    // The answer is not looked at: the information is read again after a cancel too, then from the
    // unchanged settings.
    p.ChoosePrinter(f.RSPars);
    PrnInfoButtClick(f);
}

}  // namespace

// Each frame is declared in the class before its controls, and members are built in that order, so
// a parent exists before its address is handed to a child. The number is the control's index
// within its name: RSLab 0 and 2 sit on different frames.
PrintPages::PrintPages(OptionsForm& form)
    : RSFrame1(&form, L("RSFrame1")), RSSep0(&RSFrame1, L("RSSep"), 0), RSSep1(&RSFrame1, L("RSSep"), 1),
      RSLab0(&RSFrame1, L("RSLab"), 0), RSText(&RSFrame1, L("RSText")),
      RSGroupCheck(&RSFrame1, L("RSGroupCheck")), RSGroupBreakCheck(&RSFrame1, L("RSGroupBreakCheck")),
      RSSortCheck(&RSFrame1, L("RSSortCheck")), RSDefCheck(&RSFrame1, L("RSDefCheck")),
      RSSysCheck(&RSFrame1, L("RSSysCheck")), prnGroupCombo(&RSFrame1, L("prnGroupCombo")),
      RSSortButt(&RSFrame1, L("RSSortButt")), RSFrame3(&form, L("RSFrame3")),
      TitleCheck(&RSFrame3, L("TitleCheck")), OneRecPageCheck(&RSFrame3, L("OneRecPageCheck")),
      RSLab2(&RSFrame3, L("RSLab"), 2), RSColCombo(&RSFrame3, L("RSColCombo")),
      RSColHelp(&RSFrame3, L("RSColHelp")), ColOpt0(&RSFrame3, L("ColOpt"), 0),
      ColOpt1(&RSFrame3, L("ColOpt"), 1), RSFrame2(&form, L("RSFrame2")), prnSep0(&RSFrame2, L("prnSep"), 0),
      prnSep1(&RSFrame2, L("prnSep"), 1), prnSep2(&RSFrame2, L("prnSep"), 2),
      marText0(&RSFrame2, L("marText"), 0), marText1(&RSFrame2, L("marText"), 1),
      marText2(&RSFrame2, L("marText"), 2), marText3(&RSFrame2, L("marText"), 3),
      marLab0(&RSFrame2, L("marLab"), 0), marLab1(&RSFrame2, L("marLab"), 1),
      marLab2(&RSFrame2, L("marLab"), 2), marLab3(&RSFrame2, L("marLab"), 3),
      PrinterButt(&RSFrame2, L("PrinterButt")), prnInfoButt(&RSFrame2, L("prnInfoButt")),
      prnInfoText(&RSFrame2, L("prnInfoText"))
{}

ui::TextBox& PrintPages::marText(int i)
{
    ui::TextBox* boxes[] = {&marText0, &marText1, &marText2, &marText3};
    return *boxes[std::clamp(i, 0, 3)];
}

ui::Label& PrintPages::marLab(int i)
{
    ui::Label* labels[] = {&marLab0, &marLab1, &marLab2, &marLab3};
    return *labels[std::clamp(i, 0, 3)];
}

QString PrinterInfoText(const PrinterFacts& facts)
{
    if (!facts.Present)
        return GetText(1567, 1);
    const QString crlf = QStringLiteral("\r\n");
    return GetText(1564, 0) + QStringLiteral(": ") + facts.DeviceName + crlf + GetText(1564, 1) +
           QStringLiteral(": ") + QString::number(facts.Quality) + QStringLiteral("dpi") + crlf + crlf +
           GetText(1564, 2) + QStringLiteral(": ") + TwipsToUnitText(facts.PageWidth, true) + crlf +
           GetText(1564, 3) + QStringLiteral(": ") + TwipsToUnitText(facts.PageHeight, true) + crlf;
}

void LayOutPrintPages(OptionsForm& f, double left, double top, double width, double height)
{
    PrintPages& p = f.Print();
    for (ui::PictureBox* frame : PrintFrames(f))
        PlacePageFrame(*frame, left, top, width, height);

    // The name, grouping and sorting.
    p.RSLab0.Move(120, 150, 1200, 255);
    p.RSLab0.SetCaption(GetText(1552, 1));
    p.RSText.Move(1380, 105, 5040, 315);
    p.RSSep0.Move(120, 480, 6300, 315);
    PageHeading(p.RSSep0, GetText(1559, 2));
    p.RSGroupCheck.Move(240, 885, 2400, 255);
    ApplyControlColors(p.RSGroupCheck, GetText(1559, 0));
    p.prnGroupCombo.Move(2700, 840, 3720, 315);
    p.prnGroupCombo.SetStyle(2);
    p.RSGroupBreakCheck.Move(2700, 1215, 3720, 255);
    ApplyControlColors(p.RSGroupBreakCheck, GetText(1559, 4));
    p.RSSortCheck.Move(240, 1620, 2400, 255);
    ApplyControlColors(p.RSSortCheck, GetText(1559, 1));
    p.RSSortButt.Move(2700, 1560, 3720, 375);
    p.RSSep1.Move(120, 2040, 6300, 315);
    PageHeading(p.RSSep1, GetText(1559, 3));
    p.RSDefCheck.Move(240, 2430, 6180, 255);
    p.RSSysCheck.Move(240, 2730, 6180, 255);

    // Title page, one record per page and columns.
    p.TitleCheck.Move(240, 150, 6180, 255);
    ApplyControlColors(p.TitleCheck, GetText(1556, 0));
    p.OneRecPageCheck.Move(240, 510, 6180, 255);
    ApplyControlColors(p.OneRecPageCheck, GetText(1556, 1));
    p.RSLab2.Move(240, 1020, 1500, 255);
    p.RSLab2.SetCaption(GetText(1568, 0));
    p.RSColCombo.Move(1800, 975, 2400, 315);
    p.RSColCombo.SetStyle(2);
    // AddItem appends, so a second layout of the same form would give eight entries, and positions
    // 4 to 7 could reach col_n.
    for (int i = 1; i <= 4; ++i)
        p.RSColCombo.AddItem(GetText(1568, static_cast<int16_t>(i)));
    p.RSColHelp.Move(4320, 960, 375, 345);
    p.RSColHelp.SetCaption(QStringLiteral("?"));
    p.ColOpt0.Move(1800, 1470, 4600, 255);
    ApplyControlColors(p.ColOpt0, GetText(1569, 0));
    p.ColOpt1.Move(1800, 1800, 4600, 255);
    ApplyControlColors(p.ColOpt1, GetText(1569, 1));

    // Margins and printer.
    p.prnSep1.Move(120, 60, 3000, 315);
    PageHeading(p.prnSep1, GetText(1562, 0));
    // Rows are 480 apart, with the box 45 above its label: for i = 3 the label is at 1920 and the
    // box at 1875.
    for (int i = 0; i < 4; ++i) {
        p.marLab(i).Move(240, 480 + i * 480, 2100, 255);
        p.marText(i).Move(2340, 435 + i * 480, 780, 315);
    }
    p.prnSep0.Move(3300, 60, 3120, 315);
    PageHeading(p.prnSep0, GetText(1563, 0));
    p.PrinterButt.Move(3420, 435, 2900, 375);
    p.PrinterButt.SetCaption(GetText(1560, 1));
    p.prnSep2.Move(3300, 930, 3120, 315);
    PageHeading(p.prnSep2, GetText(1563, 2));
    p.prnInfoButt.Move(3420, 1305, 2900, 375);
    p.prnInfoButt.SetCaption(GetText(1560, 0));
    p.prnInfoText.SetMultiLine(true);
    p.prnInfoText.SetLocked(true);
    p.prnInfoText.Move(3420, 1770, 2900, 1230);

    // Except for the help button's, the handlers hold f by reference, so the form has to outlive
    // them.
    p.RSGroupCheck.Click = [&f] { RSGroupCheckClick(f); };
    p.prnGroupCombo.Click = [&f] { PrnGroupComboClick(f); };
    p.RSSortCheck.Click = [&f] { RSSortCheckClick(f); };
    p.RSSortButt.Click = [&f] { RSSortButtClick(f); };
    p.RSDefCheck.Click = [&f] { StoreCheck(f, f.Print().RSDefCheck, "use_by_default"); };
    p.RSSysCheck.Click = [&f] { StoreCheck(f, f.Print().RSSysCheck, "is_system"); };
    p.TitleCheck.Click = [&f] { StoreCheck(f, f.Print().TitleCheck, "title_as_front"); };
    p.OneRecPageCheck.Click = [&f] { OneRecPageCheckClick(f); };
    p.RSColCombo.Click = [&f] { RSColComboClick(f); };
    p.ColOpt0.Click = [&f] { ColOptClick(f, 0); };
    p.ColOpt1.Click = [&f] { ColOptClick(f, 1); };
    p.RSColHelp.Click = [] { ShowHelp(QStringLiteral("print_columns.htm")); };
    for (int i = 0; i < 4; ++i)
        p.marText(i).Change = [&f, i] { MarTextChange(f, i); };
    p.PrinterButt.Click = [&f] { PrinterButtClick(f); };
    p.prnInfoButt.Click = [&f] { PrnInfoButtClick(f); };
}

ui::PictureBox* PrintPageOfKey(OptionsForm& f, const QString& key)
{
    // Keys and frames are matched by position, so the key order here must follow PrintFrames:
    // "rs_lay" is second and so finds RSFrame3.
    return FrameWithKey(std::array<const char*, 3>{"rs_gen", "rs_lay", "rs_prn"}, PrintFrames(f), key);
}

std::array<ui::PictureBox*, 3> PrintFrames(OptionsForm& f)
{
    PrintPages& p = f.Print();
    return {&p.RSFrame1, &p.RSFrame3, &p.RSFrame2};
}

bool LoadRecordSetPrintPages(OptionsForm& f)
{
    // The opener filled the pages; only the switches' enabled states follow them here.
    RSGroupCheckClick(f);
    RSSortCheckClick(f);
    PrintPages& p = f.Print();
    // Repeated here instead of calling OneRecPageCheckClick, which would reset the column list and
    // write "0" over the style's stored col_n whenever the box is cleared.
    const bool cleared = p.OneRecPageCheck.Value() == ui::vbUnchecked;
    p.ColOpt0.SetEnabled(cleared);
    p.ColOpt1.SetEnabled(cleared);
    p.RSColCombo.SetEnabled(cleared);
    return true;
}
