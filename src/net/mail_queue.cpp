#include "net/mail_queue.h"

#include "net/mail_send.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <QDateTime>
#include <QLocale>

#include <utility>

MailQueueState& MailQueue()
{
    static MailQueueState state;
    return state;
}
void ResetMailQueue()
{
    MailQueue() = MailQueueState{};
    MailQueueListeners().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetMailQueue)

ListenerList<>& MailQueueListeners()
{
    static ListenerList<> listeners;
    return listeners;
}

bool AddMailMessage(const QString& host, const QString& login, const QString& pass, const QString& body,
                    const QString& subj, const QString& from, const QString& aTo, const QString& aToName,
                    const QString& bcc, bool smtpLogin, const QStringList& atts, const QString& errText)
{
    MailQueueState& q = MailQueue();
    if (static_cast<int32_t>(q.Entries.size()) >= kMaxQueuedMails) {
        ReportEvent(QStringLiteral("The failed-mail queue is full; the mail to ") + aTo +
                        QStringLiteral(" was not kept: ") + errText,
                    QStringLiteral("error"));
        return false;
    }
    MailQueueEntry e;
    e.ID = ++q.LastID;
    e.Host = host;
    e.Login = login;
    e.Pass = pass;
    e.Body = body;
    e.Subj = subj;
    e.From = from;
    e.aTo = aTo;
    e.aToName = aToName;
    e.BCC = bcc;
    e.SMTPLogin = smtpLogin;
    e.Atts = atts;
    e.ErrText = errText;
    e.LastError = errText;
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    e.FailedAt = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                 locale.toString(now.time(), QLocale::ShortFormat);
    q.Entries.push_back(std::move(e));
    MailQueueListeners().Notify();
    return true;
}

int32_t FindMailMessage(int32_t id)
{
    const MailQueueState& q = MailQueue();
    for (size_t i = 0; i < q.Entries.size(); ++i)
        if (q.Entries[i].ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

void RemoveMailMessage(int32_t id)
{
    const int32_t at = FindMailMessage(id);
    if (at < 0)
        return;
    MailQueue().Entries.erase(MailQueue().Entries.begin() + at);
    MailQueueListeners().Notify();
}

int32_t ResendMails(const std::vector<int32_t>& ids)
{
    int32_t sent = 0;
    bool any = false;
    bool connected = false;
    QString host, login, pass;
    for (const int32_t id : ids) {
        const int32_t at = FindMailMessage(id);
        if (at < 0)
            continue;
        const MailQueueEntry e = MailQueue().Entries[static_cast<size_t>(at)];
        // The three are compared one by one: joined, "ab"+"c" and "a"+"bc" would be one server.
        if (!any || e.Host != host || e.Login != login || e.Pass != pass) {
            smtpDisConnect();
            connected = smtpConnect(e.Host, e.Login, e.Pass, e.SMTPLogin);
            host = e.Host;
            login = e.Login;
            pass = e.Pass;
            any = true;
        }
        if (!connected)
            continue;
        const QString failure = smtpSendMail(e.aTo, e.aToName, e.From, e.BCC, e.Subj, e.Body, e.Atts, 0);
        if (failure.isEmpty()) {
            RemoveMailMessage(id);
            ++sent;
        } else {
            const int32_t now = FindMailMessage(id);
            if (now >= 0)
                MailQueue().Entries[static_cast<size_t>(now)].LastError = failure;
            MailQueueListeners().Notify();
        }
    }
    smtpDisConnect();
    return sent;
}
