#include "windows/mainwin/arm_window_install.h"
#include "engine/model/element_kinds.h"

#include "actions/arm_window_calls.h"
#include "common/list_keys.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/record_chooser.h"
#include "windows/dialogs/find_form.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/spell_dialog.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "windows/records/file_field_clear.h"
#include "windows/records/button_values.h"
#include "windows/records/element_events.h"
#include "windows/records/file_fields.h"
#include "windows/records/record_window_pool.h"
#include "windows/records/record_input.h"
#include "windows/render/element_apply.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_fill.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_host.h"
#include "windows/render/record_access.h"
#include "windows/render/record_menus.h"
#include "grids/record_grid_rows.h"
#include "common/number_text.h"
#include "windows/records/related_lists.h"

#include <QCursor>
#include <QMenu>

namespace {

// The record window host is, else (no host, the main window) the main window's pane.
FormHost* HostOf(QWidget* widget)
{
    if (widget != nullptr)
        for (RecordForm* form : RecordWindowPool().RecordWindowPool)
            if (form != nullptr && form->IsLoaded() && form->Widget() == widget)
                return &form->Host;
    return MainFormHost();
}

RecordForm* RecordWindowOf(QWidget* widget)
{
    for (RecordForm* form : RecordWindowPool().RecordWindowPool)
        if (form != nullptr && widget != nullptr && form->IsLoaded() && form->Widget() == widget)
            return form;
    return nullptr;
}

// Runs body with the host, the form index and the element's control when all are there.
template <typename Body>
void WithControl(QWidget* widget, RecordData& record, int16_t elementIndex, Body body)
{
    FormHost* host = HostOf(widget);
    const int16_t formIndex = GetFormIndex(record.FormID);
    if (host == nullptr || formIndex < 0 || elementIndex < 0)
        return;
    if (ui::Control* control = GetElementControl(*host, elementIndex))
        body(*host, formIndex, *control,
             Model().Forms[formIndex].Elements[static_cast<size_t>(elementIndex)]);
}

void RefreshField(QWidget* widget, RecordData& record, int16_t e)
{
    WithControl(widget, record, e,
                [&](FormHost& host, int16_t formIndex, ui::Control& control, const ElementDef& el) {
                    if (el.Kind == kElementCombo)
                        frSetEl(host, formIndex, control, e, false);
                    SetControlsFromRecord(host, record, formIndex, el.ID);
                    ResetElementRules();
                    ApplyElementVisibility(host, record, control, e);
                    SetElementLocked(host, record, e, !IsElementEditable(record, formIndex, e, true));
                });
}

void FocusField(QWidget* widget, RecordData& record, int16_t e)
{
    WithControl(widget, record, e,
                [](FormHost&, int16_t, ui::Control& control, const ElementDef&) { SafeSetFocus(control); });
}

void OpenChangeElement(QWidget* widget, RecordData& record, int16_t e)
{
    WithControl(widget, record, e,
                [&](FormHost& host, int16_t formIndex, ui::Control& control, const ElementDef& el) {
                    SafeSetFocus(control);
                    if (el.Kind == kElementImage || el.Kind == kElementButtonField) {
                        ChooseFieldValue(host, record, el.Kind, e);
                    } else if (el.Kind == kElementText) {
                        bool acted = false;
                        CommitTextElement(host, record, formIndex, el.ControlIndex, acted);
                    }
                });
}

// Text, multi-line and rich-text fields have words to check; other controls have none.
void CheckSpell(int16_t e)
{
    FormHost* host = MainFormHost();
    ui::Control* control = host != nullptr && e >= 0 ? GetElementControl(*host, e) : nullptr;
    if (auto* box = dynamic_cast<ui::TextBox*>(control))
        CheckSpellOf(*box);
    else if (auto* rich = dynamic_cast<ui::RichTextBox*>(control))
        CheckSpellOf(*rich);
}

int32_t ChooseListItem(const QString& title, const QString& caption2, const QStringList& captions, bool popup)
{
    if (popup) {
        QMenu menu;
        for (int i = 0; i < captions.size(); ++i)
            menu.addAction(captions[i])->setData(i);
        QAction* chosen = menu.exec(QCursor::pos());
        return chosen ? chosen->data().toInt() : -1;
    }
    QStringList keys;
    QStringList icons;
    for (int i = 0; i < captions.size(); ++i) {
        keys << QStringLiteral("ffff") + QString::number(i + 1);
        icons << QStringLiteral("dbnext");
    }
    const QString key = ShowFieldChooser(captions, keys, icons, static_cast<int>(captions.size()), QString(),
                                         title, caption2);
    const int32_t n = KeyToId(key);
    return n >= 1 ? n - 1 : -1;
}

// The grid of a multi-record list on the main window, ready for the user to type into a cell.
void EditMainListCell(int32_t formIndex, int16_t elementIndex, const QString& where, int32_t columnID)
{
    FormHost* host = MainFormHost();
    const int16_t c = GetElementControlIndex(formIndex, kElementMultiRecord, elementIndex);
    if (host == nullptr || !host->SomeMR2.Exists(c))
        return;
    ui::Grid& grid = host->SomeMR2(c);
    if (grid.RowCount() == 0)
        return;
    SafeSetFocus(grid);
    if (where == QLatin1String("lst"))
        grid.MoveLast();
    else if (where == QLatin1String("fst"))
        grid.MoveFirst();
    for (int k = 1; k <= grid.ColumnCount(); ++k)
        if (ValD(grid.Column(k).Key) == columnID)
            grid.SetCurrentColumn(k);
    grid.SetEditMode(true);
}

}  // namespace

