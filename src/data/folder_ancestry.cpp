// Whether one folder lies inside another, walking the stored parent links.
#include "data/record_operations.h"

#include "engine/model/root_element.h"

#include <set>

bool IsRootInside(int32_t a, int32_t b)
{
    if (a == b)
        return true;
    // The set stops the walk on a damaged chain that loops.
    std::set<int32_t> seen;
    int32_t id = a;
    while (id > kTopRootID && seen.insert(id).second) {
        RootData root;
        if (!LoadRootData(id, root))
            return false;
        id = root.ParentID;
        if (id == b)
            return true;
    }
    return false;
}

bool IsRootInside(const RootData& a, const RootData& b)
{
    return IsRootInside(a.ID, b.ID);
}
