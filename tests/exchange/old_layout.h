#pragma once
// Writes elements of the older layouts through the storage layer, byte by byte, as an older
// version of the program left them.
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"

#include <QByteArray>

#include <cstring>

#include <cstdint>
#include <vector>

struct OldField {
    int32_t ID;
    QByteArray Text;
    bool Declared = false;  // else the text's own length is written
    int32_t Length = 0;
};

// A record element of the oldest layout; count is written as given.
inline int32_t WriteOldRecord(int32_t tag, int32_t formID, int32_t rootID, int32_t count,
                              const std::vector<OldField>& fields)
{
    int32_t id = 0;
    CreateEl(id, tag);
    ffUpdateElBegin();
    ffOut4(tag);
    if (tag >= 0x30000002) {
        const QByteArray extra("x");
        ffOut4(static_cast<int32_t>(extra.size()));
        xffOutS(extra.constData(), static_cast<int32_t>(extra.size()));
    }
    ffOut4(id);
    ffOut4(formID);
    ffOut4(rootID);
    ffOut4(0);  // spare
    ffOut2(static_cast<int16_t>(count));
    for (const OldField& f : fields) {
        ffOut4(f.ID);
        ffOut4(f.Declared ? f.Length : static_cast<int32_t>(f.Text.size()));
        if (!f.Text.isEmpty())
            xffOutS(f.Text.constData(), static_cast<int32_t>(f.Text.size()));
    }
    ffUpdateElEnd(id);
    return id;
}

inline int32_t WriteOldRecord(int32_t formID, int32_t rootID, const std::vector<OldField>& fields)
{
    return WriteOldRecord(0x30000002, formID, rootID, static_cast<int32_t>(fields.size()), fields);
}

// Gives the head element another type tag, its body kept.
inline void RetagHead(int32_t tag)
{
    int32_t found = 0;
    ffReadElBegin(1, found);
    QByteArray body(static_cast<qsizetype>(StorageReadRemaining()), '\0');
    ffInArr(body.data(), static_cast<int32_t>(body.size()));
    ffReadElEnd();
    memcpy(body.data(), &tag, 4);
    ffUpdateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    ffUpdateElEnd(1);
}
