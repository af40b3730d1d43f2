#pragma once
// Requests that wait for something from the network: register what is awaited (an event kind,
// the sender, the start of its text), send what provokes it, then wait with a time-out while
// events, timers and windows stay alive. The dispatcher marks the requests each event meets.
#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

struct PendingRequest {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t client = -1;  // -1: any sender
    QString prefix;       // "": any text
    float timeout = 0;    // milliseconds
    std::chrono::steady_clock::time_point start;
    bool answered = false;
    QString answer;
};

struct PendingState {
    std::vector<PendingRequest> PendingRequests;
    int16_t PendingCount = 0;
    int32_t NextRequestId = 0;
    QString LastAnswer;
};
PendingState& Pending();
// Empties the table (NetInit); the ids go on counting.
void ResetPendingRequests();

enum PendingResult : int32_t { kPendingUnknown = 0, kPendingAnswered = 1, kPendingTimedOut = 2 };

int32_t AddPendingRequest(int32_t kind, const QString& prefix, int32_t client, float timeout);
int32_t WaitPendingRequest(int32_t id);
// Takes a request off without waiting (its message could not be sent).
void CancelPendingRequest(int32_t id);
// Marks every request that the event satisfies.
void MarkPendingRequests(int32_t kind, int32_t client, const QString& text);
QString LastAnswer();
