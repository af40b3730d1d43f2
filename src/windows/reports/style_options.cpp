// A report style's options: the name and column count in the strip above the page, and the
// rest through the properties dialog's report-style mode.
#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/print_pages.h"
#include "windows/common/control_look.h"
#include "windows/reports/printer_setup.h"
#include "platform/print/printer.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "startup/measure_units.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

// Holds the replacement for the properties dialog; while it is empty, ShowRSOptions shows the real
// one. Being a local static, it exists from the first call on, whatever the order in which files
// are initialised.
StyleOptionsShower& Shower()
{
    static StyleOptionsShower shower;
    return shower;
}

// The printer the style's settings describe, set up on a printer object of its own.
PrinterFacts ReadStylePrinter(const QString& pars)
{
    PrinterFacts facts;
    if (!CheckPrinter())
        return facts;
    draw::Printer printer;
    ApplyPrinterSettingsTo(printer, pars);
    // Set only once a printer has been read; without one the caller gets the default facts and
    // must not rely on the page size.
    facts.Present = true;
    facts.DeviceName = printer.DeviceName();
    facts.Quality = printer.PrintQuality();
    facts.PageWidth = printer.Width();
    facts.PageHeight = printer.Height();
    return facts;
}

// The report-style mode of the properties dialog: filled from the opener's values, shown, and
// read back after a confirmed close.
void ShowInPropertiesDialog(StyleOptionsDialog& d)
{
    OptionsForm* f = NewOptionsForm();
    PrintPages& p = f->Print();
    f->SetCaption(d.Caption);
    p.RSText.SetText(d.RSText);
    f->RSPars = d.Pars;
    p.prnInfoText.SetText(QString());
    // Marks the time in which the group list is filled. It is back at 0 before the other controls
    // are set, so their handlers may still write to RSPars; that is why RSPars is assigned a
    // second time below.
    f->RSLoading = -1;
    p.prnGroupCombo.Clear();
    for (size_t i = 0; i < d.GroupIDs.size(); ++i) {
        p.prnGroupCombo.AddItem(d.GroupCaptions.value(int(i)));
        // The ID goes to the position where the item was really placed. The list must still keep
        // the order of GroupIDs, because its index is read back as a position in that vector.
        p.prnGroupCombo.SetItemData(p.prnGroupCombo.NewIndex(), d.GroupIDs[i]);
    }
    p.prnGroupCombo.SetListIndex(
        d.GroupIndex >= 0 && d.GroupIndex < p.prnGroupCombo.ListCount() ? d.GroupIndex : -1);
    f->RSLoading = 0;
    for (int i = 0; i < 4; ++i) {
        p.marText(i).SetText(d.marText[size_t(i)]);
        p.marLab(i).SetCaption(d.marLab[size_t(i)]);
    }
    auto check = [](ui::CheckBox& box, int value) {
        box.SetValue(value != 0 ? ui::vbChecked : ui::vbUnchecked);
    };
    ApplyControlColors(p.RSDefCheck, d.RSDefCaption);
    check(p.RSDefCheck, d.RSDefCheck);
    ApplyControlColors(p.RSSysCheck, d.RSSysCaption);
    check(p.RSSysCheck, d.RSSysCheck);
    check(p.TitleCheck, d.TitleCheck);
    check(p.OneRecPageCheck, d.OneRecPageCheck);
    p.RSColCombo.SetListIndex(d.ColIndex >= 0 && d.ColIndex < p.RSColCombo.ListCount() ? d.ColIndex : -1);
    (d.ColOpt == 1 ? p.ColOpt1 : p.ColOpt0).SetValue(true);
    p.RSSortButt.SetCaption(d.RSSortCaption);
    check(p.RSSortCheck, d.RSSortCheck);
    check(p.RSGroupCheck, d.RSGroupCheck);
    check(p.RSGroupBreakCheck, d.RSGroupBreakCheck);
    // What the handlers wrote while the pages were filled is not the user's: the settings
    // start as the style holds them.
    f->RSPars = d.Pars;
    p.ChoosePrinter = [](QString& pars) { return ShowPrintDialog(pars) != 0; };
    p.ReadPrinter = ReadStylePrinter;
    f->StartPage = int16_t(d.StartTab);
    ShowOptionsDialog(*f, 3);
    d.Cancelled = OptionsCancelled(*f);
    // After a cancel the caller's values stay untouched. The default, system, title, one-record
    // and column settings are not read from their controls: they come back only inside RSPars.
    if (!d.Cancelled) {
        d.RSText = p.RSText.Text();
        d.Pars = f->RSPars;
        for (int i = 0; i < 4; ++i)
            d.marText[size_t(i)] = p.marText(i).Text();
        d.RSSortCheck = p.RSSortCheck.Value() == ui::vbChecked ? 1 : 0;
        d.RSGroupCheck = p.RSGroupCheck.Value() == ui::vbChecked ? 1 : 0;
        d.RSGroupBreakCheck = p.RSGroupBreakCheck.Value() == ui::vbChecked ? 1 : 0;
        d.GroupIndex = p.prnGroupCombo.ListIndex();
    }
    // The callbacks are dropped and the controls read before the form is released; p refers to a
    // part of that form and must not be used afterwards.
    p.ChoosePrinter = nullptr;
    p.ReadPrinter = nullptr;
    ReleaseOptionsForm(f);
}

