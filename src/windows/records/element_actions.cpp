/*
 * Prepares one shared popup menu for a button field, a multi-record list or a record-list column,
 * shows it and runs the chosen command. RunElementAction sets captions, visibility and enabled
 * states, and these states are also the rules for clicks and keys: the button handlers call it
 * without showing the menu and then ask Offered what is allowed. Mouse and key presses are stored
 * in ElementActions() first, because the later click or key release depends on them.
 * RouteElementActionEvents connects the host's controls to these handlers.
 */
#include "windows/records/element_actions.h"
#include "engine/model/element_kinds.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/window_helpers.h"
#include "data/conditions.h"
#include "windows/dialogs/progress_line.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "grids/record_grid_rows.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "windows/records/button_values.h"
#include "windows/records/column_filters.h"
#include "windows/records/combo_commands.h"
#include "windows/records/element_events.h"
#include "windows/records/file_field_clear.h"
#include "windows/records/file_fields.h"
#include "windows/records/image_fields.h"
#include "windows/records/multi_record_events.h"
#include "windows/records/related_lists.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "windows/render/form_canvas.h"
#include "windows/render/form_host.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "windows/startup/file_dialogs.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

// One menu serves all hosts, so its items keep whatever the last use left in them.
// RunElementAction therefore sets them anew on each call and does nothing until Ready() holds.
ElementPopupMenu& ElementPopup()
{
    static ElementPopupMenu menu;
    return menu;
}

// Items already present are not loaded again, so a repeated call does no harm. Item 0 is not
// loaded here, and both arrays must be set because they are dereferenced unchecked. The numbers
// matter beyond the menu: the index of a chosen item becomes the code for RunComboCommand or
// RunButtonCommand.
void LoadElementPopupItems(const ElementPopupMenu& menu)
{
    auto load = [](ui::MenuArray& items, int last, int separator) {
        for (int i = 1; i <= last; ++i)
            if (!items.Exists(i))
                items.Load(i);
        items(separator).SetCaption(QStringLiteral("-"));
    };
    load(*menu.Combo, 11, 6);
    load(*menu.Butt, 4, 2);
}

// Holds what one event must tell a later one: the mouse button and the key last pressed on a
// button element.
ElementActionState& ElementActions()
{
    static ElementActionState state;
    return state;
}

void ResetElementActions()
{
    ElementActions() = ElementActionState();
}

