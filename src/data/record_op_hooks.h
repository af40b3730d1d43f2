#pragma once
// What the record and folder operations of this folder ask of the windows above them. Each
// entry reports that it is not available and answers its failure value until its owner
// installs it at start (the program installs them all; a test installs what it uses).
#include <QString>

#include <cstdint>
#include <functional>

#include "engine/model/model_types.h"

struct RecordOpHooks {
    // The unique and mandatory checks of the record's form, with the main window as the
    // record's host; false when a check failed (it shows its own message).
    std::function<bool(RecordData& record)> CheckRecordBeforeSave;
    // The change handling of a field shown in the main window (its unique check and change
    // action).
    std::function<void(RecordData& record, int32_t fieldID)> FieldOnChange;
    // Leaving the current record (its checks and saving); false when it may not be left.
    std::function<bool()> ConfirmCurrentRecord;
    // The main window shows the record (or, for ID 0, the current folder without one).
    std::function<void(int32_t recordID)> ShowRecord;
    // The main record list gets a row for a record just put into the current folder.
    std::function<void(int32_t recordID)> AddRecordRow;
    // A new record just shown: the focus goes to its form's first field and the main window
    // takes the record's edit state.
    std::function<void()> FocusNewRecord;
    // Opens the record window on a record just made for it; true when the user cancelled.
    std::function<bool(RecordData& record)> ShowNewRecordWindow;
    // The folder tree: a folder's node added, removed or selected again, and the folder whose
    // node is selected shown.
    std::function<void(int32_t rootID)> AddRootNode;
    std::function<void(int32_t rootID)> RemoveRootNode;
    std::function<void(int32_t rootID)> SelectRootNode;
    std::function<void()> ShowSelectedRoot;
    // Whether the folder's node is in the tree; and the node made reachable (its ancestors
    // added or opened), false when the folder cannot be shown.
    std::function<bool(int32_t rootID)> RootNodeShown;
    std::function<bool(int32_t rootID)> EnsureRootNode;
    // The main record list is filled again from the current folder (its filter, if any, run
    // again) with the current record's row selected.
    std::function<void()> RefillRecordGrid;
    // The main window's progress line is showing: a long operation is under way.
    std::function<bool()> ProgressShowing;
    // The main window's status lamp.
    std::function<void(int16_t state)> SetLampState;
};
RecordOpHooks& RecordOpCalls();
void InstallRecordOpHooks(const RecordOpHooks& calls);
void ResetRecordOpHooks();
