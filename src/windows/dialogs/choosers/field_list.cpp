/*
 * Turns a form's elements into the parallel lists the chooser takes, and its answer back into a
 * field ID or into column flags on the form. BuildFieldList drives the rest: it resolves the
 * filter, builds the entries, shows the window and decodes the answer. A field passes through the
 * window only as a key, so building and decoding must agree on how keys look. Under Table the
 * names also carry tick marks, and the answer is written into the model's own form instead of
 * being returned.
 */
#include "windows/dialogs/choosers/field_list.h"
#include "engine/model/element_kinds.h"

#include "common/list_keys.h"
#include "common/param_string.h"
#include "engine/records/record_fields.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

constexpr QChar kCheckMark(8);
const QString kIcon = QStringLiteral("dbnext");

// Code -1 marks a kind that can be asked for by its text only.
struct FilterName {
    const char* text;
    int16_t code;
    FieldFilter filter;
};
constexpr FilterName kFilters[] = {
    {"simple", 108, FieldFilter::Simple},
    {"editable", 112, FieldFilter::Editable},
    {"editable+mr", 113, FieldFilter::EditableOrMulti},
    {"mr", 114, FieldFilter::MultiRecord},
    {"onlyrel", 121, FieldFilter::OnlyRelation},
    {"root_field", 123, FieldFilter::FolderField},
    {"spelltext", 132, FieldFilter::SpellText},
    {"image", 133, FieldFilter::Image},
    {"selctable_field", 143, FieldFilter::Selectable},
    {"combo", -1, FieldFilter::Combo},
    {"import", -1, FieldFilter::Import},
    {"table", -1, FieldFilter::Table},
};

int32_t Doing(const ElementDef& e)
{
    return GetParLong(e.Params, QStringLiteral("doing"));
}

// The chooser strips both leading characters again: a ticked "City" goes out as character 8, "1",
// "City" and is shown as "City".
QString CheckName(bool ticked, const QString& text)
{
    return kCheckMark + QLatin1Char(ticked ? '1' : '0') + text;
}

void Add(FieldEntries& out, const QString& key, const QString& name)
{
    out.Names << name;
    out.Keys << key;
    out.Icons << kIcon;
    ++out.Count;
}

}  // namespace

// Code 114 with the text "simple" gives MultiRecord, because the text is read only under code -1.
// The text must match exactly, so "Simple" with -1 finds no row and gives None.
FieldFilter ResolveFieldFilter(const QString& kindText, int16_t kindCode)
{
    for (const FilterName& f : kFilters) {
        if (kindCode == -1 ? kindText == QLatin1String(f.text) : (f.code >= 0 && f.code == kindCode))
            return f.filter;
    }
    return FieldFilter::None;
}

bool FieldFilterAdmits(FieldFilter filter, const FormDef& form, const ElementDef& e)
{
    // These two are settled before the data type is looked up; what Table leaves out is decided in
    // BuildFieldEntries.
    if (filter == FieldFilter::None || filter == FieldFilter::Table)
        return true;
    const int16_t type = GetFieldDataType(form, e.ID, false);
    switch (filter) {
    case FieldFilter::Simple:
        // A multi-record element is refused whatever its type, and a multi-text one passes
        // whatever its type.
        return e.Kind != kElementMultiRecord && (type == 1 || type == 3 || type == 6 || type == 7 ||
                                                 type == 8 || type == 109 || e.Kind == kElementMultiText);
    case FieldFilter::Editable:
        return FieldKeepsValue(e, true);
    case FieldFilter::EditableOrMulti:
        return FieldKeepsValue(e, true) || e.Kind == kElementMultiRecord;
    case FieldFilter::MultiRecord:
        return e.Kind == kElementMultiRecord;
    case FieldFilter::OnlyRelation:
        return (e.Kind == kElementButtonField && Doing(e) == 3) || e.Kind == kElementMultiRecord;
    case FieldFilter::FolderField:
        return e.Kind == kElementButtonField && Doing(e) == 6;
    case FieldFilter::SpellText:
        return (e.Kind == kElementText && type == 1) || e.Kind == kElementMultiText ||
               e.Kind == kElementRichText;
    case FieldFilter::Image:
        // An element of another kind passes too when its "doing" parameter is 7.
        return e.Kind == kElementImage || Doing(e) == 7;
    case FieldFilter::Selectable:
        return e.Kind != kElementLabel && e.Kind != kElementShape && e.Kind != kElementStaticImage;
    case FieldFilter::Combo:
        return e.Kind == kElementCombo;
    case FieldFilter::Import:
        return e.ElementFlag2;
    default:
        return true;
    }
}

