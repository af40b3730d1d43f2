#include "data/field_text.h"

#include "engine/model/element_kinds.h"
#include "data/data_hooks.h"
#include "common/id_list.h"
#include "common/number_text_helpers.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_lookups.h"
#include "engine/records/math_value.h"
#include "data/record_sorting.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "formula/calc_fields.h"
#include "common/number_text.h"
#include "formula/value_format.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "engine/model/form_lookups.h"
#include "data/record_title.h"
#include "common/param_string.h"
#include "startup/date_time_text.h"
#include "startup/small_launchers.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include "platform/vb/module_reset.h"

namespace {

FieldTextState g_state;

constexpr double kValueBound = 1e100;

enum FunctionFieldActions : int32_t { kDoRelation = 3, kDoRelationLookup = 4, kDoFolder = 6, kDoFile = 7 };

// The display guard's slot of a call in progress, -1 when none.
int FindGuardPair(int32_t recordID, int32_t fieldID)
{
    for (int i = 0; i < g_state.DisplayGuardCount; ++i) {
        const auto& pair = g_state.DisplayGuard[static_cast<size_t>(i)];
        if (pair.first == recordID && pair.second == fieldID)
            return i;
    }
    return -1;
}

// Takes the pair out again on every way out of GetFieldText.
class GuardEntry {
public:
    GuardEntry(int32_t recordID, int32_t fieldID) : recordID_(recordID), fieldID_(fieldID)
    {
        auto& guard = g_state.DisplayGuard;
        if (guard.size() < static_cast<size_t>(g_state.DisplayGuardCount) + 5)
            guard.resize(static_cast<size_t>(g_state.DisplayGuardCount) + 15);
        guard[static_cast<size_t>(g_state.DisplayGuardCount)] = {recordID, fieldID};
        ++g_state.DisplayGuardCount;
    }
    ~GuardEntry()
    {
        // Inner calls have taken their pairs out already; look ours up all the same, so a
        // reset in between can't make us drop someone else's.
        int i = g_state.DisplayGuardCount - 1;
        if (i < 0)
            return;
        const auto& last = g_state.DisplayGuard[static_cast<size_t>(i)];
        if (last.first != recordID_ || last.second != fieldID_)
            i = FindGuardPair(recordID_, fieldID_);
        if (i < 0)
            return;
        g_state.DisplayGuard[static_cast<size_t>(i)] =
            g_state.DisplayGuard[static_cast<size_t>(g_state.DisplayGuardCount - 1)];
        --g_state.DisplayGuardCount;
    }
    GuardEntry(const GuardEntry&) = delete;
    GuardEntry& operator=(const GuardEntry&) = delete;

private:
    int32_t recordID_;
    int32_t fieldID_;
};

QString NumberText(double value)
{
    return vb::CStr(value);
}

int32_t RoundedID(const QString& text)
{
    return DoubleToLong(ValD(text));
}

// The part after the last "\" or "/".
QString FileNamePart(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString AttachedFileName(const QString& value)
{
    return IsFileRecord(value) ? FileNamePart(GetPar(value, QStringLiteral("file_addedfrom"))) : value;
}

QString UserLogin(int32_t userID)
{
    const int16_t i = FindUserIndex(userID);
    const auto& users = Model().Users;
    if (i < 0 || static_cast<size_t>(i) >= users.size())
        return QString();
    return users[static_cast<size_t>(i)].Login;
}

// "YYYY-MM-DD": exactly ten characters with "-" at the fifth and the eighth.
bool IsStoredDate(const QString& text)
{
    return text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
}

// The date serial of a stored date; false when its parts make no date.
bool StoredDateSerial(const QString& text, double& serial)
{
    try {
        serial = vb::DateSerial(ClampedInt32(ValD(text.mid(0, 4))), ClampedInt32(ValD(text.mid(5, 2))),
                                ClampedInt32(ValD(text.mid(8, 2))));
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

QString ShortDate(double serial)
{
    return vb::FormatDate(std::floor(serial), QStringLiteral("Short Date"));
}

// A linked record the user may see, loaded; false when there is none.
bool LoadLinkedRecord(int32_t id, RecordData& linked)
{
    if (!IsRecAvailable(id))
        return false;
    linked = RecordData{};
    neLoadZqRec(id, linked, false, false);
    return linked.ID == id && !RecordStoreModule().LastReadFailed;
}

QString LinkedFieldText(int32_t recordID, int32_t fieldID, bool valueForm, bool noFormat,
                        const QString& outputTemplate)
{
    RecordData linked;
    if (!LoadLinkedRecord(recordID, linked))
        return QString();
    return GetFieldText(linked, fieldID, valueForm, noFormat, outputTemplate);
}

// The place of the record in the current folder, from 1; 0 when it is elsewhere.
int32_t PositionInFolder(const RecordData& values)
{
    const RootData& root = Model().RootNow;
    if (values.RootID != root.ID)
        return 0;
    const int count = std::min<int>(std::max(root.RecordCount, 0), static_cast<int>(root.RecordIDs.size()));
    if (count == 0)
        return 0;
    const auto at = [&](int i) {
        return i >= 0 && i < count && root.RecordIDs[static_cast<size_t>(i)] == values.ID;
    };
    int hint = std::clamp(g_state.PositionHint, 0, count - 1);
    // Grids ask for consecutive records: the hint and its neighbours first.
    for (const int i : {hint, hint + 1, hint - 1, count - 1}) {
        if (at(i)) {
            g_state.PositionHint = i;
            return i + 1;
        }
    }
    const int32_t i = root.RecordIDs.PositionOf(values.ID, count);
    if (i < 0)
        return 0;
    g_state.PositionHint = i;
    return i + 1;
}

// One read of a field, with what it looked up once: Record is the handle the caller holds,
// Values the record it stands for (the cached copy of a handle), Form and El the record's
// form and the field's element (null when not found). Reads of the record's own values go to
// Values; calls that may run other code (which can move the cache) get the handle.
struct FieldRead {
    RecordData& Record;
    RecordData& Values;
    const FormDef* Form;
    const ElementDef* El;
    int32_t FieldID;
    bool ValueForm;
    bool NoFormat;
    const QString& OutputTemplate;
};

// A value of the record read from Values, which is never a handle: what zqGetData gives
// without looking the cached copy up again.
QString ValueOf(const FieldRead& read, int32_t fieldID)
{
    RecordData& values = read.Values;
    if (values.ID == -1 || values.Hidden)
        return QString();
    NoteDataDependency(values, fieldID);
    const int32_t i = FindFieldIndex(values, fieldID);
    return i < 0 ? QString() : values.Value(static_cast<size_t>(i));
}

int32_t LongValueOf(const FieldRead& read, int32_t fieldID)
{
    return DoubleToLong(ValD(ValueOf(read, fieldID)));
}

// The current user's level to the record. A read for display shows no message: with nobody
// logged in the level is 0, which the engine would give after its message.
int16_t QuietAccessLevel(RecordData& record)
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return 0;
    return GetRecordAccessLevel(record, false, m.UserIndexNow, -1);
}

QString SystemFieldText(const FieldRead& read)
{
    switch (read.FieldID) {
    case kFieldTitle:
        return read.Form ? GetRecordTitle(read.Record, *read.Form) : QString();
    case kFieldIcon:
        if (!read.Form || read.Form->Icon.isEmpty())
            return QStringLiteral("1");
        return QString::number(LoadIconToList(read.Form->Icon));
    case kFieldFolder: {
        const int32_t rootID = read.Values.RootID;
        if (rootID == Model().RootNow.ID)
            return Model().RootNow.Name;
        return IsRootEl(rootID) ? RootName(rootID) : QString();
    }
    case kFieldSearch:
        return DataCalls().FindResultText(read.Record.ID);
    case kFieldRecordId:
        return QString::number(read.Record.ID);
    case kFieldFolderId:
        return QString::number(read.Values.RootID);
    case kFieldAccess:
        return GetText(2472, QuietAccessLevel(read.Record));
    case kFieldOwnerLogin:
        return UserLogin(LongValueOf(read, kFieldOwner));
    case kFieldFileCount:
        return NumberText(ValD(GetPar(ValueOf(read, kFieldAttachments), QStringLiteral("filen"))));
    case kFieldLinkCount:
        return QString::number(CountListItems(ValueOf(read, kFieldLinks)));
    case kFieldCreated:
    case kFieldUpdated:
        return ValueOf(read, read.FieldID);
    case kFieldCreatedBy:
    case kFieldUpdatedBy:
        return UserLogin(LongValueOf(read, read.FieldID));
    case kFieldPosition:
        return QString::number(PositionInFolder(read.Values));
    default:
        return QString();
    }
}

struct StoredText {
    QString Text;
    bool Date = false;  // "YYYY-MM-DD", turned into a date serial or a short date later
};

StoredText FunctionFieldText(const FieldRead& read, const FormDef& form, const ElementDef& el)
{
    const QString value = ValueOf(read, read.FieldID);
    switch (GetParLong(el.Params, QStringLiteral("doing"))) {
    case kDoRelation:
        return {LinkedFieldText(RoundedID(value), GetParLong(el.Params, QStringLiteral("rel_recfield")),
                                read.ValueForm, read.NoFormat, read.OutputTemplate)};
    case kDoRelationLookup: {
        const int32_t relationID = GetParLong(el.Params, QStringLiteral("rel2_rel"));
        if (!FormHasField(form.ID, relationID))
            return {};
        const ElementDef relation = GetElementDef(relationID, form);
        const int32_t lookedUp = GetParLong(el.Params, QStringLiteral("rel2_field"));
        if (relation.Kind == kElementMultiRecord)
            return {GetRelatedRecordsText(
                read.Record, GetParLong(relation.Params, QStringLiteral("rel_rectype")), QString(), true,
                lookedUp, GetParLong(relation.Params, QStringLiteral("link_id")), read.ValueForm)};
        return {LinkedFieldText(RoundedID(ValueOf(read, relationID)), lookedUp, read.ValueForm, read.NoFormat,
                                read.OutputTemplate)};
    }
    case kDoFolder: {
        const int32_t rootID = RoundedID(value);
        if (!IsRootEl(rootID))
            return {QStringLiteral("-")};
        if (read.ValueForm)
            return {QString::number(rootID)};
        return {RootName(rootID)};
    }
    case kDoFile:
        return {AttachedFileName(value)};
    default:
        return {value};
    }
}

StoredText TextBoxText(const FieldRead& read, const ElementDef& el)
{
    RecordData& record = read.Record;
    const int32_t fieldID = read.FieldID;
    StoredText out{ValueOf(read, fieldID)};
    switch (el.ValueType) {
    case kTextPassword:
        if (g_state.MaskNextPassword) {
            out.Text = QString(out.Text.size(), QLatin1Char('*'));
            g_state.MaskNextPassword = false;
        }
        return out;
    case kTextFormula:
        if (el.StaticFormula == 1)
            return {CalcFieldText(record, fieldID, el.Compiled)};
        if (IsMathField(out.Text))
            out.Text = CalcFieldText(record, fieldID, GetFieldMath(out.Text));
        break;
    case kTextDate:
        break;
    case kTextTime:
        if (read.ValueForm && out.Text.size() == 8 && out.Text.at(2) == QLatin1Char(':') &&
            out.Text.at(5) == QLatin1Char(':')) {
            out.Text = NumberText(ValD(out.Text.mid(0, 2)) + ValD(out.Text.mid(3, 2)) / 60 +
                                  ValD(out.Text.mid(6, 2)) / 3600);
        }
        return out;
    default:
        return out;
    }
    out.Date = IsStoredDate(out.Text);
    return out;
}

StoredText StoredFieldText(const FieldRead& read)
{
    const FormDef* form = read.Form;
    const ElementDef* el = read.El;
    if (!form || !el)
        return {ValueOf(read, read.FieldID)};
    switch (el->Kind) {
    case kElementRichText: {
        // Plain text, character 8, rich text.
        const QString value = ValueOf(read, read.FieldID);
        const int mark = value.indexOf(QChar(8));
        return {mark >= 1 ? value.left(mark) : QString()};
    }
    case kElementButtonField:
        return FunctionFieldText(read, *form, *el);
    case kElementMultiRecord: {
        const bool plain = read.OutputTemplate.isEmpty();
        return {GetRelatedRecordsText(read.Record, GetParLong(el->Params, QStringLiteral("rel_rectype")),
                                      plain ? el->Params : read.OutputTemplate, plain, -1,
                                      GetParLong(el->Params, QStringLiteral("link_id")), false)};
    }
    case kElementImage: {
        const QString value = ValueOf(read, read.FieldID);
        if (!read.OutputTemplate.isEmpty())
            return {QStringLiteral("{IMAGE}") + EncodeText(value)};
        return {AttachedFileName(value)};
    }
    case kElementText:
        return TextBoxText(read, *el);
    default:
        return {ValueOf(read, read.FieldID)};
    }
}

// A text the date parser reads, that is no plain number and really names a year: its date
// serial. A day and month alone, which the parser puts in the current year, is no date here.
bool ParsedDateSerial(const QString& text, double& serial)
{
    QDate date;
    if (IsNumberText(text, false) || !ParseLenientDate(text, date))
        return false;
    const int thisYear = vb::Year(vb::Now());
    const QString year4 = QString::number(thisYear);
    if (!text.contains(year4.right(2)) && date.year() == thisYear && !text.contains(year4))
        return false;
    try {
        serial = vb::DateSerial(date.year(), date.month(), date.day());
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

QString ValueFormText(const StoredText& stored)
{
    double serial = 0;
    if (stored.Date && StoredDateSerial(stored.Text, serial))
        return NumberText(serial);
    if (ParsedDateSerial(stored.Text, serial))
        return NumberText(serial);
    QString number = ExtractNumber(stored.Text, false);
    const double value = ValD(number);
    if (value > kValueBound)
        return NumberText(kValueBound);
    if (value < -kValueBound)
        return NumberText(-kValueBound);
    return number;
}

QString DisplayFormText(const StoredText& stored, const ElementDef& el)
{
    if (!el.ValueFormat.isEmpty())
        return FormatByFormatString(stored.Text, el.ValueFormat);
    double serial = 0;
    if (stored.Date && !g_state.ConditionEvaluation && StoredDateSerial(stored.Text, serial))
        return ShortDate(serial);
    return stored.Text;
}

}  // namespace

FieldTextState& FieldTextModule()
{
    return g_state;
}
void ResetFieldTextState()
{
    g_state = FieldTextState{};
}

void ClearDisplayGuard()
{
    g_state.DisplayGuard.clear();
    g_state.DisplayGuardCount = 0;
}

QString GetFieldText(RecordData& record, int32_t fieldID, bool valueForm, bool noFormat,
                     const QString& outputTemplate)
{
    // The one look-up of the cached record; everything below reads its values from it.
    RecordData& values = RecordTarget(record);
    if (values.Hidden)
        return QString();

    const int32_t formIndex = GetFormIndex(record.FormID);
    const FormDef* form = formIndex >= 0 ? &Model().Forms[formIndex] : nullptr;
    // System fields are no elements of the form: no search for them.
    const int16_t elementIndex = form && fieldID >= 0 ? GetElementIndex(fieldID, *form) : -1;
    const ElementDef* el = elementIndex >= 0 ? &form->Elements[static_cast<size_t>(elementIndex)] : nullptr;

    StoredText stored;
    CalcCacheEntry cached;
    std::optional<GuardEntry> guard;
    if (FindCalcCache(record.ID, fieldID, cached)) {
        stored.Text = cached.IsDate && !valueForm ? ShortDate(cached.Value) : NumberText(cached.Value);
    } else {
        // A field being produced further up is asked again: a cycle through relations. The
        // display form names it; the value form ends it with an empty text. A calculated field
        // goes on to its calculation, whose own guard reports the recursion to the user.
        const bool calculated = el && el->ValueType == kTextFormula;
        if (!calculated && FindGuardPair(record.ID, fieldID) >= 0)
            return valueForm ? QString() : GetText(1062, 2);
        guard.emplace(record.ID, fieldID);
        const FieldRead read{record, values, form, el, fieldID, valueForm, noFormat, outputTemplate};
        if (fieldID < 0)
            stored.Text = SystemFieldText(read);
        else
            stored = StoredFieldText(read);
    }

    if (valueForm)
        return ValueFormText(stored);
    if (!noFormat && fieldID > 0 && el)
        return DisplayFormText(stored, *el);
    return stored.Text;
}

namespace {

// What GetFieldText of a field reads besides the field's own value; one look-up of the form
// and the element for both questions below.
enum class TextSources { OwnValue, OwnValueAndOtherRecords, OtherValues };

TextSources FieldTextSources(int32_t formID, int32_t fieldID)
{
    // System fields read other values (the title, the owner, the levels...).
    if (fieldID <= 0)
        return TextSources::OtherValues;
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0)
        return TextSources::OwnValue;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t elementIndex = GetElementIndex(fieldID, form);
    if (elementIndex < 0)
        return TextSources::OwnValue;
    const ElementDef& el = form.Elements[static_cast<size_t>(elementIndex)];
    switch (el.Kind) {
    case kElementButtonField:
        // A look-up through a relation reads the relation's own field first; the other
        // function fields may read related records, which may lead back to this one.
        return GetParLong(el.Params, QStringLiteral("doing")) == kDoRelationLookup
                   ? TextSources::OtherValues
                   : TextSources::OwnValueAndOtherRecords;
    case kElementMultiRecord:
        return TextSources::OtherValues;
    case kElementText:
        // A formula reads the fields it is computed from.
        return el.ValueType == kTextFormula ? TextSources::OtherValues : TextSources::OwnValue;
    default:
        return TextSources::OwnValue;
    }
}

}  // namespace

bool FieldTextReadsOwnValueOnly(int32_t formID, int32_t fieldID)
{
    return FieldTextSources(formID, fieldID) != TextSources::OtherValues;
}

bool FieldTextOfValueAlone(int32_t formID, int32_t fieldID)
{
    return FieldTextSources(formID, fieldID) == TextSources::OwnValue;
}

int32_t GetRecordPosition(RecordData& record)
{
    return PositionInFolder(RecordTarget(record));
}

ZYM_REGISTER_RESET(kResetData, ResetFieldTextState)
