#pragma once
// What the mail services ask of the mail library (mail_library/mail_transport.cpp, built as
// its own shared library): libcurl, GMime and libsecret, with the thirty libraries behind
// them, are loaded at the first mail, not at every start.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <vector>

struct MailMailbox {
    QString Name;  // empty for none
    QString Address;
};
struct MailAttachment {
    QString FileName;
    QString Type;  // as "application/pdf"
    QByteArray Bytes;
};
// A mail as the library writes it: its addresses bare, its attachments read.
struct MailContent {
    MailMailbox From;  // also the reply-to address
    std::vector<MailMailbox> To;
    QString Subject;
    QString Body;
    std::vector<MailAttachment> Attachments;
};

struct SmtpSettings {
    QByteArray Url;  // "smtp://" or "smtps://" with host and port
    QByteArray User;
    QByteArray Password;
    bool Login = false;  // with a login, TLS is required
    QByteArray CaFile;   // empty for the system's
    // A connection test gives up after this many milliseconds (0: only the connect's own
    // limit) or as soon as Cancel is set.
    long TimeoutMs = 0;
    const std::atomic<bool>* Cancel = nullptr;
};

// A message of the mail store as read: headers decoded, the text body (else the HTML part
// as plain text) and the attachments with the names they give.
struct MailRead {
    QString Subject;
    MailMailbox From;
    QString To;  // each list as "Name <address>" entries joined by ", "
    QString Cc;
    QString Bcc;
    QString ReplyTo;
    QString Date;         // the Date header as written; empty when none
    qint64 DateSecs = 0;  // its time since the epoch, 0 when none or unreadable
    QString Importance;   // the Importance header as written
    QString Priority;     // the X-Priority header as written
    QString Body;
    std::vector<MailAttachment> Attachments;
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Reads a message; with headersOnly only the subject and date are read (for listings).
    // False when the bytes are no message at all.
    virtual bool ReadMessage(const QByteArray& message, bool headersOnly, MailRead& out) = 0;
    // The message without the parts ReadMessage counts as attachments, its headers and text
    // parts as they were; empty when the bytes are no message.
    virtual QByteArray WithoutAttachments(const QByteArray& message) = 0;
    // The message in RFC 5322 form with CR LF line ends.
    virtual QByteArray WriteMessage(const MailContent& mail) = 0;
    // The secret the desktop keyring keeps under key; found is false when there is none.
    virtual QString KeyringLookup(const QString& key, bool& found) = 0;
    // A new connection in place of the last, checked with NOOP after STARTTLS and the login;
    // the failure text, empty when connected. On the program's main thread events other than
    // user input are handled while the server is waited for, here and in Send.
    virtual QString Connect(const SmtpSettings& settings) = 0;
    virtual bool IsOpen() const = 0;
    // Sends one message on the open connection; the failure text, empty when it went out.
    virtual QString Send(const QByteArray& sender, const std::vector<QByteArray>& recipients,
                         const QByteArray& message) = 0;
    virtual void Close() = 0;
};

using MakeMailTransportFn = MailTransport* (*)();
inline constexpr const char* kMailLibrary = "zym_mail";
inline constexpr const char* kMakeMailTransport = "ZymMakeMailTransport";

// FTP through the same library: one account, so one login, per batch; each command runs on
// a worker thread and reports its course as the states of the network window's FTP client
// (3 connecting, 4 connected, 8 a response line, 11 failed, 12 complete, 13 a login without
// TLS), taken one at a time by the waiting caller.
struct FtpAccount {
    QByteArray Url;  // "ftp://host[:port]/" (AUTH TLS when offered) or "ftps://..." (implicit TLS)
    QByteArray User;
    QByteArray Password;
    QByteArray CaFile;  // empty for the system's
};
struct FtpEvent {
    int State = 0;
    QString Info;
};
enum class FtpCommandKind { Put, Delete, ChangeDir, List };
struct FtpCommand {
    FtpCommandKind Kind = FtpCommandKind::List;
    QString Local;   // Put: the local file
    QString Remote;  // Put: the remote path; Delete: the name; ChangeDir: the directory
};

class FtpTransfer {
public:
    virtual ~FtpTransfer() = default;
    // Drops the connection of the last account.
    virtual void SetAccount(const FtpAccount& account) = 0;
    // Ends a command still running, then starts this one.
    virtual void Start(const FtpCommand& command) = 0;
    virtual bool TakeEvent(FtpEvent& event) = 0;
    // The names of the last listing, one per CR LF line.
    virtual QByteArray Listing() const = 0;
    // Stops the running command and forgets the events not taken.
    virtual void Abort() = 0;
};
using MakeFtpTransferFn = FtpTransfer* (*)();
inline constexpr const char* kMakeFtpTransfer = "ZymMakeFtpTransfer";