void InstallArmWindowCalls()
{
    ArmWindowHooks h = ArmWindowCalls();
    h.ChooseDate = [](QDate& date, const QString& caption) {
        SetDateDialogTexts(caption);
        const bool chosen = DatePickerHook()(date);
        SetDateDialogTexts(QString());
        return chosen;
    };
    h.ChooseListItem = ChooseListItem;
    h.SelectRoot = [](int32_t start, const QString& caption) {
        return SelectRoot(start, caption, false, false, QString());
    };
    h.CloseRecordWindowLater = [](QWidget* widget, const QString& how) {
        RecordForm* form = RecordWindowOf(widget);
        if (form != nullptr)
            form->CloseMeByScript = how;
        return form != nullptr;
    };
    h.InputRecord = InputRecordByAction;
    h.RefreshField = RefreshField;
    h.FocusField = FocusField;
    h.OpenChangeElement = OpenChangeElement;
    h.SetFileField = [](QWidget* widget, RecordData& record, int16_t e, const QString& path,
                        bool checkPicture) {
        FormHost* host = HostOf(widget);
        return host != nullptr && SetFieldFile(*host, record, e, path, checkPicture);
    };
    h.ClearFileField = [](QWidget* widget, RecordData& record, int32_t fieldID) {
        return ClearFileFieldThenDelete(HostOf(widget), record, fieldID);
    };
    h.CheckSpell = CheckSpell;
    h.ShowFindDialog = ShowFindDialog;
    h.SelectAllGridRows = [] {
        if (!MainWindowLoaded())
            return;
        ui::Grid& grid = MainWindow().MainGrid;
        if (grid.RowCount() > 0)
            grid.AddSelectedRange(0, grid.RowCount() - 1);
    };
    h.ChooseRecords = [](const std::vector<int32_t>& ids, const QString& caption, bool single) {
        return ChooseRecordFromIds(static_cast<int32_t>(ids.size()), ids, caption, single);
    };
    h.InputRecordsIntoRoot = [](const RecordData& pending, int32_t formID, int32_t rootID, bool many,
                                const QString& settings, const QString& idList) {
        return InputRecordIntoRoot(0, pending, formID, rootID, many, true, settings, idList);
    };
    h.InputRecordsOneOnly = [](const RecordData& pending, int32_t formID, int32_t rootID,
                               const QString& settings, const QString& idList) {
        return InputRecordOneOnly(pending, formID, rootID, true, settings, idList);
    };
    h.RecordFilesChanged = [](QWidget* widget, RecordData& record, bool links) {
        FormHost* host = HostOf(widget);
        if (host != nullptr && links) {
            RefreshRecordMenus(*host, record);
            return;
        }
        if (host != nullptr)
            BuildAttachmentMenus(*host, record);
        if (record.ID == Model().RecordNow.ID)
            UpdateRecordBar(record);
    };
    h.SelectedListRecords = [](QWidget* widget, int32_t formIndex, int16_t elementIndex) {
        std::vector<int32_t> ids;
        FormHost* host = HostOf(widget);
        const int16_t c = GetElementControlIndex(formIndex, kElementMultiRecord, elementIndex);
        if (host == nullptr || !host->SomeMR2.Exists(c))
            return ids;
        int32_t count = 0;
        GetSelectedRecordIds(host->SomeMR2(c), count, ids, true);
        ids.resize(static_cast<size_t>(std::max(count, 0)));
        return ids;
    };
    h.EditListCell = EditMainListCell;
    InstallArmWindowHooks(h);
}
