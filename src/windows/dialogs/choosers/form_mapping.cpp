/*
 * Lets the user pair the data fields of a source form with those of a target form in the chooser
 * window. ShowFormToFormMapping stores both forms in one shared state, opens the window and hands
 * out the result. PrepareFormToFormList fills the target menu and the starting pairs,
 * ChooseTargetField changes one pair and redraws the list, and AcceptFieldMapping checks the data
 * types. The state must hold both forms before the others run, because they reach them through
 * Source and Target.
 */
#include "windows/dialogs/choosers/form_mapping.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <algorithm>

namespace {

// The texts of the mapping mode.
// 0 a refused pair, 1 the question on differing types, 2 "no field", 3 the list's prompt.
constexpr int kMappingTexts = 8700;
constexpr int kMappingCaption = 8701;

const QString kCrLf = QStringLiteral("\r\n");

FormMappingState& State()
{
    static FormMappingState s;
    return s;
}

const FormDef& Source()
{
    return State().FormToFormDefs[0];
}
const FormDef& Target()
{
    return State().FormToFormDefs[1];
}

// Source elements beyond kFieldMappingSlots have no slot, so they are neither listed nor mapped.
int MappedPositions(const FormDef& form)
{
    return std::min(static_cast<int>(form.ElementCount), kFieldMappingSlots);
}

bool IsDataField(const ElementDef& element)
{
    return FieldKeepsValue(element, true);
}

// Carries the element's ID, not its position; ChooseTargetField finds the position again from it.
QString RowKey(const ElementDef& element)
{
    return QStringLiteral("eeee") + QString::number(element.ID);
}

// The text of the row of a source field as the list shows it.
QString RowText(const ElementDef& element, int32_t targetID)
{
    const QString target = targetID != 0 ? GetElementDef(targetID, Target()).Name : GetText(kMappingTexts, 2);
    return element.Name + QStringLiteral(" -> ") + target;
}

}  // namespace

FormMappingState& FormMapping()
{
    return State();
}
void ResetFormMapping()
{
    State() = FormMappingState();
}
ZYM_REGISTER_RESET(kResetWindows, ResetFormMapping)

void PrepareFormToFormList(SelectFieldForm& form)
{
    FormMappingState& s = State();
    // Item 0 stays loaded as the "no field" choice; the others belong to the previous target form
    // and are loaded anew from 1 upwards.
    for (const int i : form.mnuF2.Indexes())
        if (i > 0)
            form.mnuF2.Unload(i);
    form.mnuF2(0).SetCaption(GetText(kMappingTexts, 2));
    form.mnuF2(0).SetTag(QString());
    int n = 0;
    for (int e = 0; e < Target().ElementCount; ++e) {
        const ElementDef& element = Target().Elements[static_cast<size_t>(e)];
        if (!IsDataField(element))
            continue;
        ++n;
        form.mnuF2.Load(n);
        form.mnuF2(n).SetCaption(element.Name);
        form.mnuF2(n).SetTag(QString::number(element.ID));
    }
    // A slot belongs to the source element at the same position in Elements and holds a target
    // field's ID, 0 for none. For a form mapped onto itself, slot 3 starts with the ID of element
    // 3. Elements that are no data fields get their slot filled too; the list and the type check
    // pass over them.
    s.FieldMapping.fill(0);
    for (int i = 0; i < MappedPositions(Source()); ++i)
        s.FieldMapping[static_cast<size_t>(i)] =
            s.MapSameForm && i < Target().ElementCount ? Target().Elements[static_cast<size_t>(i)].ID : 0;
    FillFieldMappingList(form);
    form.Label1.SetCaption(GetText(kMappingTexts, 3));
    form.Label1.SetVisible(true);
}

void FillFieldMappingList(SelectFieldForm& form)
{
    std::vector<ChooserRow> rows;
    for (int i = 0; i < MappedPositions(Source()); ++i) {
        const ElementDef& element = Source().Elements[static_cast<size_t>(i)];
        if (!IsDataField(element))
            continue;
        ChooserRow row;
        row.Key = RowKey(element);
        row.Icon = QStringLiteral("dbnext");
        row.Text = RowText(element, State().FieldMapping[static_cast<size_t>(i)]);
        // Counts listed rows only, so it falls behind the element position once an element is
        // skipped: if element 0 is no data field, element 1 gets index 0.
        row.Index = static_cast<int>(rows.size());
        rows.push_back(row);
    }
    // Refilled, the list starts at its first row.
    form.FillList(rows, 0);
}

void ShowTargetFieldMenu(SelectFieldForm& form)
{
    form.PopupMenu(form.mnuF);
}

