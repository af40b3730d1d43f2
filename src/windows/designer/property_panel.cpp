/*
 * Moves property values between the model and the designer window's controls: a fill computes a
 * whole PropertyPages and copies it out, and a store reads the controls back into that same object
 * and hands it to StorePages. The object lives in Panel(), so the store still knows which element
 * or form was loaded and what its lists held. The handlers connected near the end run the store on
 * an edit, and ApplyPropertyEdit then applies the changed model to the surface. Designer().EdBusy
 * keeps the two directions apart: a fill sets it while it writes controls, and the store and edit
 * paths return at once while it is set. ShowPropertyEditor chooses the page for the current row
 * from the state of ElPropList, so it has to run after the fill has written that list.
 */
#include "windows/designer/property_panel.h"

#include "windows/common/control_look.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/form_popup_menu.h"
#include "windows/designer/property_pages.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "grids/list_grids.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_apply.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/globals.h"
#include "startup/param_list.h"
#include "startup/text_table.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// The pages of the element or form the panel holds: the fill's values, which the store
// reads the controls into, so that what the fill loaded is known at the store.
struct PropertyPanelState {
    PropertyPages Pages;
    // False until the first fill and again after a reset. Without it a store could write default
    // pages, whose Kind of -1 stands for the form.
    bool Filled = false;
};

PropertyPanelState& Panel()
{
    static PropertyPanelState s;
    return s;
}

void ResetPropertyPanel()
{
    // Dropping the pages also clears Filled, so a late change event stores nothing until the next
    // fill.
    Panel() = PropertyPanelState();
}
ZYM_REGISTER_RESET(kResetWindows, ResetPropertyPanel)

// --- The values onto the controls ---------------------------------------------------------

void PutCommon(const PageControl& p, ui::Control& c)
{
    // An unset member leaves the control's own state alone, here and in each Put below; only a set
    // member is written.
    if (p.Visible)
        c.SetVisible(*p.Visible);
    if (p.Enabled)
        c.SetEnabled(*p.Enabled);
    if (p.Tag)
        c.SetTag(*p.Tag);
    if (p.Width)
        c.SetWidth(*p.Width);
    if (p.ForeColor)
        c.SetForeColor(static_cast<ui::Color>(*p.ForeColor));
}

void Put(const PageControl& p, ui::TextBox& c)
{
    PutCommon(p, c);
    // A text the box already holds is not set again.
    if (p.Text && c.Text() != *p.Text)
        c.SetText(*p.Text);
}

void Put(const PageControl& p, ui::ComboBox& c)
{
    PutCommon(p, c);
    if (p.Entries) {
        // The pages of one kind list the same entries for each element: a list that holds
        // them already is not built again.
        const int chosen = p.ListIndex && *p.ListIndex < p.Entries->size() ? *p.ListIndex : -1;
        // An index past the new entries becomes -1: index 3 with three entries chooses none, index
        // 2 the last one.
        c.SetItems(*p.Entries, {}, chosen);
    } else if (p.ListIndex) {
        // Without entries from the pages the list keeps its own, so the index is checked against
        // the control's count. If both members are unset the choice stays as it is.
        c.SetListIndex(*p.ListIndex < c.ListCount() ? *p.ListIndex : -1);
    }
    // Set after the entries and the choice, so that the loaded text is the last thing written to
    // the box.
    if (p.Text)
        c.SetText(*p.Text);
}

void Put(const PageControl& p, ui::CheckBox& c)
{
    PutCommon(p, c);
    if (p.Caption)
        c.SetCaption(*p.Caption);
    // The control's value is a number, not a bool; Take reads back only 1 as ticked.
    if (p.Tick)
        c.SetValue(*p.Tick ? 1 : 0);
}

void Put(const PageControl& p, ui::Label& c)
{
    PutCommon(p, c);
    if (p.Caption)
        c.SetCaption(*p.Caption);
}

void Put(const PageControl& p, ui::CommandButton& c)
{
    PutCommon(p, c);
    // A button whose value has no text (the path of no folder) still says what it does.
    if (p.Caption)
        c.SetCaption(p.Caption->isEmpty() ? GetText(194, 0) : *p.Caption);
}

void Put(const PageControl& p, ui::PictureBox& c)
{
    PutCommon(p, c);
    if (p.Color)
        DrawColorButton(c, *p.Color, false);
}