namespace {

// Items missing from an array are skipped: a menu item that cannot be set never stops the
// preparation of the others.
ui::Menu* Item(ui::MenuArray* array, int index)
{
    return array && array->Exists(index) ? &(*array)(index) : nullptr;
}

void Show(ui::MenuArray* array, int index, bool visible)
{
    if (ui::Menu* m = Item(array, index))
        m->SetVisible(visible);
}

void Enable(ui::MenuArray* array, int index, bool enabled)
{
    if (ui::Menu* m = Item(array, index))
        m->SetEnabled(enabled);
}

void Caption(ui::MenuArray* array, int index, const QString& caption)
{
    if (ui::Menu* m = Item(array, index))
        m->SetCaption(caption);
}

// A missing item counts as not offered. Both states are needed, since PrepareButtonItems may leave
// an item enabled and yet hide it, as it does for the changing commands in engine mode.
bool Offered(ui::MenuArray* array, int index)
{
    const ui::Menu* m = Item(array, index);
    return m && m->Enabled() && m->Visible();
}

QString FormNameOfID(int32_t formID)
{
    const int32_t f = GetFormIndex(formID);
    return f >= 0 ? Model().Forms[static_cast<size_t>(f)].Name : QString();
}

// The list's form is read from the grid's tag; 0 stands for a control that does not exist.
int32_t ListFormID(FormHost& host, int16_t controlIndex)
{
    if (!host.SomeMR2.Exists(controlIndex))
        return 0;
    return GetParLong(host.SomeMR2(controlIndex).Tag(), QStringLiteral("ts_form_id"));
}

// A condition above 0 requires a filter, which is dereferenced without a check; RunElementAction
// keeps to this by passing -1 when there is none. Item 7 then shows the text of the existing
// condition, otherwise the name of the column.
void PrepareSortItems(const ElementPopupMenu& m, int32_t fieldID, const RuleSet* filter, int condition)
{
    if (condition > 0) {
        Caption(
            m.Combo, 7,
            ReplaceStar(GetText(4400, 1),
                        ConditionText(filter->FormID, filter->Conditions[static_cast<size_t>(condition)])));
    } else {
        const int16_t f = Model().FormIndexNow;
        const QString name = f >= 0 && f < Model().DatabaseNow.FormCount
                                 ? GetElementName(fieldID, Model().Forms[static_cast<size_t>(f)].ID)
                                 : QString();
        Caption(m.Combo, 7, ReplaceStar(GetText(4400, 0), name));
    }
    Caption(m.Combo, 8, GetText(4400, 2));
    Caption(m.Combo, 9, GetText(4400, 3));
    Caption(m.Combo, 11, GetText(6100, 0));
}

void PrepareListItems(const ElementPopupMenu& m, FormHost& host, RecordData& record, int32_t formIndex,
                      int16_t controlIndex)
{
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    const int16_t e = FindElementOfType(formIndex, 9, controlIndex);
    // Returning here leaves the items as RunElementAction set them, with the list commands visible
    // and the move submenu hidden.
    if (e < 0 || static_cast<size_t>(e) >= form.Elements.size() ||
        form.Elements[static_cast<size_t>(e)].Kind != kElementMultiRecord)
        return;
    const ElementDef& el = form.Elements[static_cast<size_t>(e)];
    const bool editable = IsElementEditable(record, static_cast<int16_t>(formIndex), e, false);
    const bool engine = Product().EngineMode;
    const int32_t listForm = ListFormID(host, controlIndex);
    // The mode selects pairs of commands: 2 leaves linking and unlinking (items 2 and 3), 3 leaves
    // adding and deleting (ComboN 0 and item 10), 0 leaves both pairs, and other values leave
    // none. The inputrec_blocknew setting takes away adding alone.
    const int32_t mode = GetParLong(el.Params, QStringLiteral("onevent_use2"));
    const bool blockNew = GetParLong(el.Params, QStringLiteral("inputrec_blocknew")) != 0;
    Enable(m.Combo, 2, editable && !engine);
    Enable(m.ComboN, 0, editable && !engine);
    Show(m.ComboN, 0, !blockNew && (mode == 0 || mode == 3));
    Show(m.Combo, 2, mode == 0 || mode == 2);
    Show(m.Combo, 3, mode == 0 || mode == 2);
    Show(m.Combo, 10, mode == 0 || mode == 3);
    const QString formName = FormNameOfID(listForm);
    Caption(m.Combo, 2, ReplaceStar(GetText(1455, 0), formName));
    Caption(m.ComboN, 0, ReplaceStar(GetText(1455, 3), formName));
    // Unlinking, deleting and moving act on rows, so they need a current row with a record ID
    // above 0; linking and adding also work in an empty list.
    const bool hasRow =
        host.SomeMR2.Exists(controlIndex) && GetGridCurrentRecordId(host.SomeMR2(controlIndex)) > 0;
    const bool rowCommands = editable && hasRow && !engine;
    Enable(m.Combo, 3, rowCommands);
    Enable(m.Combo, 10, rowCommands);

    // Every other list of the same record form is a place the links can move to.
    int t = 0;
    // Menu items are numbered by match and not by element: lists at elements 3 and 7 become items
    // 0 and 1. Each tag keeps the target's element ID, which RunElementAction reads back when the
    // item is chosen.
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i) {
        const ElementDef& other = form.Elements[static_cast<size_t>(i)];
        if (other.Kind != kElementMultiRecord || i == e ||
            GetParLong(other.Params, QStringLiteral("ts_form_id")) != listForm)
            continue;
        if (!m.MrMove2->Exists(t))
            m.MrMove2->Load(t);
        ui::Menu& target = (*m.MrMove2)(t);
        target.SetCaption(other.Name);
        target.SetTag(QString::number(other.ID));
        target.SetVisible(true);
        ++t;
    }
    // Items left from a form with more lists are hidden and kept for later use. Item 0 is passed
    // over; when there is no target at all, the whole submenu is hidden instead.
    for (int k : m.MrMove2->Indexes())
        if (k >= t && k != 0)
            (*m.MrMove2)(k).SetVisible(false);
    m.MrMove->SetVisible(t > 0);
    m.MrMove->SetEnabled(rowCommands);
}

