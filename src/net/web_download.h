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

enum class DownloadResult { Ok, BadAddress, Failed, TooLarge, TimedOut, Cancelled };

// Bytes so far and the announced total (-1 unknown); false cancels the transfer.
using DownloadProgress = std::function<bool(int64_t received, int64_t total)>;

// The address as fetched: "www." gets "http://" in front; empty for any other scheme.
QString WebFileAddress(const QString& address);

DownloadResult FetchWebFile(const QString& address, const QString& target, const DownloadLimits& limits,
                            const DownloadProgress& progress);

struct WebDownloadState {
    DownloadLimits Limits;
};
WebDownloadState& WebDownload();
void ResetWebDownload();

// The network window's download service: true when the file was written; otherwise the
// "error" event "Can not load file from URL: " + address.
bool DownloadWebFile(const QString& address, const QString& target, const DownloadProgress& progress);