void Put(const PageControl& p, ui::ListBox& c)
{
    PutCommon(p, c);
    // Unlike in a combo box, an index past the end leaves the present choice instead of clearing
    // it.
    if (p.ListIndex && *p.ListIndex < c.ListCount())
        c.SetListIndex(*p.ListIndex);
}

// A tab page list: the grid the user sees and its list view twin.
void PutTabRows(const TabPageRows& rows, ui::Grid& grid, ui::ListView& list)
{
    PutCommon(rows.Control, grid);
    InitListGrid(grid, 1.35f, QString());
    list.Clear();
    // Both lists get the same keys in the same order, so that a row can be found in either one by
    // its key.
    for (qsizetype i = 0; i < rows.Keys.size(); ++i) {
        AddListGridItem(grid, rows.Keys[i], rows.Names[i], QStringLiteral("tab"));
        list.Add(0, rows.Keys[i], rows.Names[i], QStringLiteral("tab"), QStringLiteral("tab"));
    }
    const int32_t chosen = rows.Control.ListIndex.value_or(-1);
    // ListIndex counts from 0 and -1 means none. With no tab pages the range test fails for any
    // index, so nothing is selected.
    if (chosen >= 0 && chosen < rows.Keys.size()) {
        SetListGridItemState(grid, rows.Keys[chosen], QStringLiteral("select"), true);
        list.SetSelectedItem(list.Item(rows.Keys[chosen]));
    }
}

void PutRows(const PropertyPages& p, DesignerForm& w)
{
    for (const PropertyRow& row : p.Rows) {
        // The ghosted flag and text set on this item are what ShowPropertyEditor later reads to
        // decide the page and its title, while the same state on ElPropList2 is for the visible
        // list. Both must be kept equal.
        if (ui::ListItem* item = w.ElPropList.Item(row.Key)) {
            item->SetGhosted(row.Greyed);
            if (row.Caption)
                item->SetText(*row.Caption);
        }
        SetListGridItemState(w.ElPropList2, row.Key, QStringLiteral("ghosted"), row.Greyed);
        if (row.Caption)
            SetListGridItemState(w.ElPropList2, row.Key, QStringLiteral("text"), *row.Caption);
    }
}

void PutPopupMenu(const PopupMenuState& m, DesignerForm& w)
{
    w.mnuEpFont.SetEnabled(m.FontEnabled);
    for (int i = 0; i < 2; ++i)
        if (w.mnuEpMisc.Exists(i))
            w.mnuEpMisc(i).SetEnabled(m.MiscEnabled[static_cast<size_t>(i)]);
    w.mnuEpTextA.SetEnabled(m.TextAEnabled);
    w.mnuEpBorder.SetEnabled(m.BorderEnabled);
    if (w.mnuAddLabel.Exists(1))
        w.mnuAddLabel(1).SetEnabled(m.AddLabelEnabled);
    w.mnuEpSheetP.SetEnabled(m.SheetPEnabled);
    w.mnuMR.SetVisible(m.MRVisible);
    for (int i = 0; i < 3; ++i) {
        // When TextAChecked is unset the three check marks stay as the last element left them.
        if (m.TextAChecked && w.mnuEpTextA2.Exists(i))
            w.mnuEpTextA2(i).SetChecked((*m.TextAChecked)[static_cast<size_t>(i)]);
        if (w.mnuEpBorder2.Exists(i))
            w.mnuEpBorder2(i).SetChecked(m.BorderChecked[static_cast<size_t>(i)]);
    }
    // Items made for tab pages stay made; those beyond the form's pages are hidden.
    for (qsizetype i = 0; i < m.SheetCaptions.size(); ++i) {
        // Item 0 stands for every tab page, so a form with three pages uses items 0 to 3. If an
        // earlier form had five pages, items 4 and 5 exist already and are hidden by the loop
        // below.
        const int index = static_cast<int>(i);
        if (!w.mnuEpSheet.Exists(index))
            w.mnuEpSheet.Load(index);
        ui::Menu& item = w.mnuEpSheet(index);
        item.SetCaption(m.SheetCaptions[i]);
        item.SetVisible(true);
        // SheetChecked is indexed by the caption's position, so it must have at least as many
        // entries as SheetCaptions.
        item.SetChecked(m.SheetChecked[static_cast<size_t>(i)]);
    }
    for (int index : w.mnuEpSheet.Indexes())
        if (index >= m.SheetCaptions.size())
            w.mnuEpSheet(index).SetVisible(false);
}

