#pragma once
// The head element as the program's first version wrote it, for the tests of reading and
// upgrading it: fixed settings with no pictures and no users, then the list of queries.
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"

#include <QString>

#include <cstdint>

// Begins the head's body with everything before the queries; the queryCount queries follow,
// then the body is ended with ffUpdateElEnd.
inline void BeginFirstVersionHead(int16_t queryCount)
{
    ffUpdateElBegin();
    ffOut4(0x10000001);
    BeginSerialize(false);
    int32_t l = 0;
    int16_t i = 0;
    bool b = false;
    auto font = [] {
        bool x = false;
        SerializeBool(x);
        SerializeBool(x);
        QString n = QStringLiteral("Arial");
        SerializeStr(n);
        int16_t sz = 12;
        SerializeInt(sz);
    };
    SerializeLong(l);
    font();
    SerializeLong(l);
    font();
    l = 5;
    SerializeLong(l);  // recycle bin
    SerializeBool(b);
    l = 0;
    SerializeLong(l);  // password check
    SerializeLong(l);  // form count 0
    for (int k = 0; k < 4; ++k)
        SerializeLong(l);  // next form, reserved, next root, icons 0
    SerializeInt(i);       // backup at open
    SerializeInt(i);       // reserved
    SerializeInt(queryCount);
}
