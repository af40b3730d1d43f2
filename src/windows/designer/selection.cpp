/*
 * Keeps the designer's choice on the surface and everything that shows it in step: handles, group
 * frame, guide lines, property pages and edit buttons. A press found by HitTestSurface is a kind
 * and control index; SelectElementControl turns such a pair into the current element, and
 * SelectCurrentElement turns that into the element ID the property pages work from.
 * ShowSelectedProperties then stores the element leaving the pages before it loads the new one, so
 * that order must stay. A group takes another path: SelectElements flags its members in
 * DesignerState and shows msSelPic, whose visibility tells the other methods here that a group is
 * chosen.
 */
#include "windows/designer/selection.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/surface_grid.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_sheets.h"
#include "startup/event_report.h"
#include "startup/globals.h"

#include <QWidget>

#include <algorithm>
#include <map>

std::array<HandlePlace, 8> HandlePlaces(double x0, double y0, double w, double h)
{
    // A control at 1000, 2000 of size 600 x 400 gets handle 0 at 1600, 2400, handle 1 at 1600,
    // 2150 and handle 5 at 900, 1900. The 50 centres a handle on its side; the 100 puts it wholly
    // outside the left or top edge.
    return {{
        {x0 + w, y0 + h},
        {x0 + w, y0 + h / 2 - 50},
        {x0 + w / 2 - 50, y0 + h},
        {x0 - 100, y0 + h / 2 - 50},
        {x0 + w / 2 - 50, y0 - 100},
        {x0 - 100, y0 - 100},
        {x0 - 100, y0 + h},
        {x0 + w, y0 - 100},
    }};
}

void SelectionOrigin(bool form, double controlLeft, double controlTop, double surfaceLeft, double surfaceTop,
                     int surfaceBorder, double& x0, double& y0)
{
    if (form) {
        x0 = surfaceLeft;
        y0 = surfaceTop;
        return;
    }
    // With a control at left 300, a surface at left 120 and border style 1, x0 is 300 + 120 + 20 =
    // 440.
    x0 = controlLeft + surfaceLeft + 20.0 * surfaceBorder;
    y0 = controlTop + surfaceTop + 20.0 * surfaceBorder;
}

int16_t SheetIndexOfID(const FormDef& form, int32_t sheetID)
{
    // The smaller of count and vector size bounds the search, so a SheetCount larger than the
    // stored sheets cannot lead past the end.
    const int count = std::min<int>(form.SheetCount, static_cast<int>(form.Sheets.size()));
    for (int i = 0; i < count; ++i)
        if (form.Sheets[static_cast<size_t>(i)].ID == sheetID)
            return static_cast<int16_t>(i);
    return -1;
}

namespace {

bool FormShown(const FormHost& host)
{
    // The host's own form index is tested here, not EdFormIndex: while the selection moves to
    // another form the two can differ.
    return host.FormFormI >= 0 && host.FormFormI < Model().DatabaseNow.FormCount;
}

// The element's page is shown when it is on another page than the one shown.
void ShowPageOfElement(FormHost& host, const ElementDef& el)
{
    const FormDef& form = Model().Forms[host.FormFormI];
    // Sheet ID 0 ties an element to no particular page, so there is no page to turn to.
    if (form.SheetCount <= 0 || el.SheetID == 0)
        return;
    const int16_t shown = host.FormFormPart;
    if (shown >= 0 && static_cast<size_t>(shown) < form.Sheets.size() &&
        form.Sheets[static_cast<size_t>(shown)].ID == el.SheetID)
        return;
    // Every page is searched, the first one too: an element of page 0 would otherwise stay
    // hidden with the handles around its invisible control.
    const int16_t page = SheetIndexOfID(form, el.SheetID);
    // An ID that no sheet has gives -1 and leaves the shown page as it is.
    if (page >= 0)
        SetFormPart(host, host.ShownRecord(), page, true);
}

}  // namespace