// Every page control with the window's control that shows it, member by member for the
// arrays the window has. The text field's two check boxes share one on the window: the one
// its type shows.
template <class Pages, class F>
void ForEachBinding(Pages& p, DesignerForm& w, F&& fn)
{
    // An index the window has no control for is skipped, and its value then keeps what the fill
    // gave it, also at the store. The template serves both PutPages with const pages and TakePages
    // with writable ones, so a control is read back into the very value it was written from. A new
    // page control needs its one line here to take part in both.
    const auto all = [&](auto& values, auto& controls) {
        for (size_t i = 0; i < values.size(); ++i)
            if (controls.Exists(static_cast<int>(i)))
                fn(values[i], controls(static_cast<int>(i)));
    };
    fn(p.NameTxt, w.NameTxt);
    fn(p.WEKedId, w.WEKedId);
    fn(p.BorderLab, w.BorderLab);
    fn(p.BorderCombo, w.BorderCombo);
    fn(p.ColLab, w.ColLab);
    fn(p.ColPic1, w.ColPic1);
    fn(p.ColPic2, w.ColPic2);
    fn(p.TranspCheck, w.TranspCheck);
    fn(p.AlignLab, w.AlignLab);
    fn(p.AlignCombo, w.AlignCombo);
    fn(p.FontLab, w.FontLab);
    fn(p.FontButt, w.FontButt);
    fn(p.FormBackButt, w.FormBackButt);
    fn(p.FormDelBack, w.FormDelBack);
    fn(p.FormCheck1, w.FormCheck1);
    fn(p.FormGrPic, w.FormGrPic);
    all(p.GrCombo, w.GrCombo);
    all(p.ScButt, w.ScButt);
    all(p.posCombo, w.posCombo);
    // Here the window has a single control where the pages have an array, so only entry 0 is
    // bound.
    fn(p.EditHelpPic[0], w.EditHelpPic);
    fn(p.TabOrdList, w.TabOrdList);
    fn(p.tabNameButt, w.tabNameButt);
    fn(p.tabDelButt, w.tabDelButt);
    all(p.tabMoveButt, w.tabMoveButt);
    all(p.LText1, w.LText1);
    if (w.LLab1.Exists(0))
        fn(p.LLab1, w.LLab1(0));
    all(p.ocLab, w.ocLab);
    // The label at index 100 lies outside the range of the ocLab array in the pages, so it has a
    // value of its own.
    if (w.ocLab.Exists(100))
        fn(p.ocNoEventsLab, w.ocLab(100));
    all(p.ocCombo, w.ocCombo);
    all(p.ocButt, w.ocButt);
    fn(p.oc2Butt, w.oc2Butt);
    all(p.evCombo, w.evCombo);
    all(p.evButt, w.evButt);
    all(p.RuleLab, w.RuleLab);
    fn(p.evSystemCheck, w.evSystemCheck);
    all(p.SysCombo, w.SysCombo);
    if (w.ICombo2.Exists(0))
        fn(p.ICombo2, w.ICombo2(0));
    all(p.ImFButt, w.ImFButt);
    all(p.ILab2, w.ILab2);
    fn(p.TFormatText, w.TFormatText);
    fn(p.TSizeText, w.TSizeText);
    fn(p.TFormatButt[0], w.TFormatButt);
    fn(p.TFormatButt[1], w.TFormatButt1);
    all(p.TLabel2, w.TLabel2);
    // Entry 0 is bound if its Visible is set and true, otherwise entry 1. Take leaves Visible
    // alone, so the store makes the same choice as the fill and reads the check box back into the
    // right entry.
    fn(p.MathElDisableCheck[p.MathElDisableCheck[0].Visible.value_or(false) ? 0 : 1], w.MathElDisableCheck);
    all(p.TMathCombo, w.TMathCombo);
    fn(p.bEmptyText, w.bEmptyText);
    fn(p.FileExtCombo, w.FileExtCombo);
    all(p.BLab, w.BLab);
    all(p.BButt, w.BButt);
    fn(p.BText[0], w.BText);
    all(p.CLab, w.CLab);
    fn(p.CCheck1, w.CCheck1);
    fn(p.CEditList, w.CEditList);
    fn(p.cSortCombo, w.cSortCombo);
    fn(p.FText[0], w.FText);
    fn(p.FCheck1, w.FCheck1);
    fn(p.FCheck2, w.FCheck2);
    fn(p.MText1, w.MText1);
    fn(p.MTextSpellCombo, w.MTextSpellCombo);
    fn(p.PText1, w.PText1);
    fn(p.PCheck1, w.PCheck1);
    all(p.RBButt2, w.RBButt2);
    fn(p.RBHideCaptionCheck, w.RBHideCaptionCheck);
    fn(p.RelSetLab, w.RelSetLab);
    fn(p.OneWayCheck, w.OneWayCheck);
    all(p.RBCombo, w.RBCombo);
    all(p.StImButt, w.StImButt);
    all(p.HTMLCombo, w.HTMLCombo);
    all(p.RTFCombo, w.RTFCombo);
    all(p.HTMLText, w.HTMLText);
    fn(p.FormPic, w.FormPic);
    fn(p.FormFolderButt, w.FormFolderButt);
    all(p.FolderCheck, w.FolderCheck);
}

