/*
 * Keeps a ring of trace entries and a text of the procedures now running, and turns both into a
 * report when an error arrives. InitTrace starts a run; TraceEnter and TraceLeave then work as a
 * pair around a procedure, one adding its name to the call path and the other taking it out.
 * HandleError records the failure, builds the report and lets the hooks decide whether the program
 * goes on. All of this shares g_trace, which has no lock of its own.
 */
#include "startup/call_trace.h"
#include "common/hook_table.h"

#include "platform/vb/vb_date.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include "platform/vb/module_reset.h"

namespace {

CallTraceState g_trace;

ErrorReportHooks DefaultHooks()
{
    ErrorReportHooks h;
    // Without a window nobody can choose to go on: the error ends the program.
    h.ShowErrorWindow = [](const QString&, const QString&) { return false; };
    // _Exit runs no destructors and no atexit handlers, so no further program code works on the
    // state the error left behind.
    h.EndNow = [] { std::_Exit(1); };
    return h;
}

HookTable<ErrorReportHooks>& ErrorReportHooksTable()
{
    // Built on first use, so g_hooks below can bind to the table while statics are still being
    // initialised.
    static HookTable<ErrorReportHooks> table(
        "ErrorReportHooks", DefaultHooks(),
        {ZYM_HOOK(ErrorReportHooks, ShowErrorWindow), ZYM_HOOK(ErrorReportHooks, EndNow)});
    return table;
}
ErrorReportHooks& g_hooks = ErrorReportHooksTable().Calls();

void Write(const QString& entry)
{
    g_trace.TraceRing[static_cast<size_t>(g_trace.TracePos)] = entry;
    // TracePos names the slot for the next entry. After slot 1023 is written it goes back to 0,
    // and from then on the slot it names holds the oldest entry.
    if (++g_trace.TracePos > kTraceSlots - 1) {
        g_trace.TracePos = 0;
        g_trace.TraceWrapped = true;
    }
}

}  // namespace

CallTraceState& CallTrace()
{
    return g_trace;
}
void ResetCallTrace()
{
    g_trace = CallTraceState{};
}
ErrorReportHooks& ErrorReportCalls()
{
    return g_hooks;
}
void InstallErrorReportHooks(const ErrorReportHooks& calls)
{
    ErrorReportHooksTable().Install(calls);
}
void ResetErrorReportHooks()
{
    g_hooks = DefaultHooks();
}

QString TraceStamp()
{
    const double t = vb::Timer();
    const int ms = static_cast<int>(std::floor((t - std::floor(t)) * 1000.0));
    // Adding 1000 keeps the milliseconds at four digits: 45 ms becomes 1045 and 7 ms becomes 1007,
    // so entries line up.
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
           QString::number(ms + 1000);
}

void InitTrace()
{
    g_trace = CallTraceState{};
    g_trace.TraceStart = TraceStamp();
}

void TraceEnter(const QString& procedure, const QString& arguments)
{
    // The blanks on both sides delimit the name: A calling B gives " A  B ". They keep the removal
    // of "Load" from matching inside "LoadAll", and the double blank is where BuildErrorReport
    // breaks the line.
    g_trace.CallPath += QLatin1Char(' ') + procedure + QLatin1Char(' ');
    Write(TraceStamp() + QStringLiteral(" B ") + procedure + QStringLiteral(" (") + arguments +
          QLatin1Char(')'));
}

void TraceLeave(const QString& procedure, int32_t elapsedMs)
{
    CallPathRemove(procedure);
    Write(TraceStamp() + QStringLiteral(" E ") + procedure + QStringLiteral(", ExTime = ") +
          QString::number(elapsedMs) + QStringLiteral("ms."));
}

void CallPathRemove(const QString& procedure)
{
    ReplaceInPlace(g_trace.CallPath, QLatin1Char(' ') + procedure + QLatin1Char(' '), QString(), true);
}

