/*
 * Switches a host to another sheet of the form it shows. Control and edit-state filling is lazy:
 * two parameter strings on the host hold "1" under the sheet index once a sheet needs no more of
 * that work, and clearing them makes the next switch do it again. Visibility is worked out anew on
 * each switch, and the sheet's own script comes last, so it meets a sheet already laid out.
 */
#include "windows/render/form_sheets.h"

#include "actions/action_executor.h"
#include "engine/model/model_types.h"
#include "formula/calc_fields.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_background.h"
#include "windows/render/render_hooks.h"
#include "windows/render/sheet_fill.h"
#include "windows/render/sheet_tabs.h"
#include "windows/render/tab_order.h"
#include "platform/ui/window.h"
#include "common/param_string.h"

int16_t FindTabPageIndex(int32_t formIndex, int32_t partID)
{
    const FormDef& form = Model().Forms[formIndex];
    for (int i = 0; i < form.SheetCount && static_cast<size_t>(i) < form.Sheets.size(); ++i)
        if (form.Sheets[static_cast<size_t>(i)].ID == partID)
            return static_cast<int16_t>(i);
    return 0;
}

void SetFormPart(FormHost& host, RecordData& record, int16_t sheetIndex, bool keepDesignerForm)
{
    const int16_t f = host.FormFormI;
    if (f < 0)
        return;
    const FormDef& form = Model().Forms[f];
    if (sheetIndex < 0 || sheetIndex >= form.SheetCount ||
        static_cast<size_t>(sheetIndex) >= form.Sheets.size())
        return;
    const int16_t old = host.FormFormPart;
    host.FormFormPart = sheetIndex;
    auto ownColour = [&](int16_t s) {
        return GetParLong(form.Params, QStringLiteral("sheet_col_use") + QString::number(s)) == 1;
    };
    // The background is redrawn if either sheet has its own colour: leaving a coloured sheet must
    // wipe its colour just as entering one must paint it.
    if (ownColour(sheetIndex) || ownColour(old)) {
        DrawFormBackground(host);
        if (host.IsDesigner())
            host.DrawDesignerGrid();
    }
    const QString key = QString::number(sheetIndex);
    if (GetPar(host.FormIsTabSetParSS, key) != QLatin1String("1"))
        FillSheetControls(host, record, sheetIndex);
    if (GetPar(host.FormTabSetEditParSS, key) != QLatin1String("1"))
        ApplySheetEditStates(host, record, sheetIndex);
    LayoutSheetTabs(host, record);
    CalcCacheBegin();
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        // Elements with SheetID 0 are passed over, so a switch does not work out their visibility
        // again.
        if (form.Elements[static_cast<size_t>(i)].SheetID == 0)
            continue;
        if (ui::Control* c = GetElementControl(host, i))
            ApplyElementVisibility(host, record, *c, i);
    }
    CalcCacheEnd();
    const int selected = host.SelectedElement();
    // The designer reloads the form only when the selected element lies on a sheet other than the
    // new one.
    if (host.IsDesigner() && !keepDesignerForm && selected >= 0 && selected < form.ElementCount &&
        form.Elements[static_cast<size_t>(selected)].SheetID !=
            form.Sheets[static_cast<size_t>(sheetIndex)].ID)
        host.LoadFormToDesigner();
    if (host.IsMainWindow())
        FocusFirstElement();
    else if (host.IsDesigner())
        host.SelectSheetRow(host.FormFormPart);
    if (RenderCalls().PlaceRTFBox)
        RenderCalls().PlaceRTFBox(host);
    const QString script = GetPar(form.Params, QStringLiteral("sheet_script") + key);
    if (!host.IsDesigner() && !script.isEmpty())
        RunActionStr(script, &record, host.HostWindow() ? host.HostWindow()->Widget() : nullptr, QString());
}
