/*
 * Connects the property panel, the element menu and the designer's Edit menu to the model. A
 * handler usually finds the form and element through the indexes in the shared designer state,
 * asks the user through a dialog, puts the answer into a control or its tag, and has the panel
 * stored and refilled. With a group selected, the menu commands skip the panel and change each
 * member in the model, then lay the form out once. EdBusy marks a panel that is being filled, and
 * handlers that store return early while it is set. MakePanelControls has to run before
 * PlacePanelControls and ConnectPanelHandlers, which reach the controls it adds.
 */
#include "windows/designer/panel_handlers.h"

#include "actions/param_values.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "data/record_relations.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/panel_rules.h"
#include "windows/designer/property_pages.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/surface_commands.h"
#include "windows/designer/surface_grid.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/list_editors.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/script_launchers.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/text_formula_launch.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "formula/formula_editing.h"
#include "engine/users/users_login.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_canvas.h"
#include "windows/render/form_layout.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/startup/font_windows.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString T(int group, int item)
{
    return GetText(group, item);
}

// The form the panel works on, null without one.
FormDef* PanelForm()
{
    const DesignerState& d = Designer();
    ModelState& m = Model();
    // The index can equal the form count on purpose: DeleteCurrentForm sets it so, which makes a
    // later store find no form here.
    if (d.EdFormIndex < 0 || d.EdFormIndex >= m.DatabaseNow.FormCount)
        return nullptr;
    return &m.Forms[d.EdFormIndex];
}

// The element the panel shows, null for the form or none.
ElementDef* PanelElement()
{
    const DesignerState& d = Designer();
    FormDef* form = PanelForm();
    // The result points into the form's element list and holds only while that list is unchanged.
    // EditComboList and FieldFormulaButtonClick therefore fetch it again after their dialogs.
    if (!form || d.EdSelKind == kElementForm || d.EdElementIndex < 0 ||
        d.EdElementIndex >= form->ElementCount ||
        static_cast<size_t>(d.EdElementIndex) >= form->Elements.size())
        return nullptr;
    return &form->Elements[static_cast<size_t>(d.EdElementIndex)];
}

// The group frame's visibility tells the two cases apart: shown, a command goes to all members;
// hidden, to the one element in the panel.
bool GroupShown(DesignerForm& w)
{
    return w.msSelPic.Visible();
}

// The element indexes of the group, in increasing order.
std::vector<int32_t> GroupMembers()
{
    std::vector<int32_t> out;
    const FormDef* form = PanelForm();
    if (!form)
        return out;
    for (int32_t j = 0; j < form->ElementCount; ++j)
        if (IsGroupMember(j))
            out.push_back(j);
    return out;
}

// After a command on the whole group: the form laid out again and the group redrawn.
void RelayGroup(DesignerForm& w)
{
    // The layout comes first, so that the group's marks are drawn over the controls as they now
    // stand.
    frSet(w.Host, Designer().EdFormIndex, true);
    DrawGroupSelection();
}

// Changes every element of the group, then lays the form out again.
template <class F>
void ChangeGroup(DesignerForm& w, F&& change)
{
    FormDef* form = PanelForm();
    if (!form)
        return;
    // Values go directly into the model, since the panel shows just one element. The form is laid
    // out once after the last member, not once per member.
    for (int32_t j : GroupMembers())
        change(form->Elements[static_cast<size_t>(j)]);
    RelayGroup(w);
}

void ApplyEdit()
{
    ApplyPropertyEdit(QString());
}

// --- Look: colours, font, border, alignment ----------------------------------------------

void ColourBoxClick(ui::PictureBox& box)
{
    if (Designer().EdBusy)
        return;
    const uint32_t old = static_cast<uint32_t>(box.BackColor());
    const uint32_t chosen = ChooseColor(old);
    // A cancelled dialog keeps the colour: storing it would repaint the form's button
    // fields when the form is selected.
    if (FontSettings().DialogValue != 0)
        return;
    // The box itself holds the colour, which the next click reads back as the old one, so it is
    // painted before the edit is applied.
    DrawColorButton(box, static_cast<int32_t>(chosen), false);
    ApplyEdit();
}

// A font whose line is higher than the form would make its elements vanish: it is set to
// the largest size that fits (20 twips a point), and the user is told.
void FitFontToForm(FontDef& chosen)
{
    const FormDef* form = PanelForm();
    if (!form)
        return;
    // A form 600 twips high takes up to 30 points, so a size of 48 becomes 30. The clamp keeps at
    // least 1 for a form lower than 20 twips and at most 1000.
    const int32_t fits = std::clamp<int32_t>(form->Height / 20, 1, 1000);
    if (chosen.Size <= fits)
        return;
    QString text = ReplaceStar(T(7750, 10), QString::number(chosen.Size));
    text.replace(QStringLiteral("[*2]"), QString::number(fits));
    ShowMessage(text, kMsgExclamation, QString());
    chosen.Size = static_cast<int16_t>(fits);
}

