/*
 * Decides who is logged in and answers the rights questions that follow from it. DoLogin picks a
 * user index, by a remembered login, the first user without a password, or the login window, then
 * sets the current user and group in the model and loads the group's abilities. The access tests
 * read that shared state afterwards, so their answers hold only once DoLogin has run; a user index
 * below zero means nobody is logged in. Users point to groups by index, which RelinkUserGroups
 * renews from the group IDs.
 */
#include "engine/users/users_login.h"

#include "common/id_list.h"
#include "startup/startup_hooks.h"
#include "engine/users/password_hash.h"
#include "formula/value_format.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"
#include "platform/vb/module_reset.h"

namespace {

LoginState g_login;

LoginWindowFn DefaultLoginWindow();
// Declared before g_window, which copies it: within one file, initialisation runs from top to
// bottom.
LoginWindowFn g_installedWindow = DefaultLoginWindow();
LoginWindowFn g_window = g_installedWindow;

// Checks the count as well as the vector's size, since the vector may hold more entries than are
// in use. Gives nullptr for any index outside, so -1 can be passed in.
UserDef* UserAt(int32_t index)
{
    ModelState& m = Model();
    if (index < 0 || index >= m.UserCount || index >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(index)];
}

const GroupDef* GroupOfUser(const UserDef& u)
{
    const ModelState& m = Model();
    if (u.GroupIndex < 0 || u.GroupIndex >= static_cast<int>(m.Groups.size()))
        return nullptr;
    return &m.Groups[static_cast<size_t>(u.GroupIndex)];
}

// The first active user, not logged in here, whose name and password match ignoring case.
int32_t FindLoginUser(const QString& name, const QString& password)
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.UserCount && i < static_cast<int32_t>(m.Users.size()); ++i) {
        const UserDef& u = m.Users[static_cast<size_t>(i)];
        if (u.Active != 1 || u.LoggedIn)
            continue;
        if (u.Login.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A user without a password matches only when nothing was typed; the stored empty text
        // never reaches PasswordMatches.
        if (u.Password.isEmpty() ? password.isEmpty() : PasswordMatches(u.Password, password))
            return i;
    }
    return -1;
}

bool AnyUserActive()
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.UserCount && i < static_cast<int32_t>(m.Users.size()); ++i)
        if (m.Users[static_cast<size_t>(i)].Active == 1)
            return true;
    return false;
}

QString RememberKey(const QString& path)
{
    // One remembered name per database path, kept in the user's options.
    return QStringLiteral("*log") + path;
}

LoginWindowFn DefaultLoginWindow()
{
    // The window is the login window's own; it installs itself at start.
    return [](LoginWindowRequest&) {
        ReportMissingHook("ShowLoginWindow");
        return false;
    };
}

}  // namespace

const GroupDef* CurrentGroup()
{
    const ModelState& m = Model();
    if (m.GroupIndexNow < 0 || m.GroupIndexNow >= static_cast<int32_t>(m.Groups.size()))
        return nullptr;
    return &m.Groups[static_cast<size_t>(m.GroupIndexNow)];
}

// Without a group the level is 0, the same value on which DoLogin refuses a group.
int16_t CurrentAccessLevel()
{
    const GroupDef* g = CurrentGroup();
    return g ? g->AccessLevel : 0;
}

LoginState& Logins()
{
    return g_login;
}
void ResetLoginState()
{
    g_login = LoginState{};
}
LoginWindowFn& LoginWindow()
{
    return g_window;
}
// Sets both the window in use and the one a reset goes back to. Assigning through LoginWindow()
// changes only the first, so ResetLoginWindow undoes it.
void InstallLoginWindow(const LoginWindowFn& window)
{
    g_installedWindow = window;
    g_window = window;
}
void ResetLoginWindow()
{
    g_window = g_installedWindow;
}

void SetUserPassword(UserDef& user, const QString& clear)
{
    user.Password = HashPassword(clear);
}

bool ShowLoginForm(QString& user, QString& password, bool& skipWindow)
{
    const QString& dbParams = Model().DatabaseNow.Params;
    LoginWindowRequest req;
    req.User = user;
    req.Password = password;
    req.Greeting = GetPar(dbParams, QStringLiteral("login_greeting"));
    // Only active users are offered, as FindLoginUser would refuse the others.
    if (GetParLong(dbParams, QStringLiteral("login_hide_list")) == 0) {
        const ModelState& m = Model();
        for (int32_t i = 0; i < m.UserCount && i < static_cast<int32_t>(m.Users.size()); ++i)
            if (m.Users[static_cast<size_t>(i)].Active == 1)
                req.Users << m.Users[static_cast<size_t>(i)].Login;
    }
    // With skipWindow set, the passed name and password count as confirmed and are only trimmed;
    // whether they match is tested by the caller.
    const bool confirmed = skipWindow ? true : g_window(req);
    if (!confirmed)
        return false;
    user = req.User.trimmed();
    password = req.Password.trimmed();
    return true;
}

