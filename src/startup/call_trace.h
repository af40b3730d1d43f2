#pragma once
// The call trace and the central error handler: instrumented procedures announce entry and
// exit; an error that reaches the handler is shown in the error window with a report of the
// start, the program folder, the ignored errors, the running procedures and the trace.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kTraceSlots = 1024;

struct CallTraceState {
    std::vector<QString> TraceRing = std::vector<QString>(kTraceSlots + 1);
    int32_t TracePos = 0;
    bool TraceWrapped = false;
    QString TraceStart;
    int32_t IgnoredErrors = 0;
    QString CallPath;
};
CallTraceState& CallTrace();
void ResetCallTrace();

// What the handler asks of the windows and of the process; the error window installs the
// real ones at the program's start.
struct ErrorReportHooks {
    // Shows the error window modally; true when the user chose to ignore the error.
    std::function<bool(const QString& errorText, const QString& report)> ShowErrorWindow;
    // Ends the program at once: nothing is saved, but the temp folder goes.
    std::function<void()> EndNow;
};
ErrorReportHooks& ErrorReportCalls();
void InstallErrorReportHooks(const ErrorReportHooks& calls);
void ResetErrorReportHooks();

// Ends the program at once, without the closing sequence: no database is saved, but the
// temp folder goes and the log is closed. exitFn ends the process (tests pass their own).
void EndProgramAtOnce(int code, const std::function<void(int)>& exitFn);

// "14:07:09 1045": the time of day and the milliseconds plus 1000.
QString TraceStamp();
void InitTrace();
void TraceEnter(const QString& procedure, const QString& arguments);
void TraceLeave(const QString& procedure, int32_t elapsedMs);
// Removes the first " name " from the call path, without regard to case.
void CallPathRemove(const QString& procedure);
// Replaces sought by replacement in text without regard to case, going on after each
// inserted replacement; an empty sought text changes nothing.
void ReplaceInPlace(QString& text, const QString& sought, const QString& replacement, bool onlyFirst);

// The report as the error window shows it, for the error being handled now.
QString BuildErrorReport();
// Records the error, shows the window; returns only when the user ignores the error.
void HandleError(const QString& procedure, const QString& arguments, int32_t line, int32_t errorNumber,
                 const QString& description);
// The handler that the window layer calls for an exception that left an event handler.
void HandleHandlerError(const QString& source, const QString& message);

// The error report as sent: the form field logtext, URL-encoded, then CR LF twice.
QByteArray ErrorReportBody(const QString& report);
// Only an https address receives a report.
bool IsErrorReportAddress(const QString& address);
// What the user is told after sending: the thanks only with a reply, else that it was not sent.
QString ErrorReportResultText(bool answered, const QString& reply);
