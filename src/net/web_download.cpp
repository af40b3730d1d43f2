/*
 * Downloads over http and https in two ways: FetchWebFile streams a body into a disk file,
 * FetchWebText collects one in memory and decodes it to text. Both check the address first, then
 * look up their entry point in the HTTP library at the time of the call, so a library that cannot
 * be found ends as Failed. The file path steers the transfer through callbacks that return false
 * to stop it; the text path makes one request and translates its end code. DownloadWebFile wraps
 * the file path with the shared limits in g_state and turns a failure into an event.
 */
#include "net/web_download.h"

#include "platform/vb/late_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/http_library.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_fs.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSaveFile>
#include <QUrl>

namespace {

WebDownloadState g_state;

}  // namespace

// Hands out the shared object itself, so limits changed through the reference apply to the next
// DownloadWebFile.
WebDownloadState& WebDownload()
{
    return g_state;
}
void ResetWebDownload()
{
    g_state = WebDownloadState{};
}
ZYM_REGISTER_RESET(kResetData, ResetWebDownload)

QString WebFileAddress(const QString& address)
{
    const QString text =
        address.startsWith(QLatin1String("www.")) ? QStringLiteral("http://") + address : address;
    // Strict parsing refuses an address with illegal characters instead of repairing it. An
    // address without a host is refused too, even when its scheme is right.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return url.toString();
}

DownloadResult FetchWebFile(const QString& address, const QString& target, const DownloadLimits& limits,
                            const DownloadProgress& progress)
{
    const QString fetched = WebFileAddress(address);
    if (fetched.isEmpty())
        return DownloadResult::BadAddress;
    if (!vb::SaveTargetUsable(target))
        return DownloadResult::NotWritable;
    // QSaveFile collects the data in a temporary file, so the target keeps its old content until
    // the commit at the end.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return DownloadResult::Failed;
    auto fetch = reinterpret_cast<HttpFetchFn>(vb::LateLibraryEntry(kHttpLibrary, kHttpFetch));
    if (!fetch) {
        file.cancelWriting();
        return DownloadResult::Failed;
    }
    // The first reason to stop is the one reported.
    DownloadResult result = DownloadResult::Ok;
    // Returns false so that a callback can record the reason and stop in one expression. Later
    // calls change nothing: after a cancel, the Failed that the ended fetch may report leaves
    // Cancelled in place.
    auto stop = [&](DownloadResult why) {
        if (result == DownloadResult::Ok)
            result = why;
        return false;
    };
    int64_t received = 0;
    HttpFetchCalls calls;
    // A negative length passes here; the count kept in Data still enforces the cap.
    calls.Announced = [&](int64_t length) {
        return length <= limits.MaxBytes || stop(DownloadResult::TooLarge);
    };
    // Counted before writing, so the block that crosses the cap is not written. Exactly MaxBytes
    // is accepted, one byte more is TooLarge. A short write, as on a full disk, ends the transfer
    // as Failed.
    calls.Data = [&](const QByteArray& bytes) {
        received += bytes.size();
        if (received > limits.MaxBytes)
            return stop(DownloadResult::TooLarge);
        return file.write(bytes) == bytes.size() || stop(DownloadResult::Failed);
    };
    calls.Progress = [&](int64_t total) {
        return !progress || progress(received, total) || stop(DownloadResult::Cancelled);
    };
    const HttpFetchEnd end = fetch(fetched, limits.TimeoutMs, calls);
    if (end == HttpFetchEnd::TimedOut)
        stop(DownloadResult::TimedOut);
    else if (end == HttpFetchEnd::Failed)
        stop(DownloadResult::Failed);
    // An answer without a byte is no file: what the target held stays.
    if (received == 0)
        stop(DownloadResult::Failed);
    if (result != DownloadResult::Ok) {
        file.cancelWriting();
        return result;
    }
    if (!vb::CommitWhole(file))
        return DownloadResult::Failed;
    constexpr QFileDevice::Permissions kRun =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Done after the commit, when the new file stands under the target's name. Only the execute
    // bits go: 0755 becomes 0644.
    QFile written(target);
    written.setPermissions(written.permissions() & ~kRun);
    return DownloadResult::Ok;
}

// Every failure but NotWritable, a cancel included, gives the generic line, with the address as
// the caller passed it.
bool DownloadWebFile(const QString& address, const QString& target, const DownloadProgress& progress)
{
    const DownloadResult result = FetchWebFile(address, target, g_state.Limits, progress);
    if (result == DownloadResult::Ok)
        return true;
    // A refused target is named; the generic line would tell the same fault twice.
    if (result == DownloadResult::NotWritable)
        ReportEvent(ReplaceStar(GetText(523, 0), target), QStringLiteral("error"));
    else
        ReportEvent(QStringLiteral("Can not load file from URL: ") + address, QStringLiteral("error"));
    return false;
}

QString WebTextAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return address.trimmed();
}

QString NamedCharset(const QByteArray& contentType, const QByteArray& body)
{
    static const QRegularExpression kCharset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]{1,40})"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so a body in an unknown encoding can be searched.
    // The content type wins over the body, of which the first 2048 bytes are read.
    QRegularExpressionMatch m = kCharset.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        m = kCharset.match(QString::fromLatin1(body.left(2048)));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString DecodeWebText(const QByteArray& contentType, const QByteArray& body)
{
    const QString charset = NamedCharset(contentType, body);
    // A charset that is named but not available falls through to the UTF-8 trial.
    if (!charset.isEmpty() && vb::IsCodePageAvailable(charset))
        return vb::DecodeText(body, charset);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return vb::FromAnsi(body);
}

WebTextAnswer FetchWebText(const QString& address, const QByteArray* postBody, const WebTextLimits& limits,
                           const std::function<void(int elapsedMs)>& waiting)
{
    // Starts as Failed, which is what a missing library and the Failed case below return
    // unchanged.
    WebTextAnswer answer;
    const QString fetched = WebTextAddress(address);
    if (fetched.isEmpty()) {
        answer.Result = WebTextResult::BadAddress;
        return answer;
    }
    auto request = reinterpret_cast<HttpRequestFn>(vb::LateLibraryEntry(kHttpLibrary, kHttpRequest));
    if (!request)
        return answer;
    HttpRequestArgs args;
    args.Address = fetched;
    // Passed on as a pointer: the caller's body must live until the request returns.
    args.PostBody = postBody;
    args.TimeoutMs = limits.TimeoutMs;
    args.MaxBytes = limits.MaxBytes;
    args.Waiting = waiting;
    HttpRequestAnswer got;
    request(args, &got);
    switch (got.End) {
    case HttpRequestEnd::Done:
        answer.Result = WebTextResult::Ok;
        answer.Text = DecodeWebText(got.ContentType, got.Body);
        break;
    case HttpRequestEnd::TimedOut:
        answer.Result = WebTextResult::TimedOut;
        break;
    case HttpRequestEnd::TooLarge:
        answer.Result = WebTextResult::TooLarge;
        break;
    case HttpRequestEnd::BadRedirect:
        answer.Result = WebTextResult::BadRedirect;
        break;
    case HttpRequestEnd::Failed:
        break;
    }
    return answer;
}
