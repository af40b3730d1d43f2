/*
 * Moves a folder's xcal_ keys from its parameter string into lists, text boxes and plain members,
 * and back again. LoadCalendarSettings selects the stored record type, which runs
 * CalRecordTypeChanged to fill the field lists; SaveCalendarSettings writes the state into the
 * caller's string. SetCalFormFromSource takes the type from the first record of the source, and
 * can be entered again through ChooseCalendarSource when the type handler asks for another source.
 * Stored keeps the string last loaded or saved, so a field or position its list cannot show can be
 * written back. Restoring, PickRunning and PickedAutomatically tell the type handler how a
 * selection came about.
 */
#include "windows/dialogs/options/calendar_settings.h"

#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "actions/record_sources.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Entry i - 1 belongs to Combo(i), for combos 1 to 4. Filling the lists and saving them both count
// on this order.
const char* const kFieldKeys[] = {"xcal_date1", "xcal_time1", "xcal_date2", "xcal_time2"};
const char* const kScriptKeys[] = {"xcal_actright_s", "xcal_actdouble_s", "xcal_actdrag_s"};
// No control holds these keys; a save takes them from Stored and passes them through CheckValue.
const char* const kCheckKeys[] = {"xcal_showdates", "xcal_hideviewswitch", "xcal_dragmove", "xcal_dragresize",
                                  "xcal_create"};
// The lists whose position is stored, with the combo that holds them.
struct PositionKey {
    const char* Key;
    int Combo;
};
const PositionKey kPositionKeys[] = {
    {"xcal_defview", 6}, {"xcal_actdouble", 7}, {"xcal_actright", 8}, {"xcal_actdrag", 9}};
// The entry text starts with this number, and that is how load and save find the scale again.
const int kTimeScales[] = {1, 2, 3, 5, 10, 15, 20, 30, 60, 120};

CalendarSettings& Cal(OptionsForm& dialog)
{
    return dialog.Calendar();
}

// Gives 0 when nothing is selected, which is also the data of the empty entry in the field lists.
// Code that must tell the two apart looks at ListIndex.
int32_t SelectedData(ui::ComboBox& combo)
{
    const int i = combo.ListIndex();
    return i >= 0 ? combo.ItemData(i) : 0;
}

int32_t SelectedType(OptionsForm& dialog)
{
    return SelectedData(Cal(dialog).CalCombo0);
}

// A check value as stored unless it is one a check box shows.
QString CheckValue(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return QStringLiteral("0");
    const double v = ValD(stored);
    // "1.0" becomes "1", while "2" is neither state of a check box and is returned as it stands.
    return v == 0 || v == 1 ? QString::number(static_cast<int>(v)) : stored;
}

bool ListHoldsData(ui::ComboBox& combo, int32_t value)
{
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.ItemData(i) == value)
            return true;
    return false;
}

// A field list's choice; a stored field the type no longer has stays as stored while the
// type is the stored one.
QString FieldValue(CalendarSettings& c, ui::ComboBox& combo, const char* key)
{
    const QString stored = GetPar(c.Stored, L(key));
    const int32_t storedID = GetParLong(c.Stored, L(key));
    // Stored field numbers belong to the stored type, so they must not be carried over once
    // another type is chosen.
    const bool sameType = SelectedData(c.CalCombo0) == GetParLong(c.Stored, QStringLiteral("xcal_form"));
    // Either nothing or the empty entry is selected. With 57 stored and no entry 57 in the list,
    // "57" is kept; if the list does hold 57, the empty entry was a real choice and "0" is
    // returned.
    if (combo.ListIndex() < 0 || (SelectedData(combo) == 0 && storedID != 0)) {
        if (sameType && !ListHoldsData(combo, storedID))
            return stored.isEmpty() ? QStringLiteral("0") : stored;
    }
    return QString::number(SelectedData(combo));
}

// The fields of the type; the lists of the time fields and of the end date end in an empty
// entry, chosen when the stored field is not in the list.
void FillFieldLists(CalendarSettings& c, int32_t formID)
{
    for (int i = 1; i <= 4; ++i) {
        ui::ComboBox& list = c.Combo(i);
        FillElementList(list, formID, true, false, GetParLong(c.Stored, L(kFieldKeys[i - 1])), false, false);
        if (i == 1)
            continue;
        list.AddItem(QString());
        list.SetItemData(list.NewIndex(), 0);
        if (list.ListIndex() < 0)
            list.SetListIndex(list.NewIndex());
    }
    // The start date has no empty entry, so it falls back to its first field. A type without
    // fields leaves it unselected, which FieldValue allows for.
    if (c.CalCombo1.ListIndex() < 0 && c.CalCombo1.ListCount() > 0)
        c.CalCombo1.SetListIndex(0);
}

}  // namespace