// Decides which button commands the field's value allows.
void PrepareButtonItems(const ElementPopupMenu& m, RecordData& record, int32_t formIndex, int16_t e)
{
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    if (e < 0 || static_cast<size_t>(e) >= form.Elements.size())
        return;
    const ElementDef& el = form.Elements[static_cast<size_t>(e)];
    const QString value = zqGetData(record, el.ID);
    const int16_t doing = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("doing")));
    Caption(m.Butt, 1, GetText(802, 0));
    Caption(m.Butt, 3, GetText(802, 1));
    Caption(m.Butt, 4, GetText(802, 2));
    m.MrMove->SetVisible(false);
    const bool editable = IsElementEditable(record, static_cast<int16_t>(formIndex), e, false);
    // Availability says whether the value can be opened, and c picks the caption of item 0 from
    // text 801. Kinds without a case, such as kDoingRelationLookup, stay unavailable with caption
    // 0.
    bool available = false;
    int c = 0;
    switch (doing) {
    case kDoingMail:
    case kDoingRecordId:
        available = !value.isEmpty();
        break;
    case kDoingUrl:
    case kDoingUrl2:
        available = !value.isEmpty();
        c = 1;
        break;
    case kDoingRelation:
        // toInt gives 0 for an empty or non-numeric value, so the check is then made for ID 0. The
        // folder case works the same way.
        available = IsRecAvailable(value.toInt());
        c = 2;
        break;
    case kDoingFolderId:
        available = IsRootEl(value.toInt());
        c = 3;
        break;
    case kDoingFile:
        available = !value.isEmpty();
        c = 4;
        // These captions replace the general ones set above, so they have to come after them. Item
        // 3 has one text for an empty field and another for a filled one.
        Caption(m.Butt, 3, GetText(803, value.isEmpty() ? 0 : 1));
        Caption(m.Butt, 4, GetText(803, 2));
        Caption(m.Butt, 1, GetText(802, 3));
        break;
    default:
        break;
    }
    Enable(m.Butt, 0, available);
    Show(m.Butt, 0, doing != kDoingRelationLookup && doing != kDoingRecordId);
    Caption(m.Butt, 0, GetText(801, static_cast<int16_t>(c)));
    // A relation lookup is never marked available, so it is named here to let its value be copied
    // all the same.
    Enable(m.Butt, 1, !value.isEmpty() && (available || doing == kDoingRelationLookup));
    Enable(m.Butt, 3, editable && doing != kDoingRelationLookup);
    // A relation whose record is no longer available can still be cleared; otherwise a dead link
    // would stay in the field.
    Enable(m.Butt, 4, editable && (available || (doing == kDoingRelation && !value.isEmpty())));
    const bool changes = editable && !Product().EngineMode;
    // Item 2 is the separator and goes with the two changing commands, so that no line is left at
    // the end of the menu.
    for (int i : {2, 3, 4})
        Show(m.Butt, i, changes);
}

// Gives -1 for an element index out of range. The form index must already be valid.
int16_t Doing(int32_t formIndex, int16_t e)
{
    const auto& els = Model().Forms[static_cast<size_t>(formIndex)].Elements;
    if (e < 0 || static_cast<size_t>(e) >= els.size())
        return -1;
    return static_cast<int16_t>(GetParLong(els[static_cast<size_t>(e)].Params, QStringLiteral("doing")));
}

}  // namespace