int Flag(const QString& pars, const char* key)
{
    return GetParLong(pars, QLatin1String(key)) != 0 ? 1 : 0;
}

// When grouping is switched on again, the record area may still hold the header that the last
// switch built: the field element that begins above the first group line. Only its field changes then;
// building again would move every element down once more and add another header.
bool ReuseGroupHeader(ReportStyle& style, int32_t groupField)
{
    // Without a group line no header was built before, so the caller has to build one.
    if (GetPar(style.Pars, QStringLiteral("group_line0")).isEmpty())
        return false;
    const std::optional<int32_t> a = FindAreaIndex(style.AreaIDs[kRecordArea]);
    if (!a)
        return false;
    // This changes the area in the table, not the working copy in CurArea. The caller therefore
    // stores CurArea first and reads it again afterwards.
    ReportArea& area = ReportTables().Areas[size_t(*a)];
    const double line = ValD(GetPar(style.Pars, QStringLiteral("group_line0")));
    for (int i = 0; i < UsedElements(area); ++i) {
        ReportElement& e = area.Elements[size_t(i)];
        // Only the first field element above the line is changed. With the line at 600, a field at
        // 0 is taken and one at 600 or 700 is left, as it belongs to the records.
        if (e.Kind == kReportField && e.Top < line) {
            SetPar(e.Pars, QStringLiteral("field"), QString::number(groupField));
            return true;
        }
    }
    return false;
}

}  // namespace

void SetStyleOptionsShower(StyleOptionsShower shower)
{
    Shower() = std::move(shower);
}
void ResetStyleOptionsShower()
{
    Shower() = nullptr;
}
ZYM_REGISTER_RESET(kResetWindows, ResetStyleOptionsShower)

void AreaForm::SetRepOpts()
{
    ReportStyle* style = CurStyle();
    if (!style)
        return;
    // The strip shows what the style holds; showing it writes nothing and redraws nothing.
    const int32_t columns = GetParLong(style->Pars, QStringLiteral("col_n"));
    m_settingOptions = true;
    // The list index is the stored number itself: a col_n of 2 selects index 2. A value outside
    // the list selects nothing instead of a wrong entry.
    RSColCombo.SetListIndex(columns >= 0 && columns < RSColCombo.ListCount() ? columns : -1);
    m_settingOptions = false;
    RepNameText.SetText(style->Name);
}

void AreaForm::RSColCombo_Click()
{
    ReportStyle* style = CurStyle();
    // The flag stops SetRepOpts, which selects an entry only to show it, from writing that entry
    // back and redrawing the page.
    if (m_settingOptions || !style || RSColCombo.ListIndex() < 0)
        return;
    SetPar(style->Pars, QStringLiteral("col_n"), QString::number(RSColCombo.ListIndex()));
    SetPageFrame();
    RedrawPage();
}

