/*
 * Reads, writes and types the text values in a record's sorted field list. RecordTarget turns the
 * record passed in into the copy that holds the values, and FindFieldIndex finds the slot by
 * binary search, so every insert has to keep the IDs ascending. SetFieldData is the fuller write
 * path: it asks BeginRecordsChange, stores through PutFieldData, marks the record changed and
 * notifies the views. Type look-ups go from a form's element to its kind, then to an option where
 * the kind alone does not decide. One shared state holds the recursion depths and the dependency
 * tracker that reads report to.
 */
#include "engine/records/record_fields.h"
#include "engine/engine_notices.h"
#include "formula/formula_host.h"
#include "engine/model/element_kinds.h"

#include "engine/records/record_change.h"
#include "engine/model/form_lookups.h"

#include "engine/records/record_cache.h"
#include "engine/model/element_lookups.h"
#include "common/url_helpers.h"
#include "engine/records/math_value.h"
#include "engine/records/stored_files.h"
#include "startup/date_time_text.h"
#include "common/number_text.h"
#include "platform/vb/vb_number.h"
#include "startup/message_box.h"
#include "common/param_string.h"

#include <algorithm>
#include "platform/vb/module_reset.h"

static_assert(kFieldTitle == kFormulaFieldTitle && kFieldRecordId == kFormulaFieldRecordId,
              "formulas name the system fields as the table does");

namespace {

FieldValuesState& State()
{
    static FieldValuesState state;
    return state;
}

// Restores a depth counter on every way out of a call.
template <typename T>
struct DepthGuard {
    T& counter;
    explicit DepthGuard(T& c) : counter(c) { ++counter; }
    ~DepthGuard() { --counter; }
};

// Data type of a text box by its `ttype`.
struct TypeByOption {
    int32_t option;
    int16_t type;
};
constexpr TypeByOption kTextBoxTypes[] = {
    {0, kTypeText}, {1, kTypeText}, {2, kTypeFormula}, {3, kTypeDate}, {4, kTypeTime}, {5, kTypeNumber},
};
// Data type of a function field by its `doing`; any other value holds text.
constexpr TypeByOption kFunctionFieldTypes[] = {
    {7, kTypeFile},
    {3, kTypeLink},
    {4, kTypeRelationList},
    {5, kTypeNumber},
};

// Data type of each element kind 0..14; -1 marks the kinds decided by an option.
constexpr int16_t kKindTypes[15] = {
    kTypeFile,          // 0 image
    kTypeNone,          // 1 label
    -1,                 // 2 text box: `ttype`
    -1,                 // 3 function field: `doing`
    kTypeText,          // 4 combo
    kTypeFlag,          // 5 flag
    kTypeText,          // 6 multi-line text
    kTypeText,          // 7 list
    kTypeNone,          // 8 button
    kTypeRelationList,  // 9 multi-record list
    kTypeNone,          // 10 action text
    kTypeNone,          // 11 shape
    kTypeNone,          // 12 static image
    kTypeText,          // 13 rich text
    kTypeNone,          // 14 HTML
};

int16_t TypeFromOption(const TypeByOption* table, size_t n, int32_t option, int16_t otherwise)
{
    for (size_t i = 0; i < n; ++i)
        if (table[i].option == option)
            return table[i].type;
    return otherwise;
}

const ElementDef* FindElement(const FormDef& form, int32_t id)
{
    const int16_t i = GetElementIndex(id, form);
    return i < 0 ? nullptr : &form.Elements[static_cast<size_t>(i)];
}

const FormDef* FindFormByID(int32_t formID)
{
    const int32_t i = GetFormIndex(formID);
    return i < 0 ? nullptr : &Model().Forms[i];
}

QString NumberText(const QString& value)
{
    return vb::CStr(ValD(value));
}

}  // namespace

FieldValuesState& FieldValuesModule()
{
    return State();
}

// This also zeroes the depth counters, so it must not run inside a guarded call: the guard's
// destructor would then leave the counter at -1.
void ResetFieldValuesState()
{
    State() = FieldValuesState{};
}

// Group levels take the IDs from -100000 down to -199999, so group 42 is -100042. The lower bound
// keeps kFieldCreatorMark (-300000) out.
bool IsRecordAccessField(int32_t fieldID)
{
    return fieldID == kFieldOwner || fieldID == kFieldOwnLevels ||
           (fieldID <= kFieldGroupLevelBase && fieldID > 2 * kFieldGroupLevelBase);
}

int32_t FindFieldIndex(RecordData& record, int32_t fieldID)
{
    RecordData& r = RecordTarget(record);
    const auto begin = r.FieldIDs.begin();
    // The ID list may be longer than FieldCount, and entries past the count are leftovers, so only
    // the used part is searched.
    const auto end =
        begin + std::min<size_t>(static_cast<size_t>(std::max(r.FieldCount, 0)), r.FieldIDs.size());
    const auto it = std::lower_bound(begin, end, fieldID);
    // lower_bound gives the first ID not below the wanted one: in {2, 5, 9} a search for 7 stops
    // at 9, which is no match.
    if (it == end || *it != fieldID)
        return -1;
    return static_cast<int32_t>(it - begin);
}

