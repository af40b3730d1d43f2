#pragma once
// How a multi-record list answers the user: the mouse, Enter, Insert and Delete, and the
// change of its current row. Each can be taken over by the element's own event action.
#include <cstdint>
#include <functional>
#include <vector>

class FormHost;
struct RecordData;
namespace ui {
class Window;
}

void MultiRecordElementMouseUp(FormHost& host, RecordData& record, int16_t controlIndex, int button,
                               int shift, double x, double y);
// A double click.
void MultiRecordElementMouse(FormHost& host, RecordData& record, int16_t controlIndex);
void MultiRecordElementEnter(FormHost& host, RecordData& record, int16_t controlIndex, int keyAscii);
// A key released: Insert and Delete.
void MultiRecordElementKey(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
// The current row changed.
void MultiRecordElementOpen(FormHost& host, RecordData& record, int16_t controlIndex, int value);

struct MultiRecordEventsState {
    // Where the mouse was last released over any list, in the list's mouse units.
    int32_t LastMultiRecordMouseX = 0;
    int32_t LastMultiRecordMouseY = 0;
};
MultiRecordEventsState& MultiRecordEvents();
void ResetMultiRecordEvents();

// The records of a list opened in a record window at one of them; tests replace it.
struct MultiRecordEventHooks {
    std::function<void(ui::Window* owner, const std::vector<int32_t>& ids, int32_t startID)> OpenRecordWindow;
};
MultiRecordEventHooks& MultiRecordEventCalls();
void ResetMultiRecordEventHooks();
