#pragma once
// The mail services: SMTP with TLS, the desktop's mail composer, and drafts in the mail store.
// A batch connects, prepares its recipient lists, sends each mail and ends; a mail that fails
// on SMTP waits in the failed-mail queue (mail_queue.h).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// What the mail services ask of the desktop. The defaults are the real calls; a test replaces
// them.
struct MailHooks {
    // Starts the desktop's mail composer (xdg-email) with the arguments; false when it cannot.
    std::function<bool(const QStringList& arguments)> LaunchMailClient;
    // The secret the desktop keyring keeps under key; found is false when there is none or no
    // keyring answers.
    std::function<QString(const QString& key, bool& found)> KeyringLookup;
    // The chooser of the mail store's folders, mails and contacts: the chosen key (keys joined
    // by CR LF with multiple); cancelled is set after a cancel.
    std::function<QString(const QStringList& names, const QStringList& keys, const QStringList& icons,
                          bool multiple, const QString& preselect, const QString& title, bool& cancelled)>
        ChooseEntries;
};
MailHooks& MailCalls();
void InstallMailHooks(const MailHooks& calls);
void ResetMailHooks();

// One mail as the services take it.
struct MailParts {
    QString To;      // addresses separated by ";" or ","
    QString ToName;  // the display name of a single recipient
    QString From;    // also the reply-to address
    QString BCC;     // addresses separated by ";"
    QString Subj;
    QString Body;
    QStringList Atts;  // file paths
};

// The message in RFC 5322 form with CR LF line ends: encoded headers, a UTF-8 text body and
// base64 attachments. Empty, with error set, when a header value holds a line break or an
// attachment cannot be read.
QByteArray BuildMailMessage(const MailParts& mail, QString& error);
// The bare addresses of a list separated by ";" or ",", "Name <a@b>" giving "a@b".
QStringList MailAddresses(const QString& list);
bool HasLineBreak(const QString& text);

// The SMTP component's state: its settings as the last connect gave them (the password as
// given, a "keyring:" reference kept as such) and the failure text of its last operation.
struct SmtpState {
    QString Host;
    QString Login;
    QString Pass;
    bool NeedLogin = false;
    QString ErrorText;  // empty while nothing failed
    bool Connected = false;
};
SmtpState& Smtp();
void ResetSmtpState();

// A new connection to the server (checked with NOOP, after STARTTLS and the login); true when
// connected. A host without a scheme takes "smtps://" on port 465, "smtp://" otherwise.
bool smtpConnect(const QString& host, const QString& login, const QString& pass, bool needLogin);
// Sends one mail on the connection; the failure text, empty when it went out. With
// addToErrLog 1 or more a failed mail joins the failed-mail queue.
QString smtpSendMail(const QString& aTo, const QString& aToName, const QString& from, const QString& bcc,
                     const QString& subj, const QString& body, const QStringList& atts, int16_t addToErrLog);
void smtpDisConnect();

// A connection test on a connection of its own, run on a thread of its own while this
// thread's events, the user's too, are handled: it gives up after timeoutMs, or when
// CancelSmtpTest is called meanwhile. The sending connection and its settings in Smtp() are
// left as they are (only ErrorText tells the failure). True when connected (the test's
// connection is closed again).
inline constexpr int kSmtpTestTimeoutMs = 20000;
bool smtpTestConnect(const QString& host, const QString& login, const QString& pass, bool needLogin,
                     int timeoutMs);
// The time-out of the tests that the mail service runs (kSmtpTestTimeoutMs; tests shorten it).
int& SmtpTestTimeoutMs();
void CancelSmtpTest();
bool SmtpTestRunning();
// True when the last test ended by CancelSmtpTest.
bool SmtpTestCancelled();

// The batch steps over a mail-settings parameter string (mail_send_via: 0 the desktop's mail
// composer, 1 a draft in the mail store, 2 SMTP).
bool MailPrepare(QString& settings);
void MailSend(QString& settings, const QString& mailTo, const QString& nameTo, const QString& subj,
              const QString& body, const QStringList& atts, const QString& smtpFrom, const QString& bccs);
void MailEnd(const QString& settings);

// The mail store: a Maildir at the options-file key "mail_store" (default ~/Maildir). Saves the
// message in its Drafts folder marked as a draft; false when it could not be written.
QString MailStorePath();
// The mail library, opened at its first use; null when it cannot be opened.
class MailTransport;
MailTransport* MailLibrary();
bool SaveMailDraft(const QByteArray& message);

// Whether the user who chose contacts cancelled (the contact choice lives with the mail store).
bool& OutlookContactsCancel();
QString OutlookContacts(const QString& title);
QString OutlookGetDistListContacts(const QString& listName);
// A distribution list of the contacts chosen under the caption; empty when none or cancelled.
QString OutlookDistList(const QString& caption);

// The SMTP password of the settings: a "keyring:" + key value is looked up in the desktop
// keyring; any other value is the password itself. found is false when the keyring has none.
QString ResolveMailPassword(const QString& value, bool& found);
// The SMTP password to log in with. A "keyring:" reference and a sealed password (see
// engine/users/secret_store.h) are opened; a password this copy cannot open, or none at all
// (a client is never given the server's), is looked up in the desktop keyring under
// MailKeyringKey and else asked of the user. found is false when none was had.
QString MailLoginPassword(const QString& value, const QString& host, const QString& login, bool& found);
QString MailKeyringKey(const QString& host, const QString& login);
