/*
 * Guards each run of the formula editor and turns what it gives back into the text a caller
 * stores. A plain value is first wrapped as a formula by EditValueAsFormula and then takes the
 * same path as a formula through EditFormula, which passes the gates, fills a request, runs the
 * editor and compiles the answer. The window is reached only through a replaceable set of calls,
 * so this code never touches the form class. InstallFormulaLaunchers hands the entry points to the
 * layers below, together with the text-formula editor and the ID mapping that imports need.
 */
#include "windows/formula/formula_launchers.h"
#include "windows/formula/tf_form.h"
#include "common/hook_table.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/records/math_value.h"
#include "engine/users/users_login.h"
#include "formula/compiled_formula.h"
#include "formula/formula_check.h"
#include "formula/formula_editing.h"
#include "data/data_hooks.h"
#include "engine/network_state.h"
#include "exchange/import_state.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

FormulaEditorWindowHooks DefaultEditorHooks()
{
    FormulaEditorWindowHooks h;
    h.Visible = FormulaEditorVisible;
    h.Caption = FormulaEditorCaption;
    h.Run = RunFormulaEditor;
    h.InternalText = FormulaEditorInternalText;
    return h;
}
HookTable<FormulaEditorWindowHooks>& FormulaEditorWindowHooksTable()
{
    static HookTable<FormulaEditorWindowHooks> table("FormulaEditorWindowHooks", DefaultEditorHooks(),
                                                     {ZYM_HOOK_SEAM(FormulaEditorWindowHooks, Visible),
                                                      ZYM_HOOK_SEAM(FormulaEditorWindowHooks, Caption),
                                                      ZYM_HOOK_SEAM(FormulaEditorWindowHooks, Run),
                                                      ZYM_HOOK_SEAM(FormulaEditorWindowHooks, InternalText)});
    return table;
}
// The table is a static inside its function, so it is built on this first call and the reference
// can be bound during start-up.
FormulaEditorWindowHooks& g_editor = FormulaEditorWindowHooksTable().Calls();

}  // namespace

FormulaEditorWindowHooks& FormulaEditorWindowCalls()
{
    return g_editor;
}
void ResetFormulaEditorWindowHooks()
{
    // Overwrites the entries in place: g_editor is a reference, so references already handed out
    // by FormulaEditorWindowCalls see the defaults again.
    g_editor = DefaultEditorHooks();
}

// A refusal, or an editor that cannot run, hands the text back unchanged, so the caller cannot
// tell it from an edit that altered nothing.
QString EditFormula(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId,
                    const QString& code)
{
    if (!IsNotNetworked(false))
        return text;
    if (!CheckFullAccess(true))
        return text;
    if (g_editor.Visible()) {
        ShowMessage(ReplaceStar(GetText(585, 0), g_editor.Caption()), kMsgExclamation, QString());
        return text;
    }
    FormulaEditorRequest request;
    request.Text = text;
    request.FieldID = fieldId;
    request.FormIndex = formIndex;
    request.Mode = mode;
    request.Code = code;
    const std::optional<QString> edited = g_editor.Run(request);
    if (!edited)
        return text;
    // The editor may have closed the database (a script of its own).
    if (Globals().NoDatabase)
        return QString();
    // The check runs on the source inside the formula value, not on the whole stored string; the
    // compiled result goes along with the edited text to decide whether a constant comes back.
    CompiledFormula compiled;
    CheckFormula(GetMathSourceText(*edited), compiled);
    return ConstantFormulaText(compiled, *edited);
}

QString EditValueAsFormula(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId)
{
    if (IsMathField(text))
        return EditFormula(text, mode, formIndex, fieldId, QString());
    const QString number = ExtractNumber(vb::CStr(ValD(text)), false);
    CompiledFormula compiled;
    CheckFormula(number, compiled);
    return EditFormula(MakeMathValue(number, compiled), mode, formIndex, fieldId, QString());
}

void InstallFormulaLaunchers()
{
    FormulaEditingHooks h;
    h.EditFormula = EditFormula;
    h.EditValueAsFormula = EditValueAsFormula;
    InstallFormulaEditingHooks(h);
    InstallTextFormulaEditor();

    // Formulas restored by an import name the source's forms, folders and records.
    DataHooks data = DataCalls();
    // The import maps are read when a formula is mapped, not when the hook is installed, so this
    // may be set up long before an import starts. Other kinds answer -1.
    data.MapImportedFormulaId = [](int16_t kind, int32_t id) {
        switch (kind) {
        case 5:
            return SortedIdSetFind(ImportNow().ImportFormMap, id, false);
        case 7:
            return MapImportedId(id);
        case 8:
            return SortedIdSetFind(ImportNow().ImportRecordMap, id, false);
        default:
            return int32_t{-1};
        }
    };
    // The set began as a copy of the current hooks with one entry replaced, so installing it whole
    // keeps the other entries.
    InstallDataHooks(data);
}

ZYM_REGISTER_RESET(kResetWindows, ResetFormulaEditorWindowHooks)
