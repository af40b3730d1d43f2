#pragma once
// Showing a record: making it the main window's current record (frSetRecord), bringing a
// host up to date with it (the sheet, element visibility, values and edit states), and the
// history of shown records.
#include "windows/render/form_host.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

struct RecordData;
namespace ui {
class TextBox;
}

// False only for an ID below 4 or when the record being left refused to be left.
bool frSetRecord(int32_t recordID, bool keepGridRow = false, bool skipDisplay = false,
                 bool keepFolder = false);

void UpdateRecordDisplay(FormHost& host, RecordData& record);
void ShowSheetElements(FormHost& host, RecordData& record, int16_t sheet, int16_t& oldSheet);
// level -1: read here and handed back.
void ApplySheetEditStates(FormHost& host, RecordData& record, int16_t sheet, int16_t& level);

inline constexpr int kRecordHistorySize = 64;

struct RecordShowState {
    std::array<int32_t, kRecordHistorySize> RecordHistory{};
    int16_t RecordHistoryPos = 0;
    // Folder ID to the record shown last in it.
    QString LastRecordByRoot;
    // True while FillSheetControls runs: calculated fields note what they read.
    bool FillingControls = false;
};
RecordShowState& RecordShow();
void ResetRecordShow();

// Puts a newly shown record into the history; the forward history is dropped, and a full
// history loses its oldest entry.
void PushRecordHistory(int32_t recordID);

// What showing a record needs of the main window and of the element behaviour above this
// layer. An entry left empty is skipped (the window it serves is not there).
struct RecordShowHooks {
    // Main window: select the record's row in the record grid; refresh the selected rows.
    std::function<void(int32_t recordID)> SelectGridRow;
    std::function<void()> RefreshSelectedGridRows;
    // Main window: the record commands of the menus are enabled, the record bar is shown and
    // its refresh label hidden, the table styles of the form are offered.
    std::function<void(int32_t formID)> ShowRecordCommands;
    std::function<void()> UpdateRecordMenuCaptions;
    std::function<void()> SetStatusLamp;
    std::function<void(RecordData& record)> ShowDebugInfo;
    std::function<void()> UpdateRecordCountText;
    // Main window: the access text of the record bar in its colour.
    std::function<void(const QString& text, int32_t colour)> ShowAccessText;
    // Main window: the accessible record nearest to the grid's current row.
    std::function<void(int32_t recordID)> ShowNearestRecord;
    // A record window that may not show its record closes.
    std::function<void(FormHost& host)> CloseWindow;
    // Element behaviour: the folder's on-select action; the input mask's colour of a text
    // box; the rows of a multi-record list.
    std::function<void(FormHost& host, RecordData& record)> RunOnSelectAction;
    std::function<bool(ui::TextBox& box, int16_t formIndex, int16_t elementIndex)> CheckTextMask;
    std::function<void(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                       int16_t elementIndex)>
        FillMultiRecordList;
    // Element behaviour: the rich-text toolbars follow the lock of the active box.
    std::function<void(FormHost& host, int16_t controlIndex, bool enabled)> EnableRTFToolbar;
};
RecordShowHooks& RecordShowCalls();
void ResetRecordShowHooks();
