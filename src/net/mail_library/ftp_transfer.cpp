// FTP for the network window through libcurl: one easy handle per account keeps the login
// between the commands of a batch; each command runs on a worker thread of its own and
// leaves its course in a queue that the waiting window thread empties.
#include "net/mail_transport_library.h"

#include <QByteArrayList>
#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// A path as a URL path below the account's address: a leading "/" stays absolute ("%2F"),
// each name is percent-encoded so that no listed name can reach another place.
QByteArray UrlPath(const QString& path, bool directory)
{
    // "/pub/a b" as a directory gives "%2F/pub/a%20b/". Doubled slashes collapse, and an empty
    // path stays empty, which leaves the account's own address. The closing slash is what makes
    // libcurl take the last name as a directory.
    QByteArray out;
    QString rest = path;
    if (rest.startsWith(u'/')) {
        out = "%2F";
        rest = rest.mid(1);
    }
    const QStringList names = rest.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!out.isEmpty() && !out.endsWith('/'))
            out += '/';
        out += QUrl::toPercentEncoding(names[i]);
    }
    if (directory && !out.isEmpty() && !out.endsWith('/'))
        out += '/';
    return out;
}

// One command runs at a time. The events and the listing are shared with the running worker under
// m_mutex; the handle and the account are changed from outside after Abort has joined the worker.
class CurlFtp : public FtpTransfer {
public:
    CurlFtp() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlFtp() override
    {
        // The worker uses the handle, so it must have ended before the cleanup; a thread still
        // joinable at its destruction would also end the program.
        Abort();
        if (m_handle)
            curl_easy_cleanup(m_handle);
    }

    void SetAccount(const FtpAccount& account) override
    {
        Abort();
        if (m_handle)
            curl_easy_cleanup(m_handle);
        // Dropping the handle drops its login too; Prepare makes a new one at the next command.
        m_handle = nullptr;
        m_account = account;
        // UrlPath results are appended directly, so the address must end in a slash.
        if (!m_account.Url.endsWith('/'))
            m_account.Url += '/';
        m_dir.clear();
        m_connected = false;
        m_warnedPlain = false;
    }

    void Start(const FtpCommand& command) override
    {
        // Starting a command stops one still running and discards events not yet taken, so the
        // caller takes the last event of a command before starting the next.
        Abort();
        // Cleared after Abort, which sets it; otherwise Progress would stop the new transfer at
        // once.
        m_cancel = false;
        m_worker = std::thread([this, command] { Run(command); });
    }