// The meaning of elementArg depends on kind: the list's control index for mr, the element's index
// in the form for butt, and the column's field ID for sort. With noPopup the menu is only
// prepared, and the caller reads the result with Offered.
void RunElementAction(int32_t elementArg, FormHost& host, RecordData& record, const QString& kind,
                      bool noPopup, const QString& position)
{
    const bool mr = kind == QLatin1String("mr");
    const bool butt = kind == QLatin1String("butt");
    const bool sort = kind == QLatin1String("sort");
    if (Product().EngineMode && mr)
        return;
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return;
    const ElementPopupMenu& m = ElementPopup();
    if (!m.Ready())
        return;
    // The general visibility for the kind is set first and the Prepare functions narrow it
    // afterwards; in the other order their choices would be overwritten.
    for (int i : m.Butt->Indexes())
        (*m.Butt)(i).SetVisible(butt);
    Show(m.Combo, 0, false);
    Show(m.Combo, 1, false);
    Show(m.ComboN, 0, mr);
    for (int i : {2, 3, 10})
        Show(m.Combo, i, mr);
    Show(m.Combo, 4, sort);
    Show(m.Combo, 5, sort);
    // The lookup runs for every kind, but its result shows only through column, which is false
    // unless a real column was clicked. So a list's control index that happens to equal a field ID
    // has no effect.
    const RuleSet* filter = FolderColumnFilter(Model().RootNow.ID);
    const int condition = filter ? ColumnConditionIndex(*filter, elementArg) : -1;
    const bool column = sort && elementArg > 0;
    for (int i : {6, 7, 11})
        Show(m.Combo, i, column);
    // Removing the whole filter is offered as soon as the folder has one, removing a condition
    // only when this very column has one.
    Show(m.Combo, 9, column && filter);
    Show(m.Combo, 8, column && condition > 0);
    m.MrMove->SetVisible(false);
    if (sort)
        PrepareSortItems(m, elementArg, filter, condition);
    Caption(m.Combo, 4, GetText(491, 0));
    Caption(m.Combo, 5, GetText(491, 1));
    if (mr)
        PrepareListItems(m, host, record, formIndex, static_cast<int16_t>(elementArg));
    if (butt)
        PrepareButtonItems(m, record, formIndex, static_cast<int16_t>(elementArg));
    if (noPopup)
        return;

    // Clearing the tag first lets a menu closed without a choice end in no command; the tag of the
    // previous choice would otherwise run again.
    m.Popup->SetTag(QString());
    PopupMenuAt(host.HostWindow() ? *host.HostWindow() : *m.Owner, *m.Popup, position);
    // The choice comes back as four letters and an index: comb11 splits into comb and 11, which
    // runs the column totals. The tag therefore has to be written before PopupMenuAt returns.
    const QString tag = m.Popup->Tag();
    const QString prefix = tag.left(4);
    const int index = tag.mid(4).toInt();
    if (prefix == QLatin1String("move")) {
        if (ui::Menu* target = Item(m.MrMove2, index))
            MoveSelectedRecordLinks(static_cast<int16_t>(elementArg), host, record, target->Tag().toInt());
    } else if (prefix == QLatin1String("comb")) {
        RunComboCommand(QString::number(elementArg), host, record, static_cast<int16_t>(index));
    } else if (prefix == QLatin1String("butt")) {
        const int16_t e = static_cast<int16_t>(elementArg);
        RunButtonCommand(host, record, static_cast<int16_t>(index), Doing(formIndex, e),
                         static_cast<int16_t>(formIndex), e);
    }
}

