#pragma once
// What the record and folder operations of this folder ask of the windows above them. Each
// entry reports that it is not available and answers its failure value until its owner
// installs it at start (the program installs them all; a test installs what it uses).
#include <QString>

#include <cstdint>
#include <functional>

struct RecordData;

struct RecordOpHooks {
    // The unique and mandatory checks of the record's form, with the main window as the
    // record's host; false when a check failed (it shows its own message).
    std::function<bool(RecordData& record)> CheckRecordBeforeSave;
    // The change handling of a field shown in the main window (its unique check and change
    // action).
    std::function<void(RecordData& record, int32_t fieldID)> FieldOnChange;
    // Runs a script for the record with the main window as host, in a context (a parameter
    // string of its variables) that the script may change.
    std::function<void(const QString& script, RecordData* record, QString& context)> RunAction;
};
RecordOpHooks& RecordOpCalls();
void InstallRecordOpHooks(const RecordOpHooks& calls);
void ResetRecordOpHooks();