    // Does not wait: false means that nothing is queued now, not that the command is over. Run
    // ends with state 11 on failure and 12 on success.
    bool TakeEvent(FtpEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_events.empty())
            return false;
        event = m_events.front();
        m_events.pop_front();
        return true;
    }

    QByteArray Listing() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_listing;
    }

    void Abort() override
    {
        m_cancel = true;
        // Joined before the lock is taken, because the worker needs the same mutex in Emit and
        // could not finish otherwise. Clearing afterwards also catches events sent while it was
        // stopping.
        if (m_worker.joinable())
            m_worker.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    void Emit(int state, const QString& info = QString())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({state, info});
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A result other than 0 makes libcurl give up the transfer, which is how Abort reaches a
        // running command.
        return static_cast<CurlFtp*>(user)->m_cancel.load() ? 1 : 0;
    }
    static size_t Collect(char* data, size_t size, size_t count, void* user)
    {
        static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
        return size * count;
    }
    static size_t ReadFile(char* buffer, size_t size, size_t count, void* user)
    {
        const qint64 n = static_cast<QFile*>(user)->read(buffer, static_cast<qint64>(size * count));
        // 0 means the end of the file to libcurl, so a read error needs the abort value to be told
        // apart from it.
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    }
    // Follows the server dialogue through libcurl's verbose output. The first reply of a new
    // connection emits 4, and each reply is passed on with 8.
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        auto* self = static_cast<CurlFtp*>(user);
        const QByteArray text = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
        if (type == CURLINFO_HEADER_OUT) {
            // The password line is never kept.
            self->m_askedTls = text.startsWith("AUTH ");
        } else if (type == CURLINFO_HEADER_IN) {
            if (!self->m_connected) {
                self->m_connected = true;
                self->Emit(4);
            }
            // Reply 234 counts as accepting TLS when the line sent last was an AUTH command.
            if (self->m_askedTls && text.startsWith("234"))
                self->m_tls = true;
            // A login completed without TLS is reported once per account, not at each reconnect.
            if (text.startsWith("230") && !self->m_tls && !self->m_warnedPlain) {
                self->m_warnedPlain = true;
                self->Emit(13);
            }
            self->m_lastResponse = QString::fromUtf8(text);
            self->Emit(8, self->m_lastResponse);
        }
        return 0;
    }

    void Prepare()
    {
        if (!m_handle) {
            m_handle = curl_easy_init();
            m_tls = m_account.Url.startsWith("ftps://");
        }
        CURL* h = m_handle;
        // Clears the options of the previous command, such as upload or no body, but keeps the
        // open connection and so the login.
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_detail);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_USERNAME, m_account.User.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, m_account.Password.constData());
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        if (!m_account.CaFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, m_account.CaFile.constData());
        // libcurl calls Progress only with this switched off, and Debug only with verbose on;
        // without them neither cancelling nor the events would work.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Debug);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        m_detail[0] = 0;
    }

    void Run(const FtpCommand& command)
    {
        Prepare();
        // A kept connection brings no greeting for Debug to see, so state 4 is emitted here
        // instead.
        Emit(m_connected ? 5 : 3, m_connected ? QString() : QString::fromUtf8(m_account.Url));
        if (m_connected)
            Emit(4);
        CURL* h = m_handle;
        QByteArray url = m_account.Url;
        QFile file;
        QByteArray listing;
        curl_slist* quote = nullptr;
        switch (command.Kind) {
        case FtpCommandKind::Put:
            file.setFileName(command.Local);
            if (!file.open(QIODevice::ReadOnly)) {
                Emit(11, QStringLiteral("0    Cannot read ") + command.Local);
                return;
            }
            // The target is a path from the account's address; m_dir plays no part, unlike in
            // Delete and List.
            url += UrlPath(command.Remote, false);
            curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadFile);
            curl_easy_setopt(h, CURLOPT_READDATA, &file);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
            break;
        case FtpCommandKind::Delete:
            url += UrlPath(m_dir, true);
            // DELE runs after libcurl has changed into m_dir, so the name counts from there; no
            // body means nothing is transferred besides.
            quote = curl_slist_append(nullptr, ("DELE " + command.Remote.toUtf8()).constData());
            curl_easy_setopt(h, CURLOPT_POSTQUOTE, quote);
            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
            break;
        case FtpCommandKind::ChangeDir:
            url += UrlPath(command.Remote, true);
            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
            break;
        case FtpCommandKind::List:
            url += UrlPath(m_dir, true);
            curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &listing);
            break;
        }
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        const CURLcode code = curl_easy_perform(h);
        if (quote)
            curl_slist_free_all(quote);
        if (code != CURLE_OK) {
            // The next command then reports a new connection, and Debug emits 4 again at its first
            // reply.
            m_connected = false;
            QString text = QString::fromUtf8(curl_easy_strerror(code));
            if (m_detail[0])
                text += QStringLiteral(": ") + QString::fromUtf8(m_detail).trimmed();
            Emit(11, QString::number(static_cast<int>(code)) + QStringLiteral("    ") + text);
            return;
        }
        // Taken over only after the server accepted the directory; the new path replaces the old
        // one and is not joined to it.
        if (command.Kind == FtpCommandKind::ChangeDir)
            m_dir = command.Remote;
        if (command.Kind == FtpCommandKind::List) {
            // Servers end the lines with LF or CR LF; the caller splits at CR LF.
            listing.replace("\r\n", "\n");
            // The first replacement keeps an existing CR LF from becoming CR CR LF: "a\r\nb\n"
            // ends as "a\r\nb\r\n".
            listing.replace('\n', "\r\n");
            // The lock ends with this block, before Emit takes the same mutex. The listing is
            // stored before state 12, so whoever sees 12 finds it ready.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_listing = listing;
        }
        Emit(12, m_lastResponse);
    }

    FtpAccount m_account;
    CURL* m_handle = nullptr;
    QString m_dir;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    mutable std::mutex m_mutex;
    std::deque<FtpEvent> m_events;
    QByteArray m_listing;
    QString m_lastResponse;
    // Touched by the worker only while it runs, and read after it has been joined.
    bool m_connected = false;
    bool m_askedTls = false;
    bool m_tls = false;
    bool m_warnedPlain = false;
    char m_detail[CURL_ERROR_SIZE] = {};
};

}  // namespace

// The C linkage keeps the name plain, so it can be looked up by name in the loaded library. The
// caller owns the object.
extern "C" __attribute__((visibility("default"))) FtpTransfer* ZymMakeFtpTransfer()
{
    return new CurlFtp;
}
