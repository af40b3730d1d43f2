#pragma once
// Emptying an image or file field together with the file it stores.
#include <cstdint>

class FormHost;
struct RecordData;

// Empties the field, and only once the record took the change lets go of the stored file its
// value named, so that a refused change never leaves the field pointing at a deleted file.
// The file goes as the host's edits of stored files say (a record window deletes it when the
// record is saved). False when the field kept its value (the stored file is then kept too).
bool ClearFileFieldThenDelete(FormHost& host, RecordData& record, int32_t fieldID, bool noRefresh = false,
                              bool updateControls = true);
// The same where no window holds the record: the file goes at once.
bool ClearFileFieldThenDelete(FormHost* host, RecordData& record, int32_t fieldID);