// Returns true only with the current user, group and abilities set. On false the model's current
// user and group are left as they were. The caller's user and password are changed only when a
// name was actually matched, not for a remembered login or a first user without a password.
bool DoLogin(const QString& path, QString& user, QString& password)
{
    ModelState& m = Model();
    int32_t userIndex = -1;
    const bool importSource = m.ImportSourceOpen;
    // An import opens the same source more than once; a login noted for its path is used again
    // without asking.
    if (importSource && !GetPar(g_login.ImportSourceLogins, QStringLiteral("*l") + path).isEmpty()) {
        userIndex = GetParLong(g_login.ImportSourceLogins, QStringLiteral("*i") + path);
    } else if (UserAt(0) && UserAt(0)->Password.isEmpty() &&
               GetParLong(m.DatabaseNow.Params, QStringLiteral("login_show_always")) == 0 &&
               !g_login.LoginForced) {
        // The first user has no password, and neither the database nor LoginForced asks for the
        // window, so he is logged in straight away.
        userIndex = 0;
    } else if (!AnyUserActive()) {
        // No entry could ever match: say so instead of asking again and again.
        ShowMessage(GetText(2479, 1), kMsgExclamation, QString());
        return false;
    } else {
        QString name = user;
        QString pass = password;
        // A name from the command line is tried once without the window.
        bool skip = !user.isEmpty();
        if (!skip) {
            name = GetPar(OptionsModule().OptionsParams, RememberKey(path));
            pass.clear();
        }
        for (;;) {
            if (!ShowLoginForm(name, pass, skip))
                return false;
            // Cleared after the first try: a wrong name or password from the command line then
            // brings up the window instead of failing in an endless loop.
            skip = false;
            const int32_t found = FindLoginUser(name, pass);
            if (found < 0) {
                ShowMessage(GetText(2479, 0), kMsgExclamation, QString());
                continue;
            }
            // The group is looked at only after the password has matched. A group that is not
            // found or has level 0 ends the login, while a wrong password asks again.
            const GroupDef* g = GroupOfUser(*UserAt(found));
            if (!g || g->AccessLevel == 0) {
                ShowMessage(GetText(2473, 0), kMsgExclamation, QString());
                return false;
            }
            userIndex = found;
            // The login is stored as the user list spells it, not as it was typed.
            SetPar(OptionsModule().OptionsParams, RememberKey(path), UserAt(found)->Login);
            break;
        }
        user = name;
        password = pass;
    }

    // The index may come from the remembered text, so it is checked against the users loaded now.
    UserDef* u = UserAt(userIndex);
    if (!u)
        return false;
    if (importSource) {
        SetPar(g_login.ImportSourceLogins, QStringLiteral("*l") + path, u->Login);
        SetPar(g_login.ImportSourceLogins, QStringLiteral("*i") + path, QString::number(userIndex));
    }
    // Both indexes must be set before LoadGroupAbilities, which reads the abilities of the current
    // group.
    m.UserIndexNow = userIndex;
    m.GroupIndexNow = u->GroupIndex;
    u->LoggedIn = true;
    LoadGroupAbilities();
    ApplyRightsToMenus(true);
    return true;
}

void LoadGroupAbilities()
{
    const GroupDef* g = CurrentGroup();
    if (!g)
        return;
    // Fills slots 0 to 99. Without a current group the function has already returned, and the
    // slots keep their former values.
    for (int n = 0; n <= 99; ++n)
        g_login.GroupAbilities[static_cast<size_t>(n)] =
            static_cast<uint8_t>(GetParLong(g->Params, QStringLiteral("ability") + QString::number(n)));
}

// Needed whenever users or groups have been loaded or moved, because a user's stored index follows
// the order of the groups. An unknown group gives -1, which GroupOfUser turns into no group, and
// DoLogin refuses that user.
void RelinkUserGroups()
{
    ModelState& m = Model();
    for (UserDef& u : m.Users)
        u.GroupIndex = FindGroupIndex(u.GroupID);
}

