#include "net/mail_send.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/records/stored_files.h"
#include "engine/users/secret_store.h"
#include "net/mail_queue.h"
#include "net/mail_store.h"
#include "net/mail_transport_library.h"
#include "platform/vb/late_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <QUuid>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The mail library, opened at its first use; null when it cannot be opened.
std::unique_ptr<MailTransport>& Opened()
{
    static std::unique_ptr<MailTransport> transport;
    return transport;
}
MailTransport* Transport()
{
    static const bool opened = [] {
        const auto make =
            reinterpret_cast<MakeMailTransportFn>(vb::LateLibraryEntry(kMailLibrary, kMakeMailTransport));
        if (make)
            Opened().reset(make());
        return true;
    }();
    (void)opened;
    return Opened().get();
}
QString NoMailLibraryText()
{
    return MailImportMessage(MailImportText::NoMailLibrary);
}

HookTable<MailHooks>& Hooks()
{
    static HookTable<MailHooks> table(
        "MailHooks",
        [] {
            MailHooks h;
            h.LaunchMailClient = [](const QStringList& arguments) {
                return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
            };
            h.KeyringLookup = [](const QString& key, bool& found) {
                MailTransport* t = Transport();
                found = false;
                return t ? t->KeyringLookup(key, found) : QString();
            };
            h.ChooseEntries = [](const QStringList&, const QStringList&, const QStringList&, bool,
                                 const QString&, const QString&, bool& cancelled) {
                ReportMissingHook("ChooseEntries");
                cancelled = true;
                return QString();
            };
            return h;
        }(),
        {ZYM_HOOK_SEAM(MailHooks, LaunchMailClient), ZYM_HOOK_SEAM(MailHooks, KeyringLookup),
         ZYM_HOOK(MailHooks, ChooseEntries)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

QByteArray ServerUrl(const QString& host)
{
    QString h = host.trimmed();
    if (h.startsWith(QLatin1String("smtp://"), Qt::CaseInsensitive) ||
        h.startsWith(QLatin1String("smtps://"), Qt::CaseInsensitive))
        return h.toUtf8();
    const QUrl probe(QStringLiteral("smtp://") + h);
    return ((probe.port() == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + h).toUtf8();
}

void SendFailed(const QString& explanation)
{
    Smtp().ErrorText = explanation;
    ReportEvent(QStringLiteral("SMTP Mail Error: ") + explanation, QStringLiteral("error"));
}

QString DefaultSender()
{
    const QString set = GetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_default_from"));
    return set.isEmpty() ? QStringLiteral("zym@localhost") : set;
}

// The display name of "Name <a@b>"; empty without one.
QString DisplayName(const QString& address)
{
    const qsizetype lt = address.indexOf(u'<');
    if (lt <= 0)
        return QString();
    QString name = address.left(lt).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

MailHooks& MailCalls()
{
    return Hooks().Calls();
}
void InstallMailHooks(const MailHooks& calls)
{
    Hooks().Install(calls);
}
void ResetMailHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetMailHooks)

SmtpState& Smtp()
{
    static SmtpState state;
    return state;
}
void ResetSmtpState()
{
    if (Opened())
        Opened()->Close();
    Smtp() = SmtpState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetSmtpState)

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

QStringList MailAddresses(const QString& list)
{
    QStringList out;
    for (QString part : QString(list).replace(u',', u';').split(u';')) {
        part = part.trimmed();
        const qsizetype lt = part.indexOf(u'<');
        const qsizetype gt = part.lastIndexOf(u'>');
        if (lt >= 0 && gt > lt)
            part = part.mid(lt + 1, gt - lt - 1).trimmed();
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

QByteArray BuildMailMessage(const MailParts& mail, QString& error)
{
    for (const QString* header : {&mail.To, &mail.ToName, &mail.From, &mail.BCC, &mail.Subj})
        if (HasLineBreak(*header)) {
            error = QStringLiteral("A line break in a header value");
            return QByteArray();
        }
    MailContent content;
    const QString from = mail.From.isEmpty() ? DefaultSender() : mail.From;
    content.From = {DisplayName(from), MailAddresses(from).value(0)};
    const QStringList to = MailAddresses(mail.To);
    for (const QString& a : to)
        content.To.push_back({to.size() == 1 ? mail.ToName : QString(), a});
    content.Subject = mail.Subj;
    content.Body = mail.Body;
    static const QMimeDatabase types;
    for (const QString& path : mail.Atts) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The attachment ") + path + QStringLiteral(" cannot be read");
            return QByteArray();
        }
        // A file name may hold line breaks, which the name's header would carry as they are.
        content.Attachments.push_back({SafeAttachmentName(QFileInfo(path).fileName()),
                                       types.mimeTypeForFile(path).name(), f.readAll()});
    }
    MailTransport* t = Transport();
    if (!t) {
        error = NoMailLibraryText();
        return QByteArray();
    }
    return t->WriteMessage(content);
}

QString ResolveMailPassword(const QString& value, bool& found)
{
    found = true;
    if (!value.startsWith(QLatin1String("keyring:")))
        return value;
    return MailCalls().KeyringLookup(value.mid(8), found);
}

QString MailKeyringKey(const QString& host, const QString& login)
{
    return QStringLiteral("smtp:") + login + QLatin1Char('@') + host;
}

QString MailLoginPassword(const QString& value, const QString& host, const QString& login, bool& found)
{
    found = true;
    if (value.startsWith(QLatin1String("keyring:")))
        return MailCalls().KeyringLookup(value.mid(8), found);
    QString clear;
    if (IsSealedSecret(value) && OpenSealedSecret(value, clear))
        return clear;
    if (!value.isEmpty() && !IsSealedSecret(value))
        return value;
    const QString own = MailCalls().KeyringLookup(MailKeyringKey(host, login), found);
    if (found)
        return own;
    QString prompt = GetText(7605, 0);
    for (const QString& part : {login, host})
        if (const qsizetype at = prompt.indexOf(QLatin1String("[*]")); at >= 0)
            prompt.replace(at, 3, part);
    bool ok = false;
    const QString typed =
        StartupCalls().InputText ? StartupCalls().InputText(prompt, QString(), true, ok) : QString();
    found = ok;
    return ok ? typed : QString();
}

namespace {

// The settings of a connect, its password resolved; false, with the failure reported, when
// no password was had.
bool PrepareConnect(const QString& host, const QString& login, const QString& pass, bool needLogin,
                    SmtpSettings& settings)
{
    Smtp().ErrorText.clear();
    bool found = true;
    const QString secret = needLogin ? MailLoginPassword(pass, host, login, found) : QString();
    if (!found) {
        SendFailed(pass.startsWith(QLatin1String("keyring:"))
                       ? QStringLiteral("The desktop keyring holds no password for ") + pass.mid(8)
                       : QStringLiteral("No password for ") + login + QStringLiteral(" on ") + host);
        return false;
    }
    settings.Url = ServerUrl(host);
    settings.Login = needLogin && !login.isEmpty();
    settings.CaFile = GetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_ca_file")).toUtf8();
    if (settings.Login) {
        settings.User = login.toUtf8();
        settings.Password = secret.toUtf8();
    }
    return true;
}

struct SmtpTestState {
    std::atomic<bool> Cancel{false};
    bool Running = false;
    bool Cancelled = false;
    int TimeoutMs = kSmtpTestTimeoutMs;
};
SmtpTestState& SmtpTest()
{
    static SmtpTestState state;
    return state;
}

}  // namespace

bool smtpConnect(const QString& host, const QString& login, const QString& pass, bool needLogin)
{
    if (Opened())
        Opened()->Close();
    SmtpState& s = Smtp();
    s.Host = host;
    s.Login = login;
    s.Pass = pass;
    s.NeedLogin = needLogin;
    s.Connected = false;
    SmtpSettings settings;
    if (!PrepareConnect(host, login, pass, needLogin, settings))
        return false;
    MailTransport* t = Transport();
    if (!t) {
        SendFailed(NoMailLibraryText());
        return false;
    }
    const QString failure = t->Connect(settings);
    if (!failure.isEmpty()) {
        SendFailed(failure);
        return false;
    }
    Smtp().Connected = true;
    return true;
}

QString smtpSendMail(const QString& aTo, const QString& aToName, const QString& from, const QString& bcc,
                     const QString& subj, const QString& body, const QStringList& atts, int16_t addToErrLog)
{
    SmtpState& s = Smtp();
    const QString blind = QString(bcc).replace(u',', u';');
    if (s.Connected && Opened() && Opened()->IsOpen()) {
        s.ErrorText.clear();
        QString error;
        const QByteArray message = BuildMailMessage({aTo, aToName, from, blind, subj, body, atts}, error);
        const QStringList recipients = MailAddresses(aTo) + MailAddresses(blind);
        if (message.isEmpty()) {
            SendFailed(error);
        } else if (recipients.isEmpty()) {
            SendFailed(QStringLiteral("No recipient"));
        } else {
            const QByteArray sender =
                (u'<' + MailAddresses(from.isEmpty() ? DefaultSender() : from).value(0) + u'>').toUtf8();
            std::vector<QByteArray> to;
            for (const QString& r : recipients)
                to.push_back((u'<' + r + u'>').toUtf8());
            const QString failure = Opened()->Send(sender, to, message);
            if (!failure.isEmpty())
                SendFailed(failure);
        }
    } else {
        s.ErrorText = QStringLiteral("Not connected");
    }
    if (!s.ErrorText.isEmpty() && addToErrLog >= 1)
        AddMailMessage(s.Host, s.Login, s.Pass, body, subj, from, aTo, aToName, blind, s.NeedLogin, atts,
                       s.ErrorText);
    return s.ErrorText;
}

bool smtpTestConnect(const QString& host, const QString& login, const QString& pass, bool needLogin,
                     int timeoutMs)
{
    SmtpTestState& test = SmtpTest();
    if (test.Running)
        return false;
    SmtpSettings settings;
    if (!PrepareConnect(host, login, pass, needLogin, settings))
        return false;
    const auto make =
        reinterpret_cast<MakeMailTransportFn>(vb::LateLibraryEntry(kMailLibrary, kMakeMailTransport));
    if (!make) {
        SendFailed(NoMailLibraryText());
        return false;
    }
    test.Running = true;
    test.Cancelled = false;
    test.Cancel = false;
    settings.TimeoutMs = std::max(1, timeoutMs);
    settings.Cancel = &test.Cancel;
    std::atomic<bool> done{false};
    QString failure;
    // The connection lives and dies on the worker; this thread only waits for its end.
    std::thread worker([&] {
        std::unique_ptr<MailTransport> own(make());
        failure = own->Connect(settings);
        own->Close();
        done = true;
    });
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    tick.start(20);
    if (!done)
        loop.exec();
    worker.join();
    test.Cancelled = test.Cancel.load();
    test.Running = false;
    if (test.Cancelled) {
        SendFailed(QStringLiteral("The connection test was cancelled"));
        return false;
    }
    if (!failure.isEmpty()) {
        SendFailed(failure);
        return false;
    }
    return true;
}

int& SmtpTestTimeoutMs()
{
    return SmtpTest().TimeoutMs;
}

namespace {
void ResetSmtpTest()
{
    SmtpTest().TimeoutMs = kSmtpTestTimeoutMs;
    SmtpTest().Cancelled = false;
}
}  // namespace
ZYM_REGISTER_RESET(kResetSubsystems, ResetSmtpTest)

void CancelSmtpTest()
{
    if (SmtpTest().Running)
        SmtpTest().Cancel = true;
}

bool SmtpTestRunning()
{
    return SmtpTest().Running;
}

bool SmtpTestCancelled()
{
    return SmtpTest().Cancelled;
}

void smtpDisConnect()
{
    if (Smtp().Connected && Opened())
        Opened()->Close();
    Smtp().Connected = false;
}

bool& OutlookContactsCancel()
{
    static bool cancel = false;
    return cancel;
}

bool MailPrepare(QString& settings)
{
    SetPar(settings, QStringLiteral("mail_s_recipients"), QString());
    SetPar(settings, QStringLiteral("mail_s_bcc"), QString());
    if (ValD(GetPar(settings, QStringLiteral("mail_recipient_list"))) != 0) {
        OutlookContactsCancel() = true;
        SetPar(settings, QStringLiteral("mail_s_recipients"), OutlookContacts(QStringLiteral("Recipients")));
        if (OutlookContactsCancel())
            return false;
    }
    const double bccList = ValD(GetPar(settings, QStringLiteral("mail_bcc_list")));
    if (bccList == 1) {
        OutlookContactsCancel() = true;
        SetPar(settings, QStringLiteral("mail_s_bcc"), OutlookContacts(QStringLiteral("Blind copies")));
        if (OutlookContactsCancel())
            return false;
    } else if (bccList == 2) {
        const QString list =
            OutlookGetDistListContacts(GetPar(settings, QStringLiteral("mail_bcc_distr_list")));
        if (list.isEmpty())
            return false;
        SetPar(settings, QStringLiteral("mail_s_bcc"), list);
    }
    return true;
}

MailTransport* MailLibrary()
{
    return Transport();
}

QString MailStorePath()
{
    const QString set = GetPar(OptionsModule().OptionsParams, QStringLiteral("mail_store"));
    return set.isEmpty() ? QDir::homePath() + QStringLiteral("/Maildir") : set;
}

bool SaveMailDraft(const QByteArray& message)
{
    const QString drafts = MailStorePath() + QStringLiteral("/.Drafts");
    for (const char* sub : {"/tmp", "/new", "/cur"})
        if (!QDir().mkpath(drafts + QLatin1String(sub)))
            return false;
    // Maildir's rule: written whole in tmp, then renamed into place, so a reader never sees half.
    const QString name = QString::number(QDateTime::currentSecsSinceEpoch()) + u'.' +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".zym");
    const QString tmp = drafts + QStringLiteral("/tmp/") + name;
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly) || f.write(message) != message.size() || !f.flush()) {
        f.remove();
        return false;
    }
    f.close();
    return QFile::rename(tmp, drafts + QStringLiteral("/cur/") + name + QStringLiteral(":2,D"));
}

namespace {

void ComposeInMailClient(const QString& mailTo, const QString& subj, const QString& body,
                         const QStringList& atts, const QString& bccs)
{
    QStringList args{QStringLiteral("--subject"), subj, QStringLiteral("--body"), body};
    for (const QString& b : MailAddresses(bccs))
        args << QStringLiteral("--bcc") << b;
    for (const QString& a : atts)
        args << QStringLiteral("--attach") << a;
    // An address that starts like an option would be read as one.
    for (const QString& to : MailAddresses(mailTo))
        if (!to.startsWith(u'-'))
            args << to;
    if (!MailCalls().LaunchMailClient(args))
        ReportEvent(QStringLiteral("The desktop's mail program could not be started"),
                    QStringLiteral("error"));
}

void SaveDraft(const QString& mailTo, const QString& nameTo, const QString& subj, const QString& body,
               const QStringList& atts, const QString& from, const QString& bccs)
{
    QString error;
    const QByteArray message = BuildMailMessage({mailTo, nameTo, from, bccs, subj, body, atts}, error);
    if (message.isEmpty()) {
        ReportEvent(QStringLiteral("Mail draft not saved: ") + error, QStringLiteral("error"));
        return;
    }
    if (!SaveMailDraft(message)) {
        ReportEvent(QStringLiteral("Mail draft not saved in ") + MailStorePath(), QStringLiteral("error"));
        return;
    }
    ReportEvent(QStringLiteral("Mail to ") + mailTo + QStringLiteral(" saved as draft, not sent"),
                QStringLiteral("log"));
}

}  // namespace

void MailSend(QString& settings, const QString& mailTo, const QString& nameTo, const QString& subj,
              const QString& body, const QStringList& atts, const QString& smtpFrom, const QString& bccs)
{
    const QString preparedTo = GetPar(settings, QStringLiteral("mail_s_recipients"));
    const QString preparedBcc = GetPar(settings, QStringLiteral("mail_s_bcc"));
    const QString to = preparedTo.isEmpty() ? mailTo : preparedTo;
    const QString bcc = preparedBcc.isEmpty() ? bccs : preparedBcc;
    const double path = ValD(GetPar(settings, QStringLiteral("mail_send_via")));
    if (path == 0) {
        ComposeInMailClient(to, subj, body, atts, bcc);
    } else if (path == 2) {
        const QString failure = smtpSendMail(to, nameTo, smtpFrom, bcc, subj, body, atts, 1);
        if (!failure.isEmpty())
            ReportEvent(QStringLiteral("SMTP Error: ") + failure, QStringLiteral("Error"));
    }
    if (path == 1 || ValD(GetPar(settings, QStringLiteral("mail_save_outlook"))) == 1)
        SaveDraft(to, nameTo, subj, body, atts, smtpFrom, bcc);
}

void MailEnd(const QString& settings)
{
    if (ValD(GetPar(settings, QStringLiteral("mail_send_via"))) == 2)
        smtpDisConnect();
}