void PutPages(const PropertyPages& p, DesignerForm& w)
{
    PutRows(p, w);
    ForEachBinding(p, w, [](const PageControl& value, auto& control) { Put(value, control); });
    // Only the list that belongs to the selection is rebuilt: list 0 for the form, list 1 for an
    // element.
    if (p.Kind == kElementForm)
        PutTabRows(p.tabList2[0], w.tabList2(0), w.tabList(0));
    else
        PutTabRows(p.tabList2[1], w.tabList2(1), w.tabList(1));
    // With the form selected, list 1 was not rebuilt above, but its visible and enabled state must
    // still follow the pages. For an element this repeats what PutTabRows did.
    PutCommon(p.tabList2[1].Control, w.tabList2(1));
    // The icons drawn from their names.
    if (p.Kind == kElementForm)
        ShowIconPreview(w.FormPic, p.FormPic.Tag.value_or(QString()));
    // The button's Tag holds the icon's name; an unset Tag is passed on as an empty name.
    if (p.Kind == kElementActionButton && w.RBButt2.Exists(0))
        ShowIconPreview(w.RBButt2(0), p.RBButt2[0].Tag.value_or(QString()));
    // The list is unbound before it is cleared and bound again only for the form, so with an
    // element selected it stays empty and unbound.
    UnbindFormPopupList();
    w.FormPopupMenuList.Clear();
    if (p.Kind == kElementForm) {
        BindFormPopupList();
        w.FormPopupUpdateFieldsVisiblity();
    }
    ShowRuleRow(1, p.EditRuleRowShown);
    PutPopupMenu(p.Popup, w);
    ShowElementPosition();
}

// The element of the selection, none for the form or a group.
ElementDef* SelectedElementDef()
{
    // The result points straight into the form's Elements, so a write through it changes the
    // model. Both indexes are checked against the model's counts, since the designer state may
    // hold -1 for no form or no element.
    const DesignerState& d = Designer();
    ModelState& m = Model();
    if (d.EdSelKind == kElementForm || d.EdFormIndex < 0 || d.EdFormIndex >= m.DatabaseNow.FormCount)
        return nullptr;
    FormDef& form = m.Forms[d.EdFormIndex];
    if (d.EdElementIndex < 0 || d.EdElementIndex >= form.ElementCount)
        return nullptr;
    return &form.Elements[static_cast<size_t>(d.EdElementIndex)];
}

int32_t& PlaceField(ElementDef& el, int i)
{
    // The order left, top, width, height is also that of the PosSizeText boxes and of the place
    // array in PositionTextChange. Any index other than 0 to 2 gives the height.
    switch (i) {
    case 0:
        return el.Left;
    case 1:
        return el.Top;
    case 2:
        return el.Width;
    default:
        return el.Height;
    }
}

