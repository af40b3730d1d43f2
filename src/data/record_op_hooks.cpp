/*
 * Holds the one table of callbacks through which the record and folder operations reach the
 * windows. The table starts with defaults that report the missing hook by name, and those with a
 * result answer so that the caller does not go on as if a window had agreed. Callers fetch the
 * callbacks through RecordOpCalls(), while installing and resetting act on the same table.
 */
#include "data/record_op_hooks.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

// Each member needs a default here, because calling an empty std::function throws
// std::bad_function_call. A hook added to the struct therefore needs an entry both here and in the
// list in Table().
RecordOpHooks DefaultRecordOpHooks()
{
    RecordOpHooks h;
    // False means a failed check, so a record nobody checked does not pass as valid.
    h.CheckRecordBeforeSave = [](RecordData&) {
        ReportMissingHook("CheckRecordBeforeSave");
        return false;
    };
    h.FieldOnChange = [](RecordData&, int32_t) { ReportMissingHook("FieldOnChange"); };
    h.ConfirmCurrentRecord = [] {
        ReportMissingHook("ConfirmCurrentRecord");
        return false;
    };
    h.ShowRecord = [](int32_t) { ReportMissingHook("ShowRecord"); };
    h.AddRecordRow = [](int32_t) { ReportMissingHook("AddRecordRow"); };
    h.FocusNewRecord = [] { ReportMissingHook("FocusNewRecord"); };
    // Without the window nothing was confirmed: the record counts as cancelled.
    h.ShowNewRecordWindow = [](RecordData&) {
        ReportMissingHook("ShowNewRecordWindow");
        return true;
    };
    h.AddRootNode = [](int32_t) { ReportMissingHook("AddRootNode"); };
    h.RemoveRootNode = [](int32_t) { ReportMissingHook("RemoveRootNode"); };
    h.SelectRootNode = [](int32_t) { ReportMissingHook("SelectRootNode"); };
    h.ShowSelectedRoot = [] { ReportMissingHook("ShowSelectedRoot"); };
    h.RootNodeShown = [](int32_t) {
        ReportMissingHook("RootNodeShown");
        return false;
    };
    h.EnsureRootNode = [](int32_t) {
        ReportMissingHook("EnsureRootNode");
        return false;
    };
    h.RefillRecordGrid = [] { ReportMissingHook("RefillRecordGrid"); };
    // Without the main window there is no progress line to wait for.
    h.ProgressShowing = [] {
        ReportMissingHook("ProgressShowing");
        return false;
    };
    h.SetLampState = [](int16_t) { ReportMissingHook("SetLampState"); };
    return h;
}

HookTable<RecordOpHooks>& Table()
{
    // Built on the first call, so code that runs during static initialization can use the table
    // whatever the order of the source files.
    static HookTable<RecordOpHooks> table(
        "RecordOpHooks", DefaultRecordOpHooks(),
        {ZYM_HOOK(RecordOpHooks, CheckRecordBeforeSave), ZYM_HOOK(RecordOpHooks, FieldOnChange),
         ZYM_HOOK(RecordOpHooks, ConfirmCurrentRecord), ZYM_HOOK(RecordOpHooks, ShowRecord),
         ZYM_HOOK(RecordOpHooks, AddRecordRow), ZYM_HOOK(RecordOpHooks, FocusNewRecord),
         ZYM_HOOK(RecordOpHooks, ShowNewRecordWindow), ZYM_HOOK(RecordOpHooks, AddRootNode),
         ZYM_HOOK(RecordOpHooks, RemoveRootNode), ZYM_HOOK(RecordOpHooks, SelectRootNode),
         ZYM_HOOK(RecordOpHooks, ShowSelectedRoot), ZYM_HOOK(RecordOpHooks, RootNodeShown),
         ZYM_HOOK(RecordOpHooks, EnsureRootNode), ZYM_HOOK(RecordOpHooks, RefillRecordGrid),
         ZYM_HOOK(RecordOpHooks, ProgressShowing), ZYM_HOOK(RecordOpHooks, SetLampState)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

RecordOpHooks& RecordOpCalls()
{
    // The reference is not const, so a caller can replace a single entry through it.
    return Table().Calls();
}
void InstallRecordOpHooks(const RecordOpHooks& calls)
{
    Table().Install(calls);
}
void ResetRecordOpHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetData, ResetRecordOpHooks)