QString zqGetData(RecordData& record, int32_t fieldID)
{
    if (record.ID == -1)
        return QString();
    FieldValuesState& s = State();
    // The check comes before the guard counts this call, so five nested reads pass and a sixth
    // gets the message. A read through a cache handle enters twice and uses two of the five.
    if (s.ReadDepth > 4) {
        ShowMessage(QStringLiteral("zqGetData Recursion"), 48, QString());
        return QString();
    }
    DepthGuard<int32_t> guard(s.ReadDepth);
    if (record.CacheIndex >= 0) {
        RecordData& cached = RecordTarget(record);
        // The nested call does the hidden check and the dependency note on the cached copy, so a
        // read through a handle is noted once.
        if (&cached != &record)
            return zqGetData(cached, fieldID);
    }
    // A hidden record reads as empty for every field, and the read is not noted as a dependency.
    if (record.Hidden)
        return QString();
    NoteDataDependency(record, fieldID);
    const int32_t i = FindFieldIndex(record, fieldID);
    return i < 0 ? QString() : record.Value(static_cast<size_t>(i));
}

int32_t GetFieldDataLong(RecordData& record, int32_t fieldID)
{
    return DoubleToLong(ValD(zqGetData(record, fieldID)));
}

int16_t GetFieldDataType(const FormDef& form, int32_t fieldID, bool followRelations)
{
    const ElementDef* el = FindElement(form, fieldID);
    if (el == nullptr)
        return kTypeNone;
    return GetElementDataType(form, *el, followRelations);
}

int16_t GetElementDataType(const FormDef& form, const ElementDef& element, bool followRelations)
{
    FieldValuesState& s = State();
    DepthGuard<int16_t> guard(s.TypeDepth);
    if (s.TypeDepth > 10)
        return kTypeNone;
    const ElementDef* el = &element;
    // Keeps the index inside the 15 entries of kKindTypes.
    if (el->Kind < 0 || el->Kind > 14)
        return kTypeNone;
    const int16_t byKind = kKindTypes[el->Kind];
    if (byKind >= 0)
        return byKind;
    if (el->Kind == kElementText)
        return TypeFromOption(kTextBoxTypes, std::size(kTextBoxTypes),
                              GetParLong(el->Params, QStringLiteral("ttype")), kTypeNone);
    const int32_t doing = GetParLong(el->Params, QStringLiteral("doing"));
    // The type shown is that of the field picked in the related form. Passing false stops after
    // this one hop, so two forms that point at each other cannot loop. Without the related form
    // the element counts as a plain link.
    if (followRelations && doing == 3) {
        const FormDef* other = FindFormByID(GetParLong(el->Params, QStringLiteral("rel_rectype")));
        if (other != nullptr)
            return GetFieldDataType(*other, GetParLong(el->Params, QStringLiteral("rel_recfield")), false);
        return kTypeLink;
    }
    // Here the way is longer: rel2_rel names a relation element in this same form, that element's
    // rel_rectype names the other form, and rel2_field is looked up there.
    if (followRelations && doing == 4) {
        const ElementDef* rel = FindElement(form, GetParLong(el->Params, QStringLiteral("rel2_rel")));
        if (rel != nullptr) {
            const FormDef* other = FindFormByID(GetParLong(rel->Params, QStringLiteral("rel_rectype")));
            if (other != nullptr)
                return GetFieldDataType(*other, GetParLong(el->Params, QStringLiteral("rel2_field")), false);
        }
        return kTypeRelationList;
    }
    return TypeFromOption(kFunctionFieldTypes, std::size(kFunctionFieldTypes), doing, kTypeText);
}

void ConvertToFieldType(const FormDef& form, int32_t fieldID, QString& value)
{
    // Relations are not followed, because what a link field stores is the ID of the other record
    // and not the value shown from it. Relation lists fall to the default and stay as they are.
    switch (GetFieldDataType(form, fieldID, false)) {
    case kTypeNone:
        value.clear();
        break;
    case kTypeText:
        break;
    case kTypeDate: {
        QString out;
        NormalizeDateText(value, out);
        value = out;
        break;
    }
    case kTypeFile:
        if (!IsFileRecord(value))
            value.clear();
        break;
    case kTypeLink:
        if (!IsRecAvailable(DoubleToLong(ValD(value))))
            value.clear();
        break;
    case kTypeFlag:
        value = StrToBoolEx(value) ? QStringLiteral("1") : QString();
        break;
    case kTypeTime: {
        QString out;
        NormalizeTimeText(value, out);
        value = out;
        break;
    }
    case kTypeNumber:
        value = NumberText(value);
        break;
    case kTypeFormula:
        if (!IsMathField(value))
            value = NumberText(value);
        break;
    default:
        break;
    }
}

