#include "windows/dialogs/database/database_users.h"

#include "actions/record_sources.h"
#include "common/param_string.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "net/net_clients.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <limits>

namespace {

int32_t UserCount()
{
    const ModelState& m = Model();
    return std::min<int32_t>(m.UserCount, static_cast<int32_t>(m.Users.size()));
}

int32_t GroupCount()
{
    const ModelState& m = Model();
    return std::min<int32_t>(m.GroupCount, static_cast<int32_t>(m.Groups.size()));
}

int32_t LargestUserID()
{
    int32_t largest = 0;
    for (int32_t i = 0; i < UserCount(); ++i)
        largest = std::max(largest, Model().Users[static_cast<size_t>(i)].ID);
    return largest;
}

int32_t LargestGroupID()
{
    int32_t largest = 0;
    for (int32_t i = 0; i < GroupCount(); ++i)
        largest = std::max(largest, Model().Groups[static_cast<size_t>(i)].ID);
    return largest;
}

// The tables may hold spare entries past their counts: the new entry takes the first.
template <class T>
T& AppendEntry(std::vector<T>& table, int32_t& count)
{
    if (static_cast<int32_t>(table.size()) <= count)
        table.resize(static_cast<size_t>(count) + 1);
    table[static_cast<size_t>(count)] = T{};
    return table[static_cast<size_t>(count++)];
}

void CurrentIDs(int32_t& userID, int32_t& groupID)
{
    const ModelState& m = Model();
    userID = m.UserIndexNow >= 0 && m.UserIndexNow < UserCount()
                 ? m.Users[static_cast<size_t>(m.UserIndexNow)].ID
                 : -1;
    groupID = m.GroupIndexNow >= 0 && m.GroupIndexNow < GroupCount()
                  ? m.Groups[static_cast<size_t>(m.GroupIndexNow)].ID
                  : -1;
}

// Entries move down after a delete: the logged-in user's indexes are found again by ID.
template <class T>
void RemoveAt(std::vector<T>& table, int32_t& count, int32_t used, int16_t index)
{
    if (index < 0 || index >= used)
        return;
    int32_t userID = 0, groupID = 0;
    CurrentIDs(userID, groupID);
    table.erase(table.begin() + index);
    --count;
    ModelState& m = Model();
    RelinkUserGroups();
    if (m.UserIndexNow >= 0)
        m.UserIndexNow = FindUserIndex(userID);
    if (m.GroupIndexNow >= 0)
        m.GroupIndexNow = FindGroupIndex(groupID);
}

template <class Taken>
QString FreeName(const QString& typed, int16_t except, Taken taken)
{
    const QString checked = CheckNameChars(typed);
    QString name = checked;
    // A number drawn may be taken as well: draw again until the name is free.
    while (taken(name, except))
        name = MakeUniqueName(checked);
    return name;
}

}  // namespace

int32_t TakeNewID(const QString& counterKey, int32_t largestInUse)
{
    QString& params = Model().DatabaseNow.Params;
    const int64_t counter = GetParLong(params, counterKey);
    const int64_t id = std::max<int64_t>({counter, static_cast<int64_t>(largestInUse) + 1, 1});
    if (id >= std::numeric_limits<int32_t>::max()) {
        ShowMessage(GetText(2455, 0), kMsgExclamation, QString());
        return 0;
    }
    SetPar(params, counterKey, QString::number(id + 1));
    return static_cast<int32_t>(id);
}

int16_t AddNewUser(int16_t groupIndex)
{
    ModelState& m = Model();
    if (groupIndex < 0 || groupIndex >= GroupCount())
        return -1;
    const int32_t id = TakeNewID(QStringLiteral("fmuserlastid"), LargestUserID());
    if (id == 0)
        return -1;
    UserDef& u = AppendEntry(m.Users, m.UserCount);
    u.ID = id;
    u.Active = 1;
    u.LoggedIn = false;
    u.GroupID = m.Groups[static_cast<size_t>(groupIndex)].ID;
    u.Login = QStringLiteral("Noname") + QString::number(id);
    RelinkUserGroups();
    return static_cast<int16_t>(m.UserCount - 1);
}

int16_t AddNewGroup()
{
    ModelState& m = Model();
    const int32_t id = TakeNewID(QStringLiteral("fmgrouplastid"), LargestGroupID());
    if (id == 0)
        return -1;
    GroupDef& g = AppendEntry(m.Groups, m.GroupCount);
    g.ID = id;
    g.AccessLevel = 2;
    g.Name = QStringLiteral("New Group ") + QString::number(id);
    UpgradeGroupAbilities(g.Params);
    RelinkUserGroups();
    return static_cast<int16_t>(m.GroupCount - 1);
}

DeleteRefusal UserDeleteRefusal(int16_t index)
{
    if (index <= 0)
        return DeleteRefusal::FirstEntry;
    if (index == Model().UserIndexNow)
        return DeleteRefusal::LoggedIn;
    // A client works as this user now: its connection would be left acting for nobody known.
    if (index < UserCount() && Model().Users[static_cast<size_t>(index)].LoggedIn)
        return DeleteRefusal::Online;
    return DeleteRefusal::None;
}

DeleteRefusal GroupDeleteRefusal(int16_t index)
{
    if (index <= 0)
        return DeleteRefusal::FirstEntry;
    const int32_t id = Model().Groups[static_cast<size_t>(index)].ID;
    for (int32_t i = 0; i < UserCount(); ++i)
        if (Model().Users[static_cast<size_t>(i)].GroupID == id)
            return DeleteRefusal::HasUsers;
    return DeleteRefusal::None;
}

void RemoveUserAt(int16_t index)
{
    RemoveAt(Model().Users, Model().UserCount, UserCount(), index);
    RelinkClientUsers();
    EndConnectionsWithoutAccess();
}

void RemoveGroupAt(int16_t index)
{
    RemoveAt(Model().Groups, Model().GroupCount, GroupCount(), index);
}

bool LoginNameTaken(const QString& name, int16_t except)
{
    for (int32_t i = 0; i < UserCount(); ++i)
        if (i != except &&
            Model().Users[static_cast<size_t>(i)].Login.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool GroupNameTaken(const QString& name, int16_t except)
{
    for (int32_t i = 0; i < GroupCount(); ++i)
        if (i != except && Model().Groups[static_cast<size_t>(i)].Name == name)
            return true;
    return false;
}

QString FreeLoginName(const QString& typed, int16_t except)
{
    return FreeName(typed, except, LoginNameTaken);
}

QString FreeGroupName(const QString& typed, int16_t except)
{
    return FreeName(typed, except, GroupNameTaken);
}