void ChooseTargetField(SelectFieldForm& form, int item)
{
    const int current = form.lv2.CurrentRow();
    // The place on screen is noted before the refill, which makes the first row current; the end
    // of this method returns to the same place.
    const int position = current > 0 ? form.lv2.PositionOfIndex(current) : -1;
    const QString key = current > 0 ? form.lv2.CellValue(current, 0).toString() : QString();
    // A tag whose number does not fit 32 bits counts as 0, "no field".
    const auto t = CheckedInt32(ValD(form.mnuF2(item).Tag())).value_or(0);
    FormMappingState& s = State();
    // A target field serves one source field at a time.
    if (t != 0)
        for (int32_t& entry : s.FieldMapping)
            if (entry == t)
                entry = 0;
    // The slot is found through the key, because neither the row number nor the place on screen is
    // the element's position.
    const int p = GetElementIndex(KeyToId(key), Source());
    if (p >= 0 && p < kFieldMappingSlots)
        s.FieldMapping[static_cast<size_t>(p)] = t;
    FillFieldMappingList(form);
    if (position >= 0 && position < form.lv2.PositionCount())
        form.lv2.SelectRow(form.lv2.RowAt(position).index);
}

bool AcceptFieldMapping(SelectFieldForm& form)
{
    const FormMappingState& s = State();
    QString list;
    // Messages name a pair as its row shows it, with source and target. The row is looked up by
    // key along the displayed positions, and the bare field name serves when no row has that key.
    const auto rowText = [&form](const ElementDef& element) {
        for (int p = 0; p < form.lv2.PositionCount(); ++p) {
            const int index = form.lv2.RowAt(p).index;
            if (index > 0 && form.lv2.CellValue(index, 0).toString() == RowKey(element))
                return form.lv2.CellValue(index, 2).toString();
        }
        return element.Name;
    };
    for (int i = 0; i < MappedPositions(Source()); ++i) {
        const ElementDef& element = Source().Elements[static_cast<size_t>(i)];
        const int32_t targetID = s.FieldMapping[static_cast<size_t>(i)];
        if (!IsDataField(element) || targetID == 0)
            continue;
        const int16_t a = GetFieldDataType(Source(), element.ID, true);
        const int16_t b = GetFieldDataType(Target(), targetID, true);
        const int16_t r = CompareDataTypes(a, b);
        // Result 1 is only collected, so that one question at the end covers all such pairs.
        // Result 2 refuses the whole mapping at the first pair that has it, without asking about
        // those collected earlier. Other results pass silently.
        if (r == 1)
            list += kCrLf + rowText(element);
        if (r == 2) {
            ShowMessage(ReplaceStar(GetText(kMappingTexts, 0), rowText(element)), kMsgExclamation, QString());
            return false;
        }
    }
    if (list.isEmpty())
        return true;
    // Each collected row begins with its own line break, so the question is followed by a blank
    // line and then one pair per line. Only Yes accepts the mapping.
    return ShowMessage(GetText(kMappingTexts, 1) + kCrLf + list, kMsgYesNo + kMsgQuestion, QString()) ==
           kMsgYes;
}

bool ShowFormToFormMapping(int32_t sourceFormIndex, int32_t targetFormIndex, std::vector<int32_t>& map)
{
    const ModelState& m = Model();
    // An index outside 0 to FormCount - 1 ends the call before the state or the window is touched.
    const auto valid = [&m](int32_t i) { return i >= 0 && i < m.DatabaseNow.FormCount; };
    if (!valid(sourceFormIndex) || !valid(targetFormIndex))
        return false;
    FormMappingState& s = State();
    s.FormToFormDefs[0] = m.Forms[static_cast<size_t>(sourceFormIndex)];
    s.FormToFormDefs[1] = m.Forms[static_cast<size_t>(targetFormIndex)];
    s.MapSameForm = sourceFormIndex == targetFormIndex;
    SelectFieldForm& form = ui::Default<SelectFieldForm>();
    if (form.Visible()) {
        ShowMessage(QStringLiteral("SelectFieldForm Already Shown"), kMsgExclamation, QString());
        return false;
    }
    form.SetCaption(GetText(kMappingCaption, 0));
    // The tag names the mode and goes in before the text, so that whatever reacts to the changed
    // text finds the mode already set.
    form.actText.SetTag(QStringLiteral("formtoform"));
    form.actText.SetText(FreshDialogToken());
    form.Show(ui::vbModal);
    // After a cancel the caller's map keeps its former content.
    if (form.CancelButt.Tag() == QLatin1String("1"))
        return false;
    // Entry i belongs to the source element at position i, data field or not, so the caller must
    // index the map by element position and not by listed row.
    map.assign(s.FieldMapping.begin(), s.FieldMapping.begin() + MappedPositions(Source()));
    return true;
}
