#include "dialogs/dialogs_install.h"

#include "data/data_hooks.h"
#include "dialogs/pickers.h"
#include "dialogs/progress_line.h"
#include "dialogs/spell_dialog.h"
#include "dialogs/wizard_launcher.h"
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
}