// A typed place or size, applied to the element and its control at once. A size below the
// smallest control or a place left of or above the form is not taken.
void PositionTextChange(DesignerForm& w, int i)
{
    DesignerState& d = Designer();
    // EdBusy is set while ShowElementPosition writes these boxes, so its own text does not come
    // back as an edit. With several elements selected no single one could take the value.
    if (d.EdBusy || w.msSelPic.Visible())
        return;
    ElementDef* el = SelectedElementDef();
    if (!el)
        return;
    bool ok = false;
    const double typed = w.PosSizeText(i).Text().trimmed().toDouble(&ok);
    // Each keystroke arrives here, so typing a width of 1500 passes through 1 and 15, which are
    // ignored, and is first applied at 150. For the left or top edge, where 0 is the least, every
    // one of these steps moves the element.
    const double least = i < 2 ? 0 : 150;
    if (!ok || !std::isfinite(typed) || typed < least || typed > 1e7)
        return;
    // On the surface the controls hold the geometry; the element takes it from them.
    ui::Control* control = GetElementControl(w.Host, d.EdElementIndex);
    if (!control)
        return;
    double place[4] = {control->Left(), control->Top(), control->Width(), control->Height()};
    // Only the typed member is replaced, because Move needs all four; 1500.6 becomes 1501.
    place[i] = std::round(typed);
    control->Move(place[0], place[1], place[2], place[3]);
    // This has to follow the move, since the element takes its geometry from the control. The
    // selection frame is placed last, around the final rectangle.
    StoreDesignedGeometry(w.Host);
    frSetEl(w.Host, d.EdFormIndex, *control, d.EdElementIndex, true);
    w.Host.PlaceSelectionFrame();
}

// --- The controls back into the values ------------------------------------------------------

void Take(PageControl& p, const ui::Control& c)
{
    // Labels, buttons and other controls without an overload of their own arrive here through
    // their base class; only their Tag can carry a setting.
    p.Tag = c.Tag();
}
void Take(PageControl& p, const ui::TextBox& c)
{
    p.Text = c.Text();
    p.Tag = c.Tag();
}
void Take(PageControl& p, const ui::ComboBox& c)
{
    // Loaded and LoadedIndex are left untouched, so that the store can tell a choice the user
    // changed from the one the fill made.
    p.ListIndex = c.ListIndex();
    p.Text = c.Text();
    p.Tag = c.Tag();
}
void Take(PageControl& p, const ui::CheckBox& c)
{
    // Any value other than 1 counts as not ticked.
    p.Tick = c.Value() == 1;
    p.Tag = c.Tag();
}
void Take(PageControl& p, const ui::PictureBox& c)
{
    p.Color = static_cast<int32_t>(c.BackColor());
    p.Tag = c.Tag();
}

void TakePages(PropertyPages& p, DesignerForm& w)
{
    ForEachBinding(p, w, [](PageControl& value, const auto& control) { Take(value, control); });
    // The grid counts its rows from 1, 0 standing for none.
    p.tabList2[1].Control.ListIndex = w.tabList2(1).CurrentRow() - 1;
}

// The object the pages were filled from, found again by its ID: elements may have moved in
// the form's list since.
bool FindPagesTarget(PropertyPages& p)
{
    const DesignerState& d = Designer();
    const ModelState& m = Model();
    if (p.Kind == kElementForm) {
        // For a form EdPropElementID holds the negated form ID: -12 looks up form 12.
        p.FormIndex = GetFormIndex(-d.EdPropElementID);
        return p.FormIndex >= 0;
    }
    if (p.FormIndex < 0 || p.FormIndex >= m.DatabaseNow.FormCount)
        return false;
    const FormDef& form = m.Forms[p.FormIndex];
    p.ElementIndex = GetElementIndex(d.EdPropElementID, form);
    // The kind must still match, because the pages hold the values of one kind and would otherwise
    // be written into an element of another. On false the caller stores nothing.
    return p.ElementIndex >= 0 && form.Elements[static_cast<size_t>(p.ElementIndex)].Kind == p.Kind;
}

// The title strip: as wide as the title measured on its hidden label, plus 4 pixels.
void DrawPropertyPageTitle(DesignerForm& w, const QString& title)
{
    w.ElPropTabLab.SetVisible(false);
    // AutoSize is on before the caption is set, so that the label's width follows the new title;
    // PlacePropertyPageTitle then reads that width.
    w.ElPropTabLab.SetAutoSize(true);
    w.ElPropTabLab.SetCaption(title);
    w.ElPropTabText.SetForeColor(ui::RGB(0, 0, 0));
    w.ElPropTabText.ZOrder(0);
    PlacePropertyPageTitle(w);
}

}  // namespace

