/*
 * Holds the one table of calls through which other layers reach the text-formula editor. It starts
 * with defaults that report the missing hook, and InstallTextFormulaEditorHooks puts the real
 * calls in their place.
 */
#include "formula/text_formula_editor.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"

namespace {

// Every hook needs a default here: an empty std::function throws std::bad_function_call when
// called.
TextFormulaEditorHooks Defaults()
{
    TextFormulaEditorHooks h;
    h.ShowDialog = [](const QString& text, int32_t, const QString&, bool& cancelled) {
        ReportMissingHook("ShowDialog");
        // Reported as a cancel, so the caller gets its own text back unchanged.
        cancelled = true;
        return text;
    };
    h.SetTarget = [](QObject*, int16_t, int32_t) { ReportMissingHook("SetTarget"); };
    h.PopupVariables = [] {
        ReportMissingHook("PopupVariables");
        return false;
    };
    h.PopupFields = [] {
        ReportMissingHook("PopupFields");
        return false;
    };
    h.InsertFormula = [] { ReportMissingHook("InsertFormula"); };
    h.EditFormat = [] { ReportMissingHook("EditFormat"); };
    return h;
}

HookTable<TextFormulaEditorHooks>& Table()
{
    // Built on the first call, so it is ready whatever order the static objects of other files
    // start in.
    static HookTable<TextFormulaEditorHooks> table(
        "TextFormulaEditorHooks", Defaults(),
        {ZYM_HOOK(TextFormulaEditorHooks, ShowDialog), ZYM_HOOK(TextFormulaEditorHooks, SetTarget),
         ZYM_HOOK(TextFormulaEditorHooks, PopupVariables), ZYM_HOOK(TextFormulaEditorHooks, PopupFields),
         ZYM_HOOK(TextFormulaEditorHooks, InsertFormula), ZYM_HOOK(TextFormulaEditorHooks, EditFormat)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

TextFormulaEditorHooks& TextFormulaEditorCalls()
{
    return Table().Calls();
}

void InstallTextFormulaEditorHooks(const TextFormulaEditorHooks& calls)
{
    Table().Install(calls);
}
