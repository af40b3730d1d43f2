/*
 * Keeps the wizards' exchange state in file-level variables and hands out references to it, so a
 * caller writes the settings, calls ShowChartWizard and reads the result from the same object; the
 * window reset empties all of it.
 */
#include "windows/dialogs/wizard/chart_wizard.h"

#include "windows/dialogs/wizard/wizard_launcher.h"
#include "platform/vb/module_reset.h"

namespace {
ChartWizardState g_state;
ChartWizardShower g_shower;
QString g_groupCalcPars;

void ResetChartWizard()
{
    g_state = ChartWizardState{};
    g_shower = nullptr;
    g_groupCalcPars.clear();
}
}  // namespace

ZYM_REGISTER_RESET(kResetWindows, ResetChartWizard)

ChartWizardState& ChartWizard()
{
    return g_state;
}

QString& GroupCalcPars()
{
    return g_groupCalcPars;
}

void SetChartWizardShower(ChartWizardShower shower)
{
    g_shower = std::move(shower);
}

void ResetChartWizardShower()
{
    g_shower = nullptr;
}

bool ShowChartWizard(int kind)
{
    if (g_shower)
        return g_shower(kind);
    return ShowWizard(kind, QString(), QString());
}
