#pragma once
// Fetching a file from a web address into a disk file: http and https only, with an idle
// time-out, a size cap and a progress report that may cancel. Nothing fetched is ever made
// runnable, and a cut-off transfer leaves no file behind.
#include <QString>

#include <cstdint>
#include <functional>

struct DownloadLimits {
    // No data for this long ends the transfer.
    int TimeoutMs = 30000;
    // Larger files are refused (announced or while they arrive).
    int64_t MaxBytes = 268435456;
};

// NotWritable: the target is a device, a pipe or a folder, which a download never replaces.
enum class DownloadResult { Ok, BadAddress, Failed, TooLarge, TimedOut, Cancelled, NotWritable };

// Bytes so far and the announced total (-1 unknown); false cancels the transfer.
using DownloadProgress = std::function<bool(int64_t received, int64_t total)>;

// The address as fetched: "www." gets "http://" in front; empty for any other scheme.
QString WebFileAddress(const QString& address);

DownloadResult FetchWebFile(const QString& address, const QString& target, const DownloadLimits& limits,
                            const DownloadProgress& progress);

// A page fetched into memory: a GET, or a form POST when a body is given.
struct WebTextLimits {
    // For the whole request.
    int TimeoutMs = 23000;
    int64_t MaxBytes = 64 * 1024 * 1024;
};
enum class WebTextResult { Ok, BadAddress, Failed, TooLarge, TimedOut, BadRedirect };
struct WebTextAnswer {
    WebTextResult Result = WebTextResult::Failed;
    QString Text;
};
// The address as a page is fetched from: read tolerantly, never encoded again; empty for
// any scheme but http and https.
QString WebTextAddress(const QString& address);
// The answer decoded by the charset it names, else as UTF-8 when valid, else by the ANSI code
// page. waiting is called a few times a second with the milliseconds since the start.
WebTextAnswer FetchWebText(const QString& address, const QByteArray* postBody, const WebTextLimits& limits,
                           const std::function<void(int elapsedMs)>& waiting);
// The charset an answer names, in its content type or, for a page, in its head; "" none.
QString NamedCharset(const QByteArray& contentType, const QByteArray& body);
QString DecodeWebText(const QByteArray& contentType, const QByteArray& body);

struct WebDownloadState {
    DownloadLimits Limits;
    WebTextLimits TextLimits;
};
WebDownloadState& WebDownload();
void ResetWebDownload();

// The network window's download service: true when the file was written; otherwise one
// "error" event: text 523 naming a refused target, else "Can not load file from URL: " + address.
bool DownloadWebFile(const QString& address, const QString& target, const DownloadProgress& progress);
