/*
 * Finds icons and pictures of the open database by scanning their name lists from the first slot.
 */
#include "engine/model/icon_names.h"

#include "engine/model/model_types.h"

#include <stdexcept>
#include <vector>

namespace {

// With duplicate names the lowest slot wins; a count of 0 gives -1. The lists are longer than
// their count, so slots past it are not searched.
int32_t FindSlot(int32_t count, const std::vector<QString>& names, const QString& name)
{
    if (count > static_cast<int32_t>(names.size()))
        throw std::out_of_range("more names counted than the list holds");
    for (int32_t i = 0; i < count; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

}  // namespace

int32_t FindIconNumber(const QString& name)
{
    const DatabaseDef& db = Model().DatabaseNow;
    const int32_t slot = FindSlot(db.IconCount, db.IconNames, name);
    // Names and IDs run in parallel: a name in slot 3 yields IconIDs[3], not 3.
    return slot < 0 ? -1 : db.IconIDs[static_cast<size_t>(slot)];
}

bool IconExists(const QString& name)
{
    const DatabaseDef& db = Model().DatabaseNow;
    return FindSlot(db.IconCount, db.IconNames, name) >= 0;
}

int32_t FindPictureIndex(const QString& name)
{
    const DatabaseDef& db = Model().DatabaseNow;
    return FindSlot(db.PictureCount, db.PictureNames, name);
}

bool PictureExists(const QString& name)
{
    return FindPictureIndex(name) >= 0;
}
