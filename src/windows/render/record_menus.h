#pragma once
// The attachment and linked-record menus of a host, and the main window's record bar.
#include "windows/render/form_host.h"

struct RecordData;

void BuildAttachmentMenus(FormHost& host, RecordData& record);
void UpdateRecordBar(RecordData& record);