void SelectElementControl(int16_t kind, int16_t controlIndex)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    DesignerState& d = Designer();
    // Kinds outside the table have no control: they are never chosen.
    if (kind != kElementForm && (kind < 0 || kind > kLastElementKind))
        return;
    d.EdKindNow = kind;
    w.msPic.SetVisible(false);
    // For the form itself the control and element index keep their former values, so readers must
    // test EdKindNow before they use either.
    if (kind != kElementForm && FormShown(host)) {
        d.EdControlIndexNow = controlIndex;
        d.EdElementIndexNow = FindElementOfType(host.FormFormI, kind, controlIndex);
    }
    for (int k = 0; k < 8; ++k)
        w.SelPic(k).SetVisible(true);
    if (kind == kElementForm) {
        d.EdControlNow = &host.MainPic;
        const int32_t id = FormShown(host) ? Model().Forms[host.FormFormI].ID : 0;
        w.WEKedId.SetCaption(QStringLiteral("Form:") + QString::number(id));
    } else if (FormShown(host)) {
        // A control that cannot be had leaves the handles where they were.
        try {
            if (ui::Control* c = frGetObj(host, kind, controlIndex))
                d.EdControlNow = c;
            const FormDef& form = Model().Forms[host.FormFormI];
            if (d.EdElementIndexNow >= 0 && d.EdElementIndexNow < form.ElementCount)
                ShowPageOfElement(host, form.Elements[static_cast<size_t>(d.EdElementIndexNow)]);
        } catch (...) {
            // The error ends here so that the steps below still run: handles, pages and buttons
            // must follow the new choice even when its control or page failed.
            ReportCaughtError(QStringLiteral("designer selection"));
        }
    }
    PlaceSelectionFrame();
    w.msSelPic.SetVisible(false);
    w.MultiElFrame.SetVisible(false);
    w.ElPropList.SetVisible(false);
    w.ElPropList2.SetVisible(true);
    w.msList.SetVisible(false);
    if (w.Visible())
        SafeSetFocus(host.MainPic);
    // The group frame is hidden by now, so the handles placed again inside this call go around the
    // single control. The placement further up still follows the group frame if one was showing.
    SelectCurrentElement();
    ShowPropertyEditor();
    UpdateEditButtons();
    ShowSelectionLines(false, false, false);
}

void SelectCurrentElement()
{
    DesignerState& d = Designer();
    const FormHost& host = DesignerWindow().Host;
    // The choice is kept by ID from here on, because an element's index shifts when others are
    // removed. An index outside the form, such as -1 for an element not found, falls back to the
    // form.
    if (d.EdKindNow != kElementForm && FormShown(host) && d.EdElementIndexNow >= 0 &&
        d.EdElementIndexNow < Model().Forms[host.FormFormI].ElementCount)
        d.EdSelElementID =
            Model().Forms[host.FormFormI].Elements[static_cast<size_t>(d.EdElementIndexNow)].ID;
    else
        d.EdSelElementID = kFormSelectionID;
    ShowSelectedProperties();
    PlaceSelectionFrame();
}

void ShowSelectedProperties()
{
    DesignerState& d = Designer();
    DesignerForm& w = DesignerWindow();
    ModelState& m = Model();
    // The element that leaves the pages is stored, unless it (or its form) is gone.
    if (d.EdSelKind < 0) {
        // A form on the pages is held as its negated ID: form 7 is -7, and negating it again gives
        // the ID to look up. Zero means that nothing has been loaded yet.
        if (d.EdPropElementID != 0 && GetFormIndex(-d.EdPropElementID) >= 0)
            StoreElementProperties();
    } else if (d.EdFormIndex >= 0 && d.EdFormIndex < m.DatabaseNow.FormCount) {
        // Kind and control index are looked up afresh from the ID, since elements may have been
        // removed after the pages were filled. A negative kind afterwards means the element is
        // gone, and storing is skipped.
        FindElementIndexes(d.EdPropElementID, m.Forms[d.EdFormIndex], d.EdSelKind, d.EdSelControlIndex);
        if (d.EdSelKind >= 0)
            StoreElementProperties();
    }
    if (!FormShown(w.Host))
        return;
    // EdFormIndex changes after the store above, which still needs the form the old settings
    // belong to.
    d.EdFormIndex = w.Host.FormFormI;
    const FormDef& form = m.Forms[d.EdFormIndex];
    if (d.EdSelElementID == kFormSelectionID) {
        d.EdSelKind = kElementForm;
        d.EdSelControlIndex = 0;
        d.EdPropElementID = -form.ID;
    } else {
        FindElementIndexes(d.EdSelElementID, form, d.EdSelKind, d.EdSelControlIndex);
        d.EdPropElementID = d.EdSelElementID;
        d.EdElementIndex = GetElementIndex(d.EdSelElementID, form);
    }
    FillElementPropertyList();
    w.frSetFormInfo();
    ShowPropertyEditor();
}