namespace {

void CopyButtonValue(FormHost& host, RecordData& record, int16_t doing, int16_t formIndex, int16_t e)
{
    const int16_t c = GetElementControlIndex(formIndex, kElementButtonField, e);
    if (!host.SomeButt.Exists(c))
        return;
    ui::PictureBox& face = host.SomeButt(c);
    // For values other than files, the picture on the button's face is copied if there is one,
    // otherwise the text in its tag.
    if (doing != kDoingFile) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        clipboard->clear();
        if (face.Picture().height() > 0)
            clipboard->setImage(face.Picture());
        else
            clipboard->setText(face.Tag());
        return;
    }
    const QString name = face.Tag();
    const QString ext = QFileInfo(name).suffix();
    // For report.pdf the filter becomes pdf|*.pdf; a name without an extension gives no filter.
    const QString filter = ext.isEmpty() ? QString() : ext + QStringLiteral("|*.") + ext;
    const QString target = AskSaveFile(filter, GetText(802, 3), name, false);
    if (target == QLatin1String("cancel"))
        return;
    const int32_t fieldID = Model().Forms[static_cast<size_t>(formIndex)].Elements[static_cast<size_t>(e)].ID;
    // The field stores the file as a parameter text whose file_id names the stored file. An empty
    // result from the extraction is reported to the user as a failed write.
    if (ExtractFileEl(GetParLong(zqGetData(record, fieldID), QStringLiteral("file_id")), target, QString(),
                      QStringLiteral("use_fname"))
            .isEmpty())
        SayCannotWrite(target);
}

void DeleteButtonValue(FormHost& host, RecordData& record, int16_t doing, int16_t formIndex, int16_t e)
{
    if (!CanEditRecord(record, false))
        return;
    const int32_t fieldID = Model().Forms[static_cast<size_t>(formIndex)].Elements[static_cast<size_t>(e)].ID;
    bool cleared = false;
    if (doing == kDoingFile) {
        // Only Yes goes on; No and Cancel both leave the field and its file as they are.
        if (ShowMessage(GetText(803, 3), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
            return;
        cleared = ClearFileFieldThenDelete(host, record, fieldID);
    } else {
        cleared = SetFieldData(record, fieldID, QString(), false, true);
    }
    // The change event runs only after the field was really cleared, so a refused change triggers
    // nothing.
    if (cleared)
        FieldOnChange(host, record, fieldID, QString());
}

}  // namespace

// The codes are the item numbers of the button menu, so code 2, the separator, falls to the
// default. The indexes are checked here because the helpers use them directly on the form's
// elements.
void RunButtonCommand(FormHost& host, RecordData& record, int16_t code, int16_t doing, int16_t formIndex,
                      int16_t elementIndex)
{
    if (formIndex < 0 || formIndex >= Model().DatabaseNow.FormCount || elementIndex < 0 ||
        static_cast<size_t>(elementIndex) >= Model().Forms[static_cast<size_t>(formIndex)].Elements.size())
        return;
    switch (code) {
    case 0: {
        // The menu and the keyboard open a value with mode 0, while a left click passes the
        // element's onevent_use1 setting.
        int16_t mode = 0;
        OpenFieldValue(host, record, doing, elementIndex, mode);
        break;
    }
    case 1:
        CopyButtonValue(host, record, doing, formIndex, elementIndex);
        break;
    case 3:
        ChooseFieldValue(host, record, doing, elementIndex);
        break;
    case 4:
        DeleteButtonValue(host, record, doing, formIndex, elementIndex);
        break;
    default:
        break;
    }
}

// The Click event does not carry a button, so the press is remembered here for ButtonElementClick.
void StoreButtonMouseButton(FormHost&, RecordData&, int16_t, int button, int, double, double)
{
    ElementActions().LastButtonMouseButton = static_cast<int16_t>(button);
}

void ButtonElementClick(FormHost& host, RecordData& record, int16_t controlIndex)
{
    const int16_t e = ElementOfControl(host, 3, controlIndex);
    if (e < 0)
        return;
    const ElementDef& el = Model().Forms[host.FormFormI].Elements[static_cast<size_t>(e)];
    const int32_t elementID = el.ID;
    const int16_t button = ElementActions().LastButtonMouseButton;
    // An event of the element's own that reports success replaces the standard action, including
    // the popup menu.
    if ((button == 1 || button == 2) && RunElementOnEvent(host, record, elementID, button, QString()))
        return;
    const int16_t onevent1 = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("onevent_use1")));
    const int16_t doing = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("doing")));
    // A left click only prepares the menu, to learn what is allowed. Any other button shows it,
    // runs the choice inside this call and is finished.
    RunElementAction(e, host, record, QStringLiteral("butt"), button == 1, QString());
    if (button != 1)
        return;
    const ElementPopupMenu& m = ElementPopup();
    // A left click opens the value if that is possible and otherwise lets the user choose a new
    // one, such as for an empty field that may be edited.
    if (Offered(m.Butt, 0)) {
        int16_t mode = onevent1;
        OpenFieldValue(host, record, doing, e, mode);
    } else if (Offered(m.Butt, 3)) {
        RunButtonCommand(host, record, 3, doing, host.FormFormI, e);
    }
}

