#include "dialogs/dialogs_install.h"

#include "data/data_hooks.h"
#include "dialogs/pickers.h"
#include "dialogs/field_list.h"
#include "dialogs/progress_line.h"
#include "dialogs/spell_dialog.h"
#include "dialogs/wizard_launcher.h"
#include "reports/style_building.h"
#include "startup/startup_hooks.h"

void InstallDialogWindows()
{
    StartupHooks h = StartupCalls();
    h.ShowProgress = [](const QString& value, const QString& text, bool flag) {
        ShowProgress(value, text, flag);
    };
    h.ShowWizard = ShowWizard;
    h.InputText = InputText;
    InstallStartupHooks(h);

    DataHooks data = DataCalls();
    data.EditRule = EditRule;
    data.FindResultText = FindResultText;
    InstallDataHooks(data);

    InstallSpellHooks();

    StyleBuildingHooks styles = StyleBuildingCalls();
    styles.ChooseSumField = [](int32_t formID, const QString& title, const QString& prompt) {
        return BuildFieldList(formID, -1, title, prompt, QString(), -1);
    };
    InstallStyleBuildingHooks(styles);
}
