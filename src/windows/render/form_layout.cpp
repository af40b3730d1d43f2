/*
 * Turns a form definition into placed, styled and stacked controls on a host. frSet leads the
 * work: it records which form and sheet the host shows, hides the canvas, fits and styles a
 * control for each element, restacks them, hides spare controls, and only then shows the canvas
 * and finishes scrolling, background and tab order. The designer, the main window and record
 * windows share this path and branch where they differ. Layout also writes to the model, since
 * element places are repaired in it and the main window keeps a form height there.
 */
#include "windows/render/form_layout.h"

#include "engine/model/element_kinds.h"
#include "common/id_list.h"
#include "common/internal_change.h"
#include "engine/model/model_types.h"
#include "windows/render/element_apply.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_background.h"
#include "windows/render/form_canvas.h"
#include "engine/model/form_lookups.h"
#include "windows/render/form_menus.h"
#include "windows/render/render_hooks.h"
#include "windows/render/sheet_tabs.h"
#include "windows/render/tab_order.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "common/sort_tables.h"
#include "startup/text_table.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <vector>

// Each axis is handled alone, and the size never changes. On a form 5000 wide, an element at Left
// 6000 goes to 4900. One at Left -900 with Width 500 ends at -400, left of the form, and goes to
// 100 - 500 = -400, so its right edge lies at 100.
bool RepairElementPlace(ElementDef& el, int32_t formWidth, int32_t formHeight)
{
    const ElementDef before = el;
    if (el.Left > formWidth)
        el.Left = formWidth - 100;
    if (el.Left + el.Width < 0)
        el.Left = 100 - el.Width;
    if (el.Top > formHeight)
        el.Top = formHeight - 100;
    if (el.Top + el.Height < 0)
        el.Top = 100 - el.Height;
    return el.Left != before.Left || el.Top != before.Top;
}

void CheckDuplicateElementIDs(int32_t formIndex)
{
    const FormDef& form = Model().Forms[formIndex];
    SortedIdSet seen;
    SortedIdSetClear(seen);
    for (int i = 0; i < form.ElementCount; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        const int32_t found = SortedIdSetFind(seen, el.ID, false);
        if (found > 0) {
            ShowMessage(
                QStringLiteral("Warning: Two fields on one form with same ID number were found. Please, "
                               "recreate one of the fields: ") +
                    el.Name + QStringLiteral(" or ") + form.Elements[static_cast<size_t>(found - 1)].Name,
                kMsgExclamation);
        }
        // The position is stored plus one, so that element 0 is stored as 1 and passes the found >
        // 0 test above; the message takes the one off again.
        SortedIdSetAdd(seen, el.ID, i + 1);
    }
}

namespace {

// The stacking that lowering each widget in turn gives (the last lowered at the bottom, the
// others above in their order), reached by moving only the widgets whose place among their
// siblings changes: each move is a pass over all siblings, so lowering every element of a
// large form cost the square of its size.
void LowerInTurn(const std::vector<QWidget*>& lowered)
{
    // Keeps the parents in the order first met, since the hash has no order of its own. Stacking
    // is relative to siblings, so each parent is worked out separately.
    std::vector<QWidget*> parents;
    QHash<QWidget*, std::vector<QWidget*>> byParent;
    for (QWidget* w : lowered) {
        QWidget* parent = w ? w->parentWidget() : nullptr;
        // Null entries, widgets without a parent and top-level windows have no sibling order to
        // change here.
        if (!parent || w->isWindow())
            continue;
        auto it = byParent.find(parent);
        if (it == byParent.end()) {
            parents.push_back(parent);
            it = byParent.insert(parent, {});
        }
        it->push_back(w);
    }
    for (QWidget* parent : parents) {
        const std::vector<QWidget*>& turns = byParent[parent];
        // Each widget's last turn decides its place: the last at the bottom.
        QHash<QWidget*, int> last;
        for (int i = 0; i < int(turns.size()); ++i)
            last[turns[static_cast<size_t>(i)]] = i;
        std::vector<QWidget*> target;
        target.reserve(turns.size());
        // Walking backwards puts the last lowered first, so target runs from bottom to top. A
        // widget listed twice is taken only at its later turn.
        for (int i = int(turns.size()) - 1; i >= 0; --i)
            if (last.value(turns[static_cast<size_t>(i)]) == i)
                target.push_back(turns[static_cast<size_t>(i)]);
        std::vector<QWidget*> now;
        // Qt keeps child widgets in stacking order, bottom first. Those that were not lowered are
        // appended in that order and so stay above the lowered ones.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
                now.push_back(w);
                if (!last.contains(w))
                    target.push_back(w);
            }
        QHash<QWidget*, int> place;
        place.reserve(qsizetype(target.size()));
        for (int i = 0; i < int(target.size()); ++i)
            place.insert(target[static_cast<size_t>(i)], i);
        // The longest run of widgets already in their order stays where it is.
        std::vector<int> tails, tailAt, before(now.size(), -1);
        // Finds the longest rising run of target places. tails holds the smallest last place for
        // each run length, tailAt where that widget stands in now, and before links each widget to
        // the one preceding it in its run. Example: now is A, B, C and A then B are lowered, so
        // target is B, A, C and the places read 1, 0, 2. The run 0, 2 keeps B and C still, and
        // only A moves, under C.
        for (int i = 0; i < int(now.size()); ++i) {
            const int at = place.value(now[static_cast<size_t>(i)]);
            const auto pos = std::lower_bound(tails.begin(), tails.end(), at) - tails.begin();
            if (pos > 0)
                before[static_cast<size_t>(i)] = tailAt[static_cast<size_t>(pos - 1)];
            if (pos == qsizetype(tails.size())) {
                tails.push_back(at);
                tailAt.push_back(i);
            } else {
                tails[static_cast<size_t>(pos)] = at;
                tailAt[static_cast<size_t>(pos)] = i;
            }
        }
        QSet<QWidget*> staying;
        // Follows the links back from the end of the longest run; -1 marks its start, or that
        // there are no widgets at all.
        for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = before[static_cast<size_t>(i)])
            staying.insert(now[static_cast<size_t>(i)]);
        // From the top down, each widget that moves goes right under the one above it.
        QWidget* above = nullptr;
        for (auto it = target.rbegin(); it != target.rend(); ++it) {
            if (!staying.contains(*it)) {
                if (above)
                    (*it)->stackUnder(above);
                else
                    (*it)->raise();
            }
            // Set for staying widgets too: by now this one is in its final order, so the next can
            // be placed against it.
            above = *it;
        }
    }
}

}  // namespace

