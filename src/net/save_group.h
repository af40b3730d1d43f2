#pragma once
// The saves of the server's clients that one pass of the network pump handles are written in
// one transaction, so that one sync to disk covers them all instead of one each. What the
// server sends while the group is open waits for its commit, in the order it was made: no
// answer or notice tells of a write the file may still lose. A lock's grant to its asker alone
// may leave first (LockGrantAnswer).
#include <QByteArray>
#include <QString>

#include <cstdint>

struct EncodedNetMessage;

// The pump's pass: groups form only within one, and its end commits the open group.
void BeginNetPass();
void EndNetPass();
// Before the dispatcher takes an event: one that may not join the open group commits it
// first. Only a client's save, release and lock join, and a lock only while none of its
// records was saved in the group by another connection.
void BeforeNetEvent(int32_t kind, int32_t client, const QByteArray& bytes);
// A client's save of record id is about to write: true when it writes into the group (opened
// now when none is), false when it writes alone.
bool BeginGroupedSave(int32_t client, int32_t id);
// The grouped save is done. One the file did not take commits the group at once, without it:
// its sender gets it back as when it writes alone.
void EndGroupedSave(bool written);
// Commits the open group: its held messages go out, or when the commit failed, each save of
// the group goes back to its sender in the place of its notices.
void CloseSaveGroup();
// True when the message waits in the open group.
bool HoldNetMessage(int32_t client, const EncodedNetMessage& message);
// While it lives, the answer made grants a lock to its asker, and leaves before the commit
// unless a message to that client waits: a lock its own user took again stays when the commit
// fails, so the grant holds either way, and a client that saves never waits to hear its save
// was kept, only of one handed back. Its next save so meets the sync of this one.
class LockGrantAnswer {
public:
    LockGrantAnswer();
    ~LockGrantAnswer();
    LockGrantAnswer(const LockGrantAnswer&) = delete;
    LockGrantAnswer& operator=(const LockGrantAnswer&) = delete;
};
void ResetSaveGroup();

// A client's save the file did not keep goes back to its sender, with its lock freed unless
// keepLock (change_notices.cpp).
void HandBackSave(int32_t client, int32_t id, const QString& why, bool keepLock);
