#pragma once
// Keys of the chooser lists: four letters ("ffff", "root", "file") followed by a number.
#include <QString>

#include <cstdint>

// The number after the first four characters; 0 when none follows.
int32_t KeyToId(const QString& key);
// "ffff" followed by the number.
QString IdToKey(int32_t id);
