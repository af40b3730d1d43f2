#pragma once
// Users, groups and login: the login decision and window, the current user and group, the
// abilities of the current group, and the group tests the rest of the program asks.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kAbilitySlots = 101;  // abilities 0..100

struct LoginState {
    std::array<uint8_t, kAbilitySlots> GroupAbilities{};
    bool LoginForced = false;
    QString ImportSourceLogins;  // "*l"/"*i" + path, in memory only
};
LoginState& Logins();
void ResetLoginState();

// Logs a user in to the database at path; user and password come from the command line
// (empty when absent) and hold what was entered afterwards.
bool DoLogin(const QString& path, QString& user, QString& password);
// The login window: true when confirmed; user and password then hold what was typed, trimmed.
bool ShowLoginForm(QString& user, QString& password, bool& skipWindow);
void LoadGroupAbilities();
void RelinkUserGroups();
// No user groups: the state before any database was read.
void ClearUserGroups();
int16_t FindGroupIndex(int32_t groupID);
int16_t FindUserIndex(int32_t userID);
bool CheckFullAccess(bool showMessage);
// The logged-in user's group (nullptr for none) and its access level (0 for none).
const GroupDef* CurrentGroup();
int16_t CurrentAccessLevel();
QString GroupNamesFromList(const QString& ids);
bool IsRootVisible(const RootData& root);
bool IsAllowedForGroups(const QString& params, bool applyToFullAccess);
// The one way a user's password is set: it stores the hash.
void SetUserPassword(UserDef& user, const QString& clear);

// --- Ability sections and grid of the database properties ---

struct AbilityRow {
    int32_t Check = 0;  // 1 allowed, 0 not
    QString Name;
    int32_t Key = 0;  // the ability number
    bool Hidden = false;
};
// The six section titles, after the tag.
QStringList FillAbilitySections();
// The rows of the section with index section, checked from the group's settings.
std::vector<AbilityRow> FillAbilitiesGrid(int section, const QString& groupParams);
void StoreAbilitiesGrid(const std::vector<AbilityRow>& rows, QString& groupParams);

// The window the login shows: answers like ShowLoginForm without the skip. Tests and the
// connection wizard replace it.
struct LoginWindowRequest {
    QString User;
    QString Password;
    QString Greeting;
    QStringList Users;  // empty when the list is hidden
};
using LoginWindowFn = std::function<bool(LoginWindowRequest& request)>;
LoginWindowFn& LoginWindow();
// The login window installs itself; a reset returns to what was installed.
void InstallLoginWindow(const LoginWindowFn& window);
void ResetLoginWindow();