void FontButtonClick(DesignerForm& w)
{
    DesignerState& d = Designer();
    if (d.EdBusy)
        return;
    // With the form selected, the button changes the font kept for the whole database. The size is
    // not fitted to the form in this case.
    if (d.EdSelKind == kElementForm) {
        FontDef& font = Model().DatabaseNow.Font1;
        const FontDef chosen = ChooseFont(font);
        if (FontSettings().FontDialogCancelled == QLatin1String("1"))
            return;
        font = chosen;
        ApplyEdit();
        return;
    }
    ElementDef* e = PanelElement();
    if (!e)
        return;
    FontDef chosen = ChooseFont(e->Font);
    if (FontSettings().FontDialogCancelled == QLatin1String("1"))
        return;
    // The size is fitted before the font is used, so that the model, the caption and the control
    // on the canvas all get the same one.
    FitFontToForm(chosen);
    e->Font = chosen;
    w.FontLab.SetCaption(FontDisplayText(chosen));
    // The control on the canvas takes the font at once; an element without a control there is
    // skipped.
    if (ui::Control* control = GetElementControl(w.Host, d.EdElementIndex))
        ApplyFontDescription(chosen, control->Widget());
    ApplyEdit();
}

// Fore colour (0) or back colour (1) of the element menu.
void MiscMenuClick(DesignerForm& w, int i)
{
    // For one element the menu acts as a click on the panel's colour box. Fore colour is passed on
    // only while its box is visible; otherwise item 0 does nothing.
    if (!GroupShown(w)) {
        if (i == 0 && w.ColPic2.Visible())
            ColourBoxClick(w.ColPic2);
        else if (i == 1)
            ColourBoxClick(w.ColPic1);
        return;
    }
    // The dialog starts from 0 because the members may differ and none of their colours is taken
    // as the current one.
    const uint32_t chosen = ChooseColor(0);
    if (FontSettings().DialogValue != 0)
        return;
    ChangeGroup(w,
                [&](ElementDef& e) { (i == 0 ? e.ForeColor : e.BackColor) = static_cast<int32_t>(chosen); });
}

void FontMenuClick(DesignerForm& w)
{
    if (!GroupShown(w)) {
        FontButtonClick(w);
        return;
    }
    FormDef* form = PanelForm();
    const std::vector<int32_t> members = GroupMembers();
    if (!form || members.empty())
        return;
    // Members are listed in increasing index, so the dialog opens with the font of the lowest one,
    // and the font chosen then replaces that of all members.
    FontDef chosen = ChooseFont(form->Elements[static_cast<size_t>(members.front())].Font);
    if (FontSettings().FontDialogCancelled == QLatin1String("1"))
        return;
    // The group's font is held to the form as one element's is.
    FitFontToForm(chosen);
    ChangeGroup(w, [&](ElementDef& e) { e.Font = chosen; });
}

// Border (alignment false) or text alignment (true) i of the element menu.
void ListMenuClick(DesignerForm& w, bool alignment, int i)
{
    // For one element the choice passes through the panel's list and is stored from there. An item
    // without a row in that list leaves the list's choice unchanged.
    if (!GroupShown(w)) {
        ui::ComboBox& list = alignment ? w.AlignCombo : w.BorderCombo;
        if (i < list.ListCount())
            list.SetListIndex(i);
        ApplyEdit();
        FillElementPropertyList();
        return;
    }
    ChangeGroup(w,
                [&](ElementDef& e) { (alignment ? e.Alignment : e.BorderStyle) = static_cast<int16_t>(i); });
}

void OrderMenuClick(DesignerForm& w, int i)
{
    DesignerState& d = Designer();
    FormDef* form = PanelForm();
    if (!form)
        return;
    // A group is moved in one call with all its members, a single element as a list of one. With
    // the form selected the list stays empty and nothing happens.
    std::vector<int32_t> moved;
    if (GroupShown(w))
        moved = GroupMembers();
    else if (d.EdSelKind != kElementForm)
        moved.push_back(GetElementIndex(d.EdPropElementID, *form));
    if (moved.empty())
        return;
    MoveElementsInZOrder(*form, moved, static_cast<int16_t>(i));
    // Only the stacking changes, so it is applied to the existing controls without laying the form
    // out again.
    ApplyZOrder(w.Host, d.EdFormIndex);
}

// --- Position, scaling, alignment of a group, length, ID ---------------------------------

void ShowScalingToggle(ui::Label& label)
{
    // The label's tag holds the toggle's state. UpdateScalingPanel works on a plain description,
    // from which caption and colour are copied to the label; one left unset becomes an empty
    // caption or colour 0.
    PageControl look;
    look.Tag = label.Tag();
    UpdateScalingPanel(look);
    label.SetCaption(look.Caption.value_or(QString()));
    label.SetForeColor(static_cast<ui::Color>(look.ForeColor.value_or(0)));
}

void ScalingToggleClick(DesignerForm& w, int i)
{
    if (Designer().EdBusy)
        return;
    // The toggles depend on each other, so the flip is worked out on a copy of all six tags. It
    // may release a second toggle, returned in freed, with a negative number for none; only these
    // two labels are updated.
    std::array<QString, 6> tags;
    for (int k = 0; k < 6; ++k)
        tags[static_cast<size_t>(k)] = w.ScButt(k).Tag();
    const int freed = FlipScalingToggle(tags, i);
    for (int k : {i, freed}) {
        if (k < 0)
            continue;
        w.ScButt(k).SetTag(tags[static_cast<size_t>(k)]);
        ShowScalingToggle(w.ScButt(k));
    }
    StoreElementProperties();
}

