#pragma once
// Element operations that the hosts hand control events to: the button field, image field
// and multi-record list events, the element pop-up menu, the commands of a related-record
// list, the shared rich-text toolbar (rtf_toolbar.h) and the scanner poll. Those not built yet are defined
// in not_built.cpp.
#include "windows/records/element_actions.h"
#include "windows/records/multi_record_events.h"
#include "windows/records/related_lists.h"
#include "windows/records/rtf_toolbar.h"

#include <QString>

#include <cstdint>

class FormHost;
struct RecordData;
namespace ui {
class RichTextBox;
}

// The scanner, asked every 100 ms whether pages have arrived.
void PollScanner();