void ApplyZOrder(FormHost& host, int32_t formIndex)
{
    const FormDef& form = Model().Forms[formIndex];
    // The elements by ID once, so that a long list is not searched for each of its IDs; the
    // first element of an ID wins, as the search did.
    QHash<int32_t, int16_t> byID;
    // The count is held between zero and the real size of Elements, so a count that disagrees with
    // the vector cannot lead outside it.
    const int16_t n =
        static_cast<int16_t>(std::min<size_t>(std::max<int16_t>(form.ElementCount, 0), form.Elements.size()));
    byID.reserve(n);
    // Runs from the end because a later insert replaces an earlier one: with a repeated ID, the
    // lowest index is written last and stays.
    for (int16_t i = n - 1; i >= 0; --i)
        byID.insert(form.Elements[static_cast<size_t>(i)].ID, i);
    std::vector<QWidget*> lowered;
    for (int32_t id : SplitIdList(GetPar(form.Params, QStringLiteral("zorder")))) {
        // IDs in the list that match no element of the form are passed over.
        const auto it = byID.constFind(id);
        if (it == byID.constEnd())
            continue;
        if (ui::Control* c = GetElementControl(host, it.value()); c && c->Widget())
            lowered.push_back(c->Widget());
    }
    LowerInTurn(lowered);
}

void ShowFormArea(FormHost& host, int32_t formIndex, bool designer)
{
    // This only ever turns the bar on; frSet switches it off beforehand for hosts outside the
    // designer.
    const FormDef& form = Model().Forms[formIndex];
    if (form.SheetCount >= 2 || (designer && form.SheetCount == 1))
        host.FormsSwitch.SetVisible(true);
    host.MainPic.SetVisible(true);
}

namespace {

void ColourSelectionHandles(FormHost& host)
{
    const ui::Color back = host.MainPic.BackColor();
    // A dark or system-coloured canvas gets white handles with a black outline.
    const bool darkHandles = static_cast<int32_t>(back) > 0;
    for (int k = 0; k < 8; ++k) {
        ui::PictureBox* sel = host.SelPic(k);
        if (!sel)
            continue;
        // Black is 0 and system colours are negative as a signed number, so both get the white
        // fill. A white canvas, 0xFFFFFF, is positive and gets black handles with a white outline.
        sel->SetBackColor(darkHandles ? ui::RGB(0, 0, 0) : ui::RGB(255, 255, 255));
        sel->Cls();
        sel->Line(0, 0, 90, 90, darkHandles ? ui::RGB(255, 255, 255) : ui::RGB(0, 0, 0), ui::LineBox);
    }
}

}  // namespace

