// The network window's FTP client for the actions: uploads a batch of files and deletes
// files by pattern. The transfers run in the mail library; the waits here take its states
// one at a time, so that a command's completion is never mistaken for its connection.
#include "windows/net/net_form.h"

#include "common/param_string.h"
#include "common/wildcard.h"
#include "net/mail_transport_library.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/late_library.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"

#include <QElapsedTimer>

#include <memory>
#include <thread>

namespace {

struct FtpClient {
    std::unique_ptr<FtpTransfer> Transfer;
    QString FtpState;
    bool FtpWantListing = false;
    QString FtpListing;
    double TimeScale = 1.0;
};
FtpClient& Ftp()
{
    static FtpClient client;
    return client;
}

void FTPLogWrite(const QString& text)
{
    ReportEvent(text, QStringLiteral("FTP"), true);
}

void Progress(const QString& text, double percent)
{
    StartupCalls().ShowProgress(QString::number(percent), text, false);
}
void HideProgress()
{
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

void inetFTP_StateChanged(const FtpEvent& e)
{
    FtpClient& c = Ftp();
    switch (e.State) {
    case 3:
        FTPLogWrite(QStringLiteral("Connecting"));
        break;
    case 4:
        FTPLogWrite(QStringLiteral("Connected"));
        c.FtpState = QStringLiteral("connection_done");
        break;
    case 5:
        FTPLogWrite(QStringLiteral("Requesting"));
        break;
    case 8:
        FTPLogWrite(QStringLiteral("Response Received ") + e.Info);
        break;
    case 11:
        ReportEvent(e.Info, QStringLiteral("Error"), true);
        c.FtpState = QStringLiteral("error");
        break;
    case 12:
        FTPLogWrite(QStringLiteral("Complete: ") + e.Info);
        if (c.FtpWantListing) {
            c.FtpWantListing = false;
            c.FtpListing = QString::fromUtf8(c.Transfer->Listing());
            FTPLogWrite(c.FtpListing);
        }
        c.FtpState = QStringLiteral("upload_done");
        break;
    case 13:
        ReportEvent(QStringLiteral("FTP login without TLS: the server offers no encryption"),
                    QStringLiteral("warning"), true);
        break;
    default:
        FTPLogWrite(QStringLiteral("State = ") + QString::number(e.State));
        break;
    }
}

bool FTPWaitState(const QString& state, double timeOutSec, double percent)
{
    FtpClient& c = Ftp();
    QElapsedTimer started;
    started.start();
    const qint64 limitMs = static_cast<qint64>(timeOutSec * 1000.0 * c.TimeScale);
    bool late = false;
    // The wait turns every 100 µs; a repaint of the progress line on each turn costs more
    // than the wait itself, and a user sees no change faster than this.
    constexpr qint64 kShowEveryMs = 80;
    QElapsedTimer shown;
    while (c.FtpState != state && c.FtpState != QLatin1String("error")) {
        if (started.elapsed() > limitMs) {
            late = true;
            break;
        }
        FtpEvent e;
        if (c.Transfer && c.Transfer->TakeEvent(e)) {
            inetFTP_StateChanged(e);
            continue;
        }
        if (!shown.isValid() || shown.elapsed() >= kShowEveryMs) {
            Progress(QStringLiteral("..."), percent);
            shown.start();
        }
        ui::DoEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (late) {
        // The transfer may still hang on the server; it is stopped so the next one can start.
        if (c.Transfer)
            c.Transfer->Abort();
        ReportEvent(QStringLiteral("FTP timeout: ") + QString::number(timeOutSec) + QStringLiteral(" sec"),
                    QStringLiteral("error"), true);
        return false;
    }
    return c.FtpState != QLatin1String("error");
}

QString FTPSeparateHostDir(QString& host)
{
    host.replace(u'\\', u'/');
    // "ftps://" (TLS from the first byte) stays with the host.
    const bool implicitTls = host.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive);
    if (implicitTls)
        host = host.mid(7);
    host.remove(QStringLiteral("ftp://"), Qt::CaseInsensitive);
    const auto withScheme = [&] {
        if (implicitTls)
            host = QStringLiteral("ftps://") + host;
    };
    const qsizetype slash = host.indexOf(u'/');
    if (slash < 0) {
        withScheme();
        return QString();
    }
    QString dir = host.mid(slash);
    host = host.left(slash);
    withScheme();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool FTPConnect(const QString& host, const QString& login, const QString& password)
{
    FtpClient& c = Ftp();
    if (!c.Transfer) {
        auto make = reinterpret_cast<MakeFtpTransferFn>(vb::LateLibraryEntry(kMailLibrary, kMakeFtpTransfer));
        if (!make) {
            ReportEvent(QStringLiteral("FTPConnect - 0 the mail library is missing"), QStringLiteral("error"),
                        true);
            return false;
        }
        c.Transfer.reset(make());
    }
    FtpAccount account;
    account.Url = (host.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive) ||
                           host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)
                       ? host
                       : QStringLiteral("ftp://") + host)
                      .toUtf8();
    account.User = login.toUtf8();
    account.Password = password.toUtf8();
    account.CaFile = GetPar(OptionsModule().OptionsParams, QStringLiteral("ftp_ca_file")).toUtf8();
    c.Transfer->SetAccount(account);
    return true;
}

// A name that would end the command line or its quotes early.
bool UnsafeName(const QString& name)
{
    return name.contains(u'\r') || name.contains(u'\n') || name.contains(u'"');
}

bool RunCommand(const FtpCommand& command, const QString& shown, const QString& logged, double percent,
                bool waitConnection, double secondTimeOut, const QString& errorPrefix)
{
    FtpClient& c = Ftp();
    Progress(shown, percent);
    FTPLogWrite(logged);
    if (UnsafeName(command.Remote) || UnsafeName(command.Local)) {
        ReportEvent(errorPrefix + QStringLiteral("0 the name holds a line break or a double quote"),
                    QStringLiteral("error"), true);
        return false;
    }
    c.FtpState.clear();
    c.Transfer->Start(command);
    if (waitConnection) {
        if (!FTPWaitState(QStringLiteral("connection_done"), 10, percent)) {
            ReportEvent(QStringLiteral("FTP Connection Failed"), QStringLiteral("error"), true);
            return false;
        }
    } else {
        c.FtpState.clear();
    }
    return FTPWaitState(QStringLiteral("upload_done"), secondTimeOut, percent);
}

bool FTPUploadFile(const QString& local, const QString& remote, double percent, bool waitConnection)
{
    FtpCommand command{FtpCommandKind::Put, local, remote};
    return RunCommand(command, QStringLiteral("Uploading ") + remote + QStringLiteral("..."),
                      QStringLiteral("Starting Upload: ") + remote, percent, waitConnection, 60,
                      QStringLiteral("FTP Upload error: "));
}

bool FTPDeleteFile2(const QString& name, double percent, bool waitConnection)
{
    FtpCommand command{FtpCommandKind::Delete, QString(), name};
    return RunCommand(command, QStringLiteral("Deleting ") + name + QStringLiteral("..."),
                      QStringLiteral("Starting deleting: ") + name, percent, waitConnection, 10,
                      QStringLiteral("FTP Delete error: "));
}

bool FTPCD(const QString& dir, double percent, bool waitConnection)
{
    FtpCommand command{FtpCommandKind::ChangeDir, QString(), dir};
    return RunCommand(command, QStringLiteral("Changing Dir ") + dir + QStringLiteral("..."),
                      QStringLiteral("Changing dir: ") + dir, percent, waitConnection, 60,
                      QStringLiteral("FTP CD error: "));
}

}  // namespace