void PlacePropertyPageTitle(DesignerForm& w)
{
    // At the panel's right end; the name box gives up room (down to a short box) so that the
    // title shows whole. One longer than that is cut with dots, whole in its tip, until the
    // panel is widened.
    constexpr double kDesignedName = 3000, kShortestName = 1500;
    // All measures are in twips, and px is one pixel. With px 15, a label 1500 wide, the name box
    // at 1000 and a panel of 9000, whole is 1560, end 8880 and nameRoom 6260, so the box gets its
    // full 3000 and the title starts at 7320.
    const double px = Globals().TwipsX;
    const QString title = w.ElPropTabLab.Caption();
    const double whole = w.ElPropTabLab.Width() + 4 * px;
    const double end = w.ElPropPic.Width() - 8 * px;
    const double nameRoom = end - whole - 4 * px - w.NameTxt.Left();
    w.NameTxt.SetWidth(std::clamp(nameRoom, kShortestName, kDesignedName));
    const double left = w.NameTxt.Left() + w.NameTxt.Width() + 4 * px;
    // In a panel 4000 wide, with the other numbers as above, end is 3880 and nameRoom 1260, so the
    // name box stops at 1500 and left is 2560. The title gets 1320 instead of 1560 and is
    // shortened to 84 pixels.
    const double width = std::min(whole, std::max(0.0, end - left));
    const QFontMetrics metrics(w.ElPropTabText.Font());
    const bool fits = width >= whole;
    w.ElPropTabText.SetCaption(
        fits ? title : metrics.elidedText(title, Qt::ElideRight, static_cast<int>((width - 4 * px) / px)));
    w.ElPropTabText.SetToolTipText(fits ? QString() : title);
    // If the panel ends before the name box does, the width is 0 and the strip stays at left, so
    // it does not slide over the box.
    w.ElPropTabText.Move(std::max(end - width, left), w.ElPropTabText.Top(), width, w.ElPropTabText.Height());
}

void FillElementPropertyList()
{
    DesignerState& d = Designer();
    DesignerForm& w = DesignerWindow();
    d.EdBusy = true;
    // FillPages takes -1 as the form itself, whatever element index the designer state still
    // holds.
    const int32_t element = d.EdSelKind == kElementForm ? -1 : d.EdElementIndex;
    // The values are complete before any control is touched, so that nothing a control's
    // change event could store is half loaded.
    Panel().Pages = FillPages(d.EdFormIndex, element);
    Panel().Filled = true;
    PutPages(Panel().Pages, w);
    w.Host.PlaceSelectionFrame();
    // Runs after PutPages because it reads the greyed state and caption the fill has just put on
    // the rows.
    ShowPropertyEditor();
    // The flag is cleared outright and not put back to its earlier value, so a caller that had set
    // it finds it off afterwards.
    d.EdBusy = false;
}

void StoreElementProperties()
{
    DesignerState& d = Designer();
    if (d.EdBusy || !Panel().Filled || !DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    PropertyPages& p = Panel().Pages;
    // The target is found again before any control is read; if it is gone or has changed its kind,
    // the pages stay as they were and the model is not touched.
    if (!FindPagesTarget(p))
        return;
    TakePages(p, w);
    StorePages(p);
    // A form name the check cleaned goes back into the box and the tree, so that the next
    // keystroke finds nothing to clean and tells nothing again; a label's name and caption
    // box follow each other.
    d.EdBusy = true;
    if (p.NameTxt.Text && w.NameTxt.Text() != *p.NameTxt.Text)
        w.NameTxt.SetText(*p.NameTxt.Text);
    if (p.Kind == kElementLabel && p.LText1[1].Text && w.LText1.Exists(1)) {
        // Line ends are made equal for the comparison only: "A\r\nB" in the box and "A\nB" in the
        // pages count as the same text. Otherwise a caption of several lines would be written into
        // the box again at every keystroke.
        QString shown = w.LText1(1).Text();
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QString stored = *p.LText1[1].Text;
        stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (shown != stored)
            w.LText1(1).SetText(*p.LText1[1].Text);
    }
    d.EdBusy = false;
}

void ShowPropertyEditor()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    ui::ListItem* row = w.ElPropList.SelectedItem();
    // With no row chosen the key and caption are empty and the row does not count as greyed.
    const QString key = row ? row->Key() : QString();
    const QString caption = row ? row->Text() : QString();
    const bool greyed = row && row->Ghosted();
    const ModelState& m = Model();
    QString name;
    if (d.EdFormIndex >= 0 && d.EdFormIndex < m.DatabaseNow.FormCount) {
        const FormDef& form = m.Forms[d.EdFormIndex];
        name = d.EdSelKind == kElementForm || d.EdElementIndex < 0 || d.EdElementIndex >= form.ElementCount
                   ? form.Name
                   : form.Elements[static_cast<size_t>(d.EdElementIndex)].Name;
    }
    // Any kind below that of the form is shown as the form.
    const int16_t kind = d.EdSelKind < kElementForm ? kElementForm : d.EdSelKind;
    const PagePanels s = PagePanelsFor(key, greyed, kind, w.MultiElFrame.Visible(), caption, name);
    w.GhFrame.SetVisible(s.GhFrame);
    w.PosFrame.SetVisible(s.PosFrame);
    w.DefaultFrame.SetVisible(s.DefaultFrame);
    w.OnChangeFrame.SetVisible(s.OnChangeFrame);
    // The fill binds this button as well, but whether it shows depends on the chosen row, so this
    // decision has to come after the fill's.
    if (w.BButt.Exists(6))
        w.BButt(6).SetVisible(s.ColumnSetupButton);
    w.RulesFrame.SetVisible(s.RulesFrame);
    w.SetEVControls();
    w.NameLab.SetVisible(s.NameShown);
    w.NameTxt.SetVisible(s.NameShown);
    w.ElPropTabText.SetVisible(s.TitleShown);
    w.ScalingFrame.SetVisible(s.ScalingFrame);
    w.TabsFrame.SetVisible(s.TabsFrame);
    w.PrivateFrame200.SetVisible(s.ToolTipPage);
    w.PrivateFrame201.SetVisible(s.FormMenuPage);
    w.PrivateFrame210.SetVisible(s.SystemPage);
    for (int k = 0; k < 17; ++k)
        w.PrivateFrame(k).SetVisible(s.PrivateFrame[static_cast<size_t>(k)]);
    DrawPropertyPageTitle(w, s.Title);
    // The page's captions are those of the selection now.
    w.FitPageLabels();
}