// Lays out the form at formIndex, which must be a valid index into Forms, or -1 to do nothing. It
// can be called again for the form already shown; the host then keeps its sheet if that still
// exists.
void frSet(FormHost& host, int32_t formIndex, bool designer)
{
    if (formIndex == -1)
        return;
    if (!designer)
        BuildFieldMenu();
    // Leaves before FormFormI is set, so the host still names the form it laid out last.
    if (host.IsMainWindow() && host.ListOnlyResultMode())
        return;
    ModelState& m = Model();
    Render().FormHostNow = &host;
    // Read before it is overwritten, because the sheet reset below has to know whether the form
    // changed.
    const int16_t oldForm = host.FormFormI;
    host.FormFormI = static_cast<int16_t>(formIndex);
    CheckDuplicateElementIDs(formIndex);
    FormDef& form = m.Forms[formIndex];
    if (host.IsMainWindow()) {
        // A record window sets neither this nor the designer's assignment below, so laying one out
        // does not change the current form. The height parameter is written only while it reads as
        // 0, which keeps a value stored earlier.
        m.FormIndexNow = static_cast<int16_t>(formIndex);
        // Kept in memory; it reaches the file with the next save of the forms.
        if (GetParLong(form.Params, QStringLiteral("on_main_height")) == 0)
            SetPar(form.Params, QStringLiteral("on_main_height"), QString::number(form.Height));
    } else if (host.IsDesigner()) {
        m.FormIndexNow = static_cast<int16_t>(formIndex);
    }
    // With the same form and three sheets, sheet index 2 is kept; if the form now has only two
    // sheets, the host goes back to sheet 0.
    if (oldForm != formIndex || host.FormFormPart >= form.SheetCount)
        host.FormFormPart = 0;
    if (designer) {
        try {
            host.SelectFormNode(formIndex);
        } catch (...) {
            // A tree without the form's node keeps its selection.
            ReportCaughtError(QStringLiteral("form layout"));
        }
        host.MakeNoElPrepared();
    }
    host.FormsSwitch.SetVisible(designer);
    LayoutSheetTabs(host, m.RecordNow);
    // Hidden while its controls are moved and restyled, so the half-finished form is not seen;
    // ShowFormArea brings it back.
    host.MainPic.SetVisible(false);
    host.MainPic.SetBorderStyle(0);
    WriteLog(QStringLiteral("frSet Part 1"));
    {
        // The guard covers the whole block and ends with it, also when a call inside throws, so
        // setting up controls is marked as an internal change rather than the user's.
        InternalChangeScope guard;
        FitElementsToCanvas(host, formIndex, designer);
        // The place is repaired before frSetEl styles the control, so the control is set up from
        // the corrected element.
        for (int16_t i = 0; i < form.ElementCount; ++i) {
            // Kept in memory, so that at least 100 twips of every element lie on the form.
            RepairElementPlace(form.Elements[static_cast<size_t>(i)], form.Width, form.Height);
            if (ui::Control* c = GetElementControl(host, i))
                frSetEl(host, static_cast<int16_t>(formIndex), *c, i, designer);
        }
        ApplyZOrder(host, formIndex);
        WriteLog(QStringLiteral("frSet Part 4"));
        // Members past the form's own count are left from a larger form. With five text boxes
        // loaded and three text elements, members 3 and 4 are hidden but stay loaded for reuse.
        for (int16_t kind = 0; kind < kElementKindCount; ++kind) {
            const int16_t loaded = frGetObjN(host, kind);
            for (int16_t j = CountElementsOfType(formIndex, kind); j < loaded; ++j) {
                if (ui::Control* c = frGetObj(host, kind, j))
                    c->SetVisible(false);
                // The overlay is a separate array, so hiding the shape does not hide it, and it
                // may not have been loaded for this index.
                if (designer && kind == kElementShape && host.SomeGrR.Exists(j))
                    host.SomeGrR(j).SetVisible(false);
            }
        }
        WriteLog(QStringLiteral("frSet Part 5"));
    }
    if (designer) {
        ColourSelectionHandles(host);
        if (ui::Window* w = host.HostWindow())
            w->SetCaption(GetText(15, 0) + QStringLiteral(" - ") + form.Name);
    }
    WriteLog(QStringLiteral("frSet Part 6"));
    ShowFormArea(host, formIndex, designer);
    // Laid out again now that the bar's visibility is settled, this time by the host's own record,
    // which in a record window can differ from the current one.
    if (host.FormsSwitch.Visible())
        LayoutSheetTabs(host, host.ShownRecord());
    if (!designer && host.IsMainWindow() &&
        GetParLong(m.DatabaseNow.Params, QStringLiteral("mainform_set_height_each_form")) == 1) {
        // Without a height of its own the form gets its design height plus 1000 twips: 6000 gives
        // 7000. The pane is set before SetFormCanvas, so the canvas is placed for the new height.
        int32_t h = GetParLong(form.Params, QStringLiteral("h_for_mainform"));
        if (h == 0)
            h = form.Height + 1000;
        host.SetFormPaneHeight(h);
    }
    SetFormCanvas(host, designer);
    DrawFormBackground(host);
    WriteLog(QStringLiteral("frSet Part 7"));
    if (!designer && host.IsMainWindow())
        host.FormLaidOut();
    if (designer)
        host.DrawDesignerGrid();
    SetTabIndexes(host, designer);
    if (designer)
        host.FillFormTitleCombo(formIndex);
    WriteLog(QStringLiteral("frSet Part 8"));
    WriteLog(QStringLiteral("frSet - Done!!!"));
    if (host.IsMainWindow() && !designer)
        m.FormIDNow = m.Forms[m.FormIndexNow].ID;
}
