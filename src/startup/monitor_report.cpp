/*
 * Sends a code and a shortened text to the monitor named on the command line, and does nothing
 * when its handle is 0.
 */
#include "startup/monitor_report.h"

#include "common/system_helpers.h"
#include "platform/vb/vb_codepage.h"
#include "startup/command_line.h"

QString MonitorSocketName()
{
    const int32_t hwnd = CommandLineValues().MonitorHwnd;
    return hwnd == 0 ? QString() : QString::number(hwnd);
}

void SendToMonitor(int16_t code, const QString& text)
{
    const QString name = MonitorSocketName();
    if (name.isEmpty())
        return;
    // The monitor reads at most 254 bytes and the closing zero.
    QString cut = text;
    // Measured after the ANSI conversion, since one character can take more than one byte there.
    while (vb::ToAnsi(cut).size() > 254)
        cut.chop(1);
    SendCopyData(name, code, cut);
}
