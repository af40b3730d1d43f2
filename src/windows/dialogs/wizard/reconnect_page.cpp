/*
 * Runs the reconnect prompt as a small state machine on the timer's tag, with ReconnectTimerTick
 * doing both the countdown and the connection attempt. LayOutReconnectPage has to run first, since
 * it wires the buttons and the timer; LoadReconnectPage then takes the settings, starts the timer
 * and makes the first tick itself. Each failed attempt sets a new countdown, unless StopReconnect
 * has ended the prompt through the Stopped flag. The connection itself goes through a replaceable
 * function.
 */
#include "windows/dialogs/wizard/reconnect_page.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/model_types.h"
#include "net/sharing.h"
#include "session/database_session.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

ReconnectAttempt ProgramAttempt()
{
    return [](const QString& host, int32_t port, const QString& user, const QString& password) {
        return ConnectToServer(host, port, user, password, true);
    };
}

}  // namespace

ReconnectAttempt& ReconnectConnector()
{
    // Made on the first call, so the reset registered below can use it whatever the order of
    // static initialization.
    static ReconnectAttempt attempt = ProgramAttempt();
    return attempt;
}
void ResetReconnectConnector()
{
    ReconnectConnector() = ProgramAttempt();
}
ZYM_REGISTER_RESET(kResetWindows, ResetReconnectConnector)

ReconnectPage::ReconnectPage(OptionsForm& form)
    : ReconnectFrame(&form, L("ReconnectFrame")), ReconnectLab0(&ReconnectFrame, L("ReconnectLab"), 0),
      ReconnectLab2(&ReconnectFrame, L("ReconnectLab"), 2),
      ReconnectLab3(&ReconnectFrame, L("ReconnectLab"), 3),
      ReconnectButt0(&ReconnectFrame, L("ReconnectButt"), 0),
      ReconnectButt1(&ReconnectFrame, L("ReconnectButt"), 1), ReconnectTimer(&form, L("ReconnectTimer"))
{}

void LayOutReconnectPage(OptionsForm& f)
{
    ReconnectPage& p = f.Reconnect();
    p.ReconnectFrame.SetBorderStyle(0);
    PrepareControlBackground(p.ReconnectFrame);
    p.ReconnectFrame.SetVisible(false);
    p.ReconnectLab0.Move(360, 360, 6200, 900);
    p.ReconnectLab0.SetWordWrap(true);
    p.ReconnectLab2.Move(360, 1380, 6200, 600);
    p.ReconnectLab2.SetWordWrap(true);
    p.ReconnectLab3.Move(360, 2160, 6200, 255);
    p.ReconnectButt1.Move(3420, 3600, 1800, 375);
    p.ReconnectButt0.Move(5340, 3600, 1215, 375);
    p.ReconnectButt0.Click = [&f] { ReconnectButtClick(f, 0); };
    p.ReconnectButt1.Click = [&f] { ReconnectButtClick(f, 1); };
    p.ReconnectTimer.SetInterval(1000);
    p.ReconnectTimer.SetEnabled(false);
    p.ReconnectTimer.Timer = [&f] { ReconnectTimerTick(f); };
}

bool LoadReconnectPage(OptionsForm& f)
{
    ReconnectPage& p = f.Reconnect();
    // The frame covers the whole dialog, its buttons too.
    p.ReconnectFrame.Move(0, 0, f.ScaleWidth(), f.ScaleHeight());
    p.ReconnectFrame.SetVisible(true);
    p.ReconnectFrame.ZOrder(0);
    p.ConnectPars = NetSession().ReconnectParams;
    p.Stopped = false;
    // Only the address is shown: the settings hold the password too.
    p.ReconnectLab0.SetCaption(
        ReplaceStar(GetText(4210, 0), GetPar(p.ConnectPars, QStringLiteral("address"))));
    p.ReconnectLab2.SetCaption(GetText(4210, 1));
    p.ReconnectButt0.SetCaption(GetText(4220, 0));
    p.ReconnectButt1.SetCaption(GetText(4220, 1));
    // A tick takes one off before it shows the number, so the call below makes the first caption
    // read 19, not 20.
    p.ReconnectTimer.SetTag(QString::number(kReconnectFirstCount));
    p.ReconnectTimer.SetEnabled(true);
    ReconnectTimerTick(f);
    return true;
}