void SelectElements(const std::vector<ElementDef>& elements)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    DesignerState& d = Designer();
    w.msPic.SetVisible(false);
    if (!FormShown(host) || elements.empty()) {
        SelectElementControl(kElementForm, 0);
        UpdateEditButtons();
        return;
    }
    const FormDef& form = Model().Forms[host.FormFormI];
    if (elements.size() == 1) {
        // The given elements serve as carriers of IDs; the kind and index come from the form's own
        // entry. An ID the form lacks leaves the selection unchanged.
        const int16_t i = GetElementIndex(elements.front().ID, form);
        if (i >= 0) {
            const int16_t kind = form.Elements[static_cast<size_t>(i)].Kind;
            SelectElementControl(kind, GetElementControlIndex(host.FormFormI, kind, i));
        }
        UpdateEditButtons();
        return;
    }
    // EdBusy holds off handlers that test it while the list and the flags are half filled.
    d.EdBusy = true;
    w.msList.Clear();
    ClearGroupFlags(form.ElementCount);
    for (const ElementDef& el : elements) {
        const int16_t i = GetElementIndex(el.ID, form);
        // Kinds outside the table have no control to move.
        if (i < 0 || form.Elements[static_cast<size_t>(i)].Kind < 0 ||
            form.Elements[static_cast<size_t>(i)].Kind > kLastElementKind)
            continue;
        // The flags run parallel to the form's elements, with -1 marking a member. MeasureGroup
        // reads them below, so all must be set before it is called.
        d.EdSelFlags[static_cast<size_t>(i)] = -1;
        w.msList.AddItem(el.Name);
        // Each row carries its element index, so a row can be traced back to its element whatever
        // its place in the list.
        w.msList.SetItemData(w.msList.NewIndex(), i);
    }
    // Marked once all rows stand: the list lays its rows out once, not at every mark.
    w.msList.SetAllSelected(true);
    const GroupBox box = MeasureGroup(form, d.EdSelFlags);
    d.EdBoxLeft = box.Left;
    d.EdBoxRight = box.Right;
    d.EdBoxTop = box.Top;
    d.EdBoxBottom = box.Bottom;
    d.EdBusy = false;
    // The measured box is kept unsnapped in the state; only the visible frame is fitted to the
    // grid.
    const GroupPlace place = SnappedGroupPlace(box, DesignerGrid());
    w.msSelPic.Move(place.Left, place.Top, place.Width, place.Height);
    w.msSelPic.SetVisible(true);
    w.msSelPic.ZOrder(0);
    DrawGroupSelection();
    for (int k = 0; k < 8; ++k)
        w.SelPic(k).SetVisible(true);
    // This must come after msSelPic is shown, since its visibility sends the handles around the
    // group instead of the last single control.
    PlaceSelectionFrame();
    w.MultiElFrame.SetVisible(true);
    w.ElPropList.SetVisible(false);
    w.ElPropList2.SetVisible(false);
    w.msList.SetVisible(true);
    ShowPropertyEditor();
    UpdateEditButtons();
}

void PlaceSelectionFrame()
{
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    ui::PictureBox& surface = w.Host.MainPic;
    // A group stands in its frame: the handles go around the frame.
    const bool group = w.msSelPic.Visible();
    // With no control chosen yet, the handles fall back to the surface, which also keeps the
    // dereference below from meeting null.
    const bool form =
        !group && (d.EdKindNow == kElementForm || d.EdControlNow == nullptr || d.EdControlNow == &surface);
    const ui::Control& c = group  ? static_cast<const ui::Control&>(w.msSelPic)
                           : form ? static_cast<const ui::Control&>(surface)
                                  : *d.EdControlNow;
    double x0 = 0, y0 = 0;
    // The group frame passes as an ordinary control here (form is false), so its place gets the
    // surface's offset added too.
    SelectionOrigin(form, c.Left(), c.Top(), surface.Left(), surface.Top(), surface.BorderStyle(), x0, y0);
    const auto places = HandlePlaces(x0, y0, c.Width(), c.Height());
    for (int k = 0; k < 8; ++k) {
        ui::PictureBox& handle = w.SelPic(k);
        handle.Move(places[static_cast<size_t>(k)].Left, places[static_cast<size_t>(k)].Top, 100, 100);
        handle.ZOrder(0);
    }
    // The position page follows every move and resize.
    ShowElementPosition();
}

