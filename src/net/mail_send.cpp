#include "net/mail_send.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "net/mail_queue.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/options_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>
// Qt's "signals" keyword would clash with a member name of the GLib headers.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

const SecretSchema& PasswordSchema()
{
    static const SecretSchema schema = {
        "org.zym.MailPassword",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return schema;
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
                GError* error = nullptr;
                gchar* secret = secret_password_lookup_sync(&PasswordSchema(), nullptr, &error, "key",
                                                            key.toUtf8().constData(), nullptr);
                found = secret != nullptr;
                const QString out = secret ? QString::fromUtf8(secret) : QString();
                if (secret)
                    secret_password_free(secret);
                if (error)
                    g_error_free(error);
                return out;
            };
            return h;
        }(),
        {ZYM_HOOK_SEAM(MailHooks, LaunchMailClient), ZYM_HOOK_SEAM(MailHooks, KeyringLookup)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void InitLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    });
}

// The connection of the SMTP component: one easy handle on a multi handle of its own, so the
// mails of a batch go over one connection (the multi handle keeps it between transfers).
struct Connection {
    CURLM* multi = nullptr;
    CURL* handle = nullptr;
    QByteArray url;
    ~Connection() { Close(); }
    void Open()
    {
        Close();
        multi = curl_multi_init();
        handle = curl_easy_init();
    }
    void Close()
    {
        if (handle)
            curl_easy_cleanup(handle);
        if (multi)
            curl_multi_cleanup(multi);
        handle = nullptr;
        multi = nullptr;
    }
};
Connection& Conn()
{
    static Connection c;
    return c;
}

// Runs one transfer on this thread. On the program's main thread its events are handled
// between the waits for the server (user input excluded), so the windows stay alive during a
// slow server and the result is there when the call returns.
CURLcode Perform(Connection& c)
{
    const bool events =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (curl_multi_add_handle(c.multi, c.handle) != CURLM_OK)
        return CURLE_SEND_ERROR;
    CURLcode code = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(c.multi, &running) != CURLM_OK) {
            code = CURLE_SEND_ERROR;
            break;
        }
        if (!running)
            break;
        curl_multi_poll(c.multi, nullptr, 0, events ? 20 : 1000, nullptr);
        if (events)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(c.multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c.handle)
            code = m->data.result;
    curl_multi_remove_handle(c.multi, c.handle);
    return code;
}

struct Upload {
    QByteArray data;
    qsizetype at = 0;
};
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data.size() - u->at);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, u->data.constData() + u->at, n);
    u->at += static_cast<qsizetype>(n);
    return n;
}
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

