#pragma once
// Event reporter and log file: the trace every part of the program leaves.
#include <QString>

// Shows an event to the user (the network window's log grid; errors and warnings also as
// a notification unless quiet). Kind "debug" is dropped.
void ReportEvent(const QString& text, const QString& kind, bool quiet = false);

// Writes one line to the log file while logging is on.
void WriteLog(const QString& text, const QString& tag = QString());
