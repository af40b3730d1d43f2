/*
 * Turns mouse actions on the design surface into edits of the selected element or a selection of
 * the form. A double-click acts on the element that is already selected, not on the one under the
 * pointer, and its kind decides which editor opens. Results go into the controls of the designer
 * window, not straight into the model. ConnectSurfaceClicks must run once the window's host
 * exists.
 */
#include "windows/designer/surface_clicks.h"

#include "common/param_string.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/list_editors.h"
#include "engine/model/element_kinds.h"
#include "startup/text_table.h"

namespace {

void RenameByInput(DesignerForm& w)
{
    // A cancel answers the name given, which changes nothing.
    w.NameTxt.SetText(InputText(GetText(499, 3), w.NameTxt.Text(), false, QString(), false, QString()));
}

}  // namespace

void SurfaceDblClick()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    const int32_t f = w.Host.FormFormI;
    if (d.EdKindNow == kElementForm || f < 0 || f >= Model().DatabaseNow.FormCount)
        return;
    const FormDef& form = Model().Forms[f];
    // The index is checked against the form on the surface before the definition is read; with no
    // valid selection the double-click does nothing.
    if (d.EdElementIndexNow < 0 || d.EdElementIndexNow >= form.ElementCount)
        return;
    const ElementDef& el = form.Elements[static_cast<size_t>(d.EdElementIndexNow)];
    switch (el.Kind) {
    case kElementText:
        // A calculated field's formula has its own editor; its name stays.
        if (GetParLong(el.Params, QStringLiteral("ttype")) != kTextFormula)
            RenameByInput(w);
        break;
    case kElementButtonField:
    case kElementLabel:
    case kElementRichText:
        RenameByInput(w);
        break;
    case kElementList:
        w.PText1.SetText(EditLongText(w.PText1.Text(), w.Plab1.Caption()));
        break;
    case kElementMultiRecord:
        // The handler is tested as well as the button, because a handler that was not set must not
        // be called.
        if (w.BButt.Exists(5) && w.BButt(5).Click)
            w.BButt(5).Click();
        break;
    default:
        break;
    }
}

void ConnectSurfaceClicks(DesignerForm& w)
{
    w.Host.MainPic.DblClick = [] { SurfaceDblClick(); };
    w.Host.BackPic.MouseUp = [](int, int, double, double) { SelectElementControl(kElementForm, 0); };
}