void StoreButtonKey(FormHost&, RecordData&, int16_t, int keyCode, int)
{
    ElementActions().LastButtonKey = static_cast<int16_t>(keyCode);
}

// Acts on release, and only if the same key was also pressed on a button. An Enter that closed
// another window and is released here thus does nothing. Keys are ignored too while progress is
// shown or no database is open.
void ButtonElementAction(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int)
{
    ElementActionState& s = ElementActions();
    if (keyCode != s.LastButtonKey || ProgressLine().ProgressState || Globals().NoDatabase)
        return;
    const int16_t e = ElementOfControl(host, 3, controlIndex);
    if (e < 0)
        return;
    const int16_t doing = Doing(host.FormFormI, e);
    RunElementAction(e, host, record, QStringLiteral("butt"), true, QString());
    const ElementPopupMenu& m = ElementPopup();
    auto run = [&](int item, int16_t code) {
        if (Offered(m.Butt, item))
            RunButtonCommand(host, record, code, doing, host.FormFormI, e);
    };
    // Enter (13) and Space (32) open the value, E (69) chooses, C (67) copies and D (68) deletes,
    // each only if its menu item is offered.
    switch (keyCode) {
    case 13:
    case 32:
        if (Offered(m.Butt, 0)) {
            RunButtonCommand(host, record, 0, doing, host.FormFormI, e);
        } else {
            // A value that cannot be used is chosen anew, as the E key does.
            s.LastButtonKey = 69;
            run(3, 3);
        }
        break;
    case 69:
        run(3, 3);
        break;
    case 67:
        run(1, 1);
        break;
    case 68:
        run(4, 4);
        break;
    default:
        break;
    }
}

namespace {
// The underline marks the button that has the focus. The font is set before the drawing call,
// which repaints the face with it.
void SetButtonUnderline(FormHost& host, int16_t controlIndex, bool on)
{
    if (!host.SomeButt.Exists(controlIndex))
        return;
    ui::PictureBox& face = host.SomeButt(controlIndex);
    face.SetFontUnderline(on);
    DrawButtonElement(host, face, controlIndex);
}
}  // namespace

void UnderlineButtonElement(FormHost& host, RecordData&, int16_t controlIndex)
{
    SetButtonUnderline(host, controlIndex, true);
}

void ClearButtonElementUnderline(FormHost& host, RecordData&, int16_t controlIndex)
{
    SetButtonUnderline(host, controlIndex, false);
}

namespace {
int32_t ImageElementID(FormHost& host, int16_t controlIndex)
{
    const int16_t e = ElementOfControl(host, 0, controlIndex);
    return e < 0 ? -1 : Model().Forms[host.FormFormI].Elements[static_cast<size_t>(e)].ID;
}
}  // namespace

// Event 3 has the first say. If it does not take the click, the click is handed on as button 2,
// which tries event 2 and then opens the image menu.
void ImageElementClick(int16_t controlIndex, FormHost& host, RecordData& record)
{
    const int32_t id = ImageElementID(host, controlIndex);
    if (id < 0 || RunElementOnEvent(host, record, id, 3, QString()))
        return;
    ImageElementMouse(controlIndex, host, record, 2, 0, 0, 0);
}