void ReplaceInPlace(QString& text, const QString& sought, const QString& replacement, bool onlyFirst)
{
    if (sought.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sought, from, Qt::CaseInsensitive);
        if (at < 0)
            return;
        text.replace(at, sought.size(), replacement);
        if (onlyFirst)
            return;
        // Searching on behind the inserted text keeps a replacement that contains the sought text
        // from being found again: "a" to "aa" turns "aba" into "aabaa" and ends.
        from = at + replacement.size();
    }
}

QString BuildErrorReport()
{
    const QString crlf = QStringLiteral("\r\n");
    QString path = Globals().AppPath;
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    QString stack = g_trace.CallPath;
    stack.replace(QStringLiteral("  "), crlf);
    stack = stack.trimmed();
    QString r = QStringLiteral("Program started: ") + g_trace.TraceStart + crlf + QStringLiteral("Path: ") +
                path + crlf + QStringLiteral("Ignored errors: ") + QString::number(g_trace.IgnoredErrors) +
                crlf + QStringLiteral("Stack: ") + crlf + stack + crlf;
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            r += crlf + g_trace.TraceRing[static_cast<size_t>(i)];
    };
    // Oldest entry first: in a wrapped ring that is the one at TracePos. With TracePos 3, slots 3
    // to 1023 come first, then 0 to 2.
    if (g_trace.TraceWrapped) {
        add(g_trace.TracePos, kTraceSlots);
        add(0, g_trace.TracePos);
    } else {
        add(0, g_trace.TracePos);
    }
    return r;
}

void HandleError(const QString& procedure, const QString& arguments, int32_t line, int32_t errorNumber,
                 const QString& description)
{
    const QString errorText =
        QStringLiteral("Number: ") + QString::number(errorNumber) + QStringLiteral(", Desc: ") + description;
    Write(TraceStamp() + QStringLiteral(" X ") + procedure + QStringLiteral(" (") + arguments +
          QLatin1Char(')'));
    Write(QStringLiteral("Line: ") + QString::number(line) + QStringLiteral(", Error #") +
          QString::number(errorNumber) + QStringLiteral(" -  ") + description);
    // The report is built before the procedure leaves the call path, so its stack still shows
    // where the error happened.
    const QString report = BuildErrorReport();
    CallPathRemove(procedure);
    if (g_hooks.ShowErrorWindow(errorText, report)) {
        // Counted after the report is built, so a report gives the number of errors ignored before
        // the present one.
        ++g_trace.IgnoredErrors;
        return;
    }
    g_hooks.EndNow();
}

void HandleHandlerError(const QString& source, const QString& message)
{
    // The handler that threw is the innermost procedure: it stands in the stack like an
    // instrumented one, entered just before it failed.
    TraceEnter(source, QString());
    // The TraceEnter above is balanced by the CallPathRemove in HandleError. Line and error number
    // are 0 because an exception brings neither.
    HandleError(source, QString(), 0, 0, message);
}

void EndProgramAtOnce(int code, const std::function<void(int)>& exitFn)
{
    RemoveTempFolder();
    CloseLog();
    // Set before exitFn, since nothing after that call runs when it ends the process.
    Globals().ProgramEnded = true;
    exitFn(code);
}

QByteArray ErrorReportBody(const QString& report)
{
    QByteArray body("logtext=");
    for (const char ch : report.toUtf8()) {
        // A plain char may be signed; without the cast a UTF-8 byte such as C3 would be negative
        // and print as a long hex number. "a b/é" becomes "a+b%2F%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_')
            body += static_cast<char>(c);
        else if (c == ' ')
            body += '+';
        else
            body += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return body + "\r\n\r\n";
}

bool IsErrorReportAddress(const QString& address)
{
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && address.size() > 8;
}

QString ErrorReportResultText(bool answered, const QString& reply)
{
    if (!answered)
        return GetText(1470, 1);
    return GetText(1470, 0) + reply;
}

ZYM_REGISTER_RESET(kResetStartup, ResetCallTrace)
