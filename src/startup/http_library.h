#pragma once
// What the program asks of the web request library (http_library/http_calls.cpp, built as
// its own shared library): Qt Network is loaded when a report is sent or a file fetched
// from a web address, not at every start.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// A fetch's calls; each returns false to stop the transfer.
struct HttpFetchCalls {
    // The size the server announced.
    std::function<bool(int64_t length)> Announced;
    std::function<bool(const QByteArray& bytes)> Data;
    // The announced total so far (-1 unknown), also while nothing arrives.
    std::function<bool(int64_t total)> Progress;
};
enum class HttpFetchEnd { Done, Stopped, TimedOut, Failed };

// Fetches an http or https address; redirects stay on them and never go from https to http.
// No data for timeoutMs ends the transfer.
using HttpFetchFn = HttpFetchEnd (*)(const QString& address, int timeoutMs, const HttpFetchCalls& calls);
// Posts a form body and waits for the reply; false when none came.
using HttpPostFormFn = bool (*)(const QString& address, const QByteArray& body, QString* reply);

// A GET (no body) or a form POST into memory, for a page to import.
struct HttpRequestArgs {
    QString Address;
    const QByteArray* PostBody = nullptr;  // null: a GET
    int TimeoutMs = 23000;                 // for the whole request
    int64_t MaxBytes = 0;
    // Milliseconds since the start, a few times a second while the request runs.
    std::function<void(int elapsedMs)> Waiting;
};
enum class HttpRequestEnd { Done, Failed, TimedOut, TooLarge, BadRedirect };
struct HttpRequestAnswer {
    HttpRequestEnd End = HttpRequestEnd::Failed;
    QByteArray Body;
    QByteArray ContentType;
};
// Redirects keep the scheme of the address.
using HttpRequestFn = void (*)(const HttpRequestArgs& args, HttpRequestAnswer* answer);

inline constexpr const char* kHttpLibrary = "zym_http";
inline constexpr const char* kHttpFetch = "ZymHttpFetch";
inline constexpr const char* kHttpPostForm = "ZymHttpPostForm";
inline constexpr const char* kHttpRequest = "ZymHttpRequest";
