/*
 * Tests whether a field's text is already held by another record and remembers the duplicates
 * found. CheckFieldUnique runs the test and keeps the mark in g_checks, HasUniqueViolation reads
 * it and ForgetUniqueMark clears it. The save check and the change handling are only passed on
 * through RecordOpCalls.
 */
#include "data/field_checks.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/record_op_hooks.h"
#include "data/record_select.h"
#include "data/record_operations.h"
#include "engine/records/record_fields.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

FieldCheckState g_checks;

}  // namespace

FieldCheckState& FieldCheckModule()
{
    return g_checks;
}
void ResetFieldCheckState()
{
    g_checks = FieldCheckState{};
}
ZYM_REGISTER_RESET(kResetData, ResetFieldCheckState)

QString UniqueMarkKey(int32_t recordID, int32_t fieldID)
{
    // Record 12, field 3 gives "12.3"; without the dot it would share a key with record 1, field
    // 23.
    return QString::number(recordID) + QLatin1Char('.') + QString::number(fieldID);
}

bool HasUniqueViolation(int32_t recordID, int32_t fieldID)
{
    return GetPar(g_checks.UniqueViolations, UniqueMarkKey(recordID, fieldID)) == QLatin1String("1");
}

void ForgetUniqueMark(int32_t recordID, int32_t fieldID)
{
    SetPar(g_checks.UniqueViolations, UniqueMarkKey(recordID, fieldID), QString());
}

bool IsFieldValueUnique(RecordData& record, int32_t fieldID, bool wholeDatabase)
{
    const QString text = GetFieldText(record, fieldID, false, false, QString());
    RuleSet list;
    list.ID = -1;
    list.FormID = record.FormID;
    // The single condition sits at index 1, so Count is 2, one past it; slot 0 keeps its defaults.
    list.Count = 2;
    list.Conditions.resize(3);
    RuleCondition& equal = list.Conditions[1];
    equal.FieldID = fieldID;
    equal.Operator = 3;
    // Kind 1, plain text: what the user typed is compared as typed, so brackets or
    // placeholders in it are never filled or asked for.
    equal.Value = QLatin1Char('1') + text;
    const int32_t folder = wholeDatabase ? kTopRootID : GetRecordRootID(record);
    int32_t count = 0;
    std::vector<int32_t> ids;
    if (!SelectRootRecords(folder, wholeDatabase, list, Model().RecordNow, count, ids, nullptr, 0))
        return true;
    if (count == 0)
        return true;
    // The record may find itself: for record 5 the result {5} is unique, while {9} or {5, 9} means
    // another record holds the text.
    return count == 1 && ids[0] == record.ID;
}

bool CheckFieldUnique(RecordData& record, const ElementDef& element)
{
    // Zero or less asks for no test, 2 searches every folder, and other positive values search the
    // record's own folder.
    const int32_t scope = GetParLong(element.Params, QStringLiteral("sys_unique"));
    if (scope <= 0)
        return true;
    const QString key = UniqueMarkKey(record.ID, element.ID);
    if (IsFieldValueUnique(record, element.ID, scope == 2)) {
        SetPar(g_checks.UniqueViolations, key, QString());
        return true;
    }
    ShowMessage(ReplaceStar(GetText(5330, 2), element.Name), kMsgExclamation);
    SetPar(g_checks.UniqueViolations, key, QStringLiteral("1"));
    return false;
}

bool CheckCachedRecord(int32_t id)
{
    return CheckCachedRecords(1, {id});
}

// The checks and the change handling belong to the window that shows the record.
bool CheckRecordBeforeSave(RecordData& record)
{
    return RecordOpCalls().CheckRecordBeforeSave(record);
}

void FieldOnChange(RecordData& record, int32_t fieldID)
{
    RecordOpCalls().FieldOnChange(record, fieldID);
}
