/*
 * Creates and deletes report styles, areas and area elements in the shared tables behind
 * ReportTables(). Areas are known to styles by ID and to the table by index, and FindAreaIndex
 * leads from one to the other. AddArea and CreateRS cut their vector to the count before
 * appending, so a new entry's index is the old count. CopyFormLayoutToArea fills an area from a
 * form through AddElement, and printer settings reach new styles through a replaceable hook.
 */
#include "common/number_text_helpers.h"
#include "common/hook_table.h"
#include "common/param_string.h"
#include "engine/element_lookups.h"
#include "engine/math_value.h"
#include "engine/model_types.h"
#include "engine/report_model.h"
#include "formula/formula_check.h"
#include "platform/vb/module_reset.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

// Gives 0 as the form ID while the database has no forms.
int32_t FirstFormID()
{
    const ModelState& m = Model();
    return m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : 0;
}

// Keeps the side table of widths as long as the areas.
void SizeSideTable()
{
    // Lengthens only, with zeros for new areas; the entry of a deleted area is removed in
    // DeleteAreaAt.
    ReportTablesState& rt = ReportTables();
    if (static_cast<int32_t>(rt.AreaSideLongs.size()) < rt.AreaCount)
        rt.AreaSideLongs.resize(static_cast<size_t>(rt.AreaCount), 0);
}

// Both the stored sheet count and the array's real size bound the search, so a count that is too
// high does no harm. An unknown ID gives -1.
int32_t SheetIndex(const FormDef& form, int32_t sheetID)
{
    for (int32_t s = 0; s < form.SheetCount && s < static_cast<int32_t>(form.Sheets.size()); ++s)
        if (form.Sheets[static_cast<size_t>(s)].ID == sheetID)
            return s;
    return -1;
}

// Built on first call, so it does not depend on the order in which source files are initialised.
// Until real helpers are installed, PrinterToPars reports that it is missing and adds nothing.
HookTable<ReportPrinterHooks>& PrinterHooks()
{
    static HookTable<ReportPrinterHooks> table("ReportPrinterHooks",
                                               [] {
                                                   ReportPrinterHooks h;
                                                   // Without the printer helpers a style gets no printer keys, as without a printer.
                                                   h.PrinterToPars = [](QString&) {
                                                       ReportMissingHook("PrinterToPars");
                                                   };
                                                   return h;
                                               }(),
                                               {ZYM_HOOK(ReportPrinterHooks, PrinterToPars)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(PrinterHooks)

}  // namespace

ReportPrinterHooks& ReportPrinterCalls()
{
    return PrinterHooks().Calls();
}
void InstallReportPrinterHooks(const ReportPrinterHooks& calls)
{
    PrinterHooks().Install(calls);
}
void ResetReportPrinterHooks()
{
    PrinterHooks().Reset();
}
ZYM_REGISTER_RESET(kResetEngine, ResetReportPrinterHooks)

void InitAreaRecord(ReportArea& area)
{
    ReportTablesState& rt = ReportTables();
    area.FormID = FirstFormID();
    area.Height = 1000;
    area.ElementCount = 0;
    // Slots are made ahead of use; ElementCount, not the array's size, tells how many elements the
    // area has.
    if (area.Elements.size() < 6)
        area.Elements.resize(6);
    area.NextElementID = 1;
    area.Name = QStringLiteral("Simple Area");
    area.Pars.clear();
    area.ID = rt.NextAreaID++;
}

int32_t AddArea()
{
    ReportTablesState& rt = ReportTables();
    // Any slot past the count is dropped, or one is added, so exactly one slot follows the areas
    // in use. The resize may move the areas, which makes older references to them invalid.
    rt.Areas.resize(static_cast<size_t>(rt.AreaCount) + 1);
    InitAreaRecord(rt.Areas[static_cast<size_t>(rt.AreaCount)]);
    ++rt.AreaCount;
    SizeSideTable();
    return rt.AreaCount - 1;
}

// The style is built as a local and appended last, once all six area IDs are known. Its ID is
// taken at the start, from a counter separate from the areas' one.
int32_t CreateRS(int32_t formID, const QString& name)
{
    ReportTablesState& rt = ReportTables();
    ReportStyle style;
    style.ID = rt.NextStyleID++;
    style.Name = name;
    ReportPrinterCalls().PrinterToPars(style.Pars);
    for (int i = 0; i < 5; ++i)
        SetPar(style.Pars, QStringLiteral("margin") + QString::number(i), QStringLiteral("1000"));
    SetPar(style.Pars, QStringLiteral("formid"), QString::number(formID));
    SetPar(style.Pars, QStringLiteral("width"), QStringLiteral("10000"));
    for (int r = 0; r < 6; ++r) {
        // InitAreaRecord has bound the new area to the first form, so FormID is set again below to
        // the form asked for. The reference lasts only until the next AddArea.
        ReportArea& area = rt.Areas[static_cast<size_t>(AddArea())];
        if (r == 0)
            SetPar(area.Pars, QStringLiteral("onlyform"), QStringLiteral("1"));
        area.FormID = formID;
        style.AreaIDs[static_cast<size_t>(r)] = area.ID;
    }
    // Without this cut, push_back would land behind any spare slots and the returned index would
    // name the wrong style.
    rt.Styles.resize(static_cast<size_t>(rt.StyleCount));
    rt.Styles.push_back(style);
    return rt.StyleCount++;
}

int32_t FindAreaIndex(int32_t id)
{
    const ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a)
        if (rt.Areas[static_cast<size_t>(a)].ID == id)
            return a;
    return -1;
}

// An unknown ID becomes index -1, which DeleteAreaAt turns away, so no test is needed here.
void DeleteArea(int32_t id)
{
    DeleteAreaAt(FindAreaIndex(id));
}

// Area and side value leave at the same index, which keeps the two tables in step. Later areas
// move down by one, so a loop that deletes must look at the same index again.
void DeleteAreaAt(int32_t a)
{
    ReportTablesState& rt = ReportTables();
    if (a < 0 || a >= rt.AreaCount || a >= static_cast<int32_t>(rt.Areas.size()))
        return;
    rt.Areas.erase(rt.Areas.begin() + a);
    if (a < static_cast<int32_t>(rt.AreaSideLongs.size()))
        rt.AreaSideLongs.erase(rt.AreaSideLongs.begin() + a);
    --rt.AreaCount;
}

// Prepares the slot but does not count it; the caller sets ElementCount. When index is past the
// end, the array grows to index + 26 slots, so a run of additions seldom has to move the elements.
void AddElement(ReportArea& area, int32_t index)
{
    if (index >= static_cast<int32_t>(area.Elements.size()))
        area.Elements.resize(static_cast<size_t>(index) + 26);
    ReportElement& e = area.Elements[static_cast<size_t>(index)];
    e.Height = 400;
    e.Width = 1000;
    e.Left = 100;
    e.Top = 100;
    e.ID = area.NextElementID++;
    e.Kind = 0;
    e.Pars.clear();
    SetPar(e.Pars, QStringLiteral("bkcol"), QStringLiteral("-2147483633"));
    SetPar(e.Pars, QStringLiteral("col"), QStringLiteral("0"));
    SetPar(e.Pars, QStringLiteral("bordercol"), QStringLiteral("0"));
    SetPar(e.Pars, QStringLiteral("linew"), QStringLiteral("0"));
    SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("Hello"));
    SetPar(e.Pars, QStringLiteral("font"), FontToText(Options().ReportFont));
    SetPar(e.Pars, QStringLiteral("linespace"), QStringLiteral("1"));
    SetPar(e.Pars, QStringLiteral("picscx"), QStringLiteral("100"));
    SetPar(e.Pars, QStringLiteral("picscy"), QStringLiteral("100"));
    CompiledFormula zero;
    CheckFormula(QStringLiteral("0"), zero);
    e.Formula = MakeMathValue(QStringLiteral("0"), zero);
}