CalendarSettings::CalendarSettings(OptionsForm& form)
    : CalFrame(&form, L("CalFrame")), CalCombo0(&CalFrame, L("CalCombo"), 0),
      CalCombo1(&CalFrame, L("CalCombo"), 1), CalCombo2(&CalFrame, L("CalCombo"), 2),
      CalCombo3(&CalFrame, L("CalCombo"), 3), CalCombo4(&CalFrame, L("CalCombo"), 4),
      CalCombo5(&CalFrame, L("CalCombo"), 5), CalCombo6(&CalFrame, L("CalCombo"), 6),
      CalCombo7(&CalFrame, L("CalCombo"), 7), CalCombo8(&CalFrame, L("CalCombo"), 8),
      CalCombo9(&CalFrame, L("CalCombo"), 9), CalCombo10(&CalFrame, L("CalCombo"), 10),
      CalBodyText0(&CalFrame, L("CalBodyText"), 0), CalBodyText1(&CalFrame, L("CalBodyText"), 1)
{
    CalFrame.SetVisible(false);
    // The handler keeps a reference to the dialog, so the dialog must outlive these controls.
    // Selections made by code arrive here too, hence the Restoring flag.
    CalCombo0.Click = [&form] { CalRecordTypeChanged(form); };
}

ui::ComboBox& CalendarSettings::Combo(int index)
{
    // The index is not checked: it must lie between 0 and 10.
    ui::ComboBox* combos[] = {&CalCombo0, &CalCombo1, &CalCombo2, &CalCombo3, &CalCombo4, &CalCombo5,
                              &CalCombo6, &CalCombo7, &CalCombo8, &CalCombo9, &CalCombo10};
    return *combos[index];
}

bool LoadCalendarSettings(OptionsForm& dialog, const QString& params)
{
    CalendarSettings& c = Cal(dialog);
    c.Stored = params;
    c.NotSaved = false;
    c.Restoring = c.PickRunning = c.PickedAutomatically = false;
    // The fixed lists first, so that the stored positions can be shown.
    const auto numbers = [](int count) {
        QStringList out;
        for (int v = 0; v < count; ++v)
            out << QString::number(v);
        return out;
    };
    // These lists are stored by position, so every entry carries the item data 0.
    c.CalCombo6.SetItems(numbers(5), QList<int>(5, 0));
    c.CalCombo7.SetItems(numbers(3), QList<int>(3, 0));
    c.CalCombo8.SetItems(numbers(3), QList<int>(3, 0));
    c.CalCombo9.SetItems(numbers(2), QList<int>(2, 0));
    QStringList scales;
    for (int minutes : kTimeScales)
        scales << QString::number(minutes) + QLatin1Char(' ') + GetText(3090, minutes == 1 ? 1 : 0);
    c.CalCombo10.SetItems(scales, QList<int>(scales.size(), 0));

    // Set before the type is selected below, so that CalRecordTypeChanged sees no change: it then
    // fills the field lists from Stored and asks nothing.
    c.LastType = GetParLong(params, QStringLiteral("xcal_form"));
    // Filling the list is no change of the record type.
    c.Restoring = true;
    FillFormList(c.CalCombo0, 0, false);
    c.Restoring = false;
    SelectByItemData(c.CalCombo0, c.LastType);
    c.Source = GetPar(params, QStringLiteral("xcal_recs"));
    c.CalBodyText0.SetText(GetPar(params, QStringLiteral("xcal_body")));
    c.CalBodyText1.SetText(GetPar(params, QStringLiteral("xcal_body2")));
    c.CreateRoot = GetParLong(params, QStringLiteral("xcal_create_root"));
    for (const PositionKey& p : kPositionKeys) {
        ui::ComboBox& list = c.Combo(p.Combo);
        const QString stored = GetPar(params, L(p.Key));
        const double v = stored.trimmed().isEmpty() ? 0 : ValD(stored);
        // Only a whole number inside the list becomes a position. The drag list has two entries: a
        // stored 1 selects the second, while 2 or 0.5 gives -1, and the save then writes the
        // stored text back.
        list.SetListIndex(v >= 0 && v < list.ListCount() && v == std::floor(v) ? static_cast<int>(v) : -1);
    }
    for (int i = 0; i < 3; ++i)
        c.Scripts[i] = GetPar(params, L(kScriptKeys[i]));
    const double scale = ValD(GetPar(params, QStringLiteral("xcal_timescale")));
    c.CalCombo10.SetListIndex(-1);
    // A stored 15 finds the entry that begins with 15. A value without an entry, such as 7, leaves
    // nothing selected and is saved as 0.
    for (int i = 0; i < c.CalCombo10.ListCount(); ++i)
        if (ValD(c.CalCombo10.List(i)) == scale) {
            c.CalCombo10.SetListIndex(i);
            break;
        }
    // With a type selected, its handler has already filled the field lists. Otherwise a type is
    // picked from the source, and the result is true whether or not that pick finds one.
    if (c.CalCombo0.ListIndex() >= 0)
        return false;
    SetCalFormFromSource(dialog);
    return true;
}

