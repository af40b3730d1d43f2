#pragma once
// The order in which users asked for a record another user holds. A refused request is
// answered at once, and its user asks again; without an order, whoever asked at the moment
// the record came free got it, so a holder that saved and took the record again in one go
// kept it from the others for as long as it liked. The users refused for a record stand in
// its line, first come first; a freed record goes to the first of them who asks again within
// the hold time, and to anyone once the line is empty.
#include <cstdint>

// How long a refused user keeps his place without asking again, in milliseconds.
int& LockLineHoldMs();

// True when the user may take the record now: nobody else stands before him in its line.
bool LockLineLetsIn(int32_t recordID, int32_t userID);
// The user was refused the record: he stands in its line (keeping his place when he was in it).
void JoinLockLine(int32_t recordID, int32_t userID);
// The user took the record: he leaves its line.
void LeaveLockLine(int32_t recordID, int32_t userID);
void ResetLockLines();
