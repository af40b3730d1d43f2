/*
 * Holds the decisions of the wizard window as functions on plain values, so they work without its
 * controls. StepNext and StepBack move the counter in WizardSteps, and MakeStepHeader turns the
 * counter into button states and a caption, which needs StepCount to be set beforehand. The window
 * places share one static, g_place: TakeWizardPlace moves it on and ReleaseWizardPlace moves it
 * back, so the two calls have to be paired.
 */
#include "windows/dialogs/wizard/wizard_flow.h"

#include "engine/model/model_types.h"
#include "engine/network_state.h"
#include "engine/users/users_login.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QUrl>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {
// A WizardLeft of 0 means that no place has been worked out yet.
WizardPlaceState g_place;
constexpr double kCascade = 400;
constexpr int16_t kMaxForms = 255;
}  // namespace

QString StepOfText(int16_t stepNow, int16_t stepCount)
{
    return GetText(1900, 1) + QLatin1Char(' ') + QString::number(stepNow + 1) + QLatin1Char(' ') +
           GetText(1900, 2) + QLatin1Char(' ') + QString::number(stepCount);
}

StepHeader MakeStepHeader(const WizardSteps& steps, const QString& windowTitle)
{
    StepHeader h;
    // StepNow counts from 0. With one step, StepNow 0 is already the last: Finish is enabled, Next
    // and Back are not.
    const bool last = steps.StepNow == steps.StepCount - 1;
    h.NextEnabled = !last;
    h.FinishEnabled = last;
    h.BackEnabled = steps.StepNow != 0;
    // Tested before the step count, since a one-step welcome page would otherwise get the window
    // title as its caption.
    if (steps.WizKind == kWizardWelcome)
        h.Caption = GetText(1940, 0);
    else if (steps.StepCount <= 1)
        h.Caption = windowTitle;
    else
        h.Caption = StepOfText(steps.StepNow, steps.StepCount);
    h.FocusOnFinish = last || steps.StepCount == 1;
    return h;
}

bool StepNext(WizardSteps& steps)
{
    // The comparison is >= so that the step also stays put if StepCount has dropped below StepNow.
    if (steps.StepNow >= steps.StepCount - 1)
        return false;
    ++steps.StepNow;
    return true;
}

void StepBack(WizardSteps& steps, bool emptyStartChosen)
{
    if (steps.StepNow <= 0)
        return;
    // The tests below look at the step after this decrement: kind 5 going back from StepNow 3
    // reaches 2 and lands on 0.
    --steps.StepNow;
    if (emptyStartChosen) {
        if ((steps.WizKind == kWizardReportStyle && steps.StepNow == 3) ||
            (steps.WizKind == kWizardNewDatabase && steps.StepNow == 2))
            steps.StepNow = 0;
    }
}

WizardPlaceState& WizardPlace()
{
    return g_place;
}
void ResetWizardPlace()
{
    g_place = WizardPlaceState{};
}

void TakeWizardPlace(const TwipsRect& main, double wizardWidth, double wizardHeight, double& left,
                     double& top)
{
    // With the main window at 1000 and 12000 wide, a wizard of 7560 is centred at 3220. The first
    // one then stands at 3620, and a second one opened meanwhile at 4020.
    if (g_place.WizardLeft == 0) {
        g_place.WizardLeft = std::round(main.Left + (main.Width - wizardWidth) / 2);
        g_place.WizardTop = std::round(main.Top + (main.Height - wizardHeight) / 2);
    }
    g_place.WizardLeft += kCascade;
    g_place.WizardTop += kCascade;
    left = g_place.WizardLeft;
    top = g_place.WizardTop;
}

void ReleaseWizardPlace()
{
    // Leads back to the centred place, not to 0, so the next wizard starts from the stored centre
    // and does not work it out again.
    g_place.WizardLeft -= kCascade;
    g_place.WizardTop -= kCascade;
}

bool WizardRequestRefused(int16_t kind)
{
    if (kind == kWizardWelcome && Product().EngineMode)
        return true;
    // The form wizard has no pages; the report-style and template wizards are admitted, so that
    // a new record type can get its first report style and text output.
    if (kind == 1)
        return true;
    if ((kind == kWizardRecordType || kind == kWizardShare) && !CheckFullAccess(true))
        return true;
    if (kind == kWizardRecordType && Model().DatabaseNow.FormCount >= kMaxForms) {
        ShowMessage(GetText(810, 0) + QStringLiteral("256") + GetText(810, 1), kMsgCritical, QString());
        return true;
    }
    // On a client the server makes the folders: each Finish would ask it for one more.
    if (kind == kWizardFolder && !IsNotNetworked(false))
        return true;
    return false;
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ZYM_REGISTER_RESET(kResetWindows, ResetWizardPlace)
