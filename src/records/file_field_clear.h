#pragma once
// Emptying an image or file field together with the file it stores.
#include <cstdint>

struct RecordData;

// Empties the field, and only once the record took the change deletes the stored file its
// value named, so that a refused change never leaves the field pointing at a deleted file.
// False when the field kept its value (the stored file is then kept too).
bool ClearFileFieldThenDelete(RecordData& record, int32_t fieldID, bool noRefresh = false,
                              bool updateControls = true);
