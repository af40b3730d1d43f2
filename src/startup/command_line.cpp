#include "startup/command_line.h"

#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_number.h"
#include "startup/event_report.h"
#include "startup/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include "platform/vb/module_reset.h"

namespace {
CommandLineState& Instance()
{
    static CommandLineState state;
    return state;
}

// The text after the first marker up to the first terminator after it (both exact);
// "" when either is missing.
QString ValueBetween(const QString& text, const QString& marker, const QString& terminator)
{
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype from = start + marker.size();
    const qsizetype end = text.indexOf(terminator, from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from);
}

void RemoveNoCase(QString& text, const QString& what)
{
    text.replace(what, QString(), Qt::CaseInsensitive);
}

// Where a switch stands as a word of its own: at the start of the line or after a blank, and
// ending with its blank or the line. A database path may hold the same letters ("my-logbook",
// "/tmp/x-Share1"), and they stay part of the path.
qsizetype FindSwitch(const QString& text, const QString& flag, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(flag, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(flag, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + flag.size();
        const bool starts = at == 0 || text.at(at - 1).isSpace();
        const bool ends = flag.endsWith(QLatin1Char(' ')) || end == text.size() || text.at(end).isSpace();
        if (starts && ends)
            return at;
    }
    return -1;
}

void RemoveSwitch(QString& text, const QString& flag)
{
    for (qsizetype at = FindSwitch(text, flag); at >= 0; at = FindSwitch(text, flag, at))
        text.remove(at, flag.size());
}

// A numeric switch: read up to the next blank, then cut out as the number is written.
int32_t TakeNumber(QString& text, const QString& marker)
{
    const int32_t value =
        vb::CLng(vb::RoundHalfEven(ClampToLong(ValD(ValueBetween(text, marker, QStringLiteral(" "))))));
    RemoveNoCase(text, marker + QString::number(value) + QLatin1Char(' '));
    return value;
}

// A password switch without its closing "#" would stay in the line: the line is cut there,
// so that the password never reaches the command line scripts read, nor the log.
void CutUnclosedPassword(QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("-password:"));
    if (at >= 0 && text.indexOf(QLatin1Char('#'), at) < 0)
        text.truncate(at);
}

}  // namespace

CommandLineState& CommandLineValues()
{
    return Instance();
}

void ResetCommandLine()
{
    Instance() = CommandLineState{};
}

QString ProgramCommandLine()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(QLatin1Char(' '));
}

QString TestResultFilePath()
{
    return LogFolder() + QStringLiteral("zym_test_res.txt");
}

void ParseCommandLine(const QString& line)
{
    CommandLineState& c = Instance();
    c = CommandLineState{};
    QString command = line;
    command.remove(QLatin1Char('"'));
    QString path = command;
    for (const char* flag :
         {"-empty ", "-close ", "-test ", "-log ", "-log", "-convert ", "-noscripts ", "-noscripts"})
        RemoveSwitch(path, QString::fromLatin1(flag));
    c.CmdUser = ValueBetween(path, QStringLiteral("-user:"), QStringLiteral("#"));
    RemoveNoCase(path, QStringLiteral("-user:") + c.CmdUser + QLatin1Char('#'));
    c.CmdPassword = ValueBetween(path, QStringLiteral("-password:"), QStringLiteral("#"));
    const QString passwordSwitch = QStringLiteral("-password:") + c.CmdPassword + QLatin1Char('#');
    RemoveNoCase(path, passwordSwitch);
    RemoveNoCase(command, passwordSwitch);
    CutUnclosedPassword(path);
    CutUnclosedPassword(command);
    c.CmdPort = TakeNumber(path, QStringLiteral("-port:"));
    if (c.CmdPort == 0)
        c.CmdPort = 6420;
    c.MonitorId = TakeNumber(path, QStringLiteral("-mon_id:"));
    c.MonitorHwnd = TakeNumber(path, QStringLiteral("-mon_hwnd:"));
    // Shared only by the switch written in small letters, as before.
    for (qsizetype at = FindSwitch(path, QStringLiteral("-share ")); at >= 0 && !c.CmdShare;
         at = FindSwitch(path, QStringLiteral("-share "), at + 1))
        c.CmdShare = path.mid(at, 6) == QLatin1String("-share");
    RemoveSwitch(path, QStringLiteral("-share"));
    c.CmdDatabasePath = path.trimmed();
    Globals().CommandLine = command;
}

ZYM_REGISTER_RESET(kResetStartup, ResetCommandLine)
