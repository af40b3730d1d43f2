#pragma once
// The current user's access to the record shown on a host: the record bar's access text and
// the locks of the element controls.
#include "windows/render/form_host.h"

#include <cstdint>

struct RecordData;

void ApplyRecordAccess(RecordData& record, FormHost& host);
void SetElementLocked(FormHost& host, RecordData& record, int16_t elementIndex, bool locked);
// Whether SetElementLocked changes anything on an element of this kind.
bool ElementKindLocks(int16_t kind);

struct RecordAccessState {
    // Read-only text boxes: 0 locked but enabled (their text can be copied), else disabled.
    int16_t TextLockStyle = 0;
};
RecordAccessState& RecordAccessModule();
void ResetRecordAccess();
