#pragma once
// Services of the main window that its other parts build (record operations, the user
// button bars, the folder tree, the record grid's drag); until then each says so.
#include <QString>

#include <cstdint>
#include <vector>

// The IDs of the records selected in the list grid that last had the focus.
void GetSelectedRecordIDs(std::vector<int32_t>& ids);
// Converts the selected records to another form.
void RunRecordOperation();
// Runs the entry of a user button bar chosen from its drop-down menu, unless a progress line
// shows.
void RunMenuButton(int16_t bar, int16_t index);
// Shows the folder selected in the folder tree.
// False when the record shown refused to be left for the folder; the tree is put back.
bool ShowTreeSelection();
// Ends a drag from the record grid: its drag state cleared, the controls under the pointer
// told that it moved.
void EndGridDrag();
// Opens the linked record a record-menu entry asked for.
void ShowRecordLinks(const QString& request);