bool SaveCalendarSettings(OptionsForm& dialog, QString& params)
{
    CalendarSettings& c = Cal(dialog);
    c.NotSaved = c.CalCombo0.ListIndex() < 0;
    // Leaves both params and Stored as they were.
    if (c.NotSaved)
        return false;
    SetPar(params, QStringLiteral("xcal_form"), QString::number(SelectedType(dialog)));
    SetPar(params, QStringLiteral("xcal_recs"), c.Source);
    // FieldValue compares with Stored, not with params, so the type written just above does not
    // disturb its test for an unchanged type.
    for (int i = 1; i <= 4; ++i)
        SetPar(params, L(kFieldKeys[i - 1]), FieldValue(c, c.Combo(i), kFieldKeys[i - 1]));
    SetPar(params, QStringLiteral("xcal_subject"), FieldValue(c, c.CalCombo5, "xcal_subject"));
    SetPar(params, QStringLiteral("xcal_body"), c.CalBodyText0.Text());
    SetPar(params, QStringLiteral("xcal_body2"), c.CalBodyText1.Text());
    for (const char* key : kCheckKeys)
        SetPar(params, L(key), CheckValue(GetPar(c.Stored, L(key))));
    for (const PositionKey& p : kPositionKeys) {
        ui::ComboBox& list = c.Combo(p.Combo);
        const QString stored = GetPar(c.Stored, L(p.Key));
        SetPar(params, L(p.Key),
               list.ListIndex() >= 0 ? QString::number(list.ListIndex())
                                     : (stored.isEmpty() ? QStringLiteral("0") : stored));
    }
    SetPar(params, QStringLiteral("xcal_create_root"), QString::number(c.CreateRoot));
    const int scale = c.CalCombo10.ListIndex();
    SetPar(params, QStringLiteral("xcal_timescale"),
           scale >= 0 ? QString::number(ValD(c.CalCombo10.List(scale))) : QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        SetPar(params, L(kScriptKeys[i]), c.Scripts[i]);
    // The saved string becomes the new reference: later type changes and the next save are
    // measured against it.
    c.Stored = params;
    c.LastType = SelectedType(dialog);
    return true;
}

void SetCalFormFromSource(OptionsForm& dialog)
{
    CalendarSettings& c = Cal(dialog);
    // The source text begins with its kind as a number; kinds other than 9 and 10 pick nothing.
    const int kind = ClampedInt32(ValD(c.Source));
    if (kind != 9 && kind != 10)
        return;
    // While this is set, the type handler may offer another source if the new type has no date
    // field. Each way out below clears it.
    c.PickRunning = true;
    RecordData current;
    const std::vector<int32_t> records = GetRecordsOfSource(c.Source, current);
    if (!records.empty()) {
        RecordData first;
        neLoadZqRec(records.front(), first, false, false);
        int found = -1;
        for (int i = 0; i < c.CalCombo0.ListCount(); ++i)
            if (c.CalCombo0.ItemData(i) == first.FormID) {
                found = i;
                break;
            }
        // When the record's type is not in the list, the chosen type, the fields and the target
        // folder stay as they are.
        if (found < 0) {
            c.PickRunning = false;
            return;
        }
        // The target folder is set first: a source chosen again from the type's question
        // picks its own.
        c.CreateRoot = GetRecordRootID(first);
        c.PickedAutomatically = true;
        // The type may already be selected; the direct call makes sure its fields are filled again
        // although the index does not change.
        if (c.CalCombo0.ListIndex() == found)
            CalRecordTypeChanged(dialog);
        else
            c.CalCombo0.SetListIndex(found);
    } else if (c.CalCombo0.ListIndex() < 0 && c.CalCombo0.ListCount() > 0) {
        // Without records a type is chosen only if there is none yet. It is not marked as picked
        // automatically, so the handler may ask before accepting it.
        c.CalCombo0.SetListIndex(0);
    }
    c.PickRunning = false;
}

void CalRecordTypeChanged(OptionsForm& dialog)
{
    CalendarSettings& c = Cal(dialog);
    if (c.Restoring)
        return;
    const int32_t type = SelectedType(dialog);
    const bool changed = type != c.LastType;
    if (changed && !c.PickedAutomatically) {
        // Any answer but yes puts the former type back, with Restoring set so that this selection
        // does not run the handler's work again. If the former type is not in the list, nothing is
        // selected.
        if (ShowMessage(GetText(3120, 0), kMsgYesNoCancel | kMsgQuestion, QString()) != kMsgYes) {
            c.Restoring = true;
            int back = -1;
            for (int i = 0; i < c.CalCombo0.ListCount(); ++i)
                if (c.CalCombo0.ItemData(i) == c.LastType) {
                    back = i;
                    break;
                }
            c.CalCombo0.SetListIndex(back);
            c.Restoring = false;
            return;
        }
    }
    FillFieldLists(c, type);
    const int32_t formIndex = GetFormIndex(type);
    const FormDef* form = formIndex >= 0 ? &Model().Forms[formIndex] : nullptr;
    bool dateSeen = false;
    if (changed) {
        c.CalBodyText0.SetText(QString());
        c.CalBodyText1.SetText(QString());
        if (form)
            for (const ElementDef& e : form->Elements) {
                const int32_t valueType =
                    e.Kind == kElementText ? GetParLong(e.Params, QStringLiteral("ttype")) : -1;
                if (valueType == kTextDate) {
                    // One field serves as both start and end. Each further date field replaces the
                    // choice: with date fields 12 and 15 in this order, both lists end on 15.
                    SelectByItemData(c.CalCombo1, e.ID);
                    SelectByItemData(c.CalCombo3, e.ID);
                    dateSeen = true;
                } else if (valueType == kTextTime) {
                    SelectByItemData(c.CalCombo2, e.ID);
                    SelectByItemData(c.CalCombo4, e.ID);
                }
            }
    }
    // A new type proposes its own title field as the subject; an unchanged type gets the stored
    // one.
    FillElementList(c.CalCombo5, type, true, false,
                    changed ? (form ? form->TitleFieldID : 0)
                            : GetParLong(c.Stored, QStringLiteral("xcal_subject")),
                    false, false);
    // Both are settled before the question below, because a yes starts another pick that comes
    // back into this function and compares with LastType.
    c.LastType = type;
    c.PickedAutomatically = false;
    if (changed && !dateSeen && c.PickRunning && form) {
        // The message has two gaps: the star takes the form's name and [*1] the description of the
        // source.
        QString text = ReplaceStar(GetText(3240, 0), form->Name);
        text.replace(
            QRegularExpression(QStringLiteral("\\[\\*1\\]"), QRegularExpression::CaseInsensitiveOption),
            DescribeParamValue(125, c.Source));
        if (ShowMessage(text + QLatin1Char('\n') + GetText(3240, 1), kMsgYesNoCancel | kMsgQuestion,
                        QString()) == kMsgYes)
            ChooseCalendarSource(dialog);
    }
}

void ChooseCalendarSource(OptionsForm& dialog)
{
    CalendarSettings& c = Cal(dialog);
    QString previous;
    c.Source = EnterParamValue(125, c.Source, QString(), previous, GetText(3095, 0));
    // When the question in CalRecordTypeChanged led here, this pick runs inside an outer one. It
    // sets and clears PickRunning itself, and the outer pick merely clears it once more.
    SetCalFormFromSource(dialog);
}
