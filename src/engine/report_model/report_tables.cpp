/*
 * Creates, finds and deletes report styles, areas and area elements in the shared tables returned
 * by ReportTables(). Styles refer to their areas by ID while the tables are worked by index, so
 * the Find functions translate, and an index goes stale once an earlier entry is deleted. The
 * vectors may be longer than their counts: slots past a count are spare and get fresh defaults
 * when they are taken. CreateRS joins the parts by adding a style, then six areas, and storing
 * each area's ID in the style. Printer settings come in through a hook table, so this code does
 * not depend on the printer helpers.
 */
#include "common/number_text_helpers.h"
#include "common/hook_table.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "formula/formula_check.h"
#include "platform/vb/module_reset.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// Gives 0 when the database has no forms, so new records can be set up before the first form
// exists.
int32_t FirstFormID()
{
    const ModelState& m = Model();
    return m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : 0;
}

// Keeps the side table of widths as long as the areas.
void SizeSideTable()
{
    // This only lengthens the table; DeleteAreaAt removes the matching entry, which keeps index a
    // of both tables on the same area.
    ReportTablesState& rt = ReportTables();
    if (static_cast<int32_t>(rt.AreaSideLongs.size()) < rt.AreaCount)
        rt.AreaSideLongs.resize(static_cast<size_t>(rt.AreaCount), 0);
}

// Gives -1 for an ID that is not among the form's sheets; CopyFormLayoutToArea relies on that to
// spot elements bound to no page.
int32_t SheetIndex(const FormDef& form, int32_t sheetID)
{
    for (int32_t s = 0; s < form.SheetCount && s < static_cast<int32_t>(form.Sheets.size()); ++s)
        if (form.Sheets[static_cast<size_t>(s)].ID == sheetID)
            return s;
    return -1;
}

// The table is a local static, so it is built on first use, whichever start-up code asks first.
// Its default PrinterToPars reports the missing hook and leaves the settings as they were, so
// InitRSRecord can call it without testing for an empty function.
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
    // A reused record keeps a larger array and its old elements. With ElementCount at 0 they are
    // out of use, and AddElement gives a slot new defaults before it counts again.
    if (area.Elements.size() < 6)
        area.Elements.resize(6);
    area.NextElementID = 1;
    area.Name = QStringLiteral("Simple Area");
    area.Pars.clear();
    // Each call uses up an ID, even for a record that is never counted, so IDs may have gaps.
    area.ID = rt.NextAreaID++;
}

// Pars is cleared before the printer hook adds its keys, and margins, form and width are written
// after it. The form is only a first guess: CreateRS replaces "formid" with the one it was given.
void InitRSRecord(ReportStyle& style)
{
    ReportTablesState& rt = ReportTables();
    style.AreaIDs.fill(-1);
    style.ID = rt.NextStyleID++;
    style.Name = GetText(12, 4);
    style.Pars.clear();
    ReportPrinterCalls().PrinterToPars(style.Pars);
    for (int i = 0; i < 5; ++i)
        SetPar(style.Pars, QStringLiteral("margin") + QString::number(i), QStringLiteral("1000"));
    SetPar(style.Pars, QStringLiteral("formid"), QString::number(FirstFormID()));
    SetPar(style.Pars, QStringLiteral("width"), QStringLiteral("10000"));
}

void ResetReportTables()
{
    ReportTablesState& rt = ReportTables();
    rt.AreaCount = 0;
    // The counter must be set back before InitAreaRecord runs, because slot 0 takes ID 1 from it
    // and leaves 2 for the first real area. Styles go the same way below.
    rt.NextAreaID = 1;
    if (rt.Areas.size() < 3)
        rt.Areas.resize(3);
    InitAreaRecord(rt.Areas[0]);
    rt.StyleCount = 0;
    rt.NextStyleID = 1;
    if (rt.Styles.size() < 3)
        rt.Styles.resize(3);
    InitRSRecord(rt.Styles[0]);
    rt.AreaSideLongs.clear();
}