// Gives 0 for equal types, 2 when exactly one of them is a file, and 1 for any other difference:
// date against text is 1, file against text is 2.
int16_t CompareDataTypes(int16_t type1, int16_t type2)
{
    if (type1 == type2)
        return 0;
    if ((type1 == kTypeFile) != (type2 == kTypeFile))
        return 2;
    return 1;
}

// Stores the value without setting Changed or notifying views. Position -1 must mean that the
// field is absent, since the insert does not look for an existing entry.
void PutFieldData(RecordData& record, int32_t fieldID, const QString& value, int32_t position)
{
    RecordData& r = RecordTarget(record);
    if (position == -2)
        position = FindFieldIndex(r, fieldID);
    if (IsRecordAccessField(fieldID))
        ForgetRecordVisibility(r.ID);
    if (position >= 0) {
        // Replacing with an empty value keeps the field in the list; a position past the count is
        // ignored.
        if (position < r.FieldCount)
            r.SetValue(static_cast<size_t>(position), value);
        return;
    }
    if (position != -1 || value.isEmpty())
        return;
    const int32_t n = r.FieldCount;
    const auto begin = r.FieldIDs.begin();
    // The place is kept as an index because growing the list may invalidate its iterators. Putting
    // 7 into {2, 5, 9} gives place 2.
    const int32_t at = static_cast<int32_t>(std::upper_bound(begin, begin + n, fieldID) - begin);
    ResizeListRec(r, n + 1);
    // Runs from the end down so that no entry is overwritten before it has moved: 9 goes to slot 3
    // first, then 7 takes slot 2.
    for (int32_t i = n; i > at; --i) {
        r.FieldIDs[static_cast<size_t>(i)] = r.FieldIDs[static_cast<size_t>(i - 1)];
        r.MoveValue(static_cast<size_t>(i), static_cast<size_t>(i - 1));
    }
    r.FieldIDs[static_cast<size_t>(at)] = fieldID;
    r.SetValue(static_cast<size_t>(at), value);
}

bool SetFieldData(RecordData& record, int32_t fieldID, const QString& value, bool noRefresh,
                  bool updateControls)
{
    RecordData& r = RecordTarget(record);
    const int32_t i = FindFieldIndex(r, fieldID);
    // An equal value counts as success and starts no change, so false means only that
    // BeginRecordsChange refused.
    if (i >= 0 && r.Value(static_cast<size_t>(i)) == value)
        return true;
    if (!BeginRecordsChange(QString::number(record.ID)))
        return false;
    PutFieldData(r, fieldID, value, i);
    r.Changed = true;
    if (!noRefresh)
        FieldViewListeners().Notify(record, fieldID, updateControls);
    return true;
}

bool RemoveFieldData(RecordData& record, int32_t fieldID)
{
    RecordData& r = RecordTarget(record);
    const int32_t at = FindFieldIndex(r, fieldID);
    if (at < 0)
        return false;
    if (IsRecordAccessField(fieldID))
        ForgetRecordVisibility(r.ID);
    // Closes the gap from the left. Taking 5 out of {2, 5, 9} moves 9 to slot 1 and the count
    // drops to 2; slot 2 then has its value emptied, and its old ID is out of reach of the search.
    for (int32_t i = at; i + 1 < r.FieldCount; ++i) {
        r.FieldIDs[static_cast<size_t>(i)] = r.FieldIDs[static_cast<size_t>(i + 1)];
        r.MoveValue(static_cast<size_t>(i), static_cast<size_t>(i + 1));
    }
    --r.FieldCount;
    r.SetValue(static_cast<size_t>(r.FieldCount), QString());
    return true;
}

bool IsRecordHidden(RecordData& record)
{
    return RecordTarget(record).Hidden;
}

int32_t GetRecordRootID(RecordData& record)
{
    return RecordTarget(record).RootID;
}

void SetRecordRootID(RecordData& record, int32_t rootID)
{
    // Written to both, so that a handle's own RootID agrees with the cached copy.
    RecordTarget(record).RootID = rootID;
    record.RootID = rootID;
}

bool IsRecordChanged(RecordData& record)
{
    return RecordTarget(record).Changed;
}

RecordData ResolveRecord(RecordData& record)
{
    return RecordTarget(record);
}

void NoteDataDependency(RecordData& record, int32_t fieldID)
{
    DataDependencyTracker& t = State().Tracker;
    if (!t.On)
        return;
    QString entry;
    if (record.ID == t.RecordID) {
        if (fieldID == t.FieldID)
            return;
        // Field 12 read while field 30 is being filled gives "&12:30&". The marks at both ends
        // keep the contains test exact: "&2:30&" is not found inside it.
        entry = QStringLiteral("&%1:%2&").arg(fieldID).arg(t.FieldID);
    } else {
        // For another record its ID is noted instead of the field read, so several fields of
        // record 7 give the single entry "*7:30*".
        entry = QStringLiteral("*%1:%2*").arg(record.ID).arg(t.FieldID);
    }
    if (!t.List.contains(entry))
        t.List += entry;
}

ZYM_REGISTER_RESET(kResetEngine, ResetFieldValuesState)
