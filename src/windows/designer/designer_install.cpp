/*
 * Opens and closes the form designer, and hands these actions to the startup, session, dialog and
 * wizard layers as hooks. InstallDesignerCalls copies each current hook table, replaces one entry
 * and installs the copy, so entries set earlier by others survive. The hooks capture nothing: they
 * look up the model and the designer window when they run.
 */
#include "windows/designer/designer_install.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "windows/render/form_layout.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/startup_hooks.h"

void ShowDesigner()
{
    if (Globals().NoDatabase)
        return;
    DesignerForm& w = DesignerWindow();
    if (w.Visible())
        return;
    w.SetFormsList();
    const ModelState& m = Model();
    int32_t form = m.FormIndexNow;
    // An index outside 0 to FormCount - 1 falls back to the first form: with 3 forms, 3 becomes 0.
    if (form < 0 || form >= m.DatabaseNow.FormCount)
        form = 0;
    // With no forms even index 0 is out of range, so layout and selection are skipped and the
    // window still opens.
    if (m.DatabaseNow.FormCount > 0) {
        frSet(w.Host, form, true);
        SelectElementControl(kElementForm, 0);
    }
    // Modal over the main window: no record shown meanwhile moves the form being designed.
    w.Show(ui::vbModal, DialogMainWindowCalls().MainWindow());
}

void FinishDesigning()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    if (!w.Visible())
        return;
    // The closing steps run before the window is hidden, and a second call stops at the visibility
    // test above.
    w.RunClosingSteps();
    w.Hide();
}

void InstallDesignerCalls()
{
    StartupHooks startup = StartupCalls();
    startup.ShowDesigner = [](const QString&) { ShowDesigner(); };
    InstallStartupHooks(startup);
    SessionHooks session = SessionCalls();
    session.FinishDesigning = FinishDesigning;
    InstallSessionHooks(session);
    DialogMainWindowHooks links = DialogMainWindowCalls();
    // The designer's options changed: the form it shows is laid out with them.
    links.LayOutFormDesigner = [] {
        const ModelState& m = Model();
        int32_t form = m.FormIndexNow;
        if (form < 0 || form >= m.DatabaseNow.FormCount)
            form = 0;
        if (m.DatabaseNow.FormCount > 0)
            frSet(DesignerWindow().Host, form, true);
    };
    InstallDialogMainWindowHooks(links);
    WizardHooks wizards = WizardCalls();
    // A record type the wizard added opens for editing.
    wizards.ShowFormInDesigner = [](int32_t formIndex) {
        if (!DesignerWindowLoaded())
            return;
        DesignerForm& d = DesignerWindow();
        d.SetFormsList();
        frSet(d.Host, formIndex, true);
        d.Host.LoadFormToDesigner();
        SelectCurrentElement();
    };
    InstallWizardHooks(wizards);
}
