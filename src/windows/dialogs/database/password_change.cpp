#include "windows/dialogs/database/password_change.h"

#include "startup/startup_hooks.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {
QString Ask(int group, bool& ok)
{
    return StartupCalls().InputText(GetText(group, 0), QString(), true, ok);
}
}  // namespace

PasswordChange AskChangePassword(const QString& storedHash, bool skipCurrentCheck)
{
    PasswordChange result;
    bool ok = false;
    if (!storedHash.isEmpty() && !skipCurrentCheck) {
        const QString typed = Ask(710, ok);
        if (!ok)
            return result;
        // The stored value is a hash: the typed text is checked, never compared with it.
        if (!PasswordMatches(storedHash, typed.toLower())) {
            ShowMessage(GetText(730, 1), kMsgExclamation, QString());
            return result;
        }
    }
    const QString first = Ask(690, ok);
    if (!ok)
        return result;
    if (!first.isEmpty()) {
        const QString second = Ask(700, ok);
        if (!ok)
            return result;
        if (first.compare(second, Qt::CaseInsensitive) != 0) {
            ShowMessage(GetText(720, 0), kMsgExclamation, QString());
            return result;
        }
    }
    result.Changed = true;
    result.NewPassword = first.toLower();
    return result;
}

bool ChangeUserPassword(UserDef& user, bool skipCurrentCheck)
{
    const PasswordChange change = AskChangePassword(user.Password, skipCurrentCheck);
    if (!change.Changed)
        return false;
    SetUserPassword(user, change.NewPassword);
    return true;
}
