#pragma once
// The users and groups of the open database as the database properties edit them: new
// entries with IDs never given out before, deletes with their refusals, and login and group
// names kept unique. Every change goes straight into the model's tables.
#include <QString>

#include <cstdint>

// The ID the next entry under the counter ("fmuserlastid", "fmgrouplastid") receives: the
// larger of the counter and the largest ID in use + 1, so a damaged counter never hands out
// an ID twice. The counter then holds the ID + 1. 0, with a message, at the 32-bit limit.
int32_t TakeNewID(const QString& counterKey, int32_t largestInUse);

// A new user in the group, a new group with every ability; the new entry's index, -1 when
// no ID was left.
int16_t AddNewUser(int16_t groupIndex);
int16_t AddNewGroup();

// Why an entry may not go; None when it may.
enum class DeleteRefusal { None, FirstEntry, LoggedIn, Online, HasUsers };
DeleteRefusal UserDeleteRefusal(int16_t index);
DeleteRefusal GroupDeleteRefusal(int16_t index);
// Removes the entry (later ones move down) and finds the logged-in user's and group's
// indexes again.
void RemoveUserAt(int16_t index);
void RemoveGroupAt(int16_t index);

// True when another user than except has the login name, letter case aside (login ignores
// case); another group the group name, as written.
bool LoginNameTaken(const QString& name, int16_t except);
bool GroupNameTaken(const QString& name, int16_t except);
// The name as typed made acceptable and free (a number appended until it is).
QString FreeLoginName(const QString& typed, int16_t except);
QString FreeGroupName(const QString& typed, int16_t except);