FieldEntries BuildFieldEntries(const FormDef& form, FieldFilter filter)
{
    FieldEntries out;
    // The smaller count keeps the index inside Elements: with ElementCount 10 and 8 stored
    // elements the loop stops after 8.
    const int count = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < count; ++i) {
        const ElementDef& e = form.Elements[static_cast<size_t>(i)];
        if (!FieldFilterAdmits(filter, form, e))
            continue;
        // Selectable is the one filter that also offers elements without a value; it has already
        // dropped labels, shapes and static images.
        if (filter != FieldFilter::Selectable && !FieldKeepsValue(e, false))
            continue;
        if (filter == FieldFilter::Table && e.ID == form.TitleFieldID)
            continue;
        Add(out, IdToKey(e.ID), filter == FieldFilter::Table ? CheckName(e.ElementFlag1, e.Name) : e.Name);
    }
    // The key's number is 0, which BuildFieldList hands back as the field ID for "None".
    if (filter == FieldFilter::Import)
        Add(out, QStringLiteral("ffff0"), QStringLiteral("None"));
    // Added after the fields whatever the form holds, so a table list is never empty, and its
    // first name carries the check mark even on a form without fields.
    if (filter == FieldFilter::Table) {
        Add(out, QStringLiteral("ffff-1"), CheckName(form.FormFlag6, GetText(1180, 1)));
        Add(out, QStringLiteral("ffff-2"), CheckName(form.FormFlag7, GetText(1104, 0)));
    }
    return out;
}

void ApplyTableColumns(FormDef& form, const QString& tickedKeys)
{
    // Every key ends with CR LF, so that the key of field 1 is not found inside field 12's.
    const QString text = tickedKeys + QStringLiteral("\r\n");
    const int count = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < count; ++i) {
        ElementDef& e = form.Elements[static_cast<size_t>(i)];
        if (!FieldKeepsValue(e, false))
            continue;
        // The title field is not offered, so its flag is cleared here whatever the keys say.
        // Elements that keep no value were not offered either and hold on to their flag. An empty
        // answer matches no key and switches the other columns off.
        e.ElementFlag1 = e.ID != form.TitleFieldID && text.contains(IdToKey(e.ID) + QStringLiteral("\r\n"));
    }
    form.FormFlag6 = text.contains(QStringLiteral("ffff-1"));
    form.FormFlag7 = text.contains(QStringLiteral("ffff-2"));
}

int32_t BuildFieldList(int32_t formId, int32_t currentFieldId, const QString& caption, const QString& prompt,
                       const QString& kindText, int16_t kindCode)
{
    const int32_t formIndex = GetFormIndex(formId);
    ModelState& m = Model();
    if (formIndex < 0)
        return currentFieldId;
    FormDef& form = m.Forms[formIndex];
    const FieldFilter filter = ResolveFieldFilter(kindText, kindCode);
    FieldEntries entries = BuildFieldEntries(form, filter);
    // Import and Table do not get here, as their special entries make the count at least 1. The
    // mark "2" lets the caller tell this from a choice, since the ID returned is the unchanged
    // one.
    if (entries.Count == 0) {
        SetChooserCancelMark(QStringLiteral("2"));
        const int item = filter == FieldFilter::MultiRecord ? 1 : filter == FieldFilter::OnlyRelation ? 2 : 0;
        ShowMessage(GetText(508, item), kMsgExclamation, QString());
        return currentFieldId;
    }
    const QString chosen =
        ShowFieldChooser(entries.Names, entries.Keys, entries.Icons, entries.Count, IdToKey(currentFieldId),
                         caption.isEmpty() ? GetText(1090, 0) : caption, prompt);
    // Skips the key's four leading characters: "ffff12" gives 12 and "ffff0" gives 0. After a
    // cancel the chooser answers the preselected key, so the same line yields the current ID.
    if (filter != FieldFilter::Table)
        return static_cast<int32_t>(std::lround(ValD(chosen.mid(4))));
    // A cancel must not reach ApplyTableColumns: the answer is then the preselected key, which
    // would be taken for the only ticked column.
    if (ChooserCancelMark() != QLatin1String("1")) {
        ApplyTableColumns(form, chosen);
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    }
    return 0;
}
