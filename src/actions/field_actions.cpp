// Actions that read and set one field of the action's record: computed or typed values, an
// emptied field, the field's event scripts, its control redrawn, focused or changed, its
// spelling checked, its stored file loaded or exported, and its value copied into a variable.
#include "actions/action_arms.h"
#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "actions/arm_window_calls.h"
#include "actions/field_checks.h"
#include "common/param_string.h"
#include "data/record_op_hooks.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "data/template_fill.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "engine/users/script_consent.h"
#include "formula/builtin_functions.h"
#include "formula/calc_fields.h"
#include "engine/database/storage_doors.h"
#include "platform/vb/vb_number.h"
#include "startup/char_codes.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

constexpr int16_t kImageKind = 0;
constexpr int16_t kMultiRecordKind = 9;

const FormDef& RecordForm(const ArmCall& call)
{
    return Model().Forms[call.FormIndex];
}

void StoreConverted(ArmCall& call, int32_t fieldID, QString value)
{
    ConvertToFieldType(RecordForm(call), fieldID, value);
    SetFieldData(call.Rec, fieldID, value, false, true);
}

void StoreFormula(ArmCall& call, int32_t fieldID)
{
    const QString decoded = DecodeCharCodes(call.Pars[1]);
    if (!IsMathField(decoded)) {
        SetFieldData(call.Rec, fieldID, vb::CStr(ValD(decoded)), false, true);
        return;
    }
    Builtins().CalcInputCancelled = false;
    const QString value = CalcFieldValue(call.Rec, -1, GetFieldMath(decoded), &call.Ctx);
    if (Builtins().CalcInputCancelled)
        return;
    StoreConverted(call, fieldID, value);
}

void RunFieldEvent(ArmCall& call, const ElementDef& element)
{
    const auto event = ClampedInt32(ValD(call.Pars[1].left(1)));
    const QString key = event == 0 ? QStringLiteral("onchange") : QStringLiteral("onevent%1").arg(event);
    const QString script = GetPar(element.Params, key);
    if (script.size() < 6 || !script.startsWith(QChar(8) + QStringLiteral("ACT")))
        return;
    RunAction(script, call.Rec, call.Host, call.Ctx, call.DebugMode, true);
}

// The element the checked reference names in the record's form.
int16_t ElementIndexOf(const ArmCall& call, const FieldRef& ref)
{
    return GetElementIndex(ref.ElementID, RecordForm(call));
}

const ElementDef& ElementAt(const ArmCall& call, int16_t index)
{
    return RecordForm(call).Elements[static_cast<size_t>(index)];
}

// Every record linked in a multi-record list is unlinked at once.
void UnlinkAll(ArmCall& call, int16_t elementIndex)
{
    const ElementDef& element = ElementAt(call, elementIndex);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkedRecIds(call.Rec, GetElRelRecType(call.FormIndex, elementIndex), count, ids,
                    GetElLinkId(call.FormIndex, elementIndex), true);
    if (count > 0)
        SetRecRelation(false, call.Rec, count, ids, element.ID);
}

// The field's stored file goes, then its value, and its change handling runs.
void ClearFileField(ArmCall& call, int16_t elementIndex)
{
    const int32_t fieldID = ElementAt(call, elementIndex).ID;
    // The field is emptied first: a refused change must not leave it naming a deleted file.
    bool cleared = false;
    if (ArmWindowCalls().ClearFileField) {
        cleared = ArmWindowCalls().ClearFileField(call.Host, call.Rec, fieldID);
    } else {
        int32_t fileID = GetParLong(zqGetData(call.Rec, fieldID), QStringLiteral("file_id"));
        cleared = SetFieldData(call.Rec, fieldID, QString(), false, true);
        if (cleared && fileID > 0)
            StoreFileEl(kStoreFileDelete, QString(), fileID, false);
    }
    if (cleared && RecordOpCalls().FieldOnChange)
        RecordOpCalls().FieldOnChange(call.Rec, fieldID);
}

// The stored file goes to a temporary file beside the target, which then takes the target's
// name in one step: a failed export never leaves a half-written file under that name.
bool ExportStoredFile(int32_t fileID, const QString& target)
{
    const QFileInfo info(target);
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (info.fileName().isEmpty() || !part.open())
        return false;
    part.close();
    if (!WriteFileElTo(fileID, part.fileName()))
        return false;
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return false;
    part.setAutoRemove(false);
    return true;
}

void FieldImage(ArmCall& call, int16_t elementIndex)
{
    const QString path = FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true);
    const bool exports =
        call.Code == QLatin1String("fieldimage2") || call.Pars[2].left(3) == QLatin1String("exp");
    if (!exports) {
        ArmWindowCalls().SetFileField(call.Host, call.Rec, elementIndex, path, true);
        return;
    }
    // The path comes from record data: writing there needs the database's file consent.
    if (!AskFileSystemConsent(call.Code))
        return;
    const int32_t fileID =
        GetParLong(zqGetData(call.Rec, ElementAt(call, elementIndex).ID), QStringLiteral("file_id"));
    if (!ExportStoredFile(fileID, path))
        ScriptError(ReplaceStar(GetText(523, 0), path));
}

}  // namespace

void RunFieldControlActions(ArmCall& call)
{
    const QString& code = call.Code;
    const int16_t e = ElementIndexOf(call, ParseFieldRef(call.Pars[0]));
    if (e < 0)
        return;
    ArmWindowHooks& w = ArmWindowCalls();
    if (code == QLatin1String("clearfield")) {
        if (ElementAt(call, e).Kind == kImageKind)
            ClearFileField(call, e);
        else
            UnlinkAll(call, e);
    } else if (code == QLatin1String("refresh")) {
        w.RefreshField(call.Host, call.Rec, e);
    } else if (code == QLatin1String("navfield")) {
        w.FocusField(call.Host, call.Rec, e);
    } else if (code == QLatin1String("openchangeel")) {
        if (CanEditRecord(call.Rec, false))
            w.OpenChangeElement(call.Host, call.Rec, e);
    } else if (code == QLatin1String("spellcheck")) {
        // Only the main window's record has a control there to check.
        if (call.Rec.ID == Model().RecordNow.ID)
            w.CheckSpell(e);
    } else if (code.startsWith(QLatin1String("fieldimage"))) {
        FieldImage(call, e);
    }
}

void RunFieldActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("dial"))
        return;
    const bool toVariable = code == QLatin1String("var_root");
    const FieldRef ref = ParseFieldRef(call.Pars[toVariable ? 1 : 0]);
    if (!CheckField(call, ref, !toVariable))
        return;
    if (toVariable) {
        SetVariable(call.Ctx, call.Pars[0], zqGetData(call.Rec, ref.ElementID));
    } else if (code == QLatin1String("formula")) {
        StoreFormula(call, ref.ElementID);
    } else if (code == QLatin1String("textformula")) {
        StoreConverted(call, ref.ElementID, FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true));
    } else if (code == QLatin1String("fieldaction")) {
        RunFieldEvent(call, ElementAt(call, ElementIndexOf(call, ref)));
    } else if (code == QLatin1String("clearfield")) {
        const int16_t kind = ElementAt(call, ElementIndexOf(call, ref)).Kind;
        if (kind == kImageKind || kind == kMultiRecordKind)
            RunFieldControlActions(call);
        else
            SetFieldData(call.Rec, ref.ElementID, QString(), false, true);
    } else {
        RunFieldControlActions(call);
    }
}