void ImageElementKeyPress(int16_t controlIndex, FormHost& host, RecordData& record, int keyAscii)
{
    if (keyAscii == 13)
        ImageFieldMenu(controlIndex, host, record, QStringLiteral("image"));
}

void ImageElementMouse(int16_t controlIndex, FormHost& host, RecordData& record, int button, int, double,
                       double)
{
    const int32_t id = ImageElementID(host, controlIndex);
    if (id < 0)
        return;
    // A left press runs only event 1 and opens no menu; the menu for the left button comes from
    // the Click that follows.
    if (button == 2) {
        if (!RunElementOnEvent(host, record, id, 2, QString()))
            ImageFieldMenu(controlIndex, host, record, QStringLiteral("mouse"));
    } else if (button == 1) {
        RunElementOnEvent(host, record, id, 1, QString());
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetElementActions)

void RouteElementActionEvents(FormHost& host, const std::function<RecordData&()>& record)
{
    // The handlers keep a pointer to the host, which must therefore live as long as they can be
    // called. The record getter is copied and called anew for each event, so a handler works on
    // the record shown at that moment and not on the one from the time of connecting.
    FormHost* h = &host;
    auto rec = record;
    auto c = [](int i) { return static_cast<int16_t>(i); };
    host.SomeButt.On(&ui::Control::MouseDown, [h, rec, c](int i, int button, int shift, double x, double y) {
        StoreButtonMouseButton(*h, rec(), c(i), button, shift, x, y);
    });
    host.SomeButt.On(&ui::Control::Click, [h, rec, c](int i) { ButtonElementClick(*h, rec(), c(i)); });
    // The face raises Click for the left button only; the others pop the menu up on release.
    host.SomeButt.On(&ui::Control::MouseUp, [h, rec, c](int i, int button, int, double, double) {
        if (button != 1)
            ButtonElementClick(*h, rec(), c(i));
    });
    host.SomeButt.On(&ui::Control::KeyDown, [h, rec, c](int i, int& key, int shift) {
        StoreButtonKey(*h, rec(), c(i), key, shift);
    });
    // Commands run on release because ButtonElementAction compares the key with the one KeyDown
    // stored.
    host.SomeButt.On(&ui::Control::KeyUp, [h, rec, c](int i, int& key, int shift) {
        ButtonElementAction(*h, rec(), c(i), key, shift);
    });
    host.SomeButt.On(&ui::Control::GotFocus, [h, rec, c](int i) { UnderlineButtonElement(*h, rec(), c(i)); });
    host.SomeButt.On(&ui::Control::LostFocus,
                     [h, rec, c](int i) { ClearButtonElementUnderline(*h, rec(), c(i)); });
    host.SomeImage.On(&ui::Control::Click, [h, rec, c](int i) { ImageElementClick(c(i), *h, rec()); });
    host.SomeImage.On(&ui::Control::KeyPress,
                      [h, rec, c](int i, int& key) { ImageElementKeyPress(c(i), *h, rec(), key); });
    host.SomeImage.On(&ui::Control::MouseDown, [h, rec, c](int i, int button, int shift, double x, double y) {
        ImageElementMouse(c(i), *h, rec(), button, shift, x, y);
    });
    host.SomeMR2.On(&ui::Control::MouseUp, [h, rec, c](int i, int button, int shift, double x, double y) {
        MultiRecordElementMouseUp(*h, rec(), c(i), button, shift, x, y);
    });
    host.SomeMR2.On(&ui::Control::DblClick, [h, rec, c](int i) { MultiRecordElementMouse(*h, rec(), c(i)); });
    host.SomeMR2.On(&ui::Control::KeyPress,
                    [h, rec, c](int i, int& key) { MultiRecordElementEnter(*h, rec(), c(i), key); });
    host.SomeMR2.On(&ui::Control::KeyUp, [h, rec, c](int i, int& key, int shift) {
        MultiRecordElementKey(*h, rec(), c(i), key, shift);
    });
    host.SomeMR2.On(&ui::Grid::RowChange, [h, rec, c](int i) { MultiRecordElementOpen(*h, rec(), c(i), 0); });
}
