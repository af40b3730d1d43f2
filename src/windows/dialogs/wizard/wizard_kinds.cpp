/*
 * Answers which wizard kinds have pages and what they are called, and holds the calls through
 * which the wizards reach the main window. The calls sit in one shared table that starts with
 * defaults, each of which reports its own name as missing and returns a harmless result.
 * InstallWizardHooks replaces the whole set, and later uses of WizardCalls get the installed
 * functions.
 */
#include "windows/dialogs/wizard/wizard_kinds.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_flow.h"

#include <array>

namespace {

struct WizardKindRow {
    int16_t Kind;
    bool Built;
};

// Every kind a caller may ask for; the others have no pages.
constexpr std::array<WizardKindRow, 17> kKinds{{
    {kWizardWelcome, true},
    {kWizardReportStyle, true},
    {kWizardRecordType, true},
    {kWizardNewDatabase, true},
    {kWizardConnect, true},
    {kWizardTextOutput, true},
    {kWizardTextOutputTemplate, true},
    {kWizardShare, true},
    {10, true},
    {11, true},
    {12, true},
    {13, true},
    {kWizardImport, true},
    {15, true},
    {kWizardQuery, true},
    {kWizardFolder, true},
    {19, true},
}};

// A default that has to answer gives the refusing one: the database was not closed, the chart
// setup was cancelled.
WizardHooks Defaults()
{
    WizardHooks h;
    h.TryCloseDatabase = [] {
        ReportMissingHook("TryCloseDatabase");
        return false;
    };
    h.UnloadMainWindow = [] { ReportMissingHook("UnloadMainWindow"); };
    h.frSet = [](int32_t) { ReportMissingHook("frSet"); };
    h.frSetRoot = [](int32_t, int32_t, bool) { ReportMissingHook("frSetRoot"); };
    h.DrawUserButtonBar = [](int16_t) { ReportMissingHook("DrawUserButtonBar"); };
    h.UseDatabaseButtonBar = [] { ReportMissingHook("UseDatabaseButtonBar"); };
    h.FillTemplateCombo = [](ui::ComboBox&, int16_t, int16_t, int16_t, int16_t) {
        ReportMissingHook("FillTemplateCombo");
    };
    h.OpenReportStyleDesigner = [](int32_t) { ReportMissingHook("OpenReportStyleDesigner"); };
    h.GetComboFieldPair = [](const ui::ComboBox&, int16_t& formIndex, int16_t& templateIndex) {
        ReportMissingHook("GetComboFieldPair");
        // The outputs are set even here, because a caller reads them after the call; -1, -1 means
        // no entry is selected.
        formIndex = -1;
        templateIndex = -1;
    };
    h.ShowFormInDesigner = [](int32_t) { ReportMissingHook("ShowFormInDesigner"); };
    h.EditChartSettings = [](QString&) {
        ReportMissingHook("EditChartSettings");
        return false;
    };
    h.SetPendingPopupAction = [](const QString&) { ReportMissingHook("SetPendingPopupAction"); };
    h.TestParserFields = [](const QString&) { ReportMissingHook("TestParserFields"); };
    h.SetEditedParser = [](const QString&) { ReportMissingHook("SetEditedParser"); };
    return h;
}

// A new hook needs its field in WizardHooks, a default above and an entry in this list. Without a
// default its std::function is empty, and calling it throws.
HookTable<WizardHooks>& Table()
{
    static HookTable<WizardHooks> table(
        "WizardHooks", Defaults(),
        {ZYM_HOOK(WizardHooks, TryCloseDatabase), ZYM_HOOK(WizardHooks, UnloadMainWindow),
         ZYM_HOOK(WizardHooks, frSet), ZYM_HOOK(WizardHooks, frSetRoot),
         ZYM_HOOK(WizardHooks, DrawUserButtonBar), ZYM_HOOK(WizardHooks, UseDatabaseButtonBar),
         ZYM_HOOK(WizardHooks, FillTemplateCombo), ZYM_HOOK(WizardHooks, GetComboFieldPair),
         ZYM_HOOK(WizardHooks, ShowFormInDesigner), ZYM_HOOK(WizardHooks, EditChartSettings),
         ZYM_HOOK(WizardHooks, SetPendingPopupAction), ZYM_HOOK(WizardHooks, OpenReportStyleDesigner),
         ZYM_HOOK(WizardHooks, TestParserFields), ZYM_HOOK(WizardHooks, SetEditedParser)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

// A kind that is not in the table gets the same answer as one listed with false.
bool WizardKindBuilt(int16_t kind)
{
    for (const WizardKindRow& row : kKinds)
        if (row.Kind == kind)
            return row.Built;
    return false;
}

QString WizardKindName(int16_t kind)
{
    const QString title = GetText(1910, kind);
    // A title of nothing but spaces counts as missing. Kind 15 would then be named by the general
    // text followed by " 15".
    if (!title.trimmed().isEmpty())
        return title;
    return GetText(1911, 0) + QLatin1Char(' ') + QString::number(kind);
}

WizardHooks& WizardCalls()
{
    return Table().Calls();
}

// Assigns all members at once, so a function left empty in calls also displaces its reporting
// default.
void InstallWizardHooks(const WizardHooks& calls)
{
    Table().Calls() = calls;
}