void ReconnectTimerTick(OptionsForm& f)
{
    ReconnectPage& p = f.Reconnect();
    if (p.ReconnectTimer.Tag().isEmpty())
        return;
    // The clamp keeps the value within what the cast to int can hold. A tag of "0" becomes -1,
    // which skips the waiting branch and connects in this very tick.
    const double left = std::clamp(ValD(p.ReconnectTimer.Tag()) - 1, -1e9, 1e9);
    p.ReconnectTimer.SetTag(vb::CStr(left));
    const int n = static_cast<int>(std::trunc(left));
    if (n >= 1) {
        p.ReconnectLab3.SetCaption(GetText(4210, 2) + QLatin1Char(' ') + QString::number(n));
        return;
    }
    // No second attempt starts while this one runs; the ticks go on meanwhile.
    p.ReconnectTimer.SetTag(QString());
    p.ReconnectLab3.SetCaption(GetText(4230, 0));
    p.ReconnectLab3.Refresh();
    // Lets the new caption appear and a waiting click on the cancel button run, which is why
    // Stopped is read straight after.
    ui::DoEvents();
    if (p.Stopped)
        return;
    const QString pars = p.ConnectPars;
    // While this is set, the button that connects at once does nothing; cancelling still works and
    // sets Stopped.
    p.Attempting = true;
    ReconnectConnector()(
        GetPar(pars, QStringLiteral("address")),
        static_cast<int32_t>(std::clamp(ValD(GetPar(pars, QStringLiteral("port"))), -2e9, 2e9)),
        GetPar(pars, QStringLiteral("login")), GetPar(pars, QStringLiteral("pass")));
    p.Attempting = false;
    // Success is judged by the model's network mode, not by what the connector returned.
    if (Model().NetMode == kNetClient) {
        StopReconnect(f);
        f.Hide();
        return;
    }
    // The prompt was cancelled during the attempt. Going on would write a new countdown into the
    // tag that StopReconnect had emptied.
    if (p.Stopped)
        return;
    p.ReconnectLab3.SetCaption(GetText(4230, 1));
    // A server whose changed certificate was refused is not tried again by itself.
    if (ServerCertificateRefused(
            GetPar(pars, QStringLiteral("address")),
            static_cast<int32_t>(std::clamp(ValD(GetPar(pars, QStringLiteral("port"))), -2e9, 2e9)))) {
        // The prompt stays up with the failure text. Stopped is now set, so button 1 no longer
        // starts an attempt and button 0 closes the prompt.
        StopReconnect(f);
        return;
    }
    // Filling the tag again is what restarts the countdown, as the timer was never disabled: the
    // next tick shows 14.
    p.ReconnectTimer.SetTag(QString::number(kReconnectRetryCount));
}

void ReconnectButtClick(OptionsForm& f, int index)
{
    ReconnectPage& p = f.Reconnect();
    if (index == 0) {
        StopReconnect(f);
        f.Hide();
        return;
    }
    // An attempt under way is not started a second time inside itself.
    if (p.Attempting || p.Stopped)
        return;
    p.ReconnectTimer.SetTag(QStringLiteral("0"));
    ReconnectTimerTick(f);
}

void StopReconnect(OptionsForm& f)
{
    ReconnectPage& p = f.Reconnect();
    // The empty tag makes a late tick return at once, and Stopped tells an attempt still running
    // further up the stack not to go on. LoadReconnectPage clears the flag when the prompt is
    // shown again.
    p.ReconnectTimer.SetTag(QString());
    p.ReconnectTimer.SetEnabled(false);
    p.Stopped = true;
}
