#pragma once
// Look-ups by name into the open database's icon and picture lists (names compared exactly).
#include <QString>

#include <cstdint>

// The element number of the named icon, or -1.
int32_t FindIconNumber(const QString& name);
bool IconExists(const QString& name);
// The slot of the named picture, or -1.
int32_t FindPictureIndex(const QString& name);
bool PictureExists(const QString& name);