int16_t FindGroupIndex(int32_t groupID)
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.GroupCount && i < static_cast<int32_t>(m.Groups.size()); ++i)
        if (m.Groups[static_cast<size_t>(i)].ID == groupID)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t FindUserIndex(int32_t userID)
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.UserCount && i < static_cast<int32_t>(m.Users.size()); ++i)
        if (m.Users[static_cast<size_t>(i)].ID == userID)
            return static_cast<int16_t>(i);
    return -1;
}

bool CheckFullAccess(bool showMessage)
{
    // Nobody logged in counts as full access, as it does in IsRootVisible.
    if (Model().UserIndexNow < 0)
        return true;
    if (CurrentAccessLevel() == 3)
        return true;
    if (showMessage)
        ShowMessage(GetText(2548, 0), kMsgInformation, QString());
    return false;
}

// IDs of groups that no longer exist are left out: with groups 1 and 3 present, a list of 1, 2 and
// 3 gives two names.
QString GroupNamesFromList(const QString& ids)
{
    QStringList names;
    for (int32_t id : SplitIdList(ids)) {
        const int16_t gi = FindGroupIndex(id);
        if (gi >= 0)
            names << Model().Groups[static_cast<size_t>(gi)].Name;
    }
    return names.join(QStringLiteral(", "));
}

bool IsRootVisible(const RootData& root)
{
    // Tested first, so this setting hides a folder even from a group with full access; the "!hide"
    // list below does not.
    if (GetParLong(root.Params, QStringLiteral("root_hide_sdk")) == 1)
        return false;
    if (CurrentAccessLevel() == 3)
        return true;
    const GroupDef* g = CurrentGroup();
    // Nobody logged in has full access.
    if (!g)
        return Model().UserIndexNow < 0;
    return !IdListContains(GetPar(root.Params, QStringLiteral("!hide")), g->ID);
}

// Without the "only_for_groups" setting everybody passes. With it the user's group must be listed,
// so nobody logged in fails. A group with full access passes unread unless applyToFullAccess is
// set.
bool IsAllowedForGroups(const QString& params, bool applyToFullAccess)
{
    if (!applyToFullAccess && CurrentAccessLevel() == 3)
        return true;
    if (GetParLong(params, QStringLiteral("only_for_groups")) == 1) {
        const UserDef* u = UserAt(Model().UserIndexNow);
        return u && IdListContains(GetPar(params, QStringLiteral("groups")), u->GroupID);
    }
    return true;
}

QStringList FillAbilitySections()
{
    QStringList sections;
    for (int i = 0; i <= 5; ++i)
        sections << FormatByFormatString(GetText(2768, i), QStringLiteral("text FROM ;")).trimmed();
    return sections;
}

std::vector<AbilityRow> FillAbilitiesGrid(int section, const QString& groupParams)
{
    std::vector<AbilityRow> rows;
    // The first four characters of a section title tie it to its abilities: a text belongs to the
    // section when it starts with the same four, and its name begins at the seventh character.
    const QString tag = GetText(2768, section).left(4);
    for (int n = 0; n <= 99; ++n) {
        const QString text = GetText(2770, n);
        // The entry with the stars ends the list of abilities.
        if (text.contains(QStringLiteral("***")))
            break;
        if (tag.isEmpty() || !text.startsWith(tag))
            continue;
        AbilityRow row;
        row.Check = GetParLong(groupParams, QStringLiteral("ability") + QString::number(n));
        row.Name = text.mid(6);
        row.Key = n;
        // Hidden rows are still returned with their stored value, so writing the grid back does
        // not lose it.
        row.Hidden = n == 40 || n == 41 || n == 49 || n == 50 ||
                     Product().EngineAbilities[static_cast<size_t>(n)] == 0;
        rows.push_back(row);
    }
    return rows;
}

// Writes only the abilities in rows, so those of other sections keep their settings. Any value of
// Check but 0 is stored as 1.
void StoreAbilitiesGrid(const std::vector<AbilityRow>& rows, QString& groupParams)
{
    for (const AbilityRow& row : rows)
        SetPar(groupParams, QStringLiteral("ability") + QString::number(row.Key),
               row.Check ? QStringLiteral("1") : QStringLiteral("0"));
}

ZYM_REGISTER_RESET(kResetEngine, ResetLoginState)
ZYM_REGISTER_RESET(kResetEngine, ResetLoginWindow)

void ClearUserGroups()
{
    // One default group stays in the vector while the count is 0, so searches by ID find nothing.
    Model().Groups.assign(1, GroupDef{});
    Model().GroupCount = 0;
}