void SetFtpTimeScale(double scale)
{
    Ftp().TimeScale = scale;
}

int32_t FTPUploadFiles(const QString& target, const QString& login, const QString& password, int32_t count,
                       const QStringList& paths)
{
    if (count <= 0)
        return 0;
    QString host = target;
    const QString dir = FTPSeparateHostDir(host);
    Progress(QStringLiteral("Connecting to FTP"), 5);
    Ftp().FtpState.clear();
    int32_t done = 0;
    if (FTPConnect(host, login, password)) {
        for (int32_t i = 0; i < count && i < paths.size(); ++i) {
            const QString remote = dir + GetFileName(paths[i]);
            if (!FTPUploadFile(paths[i], remote, 10.0 + 88.0 * i / count, i == 0))
                break;
            ++done;
        }
    }
    HideProgress();
    return done;
}

void FTPDeleteFile(const QString& target, const QString& login, const QString& password, const QString& name)
{
    FtpClient& c = Ftp();
    QString host = target;
    QString dir = FTPSeparateHostDir(host);
    Progress(QStringLiteral("Connecting to FTP"), 5);
    c.FtpState.clear();
    if (!FTPConnect(host, login, password)) {
        HideProgress();
        return;
    }
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    Progress(QStringLiteral("Chnging dir..."), 20);
    // Deleting by pattern in whatever directory the login left us in would hit the wrong files.
    if (!FTPCD(dir, 20, true)) {
        HideProgress();
        return;
    }
    c.FtpState.clear();
    c.FtpWantListing = true;
    c.FtpListing.clear();
    c.Transfer->Start(FtpCommand{FtpCommandKind::List, QString(), QString()});
    const bool listed = FTPWaitState(QStringLiteral("upload_done"), 10, 0);
    if (listed) {
        const QStringList lines = c.FtpListing.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.contains(u'/') || line.trimmed().isEmpty() || !MatchWildcard(line, name))
                continue;
            // A listed name that could break the command is never sent (it is refused there).
            FTPDeleteFile2(line, 50.0 + 40.0 * static_cast<double>(i) / static_cast<double>(lines.size()),
                           true);
        }
    }
    HideProgress();
    c.FtpWantListing = false;
    if (!listed)
        ReportEvent(QStringLiteral("FTP error: 0 "), QStringLiteral("error"), true);
}
