/*
 * Carries out the designer's commands on sheets and tab order: adding, deleting, moving and
 * editing sheets, putting elements on them, and ordering the elements for the Tab key. A sheet
 * lives in two places, its entry in Sheets and a set of form parameters numbered by position, so a
 * move or deletion must change both together. Elements name their sheet by ID, which lets sheets
 * change places without touching them. The commands take the form from EdFormIndex, mostly change
 * the model first, and then bring the surface, sheet list and current row in line with it.
 * ConnectSheetHandlers ties them to the controls.
 */
#include "windows/designer/sheet_commands.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/clipboard.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_pages.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "windows/render/form_background.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_sheets.h"
#include "windows/render/tab_order.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <array>

namespace {

// The settings stored per sheet position. A base name missing here would stay behind at the old
// position when sheets are moved or deleted.
constexpr std::array<const char*, 5> kSheetKeys = {"sheet_rule_use", "sheet_rule", "sheet_col_use",
                                                   "sheet_col", "sheet_script"};

QString SheetKey(const char* base, int16_t position)
{
    // Base "sheet_col" at position 2 gives "sheet_col2".
    return QLatin1String(base) + QString::number(position);
}

// The form being designed; null when none is.
FormDef* DesignedForm()
{
    const int16_t f = Designer().EdFormIndex;
    if (f < 0 || f >= Model().DatabaseNow.FormCount)
        return nullptr;
    return &Model().Forms[f];
}

// The position of the current row of a sheet grid (its rows count from 1), -1 for none.
int16_t SheetRow(int index)
{
    // In the sheet list, grid row 1 is sheet 0. In the element's chooser (grid 1) the same result
    // 0 stands for every sheet, so callers there subtract one more.
    DesignerForm& w = DesignerWindow();
    return w.tabList2.Exists(index) ? static_cast<int16_t>(w.tabList2(index).CurrentRow() - 1) : -1;
}

void ShowSheet(int16_t position)
{
    DesignerForm& w = DesignerWindow();
    SetFormPart(w.Host, w.Host.ShownRecord(), position, true);
}

void RedrawSheetBackground()
{
    DesignerForm& w = DesignerWindow();
    DrawFormBackground(w.Host);
    w.Host.DrawDesignerGrid();
}

void SelectSheetLine(int16_t position)
{
    DesignerWindow().Host.SelectSheetRow(position);
}

void Beep()
{
    MessageBoxes().Beep();
}

}  // namespace

void ExchangeSheetSettings(FormDef& form, int16_t a, int16_t b)
{
    for (const char* base : kSheetKeys) {
        // Both values are read before either is written, or the first write would lose one of
        // them. The entries in Sheets are left to the caller.
        const QString first = GetPar(form.Params, SheetKey(base, a));
        const QString second = GetPar(form.Params, SheetKey(base, b));
        SetPar(form.Params, SheetKey(base, a), second);
        SetPar(form.Params, SheetKey(base, b), first);
    }
}

void DropSheetSettings(FormDef& form, int16_t position)
{
    for (const char* base : kSheetKeys) {
        // Needs SheetCount as it was before the deletion. With 4 sheets and position 1, settings 2
        // move to 1 and 3 to 2, then those numbered 3 are emptied so that a sheet added later does
        // not inherit them.
        for (int16_t j = position; j + 1 < form.SheetCount; ++j)
            SetPar(form.Params, SheetKey(base, j),
                   GetPar(form.Params, SheetKey(base, static_cast<int16_t>(j + 1))));
        if (form.SheetCount > 0)
            SetPar(form.Params, SheetKey(base, static_cast<int16_t>(form.SheetCount - 1)), QString());
    }
}

void tabAddButt_Click()
{
    FormDef* form = DesignedForm();
    if (!form)
        return;
    const QString name =
        InputText(GetText(499, 0), QStringLiteral("Sheet ") + QString::number(form->NextSheetID), false,
                  QString(), false, QString());
    // The result "1" leaves the form unchanged.
    if (DialogResults().DialogResult == QLatin1String("1"))
        return;
    // The old count is the new sheet's index. The count rises once the entry is set up and named.
    const int16_t at = form->SheetCount;
    InitSheetEntry(*form, at);
    form->Sheets[static_cast<size_t>(at)].Name = name;
    ++form->SheetCount;
    // The first sheet takes every element that was on no sheet.
    if (form->SheetCount == 1)
        for (ElementDef& el : form->Elements)
            el.SheetID = form->Sheets[0].ID;
    FillTabPageList();
    ReloadDesignedForm();
}

