#pragma once
// Logs in one user of one group with the given access level (1..3), as a login would leave
// the model.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

inline void LogInGroupUser(int32_t userID, int32_t groupID, int16_t groupLevel)
{
    ModelState& m = Model();
    GroupDef g;
    g.ID = groupID;
    g.AccessLevel = groupLevel;
    m.Groups = {g};
    m.GroupCount = 1;
    UserDef u;
    u.ID = userID;
    u.GroupID = groupID;
    u.GroupIndex = 0;
    u.Login = QStringLiteral("tester");
    m.Users = {u};
    m.UserCount = 1;
    m.UserIndexNow = 0;
    m.GroupIndexNow = 0;
}
