#pragma once
// The failed-mail queue: mails the SMTP path could not send, with the server they were meant
// for, kept in memory until they are sent again or removed.
#include "common/listener_list.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct MailQueueEntry {
    int32_t ID = 0;
    QString Host;
    QString Login;
    QString Pass;  // for the reconnect of a resend only; never shown
    QString Body;
    QString Subj;
    QString From;
    QString aTo;
    QString aToName;
    QString BCC;
    bool SMTPLogin = false;
    QStringList Atts;
    QString ErrText;    // the first failure
    QString LastError;  // the latest failure, shown in the list
    QString FailedAt;   // date and time of the first failure, as shown
};

struct MailQueueState {
    std::vector<MailQueueEntry> Entries;
    int32_t LastID = 0;
};
MailQueueState& MailQueue();
void ResetMailQueue();

inline constexpr int32_t kMaxQueuedMails = 32767;

// Appends a failed mail; false (and a logged failure) when the queue is full.
bool AddMailMessage(const QString& host, const QString& login, const QString& pass, const QString& body,
                    const QString& subj, const QString& from, const QString& aTo, const QString& aToName,
                    const QString& bcc, bool smtpLogin, const QStringList& atts, const QString& errText);
void RemoveMailMessage(int32_t id);
// The position of the entry, -1 when there is none.
int32_t FindMailMessage(int32_t id);

// Sends the entries again, in the order given: consecutive entries for the same host, login
// and password share one connection. A sent entry leaves the queue; a failed one keeps its
// place with the new failure as LastError. The number sent.
int32_t ResendMails(const std::vector<int32_t>& ids);

// Told after every change of the queue.
ListenerList<>& MailQueueListeners();