void AlignGroupClick(DesignerForm& w, int i)
{
    DesignerState& d = Designer();
    FormDef* form = PanelForm();
    if (!form || !GroupShown(w))
        return;
    GroupBox box;
    box.Left = d.EdBoxLeft;
    box.Right = d.EdBoxRight;
    box.Top = d.EdBoxTop;
    box.Bottom = d.EdBoxBottom;
    // The button's tag says which alignment is meant, and the box around the group is what the
    // members are aligned to. A false result leaves the canvas as it is.
    if (!AlignGroupElements(*form, d.EdSelFlags, box, w.AlignButt2(i).Tag(), Globals().TwipsY))
        return;
    FitElementsToCanvas(w.Host, d.EdFormIndex, true);
    DrawGroupSelection();
}

void PositionListClick(DesignerForm& w)
{
    ui::PictureBox& help = w.EditHelpPic;
    help.Cls();
    const QImage& picture = w.FormDemoPicture;
    if (!picture.isNull()) {
        // The picture's size in pixels is turned into twips: 100 pixels at 15 twips each are 1500.
        const double pw = picture.width() * Globals().TwipsX;
        const double ph = picture.height() * Globals().TwipsY;
        switch (w.posCombo(1).ListIndex()) {
        case 0:
            help.PaintPicture(picture, 50, 50, pw, ph);
            break;
        case 1:
            help.PaintPicture(picture, (help.ScaleWidth() - pw / 2) / 2, (help.ScaleHeight() - ph / 2) / 2,
                              pw, ph);
            break;
        case 2:
            help.PaintPicture(picture, 0, 0, help.ScaleWidth(), help.ScaleHeight());
            break;
        default:
            break;
        }
    }
    // The preview above is drawn even during a fill, so it matches the list; only the store and
    // the new layout wait for a real choice.
    if (Designer().EdBusy)
        return;
    StoreElementProperties();
    frSet(w.Host, Designer().EdFormIndex, true);
}

}  // namespace

void ChangeSelectedElementId()
{
    DesignerState& d = Designer();
    FormDef* form = PanelForm();
    ElementDef* e = PanelElement();
    if (d.EdBusy || !form || !e || !DesignerWindowLoaded())
        return;
    // What the panel holds goes to the element under the ID it was filled for.
    StoreElementProperties();
    bool ok = false;
    const QString entry = InputText(T(5495, 0), QString::number(e->ID), false, ok);
    // A cancelled entry ends here, with the panel's other values already stored but the ID
    // untouched.
    if (!ok)
        return;
    int32_t id = 0;
    switch (CheckNewElementId(*form, d.EdElementIndex, entry, id)) {
    case NewIdCheck::NotANumber:
    case NewIdCheck::OutOfRange:
        ShowMessage(T(5495, 1), kMsgExclamation, QString());
        return;
    case NewIdCheck::InUse:
        ShowMessage(ReplaceStar(T(5495, 2), QString::number(id)), kMsgExclamation, QString());
        return;
    case NewIdCheck::Ok:
        break;
    }
    // The old ID is kept for the closing message, because ChangeElementId is about to replace it.
    const int32_t old = e->ID;
    if (id == old)
        return;
    ChangeElementId(*form, d.EdElementIndex, id);
    // The panel and the selection both remember the element by ID. If they kept the old one, later
    // look-ups such as the one in OrderMenuClick would no longer find it.
    d.EdPropElementID = id;
    d.EdSelElementID = id;
    DesignerWindow().WEKedId.SetCaption(QStringLiteral("ID: ") + QString::number(id));
    ShowMessage(ReplaceStar(T(5495, 3), QString::number(old)), kMsgInformation, QString());
}

// --- Rules page ----------------------------------------------------------------------------

void DesignerForm::SetEVControls()
{
    // Row 0 is visibility and row 1 editability. Each row's note is the odd-numbered label:
    // evLab(1) for row 0, evLab(3) for row 1.
    for (int i = 0; i < 2; ++i) {
        ui::Label& note = evLab(2 * i + 1);
        ui::CommandButton& button = evButt(i);
        note.SetVisible(true);
        button.SetEnabled(true);
        // Modes 0 and 1 need nothing further, so note and button are switched off. Mode 2
        // describes the rule in the button's tag, mode 3 the groups in the list's tag. Neither tag
        // is cleared here, so switching the mode back shows the earlier rule or groups again.
        switch (evCombo(i).ListIndex()) {
        case 0:
        case 1:
            note.SetVisible(false);
            button.SetEnabled(false);
            button.SetCaption(T(2640, 0));
            break;
        case 2:
            button.SetCaption(T(2640, 1));
            note.SetCaption(DescribeParamValue(162, button.Tag()));
            break;
        case 3:
            button.SetCaption(T(2640, 2));
            note.SetCaption(GroupNamesFromList(evCombo(i).Tag()));
            break;
        default:
            break;
        }
    }
}

// --- Combo lists -----------------------------------------------------------------------------