// Growth happens only when the slots are used up: with 3 areas in 3 slots the table goes to 7, and
// the next three calls need no resize. Growing may move the areas, so a reference to one taken
// before this call must not be used after it.
int32_t AddArea()
{
    ReportTablesState& rt = ReportTables();
    // Spare slots, so that adding areas one by one does not copy the table each time.
    if (static_cast<int32_t>(rt.Areas.size()) <= rt.AreaCount)
        rt.Areas.resize(static_cast<size_t>(rt.AreaCount) + 4);
    InitAreaRecord(rt.Areas[static_cast<size_t>(rt.AreaCount)]);
    ++rt.AreaCount;
    SizeSideTable();
    return rt.AreaCount - 1;
}

// Works like AddArea, with four slots gained at a time. The old count is returned, which is the
// index of the new style.
int32_t AddRS()
{
    ReportTablesState& rt = ReportTables();
    if (static_cast<int32_t>(rt.Styles.size()) <= rt.StyleCount)
        rt.Styles.resize(static_cast<size_t>(rt.StyleCount) + 4);
    InitRSRecord(rt.Styles[static_cast<size_t>(rt.StyleCount)]);
    return rt.StyleCount++;
}

// AddRS comes first, so the style is already in the table while its areas are made. Its index
// stays valid through the loop, since AddArea touches only the areas.
int32_t CreateRS(int32_t formID, const QString& name)
{
    ReportTablesState& rt = ReportTables();
    const int32_t index = AddRS();
    {
        ReportStyle& style = rt.Styles[static_cast<size_t>(index)];
        SetPar(style.Pars, QStringLiteral("formid"), QString::number(formID));
        style.Name = name;
    }
    for (int r = 0; r < kAreaRoles; ++r) {
        // The reference is taken after AddArea has finished growing the table and is dropped
        // before the next round can move it.
        ReportArea& area = rt.Areas[static_cast<size_t>(AddArea())];
        if (r == kRecordArea)
            SetPar(area.Pars, QStringLiteral("onlyform"), QStringLiteral("1"));
        area.FormID = formID;
        rt.Styles[static_cast<size_t>(index)].AreaIDs[static_cast<size_t>(r)] = area.ID;
    }
    return index;
}

void DeleteRS(int32_t index)
{
    ReportTablesState& rt = ReportTables();
    if (index < 0 || index >= rt.StyleCount || index >= static_cast<int32_t>(rt.Styles.size()))
        return;
    // Slots still at -1 have no area and are skipped, and an ID with no area left is ignored by
    // DeleteArea. Styles after the deleted one move down by one index.
    const std::array<int32_t, 6> areas = rt.Styles[static_cast<size_t>(index)].AreaIDs;
    for (const int32_t id : areas)
        if (id != -1)
            DeleteArea(id);
    rt.Styles.erase(rt.Styles.begin() + index);
    --rt.StyleCount;
}

// Styles are not touched, so a style may still hold the ID of an area removed here; FindAreaIndex
// then returns nothing for it.
void PurgeOrphanAreas()
{
    ReportTablesState& rt = ReportTables();
    int32_t a = 0;
    while (a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size())) {
        const int32_t formID = rt.Areas[static_cast<size_t>(a)].FormID;
        if (formID != -1 && !FormExists(formID))
            DeleteAreaAt(a);  // the next area moved into this slot
        else
            ++a;
    }
}

// With minusOneWhenMissing the result holds the value -1, so has_value() is true even for a
// missing style. Such callers must test the number, not the optional.
std::optional<int32_t> FindRSIndex(int32_t id, bool minusOneWhenMissing)
{
    const ReportTablesState& rt = ReportTables();
    for (int32_t s = 0; s < rt.StyleCount && s < static_cast<int32_t>(rt.Styles.size()); ++s)
        if (rt.Styles[static_cast<size_t>(s)].ID == id)
            return s;
    if (minusOneWhenMissing)
        return -1;
    return std::nullopt;
}