void tabDelButt_Click()
{
    FormDef* form = DesignedForm();
    if (!form || form->SheetCount == 0)
        return;
    // The last sheet cannot be deleted; the user gets a message instead.
    if (form->SheetCount == 1) {
        ShowMessage(GetText(552, 3), kMsgExclamation, QString());
        return;
    }
    // Yes removes the sheet's elements with it, No keeps them on no particular sheet, and Cancel
    // changes nothing.
    const int32_t answer = ShowMessage(GetText(2655, 0), kMsgYesNoCancel + kMsgQuestion, QString());
    if (answer == kMsgCancel)
        return;
    const int16_t position = SheetRow(0);
    if (position < 0 || position >= form->SheetCount)
        return;
    const int32_t sheetID = form->Sheets[static_cast<size_t>(position)].ID;
    const int16_t formIndex = Designer().EdFormIndex;
    // The selection leaves the elements first: a removed element must not be stored into.
    SelectElementControl(kElementForm, 0);
    // Runs from the end so that a removal does not shift elements still to be visited. The test
    // against ElementCount passes over an index that removals have put past the end.
    for (int16_t e = static_cast<int16_t>(form->ElementCount - 1); e >= 0; --e) {
        if (e >= form->ElementCount || form->Elements[static_cast<size_t>(e)].SheetID != sheetID)
            continue;
        form->Elements[static_cast<size_t>(e)].SheetID = 0;
        if (answer == kMsgYes) {
            int16_t index = e;
            RemoveFormElement(formIndex, index);
        }
    }
    // The settings go first, since DropSheetSettings relies on the count that still includes this
    // sheet.
    DropSheetSettings(*form, position);
    form->Sheets.erase(form->Sheets.begin() + position);
    --form->SheetCount;
    PrepareAllElements();
    DesignerForm& w = DesignerWindow();
    SelectElementControl(kElementForm, 0);
    frSet(w.Host, formIndex, true);
    FillTabPageList();
    ReloadDesignedForm();
}

void tabMoveButt_Click(int index)
{
    FormDef* form = DesignedForm();
    if (!form)
        return;
    const int16_t row = SheetRow(0);
    // Button 0 moves the sheet up, the other one down. Moving row 0 up gives target -1, which
    // beeps and changes nothing.
    const auto target = static_cast<int16_t>(row + (index == 0 ? -1 : 1));
    if (row < 0 || row >= form->SheetCount || target < 0 || target >= form->SheetCount) {
        Beep();
        return;
    }
    std::swap(form->Sheets[static_cast<size_t>(row)], form->Sheets[static_cast<size_t>(target)]);
    ExchangeSheetSettings(*form, row, target);
    StoreElementProperties();
    RedrawSheetBackground();
    FillTabPageList();
    // The row is chosen after the list is refilled and follows the sheet, so repeated presses
    // carry the same sheet onward.
    SelectSheetLine(target);
    ShowSheet(target);
}

void tabNameButt_Click()
{
    FormDef* form = DesignedForm();
    if (!form || form->SheetCount == 0)
        return;
    const int16_t row = SheetRow(0);
    if (row < 0 || row >= form->SheetCount)
        return;
    // The page must be told which sheet of which form it edits.
    EditSheetProperties(Designer().EdFormIndex, row);
    StoreElementProperties();
    RedrawSheetBackground();
    ShowSheet(row);
    FillTabPageList();
    SelectSheetLine(row);
}

void tabList2_Click(int index)
{
    // Clicks that arrive while the pages are being filled are ignored; storing then would write
    // half-filled pages into the model.
    if (Designer().EdBusy || !DesignedForm())
        return;
    const int16_t row = SheetRow(index);
    DesignerForm& w = DesignerWindow();
    if (index == 0) {
        ShowSheet(row);
        return;
    }
    // The element's own chooser: row 0 every sheet, row k sheet k - 1.
    StoreElementProperties();
    // Row 3 turns to sheet 2 unless it is already shown; row 0 leaves the page as it is.
    if (row >= 1 && row - 1 != w.Host.FormFormPart)
        ShowSheet(static_cast<int16_t>(row - 1));
}