void ShowSelectionLines(bool showFirst, bool showSecond, bool showExtra)
{
    DesignerForm& w = DesignerWindow();
    if (!w.msSelPic.Visible() && Designer().EdSelKind == kElementForm) {
        // Clearing these two hides all eight lines, because the extra ones below need showSecond
        // as well.
        showFirst = false;
        showSecond = false;
    }
    for (int k = 0; k < 2; ++k) {
        w.HLinePic(k).SetVisible(showFirst);
        w.VLinePic(k).SetVisible(showSecond);
    }
    for (int k = 2; k < 4; ++k) {
        w.HLinePic(k).SetVisible(showExtra && showSecond);
        w.VLinePic(k).SetVisible(showExtra && showSecond);
    }
}

void UpdateEditButtons()
{
    DesignerForm& w = DesignerWindow();
    const bool chosen = w.msSelPic.Visible() || Designer().EdKindNow != kElementForm;
    ui::Toolbar& bar = w.EditorBar(4);
    for (const char* key : {"copy", "cut", "del"})
        if (ui::ToolbarButton* b = bar.Button(QString::fromLatin1(key)))
            b->SetEnabled(chosen);
    // Menu items count from 0 and toolbar buttons from 1, so item 2 copies button 3. This runs
    // after the buttons are set, or the menu would lag one choice behind.
    for (int i = 0; i < 4; ++i)
        if (ui::ToolbarButton* b = bar.Button(i + 1))
            w.mnuFrEdit2(i).SetEnabled(b->Enabled());
}

void UpdatePasteButton()
{
    DesignerForm& w = DesignerWindow();
    const bool any = Designer().EdClipboardCount >= 1;
    if (ui::ToolbarButton* b = w.EditorBar(4).Button(QStringLiteral("paste")))
        b->SetEnabled(any);
    w.mnuFrEdit2(2).SetEnabled(any);
}

void ShowRuleRow(int16_t n, bool show)
{
    DesignerForm& w = DesignerWindow();
    if (w.evButt.Exists(n))
        w.evButt(n).SetVisible(show);
    if (w.evCombo.Exists(n))
        w.evCombo(n).SetVisible(show);
    // A row owns two labels: row 3 has labels 6 and 7. Parts of a row that do not exist are passed
    // over.
    for (int k : {2 * n, 2 * n + 1})
        if (w.evLab.Exists(k))
            w.evLab(k).SetVisible(show);
}

bool HitTestSurface(double x, double y, int16_t& kind, int16_t& controlIndex)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    if (!FormShown(host))
        return false;
    QWidget* canvas = host.MainPic.Canvas();
    if (!canvas)
        return false;
    // The controls of the elements, by their widgets.
    struct Found {
        int16_t Kind;
        int16_t Index;
    };
    std::map<QWidget*, Found> owners;
    for (int16_t k = 0; k <= kLastElementKind; ++k) {
        const int16_t used = CountElementsOfType(host.FormFormI, k);
        const int16_t loaded = frGetObjN(host, k);
        // Only controls that both exist and belong to an element count: with 3 elements and 5
        // loaded controls, indexes 0 to 2 are entered.
        for (int16_t j = 0; j < std::min(used, loaded); ++j) {
            // A combo element is entered by its ComboPic, and a shape by its SomeGrR widget as
            // well, so a press on either finds the element.
            ui::Control* c = k == kElementCombo ? (host.ComboPic.Exists(j) ? &host.ComboPic(j) : nullptr)
                                                : frGetObj(host, k, j);
            if (c && c->Widget())
                owners[c->Widget()] = Found{k, j};
            if (k == kElementShape && host.SomeGrR.Exists(j) && host.SomeGrR(j).Widget())
                owners[host.SomeGrR(j).Widget()] = Found{k, j};
        }
    }
    // The press arrives in twips while widget geometry is in pixels: at 15 twips per pixel, 1500
    // becomes 100.
    const QPoint point(static_cast<int>(x / Globals().TwipsX), static_cast<int>(y / Globals().TwipsY));
    // The last child is drawn on top.
    const QObjectList& children = canvas->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(*it);
        // Invisible widgets are passed over, so an element on a page not shown cannot be hit
        // through the one that is.
        if (!widget || !widget->isVisible() || !widget->geometry().contains(point))
            continue;
        auto found = owners.find(widget);
        // A child that belongs to no element does not end the search; an element beneath it can
        // still be found.
        if (found == owners.end())
            continue;
        kind = found->second.Kind;
        controlIndex = found->second.Index;
        return true;
    }
    return false;
}