// Fills a plain structure from the style, has it edited by the installed shower or the properties
// dialog, and writes it back only when confirmed. The page argument chooses the tab shown first.
void AreaForm::ShowRSOptions(int page)
{
    if (!CurStyle())
        return;
    const int32_t styleIndex = CurRSIndex;
    // Looks the style up anew at each use, because a reference kept across the dialog or the
    // building of group elements could dangle if the table grew.
    auto style = [styleIndex]() -> ReportStyle& { return ReportTables().Styles[size_t(styleIndex)]; };
    const QString pars = style().Pars;
    const int32_t formID = GetParLong(pars, QStringLiteral("formid"));
    const int32_t formIndex = GetFormIndex(formID);
    const ModelState& m = Model();
    const QString formName =
        formIndex >= 0 && formIndex < m.DatabaseNow.FormCount ? m.Forms[formIndex].Name : QString();

    StyleOptionsDialog d;
    d.Caption = ReplaceStar(GetText(1550, 1), style().Name);
    d.RSText = style().Name;
    d.Pars = pars;
    d.Filling = true;
    // The clamp comes before the rounding so that a huge number in the settings cannot overflow 32
    // bits: 3000000000 becomes 2000000000.
    const int32_t groupBy =
        int32_t(std::lround(std::clamp(ValD(GetPar(pars, QStringLiteral("group_by"))), -2e9, 2e9)));
    // The fields offered for grouping are those of the record type of the area on screen. GroupIDs
    // and GroupCaptions grow together, so one index serves both.
    if (const int32_t f = GetFormIndex(CurArea.FormID); f >= 0 && f < m.DatabaseNow.FormCount) {
        const FormDef& form = m.Forms[f];
        for (int e = 0; e < form.ElementCount && e < int(form.Elements.size()); ++e) {
            d.GroupIDs.push_back(form.Elements[size_t(e)].ID);
            d.GroupCaptions << form.Elements[size_t(e)].Name;
            if (form.Elements[size_t(e)].ID == groupBy)
                d.GroupIndex = int(d.GroupIDs.size()) - 1;
        }
    }
    // When group_by matches no field, the first one is preselected, so that ticking the grouping
    // box has a field to work with.
    if (d.GroupIndex < 0 && !d.GroupIDs.empty())
        d.GroupIndex = 0;
    d.Filling = false;
    for (int i = 0; i < 4; ++i) {
        const QString key = QStringLiteral("margin") + QString::number(i);
        // Margins are stored in twips but edited in the user's unit; the confirmed text is
        // converted back below.
        d.marText[size_t(i)] = TwipsToUnitText(ValD(GetPar(pars, key)), false);
        d.marLab[size_t(i)] =
            GetText(1562, int16_t(i + 1)) + QStringLiteral(" (") + GetUnitName() + QLatin1Char(')');
    }
    d.RSDefCaption = ReplaceStar(GetText(1552, 2), formName);
    d.RSDefCheck = Flag(pars, "use_by_default");
    d.RSSysCaption = ReplaceStar(GetText(1552, 3), formName);
    d.RSSysCheck = Flag(pars, "is_system");
    d.TitleCheck = Flag(pars, "title_as_front");
    d.OneRecPageCheck = Flag(pars, "one_rec_per_page");
    d.ColIndex = ClampedInt32(ValD(GetPar(pars, QStringLiteral("col_n"))));
    d.ColOpt = ClampedInt32(ValD(GetPar(pars, QStringLiteral("col_order"))));
    d.RSSortCaption = DescribeParamValue(130, GetPar(pars, QStringLiteral("sort")));
    d.RSSortCheck = Flag(pars, "sort_on");
    d.RSGroupCheck = groupBy > 0 ? 1 : 0;
    d.RSGroupBreakCheck = Flag(pars, "each_group_on_new_page");
    d.StartTab = page;
    if (Shower())
        Shower()(d);
    else
        ShowInPropertiesDialog(d);

    if (!d.Cancelled && CurStyle()) {
        style().Name = d.RSText;
        if (ui::TreeNode* node = TmpList.Node(QStringLiteral("temp") + QString::number(style().ID)))
            node->SetText(d.RSText);
        QString p = d.Pars;
        // The margins in d.Pars are still the old ones, since the edited texts come back
        // separately, so they are replaced here.
        for (int i = 0; i < 4; ++i)
            SetPar(p, QStringLiteral("margin") + QString::number(i),
                   vb::CStr(UnitsToTwips(ValD(d.marText[size_t(i)]))));
        ReportTablesState& rt = ReportTables();
        // A record type has at most one default style: making this one the default clears the
        // setting in the others with the same formid.
        if (GetPar(p, QStringLiteral("use_by_default")) == QLatin1String("1")) {
            const QString form = GetPar(p, QStringLiteral("formid"));
            for (int32_t s = 0; s < rt.StyleCount && s < int32_t(rt.Styles.size()); ++s)
                if (s != styleIndex && GetPar(rt.Styles[size_t(s)].Pars, QStringLiteral("formid")) == form)
                    SetPar(rt.Styles[size_t(s)].Pars, QStringLiteral("use_by_default"), QStringLiteral("0"));
        }
        SetPar(p, QStringLiteral("sort_on"), QString::number(d.RSSortCheck));
        SetPar(p, QStringLiteral("each_group_on_new_page"), QString::number(d.RSGroupBreakCheck));
        const int32_t chosen =
            d.GroupIndex >= 0 && d.GroupIndex < int(d.GroupIDs.size()) ? d.GroupIDs[size_t(d.GroupIndex)] : 0;
        // An unticked box stores 0, which means no grouping, whatever field the list still shows.
        const int32_t newGroup = d.RSGroupCheck != 0 ? chosen : 0;
        SetPar(p, QStringLiteral("group_by"), QString::number(newGroup));
        // The settings must be in the table before the grouping step, which works on the stored
        // style: ReuseGroupHeader reads group_line0 from it.
        style().Pars = p;
        // Elements are touched only when grouping goes from off to on. Going from field 3 to field
        // 5 changes group_by alone.
        if (newGroup > 0 && groupBy <= 0) {
            // Both ways of making the header work on the table's area, so the unsaved edits have
            // to be there first.
            StoreCurArea();
            if (!ReuseGroupHeader(style(), newGroup)) {
                int32_t field = 0, width = -1;
                BuildGroupElements(styleIndex, field, width);
            }
            const int32_t recordArea = style().AreaIDs[kRecordArea];
            const std::optional<int32_t> a = FindAreaIndex(recordArea);
            // LoadArea begins by storing CurArea. If the record area is the one on screen, the
            // outdated copy would overwrite the header just made, so it is read again first.
            if (a && *a == CurAreaIndex)
                CurArea = rt.Areas[size_t(*a)];
            LoadArea(recordArea, false);
            FitVariableSize(0);
            RedrawPage();
        }
    }
    UnloadOptionsForm();
    // This part runs after a cancel too. After a confirmed change it brings the page frame, the
    // page and the strip in line with the new margins, columns and name.
    SetPageFrame();
    RedrawPage();
    SetRepOpts();
}
