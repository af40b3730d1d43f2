#pragma once
// Progress reports to the monitor that started this copy ("-mon_hwnd:"), one-way, over the
// local socket the monitor listens on.
#include <QString>

#include <cstdint>

// Codes: 2 start-up done, 3 the command-line database opened, 4 it is shared, 77 "Ok" each
// second. Nothing without a monitor. Texts are cut to 254 bytes.
void SendToMonitor(int16_t code, const QString& text);
// The socket name of the monitor ("" without one).
QString MonitorSocketName();