void ApplyPropertyEdit(const QString& key)
{
    DesignerState& d = Designer();
    if (d.EdBusy || !DesignerWindowLoaded())
        return;
    // The model is brought up to date first, because everything below works from the model and not
    // from the controls.
    StoreElementProperties();
    DesignerForm& w = DesignerWindow();
    const ModelState& m = Model();
    if (d.EdFormIndex < 0 || d.EdFormIndex >= m.DatabaseNow.FormCount)
        return;
    if (d.EdSelKind == kElementForm) {
        // Any edit of the form other than its name can change the look of the whole form, so all
        // of it is applied again. A new name changes only the tree, the form information and the
        // title.
        if (key != QLatin1String("name")) {
            frSet(w.Host, d.EdFormIndex, true);
            return;
        }
        // The tree's nodes are keyed by form index, "form3" for index 3. The text comes from the
        // model, which holds the name after StorePages has cleaned it.
        if (ui::TreeNode* node = w.FormsList.Node(QStringLiteral("form") + QString::number(d.EdFormIndex)))
            node->SetText(m.Forms[d.EdFormIndex].Name);
        w.frSetFormInfo();
        ShowPropertyEditor();
        return;
    }
    if (d.EdElementIndex < 0 || d.EdElementIndex >= m.Forms[d.EdFormIndex].ElementCount)
        return;
    // An element without a control on the surface is skipped here, but its name is still refreshed
    // below.
    if (ui::Control* control = GetElementControl(w.Host, d.EdElementIndex))
        frSetEl(w.Host, d.EdFormIndex, *control, d.EdElementIndex, true);
    // A label's caption holds its name.
    const bool label =
        m.Forms[d.EdFormIndex].Elements[static_cast<size_t>(d.EdElementIndex)].Kind == kElementLabel;
    if (key == QLatin1String("name") || label) {
        w.frSetFormInfo();
        ShowPropertyEditor();
    }
}

void ShowElementPosition()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const ElementDef* el = w.msSelPic.Visible() ? nullptr : SelectedElementDef();
    DesignerState& d = Designer();
    // The earlier value is put back at the end because PutPages calls this in the middle of a
    // fill. Clearing the flag here would let the change events of the rest of the fill store.
    const bool busy = d.EdBusy;
    d.EdBusy = true;
    for (int i = 0; i < 4; ++i) {
        ui::TextBox& box = w.PosSizeText(i);
        box.SetVisible(el != nullptr);
        // The box the user types in keeps what was typed.
        if (el && !box.HasFocus()) {
            // The cast is needed only because PlaceField returns a writable reference; the value
            // is just read.
            const QString text = QString::number(PlaceField(*const_cast<ElementDef*>(el), i));
            if (box.Text() != text)
                box.SetText(text);
        }
    }
    w.ShowFollowingLabels();
    d.EdBusy = busy;
}

