#pragma once
// Event reporter and log file: the trace every part of the program leaves.
#include <QString>

#include <functional>

// Shows an event to the user (the network window's log grid; errors and warnings also as
// a notification unless quiet). Kind "debug" is dropped.
void ReportEvent(const QString& text, const QString& kind, bool quiet = false);

// Called inside a catch block: reports the error being handled, where it was caught and what
// it says, as a quiet "error" event. A step that may fail and is then skipped still leaves a
// trace instead of vanishing.
void ReportCaughtError(const QString& where);

// Writes one line to the log file while logging is on.
void WriteLog(const QString& text, const QString& tag = QString());

// Opens a new log file named by the start time; a failure leaves logging off.
void StartLog();
// Writes the closing line and closes the file; nothing when logging is off.
void CloseLog();
bool LogOn();
// The log of this run ("" while logging is off) and the folder that holds the logs.
QString LogFilePath();
QString LogFolder();

// Where events and notifications go. The network window installs its log grid as the sink
// and the folder view its notification; until then events go to standard error and
// notifications nowhere.
struct EventReportHooks {
    std::function<void(const QString& text, const QString& kind)> AddLine;
    std::function<void(const QString& text, const QString& kind, const QString& title, const QString& tag,
                       bool quiet)>
        ShowNotification;
};
EventReportHooks& EventHooks();
// The sinks as installed, which a reset of the event report returns to. Installing one sink
// keeps the other as it is now (a test's, while the test runs) and never keeps a test's sink
// past its test.
const EventReportHooks& InstalledEventHooks();
void InstallEventLineSink(const std::function<void(const QString& text, const QString& kind)>& sink);
void InstallNotificationSink(
    const std::function<void(const QString& text, const QString& kind, const QString& title,
                             const QString& tag, bool quiet)>& sink);
// Back to the defaults, logging off; for tests.
void ResetEventReport();
