/*
 * Passes program events to replaceable sinks and, separately, writes timed lines to a log file.
 * ReportEvent drops debug events, gives the others to the line sink and sends errors and warnings
 * that are not quiet to the notification sink as well; it does not itself write to the log.
 * StartLog must succeed before WriteLog has an effect, and CloseLog or a failed write ends
 * logging. The sinks live in a hook table and the log in one static state; ResetEventReport puts
 * both back.
 */
#include "startup/event_report.h"

#include "common/hook_table.h"
#include "platform/vb/vb_fs.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <exception>
#include <memory>
#include "platform/vb/module_reset.h"

namespace {
void DefaultAddLine(const QString& text, const QString& kind)
{
    std::fprintf(stderr, "[%s] %s\n", kind.toUtf8().constData(), text.toUtf8().constData());
}

// Until the folder view is there a notification shows nowhere; its event has its line.
void NoNotification(const QString&, const QString&, const QString&, const QString&, bool) {}

// LogOn is raised only once LogFile holds an open file, so writers test the flag alone. LogPath
// can stay set after logging ends, which is why LogFilePath looks at the flag first.
struct EventReportState {
    bool LogOn = false;
    std::unique_ptr<QFile> LogFile;
    QString LogPath;
};

HookTable<EventReportHooks>& Table()
{
    static HookTable<EventReportHooks> table(
        "EventReportHooks", EventReportHooks{DefaultAddLine, NoNotification},
        {ZYM_HOOK_SEAM(EventReportHooks, AddLine), ZYM_HOOK(EventReportHooks, ShowNotification)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

EventReportState& Instance()
{
    static EventReportState state;
    return state;
}

// False when the line did not reach the file whole (a full disk).
bool WriteLine(const QString& text, const QString& tag)
{
    EventReportState& s = Instance();
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    // The tag is padded to 12 characters: "ftp" gives FTP and nine spaces, an empty tag twelve
    // spaces. A longer tag is kept whole and pushes the text to the right.
    const QByteArray line = (time + QLatin1Char(' ') + tag.toUpper().leftJustified(12, QLatin1Char(' ')) +
                             QLatin1Char(' ') + text + QStringLiteral("\r\n"))
                                .toUtf8();
    // Flushed at once so that a crash leaves the last steps in the file.
    return s.LogFile->write(line) == line.size() && s.LogFile->flush();
}

// A log that lost a line stops there, so that it never reads as whole with steps missing.
void WriteOrStop(const QString& text, const QString& tag)
{
    if (WriteLine(text, tag))
        return;
    // CloseLog would try to write one more line to the file that has just failed, so the file is
    // closed here directly.
    EventReportState& s = Instance();
    s.LogOn = false;
    s.LogFile->close();
    s.LogFile.reset();
}
}  // namespace

EventReportHooks& EventHooks()
{
    return Table().Calls();
}

const EventReportHooks& InstalledEventHooks()
{
    return Table().Installed();
}

void InstallEventLineSink(const std::function<void(const QString& text, const QString& kind)>& sink)
{
    // Two sets are changed: the installed one, which a reset returns to, and the one in use, whose
    // other hook may be a temporary replacement.
    EventReportHooks installed = Table().Installed();
    EventReportHooks now = Table().Calls();
    installed.AddLine = now.AddLine = sink;
    Table().Install(installed);
    // Put back after Install, so that the other hook in use is the same as before the call.
    Table().Calls() = now;
}

void InstallNotificationSink(
    const std::function<void(const QString& text, const QString& kind, const QString& title,
                             const QString& tag, bool quiet)>& sink)
{
    EventReportHooks installed = Table().Installed();
    EventReportHooks now = Table().Calls();
    installed.ShowNotification = now.ShowNotification = sink;
    Table().Install(installed);
    Table().Calls() = now;
}

void ResetEventReport()
{
    EventReportState& s = Instance();
    // The file ends here without the closing line that CloseLog writes.
    if (s.LogFile)
        s.LogFile->close();
    s = EventReportState{};
    Table().Reset();
}

QString LogFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset and an empty variable are treated alike. The result ends in a slash, so StartLog
    // can append the file name directly.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/zym/");
}

QString LogFilePath()
{
    return Instance().LogOn ? Instance().LogPath : QString();
}

bool LogOn()
{
    return Instance().LogOn;
}

void StartLog()
{
    EventReportState& s = Instance();
    if (s.LogOn)
        return;
    const QString folder = LogFolder();
    if (!QDir().mkpath(folder))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    s.LogPath = folder + QStringLiteral("zym_log_") + now.toString(QStringLiteral("yyyy-MM-dd HH_mm_ss")) +
                QStringLiteral(".txt");
    // A folder or a device of that name is no log file (opening a pipe would wait for a reader).
    if (!vb::SaveTargetUsable(s.LogPath))
        return;
    auto file = std::make_unique<QFile>(s.LogPath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // The log names files and users of this machine: for the user's eyes only.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    s.LogFile = std::move(file);
    // WriteLine needs LogFile but not LogOn, so the flag can wait until the first line is known to
    // have reached the file.
    if (!WriteLine(QStringLiteral("***LOG START"), QString())) {
        // Destroying the QFile closes it before the file is removed, and a failed start leaves no
        // empty log behind.
        s.LogFile.reset();
        QFile::remove(s.LogPath);
        return;
    }
    s.LogOn = true;
}

void WriteLog(const QString& text, const QString& tag)
{
    if (!Instance().LogOn)
        return;
    WriteOrStop(text, tag);
}

void CloseLog()
{
    EventReportState& s = Instance();
    if (!s.LogOn)
        return;
    // WriteLine and not WriteOrStop: on a failure the latter would already have released LogFile,
    // and the close below would go through a null pointer.
    WriteLine(QStringLiteral("***LOG CLOSE"), QString());
    s.LogOn = false;
    s.LogFile->close();
    s.LogFile.reset();
}

void ReportEvent(const QString& text, const QString& kind, bool quiet)
{
    if (kind == QLatin1String("debug"))
        return;
    const EventReportHooks& hooks = Table().Calls();
    // Calling an empty std::function throws, so a sink that was installed empty is passed over.
    if (hooks.AddLine)
        hooks.AddLine(text, kind);
    // The event's own kind only decides whether to notify. The notification gets "log" as kind and
    // tag, and its quiet flag is true although the event was not quiet.
    if ((kind == QLatin1String("error") || kind == QLatin1String("warning")) && !quiet &&
        hooks.ShowNotification)
        hooks.ShowNotification(text, QStringLiteral("log"), GetText(4920, 0), QStringLiteral("log"), true);
}

void ReportCaughtError(const QString& where)
{
    QString what = QStringLiteral("unknown error");
    // Outside a catch block the pointer is null and the text stays "unknown error", as it does for
    // a thrown object not derived from std::exception. Throwing it again is what lets its type be
    // told.
    if (const std::exception_ptr caught = std::current_exception()) {
        try {
            std::rethrow_exception(caught);
        } catch (const std::exception& e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    ReportEvent(where + QStringLiteral(": ") + what, QStringLiteral("error"), true);
}

ZYM_REGISTER_RESET(kResetStartup, ResetEventReport)