void UpdateElementPopupMenu()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    // Worked out again from the pages last held, without a new fill; only whether several elements
    // are selected is read from the window.
    PutPopupMenu(ElementPopupMenuState(Panel().Pages, w.msSelPic.Visible()), w);
}

void FillTabPageList()
{
    if (!DesignerWindowLoaded())
        return;
    const DesignerState& d = Designer();
    const ModelState& m = Model();
    if (d.EdFormIndex < 0 || d.EdFormIndex >= m.DatabaseNow.FormCount)
        return;
    DesignerForm& w = DesignerWindow();
    PropertyPages& p = Panel().Pages;
    // Only the tab page values are replaced in the held pages; the rest keep what the last fill or
    // store left, so edits on other pages are not lost.
    FillFormTabPages(p, m.Forms[d.EdFormIndex]);
    PutTabRows(p.tabList2[0], w.tabList2(0), w.tabList(0));
    Put(p.tabNameButt, w.tabNameButt);
    Put(p.tabDelButt, w.tabDelButt);
    // Walks the window's own indexes and skips those the pages have no value for.
    for (int i : w.tabMoveButt.Indexes())
        if (i >= 0 && i < static_cast<int>(p.tabMoveButt.size()))
            Put(p.tabMoveButt[static_cast<size_t>(i)], w.tabMoveButt(i));
    UpdateElementPopupMenu();
}

void ConnectPageHandlers(DesignerForm& w)
{
    // Every handler stores nothing while the pages are being filled: ApplyPropertyEdit and
    // StoreElementProperties test EdBusy first.
    const auto edit = [] { ApplyPropertyEdit(QString()); };
    // Unlike edit, this writes the model without applying the element to the surface again.
    const auto store = [] { StoreElementProperties(); };
    w.NameTxt.Change = [] { ApplyPropertyEdit(QStringLiteral("name")); };
    for (int i : w.GrCombo.Indexes())
        w.GrCombo(i).Click = edit;
    for (int i : w.LText1.Indexes())
        w.LText1(i).Change = edit;
    for (int i : w.ocCombo.Indexes())
        w.ocCombo(i).Click = [&w, i] {
            // Tested here as well, because during a fill the pages decide whether the button is
            // enabled, and the line below would override them.
            if (Designer().EdBusy)
                return;
            // The button is usable only while entry 1 of its list is chosen.
            if (w.ocButt.Exists(i))
                w.ocButt(i).SetEnabled(w.ocCombo(i).ListIndex() == 1);
            ApplyPropertyEdit(QString());
        };
    for (ui::CheckBox* c : {&w.RBHideCaptionCheck, &w.TranspCheck, &w.FCheck1, &w.FCheck2, &w.CCheck1,
                            &w.FormCheck1, &w.PCheck1})
        c->Click = edit;
    for (int i = 0; i < 4; ++i)
        w.PosSizeText(i).Change = [&w, i] { PositionTextChange(w, i); };
    w.TFormatText.Change = edit;
    w.PText1.Change = edit;
    w.BorderCombo.Click = edit;
    if (w.posCombo.Exists(1))
        w.posCombo(1).Click = store;
    if (w.TMathCombo.Exists(0))
        w.TMathCombo(0).Click = store;
    if (w.tabList2.Exists(1))
        w.tabList2(1).RowChange = store;
    // A row of the visible list chooses the same row of its twin, whose page is shown.
    w.ElPropList2.RowChange = [&w] {
        // Rows count from 1, so 0 means none. Column 0 of a row holds its key, by which the twin's
        // item is found.
        const int row = w.ElPropList2.CurrentRow();
        if (row <= 0)
            return;
        if (ui::ListItem* item = w.ElPropList.Item(w.ElPropList2.CellValue(row, 0).toString()))
            w.ElPropList.SetSelectedItem(item);
        // ShowPropertyEditor reads the selected item of the twin, so the choice must have been
        // passed on before this call.
        ShowPropertyEditor();
    };
}

void ReloadDesignedForm()
{
    // Values still in the controls go into the model before the form is applied from it. The store
    // returns silently when the window is not loaded, so that is tested again below.
    StoreElementProperties();
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    frSet(w.Host, Designer().EdFormIndex, true);
    w.frSetFormInfo();
}