std::optional<int32_t> FindAreaIndex(int32_t id)
{
    const ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a)
        if (rt.Areas[static_cast<size_t>(a)].ID == id)
            return a;
    return std::nullopt;
}

std::optional<int32_t> FindAreaElementIndex(const ReportArea& area, int32_t id)
{
    const int used = UsedElements(area);
    for (int e = 0; e < used; ++e)
        if (area.Elements[static_cast<size_t>(e)].ID == id)
            return e;
    return std::nullopt;
}

void DeleteArea(int32_t id)
{
    if (const std::optional<int32_t> index = FindAreaIndex(id))
        DeleteAreaAt(*index);
}

// Takes the area and its side entry out together, so later areas keep their own side values as
// they move down. An index not in use changes nothing, and references to this or later areas are
// no longer valid.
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

// Deleting index 1 of A B C D rotates the used part to A C D B and lowers the count to 3, so the
// order of the others is kept and the array does not shrink.
void DeleteElement(ReportArea& area, int32_t index)
{
    const int used = UsedElements(area);
    if (index < 0 || index >= used)
        return;
    // The freed slot goes to the end, as spare capacity.
    std::rotate(area.Elements.begin() + index, area.Elements.begin() + index + 1,
                area.Elements.begin() + used);
    --area.ElementCount;
}

// ElementCount is left alone, so the caller must raise it before the element counts as used. A
// full array grows with room to spare: index 6 in an array of 6 makes 32 slots. Growth may move
// the elements, so earlier references into the array are lost.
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
    // The formula is stored in the packed form that GetMathSourceText reads, so even a text
    // element starts with a valid formula of "0".
    CompiledFormula zero;
    CheckFormula(QStringLiteral("0"), zero);
    e.Formula = MakeMathValue(QStringLiteral("0"), zero);
}

// Writes the copies from slot 0 up and sets the count at the end. NextElementID is not set back,
// so the copies get new IDs and do not reuse those of the elements they replace. formIndex must be
// a valid index, as it is not checked.
void CopyFormLayoutToArea(int32_t formIndex, ReportArea& area, int32_t tabPage)
{
    const FormDef& form = Model().Forms[formIndex];
    area.Height = form.Height;
    area.FormID = form.ID;
    int32_t n = 0;
    for (int32_t k = 0; k < form.ElementCount && k < static_cast<int32_t>(form.Elements.size()); ++k) {
        const ElementDef& d = form.Elements[static_cast<size_t>(k)];
        // This shift holds for both -1 and a single page; only -2 replaces it. There, with a form
        // height of 5000, an element at Top 200 on the third page lands at 2 * 5000 + 200 = 10200.
        int32_t offset = 300;
        bool included = false;
        if (tabPage == -2) {
            included = true;
            // An element on every page (or of a form without pages) stays where it is.
            offset = std::max(SheetIndex(form, d.SheetID), 0) * form.Height;
        } else if (tabPage == -1) {
            included = true;
        } else {
            included = tabPage < static_cast<int32_t>(form.Sheets.size()) &&
                       d.SheetID == form.Sheets[static_cast<size_t>(tabPage)].ID;
        }
        // Elements that start beyond the form's right edge are left out; one starting exactly at
        // the edge is kept. As n does not advance, skipped elements leave no gap.
        if (!included || d.Left > form.Width)
            continue;
        AddElement(area, n);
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
        // A field element stores the ID of its form field and finds the field again through it
        // when shown; anything else keeps only a copy of the name as fixed text.
        if (FieldKeepsValue(d, false)) {
            e.Kind = 1;
            SetPar(e.Pars, QStringLiteral("field"), QString::number(d.ID));
        } else {
            e.Kind = 0;
            SetPar(e.Pars, QStringLiteral("text"), d.Name);
        }
        ++n;
    }
    // Only this key is set; the area's other settings stay as they were.
    SetPar(area.Pars, QStringLiteral("onlyform"), QStringLiteral("1"));
    area.ElementCount = static_cast<int16_t>(n);
}
