#pragma once
// One element body moved in either direction, with the item gates of its stored version:
// an item that came in with version t is written always and read only from bodies of t on.
#include "engine/model/head_element.h"
#include "engine/database/serializer.h"

#include <QString>

#include <cstdint>
#include <vector>

struct VersionedStream {
    bool reading;
    int32_t v;
    bool damaged = false;

    bool From(int32_t tag) const { return !reading || v >= tag; }
    void I(int16_t& x) { SerializeInt(x); }
    void L(int32_t& x) { SerializeLong(x); }
    void B(bool& x) { SerializeBool(x); }
    void S(QString& x) { SerializeStr(x); }
    void F(FontDef& f) { SerializeFont(reading, f); }
    // A count read from the body: false (and damaged) when it does not fit its table.
    template <typename T>
    bool Count(T& n, int32_t limit)
    {
        if (reading && (n < 0 || n > limit || SerializeDamaged())) {
            damaged = true;
            n = 0;
            return false;
        }
        return true;
    }
};

// Reading sizes a table to what the body holds; writing only makes sure the rows are there.
template <typename T>
void SizeTable(bool reading, std::vector<T>& table, int count)
{
    if (reading || static_cast<int>(table.size()) < count)
        table.resize(static_cast<size_t>(count));
}