// Existing slots are overwritten from 0 up, and the new ElementCount puts any old elements beyond
// them out of use. Their IDs are not handed out again, since NextElementID runs on.
void CopyFormLayoutToArea(int32_t formIndex, ReportArea& area, int32_t tabPage)
{
    const FormDef& form = Model().Forms[formIndex];
    area.Height = form.Height;
    area.FormID = form.ID;
    int32_t n = 0;
    for (int32_t k = 0; k < form.ElementCount && k < static_cast<int32_t>(form.Elements.size()); ++k) {
        const ElementDef& d = form.Elements[static_cast<size_t>(k)];
        // Used as it stands for -1 and for a single page. For -2 the page index times the form
        // height takes its place: page index 1 of a form 4000 high moves Top 500 to 4500.
        int32_t offset = 300;
        bool included = false;
        if (tabPage == -2) {
            included = true;
            // An element on every page (or of a form without pages) stays where it is.
            offset = std::max(SheetIndex(form, d.SheetID), 0) * form.Height;
        } else if (tabPage == -1) {
            included = true;
        } else {
            // A page number past the last sheet matches nothing, so the area ends up with no
            // elements. Elements that are not bound to this very sheet are left out.
            included = tabPage < static_cast<int32_t>(form.Sheets.size()) &&
                       d.SheetID == form.Sheets[static_cast<size_t>(tabPage)].ID;
        }
        if (!included || d.Left > form.Width)
            continue;
        AddElement(area, n);
        // Taken only after AddElement, which may have moved the array. The values below replace
        // its defaults; keys not set here, such as "linespace", keep them.
        ReportElement& e = area.Elements[static_cast<size_t>(n)];
        e.Width = d.Width;
        e.Height = d.Height;
        e.Left = d.Left;
        e.Top = d.Top + offset;
        SetPar(e.Pars, QStringLiteral("font"), FontToText(d.Font));
        SetPar(e.Pars, QStringLiteral("talign"), QString::number(d.Alignment));
        SetPar(e.Pars, QStringLiteral("col"), QString::number(d.ForeColor));
        SetPar(e.Pars, QStringLiteral("bkcol"), QString::number(d.BackColor));
        SetPar(e.Pars, QStringLiteral("linew"), QString::number(LimitValue(d.BorderStyle, 0, 1)));
        // Kind 1 links to the form field by its ID, so the element follows the field; kind 0
        // copies the name once and does not follow later renaming.
        if (FieldKeepsValue(d, false)) {
            e.Kind = 1;
            SetPar(e.Pars, QStringLiteral("field"), QString::number(d.ID));
        } else {
            e.Kind = 0;
            SetPar(e.Pars, QStringLiteral("text"), d.Name);
        }
        ++n;
    }
    SetPar(area.Pars, QStringLiteral("onlyform"), QStringLiteral("1"));
    area.ElementCount = static_cast<int16_t>(n);
}