void EditComboList()
{
    FormDef* form = PanelForm();
    ElementDef* e = PanelElement();
    if (!form || !e || e->Kind != kElementCombo || !DesignerWindowLoaded())
        return;
    // The panel is stored first, so that combo_type and base_on are read as they are shown now.
    StoreElementProperties();
    DesignerForm& w = DesignerWindow();
    QString& pars = e->Params;
    const int32_t type = GetParLong(pars, QStringLiteral("combo_type"));
    // Type 0 has one list in "liststr". Type 1 has one list for each entry of another combo on the
    // same form, named by its element ID in "base_on". Other types have nothing to edit here.
    if (type == 0) {
        SetPar(pars, QStringLiteral("liststr"),
               EditLongText(GetPar(pars, QStringLiteral("liststr")), w.CEditList.Caption()));
    } else if (type == 1) {
        const int16_t base = GetElementIndex(GetParLong(pars, QStringLiteral("base_on")), *form);
        if (base < 0)
            return;
        const QString baseList =
            GetPar(form->Elements[static_cast<size_t>(base)].Params, QStringLiteral("liststr"));
        const QString all = T(5490, 1);
        // The entry for editing all lists at once is put in front of the base combo's own entries.
        const QString chosen = EditListItems(all + kCrLf + baseList, T(5490, 0) + QStringLiteral("..."));
        if (ChooserCancelMark() == QLatin1String("1"))
            return;
        // The element may have moved while a dialog was up: find it again.
        e = PanelElement();
        if (!e)
            return;
        // For all entries, the separate lists are joined into one text, edited, and split again
        // into the parameters. For a single entry "Red", only the key "liststr_Red" is edited.
        if (chosen == all) {
            const QString blocks = EditLongText(ComboBaseOnConvertToOld(baseList, e->Params), all);
            ComboBaseOnConvertToNew(blocks, e->Params);
        } else {
            const QString key = QStringLiteral("liststr_") + chosen;
            SetPar(e->Params, key,
                   EditLongText(GetPar(e->Params, key), T(5490, 0) + QLatin1Char(' ') + chosen));
        }
    } else {
        return;
    }
    ApplyEdit();
}

// --- Relations -------------------------------------------------------------------------------

