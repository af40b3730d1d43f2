#include "exchange/import_windows.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

ImportWindowHooks DefaultHooks()
{
    ImportWindowHooks h;
    h.ChooseForm = [](int32_t, const QString&, const QString&) {
        ReportMissingHook("ChooseForm");
        return -1;
    };
    h.InputValue = [](const QString&, const QString&, const QString&) {
        ReportMissingHook("InputValue");
        return -1;
    };
    h.ChooseQuery = [](int32_t) {
        ReportMissingHook("ChooseQuery");
        return -1;
    };
    h.ChooseReportStyle = [](int32_t) {
        ReportMissingHook("ChooseReportStyle");
        return -1;
    };
    h.ChooseOutputTemplate = [] {
        ReportMissingHook("ChooseOutputTemplate");
        return QString();
    };
    h.ChooseParseTemplate = [] {
        ReportMissingHook("ChooseParseTemplate");
        return -1;
    };
    h.ChooseListEntry = [](const QStringList&, QStringList&, const QStringList&, const QString& preselect,
                           const QString&, const QString&) {
        ReportMissingHook("ChooseListEntry");
        return preselect;
    };
    h.ChooseImportDefinition = [](bool) {
        ReportMissingHook("ChooseImportDefinition");
        return -1;
    };
    h.ChooseTimer = [](int32_t) {
        ReportMissingHook("ChooseTimer");
        return -1;
    };
    h.SelectScript = [](int32_t) {
        ReportMissingHook("SelectScript");
        return -1;
    };
    h.FetchRenderedPage = [](const QString&, const QByteArray*, const WebTextLimits&,
                             const std::function<void(int)>&) {
        ReportMissingHook("FetchRenderedPage");
        return RenderedPage{};
    };
    h.BuildQueryMenu = [] {};
    h.ShowDatabaseToolbar = [] {};
    h.frSet = [](int32_t) {};
    h.BuildNewRecordMenu = [] {};
    h.ConvertImportFormula = [](const QString& formula) { return formula; };
    return h;
}

HookTable<ImportWindowHooks>& Table()
{
    static HookTable<ImportWindowHooks> table(
        "ImportWindowHooks", DefaultHooks(),
        {ZYM_HOOK(ImportWindowHooks, ChooseForm), ZYM_HOOK(ImportWindowHooks, InputValue),
         ZYM_HOOK(ImportWindowHooks, frSet), ZYM_HOOK(ImportWindowHooks, ChooseQuery),
         ZYM_HOOK(ImportWindowHooks, ChooseReportStyle), ZYM_HOOK(ImportWindowHooks, ChooseOutputTemplate),
         ZYM_HOOK(ImportWindowHooks, ChooseParseTemplate), ZYM_HOOK(ImportWindowHooks, ChooseListEntry),
         ZYM_HOOK(ImportWindowHooks, ChooseImportDefinition), ZYM_HOOK(ImportWindowHooks, ChooseTimer),
         ZYM_HOOK(ImportWindowHooks, SelectScript), ZYM_HOOK(ImportWindowHooks, BuildQueryMenu),
         ZYM_HOOK(ImportWindowHooks, ShowDatabaseToolbar), ZYM_HOOK(ImportWindowHooks, BuildNewRecordMenu),
         ZYM_HOOK(ImportWindowHooks, FetchRenderedPage),
         ZYM_HOOK_SEAM(ImportWindowHooks, ConvertImportFormula)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

ImportWindowHooks& ImportWindowCalls()
{
    return Table().Calls();
}
void InstallImportWindowHooks(const ImportWindowHooks& calls)
{
    Table().Install(calls);
}
void ResetImportWindowHooks()
{
    Table().Reset();
}
ZYM_REGISTER_RESET(kResetData, ResetImportWindowHooks)
