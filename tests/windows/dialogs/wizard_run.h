#pragma once
// A wizard requested as its callers request it, with body run inside its modal show; what
// body leaves shown is cancelled. The request's answer.
#include "platform/uitest/ui_driver.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <functional>

inline bool RunWizard(int16_t kind, const QString& text1, const QString& text2,
                      std::function<void(WizardForm&)> body)
{
    std::function<void()> look = [&look, body] {
        WizardForm* w = nullptr;
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("WizardForm") && f->Visible() && f->IsModal())
                w = static_cast<WizardForm*>(f);
        if (!w) {
            uitest::Later(look, 20);
            return;
        }
        uitest::Pump();
        body(*w);
        if (w->Visible())
            uitest::Click(w->CancelButt);
    };
    uitest::Later(look, 20);
    return ShowWizard(kind, text1, text2);
}