void ChooseRelationSet()
{
    FormDef* form = PanelForm();
    ElementDef* e = PanelElement();
    if (!form || !e || !DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const int32_t related = DoubleToLong(ValD(GetPar(e->Params, QStringLiteral("rel_rectype"))));
    // The names belong to the pair of forms, by their IDs.
    const int32_t own = form->ID;
    QStringList names, keys, icons;
    // A pair of forms has ten relation sets, 0 to 9, offered under the keys "ffff0" to "ffff9".
    // The set in the label's tag is passed on as the current one.
    for (int n = 0; n < 10; ++n) {
        keys << QStringLiteral("ffff") + QString::number(n);
        names << GetRelSetName(own, related, n);
        icons << QStringLiteral("relset");
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, 10,
                         QStringLiteral("ffff") + QString::number(DoubleToLong(ValD(w.RelSetLab.Tag()))),
                         T(1454, 0), T(1454, 1));
    const int32_t set = KeyToId(chosen);
    if (set >= 0 && set <= 9)
        w.RelSetLab.SetTag(QString::number(set));
    if (ChooserCancelMark() == QLatin1String("1") || set < 0 || set > 9)
        return;
    bool ok = false;
    const QString current = GetRelSetName(own, related, set);
    const QString name = InputText(T(1454, 2), current, false, ok);
    // Cancelling the name does not undo the choice of the set: its current name is written back
    // and the set is still stored below.
    SetRelSetName(own, related, static_cast<int16_t>(set), ok ? name : current);
    w.RelSetLab.SetCaption(GetRelSetName(own, related, set));
    ApplyEdit();
    CheckRelSet();
}

// Warns when another element of the form already uses the same set with the same related form.
// Choosing again ends in this check once more, so the two methods call each other until the set is
// free, the warning is declined or the chooser is cancelled.
void CheckRelSet()
{
    const DesignerState& d = Designer();
    FormDef* form = PanelForm();
    ElementDef* e = PanelElement();
    if (!form || !e || !DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const int32_t set = DoubleToLong(ValD(w.RelSetLab.Tag()));
    const int32_t related = DoubleToLong(ValD(GetPar(e->Params, QStringLiteral("rel_rectype"))));
    const int32_t other = DuplicateRelationSet(*form, d.EdElementIndex, set, related);
    if (other < 0)
        return;
    QString text = T(1457, 1);
    ReplaceNoCase(text, QStringLiteral("[*1]"), form->Elements[static_cast<size_t>(other)].Name);
    ReplaceNoCase(text, QStringLiteral("[*2]"), w.RelSetLab.Caption());
    // Only an answer of 6 goes back to the choice; with any other the duplicate set stays.
    if (ShowMessage(text, kMsgQuestion + 4, QString()) == 6)
        ChooseRelationSet();
}

namespace {

// Buttons keep the ID of their folder, form or field as text in the tag.
int32_t TagNumber(const ui::Control& c)
{
    return DoubleToLong(ValD(c.Tag()));
}

// What a button does depends on the element's kind and, for a button field, on its "doing" value.
// Button 1, for example, works with the related form in a relation but picks a field of the
// element's own form in a relation look-up.
void RelationButtonClick(DesignerForm& w, int i)
{
    DesignerState& d = Designer();
    ElementDef* e = PanelElement();
    FormDef* form = PanelForm();
    if (d.EdBusy || !e || !form)
        return;
    const auto button = [&](int k) -> ui::CommandButton* {
        return w.BButt.Exists(k) ? &w.BButt(k) : nullptr;
    };
    if (e->Kind == kElementMultiRecord) {
        if (i == 4 && button(4)) {
            const int32_t folder = SelectRoot(TagNumber(*button(4)), T(190, 4), true, false, QString());
            button(4)->SetTag(QString::number(folder));
            // The folder goes into the parameters as well as the tag, so both agree before the
            // common store at the end.
            SetPar(e->Params, QStringLiteral("inputrec_rootid"), button(4)->Tag());
        } else if (i == 5 || i == 6) {
            // The style dialog works on the element's parameters and its result replaces them
            // whole, so what the panel holds has to be in them first.
            StoreElementProperties();
            bool cancelled = false;
            const QString style = SelectTabbedItem(e->Params, {true, true, false, false}, cancelled);
            if (!cancelled && style != QLatin1String("delete"))
                e->Params = style;
            // The method returns without the store below: the controls still hold the values from
            // before the dialog and would overwrite the new style. The refill brings them up to
            // date.
            FillElementPropertyList();
            return;
        } else if (i == 7) {
            ChooseRelationSet();
            return;
        } else if (i == 3 && button(4)) {
            StoreElementProperties();
            e->Params = EditInputRecordSettings(e->Params, 0);
            // The settings dialog may have changed the folder. The button's tag has to follow, or
            // the store below could put the earlier folder back.
            button(4)->SetTag(GetPar(e->Params, QStringLiteral("inputrec_rootid")));
        }
    } else if (e->Kind == kElementButtonField) {
        const int32_t doing = GetParLong(e->Params, QStringLiteral("doing"));
        if (doing == kDoingRelation && i == 0) {
            const int32_t folder = SelectRoot(TagNumber(*button(0)), T(190, 3), true, false, QString());
            button(0)->SetTag(QString::number(folder));
            SetPar(e->Params, QStringLiteral("inputrec_rootid"), button(0)->Tag());
        } else if (doing == kDoingRelation && i == 1) {
            // A related form that is gone is chosen again first; a cancel stores nothing.
            if (!FormExists(TagNumber(*button(1)))) {
                const int32_t chosen = ChooseFormOrCancel(form->ID, QString(), T(190, 4));
                if (chosen < 0)
                    return;
                button(1)->SetTag(QString::number(chosen));
            }
            // The fields come from the related form, whose ID is in button 1's tag; button 2's tag
            // supplies the field chosen so far and takes the new one.
            const int32_t field = BuildFieldList(TagNumber(*button(1)), TagNumber(*button(2)), T(190, 5),
                                                 QString(), QString(), -1);
            button(2)->SetTag(QString::number(field));
        } else if (doing == kDoingRelation && i == 2) {
            StoreElementProperties();
            e->Params = EditInputRecordSettings(e->Params, 0);
            button(0)->SetTag(GetPar(e->Params, QStringLiteral("inputrec_rootid")));
        } else if (doing == kDoingRelationLookup && i == 1) {
            // The list is built from the element's own form and limited with "onlyrel". Button 2
            // then offers fields of the form whose ID is in button 0's tag.
            const int32_t field = BuildFieldList(form->ID, TagNumber(*button(1)), T(192, 1), QString(),
                                                 QStringLiteral("onlyrel"), -1);
            button(1)->SetTag(QString::number(field));
        } else if (doing == kDoingRelationLookup && i == 2) {
            const int32_t field = BuildFieldList(TagNumber(*button(0)), TagNumber(*button(2)), T(190, 5),
                                                 QString(), QString(), -1);
            button(2)->SetTag(QString::number(field));
        } else if (doing == kDoingFolderId && i == 0) {
            const int32_t folder = SelectRoot(TagNumber(*button(0)), T(190, 3), true, false, QString());
            button(0)->SetTag(QString::number(folder));
        }
    }
    // Branches that changed only a tag depend on this store to reach the element; the refill then
    // shows the result in the panel.
    ApplyEdit();
    FillElementPropertyList();
}

// --- The kinds' own buttons ----------------------------------------------------------------

void IconButtonClick(DesignerForm& w, int i)
{
    if (Designer().EdBusy)
        return;
    // The button's script, and the action text's, which is handed the typed text.
    if ((i == 2 || i == 3) && w.RBButt2.Exists(i))
        w.RBButt2(i).SetTag(EditScript(w.RBButt2(i).Tag(), i == 3 ? QStringLiteral("input") : QString()));
    // Button 0 chooses the icon and button 1 removes it. Both work on button 0's tag, where the
    // icon is kept, so the preview is drawn on button 0 either way.
    if (i == 0 && w.RBButt2.Exists(0)) {
        ui::CommandButton& b = w.RBButt2(0);
        b.SetTag(SelectIcon(b.Tag(), true));
        ShowIconPreview(b, b.Tag());
    } else if (i == 1 && w.RBButt2.Exists(0)) {
        w.RBButt2(0).SetTag(QString());
        ShowIconPreview(w.RBButt2(0), QString());
    }
    ApplyEdit();
}

void HtmlTypeClick(DesignerForm& w)
{
    // Each of the two types has its own text box, and only the chosen one shows, so text in the
    // other stays while hidden. With no type chosen both are hidden.
    const int n = w.HTMLCombo(0).ListIndex();
    w.HTMLText(0).SetVisible(n == 0);
    w.HTMLText(1).SetVisible(n == 1);
    if (w.HTMLLab.Exists(1) && n >= 0)
        w.HTMLLab(1).SetCaption(T(6520, n));
}

void HtmlTextButtonClick(DesignerForm& w)
{
    const int n = w.HTMLCombo(0).ListIndex();
    // Without a valid type there is no text box to edit, so the dialog is not opened.
    if (n < 0 || n > 1)
        return;
    ui::TextBox& box = w.HTMLText(n);
    box.SetText(ShowTFDialog(box.Text(), Designer().EdFormIndex, 0, QString()));
}

void ValueFormatButtonClick()
{
    const ElementDef* e = PanelElement();
    if (!e || Designer().EdBusy)
        return;
    // A text type of 0 takes no format; the user is told so and the editor does not open.
    if (GetParLong(e->Params, QStringLiteral("ttype")) == 0) {
        ShowMessage(T(1614, 0), kMsgInformation, QString());
        return;
    }
    DesignerForm& w = DesignerWindow();
    const FormDef* form = PanelForm();
    // The change of the text box stores the format.
    w.TFormatText.SetText(EditValueFormat(w.TFormatText.Text(), GetFieldFormatClass(form->ID, e->ID)));
}

// The page works on the settings the panel holds for the image field; confirmed, they are
// stored and the panel's summary of them is filled again.
void ImageImportButtonClick(DesignerForm& w)
{
    if (!PanelElement() || Designer().EdBusy)
        return;
    // The dialog gets a scratch parameter string made from the panel's tags. A cancel therefore
    // leaves both the tags and the element as they were.
    QString settings;
    SetPar(settings, QStringLiteral("imjpeg"), w.ImFButt(0).Tag());
    SetPar(settings, QStringLiteral("imresize"), w.ILab2(0).Tag());
    SetPar(settings, QStringLiteral("imresizeto"), w.ILab2(1).Tag());
    if (!EditImageFieldSettings(settings))
        return;
    w.ImFButt(0).SetTag(GetPar(settings, QStringLiteral("imjpeg")));
    w.ILab2(0).SetTag(GetPar(settings, QStringLiteral("imresize")));
    w.ILab2(1).SetTag(GetPar(settings, QStringLiteral("imresizeto")));
    ApplyPropertyEdit(QString());
    FillElementPropertyList();
}

// The formula the form keeps for its calculated field, edited in the formula editor; the
// field computes with it as soon as the elements are prepared again.
void FieldFormulaButtonClick(DesignerForm& w)
{
    const ElementDef* e = PanelElement();
    FormDef* form = PanelForm();
    if (!e || !form || Designer().EdBusy)
        return;
    // The ID is remembered so that, after the editor closes, the result goes only to the element
    // it was opened for.
    const int32_t id = e->ID;
    const QString before = GetFormListName(*form, id);
    const QString text =
        FormulaEditingCalls().EditFormula(before, 2, Designer().EdFormIndex, QString::number(id), QString());
    // The editor may have let other code run: the element is looked up again.
    form = PanelForm();
    ElementDef* el = PanelElement();
    // An empty result counts as no change, so a formula cannot be cleared this way. The other
    // tests drop the result when the form is gone or the panel now shows another element.
    if (text.isEmpty() || text == before || !form || !el || el->ID != id)
        return;
    // The formula is kept twice, in the form's list under the element's ID and encoded in the
    // element's parameters. Both are written together so that they agree.
    SetFormListName(*form, id, text);
    SetPar(el->Params, QStringLiteral("mathformula"), EncodeText(text));
    // A math field's formula is shown as its source text, any other as it stands.
    w.TFormatButt1.SetCaption(IsMathField(text) ? GetMathSourceText(text) : text);
}

void FlagFormatButtonClick(DesignerForm& w)
{
    if (Designer().EdBusy)
        return;
    w.FText.SetText(EditValueFormat(w.FText.Text(), kFormatFlag));
}

// The rules page's button: the rule or the groups of the row's mode.
void RuleButtonClick(DesignerForm& w, int i)
{
    const FormDef* form = PanelForm();
    if (Designer().EdBusy || !form)
        return;
    ui::CommandButton& button = w.evButt(i);
    ui::ComboBox& mode = w.evCombo(i);
    if (mode.ListIndex() == 2) {
        RuleSet rule;
        // An existing rule is read back from the button's tag for editing; an empty tag starts a
        // new rule set for this form. A cancelled edit leaves the tag alone.
        if (!button.Tag().isEmpty())
            rule = ConditionsFromString(button.Tag(), false);
        else
            InitRuleSet(rule, form->ID, 0);
        if (!EditConditionsInOptions(rule))
            return;
        button.SetTag(ConditionsToString(rule));
        w.SetEVControls();
    } else if (mode.ListIndex() == 3) {
        // The groups are kept in the list's tag, not the button's, so a rule and a choice of
        // groups can be held side by side.
        mode.SetTag(SelectGroup(mode.Tag()));
        w.SetEVControls();
    }
}

void RichTextListClick(DesignerForm& w, int i)
{
    if (Designer().EdBusy)
        return;
    const char* keys[] = {"rtfbox_pos", "rtfbox_butt"};
    if (i < 0 || i > 1)
        return;
    // These two lists are settings of the whole database, so they are written to its parameters
    // directly and not through the element's store.
    SetPar(Model().DatabaseNow.Params, QLatin1String(keys[i]), QString::number(w.RTFCombo(i).ListIndex()));
}

void ConvertFieldClick()
{
    const DesignerState& d = Designer();
    ElementDef* e = PanelElement();
    QStringList names, keys, icons;
    // A conversion is offered only for a button field that holds a relation; for anything else the
    // list stays empty and a message says so.
    if (e && d.EdSelKind == kElementButtonField &&
        GetParLong(e->Params, QStringLiteral("doing")) == kDoingRelation) {
        keys << QStringLiteral("9");
        names << T(262, 5);
        icons << QStringLiteral("dbnext");
    }
    if (keys.isEmpty()) {
        ShowMessage(T(6450, 1), kMsgExclamation, QString());
        return;
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, static_cast<int>(keys.size()), QString(), T(6450, 0), QString());
    // What the conversion does to the element and its records is not settled: nothing is
    // walked or changed.
    if (chosen == QLatin1String("9") && ChooserCancelMark() != QLatin1String("1"))
        ShowMessage(T(6450, 2), kMsgInformation, QString());
}

// An Edit menu item runs its toolbar command once the menu has closed; of two choices
// before that, the last.
void EditMenuClick(DesignerForm& w, int i)
{
    QWidget* focus = QApplication::focusWidget();
    // While the focus is inside the property panel the command is dropped, so it cannot act on the
    // selected elements while a value is being typed.
    if (focus && w.ElPropPic.Widget()->isAncestorOf(focus))
        return;
    // A pending command of -1 means that none is waiting. If items 2 and 3 are chosen before the
    // timer fires, the second call only replaces the number, and the one timer runs item 3.
    const bool waiting = w.PendingEditCommand >= 0;
    w.PendingEditCommand = static_cast<int16_t>(i);
    if (waiting)
        return;
    QTimer::singleShot(0, w.Widget(), [&w] {
        const int k = w.PendingEditCommand;
        // The number is cleared before the command runs, so a choice made while it is running
        // starts a timer of its own.
        w.PendingEditCommand = -1;
        // The toolbar's buttons are taken one higher than the menu's items, so item 0 is button 1.
        // A missing or disabled button leaves the command without effect.
        ui::ToolbarButton* button = w.EditorBar(4).Button(k + 1);
        if (k >= 0 && button && button->Enabled())
            EditorBar_ButtonClick(4, button->Key());
    });
}

}  // namespace

void ConnectEventRows(DesignerForm& w)
{
    for (int i : w.ocButt.Indexes()) {
        w.ocButt(i).Click = [&w, i] {
            if (Designer().EdBusy)
                return;
            ui::CommandButton& b = w.ocButt(i);
            // The variables offered to the script depend on the row and on whether the form or an
            // element is selected when the button is clicked.
            b.SetTag(EditScript(b.Tag(), EventScriptVariables(i, Designer().EdSelKind == kElementForm)));
            ApplyPropertyEdit(QString());
        };
        if (w.ocCombo.Exists(i))
            w.ocCombo(i).Click = [&w, i] {
                if (Designer().EdBusy)
                    return;
                // The script can be edited only while the row's list stands at its second entry.
                w.ocButt(i).SetEnabled(w.ocCombo(i).ListIndex() == 1);
                ApplyPropertyEdit(QString());
            };
    }
}

void MakePanelControls(DesignerForm& w)
{
    // A button's position in this list is also its index, which gives it its caption in
    // PlacePanelControls. AlignGroupClick passes the tag on to choose the alignment, so an entry
    // cannot be moved without its caption.
    static const char* const tags[] = {"ax1", "ax2", "ax3", "axc", "ay1", "ay2", "ay3", "ayc"};
    for (int i = 0; i < 8; ++i) {
        ui::CommandButton& b = w.AlignButt2.Add(&w.MultiElFrame, i);
        b.SetTag(QLatin1String(tags[i]));
    }
    w.RBButt2.Add(&w.PrivateFrame10, 1);
    w.FButt.Add(&w.PrivateFrame7, 0);
    w.HTMLButt.Add(&w.PrivateFrame16, 0);
    w.HTMLLab.Add(&w.PrivateFrame16, 1);
}

void PlacePanelControls(DesignerForm& w)
{
    constexpr double kRow = 400, kField = 2100, kWidth = 3300;
    w.mLabel1.Move(240, 240, 5055, 300);
    w.mLabel2.Move(240, 1140, 5055, 300);
    for (int i = 0; i < 8; ++i) {
        ui::CommandButton& b = w.AlignButt2(i);
        // The eight buttons form two rows of four. Button 5 stands in the second column of the
        // lower row, at 240 + 1260 = 1500 from the left and 1500 from the top.
        b.Move(240 + (i % 4) * 1260, i < 4 ? 600 : 1500, 1200, 360);
        b.SetCaption(T(1608, i));
    }
    w.RBButt2(1).SetCaption(T(1608, 8));
    w.FButt(0).SetCaption(QStringLiteral("..."));
    w.HTMLButt(0).SetCaption(QStringLiteral("..."));
    w.SysConvertButt.Move(kField, 120 + 3 * kRow, kWidth, 360);
    w.SysConvertButt.SetCaption(T(6450, 3));
}

void ConnectPanelHandlers(DesignerForm& w)
{
    // Wraps a handler so that it does nothing during a fill. The flag is read each time the event
    // comes, not when the handler is connected.
    const auto ifIdle = [](auto fn) {
        return [fn] {
            if (!Designer().EdBusy)
                fn();
        };
    };
    w.ColPic1.Click = [&w] { ColourBoxClick(w.ColPic1); };
    w.ColPic2.Click = [&w] { ColourBoxClick(w.ColPic2); };
    w.FontButt.Click = [&w] { FontButtonClick(w); };
    // The element menu offers what the selection allows when it opens.
    w.mnuElPopup.Click = [] { UpdateElementPopupMenu(); };
    w.mnuEpMisc.Click = [&w](int i) { MiscMenuClick(w, i); };
    w.mnuEpFont.Click = [&w] { FontMenuClick(w); };
    w.mnuEpBorder2.Click = [&w](int i) { ListMenuClick(w, false, i); };
    w.mnuEpTextA2.Click = [&w](int i) { ListMenuClick(w, true, i); };
    w.mnuOrder2.Click = [&w](int i) { OrderMenuClick(w, i); };
    w.mnuFrEdit2.Click = [&w](int i) { EditMenuClick(w, i); };
    // This menu item shares the path of the panel's style button, number 5.
    w.mnuMR.Click = [&w] { RelationButtonClick(w, 5); };
    w.mnuEditOpt2.Click = [](int) { ShowOptionsForm(1, false); };
    w.AlignCombo.Click = ifIdle([] { ApplyPropertyEdit(QString()); });
    w.ElPropList.ItemClick = [](ui::ListItem*) { ShowPropertyEditor(); };
    for (int i = 0; i < 6; ++i)
        w.ScButt(i).Click = [&w, i] { ScalingToggleClick(w, i); };
    for (int i = 0; i < 8; ++i)
        w.AlignButt2(i).Click = [&w, i] { AlignGroupClick(w, i); };
    w.posCombo(1).Click = [&w] { PositionListClick(w); };
    // The size is adjusted when the box is left, so a half-typed number is not changed under the
    // user's hands.
    w.TSizeText.LostFocus = [&w] { w.TSizeText.SetText(FloorSizeText(w.TSizeText.Text())); };
    w.WEKedId.Click = [] { ChangeSelectedElementId(); };
    // The formula type is stored as any list is: not while the page is being filled, which
    // would write the fill's half-set values into the element.
    w.TMathCombo(0).Click = [&w] {
        if (Designer().EdBusy)
            return;
        const int n = w.TMathCombo(0).ListIndex();
        if (n >= 0)
            w.TLabel2(1).SetCaption(T(1044, n));
        StoreElementProperties();
    };
    for (int i = 0; i < 2; ++i) {
        // This handler has no busy check: during a fill, too, the notes and buttons have to follow
        // the mode, and it stores nothing.
        w.evCombo(i).Click = [&w] { w.SetEVControls(); };
        w.evButt(i).Click = [&w, i] { RuleButtonClick(w, i); };
    }
    w.FButt(0).Click = [&w] { FlagFormatButtonClick(w); };
    w.CEditList.Click = [] { EditComboList(); };
    w.RelSetLab.Click = [] { ChooseRelationSet(); };
    for (int i : w.BButt.Indexes())
        w.BButt(i).Click = [&w, i] { RelationButtonClick(w, i); };
    // The indexes come from the array itself, so button 1, added in MakePanelControls, is
    // connected together with the others.
    for (int i : w.RBButt2.Indexes())
        w.RBButt2(i).Click = [&w, i] { IconButtonClick(w, i); };
    ConnectEventRows(w);
    w.StImButt(0).Click = [&w] {
        if (Designer().EdBusy)
            return;
        w.StImButt(0).SetTag(SelectPicture(w.StImButt(0).Tag()));
        ApplyPropertyEdit(QString());
    };
    w.HTMLCombo(0).Click = [&w] { HtmlTypeClick(w); };
    w.HTMLButt(0).Click = [&w] { HtmlTextButtonClick(w); };
    w.TFormatButt.Click = [] { ValueFormatButtonClick(); };
    w.TFormatButt1.Click = [&w] { FieldFormulaButtonClick(w); };
    // The image-import page of the properties dialog: nothing changes until it answers.
    w.ImFButt(0).Click = [&w] { ImageImportButtonClick(w); };
    for (int i : {0, 1})
        w.RTFCombo(i).Click = [&w, i] { RichTextListClick(w, i); };
    // The size box takes input only while the check box is ticked.
    w.MathElDisableCheck.Click = [&w] { w.TSizeText.SetEnabled(w.MathElDisableCheck.Value() == 1); };
    w.BText.Change = ifIdle([&w] { FilterNumberKey(w.BText, true, -1e100, 1e100); });
    w.SysConvertButt.Click = [] { ConvertFieldClick(); };
    // Esc drops an element prepared in the palette, only while the designer is the active
    // window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w.Widget());
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, esc, [&w] { w.MakeNoElPrepared(); });
}
