#include "windows/dialogs/dialogs_install.h"

#include "actions/param_prompts.h"
#include "exchange/template_export.h"
#include "windows/dialogs/dialog_launchers.h"
#include "data/data_hooks.h"
#include "data/record_commands.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "engine/model/form_lookups.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/spell_dialog.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "reports/style_building.h"
#include "startup/startup_hooks.h"

void InstallDialogWindows()
{
    StartupHooks h = StartupCalls();
    h.ShowProgress = [](const QString& value, const QString& text, bool flag) {
        ShowProgress(value, text, flag);
    };
    h.ShowWizard = ShowWizard;
    h.InputText = static_cast<QString (*)(const QString&, const QString&, bool, bool&)>(InputText);
    InstallStartupHooks(h);

    DataHooks data = DataCalls();
    data.EditRule = EditRule;
    data.FindResultText = FindResultText;
    InstallDataHooks(data);

    InstallSpellHooks();

    ParamPromptHooks prompts = ParamPrompts();
    prompts.ChooseForm = [](int32_t preselectFormID, const QString& title) {
        return ChooseFormOrCancel(preselectFormID, title, QString());
    };
    prompts.EditTextFormula = [](const QString& text, int32_t formID) {
        return ShowTFDialog(text, GetFormIndex(formID), 0, QString());
    };
    prompts.InputFormulaText = [](const QString& text) { return InputFormulaText(text, QString()); };
    InstallParamPromptHooks(prompts);
    RecordCommandHooks records = RecordCommandCalls();
    records.ChooseForm = [](int32_t formIndex, const QString& prompt) {
        const ModelState& m = Model();
        const int32_t current =
            formIndex >= 0 && formIndex < m.DatabaseNow.FormCount ? m.Forms[formIndex].ID : 0;
        const int32_t chosen = ChooseFormOrCancel(current, QString(), prompt);
        return chosen < 0 ? -1 : GetFormIndex(chosen);
    };
    InstallRecordCommandHooks(records);

    StyleBuildingHooks styles = StyleBuildingCalls();
    styles.ChooseSumField = [](int32_t formID, const QString& title, const QString& prompt) {
        return BuildFieldList(formID, -1, title, prompt, QString(), -1);
    };
    InstallStyleBuildingHooks(styles);

    TemplateExportHooks exports = TemplateExportCalls();
    exports.ChooseTextOutputMode = ChooseTextOutputMode;
    InstallTemplateExportHooks(exports);
}
