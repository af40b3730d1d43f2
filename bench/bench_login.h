#pragma once
// The benchmarks time work done as a logged-in user with full access.
#include "engine/model/model_types.h"

#include <cstdint>

inline void LogInFullAccessUser(int32_t userID)
{
    ModelState& m = Model();
    GroupDef group;
    group.ID = 1;
    group.AccessLevel = 3;
    m.Groups = {group};
    m.GroupCount = 1;
    UserDef user;
    user.ID = userID;
    user.GroupID = 1;
    user.GroupIndex = 0;
    m.Users = {user};
    m.UserCount = 1;
    m.UserIndexNow = 0;
    m.GroupIndexNow = 0;
}
