#pragma once
// The server's answers to the reads its logged-in clients make of the shared file.
#include <QByteArray>

#include <cstdint>

// Answers one read of a client; false while it must wait (a batch of writes is open).
bool ServeRemoteRead(int32_t client, const QByteArray& request, QByteArray& answer);
// On the network thread: a read of an element answered as ServeRemoteRead answered it last
// for the same user and group, while the file has not changed since; false for any other.
bool ServeQuickRead(int32_t client, const QByteArray& request, QByteArray& answer);
// The program's transport answers its clients' reads with both, from an empty store of
// answers.
void ServeClientReads();
// The access level of the group the connection's user is in now; -1 when it has none.
int16_t ConnectionGroupLevel(int32_t client);
// The head as a client gets it: serialized from a copy without passwords.
QByteArray ServedHeadBody();
// The forms as this build writes them, without a password; empty when they cannot be written.
QByteArray ServedFormsBody();
// The body of element id as a client of that group and user (at userIndex of the users) may
// read it: 2 with the body, 1 for a record hidden from that user by its own rights or by its
// folder's, 0 for none (missing, or not an element a client reads).
int32_t ServedElement(int32_t id, int32_t groupID, int32_t userID, int32_t userIndex, QByteArray& body);