QByteArray ServerUrl(const QString& host)
{
    QString h = host.trimmed();
    if (h.startsWith(QLatin1String("smtp://"), Qt::CaseInsensitive) ||
        h.startsWith(QLatin1String("smtps://"), Qt::CaseInsensitive))
        return h.toUtf8();
    const QUrl probe(QStringLiteral("smtp://") + h);
    return ((probe.port() == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + h).toUtf8();
}

QString Failure(CURLcode code, const char* detail)
{
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    if (detail && *detail)
        text += QStringLiteral(": ") + QString::fromUtf8(detail).trimmed();
    return text;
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

// gchar* of a QString for the duration of a call.
struct Utf8 {
    explicit Utf8(const QString& s) : bytes(s.toUtf8()) {}
    const char* c() const { return bytes.constData(); }
    QByteArray bytes;
};

template <typename T>
struct GObjectRef {
    T* p;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef()
    {
        if (p)
            g_object_unref(p);
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

void AddAddresses(GMimeMessage* message, GMimeAddressType type, const QString& list,
                  const QString& singleName)
{
    const QStringList addresses = MailAddresses(list);
    for (const QString& a : addresses) {
        const QString name = addresses.size() == 1 ? singleName : QString();
        g_mime_message_add_mailbox(message, type, Utf8(name).c(), Utf8(a).c());
    }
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
    Conn().Close();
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
    InitLibraries();
    for (const QString* header : {&mail.To, &mail.ToName, &mail.From, &mail.BCC, &mail.Subj})
        if (HasLineBreak(*header)) {
            error = QStringLiteral("A line break in a header value");
            return QByteArray();
        }
    GObjectRef<GMimeMessage> message(g_mime_message_new(TRUE));
    const QString from = mail.From.isEmpty() ? DefaultSender() : mail.From;
    const QString fromAddress = MailAddresses(from).value(0);
    g_mime_message_add_mailbox(message.p, GMIME_ADDRESS_TYPE_FROM, Utf8(DisplayName(from)).c(),
                               Utf8(fromAddress).c());
    g_mime_message_add_mailbox(message.p, GMIME_ADDRESS_TYPE_REPLY_TO, Utf8(DisplayName(from)).c(),
                               Utf8(fromAddress).c());
    AddAddresses(message.p, GMIME_ADDRESS_TYPE_TO, mail.To, mail.ToName);
    g_mime_message_set_subject(message.p, Utf8(mail.Subj).c(), "utf-8");
    // The local zone read once: each new one reads the zone file again.
    static GTimeZone* const zone = g_time_zone_new_local();
    GDateTime* now = g_date_time_new_now(zone);
    g_mime_message_set_date(message.p, now);
    g_date_time_unref(now);
    const QString domain = fromAddress.section(u'@', 1);
    char* id = g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost" : Utf8(domain).c());
    g_mime_message_set_message_id(message.p, id);
    g_free(id);

    GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
    // The body as UTF-8 bytes, labelled so (setting the text would pick a charset of its own).
    const QByteArray bodyBytes = mail.Body.toUtf8();
    GMimeStream* bodyStream =
        g_mime_stream_mem_new_with_buffer(bodyBytes.constData(), static_cast<size_t>(bodyBytes.size()));
    GMimeDataWrapper* bodyContent =
        g_mime_data_wrapper_new_with_stream(bodyStream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content(GMIME_PART(text), bodyContent);
    g_object_unref(bodyContent);
    g_object_unref(bodyStream);
    g_mime_text_part_set_charset(text, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(text), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    if (mail.Atts.isEmpty()) {
        g_mime_message_set_mime_part(message.p, GMIME_OBJECT(text));
        g_object_unref(text);
    } else {
        GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mixed, GMIME_OBJECT(text));
        g_object_unref(text);
        static const QMimeDatabase types;
        for (const QString& path : mail.Atts) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                g_object_unref(mixed);
                error = QStringLiteral("The attachment ") + path + QStringLiteral(" cannot be read");
                return QByteArray();
            }
            const QByteArray bytes = f.readAll();
            const QStringList type = types.mimeTypeForFile(path).name().split(u'/');
            GMimePart* part = g_mime_part_new_with_type(Utf8(type.value(0)).c(), Utf8(type.value(1)).c());
            g_mime_part_set_filename(part, Utf8(QFileInfo(path).fileName()).c());
            g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
            GMimeStream* stream =
                g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
            GMimeDataWrapper* content =
                g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
            g_mime_part_set_content(part, content);
            g_object_unref(content);
            g_object_unref(stream);
            g_mime_multipart_add(mixed, GMIME_OBJECT(part));
            g_object_unref(part);
        }
        g_mime_message_set_mime_part(message.p, GMIME_OBJECT(mixed));
        g_object_unref(mixed);
    }
    GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message.p), options, out.p);
    g_mime_format_options_free(options);
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
    return QByteArray(reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len));
}

QString ResolveMailPassword(const QString& value, bool& found)
{
    found = true;
    if (!value.startsWith(QLatin1String("keyring:")))
        return value;
    return MailCalls().KeyringLookup(value.mid(8), found);
}