void mnuEpSheet_Click(int index)
{
    FormDef* form = DesignedForm();
    // Index 0 means every sheet and k means sheet k - 1, so an index equal to SheetCount is still
    // valid.
    if (!form || index < 0 || index > form->SheetCount)
        return;
    DesignerForm& w = DesignerWindow();
    DesignerState& d = Designer();
    if (w.msSelPic.Visible()) {
        // A group is written straight into the model, because the property pages hold the settings
        // of one element. ID 0 puts its members on every sheet.
        const int32_t sheetID = index == 0 ? 0 : form->Sheets[static_cast<size_t>(index - 1)].ID;
        for (size_t e = 0; e < form->Elements.size() && e < static_cast<size_t>(form->ElementCount); ++e)
            if (IsGroupMember(static_cast<int32_t>(e)))
                form->Elements[e].SheetID = sheetID;
        PrepareAllElements();
        frSet(w.Host, d.EdFormIndex, true);
        if (index >= 1)
            ShowSheet(static_cast<int16_t>(index - 1));
        DrawGroupSelection();
        return;
    }
    // For a single element the menu works through the panel: both choosers are set first, then the
    // store takes the sheet from the pages. They count from 1, so menu index 0 is item 1.
    if (w.tabList(1).Item(index + 1))
        w.tabList(1).SetSelectedItem(w.tabList(1).Item(index + 1));
    w.tabList2(1).SetCurrentRow(index + 1);
    StoreElementProperties();
    if (d.EdKindNow != kElementForm && index >= 1 && index - 1 != w.Host.FormFormPart)
        ShowSheet(static_cast<int16_t>(index - 1));
}

void tabOrdButt_Click(int index)
{
    FormDef* form = DesignedForm();
    if (!form)
        return;
    DesignerForm& w = DesignerWindow();
    ui::ListBox& list = w.TabOrdList;
    // Buttons 2 and 3 order the whole form automatically, after pending panel edits are stored; 0
    // and 1 move one row up or down.
    if (index == 2 || index == 3) {
        StoreElementProperties();
        AutoTabOrder(*form, index == 2 ? 0 : 1);
        SetTabIndexes(w.Host, true);
        if (list.ListCount() > 0)
            list.SetListIndex(0);
        return;
    }
    if (index != 0 && index != 1)
        return;
    const int p = list.ListIndex();
    const int q = p + (index == 0 ? -1 : 1);
    // With no row chosen p is -1, and moving down would give the valid looking q = 0, so p is
    // tested too.
    if (p < 0 || q < 0 || q >= list.ListCount()) {
        Beep();
        return;
    }
    const int e = list.ItemData(p);
    const int other = list.ItemData(q);
    if (e < 0 || e >= form->ElementCount || other < 0 || other >= form->ElementCount)
        return;
    // The row number itself is the stored order. Moving row 2 up gives its element "1" and the
    // neighbour "2"; the chosen row then follows the element.
    SetPar(form->Elements[static_cast<size_t>(e)].Params, QStringLiteral("tabo"), QString::number(q));
    SetPar(form->Elements[static_cast<size_t>(other)].Params, QStringLiteral("tabo"), QString::number(p));
    SetTabIndexes(w.Host, true);
    list.SetListIndex(q);
}

void ConnectSheetHandlers(DesignerForm& w)
{
    // Missing buttons are made before the loop over the indexes below, so they get their Click
    // handler there too.
    for (int i = 0; i < 2; ++i)
        if (!w.tabOrdButt.Exists(i)) {
            ui::CommandButton& b = w.tabOrdButt.Add(&w.PrivateFrame0, i);
            b.Move(3240 + i * 1080, 960, 1020, 360);
            b.SetCaption(GetText(4611, 2 + i));
        }
    w.tabAddButt.Click = [] { tabAddButt_Click(); };
    w.tabDelButt.Click = [] { tabDelButt_Click(); };
    w.tabNameButt.Click = [] { tabNameButt_Click(); };
    for (int i : w.tabMoveButt.Indexes()) {
        if (i == 0 || i == 1)
            w.tabMoveButt(i).SetCaption(GetText(4611, 2 + i));
        // The index is captured by value, as the loop variable is gone by the time of a click.
        w.tabMoveButt(i).Click = [i] { tabMoveButt_Click(i); };
    }
    for (int i : w.tabOrdButt.Indexes())
        w.tabOrdButt(i).Click = [i] { tabOrdButt_Click(i); };
    if (w.tabList2.Exists(0)) {
        w.tabList2(0).Click = [] { tabList2_Click(0); };
        // Keys can move the current row without a click, so a key release shows the sheet as well.
        w.tabList2(0).KeyUp = [](int&, int) { tabList2_Click(0); };
    }
    if (w.tabList2.Exists(1))
        w.tabList2(1).Click = [] { tabList2_Click(1); };
    w.mnuEpSheet.Click = [](int index) { mnuEpSheet_Click(index); };
}
