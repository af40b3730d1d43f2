#pragma once
// Asking a user for a new password: the current one first (checked against its stored
// hash), then the new one twice.
#include "engine/model/model_types.h"

#include <QString>

struct PasswordChange {
    bool Changed = false;  // false: cancelled or refused, nothing to store
    QString NewPassword;   // in lower case; empty removes the password
};

// storedHash is the user's stored password; skipCurrentCheck asks only for the new one.
PasswordChange AskChangePassword(const QString& storedHash, bool skipCurrentCheck);
// Asks and stores the new password through the one setter; true when it changed.
bool ChangeUserPassword(UserDef& user, bool skipCurrentCheck);