bool smtpConnect(const QString& host, const QString& login, const QString& pass, bool needLogin)
{
    InitLibraries();
    SmtpState& s = Smtp();
    Connection& c = Conn();
    c.Close();
    s.ErrorText.clear();
    s.Host = host;
    s.Login = login;
    s.Pass = pass;
    s.NeedLogin = needLogin;
    s.Connected = false;
    bool found = true;
    const QString secret = needLogin ? ResolveMailPassword(pass, found) : QString();
    if (!found) {
        SendFailed(QStringLiteral("The desktop keyring holds no password for ") + pass.mid(8));
        return false;
    }
    c.Open();
    c.url = ServerUrl(host);
    static char detail[CURL_ERROR_SIZE];
    detail[0] = 0;
    curl_easy_setopt(c.handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c.handle, CURLOPT_URL, c.url.constData());
    curl_easy_setopt(c.handle, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c.handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.handle, CURLOPT_WRITEFUNCTION, Discard);
    const bool login_ = needLogin && !login.isEmpty();
    // A login never travels in clear: with one, TLS is required; without, taken when offered.
    curl_easy_setopt(c.handle, CURLOPT_USE_SSL,
                     login_ ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_TRY));
    const QByteArray ca = GetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_ca_file")).toUtf8();
    if (!ca.isEmpty())
        curl_easy_setopt(c.handle, CURLOPT_CAINFO, ca.constData());
    const QByteArray user = login.toUtf8();
    const QByteArray password = secret.toUtf8();
    if (login_) {
        curl_easy_setopt(c.handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c.handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c.handle, CURLOPT_CUSTOMREQUEST, "NOOP");
    const CURLcode code = Perform(c);
    curl_easy_setopt(c.handle, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    if (code != CURLE_OK) {
        SendFailed(Failure(code, detail));
        c.Close();
        return false;
    }
    s.Connected = true;
    return true;
}

QString smtpSendMail(const QString& aTo, const QString& aToName, const QString& from, const QString& bcc,
                     const QString& subj, const QString& body, const QStringList& atts, int16_t addToErrLog)
{
    SmtpState& s = Smtp();
    const QString blind = QString(bcc).replace(u',', u';');
    if (s.Connected && Conn().handle) {
        s.ErrorText.clear();
        QString error;
        Upload upload;
        upload.data = BuildMailMessage({aTo, aToName, from, blind, subj, body, atts}, error);
        const QStringList recipients = MailAddresses(aTo) + MailAddresses(blind);
        if (upload.data.isEmpty()) {
            SendFailed(error);
        } else if (recipients.isEmpty()) {
            SendFailed(QStringLiteral("No recipient"));
        } else {
            CURL* h = Conn().handle;
            static char detail[CURL_ERROR_SIZE];
            detail[0] = 0;
            curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
            const QByteArray sender =
                (u'<' + MailAddresses(from.isEmpty() ? DefaultSender() : from).value(0) + u'>').toUtf8();
            curl_easy_setopt(h, CURLOPT_MAIL_FROM, sender.constData());
            curl_slist* rcpt = nullptr;
            std::vector<QByteArray> held;
            for (const QString& r : recipients) {
                held.push_back((u'<' + r + u'>').toUtf8());
                rcpt = curl_slist_append(rcpt, held.back().constData());
            }
            curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
            curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadUpload);
            curl_easy_setopt(h, CURLOPT_READDATA, &upload);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
            curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
            const CURLcode code = Perform(Conn());
            curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
            curl_easy_setopt(h, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
            curl_slist_free_all(rcpt);
            if (code != CURLE_OK)
                SendFailed(Failure(code, detail));
        }
    } else {
        s.ErrorText = QStringLiteral("Not connected");
    }
    if (!s.ErrorText.isEmpty() && addToErrLog >= 1)
        AddMailMessage(s.Host, s.Login, s.Pass, body, subj, from, aTo, aToName, blind, s.NeedLogin, atts,
                       s.ErrorText);
    return s.ErrorText;
}

void smtpDisConnect()
{
    if (Smtp().Connected)
        Conn().Close();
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
